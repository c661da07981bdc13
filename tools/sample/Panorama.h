// A writer of single-node cylindrical QuickTime VR panoramas: a QTVR track, a panorama
// track whose sample holds the `pdat` record, an image track of JPEG tiles (saved
// through gfx) and a hot-spot track of 8-bit tiles (index = hot spot id) made `smc ` by
// the ffmpeg tool. The output is byte-identical from run to run.
//
// Two steps so that tests can write damaged movies: Layout encodes the tiles and fills
// every `pdat` field; WriteQtvr writes whatever the layout says.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/Gfx.h"

namespace vek::sample {

struct PanoramaPicture {
    gfx::Bitmap image;                   // the unrolled cylinder; column 0 looks at pan 360
    std::vector<std::uint8_t> hot_spots;  // image-sized ids, 0 none; empty: no hot-spot track
    int display_width = 320;
    int display_height = 240;
    int tiles = 4;            // strips the cylinder is cut into; must divide its width
    bool horizontal = false;  // stored as it is ("hcyl") rather than turned ("vcyl")
    float min_tilt = -30, max_tilt = 30, min_fov = 10, max_fov = 90;
    float default_pan = 180, default_tilt = 0, default_fov = 60;
};

struct QtvrTiles {
    std::string codec = "jpeg";  // four characters
    int depth = 24;
    int tile_width = 0;
    int tile_height = 0;
    bool gray_palette = false;  // a 256-entry colour table in the description
    std::vector<std::vector<std::uint8_t>> samples;
};

// Every field of the movie, `pdat` record included, as written.
struct QtvrLayout {
    int display_width = 320;
    int display_height = 240;
    std::uint32_t image_ref = 1, hot_ref = 0;  // 1-based into the panorama track's references
    // min/max pan, min/max tilt, min/max field of view, default pan, tilt, field of view
    std::array<float, 9> ranges{0, 360, -30, 30, 10, 90, 180, 0, 60};
    std::uint32_t image_width = 0, image_height = 0;
    std::uint16_t image_cols = 1, image_rows = 1;
    std::uint32_t hot_width = 0, hot_height = 0;
    std::uint16_t hot_cols = 0, hot_rows = 0;
    std::string type = "vcyl";
    QtvrTiles image;
    QtvrTiles hot;  // no samples: no hot-spot track
};

// Encodes the tiles (temporary files in `work`) and lays the movie out.
QtvrLayout LayoutPanorama(const PanoramaPicture& panorama, const std::filesystem::path& work);
std::vector<std::uint8_t> WriteQtvr(const QtvrLayout& layout);

// A test cylinder: bands of colour a known number of degrees wide, and hot spots.
PanoramaPicture SamplePanorama(int width, int height, bool with_hot_spots, bool horizontal);

// The same cylinder with hot spot `ids[i]` over the middle of band i (at most twelve).
PanoramaPicture HotSpotPanorama(int width, int height, const std::vector<std::uint8_t>& ids);

}  // namespace vek::sample
