// Text helpers of the rich-text engine: UTF-8 and Windows-1252 conversions, and the
// accent and case folding and the word characters its search compares by.
#pragma once

#include "platform/base/Utf8.h"

#include <optional>
#include <string>
#include <string_view>

namespace vek::richtext::detail {

using text::AppendUtf8;
using text::ByteOf1252;
using text::CodePointOf1252;
using text::DecodeUtf8At;
std::u32string Utf8ToU32(std::string_view text);  // a bad byte counts as Windows-1252
std::string U32ToUtf8(std::u32string_view text);
// Lower case without accents, for search comparisons (Latin letters only).
char32_t FoldForSearch(char32_t c);
bool IsWordChar(char32_t c);

}  // namespace vek::richtext::detail
