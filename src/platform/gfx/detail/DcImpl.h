// The state behind a Dc, shared by the files that implement its drawing.
#pragma once

#include <memory>
#include <optional>

#include "platform/gfx/Gfx.h"

typedef struct _cairo cairo_t;

namespace vek::gfx::detail {

class FontFace;

}  // namespace vek::gfx::detail

namespace vek::gfx {

struct Dc::Impl {
    Bitmap* bitmap = nullptr;  // the bitmap drawn into, or null on a printed page
    cairo_t* page = nullptr;   // the page's cairo context (owned by the PdfDocument)
    Size page_size;
    bool finished = false;     // the document was written: drawing is an error
    Point origin;
    std::optional<Rect> clip;
    Font font;
    mutable std::shared_ptr<detail::FontFace> face;  // resolved on first use
    mutable unsigned face_generation = 0;

    Size Extent() const { return bitmap ? Size{bitmap->Width(), bitmap->Height()} : page_size; }
    // The rectangle drawing may touch, in device pixels: the clip within the target.
    Rect DeviceClip() const {
        Size s = Extent();
        Rect r{0, 0, s.cx, s.cy};
        return clip ? r.Intersect(*clip) : r;
    }
    detail::FontFace& Face() const;
    void CheckUsable() const;  // throws once the printed document is finished
};

}  // namespace vek::gfx
