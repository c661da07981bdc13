// The perspective view drawn pixel by pixel: on a cylinder whose every pixel holds its own
// column and row, each view pixel must show the place its exact ray looks at, across the
// seam of a full circle, on the rows above and below the cylinder, past the ends of a
// partial one, zoomed in and on view sizes that leave a short last run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/player/panorama/PanoramaView.h"

namespace vek::player::test {
namespace {

constexpr std::uint32_t kBackground = 0xFFFFFF;  // no cylinder pixel is coded so

// Column in the upper twelve bits, row in the lower twelve.
QtvrPanorama CodedCylinder(int w, int h, float min_pan, float max_pan, float min_tilt, float max_tilt) {
    QtvrPanorama pano;
    pano.image = gfx::Bitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pano.image.Row(y)[x] = (std::uint32_t(x) << 12) | std::uint32_t(y);
    pano.min_pan = min_pan;
    pano.max_pan = max_pan;
    pano.min_tilt = min_tilt;
    pano.max_tilt = max_tilt;
    return pano;
}

struct ViewCase {
    const char* what;
    int w, h;  // the cylinder
    float min_pan, max_pan;
    int view_w, view_h;
    PanoramaAngles angles;
};

// Compares every view pixel with the exact ray's place; returns the first disagreement.
std::string FirstDisagreement(const ViewCase& c) {
    const QtvrPanorama pano = CodedCylinder(c.w, c.h, c.min_pan, c.max_pan, -30, 30);
    const PanoramaView view(pano);
    gfx::Bitmap out(c.view_w, c.view_h);
    view.Draw(out, c.angles, kBackground);
    const bool full = pano.FullCircle();
    auto on_edge = [&](int col, int row) { return row == 0 || row == c.h - 1 || (!full && (col == 0 || col == c.w - 1)); };
    for (int y = 0; y < c.view_h; ++y)
        for (int x = 0; x < c.view_w; ++x) {
            const std::uint32_t px = out.Row(y)[x];
            const auto at = view.Look(x, y, c.view_w, c.view_h, c.angles);
            const std::string where = " at " + std::to_string(x) + "," + std::to_string(y);
            if (px == kBackground) {
                // Off the cylinder; a ray that grazes its edge may read either way.
                if (at && !on_edge(at->x, at->y)) return "background where the ray finds the picture" + where;
                continue;
            }
            const int col = int(px >> 12), row = int(px & 0xFFF);
            if (col >= c.w || row >= c.h) return "a pixel from outside the picture" + where;
            if (!at) {
                if (!on_edge(col, row)) return "picture where the ray finds none" + where;
                continue;
            }
            int dc = std::abs(col - at->x);
            if (full) dc = std::min(dc, c.w - dc);
            if (dc > 1 || std::abs(row - at->y) > 1) return "a pixel far from the ray's place" + where;
        }
    return "";
}

TEST(PanoramaView, EveryPixelShowsWhereItsRayLooks) {
    const ViewCase cases[] = {
        {"the seam in the middle", 720, 240, 0, 360, 320, 240, {0, 0, 60}},
        {"the seam near the right edge", 720, 240, 0, 360, 320, 240, {22, 5, 60}},
        {"the seam near the left edge", 720, 240, 0, 360, 320, 240, {338, -5, 60}},
        {"the top rows above the cylinder", 720, 240, 0, 360, 320, 240, {90, 30, 60}},
        {"the bottom rows below it", 720, 240, 0, 360, 320, 240, {200, -30, 60}},
        {"zoomed in on the seam", 720, 240, 0, 360, 320, 240, {0.2, 12, 8}},
        {"zoomed in on the top edge", 2560, 768, 0, 360, 640, 480, {45, 28, 6}},
        {"wide on a large cylinder", 2560, 768, 0, 360, 640, 480, {359.7, 10, 60}},
        {"short last runs", 720, 240, 0, 360, 641, 479, {3, 4, 60}},
        {"a view smaller than a run", 720, 240, 0, 360, 13, 9, {0.1, 0, 5}},
        {"past the left end of a partial circle", 1000, 300, 100, 200, 320, 240, {195, 0, 60}},
        {"past the right end of a partial circle", 1000, 300, 100, 200, 320, 240, {105, 20, 60}},
    };
    for (const auto& c : cases) EXPECT_EQ(FirstDisagreement(c), "") << c.what;
}

TEST(PanoramaView, AWholeTurnOnShowsTheSameView) {
    const QtvrPanorama pano = CodedCylinder(720, 240, 0, 360, -30, 30);
    const PanoramaView view(pano);
    gfx::Bitmap first(320, 240), again(320, 240);
    view.Draw(first, {90, 5, 60}, kBackground);
    for (double pan : {450.0, -270.0, 810.0}) {
        view.Draw(again, {pan, 5, 60}, kBackground);
        EXPECT_TRUE(std::equal(first.Data(), first.Data() + 320 * 240, again.Data())) << pan;
        EXPECT_EQ(view.Look(10, 10, 320, 240, {pan, 5, 60}), view.Look(10, 10, 320, 240, {90, 5, 60})) << pan;
    }
}

}  // namespace
}  // namespace vek::player::test
