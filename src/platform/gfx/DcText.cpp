// Text output and measurement. Glyphs are placed at the cached whole-pixel advances of
// their font, so what MeasureText answers is exactly what TextOut covers.
#include <cairo.h>

#include <vector>

#include "platform/gfx/Gfx.h"
#include "platform/gfx/detail/DcImpl.h"
#include "platform/gfx/detail/FontFace.h"

namespace vek::gfx {

detail::FontFace& Dc::Impl::Face() const {
    if (!face || face_generation != detail::FontGeneration()) {
        face = detail::FontFace::Get(font);
        face_generation = detail::FontGeneration();
    }
    return *face;
}

void Dc::SetFont(const Font& f) {
    if (f == m_impl->font) return;
    m_impl->font = f;
    m_impl->face.reset();
}

const Font& Dc::GetFont() const { return m_impl->font; }

FontMetrics Dc::Metrics() const { return m_impl->Face().Metrics(); }

int Dc::CharAdvance(char32_t ch) const { return m_impl->Face().GlyphFor(ch).advance; }

Size Dc::MeasureText(std::string_view text) const {
    detail::FontFace& face = m_impl->Face();
    int width = 0;
    for (std::size_t i = 0; i < text.size();) width += face.GlyphFor(detail::NextCodePoint(text, i)).advance;
    return {width, face.Metrics().height};
}

void Dc::TextOut(int x, int y, std::string_view text, Color fore, std::optional<Color> back) {
    m_impl->CheckUsable();
    detail::FontFace& face = m_impl->Face();
    const FontMetrics& m = face.Metrics();
    x += m_impl->origin.x;
    y += m_impl->origin.y;
    std::vector<cairo_glyph_t> glyphs;
    glyphs.reserve(text.size());
    int pen = x;
    const int baseline = y + m.ascent;
    for (std::size_t i = 0; i < text.size();) {
        const auto& g = face.GlyphFor(detail::NextCodePoint(text, i));
        glyphs.push_back({g.index, static_cast<double>(pen), static_cast<double>(baseline)});
        pen += g.advance;
    }
    Rect cell{x, y, pen, y + m.height};
    Rect clip = m_impl->DeviceClip();
    // Glyphs may overhang their cell (italics), so only the clip bounds the drawing.
    if (clip.IsEmpty() || text.empty()) return;

    cairo_surface_t* surface = nullptr;
    cairo_t* cr = m_impl->page;
    if (m_impl->bitmap) {
        Bitmap& bmp = *m_impl->bitmap;
        surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bmp.Data()),
                                                      CAIRO_FORMAT_RGB24, bmp.Width(), bmp.Height(),
                                                      bmp.StrideBytes());
        cr = cairo_create(surface);
    } else {
        cairo_save(cr);
    }
    cairo_rectangle(cr, clip.left, clip.top, clip.Width(), clip.Height());
    cairo_clip(cr);
    auto set_colour = [&](Color c) {
        c = ResolveColor(c);
        cairo_set_source_rgb(cr, RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0);
    };
    if (back) {
        set_colour(*back);
        cairo_rectangle(cr, cell.left, cell.top, cell.Width(), cell.Height());
        cairo_fill(cr);
    }
    set_colour(fore);
    cairo_set_scaled_font(cr, face.Scaled());
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    if (face.Overstrike()) {
        for (cairo_glyph_t& g : glyphs) g.x += 1;
        cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    }
    const Font& f = m_impl->font;
    if (f.underline) {
        cairo_rectangle(cr, x, baseline + face.UnderlineOffset(), pen - x, face.LineThickness());
        cairo_fill(cr);
    }
    if (f.strikeout) {
        cairo_rectangle(cr, x, baseline - face.StrikeoutOffset(), pen - x, face.LineThickness());
        cairo_fill(cr);
    }
    if (surface) {
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        cairo_surface_destroy(surface);
    } else {
        cairo_restore(cr);
    }
}

}  // namespace vek::gfx
