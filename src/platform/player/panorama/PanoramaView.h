// The perspective view of a panorama: where each pixel of a view looks on the picture
// (the unrolled cylinder, or the cube's faces side by side), the view drawn into a
// bitmap, and the hot spot under a pixel. Angles are degrees; the field of view is
// vertical; pan grows to the left.
#pragma once

#include <optional>

#include "platform/gfx/Gfx.h"
#include "platform/player/panorama/PanoramaLimits.h"
#include "platform/player/panorama/QtvrPanorama.h"

namespace vek::player {

class PanoramaView {
public:
    explicit PanoramaView(const QtvrPanorama& pano) : m_pano(pano) {}

    // Draws a view of out's size; pixels looking above or below the cylinder (or past
    // the ends of a partial one) get `background`.
    void Draw(gfx::Bitmap& out, const PanoramaAngles& a, gfx::Color background) const;
    // The image position (column, row) that view pixel (x, y) of a w x h view looks at.
    std::optional<gfx::Point> Look(int x, int y, int w, int h, const PanoramaAngles& a) const;
    // The hot spot's id under view pixel (x, y); 0 for none.
    int HotSpotAt(int x, int y, int w, int h, const PanoramaAngles& a) const;

private:
    struct Frame;
    struct CubeFrame;
    Frame Setup(int w, int h, const PanoramaAngles& a) const;
    void DrawCube(gfx::Bitmap& out, const PanoramaAngles& a) const;

    const QtvrPanorama& m_pano;
};

}  // namespace vek::player
