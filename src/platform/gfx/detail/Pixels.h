// Conversions between the toolkit's colours (0x00BBGGRR) and stored pixels (0x00RRGGBB).
#pragma once

#include <cstdint>

#include "platform/gfx/Gfx.h"

namespace vek::gfx::detail {

// Largest pixel count a bitmap may hold (256 MB of pixels, e.g. 8192 x 8192); larger
// sizes come only from damaged files or mistakes and are refused rather than allocated.
inline constexpr int kMaxPixels = 8192 * 8192;

inline std::uint32_t ToPixel(Color c) {
    c = ResolveColor(c);
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

inline Color ToColor(std::uint32_t p) {
    return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

}  // namespace vek::gfx::detail
