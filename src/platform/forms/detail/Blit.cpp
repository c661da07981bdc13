// Clipped pixel copies.
#include "platform/forms/detail/Blit.h"

#include <algorithm>
#include <cstring>

namespace vek::forms::detail {

// Copies 4-byte pixels a row at a time, after cutting the rectangles to their bitmaps so that the
// row copies need no checks of their own. BlitToDc turns a context's origin and clip into target
// coordinates and leaves the copying to CopyPixels. ShiftPixels works inside one bitmap and clips
// nothing, so its caller must pass rectangles that fit.
void CopyPixels(gfx::Bitmap& dst, int dx, int dy, const gfx::Bitmap& src, gfx::Rect src_rect) {
    src_rect = src_rect.Intersect(src.Bounds());
    if (src_rect.IsEmpty()) return;
    gfx::Rect d = gfx::Rect::FromXYWH(dx, dy, src_rect.Width(), src_rect.Height()).Intersect(dst.Bounds());
    if (d.IsEmpty()) return;
    // What was cut off at the left or top is skipped in the source too: with dx -3 and
    // src_rect.left 0, reading starts at column 3.
    int sx = src_rect.left + (d.left - dx);
    int sy = src_rect.top + (d.top - dy);
    for (int y = 0; y < d.Height(); ++y) {
        std::memcpy(dst.Row(d.top + y) + d.left, src.Row(sy + y) + sx, static_cast<std::size_t>(d.Width()) * 4);
    }
}

void ShiftPixels(gfx::Bitmap& bmp, const gfx::Rect& dst_rect, int dx, int dy) {
    const std::size_t bytes = static_cast<std::size_t>(dst_rect.Width()) * 4;
    // With dy 0 source and destination share a row and may overlap, which memmove allows and
    // memcpy does not.
    auto row = [&](int y) { std::memmove(bmp.Row(y) + dst_rect.left, bmp.Row(y - dy) + dst_rect.left - dx, bytes); };
    // Rows moving down are taken bottom first, so none is overwritten before it is read.
    if (dy > 0) {
        for (int y = dst_rect.bottom; y-- > dst_rect.top;) row(y);
    } else {
        // Moving up, each source row lies below the one written, so going top first reads it in
        // time.
        for (int y = dst_rect.top; y < dst_rect.bottom; ++y) row(y);
    }
}

void BlitToDc(gfx::Dc& dc, int dx, int dy, const gfx::Bitmap& src, gfx::Rect src_rect) {
    gfx::Bitmap* target = dc.Target();
    if (!target) {
        dc.BitBlt(dx, dy, src_rect.Width(), src_rect.Height(), src, src_rect.left, src_rect.top);
        return;
    }
    src_rect = src_rect.Intersect(src.Bounds());
    if (src_rect.IsEmpty()) return;
    gfx::Point o = dc.Origin();
    gfx::Rect d = gfx::Rect::FromXYWH(dx + o.x, dy + o.y, src_rect.Width(), src_rect.Height());
    gfx::Rect clipped = d.Intersect(target->Bounds());
    if (auto clip = dc.Clip()) clipped = clipped.Intersect(*clip);
    if (clipped.IsEmpty()) return;
    // d keeps the unclipped place, so its distance to clipped is how far the source must start
    // further in.
    gfx::Rect s = gfx::Rect::FromXYWH(src_rect.left + (clipped.left - d.left), src_rect.top + (clipped.top - d.top),
                                      clipped.Width(), clipped.Height());
    CopyPixels(*target, clipped.left, clipped.top, src, s);
}

}  // namespace vek::forms::detail
