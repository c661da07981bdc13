// Windows-1252 and UTF-8 helpers of the rich-text engine. The engine keeps its own small
// copy so that the platform layer depends on no subsystem.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vek::richtext::detail {

char32_t CodePointOf1252(unsigned char byte);
std::optional<unsigned char> ByteOf1252(char32_t code_point);
void AppendUtf8(std::string& out, char32_t code_point);
// Decodes one UTF-8 sequence at `i`; answers nothing (and leaves `i`) when the bytes there
// are not a valid sequence.
std::optional<char32_t> DecodeUtf8At(std::string_view text, std::size_t& i);
std::u32string Utf8ToU32(std::string_view text);  // a bad byte counts as Windows-1252
std::string U32ToUtf8(std::u32string_view text);
// Lower case without accents, for search comparisons (Latin letters only).
char32_t FoldForSearch(char32_t c);
bool IsWordChar(char32_t c);

}  // namespace vek::richtext::detail
