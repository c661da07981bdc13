// Drawing laid-out lines on a device context; the screen and the printed page share it.
#pragma once

#include "platform/gfx/Gfx.h"
#include "platform/richtext/detail/Document.h"
#include "platform/richtext/detail/Layout.h"

namespace vek::richtext::detail {

struct PaintRequest {
    gfx::Point origin;            // where the document's (0, 0) is drawn
    int top = 0, bottom = 0;      // document pixels to draw
    std::size_t sel_start = 0, sel_end = 0;
    bool caret = false;           // draw the caret at sel_start
    std::size_t first_line = SIZE_MAX, end_line = SIZE_MAX;  // a line range instead
};

void PaintLines(gfx::Dc& dc, const Document& doc, FontCache& fonts, const Layout& layout, const PaintRequest& req);

}  // namespace vek::richtext::detail
