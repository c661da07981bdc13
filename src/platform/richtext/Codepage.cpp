// UTF-8 and Windows-1252 conversions, search folding and word characters.
#include "platform/richtext/detail/Codepage.h"

#include "platform/fulltext/Words.h"

namespace vek::richtext::detail {

std::u32string Utf8ToU32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (auto c = DecodeUtf8At(s, i)) {
            out.push_back(*c);
        } else {
            out.push_back(CodePointOf1252(static_cast<unsigned char>(s[i])));
            ++i;
        }
    }
    return out;
}

std::string U32ToUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) AppendUtf8(out, c);
    return out;
}

char32_t FoldForSearch(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0xC0 || c > 0x17F) return c;
    static constexpr char kBase[] =
        // 0xC0..0xFF
        "aaaaaaaceeeeiiiidnooooo/ouuuuyts"
        "aaaaaaaceeeeiiiidnooooo/ouuuuyty";
    if (c <= 0xFF) {
        char b = kBase[c - 0xC0];
        if (b == '/') return c;
        return static_cast<char32_t>(b);
    }
    return c;
}

// The full-text index's word characters, so a whole word found in the text is a word the
// index and the highlighter know.
bool IsWordChar(char32_t c) { return fulltext::IsWordCharacter(c); }

}  // namespace vek::richtext::detail
