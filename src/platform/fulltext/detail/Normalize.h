// Text brought to Unicode normalization form C, with the way back from each character of
// the result to the characters of the text it came from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vek::fulltext::detail {

struct Normalized {
    std::string utf8;  // the text in normalization form C
    // Empty when the text was in that form already: character k of `utf8` is character k
    // of the text. Else, for each character of `utf8`, the characters of the text, from
    // first to past the last, that it came from: a whole combining sequence where
    // normalising changed one.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> from;
};

// Surrogates and values past U+10FFFF count as U+FFFD. A text of 2^32 characters or more
// is left as it is.
Normalized Normalize(std::u32string_view text);

}  // namespace vek::fulltext::detail
