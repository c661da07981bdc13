// The Shape and Line controls.
#include "platform/forms/Shape.h"

#include <algorithm>

namespace vek::forms {
namespace {

// Paints two decorative controls, an outlined or filled figure and a straight line, into the
// device context handed to PaintEvent. Setters store a value and invalidate, and the next
// PaintEvent reads the fields and resolves colours at that moment. The line keeps its end points
// in container pixels and derives its bounds from them, so point and width changes go through
// SetPoints. PenOf serves both painters: styles 4 and 5 share the dot pen, and vbBSNone would come
// out solid, so each painter tests for it first.
gfx::PenStyle PenOf(int border_style) {
    switch (border_style) {
        case vbBSDash: return gfx::PenStyle::Dash;
        case vbBSDot: case 4: case 5: return gfx::PenStyle::Dot;
        default: return gfx::PenStyle::Solid;
    }
}

}  // namespace

Shape::Shape() : Control("Shape") {}

void Shape::SetShape(int shape) { m_shape = shape; Invalidate(); }
void Shape::SetBackStyle(int style) { m_back_style = style; Invalidate(); }
void Shape::SetFillStyle(int style) { m_fill_style = style; Invalidate(); }
void Shape::SetFillColor(gfx::Color c) { m_fill_color = c; Invalidate(); }
void Shape::SetBorderStyle(int style) { m_border_style = style; Invalidate(); }
void Shape::SetBorderColor(gfx::Color c) { m_border_color = c; Invalidate(); }
// Zero and negative widths become 1; a border is removed with the vbBSNone style, not with the
// width.
void Shape::SetBorderWidth(int width) { m_border_width = std::max(1, width); Invalidate(); }

void Shape::PaintEvent(gfx::Dc& dc) {
    gfx::Rect r{0, 0, Bounds().Width(), Bounds().Height()};
    // These kinds use the largest centred square: bounds of 100 x 60 give side 60 at (20, 0).
    if (m_shape == kSquare || m_shape == kCircle || m_shape == kRoundedSquare) {
        int side = std::min(r.Width(), r.Height());
        r = gfx::Rect::FromXYWH((r.Width() - side) / 2, (r.Height() - side) / 2, side, side);
    }
    std::optional<gfx::Color> fill;
    if (m_back_style == vbOpaque) fill = gfx::ResolveColor(BackColor());
    // Tested after the back style so that a solid fill colour wins when both are set; with
    // neither, fill stays empty and the container shows through.
    if (m_fill_style == vbFSSolid) fill = gfx::ResolveColor(m_fill_color);
    std::optional<gfx::Color> border;
    if (m_border_style != vbBSNone) border = gfx::ResolveColor(m_border_color);
    if (m_shape == kOval || m_shape == kCircle) {
        dc.Ellipse(r, fill, border);
        return;
    }
    if (fill) dc.FillRect(r, *fill);
    // Framed after the fill, which covers the same rectangle and would otherwise paint over the
    // border.
    if (border) dc.FrameRect(r, *border, m_border_width, PenOf(m_border_style));
}

void Shape::CopyFrom(const Control& other) {
    Control::CopyFrom(other);
    // A source of another type yields null here, and only the base part is copied.
    if (auto* o = dynamic_cast<const Shape*>(&other)) {
        m_shape = o->m_shape;
        m_back_style = o->m_back_style;
        m_fill_style = o->m_fill_style;
        m_fill_color = o->m_fill_color;
        m_border_style = o->m_border_style;
        m_border_color = o->m_border_color;
        m_border_width = o->m_border_width;
    }
}

bool Shape::GetProperty(std::string_view n, Variant& out) {
    // The colour is answered as stored, unresolved, so a system colour survives being read and
    // written back.
    if (SameName(n, "FillColor")) { out = static_cast<std::int64_t>(m_fill_color); return true; }
    if (SameName(n, "BorderColor")) { out = static_cast<std::int64_t>(m_border_color); return true; }
    if (SameName(n, "Shape")) { out = std::int64_t{m_shape}; return true; }
    return Control::GetProperty(n, out);
}

bool Shape::SetProperty(std::string_view n, const Variant& v) {
    // Writing through the setter brings the repaint with it.
    if (SameName(n, "FillColor")) { SetFillColor(static_cast<gfx::Color>(CLng(v))); return true; }
    if (SameName(n, "BorderColor")) { SetBorderColor(static_cast<gfx::Color>(CLng(v))); return true; }
    if (SameName(n, "Shape")) { SetShape(static_cast<int>(CLng(v))); return true; }
    return Control::SetProperty(n, v);
}

LineControl::LineControl() : Control("Line") {}

// Without a parent the scale is 15 units per pixel.
double LineControl::X1() const { return Parent() ? Parent()->ToUnitsX(m_p1.x) : m_p1.x * 15.0; }
double LineControl::Y1() const { return Parent() ? Parent()->ToUnitsY(m_p1.y) : m_p1.y * 15.0; }
double LineControl::X2() const { return Parent() ? Parent()->ToUnitsX(m_p2.x) : m_p2.x * 15.0; }
double LineControl::Y2() const { return Parent() ? Parent()->ToUnitsY(m_p2.y) : m_p2.y * 15.0; }

void LineControl::SetPoints(double x1, double y1, double x2, double y2) {
    // Without a parent the division truncates to whole pixels: 100 is stored as 6 and reads back
    // as 90.
    auto px = [&](double v) { return Parent() ? Parent()->ToPixelsX(v) : static_cast<int>(v / 15.0); };
    auto py = [&](double v) { return Parent() ? Parent()->ToPixelsY(v) : static_cast<int>(v / 15.0); };
    m_p1 = {px(x1), py(y1)};
    m_p2 = {px(x2), py(y2)};
    int pad = m_border_width;
    // The box holds both ends in either direction, padded by the line width. Ends (10, 40) and
    // (50, 20) with width 2 give (8, 18)-(53, 43); the extra 1 counts the last pixel.
    SetBounds({std::min(m_p1.x, m_p2.x) - pad, std::min(m_p1.y, m_p2.y) - pad, std::max(m_p1.x, m_p2.x) + pad + 1,
               std::max(m_p1.y, m_p2.y) + pad + 1});
    Invalidate();
}

void LineControl::SetBorderColor(gfx::Color c) { m_border_color = c; Invalidate(); }
void LineControl::SetBorderWidth(int width) {
    m_border_width = std::max(1, width);
    // The width must be stored first, because SetPoints pads the bounds with it.
    SetPoints(X1(), Y1(), X2(), Y2());
}
void LineControl::SetBorderStyle(int style) { m_border_style = style; Invalidate(); }

void LineControl::PaintEvent(gfx::Dc& dc) {
    if (m_border_style == vbBSNone) return;
    // The points are in container pixels while drawing starts at the control's own corner: with
    // bounds at (8, 18), the end (10, 40) is drawn at (2, 22).
    int ox = Bounds().left, oy = Bounds().top;
    dc.Line(m_p1.x - ox, m_p1.y - oy, m_p2.x - ox, m_p2.y - oy, gfx::ResolveColor(m_border_color), m_border_width,
            PenOf(m_border_style));
}

void LineControl::CopyFrom(const Control& other) {
    Control::CopyFrom(other);
    if (auto* o = dynamic_cast<const LineControl*>(&other)) {
        m_p1 = o->m_p1;
        m_p2 = o->m_p2;
        m_border_color = o->m_border_color;
        m_border_width = o->m_border_width;
        m_border_style = o->m_border_style;
    }
}

}  // namespace vek::forms
