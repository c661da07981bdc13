// Text output and measurement. Glyphs are placed at the cached whole-pixel advances of
// their font, so what MeasureText answers is exactly what TextOut covers. On a bitmap the
// glyphs are filled from their cached masks; on a printed page cairo draws them as vectors.
#include "platform/gfx/Gfx.h"
#include "platform/gfx/detail/DcImpl.h"
#include "platform/gfx/detail/FontFace.h"
#include "platform/gfx/detail/TextPaint.h"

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
    const detail::TextRun run{m_impl->Face(), m_impl->font, x + m_impl->origin.x, y + m_impl->origin.y, text, fore, back};
    const Rect clip = m_impl->DeviceClip();
    // Glyphs may overhang their cell (italics), so only the clip bounds the drawing.
    if (clip.IsEmpty() || text.empty()) return;
    if (!m_impl->bitmap) {
        detail::CairoTextOut(m_impl->page, clip, run);
    } else if (!detail::MaskTextOut(*m_impl->bitmap, clip, run)) {
        detail::CairoTextOut(*m_impl->bitmap, clip, run);
    }
}

}  // namespace vek::gfx
