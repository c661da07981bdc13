// Polygons, ellipses and regions on a device context. On a bitmap the interiors are the
// pixels whose centres lie inside, so shapes meet without gaps or overlaps.
#include <algorithm>

#include "platform/gfx/Gfx.h"
#include "platform/gfx/detail/DcImpl.h"
#include "platform/gfx/detail/PagePaint.h"
#include "platform/gfx/detail/Pixels.h"
#include "platform/gfx/detail/Spans.h"

namespace vek::gfx {

namespace {

void FillBands(Bitmap& bmp, const Rect& clip, const detail::Bands& bands, std::uint32_t px, int dx = 0, int dy = 0) {
    for (const detail::Band& b : bands) {
        int top = std::max(b.top + dy, clip.top), bottom = std::min(b.bottom + dy, clip.bottom);
        for (int y = top; y < bottom; ++y) {
            std::uint32_t* row = bmp.Row(y);
            for (const detail::Span& s : b.spans) {
                int l = std::max(s.left + dx, clip.left), r = std::min(s.right + dx, clip.right);
                if (r > l) std::fill(row + l, row + r, px);
            }
        }
    }
}

}  // namespace

void Dc::Polygon(const std::vector<Point>& pts, std::optional<Color> fill, std::optional<Color> border,
                 FillMode mode) {
    m_impl->CheckUsable();
    if (pts.empty()) return;
    std::vector<Point> d(pts);
    for (Point& p : d) {
        p.x += m_impl->origin.x;
        p.y += m_impl->origin.y;
    }
    if (!m_impl->bitmap) {
        detail::PagePolygon(*m_impl, d, fill, border, mode);
        return;
    }
    Rect clip = m_impl->DeviceClip();
    if (fill) FillBands(*m_impl->bitmap, clip, detail::PolygonBands(d, mode, clip.top, clip.bottom), detail::ToPixel(*fill));
    if (border) {
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Point& p = pts[i];
            const Point& q = pts[(i + 1) % pts.size()];
            Line(p.x, p.y, q.x, q.y, *border);
        }
    }
}

void Dc::Ellipse(const Rect& r, std::optional<Color> fill, std::optional<Color> border) {
    m_impl->CheckUsable();
    Rect d = r.Offset(m_impl->origin.x, m_impl->origin.y);
    if (d.IsEmpty()) return;
    if (!m_impl->bitmap) {
        detail::PageEllipse(*m_impl, d, fill, border);
        return;
    }
    Rect clip = m_impl->DeviceClip();
    // One row more above and below than the clip, to tell which edge pixels border the outside.
    detail::Bands bands = detail::EllipseBands(d, clip.top - 1, clip.bottom + 1);
    if (fill) FillBands(*m_impl->bitmap, clip, bands, detail::ToPixel(*fill));
    if (!border) return;
    // The outline: pixels of the ellipse with a neighbour (left, right, up, down) outside.
    // An ellipse holds one span per row.
    auto span_at = [&](int y) -> const detail::Span* {
        auto it = std::upper_bound(bands.begin(), bands.end(), y,
                                   [](int v, const detail::Band& b) { return v < b.bottom; });
        return it == bands.end() || y < it->top ? nullptr : &it->spans.front();
    };
    auto inside = [&](int x, int y) {
        const detail::Span* s = span_at(y);
        return s && x >= s->left && x < s->right;
    };
    std::uint32_t px = detail::ToPixel(*border);
    Bitmap& bmp = *m_impl->bitmap;
    for (int y = std::max(d.top, clip.top); y < std::min(d.bottom, clip.bottom); ++y) {
        const detail::Span* s = span_at(y);
        if (!s) continue;
        for (int x = std::max(s->left, clip.left); x < std::min(s->right, clip.right); ++x) {
            if (x == s->left || x == s->right - 1 || !inside(x, y - 1) || !inside(x, y + 1)) bmp.Row(y)[x] = px;
        }
    }
}

void Dc::FillRegion(const Region& rgn, Color c) {
    m_impl->CheckUsable();
    for (const Rect& r : rgn.Rects()) FillRect(r, c);
}

}  // namespace vek::gfx
