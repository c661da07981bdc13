// Conversion between the program's UTF-8 text and the Windows-1252 text of the discs'
// data, in one place. Every character of Windows-1252 has a Unicode code point; the five
// bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control of the same value, as the Windows conversion does, so every byte string survives
// a round trip.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

// Windows-1252 bytes to UTF-8. Never fails.
std::string Windows1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252 bytes. A character the code page cannot hold, and every byte of a
// malformed UTF-8 sequence, becomes '?'.
std::string Utf8ToWindows1252(std::string_view utf8);

// The Unicode code point of one Windows-1252 byte.
char32_t Windows1252ToCodePoint(unsigned char byte);

// The Windows-1252 byte of a code point, or nothing when the code page has no such character.
std::optional<unsigned char> CodePointToWindows1252(char32_t code_point);

// Splits UTF-8 text into code points; a malformed sequence gives U+FFFD per bad byte.
std::vector<char32_t> DecodeUtf8(std::string_view utf8);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace vek
