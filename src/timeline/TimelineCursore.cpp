// The pointer of the timeline window's background, drawn once.
#include "timeline/TimelineCursore.h"

#include "platform/forms/Control.h"
#include "platform/gfx/Gfx.h"

namespace vek {

forms::Picture PuntatoreSfondoTimeline() {
    // The corner colour is the clear part of a pointer picture, so the tip's own pixel at
    // the hot spot is left clear: the arrow shows from the pixel next to it.
    const gfx::Color chiaro = gfx::Rgb(255, 0, 255);
    const gfx::Color nero = gfx::Rgb(0, 0, 0);
    const gfx::Color bianco = gfx::Rgb(255, 255, 255);
    gfx::Bitmap bmp(32, 32, chiaro);
    gfx::Dc dc(bmp);
    dc.Polygon({{0, 0}, {0, 16}, {4, 12}, {7, 19}, {9, 18}, {6, 11}, {11, 11}}, bianco, nero);
    // The prohibition sign: a ring crossed by a diagonal bar.
    dc.Ellipse(gfx::Rect::FromXYWH(14, 16, 13, 13), bianco, nero);
    dc.Ellipse(gfx::Rect::FromXYWH(15, 17, 11, 11), std::nullopt, nero);
    dc.Line(17, 19, 24, 26, nero, 2);
    bmp.SetPixel(0, 0, chiaro);
    return forms::MakePicture(std::move(bmp));
}

}  // namespace vek
