// A small writer of uncompressed Flash movies ("FWS"): a background, a few filled
// polygons and frames that move them. Enough for the help, intro and animation media.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace vek::sample {

struct SwfPolygon {
    std::vector<std::pair<int, int>> points;  // pixels
    std::uint32_t rgb = 0;                      // 0xRRGGBB
    int dx_per_frame = 0;                       // movement, pixels per frame
    int dy_per_frame = 0;
};

struct SwfMovie {
    int width = 320;   // pixels
    int height = 240;
    int frame_rate = 12;
    int frames = 24;
    std::uint32_t background = 0xFFFFFF;
    std::vector<SwfPolygon> shapes;
};

std::vector<std::uint8_t> BuildSwf(const SwfMovie& movie);

}  // namespace vek::sample
