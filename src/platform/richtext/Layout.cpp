// Line layout: word wrap at a width, alignment, justification and line heights.
#include "platform/richtext/detail/Layout.h"

#include <algorithm>

namespace vek::richtext::detail {

namespace {
constexpr int kTwipsPerPixel = 15;
// Half an inch, 48 pixels.
constexpr int kDefaultTabPx = 720 / kTwipsPerPixel;
int Px(int twips) { return twips / kTwipsPerPixel; }
int OffsetPx(const Format& f) { return f.offset * 2 / 3; }  // half-points at 96 dpi
// Covers a to z and the Latin-1 letters E0 to FE, whose capitals lie 32 lower. F7 is the division
// sign and is left alone, as is everything else.
char32_t Upper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    return c;
}
}  // namespace

FontCache::FontCache() = default;

// Returns the one entry for a font, creating it at first use. Entries are held by pointer, so the
// references and raw pointers kept in m_by_format and in small stay valid while the list grows.
FontCache::Entry& FontCache::Get(const gfx::Font& font) {
    for (auto& e : m_entries)
        if (e->font == font) return *e;
    auto e = std::make_unique<Entry>();
    e->font = font;
    // -1 marks a width not measured yet.
    e->low.fill(-1);
    m_dc.SetFont(font);
    e->metrics = m_dc.Metrics();
    m_entries.push_back(std::move(e));
    return *m_entries.back();
}

// Drops only the links from format ids to entries. The measured fonts are keyed by the font itself
// and stay usable. Without this call an id whose format has changed would keep its old font.
void FontCache::Forget(const Document* doc) {
    if (doc == m_doc || doc == nullptr) m_by_format.clear();
}

FontCache::Entry& FontCache::For(const Document& doc, std::uint32_t id) {
    // Format ids mean something only within one document, so the map is started anew when another
    // document is asked for. The id must be an index into that document's formats.
    if (m_doc != &doc) {
        m_doc = &doc;
        m_by_format.clear();
    }
    if (id >= m_by_format.size()) m_by_format.resize(doc.formats.size(), nullptr);
    if (!m_by_format[id]) {
        const Format& f = doc.formats[id];
        gfx::Font font;
        font.name = doc.fonts[f.font];
        // Sizes are stored in half-points: 24 is a 12 point font, and its small capitals are 9.6
        // points.
        font.size = f.size / 2.0;
        font.bold = f.bold;
        font.italic = f.italic;
        font.underline = f.underline;
        font.strikeout = f.strike;
        Entry& e = Get(font);
        if (f.smallcaps && !e.small) {
            gfx::Font small = font;
            small.size = font.size * 0.8;
            Entry& s = Get(small);
            e.small = &s;
        }
        m_by_format[id] = &e;
    }
    return *m_by_format[id];
}

// Widths are measured once per font and character. Codes below 256 use a flat table, limited to
// what 16 bits hold, and the rest use a map; control characters take no room.
int FontCache::Measure(Entry& e, char32_t c) {
    if (c < 0x20) return 0;
    if (c < 256) {
        if (e.low[c] < 0) {
            m_dc.SetFont(e.font);
            e.low[c] = static_cast<std::int16_t>(std::clamp(m_dc.CharAdvance(c), 0, 32767));
        }
        return e.low[c];
    }
    auto it = e.high.find(c);
    if (it != e.high.end()) return it->second;
    m_dc.SetFont(e.font);
    int a = m_dc.CharAdvance(c);
    e.high.emplace(c, a);
    return a;
}

// Gives the font and character actually drawn. Full capitals win over small ones, and the small
// font is used only for letters that Upper changes, so digits and existing capitals keep their
// size.
std::pair<FontCache::Entry*, char32_t> FontCache::Shown(Entry& e, const Format& f, char32_t c) {
    if (f.caps) return {&e, Upper(c)};
    if (f.smallcaps && e.small) {
        char32_t u = Upper(c);
        if (u != c) return {e.small, u};
    }
    return {&e, c};
}

// Takes the first of the paragraph's stops strictly right of x, so the stops must be in ascending
// order. Past them the default grid applies: x = 50 goes to 96, and x = 48 also goes to 96, so a
// tab is never empty.
int Layout::TabStop(const Document& doc, const Format& para, int x) const {
    for (std::int32_t stop : doc.tab_sets[para.tabs]) {
        int px = Px(stop);
        if (px > x) return px;
    }
    return (x / kDefaultTabPx + 1) * kDefaultTabPx;
}

// Width of a single character for CharEdges. It must agree with MeasureParagraph, or hit-testing
// would drift from where the lines were broken. The x passed in matters only for tabs.
int Layout::CharWidth(const Document& doc, FontCache& fonts, std::size_t pos, int x, const Format& para) const {
    char32_t c = doc.text[pos];
    if (c == U'\t') return TabStop(doc, para, x) - x;
    if (c < 0x20) return 0;
    if (IsObjectChar(c)) {
        std::size_t obj = c - kObjectBase;
        return obj < doc.objects.size() ? Px(doc.objects[obj].width_twips) : 0;
    }
    const Format& f = doc.At(pos);
    auto [entry, shown] = fonts.Shown(fonts.For(doc, doc.fmt[pos]), f, c);
    return fonts.Advance(*entry, shown);
}

void Layout::MeasureParagraph(const Document& doc, Chars text, Formats fmt, FontCache& fonts, std::size_t start,
                              std::size_t end) {
    m_widths.resize(end - start);
    std::uint32_t last = UINT32_MAX;
    FontCache::Entry* entry = nullptr;
    const Format* f = nullptr;
    for (std::size_t i = start; i < end; ++i) {
        char32_t c = text[i];
        int w;
        if (c == U'\t') {
            // A tab's width depends on where it falls in the line, so -1 defers it to width_at.
            w = -1;
        } else if (c < 0x20) {
            w = 0;
        } else if (IsObjectChar(c)) {
            std::size_t obj = c - kObjectBase;
            w = obj < doc.objects.size() ? Px(doc.objects[obj].width_twips) : 0;
        } else {
            // Neighbouring characters mostly share a format, so the font is looked up only when
            // the id changes.
            if (fmt[i] != last) {
                last = fmt[i];
                entry = &fonts.For(doc, last);
                f = &doc.formats[last];
            }
            if (f->smallcaps || f->caps) {
                auto [face, shown] = fonts.Shown(*entry, *f, c);
                w = fonts.Advance(*face, shown);
            } else {
                w = fonts.Advance(*entry, c);
            }
        }
        m_widths[i - start] = w;
    }
}

// Starts over from an empty layout and lets Extend do the work. Width and wrap are remembered so
// that later calls to Extend continue under the same rules.
void Layout::Build(const Document& doc, FontCache& fonts, int width_px, bool wrap, int until_y) {
    lines.clear();
    height = 0;
    widest = 0;
    width = width_px;
    m_wrap = wrap;
    complete = false;
    next = 0;
    Extend(doc, fonts, until_y);
}

int Layout::EstimatedHeight(const Document& doc) const {
    if (complete || next == 0) return height;
    // Assumes the rest is as tall per character as the part already done: 2000 pixels for 10000
    // characters, with 40000 left, adds 8000. The cap keeps the sum within an int.
    const double per_char = static_cast<double>(height) / static_cast<double>(next);
    const double rest = static_cast<double>(doc.Length() - std::min(next, doc.Length()));
    return height + static_cast<int>(std::min(per_char * rest, 1e9));
}

void Layout::Extend(const Document& doc, FontCache& fonts, int until_y) {
    if (complete) return;
    const int width_px = width;
    const bool wrap = m_wrap;
    // Whole-document passes read the text and its formats in one piece each.
    const Chars text = doc.text.View();
    const Formats fmt = doc.fmt.View();
    const std::size_t n = text.size();
    int y = height;
    std::size_t ps = next;
    for (;;) {
        // Stops only between paragraphs, leaving next at the start of one and height at its top,
        // which is all a later call needs to resume. The first paragraph is always laid out.
        if (y > until_y && ps > 0) {
            next = ps;
            height = y;
            return;
        }
        std::size_t pe = ps;
        while (pe < n && !IsBreakChar(text[pe])) ++pe;
        const std::size_t brk = doc.BreakLength(pe);
        // A paragraph takes its format from the break that ends it; the last one has no break and
        // uses end_format.
        const std::uint32_t para_id = pe < n ? fmt[pe] : doc.end_format;
        const Format& para = doc.formats[para_id];
        y += Px(para.space_before);
        const int li = Px(para.left_indent), ri = Px(para.right_indent), fi = Px(para.first_indent);
        MeasureParagraph(doc, text, fmt, fonts, ps, pe);
        auto width_at = [&](std::size_t i, int x) {
            int w = m_widths[i - ps];
            return w >= 0 ? w : TabStop(doc, para, x) - x;
        };
        std::size_t ls = ps;
        bool first = true;
        for (;;) {
            // The first-line indent may be negative for a hanging indent: 48 and -24 put the first
            // line at 24 and the others at 48. The result does not go left of 0.
            const int indent = std::max(0, li + (first ? fi : 0));
            const int avail = std::max(1, width_px - indent - ri);
            // Find where the line ends.
            int x = 0;
            std::size_t i = ls, last_break = SIZE_MAX;
            bool forced = false;
            while (i < pe) {
                char32_t c = text[i];
                if (c == U'\v') {
                    ++i;
                    forced = true;
                    break;
                }
                int w = width_at(i, indent + x);
                // A space may overrun the width without starting a new line. Requiring i > ls puts
                // at least one character on each line, so the loop advances even when a character
                // is wider than the line.
                if (wrap && x + w > avail && c != U' ' && i > ls) {
                    // Goes back to just after the last space or tab; a word with no such place
                    // before it is cut where it overflows.
                    if (last_break != SIZE_MAX) i = last_break;
                    break;
                }
                x += w;
                if (c == U' ' || c == U'\t') last_break = i + 1;
                ++i;
            }
            const std::size_t le = i;
            const bool last_line = le >= pe && !forced;
            LineBox line;
            line.start = static_cast<std::uint32_t>(ls);
            // The last line also owns the paragraph break, so the line ranges cover the text
            // without holes.
            line.end = static_cast<std::uint32_t>(last_line ? pe + brk : le);
            line.first_of_paragraph = first;
            // Measure: width without trailing blanks, and the line's height.
            std::size_t content_end = le;
            if (forced && content_end > ls) --content_end;  // the \v itself
            while (content_end > ls && text[content_end - 1] == U' ') --content_end;
            line.content_end = static_cast<std::uint32_t>(content_end);
            int ascent = 0, descent = 0, wx = 0, gaps = 0;
            std::uint32_t last_id = UINT32_MAX;
            // Trailing spaces add nothing to the width or the gaps, but their fonts still count
            // towards the line's height.
            for (std::size_t k = ls; k < le; ++k) {
                char32_t c = text[k];
                int w = k < pe ? width_at(k, indent + wx) : 0;
                if (k < content_end) {
                    wx += w;
                    if (c == U' ') ++gaps;
                }
                if (IsObjectChar(c)) {
                    std::size_t obj = c - kObjectBase;
                    // An object stands on the baseline, so its height raises only the ascent.
                    if (obj < doc.objects.size()) ascent = std::max(ascent, Px(doc.objects[obj].height_twips));
                    continue;
                }
                if (fmt[k] != last_id) {
                    last_id = fmt[k];
                    const Format& f = doc.formats[last_id];
                    const auto& m = fonts.For(doc, last_id).metrics;
                    // A raised offset adds above the baseline and takes the same amount away
                    // below; a lowered one does the reverse.
                    ascent = std::max(ascent, m.ascent + OffsetPx(f));
                    descent = std::max(descent, m.descent - OffsetPx(f));
                }
            }
            // A line with no characters to measure takes the font of the paragraph's break, so an
            // empty paragraph still has height.
            if (ascent == 0 && descent == 0) {
                const auto& m = fonts.For(doc, para_id).metrics;
                ascent = m.ascent;
                descent = m.descent;
            }
            line.ascent = ascent;
            line.height = std::max(1, ascent + descent);
            line.width = wx;
            line.y = y;
            switch (para.align) {
                case Align::Left: line.x = indent; break;
                // When content is wider than the room, the shift is held at 0, so the line starts
                // at its indent instead of running off to the left.
                case Align::Right: line.x = indent + std::max(0, avail - wx); break;
                case Align::Center: line.x = indent + std::max(0, (avail - wx) / 2); break;
                case Align::Justify:
                    line.x = indent;
                    // Lines ending a paragraph or cut by a forced break are not stretched. The
                    // spare pixels are only recorded here; CharEdges hands them out to the gaps.
                    if (!last_line && !forced && gaps > 0 && avail > wx) {
                        line.extra = avail - wx;
                        line.gaps = gaps;
                    }
                    break;
            }
            widest = std::max(widest, indent + wx + ri);
            y += line.height;
            lines.push_back(line);
            if (last_line) break;
            // After a line break at the paragraph's end, one empty line follows.
            ls = le;
            first = false;
        }
        if (!lines.empty() && lines.back().end < pe + brk) lines.back().end = static_cast<std::uint32_t>(pe + brk);
        y += Px(para.space_after);
        if (pe >= n) break;
        ps = pe + brk;
        if (ps >= n) {
            // Text that ends with a break has an empty last paragraph for the caret.
            const Format& end_para = doc.formats[doc.end_format];
            const auto& m = fonts.For(doc, doc.end_format).metrics;
            LineBox line;
            line.start = line.end = line.content_end = static_cast<std::uint32_t>(n);
            line.y = y + Px(end_para.space_before);
            line.ascent = m.ascent;
            line.height = std::max(1, m.height);
            line.x = std::max(0, Px(end_para.left_indent + end_para.first_indent));
            line.first_of_paragraph = true;
            lines.push_back(line);
            y = line.y + line.height + Px(end_para.space_after);
            break;
        }
    }
    height = y;
    next = n;
    complete = true;
}

std::size_t Layout::LineOf(std::size_t pos) const {
    if (lines.empty()) return 0;
    auto it = std::upper_bound(lines.begin(), lines.end(), pos,
                               [](std::size_t p, const LineBox& l) { return p < l.start; });
    if (it == lines.begin()) return 0;
    std::size_t index = static_cast<std::size_t>(it - lines.begin()) - 1;
    // A position inside a paragraph break belongs to the line the break ends.
    return index;
}

// Finds the first line whose bottom lies below y. Space between paragraphs therefore belongs to
// the line after it, and anything past the end to the last line.
std::size_t Layout::LineAtY(int y) const {
    if (lines.empty()) return 0;
    auto it = std::upper_bound(lines.begin(), lines.end(), y,
                               [](int v, const LineBox& l) { return v < l.y + l.height; });
    if (it == lines.end()) return lines.size() - 1;
    return static_cast<std::size_t>(it - lines.begin());
}

// Returns the left edge of each character plus a final right edge, so the list is never empty.
// Positions are document pixels, with alignment and justification applied.
std::vector<int> Layout::CharEdges(const Document& doc, FontCache& fonts, const LineBox& line) const {
    std::vector<int> edges;
    edges.reserve(line.end - line.start + 1);
    std::size_t pe = line.end;
    while (pe > line.start && IsBreakChar(doc.text[pe - 1])) --pe;
    const Format& para = doc.ParagraphFormat(line.start);
    int x = line.x;
    int gap = 0;
    for (std::size_t k = line.start; k < line.end; ++k) {
        edges.push_back(x);
        if (k >= pe) continue;  // break characters take no room
        x += CharWidth(doc, fonts, k, x, para);
        if (line.gaps > 0 && k < line.content_end && doc.text[k] == U' ') {
            // The remainder goes one pixel each to the first gaps: 10 spare pixels over 4 gaps
            // give 3, 3, 2 and 2, which fills the line exactly.
            x += line.extra / line.gaps + (gap < line.extra % line.gaps ? 1 : 0);
            ++gap;
        }
    }
    edges.push_back(x);
    return edges;
}

}  // namespace vek::richtext::detail
