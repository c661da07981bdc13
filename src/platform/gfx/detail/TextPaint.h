// The two ways a line of text is drawn: by filling cached glyph masks on a bitmap, and
// through cairo (printed pages, and glyphs whose masks are not exact). Both give the same
// pixels on a bitmap. Coordinates are device pixels with the origin already applied;
// (x, y) is the top left of the text's cell; `clip` lies within the target.
#pragma once

#include <optional>
#include <string_view>

#include "platform/gfx/Gfx.h"

typedef struct _cairo cairo_t;

namespace vek::gfx::detail {

class FontFace;

struct TextRun {
    FontFace& face;
    const Font& font;  // for underline and strikeout
    int x;
    int y;
    std::string_view text;
    Color fore;
    std::optional<Color> back;
};

// Draws from the face's glyph masks; answers false, having drawn nothing, when a glyph of
// the text has no exact mask.
bool MaskTextOut(Bitmap& bmp, const Rect& clip, const TextRun& run);
// Whether narrow glyphs wholly inside the clip go down a row at a time as masked stores
// (where the processor has them) rather than run by run; the pixels are the same.
bool& MaskedGlyphStores();
void CairoTextOut(cairo_t* cr, const Rect& clip, const TextRun& run);
void CairoTextOut(Bitmap& bmp, const Rect& clip, const TextRun& run);

}  // namespace vek::gfx::detail
