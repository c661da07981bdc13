// Plain pixel copies between bitmaps, clipped on both sides: the hot path of painting
// persistent images and composing the screen, kept out of the drawing layer's general
// (and slower) blit.
#pragma once

#include "platform/gfx/Gfx.h"

namespace vek::forms::detail {

// Copies `src_rect` of `src` to (`dx`, `dy`) of `dst`; what falls outside either is left out.
void CopyPixels(gfx::Bitmap& dst, int dx, int dy, const gfx::Bitmap& src, gfx::Rect src_rect);
// Moves the pixels that land on `dst_rect` of `bmp` there from (-`dx`, -`dy`) away, within
// the one bitmap; `dst_rect` and its source lie inside it.
void ShiftPixels(gfx::Bitmap& bmp, const gfx::Rect& dst_rect, int dx, int dy);
// The same onto a device context (its origin and clip applied); falls back to the
// drawing layer's BitBlt when the context draws on a printed page.
void BlitToDc(gfx::Dc& dc, int dx, int dy, const gfx::Bitmap& src, gfx::Rect src_rect);

}  // namespace vek::forms::detail
