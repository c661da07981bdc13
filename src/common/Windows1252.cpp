// Windows-1252 <-> UTF-8.
#include "common/Windows1252.h"

#include "platform/base/Utf8.h"

namespace vek {

// Puts the platform's single-character conversions under the program's names and builds the
// whole-string ones on them. Text going to Windows-1252 passes through DecodeUtf8 first, so bad
// bytes arrive there as U+FFFD.
char32_t Windows1252ToCodePoint(unsigned char byte) { return text::CodePointOf1252(byte); }

std::optional<unsigned char> CodePointToWindows1252(char32_t code_point) { return text::ByteOf1252(code_point); }

void AppendUtf8(std::string& out, char32_t cp) { text::AppendUtf8(out, cp); }

std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        if (auto cp = text::DecodeUtf8At(s, i)) {
            out.push_back(*cp);
        } else {
            out.push_back(0xFFFD);
            // Moves on by one byte only, so the next byte gets its own chance to start a
            // character.
            ++i;
        }
    }
    return out;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) {
        AppendUtf8(out, Windows1252ToCodePoint(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string Utf8ToWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char32_t cp : DecodeUtf8(utf8)) {
        const auto b = CodePointToWindows1252(cp);
        // U+FFFD has no Windows-1252 byte, so it ends as '?' too.
        out += b ? static_cast<char>(*b) : '?';
    }
    return out;
}

}  // namespace vek
