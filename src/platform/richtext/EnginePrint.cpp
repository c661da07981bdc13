// Printing: the document laid out to a region's width and flowed over pages, with the
// page events raised while each page is current.
#include <algorithm>
#include <optional>

#include "platform/forms/Printer.h"
#include "platform/richtext/detail/EngineImpl.h"
#include "platform/richtext/detail/Paint.h"

namespace vek::richtext {

namespace {
constexpr int kTwipsPerPixel = 15;

class PrinterPages : public PageTarget {
public:
    explicit PrinterPages(forms::Printer& printer) : m_printer(printer) {}
    gfx::Dc& PageDc() override { return m_printer.PageDc(); }
    void NewPage() override { m_printer.NewPage(); }
    gfx::Point TwipsOrigin() override {
        gfx::Rect r = m_printer.PageRect(0, 0, 0, 0);
        return {r.left, r.top};
    }

private:
    forms::Printer& m_printer;
};
}  // namespace

int RichTextEngine::PrintRegion(forms::Printer& printer, int left, int top, int right, int bottom) {
    PrinterPages pages(printer);
    return PrintRegion(pages, left, top, right, bottom);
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

    const gfx::Point base = target.TwipsOrigin();
    const gfx::Point corner{base.x + (left + m.margin_left) / kTwipsPerPixel, base.y + top / kTwipsPerPixel};
    const gfx::Rect region{base.x + left / kTwipsPerPixel, base.y + top / kTwipsPerPixel,
                           base.x + right / kTwipsPerPixel, base.y + bottom / kTwipsPerPixel};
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
        // Draw in page pixels, inside the region; what the caller set stays afterwards.
        const gfx::Point old_origin = dc.Origin();
        const std::optional<gfx::Rect> old_clip = dc.Clip();
        const gfx::Font old_font = dc.GetFont();
        dc.SetOrigin({0, 0});
        dc.SetClip(region);
        detail::PaintRequest req;
        req.origin = {corner.x, corner.y - page_top};
        req.first_line = line;
        req.end_line = end;
        detail::PaintLines(dc, m.doc, m.fonts, layout, req);
        dc.SetOrigin(old_origin);
        if (old_clip) {
            dc.SetClip(*old_clip);
        } else {
            dc.ClearClip();
        }
        dc.SetFont(old_font);
        if (PrintEndPage) PrintEndPage(page);
        ++page;
        line = end;
        if (line >= layout.lines.size()) break;
        target.NewPage();
    }
    return page;
}

}  // namespace vek::richtext
