// Line layout of a document at a width, and the font cache it measures with. Glyph
// advances are cached per font (a table for the first 256 code points, a map beyond), so
// a layout never asks cairo to measure words; the drawing layer places glyphs at the same
// whole-pixel advances, so what is laid out is what is painted. Units: device pixels.
#pragma once

#include <array>
#include <climits>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/gfx/Gfx.h"
#include "platform/richtext/detail/Document.h"

namespace vek::richtext::detail {

class FontCache {
public:
    struct Entry {
        gfx::Font font;
        gfx::FontMetrics metrics;
        std::array<std::int16_t, 256> low;  // -1: not measured yet
        std::unordered_map<char32_t, int> high;
        Entry* small = nullptr;  // the face small capitals use for lower-case letters
    };
    FontCache();
    // The face of a format (its size, bold, italic, underline, strike-through).
    Entry& For(const Document& doc, std::uint32_t format_id);
    int Advance(Entry& e, char32_t c) {
        if (c < 256 && e.low[c] >= 0) return e.low[c];
        return Measure(e, c);
    }
    // The character shown for `c` and the face it is shown in (capitals, small capitals).
    std::pair<Entry*, char32_t> Shown(Entry& e, const Format& f, char32_t c);
    void Forget(const Document* doc);  // the document's format ids changed meaning

private:
    int Measure(Entry& e, char32_t c);
    Entry& Get(const gfx::Font& font);
    gfx::Bitmap m_bitmap{1, 1};
    gfx::Dc m_dc{m_bitmap};
    std::vector<std::unique_ptr<Entry>> m_entries;
    const Document* m_doc = nullptr;
    std::vector<Entry*> m_by_format;
};

struct LineBox {
    std::uint32_t start = 0;  // first position
    std::uint32_t end = 0;    // one past the last, break characters included
    std::uint32_t content_end = 0;  // before the break characters and trailing blanks
    int y = 0;                // top, from the document's top
    int height = 0;
    int ascent = 0;
    int x = 0;                // where the first character stands (alignment applied)
    int width = 0;            // of the content, without trailing blanks
    int extra = 0;            // pixels justification spreads over the blanks
    int gaps = 0;             // blanks that take them
    bool first_of_paragraph = false;
};

class Layout {
public:
    // Lays the document out from its start, paragraph by paragraph, until a paragraph
    // starts below `until_y` (or to the end).
    void Build(const Document& doc, FontCache& fonts, int width_px, bool wrap, int until_y = INT_MAX);
    // Goes on where Build or the last Extend stopped, for the same document.
    void Extend(const Document& doc, FontCache& fonts, int until_y = INT_MAX);
    // The height of the whole document: exact when complete, else extrapolated from the
    // lines laid out, per character of text.
    int EstimatedHeight(const Document& doc) const;
    std::vector<LineBox> lines;
    int height = 0;   // of what is laid out (the whole document when complete)
    int widest = 0;   // the widest line including its indents
    int width = 0;    // the width the layout was made for
    bool complete = false;
    std::size_t next = 0;  // where the next paragraph to lay out starts, while incomplete

    // The line that shows `pos` (the last line for the end of the text).
    std::size_t LineOf(std::size_t pos) const;
    std::size_t LineAtY(int y) const;
    // Left edges of the characters of a line (one more entry: the line's end), relative
    // to the document's left edge.
    std::vector<int> CharEdges(const Document& doc, FontCache& fonts, const LineBox& line) const;

private:
    // Widths of a paragraph's characters; -1 for a tab, whose width depends on where it is.
    using Chars = std::span<const char32_t>;
    using Formats = std::span<const std::uint32_t>;
    void MeasureParagraph(const Document& doc, Chars text, Formats fmt, FontCache& fonts, std::size_t start,
                          std::size_t end);
    std::vector<int> m_widths;
    bool m_wrap = true;
    int TabStop(const Document& doc, const Format& para, int x_in_para) const;
    int CharWidth(const Document& doc, FontCache& fonts, std::size_t pos, int x_in_para, const Format& para) const;
};

}  // namespace vek::richtext::detail
