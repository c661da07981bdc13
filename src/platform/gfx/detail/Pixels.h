// Conversions between the toolkit's colours (0x00BBGGRR) and stored pixels (0x00RRGGBB).
#pragma once

#include <cstdint>

#include "platform/gfx/Gfx.h"

namespace vek::gfx::detail {

// Largest pixel count a bitmap may hold (a 16384 x 16384 picture); larger sizes come
// only from damaged files and are refused rather than allocated.
inline constexpr int kMaxPixels = 16384 * 16384;

inline std::uint32_t ToPixel(Color c) {
    c = ResolveColor(c);
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

inline Color ToColor(std::uint32_t p) {
    return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

}  // namespace vek::gfx::detail
