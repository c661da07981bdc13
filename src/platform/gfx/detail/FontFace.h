// A resolved font: the fontconfig match of a Windows face name at a pixel size, its
// cairo scaled font (no antialiasing, hinted, whole-pixel advances) and cached metrics,
// advances and glyph masks. Faces are shared and cached per (name, size, bold, italic).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/Gfx.h"
#include "platform/gfx/detail/GlyphMask.h"

typedef struct _cairo_scaled_font cairo_scaled_font_t;
typedef struct _FcConfig FcConfig;

namespace vek::gfx::detail {

// The fontconfig configuration in use, and a counter that changes whenever fonts are
// loaded or registered, so cached faces are resolved again.
FcConfig* FontConfig();
unsigned FontGeneration();

// Windows font sizes are points at 96 dpi; the em height in whole pixels.
int PixelSizeOf(double points);

class FontFace {
public:
    struct Glyph {
        unsigned long index = 0;
        int advance = 0;
        // The face the glyph comes from when it is not this one (a symbol font's character
        // its stand-in lacks); it lives as long as this face.
        FontFace* from = nullptr;
    };

    static std::shared_ptr<FontFace> Get(const Font& font);
    explicit FontFace(const Font& font);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    cairo_scaled_font_t* Scaled() const { return m_scaled; }
    const FontMetrics& Metrics() const { return m_metrics; }
    const Glyph& GlyphFor(char32_t ch);
    int PixelSize() const { return m_pixel_size; }
    const std::string& Family() const { return m_family; }  // the family fontconfig chose
    // Offsets below the baseline (underline) and above it (strikeout), and line thickness.
    int UnderlineOffset() const { return m_underline_offset; }
    int StrikeoutOffset() const { return m_strikeout_offset; }
    int LineThickness() const { return m_line_thickness; }
    // Whether glyphs are drawn twice, one pixel apart (bold made from a bitmap face).
    bool Overstrike() const { return m_overstrike; }
    // The pixels each glyph covers, by glyph index, rendered on first use.
    GlyphMaskCache& Masks() { return m_masks; }

private:
    Glyph Load(char32_t ch);
    // A symbol font's code the stand-in cannot draw, as its Unicode character from
    // whichever face has it (preferring the one our font file names for them).
    Glyph SymbolFallback(char32_t ch);
    FontFace* FaceCovering(char32_t u);

    cairo_scaled_font_t* m_scaled = nullptr;
    FontMetrics m_metrics;
    int m_pixel_size = 0;
    std::string m_family;
    int m_underline_offset = 1;
    int m_strikeout_offset = 3;
    int m_line_thickness = 1;
    Font m_font;                // as asked for
    bool m_symbol_map = false;  // a symbol font whose glyphs sit at U+F020..U+F0FF
    bool m_symbol_font = false;  // asked for as Wingdings or Symbol
    bool m_stand_in = false;     // and fontconfig found a face of that name
    std::vector<std::shared_ptr<FontFace>> m_fallbacks;
    bool m_overstrike = false;
    std::array<Glyph, 256> m_latin{};
    std::array<bool, 256> m_latin_loaded{};
    std::unordered_map<char32_t, Glyph> m_other;
    GlyphMaskCache m_masks;
};

// Decodes one code point from UTF-8 at text[i] and advances i; a byte that does not
// start a valid sequence stands for itself (Latin-1), so nothing is dropped.
char32_t NextCodePoint(std::string_view text, std::size_t& i);

}  // namespace vek::gfx::detail
