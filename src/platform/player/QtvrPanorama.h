// Single-node cylindrical QuickTime VR 2 panoramas: our reader of the movie's atoms (the
// QTVR track, the panorama track's `pdat` record, the image and hot-spot tracks) and the
// decoded result. Tiles are decoded by libavcodec (`jpeg`, `cvid`, `smc `, `rle `).
//
// Every read is bounds-checked; files, tile counts and pictures are capped (pictures
// within 8192 x 8192). A movie that cannot be read gives nullopt, never an exception.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/Gfx.h"

namespace vek::player {

inline constexpr std::size_t kQtvrMaxFileBytes = 64u << 20;
inline constexpr int kQtvrMaxTiles = 4096;
inline constexpr int kQtvrMaxSide = 8192;

struct QtvrPanorama {
    int display_width = 0;  // the movie's display size in pixels
    int display_height = 0;
    // Degrees, from the `pdat` record; pan grows to the left.
    float min_pan = 0, max_pan = 360, min_tilt = -30, max_tilt = 30, min_fov = 5, max_fov = 90;
    float default_pan = 0, default_tilt = 0, default_fov = 60;
    // The unrolled cylinder: column 0 looks at max_pan, the last column at min_pan.
    gfx::Bitmap image;
    // The hot-spot picture over the same cylinder (its own size); each byte is a hot
    // spot's id, 0 none. Empty when the movie has no hot-spot track.
    int hot_width = 0;
    int hot_height = 0;
    std::vector<std::uint8_t> hot_spots;

    bool FullCircle() const { return max_pan - min_pan >= 359.99f; }
};

std::optional<QtvrPanorama> ReadQtvr(std::span<const std::uint8_t> file);
std::optional<QtvrPanorama> ReadQtvrFile(const std::string& path);

namespace detail {

// One decoded tile grid of a video track: `pal8` keeps the 8-bit indices (hot spots),
// else the pixels become gfx colours. nullopt when any tile fails or has the wrong size.
struct QtvrTileTrack {
    std::uint32_t codec = 0;  // the sample description's four-character code
    int depth = 24;
    std::vector<std::uint32_t> palette;  // ARGB, from the description's colour table
    std::vector<std::span<const std::uint8_t>> samples;
};
struct QtvrGrid {
    int width = 0, height = 0, cols = 0, rows = 0;
};
std::optional<gfx::Bitmap> DecodeTileImage(const QtvrTileTrack& track, const QtvrGrid& grid);
std::optional<std::vector<std::uint8_t>> DecodeTileIndices(const QtvrTileTrack& track, const QtvrGrid& grid);

}  // namespace detail

}  // namespace vek::player
