// Resolving fonts through fontconfig and measuring them through cairo-ft and FreeType.
#include "platform/gfx/detail/FontFace.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/gfx/SymbolFonts.h"

namespace vek::gfx::detail {

// Turns a requested Font into a FontFace holding a cairo scaled font, whole-pixel metrics and
// glyphs loaded on first use. FontFace::Get is the entry: it looks in a shared cache that is
// emptied when FontGeneration changes, and constructs a face on a miss. The constructor matches
// the font through fontconfig, fixes the rendering options and then measures through FreeType.
// GlyphFor answers from per-face tables filled by Load, which for symbol fonts may borrow a glyph
// from another face that this one keeps alive.
int PixelSizeOf(double points) {
    // Written as a negation so that NaN also falls back to 8.25 points, which gives 8.25 * 96 / 72
    // = 11 pixels.
    if (!(points > 0)) points = 8.25;
    return std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0)));
}

// Decodes one UTF-8 sequence at i and moves i past it; i must be below text.size(). A byte that
// starts no valid sequence is returned as its own value and i moves by one, so a caller's loop
// always progresses.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = b(i);
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // A sequence cut off by the end of the text fails this test and its lead byte is taken alone.
    if (extra > 0 && i + extra < text.size()) {
        // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07. For C3 A9, 0xC3
        // gives 3, and 3 << 6 | 0x29 is 0xE9.
        char32_t cp = c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if ((b(i + k) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b(i + k) & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms, surrogates and values past the Unicode range. C0 80 would decode
        // to 0, below the minimum of 0x80, so 0xC0 is returned by itself.
        if (ok && cp >= kMin[extra] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF)) {
            i += extra + 1;
            return cp;
        }
    }
    ++i;
    return c;
}

namespace {

using Key = std::tuple<std::string, int, bool, bool>;

std::map<Key, std::shared_ptr<FontFace>>& Cache() {
    static std::map<Key, std::shared_ptr<FontFace>> cache;
    return cache;
}

// The family our font file lists, in order of preference, the faces under that draw the
// symbol fonts' characters their stand-ins lack.
constexpr const char* kSymbolFallbackFamily = "vek2002 symbols";

// Converts font design units to pixels: 1854 units at 11 pixels per em of 2048 units is 9.96,
// rounded to 10.
int Scale(long units, int ppem, int upem) {
    return static_cast<int>(std::lround(static_cast<double>(units) * ppem / upem));
}

}  // namespace

// The key uses the lower-cased name and the pixel size, so 8 and 8.25 points, both 11 pixels,
// share one face. The first request's Font is the one the face keeps.
std::shared_ptr<FontFace> FontFace::Get(const Font& font) {
    static unsigned seen_generation = 0;
    auto& cache = Cache();
    if (seen_generation != FontGeneration()) {
        // This drops only the cache's references; a face still held elsewhere lives until its
        // holder lets go. Dc::Impl::Face compares the same generation to renew its own.
        cache.clear();
        seen_generation = FontGeneration();
    }
    std::string name = font.name;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    Key key{name, PixelSizeOf(font.size), font.bold, font.italic};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto face = std::make_shared<FontFace>(font);
    cache.emplace(key, face);
    return face;
}

FontFace::FontFace(const Font& font) : m_font(font) {
    m_pixel_size = PixelSizeOf(font.size);
    m_symbol_font = IsSymbolFont(font.name);
    FcConfig* config = FontConfig();
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.name.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(pat, FC_PIXEL_SIZE, m_pixel_size);
    // Configuration rules and defaults have to be applied to the pattern before FcFontMatch, which
    // expects them filled in.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pat, &result);
    FcPatternDestroy(pat);
    if (!match) {
        // No font at all on the machine: cairo's own fallback still measures and draws.
        match = FcPatternCreate();
        FcPatternAddString(match, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    }
    // Text is drawn without antialiasing so every glyph pixel is the fore colour.
    FcPatternDel(match, FC_ANTIALIAS);
    // The old value is deleted first, here and below, because adding appends to a property's list
    // and readers take the first entry.
    FcPatternAddBool(match, FC_ANTIALIAS, FcFalse);
    FcPatternDel(match, FC_HINTING);
    FcPatternAddBool(match, FC_HINTING, FcTrue);
    FcPatternDel(match, FC_HINT_STYLE);
    FcPatternAddInteger(match, FC_HINT_STYLE, FC_HINT_FULL);
    FcPatternDel(match, FC_AUTOHINT);
    FcPatternAddBool(match, FC_AUTOHINT, FcFalse);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcBool scalable = FcTrue;
    FcPatternGetBool(match, FC_SCALABLE, 0, &scalable);
    // Bold was asked for but the matched face is lighter than demibold, so the weight has to be
    // imitated. A face that is already bold is not thickened again.
    const bool synthetic_bold = font.bold && weight < FC_WEIGHT_DEMIBOLD;
    // Outlines are emboldened by the renderer; a bitmap face is overstruck instead (below).
    FcPatternDel(match, FC_EMBOLDEN);
    if (synthetic_bold && scalable) FcPatternAddBool(match, FC_EMBOLDEN, FcTrue);
    m_overstrike = synthetic_bold && !scalable;
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
        m_family = reinterpret_cast<const char*>(family);
    // Without its stand-in a symbol font's codes would draw as the letters they are.
    m_stand_in = m_symbol_font && strcasecmp(m_family.c_str(), font.name.c_str()) == 0;

    // The scaled fonts made from this face hold their own reference, so the local one can be
    // released once the final size is settled.
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    auto make_scaled = [face](double size) {
        cairo_matrix_t font_matrix, ctm;
        cairo_matrix_init_scale(&font_matrix, size, size);
        cairo_matrix_init_identity(&ctm);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &font_matrix, &ctm, options);
        cairo_font_options_destroy(options);
        return scaled;
    };
    m_scaled = make_scaled(m_pixel_size);
    // A bitmap-only face (the wine stand-in for MS Sans Serif) is drawn at one of its own
    // sizes, never scaled: the one whose ascent is nearest the em size, as Windows chose.
    if (FT_Face ft = cairo_ft_scaled_font_lock_face(m_scaled)) {
        int best_size = 0, best_diff = 1 << 30;
        if (!FT_IS_SCALABLE(ft)) {
            for (int i = 0; i < ft->num_fixed_sizes; ++i) {
                if (FT_Select_Size(ft, i) != 0) continue;
                // FreeType sizes are in 1/64 pixel; adding 32 before the shift rounds to nearest,
                // so 690 becomes 722 >> 6 = 11.
                int diff = std::abs(static_cast<int>((ft->size->metrics.ascender + 32) >> 6) - m_pixel_size);
                if (diff < best_diff) {
                    best_diff = diff;
                    best_size = static_cast<int>((ft->available_sizes[i].y_ppem + 32) >> 6);
                }
            }
        }
        cairo_ft_scaled_font_unlock_face(m_scaled);
        // best_size stays 0 for scalable faces, which therefore keep the font made at
        // m_pixel_size.
        if (best_size > 0 && best_size != m_pixel_size) {
            cairo_scaled_font_destroy(m_scaled);
            m_scaled = make_scaled(best_size);
        }
    }
    cairo_font_face_destroy(face);

    // Metrics the way the old toolkit computed them for TrueType faces: the Windows
    // ascent and descent of the OS/2 table, scaled to the em size and rounded.
    cairo_font_extents_t ext;
    // These values stand only if the FreeType face cannot be locked or offers nothing better
    // below.
    cairo_scaled_font_extents(m_scaled, &ext);
    m_metrics.ascent = static_cast<int>(std::lround(ext.ascent));
    m_metrics.descent = static_cast<int>(std::lround(ext.descent));
    FT_Face ft = cairo_ft_scaled_font_lock_face(m_scaled);
    if (ft) {
        int upem = ft->units_per_EM;
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
        // FreeType marks a missing OS/2 table with version 0xFFFF. Faces without usable Windows
        // metrics take the FreeType size metrics instead.
        if (FT_IS_SCALABLE(ft) && upem > 0 && os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
            m_metrics.ascent = Scale(os2->usWinAscent, m_pixel_size, upem);
            m_metrics.descent = Scale(os2->usWinDescent, m_pixel_size, upem);
            if (hhea) {
                // The line gap is reduced by whatever the Windows box already adds over the hhea
                // box; Descender is negative, so subtracting it adds. A gap of 300 with boxes of
                // 2400 and 2300 leaves 200 units.
                long gap = hhea->Line_Gap - ((os2->usWinAscent + os2->usWinDescent) - (hhea->Ascender - hhea->Descender));
                m_metrics.external_leading = std::max(0, Scale(gap, m_pixel_size, upem));
            }
            if (os2->xAvgCharWidth > 0) m_metrics.average_char_width = Scale(os2->xAvgCharWidth, m_pixel_size, upem);
            if (os2->yStrikeoutPosition > 0) m_strikeout_offset = std::max(1, Scale(os2->yStrikeoutPosition, m_pixel_size, upem));
        } else if (ft->size) {
            m_metrics.ascent = static_cast<int>((ft->size->metrics.ascender + 32) >> 6);
            m_metrics.descent = static_cast<int>((-ft->size->metrics.descender + 32) >> 6);
        }
        if (FT_IS_SCALABLE(ft) && upem > 0) {
            // FreeType gives a position below the baseline as negative, so it is negated into a
            // downward offset of at least one pixel.
            m_underline_offset = std::max(1, Scale(-ft->underline_position, m_pixel_size, upem));
            m_line_thickness = std::max(1, Scale(ft->underline_thickness, m_pixel_size, upem));
        }
        // A symbol font (Wingdings) has only the Microsoft symbol table, whose codes sit
        // at U+F020..U+F0FF; select it so plain character codes reach its glyphs.
        if (!ft->charmap || ft->charmap->encoding != FT_ENCODING_UNICODE) {
            if (FT_Select_Charmap(ft, FT_ENCODING_MS_SYMBOL) == 0) m_symbol_map = true;
        }

        cairo_ft_scaled_font_unlock_face(m_scaled);
    }
    m_metrics.height = m_metrics.ascent + m_metrics.descent;
    m_metrics.internal_leading = std::max(0, m_metrics.height - m_pixel_size);
    // Must come after the face is unlocked and m_symbol_map is set, since GlyphFor calls Load,
    // which locks the face again and reads that flag.
    if (m_metrics.average_char_width <= 0) m_metrics.average_char_width = GlyphFor('x').advance;
    // A missing strikeout position, or one at or above the ascent, is replaced by a third of the
    // ascent.
    if (m_strikeout_offset <= 0 || m_strikeout_offset >= m_metrics.ascent) m_strikeout_offset = std::max(1, m_metrics.ascent / 3);
}

FontFace::~FontFace() {
    if (m_scaled) cairo_scaled_font_destroy(m_scaled);
}

// Codes below 256 sit in a direct table, the rest in a map. A separate loaded flag is needed
// because index 0, no glyph, is a valid result and is remembered too.
const FontFace::Glyph& FontFace::GlyphFor(char32_t ch) {
    if (ch < 256) {
        if (!m_latin_loaded[ch]) {
            m_latin[ch] = Load(ch);
            m_latin_loaded[ch] = true;
        }
        return m_latin[ch];
    }
    auto it = m_other.find(ch);
    if (it == m_other.end()) it = m_other.emplace(ch, Load(ch)).first;
    return it->second;
}

FontFace::Glyph FontFace::Load(char32_t ch) {
    Glyph g;
    FT_Face ft = cairo_ft_scaled_font_lock_face(m_scaled);
    if (!ft) return g;
    g.index = FT_Get_Char_Index(ft, ch);
    // In the symbol table 'A' (0x41) is found at 0xF041; the next line does the reverse for text
    // that already uses the 0xF0xx codes.
    if (g.index == 0 && m_symbol_map && ch >= 0x20 && ch < 0x100) g.index = FT_Get_Char_Index(ft, 0xF000 + ch);
    if (g.index == 0 && m_symbol_map && ch >= 0xF020 && ch < 0xF100) g.index = FT_Get_Char_Index(ft, ch - 0xF000);
    // The lock is released before SymbolFallback and the cairo extents call, both of which use the
    // same scaled font.
    cairo_ft_scaled_font_unlock_face(m_scaled);
    // When the matched family is not the symbol font itself, even a glyph that was found is just
    // the ordinary letter, so the fallback is tried first. If it finds nothing, the face's own
    // glyph is used, possibly index 0.
    if (m_symbol_font && (g.index == 0 || !m_stand_in)) {
        Glyph other = SymbolFallback(ch);
        if (other.index != 0) return other;
    }
    cairo_glyph_t glyph{g.index, 0, 0};
    cairo_text_extents_t ext;
    cairo_scaled_font_glyph_extents(m_scaled, &glyph, 1, &ext);
    // An overstruck glyph (bold from a bitmap face) is one pixel wider, as Windows drew it.
    g.advance = static_cast<int>(std::lround(ext.x_advance)) + (m_overstrike ? 1 : 0);
    return g;
}

// Returns a glyph with index 0 when the code has no Unicode counterpart or no face covers it,
// which tells Load to carry on with its own.
FontFace::Glyph FontFace::SymbolFallback(char32_t ch) {
    const char32_t u = SymbolFontToUnicode(m_font.name, ch);
    if (u == ch) return {};
    if (m_stand_in) {
        // The stand-in may carry the character under its Unicode code.
        FT_Face ft = cairo_ft_scaled_font_lock_face(m_scaled);
        const unsigned long index = ft ? FT_Get_Char_Index(ft, u) : 0;
        cairo_ft_scaled_font_unlock_face(m_scaled);
        // The recursion ends after one step: u has a glyph here and m_stand_in is true, so Load
        // does not come back to the fallback.
        if (index != 0) return Load(u);
    }
    FontFace* face = FaceCovering(u);
    if (!face) return {};
    Glyph g = face->GlyphFor(u);
    // A glyph index has meaning only in the face it came from, so that face travels with the
    // glyph.
    g.from = face;
    return g;
}

// The returned pointer is owned through m_fallbacks, so it stays valid as long as this face does,
// even after the shared cache is cleared.
FontFace* FontFace::FaceCovering(char32_t u) {
    // Coverage comes first in fontconfig's match: the family only decides among the faces
    // that have the character.
    FcConfig* config = FontConfig();
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(kSymbolFallbackFamily));
    FcPatternAddInteger(pat, FC_WEIGHT, m_font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, m_font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, u);
    FcPatternAddCharSet(pat, FC_CHARSET, wanted);
    // The pattern keeps its own reference to the set, so this one can go.
    FcCharSetDestroy(wanted);
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pat, &result);
    FcPatternDestroy(pat);
    if (!match) return nullptr;
    FcCharSet* has = nullptr;
    FcChar8* family = nullptr;
    std::string name;
    // FcFontMatch returns the nearest face even when it lacks the character, so coverage is
    // checked on the result. The name is copied because family points into the pattern destroyed
    // next.
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && has && FcCharSetHasChar(has, u) &&
        FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
        name = reinterpret_cast<const char*>(family);
    FcPatternDestroy(match);
    // A match on this face's own family is refused, so a face does not become its own fallback.
    if (name.empty() || strcasecmp(name.c_str(), m_font.name.c_str()) == 0) return nullptr;
    for (const auto& face : m_fallbacks)
        if (face->m_font.name == name) return face.get();
    // Copying m_font keeps size, weight and slant, so borrowed glyphs fit the surrounding text.
    Font font = m_font;
    font.name = name;
    m_fallbacks.push_back(Get(font));
    return m_fallbacks.back().get();
}

}  // namespace vek::gfx::detail
