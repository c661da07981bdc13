// Positions in the UTF-8 texts of the action machine, counted in code points as scripts
// count them, found by walking the bytes only as far as a position lies: no native
// decodes or copies a whole text to read one place of it. A byte that starts no valid
// sequence counts as one code point, as Utf8ToCodePoints reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/base/Utf8.h"

namespace vek::player::detail {

// Whether the eight bytes from `at` are all plain ASCII: such runs, the usual case in a
// long text, are passed eight at a time.
inline bool EightAscii(std::string_view s, std::size_t at) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    std::uint64_t word;
    std::memcpy(&word, s.data() + at, sizeof word);
    return (word & kHighBits) == 0;
}

// The byte `count` code points on from byte `at`, or the text's end.
inline std::size_t SkipCodePoints(std::string_view s, std::size_t at, std::size_t count) {
    while (count > 0 && at < s.size()) {
        if (count >= 8 && s.size() - at >= 8 && EightAscii(s, at)) {
            at += 8;
            count -= 8;
            continue;
        }
        if (static_cast<unsigned char>(s[at]) < 0x80 || !text::DecodeUtf8At(s, at)) ++at;
        --count;
    }
    return at;
}

inline std::size_t CountCodePoints(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t at = 0; at < s.size(); ++n) {
        if (s.size() - at >= 8 && EightAscii(s, at)) {
            at += 8;
            n += 7;
            continue;
        }
        if (static_cast<unsigned char>(s[at]) < 0x80 || !text::DecodeUtf8At(s, at)) ++at;
    }
    return n;
}

// The code point at byte `at` (which must lie within the text).
inline char32_t CodePointAt(std::string_view s, std::size_t at) {
    if (const auto c = text::DecodeUtf8At(s, at)) return *c;
    return text::CodePointOf1252(static_cast<unsigned char>(s[at]));
}

}  // namespace vek::player::detail
