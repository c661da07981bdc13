// The Dc operations on a printed page, as cairo paths in 96-dpi pixel units.
#include "platform/gfx/detail/PagePaint.h"

#include <cairo.h>

#include <algorithm>

#include "platform/gfx/detail/DcImpl.h"
#include "platform/gfx/detail/Pixels.h"

namespace vek::gfx::detail {

namespace {

// Saves the page state, clips to the device clip and restores on leaving.
class PageScope {
public:
    // The clip can only shrink until the matching restore, so each drawing operation holds a scope
    // of its own for as long as it draws.
    explicit PageScope(Dc::Impl& dc) : m_cr(dc.page) {
        cairo_save(m_cr);
        Rect clip = dc.DeviceClip();
        // cairo_rectangle adds to the current path, so the path must be empty here, or its
        // leftovers would become part of the clip.
        cairo_rectangle(m_cr, clip.left, clip.top, clip.Width(), clip.Height());
        cairo_clip(m_cr);
    }
    ~PageScope() { cairo_restore(m_cr); }
    cairo_t* cr() const { return m_cr; }
    void Colour(Color c) {
        c = ResolveColor(c);
        cairo_set_source_rgb(m_cr, RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0);
    }
    void Pen(int width, PenStyle style) {
        // Widths below 1 draw as 1. A dash set here lasts until the scope's restore, so the next
        // operation starts without it.
        cairo_set_line_width(m_cr, std::max(width, 1));
        static const double kDot[] = {1, 1};
        static const double kDash[] = {6, 2};
        if (style == PenStyle::Dot && width <= 1) cairo_set_dash(m_cr, kDot, 2, 0);
        if (style == PenStyle::Dash && width <= 1) cairo_set_dash(m_cr, kDash, 2, 0);
    }

private:
    cairo_t* m_cr;
};

}  // namespace

void PageFill(Dc::Impl& dc, const Rect& r, Color c) {
    if (r.IsEmpty()) return;
    PageScope s(dc);
    s.Colour(c);
    cairo_rectangle(s.cr(), r.left, r.top, r.Width(), r.Height());
    cairo_fill(s.cr());
}

void PageLine(Dc::Impl& dc, int x1, int y1, int x2, int y2, Color c, int width, PenStyle style) {
    PageScope s(dc);
    s.Colour(c);
    s.Pen(width, style);
    // The half pixel puts the path on pixel centres: a one-pixel horizontal line at y 10 then
    // covers 10 to 11, not 9.5 to 10.5.
    cairo_move_to(s.cr(), x1 + 0.5, y1 + 0.5);
    cairo_line_to(s.cr(), x2 + 0.5, y2 + 0.5);
    cairo_stroke(s.cr());
}

void PageFrame(Dc::Impl& dc, const Rect& r, Color c, int width, PenStyle style) {
    PageScope s(dc);
    s.Colour(c);
    s.Pen(width, style);
    // Half the pen's width keeps the stroke inside r: for 0 to 10 and width 3 the path runs from
    // 1.5 to 8.5 and the ink from 0 to 10.
    double inset = std::max(width, 1) / 2.0;
    cairo_rectangle(s.cr(), r.left + inset, r.top + inset, r.Width() - 2 * inset, r.Height() - 2 * inset);
    cairo_stroke(s.cr());
}

void PagePolygon(Dc::Impl& dc, const std::vector<Point>& pts, std::optional<Color> fill, std::optional<Color> border,
                 FillMode mode) {
    // Two points are enough for a border, drawn as a line there and back.
    if (pts.size() < 2) return;
    PageScope s(dc);
    cairo_t* cr = s.cr();
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, mode == FillMode::Alternate ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    if (fill) {
        s.Colour(*fill);
        // The fill keeps the path for the border, which is stroked second so that it lies over the
        // fill's edge.
        cairo_fill_preserve(cr);
    }
    if (border) {
        s.Colour(*border);
        s.Pen(1, PenStyle::Solid);
        cairo_stroke(cr);
    }
    // The path is not part of the state that cairo_restore brings back; left here, it would join
    // the next scope's clip rectangle.
    cairo_new_path(cr);
}

void PageEllipse(Dc::Impl& dc, const Rect& r, std::optional<Color> fill, std::optional<Color> border) {
    PageScope s(dc);
    cairo_t* cr = s.cr();
    // Only the path is built under the scaling. Restoring before the stroke keeps the pen one
    // pixel wide all round instead of stretching it with the ellipse. A rectangle of 20 by 10 at
    // the origin gives centre (10, 5) and radii 10 and 5.
    cairo_save(cr);
    cairo_translate(cr, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
    cairo_scale(cr, r.Width() / 2.0, r.Height() / 2.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979323846);
    cairo_restore(cr);
    if (fill) {
        s.Colour(*fill);
        cairo_fill_preserve(cr);
    }
    if (border) {
        s.Colour(*border);
        s.Pen(1, PenStyle::Solid);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
}

void PageImage(Dc::Impl& dc, const Rect& dst, const Bitmap& src, const Rect& src_rect, std::optional<Color> key,
               const Bitmap* mask, Point mask_at) {
    Rect sr = src_rect.Intersect(src.Bounds());
    // Only a zero extent of dst is turned away: a reversed one gives a negative scale and a
    // mirrored picture. A non-empty sr also means src_rect has a positive size, so the divisions
    // below are sound.
    if (sr.IsEmpty() || dst.right == dst.left || dst.bottom == dst.top) return;
    const bool alpha = key.has_value() || mask != nullptr;
    cairo_surface_t* img = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, sr.Width(), sr.Height());
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(img);
        return;
    }
    cairo_surface_flush(img);
    unsigned char* data = cairo_image_surface_get_data(img);
    int stride = cairo_image_surface_get_stride(img);
    std::uint32_t k = key ? ToPixel(*key) : 0;
    for (int y = 0; y < sr.Height(); ++y) {
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        const std::uint32_t* in = src.Row(sr.top + y) + sr.left;
        for (int x = 0; x < sr.Width(); ++x) {
            // Text drawn into a bitmap carries 0xFF in the top byte, which must go before the
            // comparison with the key.
            std::uint32_t p = in[x] & 0x00FFFFFFu;
            bool shown = true;
            if (key && p == k) shown = false;
            if (mask) {
                // The mask follows src_rect, not the cut sr: with src_rect.left -3 and sr.left 0,
                // the first column reads the mask at mask_at.x + 3. Outside the mask GetPixel
                // answers -1, which hides the pixel.
                Color m = mask->GetPixel(mask_at.x + (sr.left - src_rect.left) + x, mask_at.y + (sr.top - src_rect.top) + y);
                shown = shown && m == 0;
            }
            // ARGB32 holds premultiplied colour, so a hidden pixel is all zero and an opaque one
            // keeps its colour as it is.
            out[x] = alpha ? (shown ? (0xFF000000u | p) : 0u) : p;
        }
    }
    // The pixels were written behind cairo's back, so it must be told before the surface serves as
    // a source.
    cairo_surface_mark_dirty(img);
    PageScope s(dc);
    cairo_t* cr = s.cr();
    // Where src_rect was cut to the source, the destination shrinks in proportion.
    double scale_x = static_cast<double>(dst.right - dst.left) / src_rect.Width();
    double scale_y = static_cast<double>(dst.bottom - dst.top) / src_rect.Height();
    // With dst 0 to 20 and src_rect -2 to 8, the scale is 2 and sr starts at 0, so x0 is 4 and the
    // remaining 8 columns fill 4 to 20.
    double x0 = dst.left + (sr.left - src_rect.left) * scale_x;
    double y0 = dst.top + (sr.top - src_rect.top) * scale_y;
    cairo_translate(cr, x0, y0);
    cairo_scale(cr, scale_x, scale_y);
    cairo_set_source_surface(cr, img, 0, 0);
    // The filter belongs to the source pattern, so it is set after the source; nearest keeps
    // pixels as hard blocks, as StretchBlt does on a bitmap.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, sr.Width(), sr.Height());
    cairo_fill(cr);
    // This drops only our reference; the context's source pattern holds its own until the scope
    // restores the state.
    cairo_surface_destroy(img);
}

}  // namespace vek::gfx::detail
