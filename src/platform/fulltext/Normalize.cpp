// Normalization form C through ICU. Most text needs nothing: characters below U+0300 never
// change, and a text that ICU's quick check passes is left as it is; only the rest is
// normalised, one normalisation segment at a time, so each result character knows where
// it came from.
#include "platform/fulltext/detail/Normalize.h"

#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <limits>

#include "platform/base/Utf8.h"
#include "platform/fulltext/Words.h"

namespace vek::fulltext {

namespace detail {

namespace {

// No character below this one changes in normalization form C or joins the one before.
constexpr char32_t kFirstCombining = 0x300;

char32_t Clean(char32_t c) { return c > 0x10FFFF || (c >= 0xD800 && c < 0xE000) ? char32_t{0xFFFD} : c; }

const UNormalizer2* Nfc() {
    UErrorCode error = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&error);
    return U_SUCCESS(error) ? nfc : nullptr;
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
    } else {
        out.push_back(static_cast<char16_t>(U16_LEAD(c)));
        out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    }
}

std::string Utf8Of(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) text::AppendUtf8(out, c);
    return out;
}

// The segment normalised, or false where ICU fails (the segment then stays as it is).
bool NormaliseSegment(const UNormalizer2* nfc, std::u32string_view segment, std::u16string& scratch,
                      std::u16string& result) {
    scratch.clear();
    for (char32_t c : segment) AppendUtf16(scratch, Clean(c));
    result.resize(scratch.size() * 3 + 8);
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode error = U_ZERO_ERROR;
        const int32_t size = unorm2_normalize(nfc, scratch.data(), static_cast<int32_t>(scratch.size()), result.data(),
                                              static_cast<int32_t>(result.size()), &error);
        result.resize(static_cast<std::size_t>(size));
        if (U_SUCCESS(error)) return true;
        if (error != U_BUFFER_OVERFLOW_ERROR) return false;
    }
    return false;
}

}  // namespace

Normalized Normalize(std::u32string_view text) {
    Normalized out;
    bool plain = true;
    for (char32_t c : text) plain = plain && c < kFirstCombining;
    const UNormalizer2* nfc =
        plain || text.size() >= std::numeric_limits<std::uint32_t>::max() ? nullptr : Nfc();
    if (!nfc) {
        out.utf8 = Utf8Of(text);
        return out;
    }
    std::u16string whole;
    whole.reserve(text.size());
    for (char32_t c : text) AppendUtf16(whole, Clean(c));
    UErrorCode error = U_ZERO_ERROR;
    const int32_t yes = unorm2_spanQuickCheckYes(nfc, whole.data(), static_cast<int32_t>(whole.size()), &error);
    if (U_SUCCESS(error) && static_cast<std::size_t>(yes) == whole.size()) {
        out.utf8 = Utf8Of(text);
        return out;
    }
    // A segment runs from a character that never joins what comes before it to the next
    // such character; segments normalise apart.
    out.utf8.reserve(text.size());
    out.from.reserve(text.size());
    std::u16string scratch, result;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t end = begin + 1;
        bool changes = Clean(text[begin]) >= kFirstCombining;
        while (end < text.size() && !unorm2_hasBoundaryBefore(nfc, static_cast<UChar32>(Clean(text[end])))) {
            changes = true;
            ++end;
        }
        const std::u32string_view segment = text.substr(begin, end - begin);
        if (changes && NormaliseSegment(nfc, segment, scratch, result)) {
            for (std::size_t k = 0; k < result.size();) {
                UChar32 c;
                U16_NEXT(result.data(), k, result.size(), c);
                text::AppendUtf8(out.utf8, static_cast<char32_t>(c));
                out.from.emplace_back(static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end));
            }
        } else {
            for (std::size_t k = begin; k < end; ++k) {
                text::AppendUtf8(out.utf8, text[k]);
                out.from.emplace_back(static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(k + 1));
            }
        }
        begin = end;
    }
    return out;
}

}  // namespace detail

std::string ToNfc(std::string_view utf8) {
    bool ascii = true;
    for (char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return std::string(utf8);
    std::u32string chars;
    chars.reserve(utf8.size());
    bool valid = true;
    char32_t highest = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        if (auto c = text::DecodeUtf8At(utf8, i)) {
            chars.push_back(*c);
            highest = std::max(highest, *c);
        } else {
            chars.push_back(0xFFFD);
            valid = false;
            ++i;
        }
    }
    if (valid && highest < detail::kFirstCombining) return std::string(utf8);
    return detail::Normalize(chars).utf8;
}

}  // namespace vek::fulltext
