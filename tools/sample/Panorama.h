// A writer of QuickTime VR panoramas in the forms a viewer meets: QuickTime VR 2 movies
// of one node or several (a QTVR track, a panorama track whose samples hold the `pdat`
// records, an image track and a hot-spot track), cylinders stored turned ("vcyl") or as
// they are ("hcyl"), cubes of six faces, QuickTime VR 1 movies of one node (a panorama
// track with its description and node header), and any of them with the movie header
// compressed (zlib). Picture tiles are JPEG (saved through gfx) or made by the ffmpeg
// tool's encoders (Cinepak, Sorenson Video 1, Apple Video, Motion JPEG); hot-spot tiles
// are 8-bit (index = hot spot id), `smc ` by ffmpeg. The output is byte-identical from
// run to run.
//
// Two steps so that tests can write damaged movies: LayoutPanorama encodes the tiles and
// fills every field of a node; the writers write whatever the layouts say.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/Gfx.h"

namespace vek::sample {

struct PanoramaPicture {
    // A cylinder: the unrolled picture, column 0 looking at pan 360. A cube: its six
    // square faces side by side, in the order front, right, back, left, top, bottom (the
    // top face stands on the front face's top edge, the bottom face hangs from its bottom).
    gfx::Bitmap image;
    std::vector<std::uint8_t> hot_spots;  // image-sized ids, 0 none; empty: no hot-spot track
    int display_width = 320;
    int display_height = 240;
    int tiles = 4;            // strips a cylinder is cut into; must divide its width
    bool horizontal = false;  // a cylinder stored as it is ("hcyl") rather than turned ("vcyl")
    bool cube = false;
    // The tiles' encoder: "" for gfx's JPEG, else the ffmpeg tool's "cinepak", "svq1",
    // "rpza" or "mjpeg".
    std::string encoder;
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

// One node: every field of its `pdat` record and its tiles, as written.
struct QtvrLayout {
    int display_width = 320;
    int display_height = 240;
    std::uint32_t node_id = 1;
    std::string node_type = "pano";
    std::uint32_t image_ref = 1, hot_ref = 0;  // 1-based into the panorama track's references
    // min/max pan, min/max tilt, min/max field of view, default pan, tilt, field of view
    std::array<float, 9> ranges{0, 360, -30, 30, 10, 90, 180, 0, 60};
    std::uint32_t image_width = 0, image_height = 0;
    std::uint16_t image_cols = 1, image_rows = 1;
    std::uint32_t hot_width = 0, hot_height = 0;
    std::uint16_t hot_cols = 0, hot_rows = 0;
    std::uint32_t flags = 0;
    std::string type = "vcyl";  // "vcyl", "hcyl", "cube", or empty (none named)
    QtvrTiles image;
    QtvrTiles hot;  // no samples: no hot-spot track
    // Leaf atoms written beside the `pdat` record, by type ("cufa", "cuvw", "tcon"...).
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> atoms;
};

// Encodes the tiles (temporary files in `work`) and lays the node out.
QtvrLayout LayoutPanorama(const PanoramaPicture& panorama, const std::filesystem::path& work);

// A QuickTime VR 2 movie of one node.
std::vector<std::uint8_t> WriteQtvr(const QtvrLayout& layout);
// A QuickTime VR 2 movie of several nodes; its VR world names `default_node` the node
// shown first.
std::vector<std::uint8_t> WriteQtvrNodes(const std::vector<QtvrLayout>& nodes, std::uint32_t default_node);
// A QuickTime VR 1 movie of one node (a turned cylinder): the ranges in 16.16 fixed
// point, the default view in the node header.
std::vector<std::uint8_t> WriteQtvr1(const QtvrLayout& layout);
// The same movie with its header stored compressed.
std::vector<std::uint8_t> CompressHeader(const std::vector<std::uint8_t>& movie);

// Big-endian 32-bit floats, as the atoms beside `pdat` hold them.
std::vector<std::uint8_t> Floats(const std::vector<float>& values);

// A test cylinder: bands of colour a known number of degrees wide, and hot spots.
PanoramaPicture SamplePanorama(int width, int height, bool with_hot_spots, bool horizontal);

// The same cylinder with hot spot `ids[i]` over the middle of band i (at most twelve).
PanoramaPicture HotSpotPanorama(int width, int height, const std::vector<std::uint8_t>& ids);

// A test cube of `side`-pixel faces, each face its own colour (kCubeColours, in the
// faces' order); hot spots 1 and 2 cover the middle half of the front and right faces.
PanoramaPicture SampleCube(int side);
inline constexpr gfx::Color kCubeColours[6] = {gfx::Rgb(220, 40, 40),  gfx::Rgb(40, 200, 40),
                                               gfx::Rgb(40, 60, 220),  gfx::Rgb(230, 220, 40),
                                               gfx::Rgb(40, 210, 210), gfx::Rgb(210, 40, 210)};

}  // namespace vek::sample
