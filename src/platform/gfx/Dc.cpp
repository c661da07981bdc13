// Device context state and the pixel-rule primitives: pixels, fills, lines and frames.
// On a bitmap these are written pixel by pixel so the old toolkit's rules hold exactly
// (a line leaves out its end point, box corners are inclusive); on a printed page they
// become cairo paths on the same pixel grid.
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/base/VbError.h"
#include "platform/gfx/Gfx.h"
#include "platform/gfx/detail/DcImpl.h"
#include "platform/gfx/detail/PagePaint.h"
#include "platform/gfx/detail/Pixels.h"

namespace vek::gfx {

namespace {

// Whether pixel number `i` along a one-pixel line of this style is drawn. Dots alternate
// single pixels; dashes are six pixels on, two off.
bool PatternOn(PenStyle style, int i) {
    switch (style) {
        case PenStyle::Solid: return true;
        case PenStyle::Dot: return i % 2 == 0;
        case PenStyle::Dash: return i % 8 < 6;
    }
    return true;
}

class PixelWriter {
public:
    PixelWriter(Bitmap& bmp, Rect clip) : m_bmp(bmp), m_clip(clip) {}
    void Plot(int x, int y, std::uint32_t px) {
        if (m_clip.Contains({x, y})) m_bmp.Row(y)[x] = px;
    }
    void Xor(int x, int y, std::uint32_t px) {
        if (m_clip.Contains({x, y})) m_bmp.Row(y)[x] ^= px;
    }
    void Fill(Rect r, std::uint32_t px) {
        r = r.Intersect(m_clip);
        if (r.IsEmpty()) return;
        // Wide areas: one row filled, the others copied from it (the copy runs far faster
        // than a store per pixel).
        std::uint32_t* first = m_bmp.Row(r.top) + r.left;
        std::fill_n(first, r.Width(), px);
        if (r.Width() < 16) {
            for (int y = r.top + 1; y < r.bottom; ++y) std::fill_n(m_bmp.Row(y) + r.left, r.Width(), px);
            return;
        }
        const std::size_t bytes = static_cast<std::size_t>(r.Width()) * sizeof(std::uint32_t);
        for (int y = r.top + 1; y < r.bottom; ++y) std::memcpy(m_bmp.Row(y) + r.left, first, bytes);
    }
    // Two upright bands over the same rows, `left` and `right`, in one pass down the rows:
    // in a wide picture each row of a narrow band is a cache line of its own, and a second
    // pass down a tall band would fetch every one of them again.
    void FillSides(Rect left, Rect right, std::uint32_t px) {
        left = left.Intersect(m_clip);
        right = right.Intersect(m_clip);
        if (left.IsEmpty() || right.IsEmpty()) {
            Fill(left, px);
            Fill(right, px);
            return;
        }
        for (int y = left.top; y < left.bottom; ++y) {
            std::uint32_t* row = m_bmp.Row(y);
            std::fill_n(row + left.left, left.Width(), px);
            std::fill_n(row + right.left, right.Width(), px);
        }
    }
    // A round pen of diameter `width` centred on (x, y).
    void Stamp(int x, int y, int width, std::uint32_t px) {
        int lo = -(width - 1) / 2;
        int hi = lo + width - 1;
        double c = (lo + hi) / 2.0;
        double r2 = (width / 2.0) * (width / 2.0);
        for (int j = lo; j <= hi; ++j) {
            for (int i = lo; i <= hi; ++i) {
                double ddx = i - c, ddy = j - c;
                if (ddx * ddx + ddy * ddy <= r2) Plot(x + i, y + j, px);
            }
        }
    }

private:
    Bitmap& m_bmp;
    Rect m_clip;
};

// Visits the pixels of a Bresenham line from (x1, y1) towards (x2, y2); the end point
// itself is visited only when `include_end` is set.
template <typename F>
void WalkLine(int x1, int y1, int x2, int y2, bool include_end, F&& visit) {
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1, i = 0;
    while (x != x2 || y != y2) {
        visit(x, y, i++);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        // On a tie the minor axis waits: (0,0)-(4,2) lights (1,0), not (1,1).
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
    if (include_end) visit(x, y, i);
}

}  // namespace

void Dc::Impl::CheckUsable() const {
    if (finished) throw VbError(vberr::kPrinterError, "Printer", "Il documento di stampa è già chiuso");
}

Dc::Dc(Bitmap& target) : m_impl(std::make_unique<Impl>()) { m_impl->bitmap = &target; }
Dc::Dc(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
Dc::~Dc() = default;

Bitmap* Dc::Target() const { return m_impl->bitmap; }
Size Dc::TargetSize() const { return m_impl->Extent(); }
void Dc::SetOrigin(Point origin) { m_impl->origin = origin; }
Point Dc::Origin() const { return m_impl->origin; }
void Dc::SetClip(const Rect& clip) { m_impl->clip = clip; }
void Dc::ClearClip() { m_impl->clip.reset(); }
std::optional<Rect> Dc::Clip() const { return m_impl->clip; }

Color Dc::GetPixel(int x, int y) const {
    if (!m_impl->bitmap) return 0xFFFFFFFFu;
    return m_impl->bitmap->GetPixel(x + m_impl->origin.x, y + m_impl->origin.y);
}

void Dc::SetPixel(int x, int y, Color c) {
    m_impl->CheckUsable();
    x += m_impl->origin.x;
    y += m_impl->origin.y;
    if (m_impl->bitmap) {
        PixelWriter(*m_impl->bitmap, m_impl->DeviceClip()).Plot(x, y, detail::ToPixel(c));
    } else {
        detail::PageFill(*m_impl, Rect{x, y, x + 1, y + 1}, c);
    }
}

void Dc::FillRect(const Rect& r, Color c) {
    m_impl->CheckUsable();
    Rect d = r.Offset(m_impl->origin.x, m_impl->origin.y);
    if (m_impl->bitmap) {
        PixelWriter(*m_impl->bitmap, m_impl->DeviceClip()).Fill(d, detail::ToPixel(c));
    } else {
        detail::PageFill(*m_impl, d, c);
    }
}

void Dc::InvertRect(const Rect& r) {
    m_impl->CheckUsable();
    if (!m_impl->bitmap) return;  // paper cannot be inverted
    Rect d = r.Offset(m_impl->origin.x, m_impl->origin.y).Intersect(m_impl->DeviceClip());
    for (int y = d.top; y < d.bottom; ++y) {
        std::uint32_t* row = m_impl->bitmap->Row(y);
        for (int x = d.left; x < d.right; ++x) row[x] ^= 0x00FFFFFFu;
    }
}

void Dc::DrawFocusRect(const Rect& r, int width) {
    m_impl->CheckUsable();
    if (!m_impl->bitmap || width < 1) return;
    Rect d = r.Offset(m_impl->origin.x, m_impl->origin.y);
    if (d.IsEmpty()) return;
    PixelWriter w(*m_impl->bitmap, m_impl->DeviceClip());
    width = std::min({width, (d.Width() + 1) / 2, (d.Height() + 1) / 2});
    // Every pixel of the band whose x + y is even is inverted: the grey pattern brush of
    // the old toolkit, aligned to the device, so drawing twice restores the picture.
    for (int y = d.top; y < d.bottom; ++y) {
        bool band_row = y < d.top + width || y >= d.bottom - width;
        for (int x = d.left; x < d.right; ++x) {
            if (!band_row && x >= d.left + width && x < d.right - width) {
                x = d.right - width - 1;
                continue;
            }
            if (((x + y) & 1) == 0) w.Xor(x, y, 0x00FFFFFFu);
        }
    }
}

void Dc::Line(int x1, int y1, int x2, int y2, Color c, int width, PenStyle style) {
    m_impl->CheckUsable();
    x1 += m_impl->origin.x;
    y1 += m_impl->origin.y;
    x2 += m_impl->origin.x;
    y2 += m_impl->origin.y;
    if (!m_impl->bitmap) {
        detail::PageLine(*m_impl, x1, y1, x2, y2, c, width, style);
        return;
    }
    PixelWriter w(*m_impl->bitmap, m_impl->DeviceClip());
    std::uint32_t px = detail::ToPixel(c);
    if (width <= 1) {
        WalkLine(x1, y1, x2, y2, false, [&](int x, int y, int i) {
            if (PatternOn(style, i)) w.Plot(x, y, px);
        });
    } else {
        // Wide pens are always solid and have round ends, as in the old toolkit.
        if (x1 == x2 && y1 == y2) return;
        WalkLine(x1, y1, x2, y2, true, [&](int x, int y, int) { w.Stamp(x, y, width, px); });
    }
}

void Dc::FrameRect(const Rect& r, Color c, int width, PenStyle style) {
    m_impl->CheckUsable();
    Rect d = r.Offset(m_impl->origin.x, m_impl->origin.y);
    if (d.IsEmpty()) return;
    if (!m_impl->bitmap) {
        detail::PageFrame(*m_impl, d, c, width, style);
        return;
    }
    PixelWriter w(*m_impl->bitmap, m_impl->DeviceClip());
    std::uint32_t px = detail::ToPixel(c);
    if (width > 1 || style == PenStyle::Solid) {
        int t = std::max(width, 1);
        if (2 * t >= d.Width() || 2 * t >= d.Height()) {
            w.Fill(d, px);
            return;
        }
        w.Fill({d.left, d.top, d.right, d.top + t}, px);
        w.Fill({d.left, d.bottom - t, d.right, d.bottom}, px);
        w.FillSides({d.left, d.top + t, d.left + t, d.bottom - t}, {d.right - t, d.top + t, d.right, d.bottom - t}, px);
        return;
    }
    // A styled one-pixel frame: the pattern runs on around the corners, clockwise from
    // the top-left pixel.
    int l = d.left, t = d.top, rr = d.right - 1, b = d.bottom - 1;
    int i = 0;
    auto put = [&](int x, int y) {
        if (PatternOn(style, i++)) w.Plot(x, y, px);
    };
    for (int x = l; x <= rr; ++x) put(x, t);
    for (int y = t + 1; y <= b; ++y) put(rr, y);
    if (b > t)
        for (int x = rr - 1; x >= l; --x) put(x, b);
    if (rr > l)
        for (int y = b - 1; y > t; --y) put(l, y);
}

}  // namespace vek::gfx
