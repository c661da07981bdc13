// Paints a control and everything it contains into a window's pixels, in the old
// toolkit's order: the control, then its windowless children (labels, images, shapes,
// lines), then its windowed ones, each clipped to its container.
#pragma once

#include "platform/forms/Control.h"

namespace vek::forms::detail {

// `origin` is where `control`'s top-left corner falls in `dc`'s target and `clip` the
// part of that target (target pixels) that may be touched.
void PaintTree(Control& control, gfx::Dc& dc, gfx::Point origin, const gfx::Rect& clip);

// The children of `container` in painting order (bottom first); hit-testing walks it
// backwards.
std::vector<Control*> PaintOrder(const Control& container);

// While PaintTree runs `control`'s own paint: the part of the target (target pixels) that
// an opaque child paints over right after, so a background need not be filled there.
// Empty for any other control, and outside painting.
gfx::Rect CoveredByChildren(const Control& control);

}  // namespace vek::forms::detail
