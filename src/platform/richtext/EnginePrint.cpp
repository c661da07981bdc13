// Printing: the document laid out to a region's width and flowed over pages, with the
// page events raised while each page is current.
#include <algorithm>

#include "platform/richtext/detail/EngineImpl.h"
#include "platform/richtext/detail/Paint.h"

namespace vek::richtext {

namespace {
constexpr int kTwipsPerPixel = 15;
}

int RichTextEngine::PrintRegion(PageTarget& target, int left, int top, int right, int bottom) {
    Impl& m = *m_impl;
    // The text is as wide as the formatting width allows and the region holds, less the
    // two margins.
    int width = right - left;
    if (m.formatting_width > 0) width = std::min(width, m.formatting_width);
    width -= m.margin_left + m.margin_right;
    const int width_px = std::max(1, width / kTwipsPerPixel);
    const int region_px = std::max(1, (bottom - top) / kTwipsPerPixel);

    detail::Layout layout;
    layout.Build(m.doc, m.fonts, width_px, true);

    const gfx::Point corner{(left + m.margin_left) / kTwipsPerPixel, top / kTwipsPerPixel};
    std::size_t line = 0;
    int page = 0;
    for (;;) {
        // The lines that fit on this page; at least one, so that a line taller than the
        // region still prints.
        std::size_t end = line;
        const int page_top = line < layout.lines.size() ? layout.lines[line].y : 0;
        while (end < layout.lines.size() &&
               (end == line || layout.lines[end].y + layout.lines[end].height - page_top <= region_px))
            ++end;
        if (PrintThisPage) PrintThisPage();
        gfx::Dc& dc = target.PageDc();
        detail::PaintRequest req;
        req.origin = {corner.x, corner.y - page_top};
        req.first_line = line;
        req.end_line = end;
        detail::PaintLines(dc, m.doc, m.fonts, layout, req);
        if (PrintEndPage) PrintEndPage(page);
        ++page;
        line = end;
        if (line >= layout.lines.size()) break;
        target.NewPage();
    }
    return page;
}

}  // namespace vek::richtext
