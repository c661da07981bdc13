// Where one text occurs in another, in time linear in both: a script may search a text of
// megabytes for a needle of megabytes, and the library's find compares the needle afresh
// at every place it could start. Knuth, Morris and Pratt's table of the needle's own
// borders lets every byte of the text be read once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vek::player::detail {

// The bytes a search holds besides its texts, per byte of the needle: what the caller
// counts against a script's memory.
inline constexpr std::size_t kSwfSearchBytesPerNeedleByte = sizeof(std::uint32_t);

class SwfSearch {
public:
    explicit SwfSearch(std::string_view needle) : m_needle(needle), m_border(needle.size()) {
        // m_border[i]: the length of the longest proper border of needle[0..i].
        std::uint32_t k = 0;
        for (std::size_t i = 1; i < needle.size(); ++i) {
            while (k > 0 && needle[i] != needle[k]) k = m_border[k - 1];
            if (needle[i] == needle[k]) ++k;
            m_border[i] = k;
        }
    }

    // The first byte at or after `from` where the needle starts in `text`.
    std::optional<std::size_t> First(std::string_view text, std::size_t from) const {
        std::optional<std::size_t> found;
        Scan(text, from, false, [&](std::size_t at) {
            found = at;
            return false;
        });
        return found;
    }

    // The last byte at or before `at_most` where the needle starts in `text`: the text is
    // read once, up to where such a match would end.
    std::optional<std::size_t> Last(std::string_view text, std::size_t at_most) const {
        const std::size_t m = m_needle.size();
        if (at_most > text.size()) at_most = text.size();
        if (m == 0) return at_most;
        std::optional<std::size_t> found;
        Scan(text.substr(0, at_most + m < text.size() ? at_most + m : text.size()), 0, true, [&](std::size_t at) {
            found = at;
            return true;
        });
        return found;
    }

    // Every start at or after `from`, in order, to `each` (which answers whether to go
    // on); matches that overlap an earlier one count only where `overlapping`.
    template <class Each>
    void Scan(std::string_view text, std::size_t from, bool overlapping, Each each) const {
        const std::size_t m = m_needle.size();
        if (m == 0) {
            if (from <= text.size()) each(from);
            return;
        }
        std::uint32_t k = 0;
        for (std::size_t i = from; i < text.size(); ++i) {
            while (k > 0 && text[i] != m_needle[k]) k = m_border[k - 1];
            if (text[i] == m_needle[k]) ++k;
            if (k == m) {
                if (!each(i + 1 - m)) return;
                k = overlapping ? m_border[m - 1] : 0;
            }
        }
    }

private:
    std::string_view m_needle;
    std::vector<std::uint32_t> m_border;
};

}  // namespace vek::player::detail
