// A picture of pseudo-random pixels, the same on every run, for the drawing benchmarks.
#pragma once

#include <cstdint>

#include "platform/gfx/Gfx.h"

namespace vek::bench {

inline gfx::Bitmap Noise(int w, int h) {
    gfx::Bitmap bmp(w, h);
    std::uint32_t v = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            v = v * 1103515245u + 12345u;
            bmp.Row(y)[x] = (v >> 8) & 0x00FFFFFF;
        }
    return bmp;
}

}  // namespace vek::bench
