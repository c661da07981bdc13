// Text as Flash movies store it, turned into the UTF-8 the engine works in: movies
// before Flash 6 write Windows-1252, later ones UTF-8 (where a later movie's bytes are
// not valid UTF-8, they are read as Windows-1252 too, so no invalid text goes on).
#pragma once

#include <string>
#include <string_view>

#include "platform/base/Utf8.h"

namespace vek::player::detail {

inline constexpr int kSwfFirstUtf8Version = 6;

inline std::string SwfStringToUtf8(std::string_view raw, int version) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        if (version >= kSwfFirstUtf8Version) {
            std::size_t at = i;
            if (const auto c = text::DecodeUtf8At(raw, at)) {
                text::AppendUtf8(out, *c);
                i = at;
                continue;
            }
        }
        text::AppendUtf8(out, text::CodePointOf1252(static_cast<unsigned char>(raw[i])));
        ++i;
    }
    return out;
}

// The code points of UTF-8 text; a byte that starts no valid sequence stands for itself
// as Windows-1252.
inline std::u32string Utf8ToCodePoints(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (const auto c = text::DecodeUtf8At(s, i)) {
            out.push_back(*c);
        } else {
            out.push_back(text::CodePointOf1252(static_cast<unsigned char>(s[i])));
            ++i;
        }
    }
    return out;
}

inline std::string CodePointsToUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) text::AppendUtf8(out, c);
    return out;
}

}  // namespace vek::player::detail
