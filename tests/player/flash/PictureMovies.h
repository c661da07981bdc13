// Movies of one frame that show one picture, for the cases about loads and memory.
#pragma once

#include <cstdint>
#include <vector>

#include "player/flash/SwfWriter.h"
#include "sample/SwfBits.h"

namespace vek::player::test {

// A movie of one frame showing a picture of `side` pixels a side, all of the opaque
// colour `rgb`, packed small (the picture's bytes packed, and the movie's body packed
// again).
inline std::vector<std::uint8_t> PictureMovie(int side, std::uint32_t rgb = 0) {
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(side) * side * 4, 0);
    for (std::size_t i = 0; i < raw.size(); i += 4) {  // ARGB
        raw[i] = 0xFF;
        raw[i + 1] = static_cast<std::uint8_t>(rgb >> 16);
        raw[i + 2] = static_cast<std::uint8_t>(rgb >> 8);
        raw[i + 3] = static_cast<std::uint8_t>(rgb);
    }
    SwfWriter w(100, 100, 12, 6);
    w.RawTag(20, sample::swf::LosslessBody(1000, side, side, raw));
    w.BitmapRectShape(1, {0, 0, 10, 10}, 1000);
    w.Place(1, 1);
    w.ShowFrame();
    return w.Bytes(true);
}

}  // namespace vek::player::test
