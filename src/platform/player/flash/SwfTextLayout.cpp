// Text fields laid out in rows, measured with cairo's device fonts or the embedded
// font's advances.
#include "platform/player/flash/SwfTextLayout.h"

#include <cairo.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/player/flash/detail/SwfStrings.h"

namespace vek::player {

namespace {

// For text 240 twips high, the baseline falls 216 below the row's top and the next row starts 276
// below it, plus the field's leading.
constexpr double kRowSpacing = 1.15;  // a row's height per unit of its text's height
constexpr double kAscent = 0.9;       // the baseline below a row's top, per unit of height
// Rows stops wrapping and returns what it has at this count, so a very long text cannot grow the
// result without bound.
constexpr std::size_t kMaxRows = 4096;

}  // namespace

// An empty name takes the same family as "_sans". A name that is not one of the three generic ones
// passes through as it is, and cairo's font matching finds a family for it.
std::string SwfDeviceFace(const std::string& name) {
    if (name == "_sans" || name.empty()) return "Arial";
    if (name == "_serif") return "Times New Roman";
    if (name == "_typewriter") return "Courier New";
    return name;
}

// A cairo context to measure device text with, and the advances measured so far: one
// for the thread, so that fields laid out every frame measure each character once.
struct SwfTextLayout::Scratch {
    // Nothing is drawn here: cairo needs a target surface before it can make a context, and one
    // pixel will do. The surface is declared first because members are initialised in declaration
    // order and the context is made from it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    // The key holds what the width depends on here: face, bold, italic, height and character.
    std::map<std::tuple<std::string, bool, bool, double, char32_t>, double> advances;
    ~Scratch() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    static Scratch& Get() {
        // Being per thread, the context and the map need no lock.
        thread_local Scratch scratch;
        return scratch;
    }
};

// Keeps a reference to `field` and pointers into `movie`, so both must outlive the layout. An id
// that names a character other than a font leaves m_font null, as an unknown id does.
SwfTextLayout::SwfTextLayout(const SwfMovie& movie, const SwfEditText& field) : m_field(field) {
    if (auto it = movie.characters.find(field.font_id); it != movie.characters.end()) {
        m_font = std::get_if<SwfFont>(it->second.get());
    }
    // Without outlines to draw, the field is measured as device text, even when it asks for
    // outlines.
    if (field.use_outlines && m_font && !m_font->glyphs.empty()) m_embedded = m_font;
}

SwfTextStyle SwfTextLayout::BaseStyle() const {
    SwfTextStyle style;
    style.height = m_field.height;
    style.argb = m_field.argb;
    // The face stays empty when the field has a font; Advance then falls back to that font's name.
    if (m_font) {
        style.bold = m_font->bold;
        style.italic = m_font->italic;
    } else {
        style.face = "Times New Roman";  // a field without a font of its own, as scripts make them
    }
    return style;
}

// Gives nothing for device text as well as for a character the font lacks. The index is checked
// against the outlines, so a caller may use it on `glyphs` directly.
std::optional<std::size_t> SwfTextLayout::Glyph(char32_t c) const {
    if (!m_embedded) return std::nullopt;
    const auto it = m_embedded->glyph_of.find(c);
    if (it == m_embedded->glyph_of.end() || it->second >= m_embedded->glyphs.size()) return std::nullopt;
    return it->second;
}

double SwfTextLayout::Advance(char32_t c, const SwfTextStyle& style) {
    const double height = style.height;
    if (m_embedded) {
        const auto g = Glyph(c);
        if (!g) return height * 0.5;
        // Font units become twips: with an em of 20480 and a height of 240, a stored advance of
        // 10240 gives 120.
        const double s = height / m_embedded->em;
        if (*g < m_embedded->advances.size()) return m_embedded->advances[*g] * s;
        // With no stored advance, the glyph's right edge plus a twentieth of the height stands in.
        // A glyph without ink, such as a space, counts as 0.6 em: at height 240 that is 144 + 12 =
        // 156.
        const double xmax = m_embedded->glyphs[*g].xmax;
        return (xmax > 0 ? xmax : m_embedded->em * 0.6) * s + height * 0.05;
    }
    Scratch& scratch = Scratch::Get();
    const std::string face = SwfDeviceFace(style.face.empty() && m_font ? m_font->name : style.face.Name());
    const auto key = std::make_tuple(face, style.bold, style.italic, height, c);
    if (auto it = scratch.advances.find(key); it != scratch.advances.end()) return it->second;
    // The context is shared by the thread's layouts and keeps its last font, so face and size are
    // both set again before measuring.
    cairo_select_font_face(scratch.cr, face.c_str(), style.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(scratch.cr, height);
    cairo_text_extents_t ext;
    const std::string utf8 = detail::CodePointsToUtf8(std::u32string(1, c));
    cairo_text_extents(scratch.cr, utf8.c_str(), &ext);
    // Once the map is full, further characters are still measured but no longer remembered.
    if (scratch.advances.size() < 65536) scratch.advances.emplace(key, ext.x_advance);
    return ext.x_advance;
}

// Each line is flattened into measured characters, cut into rows where it overflows, and passed
// row by row to `emit`, which moves `top` down. The characters point at the styles inside `lines`,
// which must stay unchanged during the call.
std::vector<SwfLaidRow> SwfTextLayout::Rows(const std::vector<SwfTextLine>& lines, std::size_t max_chars) {
    struct Char {
        char32_t c;
        const SwfTextStyle* style;
        double width;
    };
    std::vector<SwfLaidRow> rows;
    // The width a row may fill: a field 2000 wide with margins of 100 leaves 2000 - 80 - 200 =
    // 1720.
    const double box = m_field.xmax - m_field.xmin - 2 * kGutter - m_field.left_margin - m_field.right_margin;
    const SwfTextStyle base = BaseStyle();
    double top = 0;
    std::size_t spent = 0;
    // Turns the characters [from, to) into one row. Width and height are summed first, because
    // alignment needs the whole width before the first piece can be placed.
    auto emit = [&](const std::vector<Char>& chars, std::size_t from, std::size_t to, int align, bool first) {
        SwfLaidRow row;
        double width = 0;
        double height = 0;
        for (std::size_t i = from; i < to; ++i) {
            width += chars[i].width;
            height = std::max(height, chars[i].style->height);
        }
        // A row with no characters still takes up height, so blank lines keep their space.
        if (height == 0) height = from < chars.size() ? chars[from].style->height : base.height;
        const double indent = first ? m_field.indent : 0;
        double x = m_field.xmin + kGutter + m_field.left_margin + indent;
        // With 1000 twips to spare, right alignment shifts the row by 1000 and centring by 500.
        // Justified rows (3) start at the left like align 0. The room is negative when the text is
        // wider than the box.
        const double room = box - indent - width;
        if (align == 1) x += room;
        else if (align == 2) x += room / 2;
        for (std::size_t i = from; i < to; ++i) {
            // Neighbouring characters of equal style share a piece, even when they came from
            // different runs.
            if (row.pieces.empty() || !(row.pieces.back().style == *chars[i].style)) {
                row.pieces.push_back({{}, *chars[i].style, x, 0});
            }
            row.pieces.back().text.push_back(chars[i].c);
            row.pieces.back().width += chars[i].width;
            x += chars[i].width;
        }
        row.height = height;
        row.baseline = top + height * kAscent;
        top += height * kRowSpacing + m_field.leading;
        row.bottom = top;
        rows.push_back(std::move(row));
    };
    for (const SwfTextLine& line : lines) {
        std::vector<Char> chars;
        for (const auto& run : line.runs) {
            for (char32_t c : run.text) {
                if (++spent > max_chars) break;
                chars.push_back({c, &run.style, Advance(c, run.style)});
            }
        }
        // A negative alignment means the line sets none of its own.
        const int align = line.align >= 0 ? line.align : m_field.align;
        std::size_t start = 0;
        double width = 0;
        bool first = true;
        for (std::size_t i = 0; i < chars.size() && rows.size() < kMaxRows; ++i) {
            const double room = box - (first ? m_field.indent : 0);
            // `i > start` leaves at least one character on a row, so a box narrower than a
            // character still makes progress.
            if (m_field.word_wrap && box > 0 && i > start && width + chars[i].width > room) {
                // Back to the last space of the row; a row of one word is cut.
                std::size_t cut = i;
                // In "ab cd" overflowing at "d" (i = 4), the space at index 2 gives cut = 3: the
                // row is "ab" and the next one starts at "c".
                for (std::size_t k = i; k > start + 1; --k) {
                    if (chars[k - 1].c == U' ') {
                        cut = k;
                        break;
                    }
                }
                std::size_t end = cut;
                if (cut < i || chars[i].c == U' ') {
                    while (end > start && chars[end - 1].c == U' ') --end;  // spaces at a row's end are not drawn
                }
                emit(chars, start, end, align, first);
                first = false;
                start = cut;
                while (start < chars.size() && chars[start].c == U' ' && start <= i) ++start;
                width = 0;
                // The characters carried over to the new row were measured for the old one, so the
                // width is summed again from `start`.
                for (std::size_t k = start; k < i; ++k) width += chars[k].width;
                // The overflowing character was itself a skipped space, so it adds no width to the
                // new row.
                if (start > i) continue;
            }
            width += chars[i].width;
        }
        if (rows.size() >= kMaxRows || spent > max_chars) break;
        emit(chars, start, chars.size(), align, first);
    }
    return rows;
}

int SwfTextLayout::RowsShown(const std::vector<SwfLaidRow>& rows, int first, double box_height) {
    if (first < 0 || static_cast<std::size_t>(first) >= rows.size()) return 1;
    // Heights are taken from the bottom of the row before `first`, so the count does not depend on
    // how far the text is scrolled. With bottoms 276, 552 and 828, first = 1 and a box of 300, one
    // row fits.
    const double start = first == 0 ? 0 : rows[static_cast<std::size_t>(first) - 1].bottom;
    int n = 0;
    for (std::size_t i = static_cast<std::size_t>(first); i < rows.size(); ++i) {
        if (n > 0 && rows[i].bottom - start > box_height) break;
        ++n;
    }
    return std::max(n, 1);
}

}  // namespace vek::player
