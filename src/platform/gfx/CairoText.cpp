// Text through cairo: glyphs at the face's whole-pixel advances, then the underline and
// strikeout rows.
#include <cairo.h>

#include <vector>

#include "platform/gfx/detail/FontFace.h"
#include "platform/gfx/detail/TextPaint.h"

namespace vek::gfx::detail {

void CairoTextOut(cairo_t* cr, const Rect& clip, const TextRun& run) {
    FontFace& face = run.face;
    const FontMetrics& m = face.Metrics();
    std::vector<cairo_glyph_t> glyphs;
    std::vector<FontFace*> faces;  // the face of each glyph
    glyphs.reserve(run.text.size());
    faces.reserve(run.text.size());
    int pen = run.x;
    const int baseline = run.y + m.ascent;
    for (std::size_t i = 0; i < run.text.size();) {
        const auto& g = face.GlyphFor(NextCodePoint(run.text, i));
        glyphs.push_back({g.index, static_cast<double>(pen), static_cast<double>(baseline)});
        faces.push_back(g.from ? g.from : &face);
        pen += g.advance;
    }
    Rect cell{run.x, run.y, pen, run.y + m.height};

    cairo_save(cr);
    cairo_rectangle(cr, clip.left, clip.top, clip.Width(), clip.Height());
    cairo_clip(cr);
    auto set_colour = [&](Color c) {
        c = ResolveColor(c);
        cairo_set_source_rgb(cr, RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0);
    };
    if (run.back) {
        set_colour(*run.back);
        cairo_rectangle(cr, cell.left, cell.top, cell.Width(), cell.Height());
        cairo_fill(cr);
    }
    set_colour(run.fore);
    // The glyphs in stretches of one face each.
    for (std::size_t from = 0; from < glyphs.size();) {
        std::size_t to = from + 1;
        while (to < glyphs.size() && faces[to] == faces[from]) ++to;
        FontFace& f = *faces[from];
        const int count = static_cast<int>(to - from);
        cairo_set_scaled_font(cr, f.Scaled());
        cairo_show_glyphs(cr, glyphs.data() + from, count);
        if (f.Overstrike()) {
            for (std::size_t k = from; k < to; ++k) glyphs[k].x += 1;
            cairo_show_glyphs(cr, glyphs.data() + from, count);
        }
        from = to;
    }
    if (run.font.underline) {
        cairo_rectangle(cr, run.x, baseline + face.UnderlineOffset(), pen - run.x, face.LineThickness());
        cairo_fill(cr);
    }
    if (run.font.strikeout) {
        cairo_rectangle(cr, run.x, baseline - face.StrikeoutOffset(), pen - run.x, face.LineThickness());
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void CairoTextOut(Bitmap& bmp, const Rect& clip, const TextRun& run) {
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(bmp.Data()), CAIRO_FORMAT_RGB24, bmp.Width(), bmp.Height(), bmp.StrideBytes());
    cairo_t* cr = cairo_create(surface);
    CairoTextOut(cr, clip, run);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

}  // namespace vek::gfx::detail
