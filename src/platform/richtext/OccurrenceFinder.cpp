// Occurrences of search words in a text.
#include "platform/richtext/OccurrenceFinder.h"

#include "platform/richtext/detail/Codepage.h"

namespace vek::richtext {

namespace {

struct Word {
    std::u32string folded;
    bool prefix = false;
};

bool IsOperator(const std::u32string& w) {
    return w == U"and" || w == U"or" || w == U"not" || w == U"near";
}

}  // namespace

void OccurrenceFinder::Reset() {
    m_hits.clear();
    m_next = 0;
}

bool OccurrenceFinder::Search(std::string_view words, std::string_view text) {
    Reset();
    std::vector<Word> wanted;
    std::u32string query = detail::Utf8ToU32(words);
    for (std::size_t i = 0; i < query.size();) {
        if (!detail::IsWordChar(query[i])) {
            ++i;
            continue;
        }
        Word w;
        while (i < query.size() && detail::IsWordChar(query[i])) w.folded.push_back(detail::FoldForSearch(query[i++]));
        if (i < query.size() && query[i] == U'*') w.prefix = true;
        if (!IsOperator(w.folded)) wanted.push_back(std::move(w));
    }
    if (wanted.empty()) return false;
    std::u32string chars = detail::Utf8ToU32(text);
    for (std::size_t i = 0; i < chars.size();) {
        if (!detail::IsWordChar(chars[i])) {
            ++i;
            continue;
        }
        std::size_t start = i;
        std::u32string folded;
        while (i < chars.size() && detail::IsWordChar(chars[i])) folded.push_back(detail::FoldForSearch(chars[i++]));
        for (const Word& w : wanted) {
            bool match = w.prefix ? folded.compare(0, w.folded.size(), w.folded) == 0 : folded == w.folded;
            if (match) {
                m_hits.emplace_back(static_cast<int>(start), static_cast<int>(i - start));
                break;
            }
        }
    }
    return true;
}

bool OccurrenceFinder::FirstOffset(int& position, int& length) {
    m_next = 0;
    return NextOffset(position, length);
}

bool OccurrenceFinder::NextOffset(int& position, int& length) {
    if (m_next >= m_hits.size()) return false;
    position = m_hits[m_next].first;
    length = m_hits[m_next].second;
    ++m_next;
    return true;
}

}  // namespace vek::richtext
