// Drawing laid-out lines: text runs at their laid-out places, pictures, the inverted
// selection and the caret.
#include "platform/richtext/detail/Paint.h"

#include <algorithm>

#include "platform/richtext/detail/Codepage.h"

namespace vek::richtext::detail {

namespace {
constexpr int kTwipsPerPixel = 15;
constexpr int kBreakMarkWidth = 4;  // how wide a selected paragraph break shows

// The underline or strike-through of a blank that a justified line widened to [x0, x1):
// the blank, which draws nothing else, is drawn again one width further each time, the
// last one ending at x1, so the line runs on unbroken between underlined words.
void LineaSottoLoSpazio(gfx::Dc& dc, int x0, int x1, int y, gfx::Color color) {
    const int w = dc.MeasureText(" ").cx;
    if (w <= 0) return;
    for (int x = x0; x < x1; x += w) dc.TextOut(std::max(x0, std::min(x, x1 - w)), y, " ", color);
}
}  // namespace

void PaintLines(gfx::Dc& dc, const Document& doc, FontCache& fonts, const Layout& layout, const PaintRequest& req) {
    if (layout.lines.empty()) return;
    std::size_t first = req.first_line, end = req.end_line;
    if (first == SIZE_MAX) {
        first = layout.LineAtY(std::max(0, req.top));
        end = first;
        while (end < layout.lines.size() && layout.lines[end].y < req.bottom) ++end;
    }
    const int ox = req.origin.x, oy = req.origin.y;
    std::string run;
    for (std::size_t li = first; li < end && li < layout.lines.size(); ++li) {
        const LineBox& line = layout.lines[li];
        std::vector<int> edges = layout.CharEdges(doc, fonts, line);
        const int baseline = oy + line.y + line.ascent;
        std::size_t k = line.start;
        while (k < line.content_end) {
            char32_t c = doc.text[k];
            if (c < 0x20) {
                ++k;
                continue;
            }
            const Format& f = doc.At(k);
            if (IsObjectChar(c)) {
                std::size_t obj = c - kObjectBase;
                if (obj < doc.objects.size()) {
                    const Picture& pic = doc.objects[obj];
                    int w = pic.width_twips / kTwipsPerPixel, h = pic.height_twips / kTwipsPerPixel;
                    gfx::Rect dst = gfx::Rect::FromXYWH(ox + edges[k - line.start], baseline - h, w, h);
                    if (pic.bitmap && !pic.bitmap->IsEmpty()) {
                        dc.StretchBlt(dst, *pic.bitmap, pic.bitmap->Bounds());
                    } else {
                        dc.FrameRect(dst, gfx::Rgb(128, 128, 128));
                    }
                }
                ++k;
                continue;
            }
            // A run: same format and face, no control character, and when the line is
            // justified, no blank inside (blanks are where the extra room goes).
            FontCache::Entry& base = fonts.For(doc, doc.fmt[k]);
            auto [face, shown] = fonts.Shown(base, f, c);
            const std::uint32_t id = doc.fmt[k];
            const std::size_t run_start = k;
            run.clear();
            AppendUtf8(run, shown);
            ++k;
            if (!(line.gaps > 0 && c == U' ')) {
                while (k < line.content_end) {
                    char32_t d = doc.text[k];
                    if (doc.fmt[k] != id || d < 0x20 || IsObjectChar(d)) break;
                    auto [face2, shown2] = fonts.Shown(base, f, d);
                    if (face2 != face) break;
                    if (line.gaps > 0 && d == U' ') break;
                    AppendUtf8(run, shown2);
                    ++k;
                }
            }
            const bool blank = run == " ";
            if (blank && !f.underline && !f.strike) continue;
            dc.SetFont(face->font);
            gfx::Color color = f.color == kAutoColor ? gfx::Rgb(0, 0, 0) : f.color;
            int y = baseline - face->metrics.ascent - f.offset * 2 / 3;
            const int x = ox + edges[run_start - line.start];
            if (blank) {
                LineaSottoLoSpazio(dc, x, ox + edges[k - line.start], y, color);
            } else {
                dc.TextOut(x, y, run, color);
            }
        }
        // Selection: inverted over the selected characters of this line.
        if (req.sel_end > req.sel_start && req.sel_start < line.end && req.sel_end > line.start) {
            std::size_t a = std::max<std::size_t>(req.sel_start, line.start);
            std::size_t b = std::min<std::size_t>(req.sel_end, line.end);
            int x0 = edges[a - line.start];
            int x1 = edges[b - line.start];
            bool break_selected = false;
            for (std::size_t q = a; q < b; ++q)
                if (IsBreakChar(doc.text[q])) break_selected = true;
            if (break_selected) x1 += kBreakMarkWidth;
            if (x1 > x0) dc.InvertRect({ox + x0, oy + line.y, ox + x1, oy + line.y + line.height});
        }
        if (req.caret && li == layout.LineOf(req.sel_start)) {
            int x = edges[std::min<std::size_t>(req.sel_start - line.start, edges.size() - 1)];
            dc.InvertRect({ox + x, oy + line.y, ox + x + 1, oy + line.y + line.height});
        }
    }
}

}  // namespace vek::richtext::detail
