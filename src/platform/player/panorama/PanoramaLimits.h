// Where a view of a panorama may look: the angles kept so that no pixel of the view
// looks beyond the picture, at its corners as well as at its centre.
#pragma once

#include "platform/player/panorama/QtvrPanorama.h"

namespace vek::player {

// Degrees; pan grows to the left, tilt upwards; the field of view is vertical.
struct PanoramaAngles {
    double pan = 0;
    double tilt = 0;
    double fov = 60;
};

// The angles kept within the panorama's limits for a view `aspect` times as wide as it is
// high. On a cylinder the field of view stays within the movie's range and no wider than
// the picture (with its narrower limits) lets the whole view fit; then the tilt keeps the
// view's top and bottom edges on the picture, and on a partial cylinder the pan keeps its
// sides on it; on a full circle the pan is wrapped into [min, max). A cube covers every
// direction: its ranges are kept at the view's centre. Values that are not numbers
// become the movie's defaults.
PanoramaAngles KeepInRange(const QtvrPanorama& pano, PanoramaAngles a, double aspect);

}  // namespace vek::player
