// Our reader of QuickTime VR panoramas: which form the movie has and which node it
// shows, then the picture and hot-spot tiles decoded and laid out, and the limits the
// movie sets on the view (QtvrLimits.cpp). Every read is checked against its bounds.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/base/WholeFile.h"
#include "platform/player/panorama/QtvrPanorama.h"
#include "platform/player/panorama/detail/QtvrNode.h"

namespace vek::player {

namespace {

using detail::ByteSpan;
using detail::FourCc;
using detail::QtvrGrid;
using detail::QtvrNode;
using detail::QtvrTileTrack;
using detail::QtvrTrack;

// A cube's face at most this many pixels square: six of them make one picture, no
// larger than the largest cylinder.
constexpr int kMaxFaceSide = kQtvrMaxSide / 4;

bool GridOk(const QtvrGrid& g, std::size_t samples, bool cube) {
    return g.width > 0 && g.height > 0 && g.width <= (cube ? 6 * kMaxFaceSide : kQtvrMaxSide) &&
           g.height <= kQtvrMaxSide && g.cols > 0 &&
           g.rows > 0 && std::int64_t(g.cols) * g.rows <= kQtvrMaxTiles && g.width % g.cols == 0 &&
           g.height % g.rows == 0 && std::size_t(g.cols) * g.rows <= samples;
}

QtvrTileTrack TilesOf(const QtvrTrack& track, const std::vector<ByteSpan>& samples) {
    return {track.description.format, track.description.depth, track.description.palette, track.description.entry,
            samples};
}

// Stored turned, the cylinder lies a quarter turn anticlockwise: stored column x is the
// panorama's row x, stored row y its column (width - 1 - y).
template <class T>
std::vector<T> Unturn(const std::vector<T>& stored, int sw, int sh) {
    std::vector<T> out(stored.size());
    const int pw = sh;
    for (int sy = 0; sy < sh; ++sy)
        for (int sx = 0; sx < sw; ++sx) out[std::size_t(sx) * pw + (pw - 1 - sy)] = stored[std::size_t(sy) * sw + sx];
    return out;
}

// The grid of a cube's six faces, side by side; nullopt when the faces are not square.
std::optional<QtvrGrid> CubeGrid(const QtvrTrack& track, std::size_t samples) {
    const int side = track.description.width;
    if (side <= 0 || side != track.description.height || side > kMaxFaceSide || samples < 6) return std::nullopt;
    return QtvrGrid{6 * side, side, 6, 1};
}

// The picture, as the panorama lays it out (unrolled, or the cube's faces side by side).
bool ReadPicture(const QtvrNode& node, QtvrPanorama& out, std::string& why) {
    if (!node.image_track) {
        why = "no picture track";
        return false;
    }
    const QtvrTrack& track = *node.image_track;
    if (!detail::CanDecodeTiles(track.description.format)) {
        why = "tiles in codec '" + detail::FourCcText(track.description.format) + "'";
        return false;
    }
    const bool cube = node.storage == QtvrNode::Storage::Cube;
    const auto grid = cube ? CubeGrid(track, node.image_samples.size()) : std::optional<QtvrGrid>(node.image);
    if (!grid || !GridOk(*grid, node.image_samples.size(), cube)) {
        why = cube ? "a cube without six square faces" : "a tile grid that does not fit its tiles";
        return false;
    }
    auto pixels = detail::DecodeTileImage(TilesOf(track, node.image_samples), *grid);
    if (!pixels) {
        why = "damaged tiles";
        return false;
    }
    if (node.storage == QtvrNode::Storage::Turned) {
        std::vector<std::uint32_t> stored(pixels->Data(), pixels->Data() + std::size_t(grid->width) * grid->height);
        const auto turned = Unturn(stored, grid->width, grid->height);
        out.image = gfx::Bitmap(grid->height, grid->width);
        std::copy(turned.begin(), turned.end(), out.image.Data());
    } else {
        out.image = std::move(*pixels);
    }
    return true;
}

// The hot spots, where the movie has them and they can be read; a damaged hot-spot track
// leaves the panorama without hot spots, and says what is wrong with it.
void ReadHotSpots(const QtvrNode& node, QtvrPanorama& out) {
    if (!node.hot_track) {
        if (node.hot_named) out.hot_spots_problem = "a hot-spot track that is not in the movie";
        return;
    }
    const bool cube = node.storage == QtvrNode::Storage::Cube;
    const auto grid = cube ? CubeGrid(*node.hot_track, node.hot_samples.size()) : std::optional<QtvrGrid>(node.hot);
    if (!grid || !GridOk(*grid, node.hot_samples.size(), cube)) {
        out.hot_spots_problem = "a hot-spot grid that does not fit its tiles";
        return;
    }
    auto ids = detail::DecodeTileIndices(TilesOf(*node.hot_track, node.hot_samples), *grid);
    if (!ids) {
        out.hot_spots_problem = "hot-spot tiles that do not decode";
        return;
    }
    const bool turned = node.storage == QtvrNode::Storage::Turned;
    out.hot_width = turned ? grid->height : grid->width;
    out.hot_height = turned ? grid->width : grid->height;
    out.hot_spots = turned ? Unturn(*ids, grid->width, grid->height) : std::move(*ids);
}

std::optional<QtvrPanorama> Read(ByteSpan file, std::string& why) {
    if (file.size() > kQtvrMaxFileBytes) {
        why = "a file over 64 MB";
        return std::nullopt;
    }
    const auto movie = detail::ReadMovie(file, why);
    if (!movie) return std::nullopt;
    const auto node = detail::ReadNode(*movie, why);
    if (!node) return std::nullopt;
    QtvrPanorama out;
    out.shape = node->storage == QtvrNode::Storage::Cube ? PanoramaShape::Cube : PanoramaShape::Cylinder;
    out.display_width = node->display_width;
    out.display_height = node->display_height;
    if (out.display_width <= 0 || out.display_height <= 0 || out.display_width > kQtvrMaxSide ||
        out.display_height > kQtvrMaxSide) {
        why = "no display size";
        return std::nullopt;
    }
    if (!ReadPicture(*node, out, why)) return std::nullopt;
    if (!detail::SetLimits(*node, out, why)) return std::nullopt;
    ReadHotSpots(*node, out);
    return out;
}

}  // namespace

std::optional<QtvrPanorama> ReadQtvr(std::span<const std::uint8_t> file, std::string* problem) {
    std::string why;
    auto pano = Read(file, why);
    if (!pano && problem) *problem = why.empty() ? "not a panorama" : why;
    return pano;
}

std::optional<QtvrPanorama> ReadQtvrFile(const std::string& path, std::string* problem) {
    auto fail = [&](const char* why) -> std::optional<QtvrPanorama> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    std::vector<std::uint8_t> bytes;
    switch (ReadWholeFile(path, bytes, kQtvrMaxFileBytes)) {
        case WholeFile::Read: break;
        case WholeFile::NotOpened: return fail("a file that cannot be opened");
        case WholeFile::TooLarge: return fail("a file over 64 MB");
        case WholeFile::Failed: return fail("a file that cannot be read");
    }
    if (bytes.empty()) return fail("an empty file");
    return ReadQtvr(bytes, problem);
}

}  // namespace vek::player
