// QuickTime VR panoramas: our reader of the movie and the decoded result. It reads the
// forms of QuickTime VR 1 (one panorama track and its scene track) and of QuickTime VR 2
// and later (the QTVR track's nodes, the panorama track's `pdat` records), with the movie
// header plain or compressed (zlib). A movie of several nodes shows its default node (a
// QuickTime VR 1 movie, its first).
// Panoramas are cylinders, stored turned a quarter turn or as they are, or (QuickTime VR
// 2 and later) cubes of six square faces. Tiles are decoded by libavcodec, in whatever
// codec the sample description names that it decodes; the hot-spot track, where there is
// one, gives each place of the picture its hot spot.
//
// Every read is bounds-checked; files, tile counts and pictures are capped (cylinders
// within 8192 x 8192, cube faces within 2048 x 2048). A movie that cannot be read, or a form left out (object movies,
// cubes of other than six square faces), gives nullopt and says why, never an exception.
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

enum class PanoramaShape { Cylinder, Cube };

struct QtvrPanorama {
    PanoramaShape shape = PanoramaShape::Cylinder;
    int display_width = 0;  // the movie's display size in pixels
    int display_height = 0;
    // Degrees; pan grows to the left, the field of view is vertical. What the picture
    // covers: a cylinder's pan span (column 0 looks at max_pan) and the tilt of its top
    // and bottom rows; a cube covers every direction.
    float min_pan = 0, max_pan = 360, min_tilt = -30, max_tilt = 30;
    // The field of view the movie allows.
    float min_fov = 5, max_fov = 90;
    // Narrower limits the movie sets on where the view may look, within what the picture
    // covers; these defaults set none.
    float limit_min_pan = -1e6f, limit_max_pan = 1e6f, limit_min_tilt = -90, limit_max_tilt = 90;
    float default_pan = 0, default_tilt = 0, default_fov = 60;
    // A cylinder: the unrolled picture. A cube: its six square faces side by side, in the
    // order front, right, back, left, top, bottom; the top face stands on the front face's
    // top edge, the bottom face hangs from its bottom edge.
    gfx::Bitmap image;
    // The hot-spot picture over the same picture (its own size, the same layout); each
    // byte is a hot spot's id, 0 none. Empty when the movie has no hot-spot track.
    int hot_width = 0;
    int hot_height = 0;
    std::vector<std::uint8_t> hot_spots;
    // When the movie has a hot-spot track that cannot be read (the panorama is then
    // without hot spots): what is wrong with it, in a few words. Empty otherwise.
    std::string hot_spots_problem;

    bool FullCircle() const { return max_pan - min_pan >= 359.99f; }
};

// The panorama in a movie's bytes, or nullopt; `problem` (when given) then says, in a few
// words, what could not be read or what form the movie has that is left out.
std::optional<QtvrPanorama> ReadQtvr(std::span<const std::uint8_t> file, std::string* problem = nullptr);
std::optional<QtvrPanorama> ReadQtvrFile(const std::string& path, std::string* problem = nullptr);

namespace detail {

// One decoded tile grid of a video track: `pal8` keeps the 8-bit indices (hot spots),
// else the pixels become gfx colours. nullopt when any tile fails or has the wrong size.
struct QtvrTileTrack {
    std::uint32_t codec = 0;  // the sample description's four-character code
    int depth = 24;
    std::vector<std::uint32_t> palette;                // ARGB, from the description's colour table
    std::span<const std::uint8_t> description;         // the whole description entry
    std::vector<std::span<const std::uint8_t>> samples;
};
struct QtvrGrid {
    int width = 0, height = 0, cols = 0, rows = 0;
};
// Whether libavcodec has a decoder for the codec a sample description names.
bool CanDecodeTiles(std::uint32_t codec);
std::optional<gfx::Bitmap> DecodeTileImage(const QtvrTileTrack& track, const QtvrGrid& grid);
std::optional<std::vector<std::uint8_t>> DecodeTileIndices(const QtvrTileTrack& track, const QtvrGrid& grid);

}  // namespace detail

}  // namespace vek::player
