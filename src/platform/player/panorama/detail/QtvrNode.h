// The one panorama node a movie shows, as its version of the format stores it: QuickTime
// VR 1's panorama description and node header, or QuickTime VR 2's default node, its
// `pdat` record and the atoms beside it. Then the limits the panorama sets on the view,
// worked out from what the node gives and what its picture covers.
#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/player/panorama/QtvrPanorama.h"
#include "platform/player/panorama/detail/QtvrMovie.h"

namespace vek::player::detail {

struct QtvrNode {
    // How the picture is stored: a cylinder turned a quarter turn anticlockwise, a
    // cylinder as it is, or a cube's six faces.
    enum class Storage { Turned, AsItIs, Cube };
    Storage storage = Storage::Turned;
    // Degrees, as stored: what the picture covers (0 and 0 when not given), the field of
    // view allowed (0: the default) and the view to start from.
    double min_pan = 0, max_pan = 0, min_tilt = 0, max_tilt = 0, min_fov = 0, max_fov = 0;
    double default_pan = NAN, default_tilt = NAN, default_fov = NAN;
    // Narrower limits the movie sets on the view, (minimum, maximum).
    std::optional<std::array<double, 2>> pan_limit, tilt_limit, fov_limit;
    // A cube's own view: minimum and maximum pan, tilt and field of view, then the
    // default of each.
    std::optional<std::array<double, 9>> cube_view;
    QtvrGrid image, hot;  // the stored pictures and their tiles (cylinders)
    const QtvrTrack* image_track = nullptr;
    const QtvrTrack* hot_track = nullptr;
    bool hot_named = false;  // the node names a hot-spot track (found or not)
    std::vector<ByteSpan> image_samples, hot_samples;  // the node's own tiles
    int display_width = 0, display_height = 0;
};

// The node the movie shows; nullopt, with `why`, when it has none this reader shows.
std::optional<QtvrNode> ReadNode(const QtvrMovie& movie, std::string& why);

// Sets `out`'s coverage, limits and default view from the node and `out.image`; false,
// with `why`, when the node's ranges are damaged.
bool SetLimits(const QtvrNode& node, QtvrPanorama& out, std::string& why);

}  // namespace vek::player::detail
