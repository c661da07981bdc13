// Bitmap transfers: BitBlt with raster operations, StretchBlt, colour-keyed and masked
// copies, tiling. Plain loops over rows of 32-bit pixels; a copy is one memmove per row.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gfx/Gfx.h"
#include "platform/gfx/detail/DcImpl.h"
#include "platform/gfx/detail/PagePaint.h"
#include "platform/gfx/detail/Pixels.h"

namespace vek::gfx {

namespace {

// Moves rectangles of 32-bit pixels from a Bitmap onto a device context: plainly, through a raster
// operation, past a colour key or a mask, or scaled. Coordinates are first shifted by the
// context's origin, and a context without a bitmap is a page, whose drawing goes to PageImage. On
// a bitmap the work is cut to the device clip, and positions outside the source are dropped,
// before pixels are touched, because the row loops check no bounds themselves. Where source and
// destination are the same bitmap, a snapshot or the row order keeps source pixels from being
// overwritten before they are read.
constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;

// Applies `rop` to n pixels. Source and destination may overlap only for Copy.
void RopRow(std::uint32_t* d, const std::uint32_t* s, int n, Rop rop) {
    switch (rop) {
        // BitBlt can pass two overlapping spans of one row when a bitmap is copied sideways onto
        // itself, which memcpy does not allow.
        case Rop::Copy: std::memmove(d, s, static_cast<std::size_t>(n) * 4); break;
        case Rop::And:
            for (int i = 0; i < n; ++i) d[i] &= s[i];
            break;
        case Rop::Paint:
            for (int i = 0; i < n; ++i) d[i] |= s[i];
            break;
        case Rop::Invert:
            // The source is not read here, so BitBlt may pass a null `s` for this operation.
            for (int i = 0; i < n; ++i) d[i] ^= kRgbMask;
            break;
        case Rop::Xor:
            for (int i = 0; i < n; ++i) d[i] ^= s[i];
            break;
        case Rop::NotSrcCopy:
            for (int i = 0; i < n; ++i) d[i] = ~s[i] & kRgbMask;
            break;
    }
}

// Per-pixel form of RopRow for StretchBlt, whose source pixels come through a column table and are
// not contiguous. The two switches must give the same result for an operation.
inline std::uint32_t RopPixel(std::uint32_t d, std::uint32_t s, Rop rop) {
    switch (rop) {
        case Rop::Copy: return s;
        case Rop::And: return d & s;
        case Rop::Paint: return d | s;
        case Rop::Invert: return d ^ kRgbMask;
        case Rop::Xor: return d ^ s;
        case Rop::NotSrcCopy: return ~s & kRgbMask;
    }
    return s;
}

// A transfer of w x h pixels from (sx, sy) of a source to (dx, dy) of the device, cut
// to the device clip and to the source's bounds. False when nothing is left.
struct Transfer {
    int dx, dy, sx, sy, w, h;
};

// Source and destination move together, so a cut on either side is applied to both and the pixel
// pairing stays intact. A zero or negative w or h comes out as false.
bool ClipTransfer(Transfer& t, const Rect& clip, const Rect& src_bounds) {
    auto cut_low = [&](int& d, int& s, int& len, int dmin, int smin) {
        // One shift has to satisfy both low edges, hence the larger. With d = -3, dmin = 0, s = 2,
        // smin = 0 the shift is max(3, -2) = 3, giving d = 0, s = 5 and a length 3 shorter.
        int shift = std::max(dmin - d, smin - s);
        if (shift > 0) {
            d += shift;
            s += shift;
            len -= shift;
        }
    };
    cut_low(t.dx, t.sx, t.w, clip.left, src_bounds.left);
    cut_low(t.dy, t.sy, t.h, clip.top, src_bounds.top);
    // The high edges are measured from the already shifted starts, so this must follow cut_low.
    t.w = std::min({t.w, clip.right - t.dx, src_bounds.right - t.sx});
    t.h = std::min({t.h, clip.bottom - t.dy, src_bounds.bottom - t.sy});
    return t.w > 0 && t.h > 0;
}

}  // namespace

void Dc::BitBlt(int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy, Rop rop) {
    m_impl->CheckUsable();
    dx += m_impl->origin.x;
    dy += m_impl->origin.y;
    if (!m_impl->bitmap) {
        // Paint, Xor and Invert leave a page untouched.
        if (rop == Rop::Copy || rop == Rop::NotSrcCopy || rop == Rop::And)
            detail::PageImage(*m_impl, Rect::FromXYWH(dx, dy, w, h), src, Rect::FromXYWH(sx, sy, w, h));
        return;
    }
    Bitmap& dst = *m_impl->bitmap;
    Transfer t{dx, dy, sx, sy, w, h};
    // Invert reads no source, so its bounds are replaced by a huge rectangle and only the device
    // clip limits it. The limit of 1 << 29 leaves room for the subtractions in ClipTransfer to
    // stay within an int.
    if (!ClipTransfer(t, m_impl->DeviceClip(), rop == Rop::Invert ? Rect{-(1 << 29), -(1 << 29), 1 << 29, 1 << 29} : src.Bounds()))
        return;
    if (rop == Rop::Invert) {
        for (int y = 0; y < t.h; ++y) RopRow(dst.Row(t.dy + y) + t.dx, nullptr, t.w, rop);
        return;
    }
    const Bitmap* from = &src;
    Bitmap copy;
    if (&src == &dst && rop != Rop::Copy) {
        // The same bitmap on both sides with an operation that reads the destination:
        // work from a snapshot of the source rectangle.
        copy = Bitmap(t.w, t.h);
        // Taken after clipping, so just the pixels that will be read are copied; the snapshot
        // starts at (0, 0), which is why sx and sy are reset below.
        for (int y = 0; y < t.h; ++y)
            std::memcpy(copy.Row(y), src.Row(t.sy + y) + t.sx, static_cast<std::size_t>(t.w) * 4);
        from = &copy;
        t.sx = 0;
        t.sy = 0;
    }
    // Moving down within one bitmap goes bottom row first. Copying rows 0..9 to 2..11 from the top
    // would overwrite row 2 before it was read as a source. Moving up needs the opposite order,
    // and for equal rows memmove handles the overlap.
    if (&src == &dst && rop == Rop::Copy && t.dy > t.sy) {
        for (int y = t.h - 1; y >= 0; --y) RopRow(dst.Row(t.dy + y) + t.dx, from->Row(t.sy + y) + t.sx, t.w, rop);
    } else {
        for (int y = 0; y < t.h; ++y) RopRow(dst.Row(t.dy + y) + t.dx, from->Row(t.sy + y) + t.sx, t.w, rop);
    }
}

void Dc::TransparentBlt(int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy, Color key) {
    m_impl->CheckUsable();
    dx += m_impl->origin.x;
    dy += m_impl->origin.y;
    if (!m_impl->bitmap) {
        detail::PageImage(*m_impl, Rect::FromXYWH(dx, dy, w, h), src, Rect::FromXYWH(sx, sy, w, h), key);
        return;
    }
    Transfer t{dx, dy, sx, sy, w, h};
    if (!ClipTransfer(t, m_impl->DeviceClip(), src.Bounds())) return;
    const std::uint32_t k = detail::ToPixel(key);
    Bitmap& dst = *m_impl->bitmap;
    Bitmap copy;
    const Bitmap* from = &src;
    if (&src == &dst) {
        // The whole bitmap is copied, so t.sx and t.sy remain valid for the snapshot.
        copy = src;
        from = &copy;
    }
    for (int y = 0; y < t.h; ++y) {
        std::uint32_t* d = dst.Row(t.dy + y) + t.dx;
        const std::uint32_t* s = from->Row(t.sy + y) + t.sx;
        for (int x = 0; x < t.w; ++x) {
            // The top byte is dropped before the comparison, so it cannot keep a pixel from
            // matching the key; pixels that differ are written with that byte zero.
            std::uint32_t p = s[x] & kRgbMask;
            if (p != k) d[x] = p;
        }
    }
}

void Dc::MaskBlt(int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy, const Bitmap& mask, int mx,
                 int my) {
    m_impl->CheckUsable();
    dx += m_impl->origin.x;
    dy += m_impl->origin.y;
    if (!m_impl->bitmap) {
        detail::PageImage(*m_impl, Rect::FromXYWH(dx, dy, w, h), src, Rect::FromXYWH(sx, sy, w, h), std::nullopt,
                          &mask, Point{mx, my});
        return;
    }
    // Cut the source rectangle to the mask as well: where there is no mask, nothing is copied.
    Rect mask_in_src = mask.Bounds().Offset(sx - mx, sy - my);
    Transfer t{dx, dy, sx, sy, w, h};
    if (!ClipTransfer(t, m_impl->DeviceClip(), src.Bounds().Intersect(mask_in_src))) return;
    // Turns source coordinates into mask coordinates, which still holds after clipping has moved
    // t.sx and t.sy. With sx = 10 and mx = 2, mdx is -8, so source column 12 is governed by mask
    // column 4.
    int mdx = mx - sx, mdy = my - sy;
    Bitmap& dst = *m_impl->bitmap;
    Bitmap copy;
    const Bitmap* from = &src;
    if (&src == &dst) {
        copy = src;
        from = &copy;
    }
    for (int y = 0; y < t.h; ++y) {
        std::uint32_t* d = dst.Row(t.dy + y) + t.dx;
        const std::uint32_t* s = from->Row(t.sy + y) + t.sx;
        const std::uint32_t* m = mask.Row(t.sy + y + mdy) + t.sx + mdx;
        for (int x = 0; x < t.w; ++x) {
            // A black mask pixel lets the source through; any other colour keeps the destination.
            if ((m[x] & kRgbMask) == 0) d[x] = s[x] & kRgbMask;
        }
    }
}

void Dc::StretchBlt(const Rect& dst_rect, const Bitmap& src, const Rect& src_rect, Rop rop) {
    m_impl->CheckUsable();
    int dw = dst_rect.right - dst_rect.left, dh = dst_rect.bottom - dst_rect.top;
    int sw = src_rect.right - src_rect.left, sh = src_rect.bottom - src_rect.top;
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
    // A negative extent on one side mirrors the picture, as in the old toolkit.
    bool flip_x = (dw < 0) != (sw < 0), flip_y = (dh < 0) != (sh < 0);
    // The rectangles are put in order here, so the mirroring survives only in flip_x and flip_y.
    // Negative extents on both sides cancel out.
    Rect d{std::min(dst_rect.left, dst_rect.right), std::min(dst_rect.top, dst_rect.bottom),
           std::max(dst_rect.left, dst_rect.right), std::max(dst_rect.top, dst_rect.bottom)};
    Rect s{std::min(src_rect.left, src_rect.right), std::min(src_rect.top, src_rect.bottom),
           std::max(src_rect.left, src_rect.right), std::max(src_rect.top, src_rect.bottom)};
    d = d.Offset(m_impl->origin.x, m_impl->origin.y);
    if (!m_impl->bitmap) {
        if (rop == Rop::Copy || rop == Rop::NotSrcCopy || rop == Rop::And) {
            Rect pd = d;
            // The page path gets the mirroring back as swapped edges of the destination rectangle.
            if (flip_x) std::swap(pd.left, pd.right);
            if (flip_y) std::swap(pd.top, pd.bottom);
            detail::PageImage(*m_impl, pd, src, s);
        }
        return;
    }
    dw = d.Width();
    dh = d.Height();
    sw = s.Width();
    sh = s.Height();
    // Only the visible part is drawn, but the mapping below still uses the full size and the
    // offset from d, so clipping does not change which source pixel a destination pixel gets.
    Rect vis = d.Intersect(m_impl->DeviceClip());
    if (vis.IsEmpty()) return;
    // Nearest neighbour: destination pixel i samples the source pixel under its centre.
    auto map = [](int i, int dn, int sn, bool flip) {
        // For 2 source pixels over 4, i = 0..3 gives 2/8, 6/8, 10/8, 14/8, that is 0, 0, 1, 1; for
        // 4 over 2 it gives 1 and 3. The product is 64-bit because twice a coordinate times a size
        // can exceed an int.
        long long v = ((2LL * i + 1) * sn) / (2LL * dn);
        return static_cast<int>(flip ? sn - 1 - v : v);
    };
    std::vector<int> xs(vis.Width());
    bool all_inside = true;
    for (int x = vis.left; x < vis.right; ++x) {
        int v = s.left + map(x - d.left, dw, sw, flip_x);
        if (v < 0 || v >= src.Width()) {
            // -1 marks a column outside the source; its destination pixels are left as they are.
            v = -1;
            all_inside = false;
        }
        xs[x - vis.left] = v;
    }
    Bitmap& dst = *m_impl->bitmap;
    Bitmap copy;
    const Bitmap* from = &src;
    if (&src == &dst) {
        copy = src;
        from = &copy;
    }
    int prev_sy = -1;
    const int n = vis.Width();
    for (int y = vis.top; y < vis.bottom; ++y) {
        int sy = s.top + map(y - d.top, dh, sh, flip_y);
        if (sy < 0 || sy >= from->Height()) {
            prev_sy = -1;
            continue;
        }
        std::uint32_t* out = dst.Row(y) + vis.left;
        // When enlarging, neighbouring rows often sample the same source row, so the finished row
        // above is duplicated. This holds only for a plain copy with no skipped columns; otherwise
        // the row above also depends on what the destination held there.
        if (rop == Rop::Copy && all_inside && sy == prev_sy && y > vis.top) {
            std::memcpy(out, dst.Row(y - 1) + vis.left, static_cast<std::size_t>(n) * 4);
            continue;
        }
        const std::uint32_t* in = from->Row(sy);
        if (rop == Rop::Copy && all_inside) {
            for (int i = 0; i < n; ++i) out[i] = in[xs[i]];
        } else {
            for (int i = 0; i < n; ++i) {
                if (xs[i] >= 0) out[i] = RopPixel(out[i], in[xs[i]], rop);
            }
        }
        prev_sy = (rop == Rop::Copy && all_inside) ? sy : -1;
    }
}

void Dc::Tile(const Rect& r, const Bitmap& src) {
    // An empty source must stop here: a tile of zero width or height would never advance the
    // loops.
    if (src.IsEmpty() || r.IsEmpty()) return;
    for (int y = r.top; y < r.bottom; y += src.Height()) {
        for (int x = r.left; x < r.right; x += src.Width()) {
            // Tiles start at the top left of r and the last ones are trimmed: a width of 100 with
            // 30-pixel tiles gives 30, 30, 30, 10. The origin is not added here because BitBlt
            // does it.
            BitBlt(x, y, std::min(src.Width(), r.right - x), std::min(src.Height(), r.bottom - y), src, 0, 0);
        }
    }
}

}  // namespace vek::gfx
