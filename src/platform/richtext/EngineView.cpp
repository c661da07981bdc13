// The engine on screen: layout to the formatting width, scrolling, painting, hit-testing,
// the mouse and the caret keys.
#include <algorithm>

#include "platform/base/ScrollSteps.h"
#include "platform/richtext/detail/Codepage.h"
#include "platform/richtext/detail/EngineImpl.h"
#include "platform/richtext/detail/Paint.h"

namespace vek::richtext {

using detail::Document;
using detail::Format;
using detail::IsBreakChar;
using detail::IsWordSeparator;
using detail::LineBox;

namespace {
// At 96 pixels to the inch a pixel is 15 twips. Public methods and member positions are in twips,
// while the layout and scroll_top_px are in pixels, so values are converted on the way in and out.
constexpr int kTwipsPerPixel = 15;
}

// ---------------------------------------------------------------- Layout and scrolling

void RichTextEngine::Impl::EnsureLayout(int width_px, bool wrap, int until_y) {
    // Only the width is compared here, so a change of wrap alone, or of the text, must set
    // layout_dirty to take effect. A layout that is still good but stops short of until_y is
    // extended instead of rebuilt.
    if (layout_dirty || layout.width != width_px) {
        layout.Build(doc, fonts, width_px, wrap, until_y);
        layout_dirty = false;
    } else if (!layout.complete && layout.height <= until_y) {
        layout.Extend(doc, fonts, until_y);
    }
}

// Positions are taken in the order they were queued, each moving the view as little as needed.
// With a view of 300 pixels at scroll 0, a line at 400 that is 20 high gives 400 + 20 - 300 = 120.
// The lines must already be laid out that far.
void RichTextEngine::Impl::ResolveScroll(int view_height_px) {
    for (std::size_t pos : pending_visible) {
        if (layout.lines.empty()) break;
        const LineBox& line = layout.lines[layout.LineOf(pos)];
        if (line.y < scroll_top_px) {
            scroll_top_px = line.y;
        } else if (line.y + line.height > scroll_top_px + view_height_px) {
            scroll_top_px = line.y + line.height - view_height_px;
        }
        scroll_top_px = std::clamp(scroll_top_px, 0, std::max(0, layout.height - view_height_px));
    }
    // Emptied even when there were no lines, so that a request acts once and does not pull the
    // view back after later scrolling.
    pending_visible.clear();
}

// A formatting width of 0 means the control's own width. The floor of 1 keeps the layout width
// positive for a control with no width.
static int LayoutWidthPx(const RichTextEngine& e, int formatting_width) {
    int twips = formatting_width > 0 ? formatting_width : e.Width();
    return std::max(1, twips / kTwipsPerPixel);
}

// Layout comes first, because bringing a position into view reads the line boxes and the total
// height.
static void Prepare(RichTextEngine::Impl& m, const RichTextEngine& e) {
    m.EnsureLayout(LayoutWidthPx(e, m.formatting_width), e.WordWrap());
    m.ResolveScroll(std::max(1, e.Height() / kTwipsPerPixel));
}

// What the view shows, and no more: lines down to the view's bottom, and as far as the
// caret and the positions waiting to be brought into view.
static void PrepareView(RichTextEngine::Impl& m, const RichTextEngine& e) {
    const int width = LayoutWidthPx(e, m.formatting_width);
    const int view = std::max(1, e.Height() / kTwipsPerPixel);
    std::size_t needed = m.sel_start;
    for (std::size_t pos : m.pending_visible) needed = std::max(needed, pos);
    // Lays out to the bottom of the view at the present scroll position; the loop below then adds
    // at least one paragraph a turn until the furthest needed position is covered.
    m.EnsureLayout(width, e.WordWrap(), m.scroll_top_px + view);
    while (!m.layout.complete && m.layout.next <= needed) m.layout.Extend(m.doc, m.fonts, m.layout.height + view);
    m.ResolveScroll(view);
    // ResolveScroll may have moved the view down past what is laid out, so the bottom is checked
    // once more.
    m.EnsureLayout(width, e.WordWrap(), m.scroll_top_px + view);
}

void RichTextEngine::Move(int left, int top, int width, int height) {
    // With a formatting width set, lines do not depend on the control's width, and a resize keeps
    // the layout. The old width has to be compared before it is overwritten below.
    if (width != m_width && m_impl->formatting_width <= 0) m_impl->layout_dirty = true;
    m_left = left;
    m_top = top;
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    Notify();
}

void RichTextEngine::SetFormattingWidth(int twips) {
    // The ceiling is 100000 pixels in twips. Zero, and anything below it, goes back to following
    // the control's width.
    twips = std::clamp(twips, 0, 15 * 100000);
    if (twips != m_impl->formatting_width) m_impl->layout_dirty = true;
    m_impl->formatting_width = twips;
}

// With word wrap the result is at least the given width, but a wider line raises it: 3000 twips is
// 200 pixels, and a widest line of 250 pixels returns 3750. Without wrap only the widest line
// counts.
int RichTextEngine::FormattingWidth() const {
    Prepare(*m_impl, *this);
    int given = LayoutWidthPx(*this, m_impl->formatting_width) * kTwipsPerPixel;
    int needed = m_impl->layout.widest * kTwipsPerPixel;
    return m_word_wrap ? std::max(given, needed) : needed;
}

void RichTextEngine::ApplyFormattingWidth() {
    Prepare(*m_impl, *this);
    Notify();
}

void RichTextEngine::SetMargins(int left_twips, int right_twips) {
    m_impl->margin_left = std::max(0, left_twips);
    m_impl->margin_right = std::max(0, right_twips);
}

int RichTextEngine::DocumentHeight() const {
    Prepare(*m_impl, *this);
    return m_impl->layout.height * kTwipsPerPixel;
}

// Scales up the height of the part laid out so far, so the result may shift as more is laid out;
// DocumentHeight gives the measured figure at the cost of a fuller layout.
int RichTextEngine::ViewDocumentHeight() const {
    PrepareView(*m_impl, *this);
    return m_impl->layout.EstimatedHeight(m_impl->doc) * kTwipsPerPixel;
}

int RichTextEngine::ViewFormattingWidth() const {
    PrepareView(*m_impl, *this);
    int given = LayoutWidthPx(*this, m_impl->formatting_width) * kTwipsPerPixel;
    int needed = m_impl->layout.widest * kTwipsPerPixel;
    return m_word_wrap ? std::max(given, needed) : needed;
}

// Only looks and never lays out. The width is compared too, because a finished layout for another
// width would be rebuilt at the next use.
bool RichTextEngine::LayoutComplete() const {
    const Impl& m = *m_impl;
    return !m.layout_dirty && m.layout.complete && m.layout.width == LayoutWidthPx(*this, m.formatting_width);
}

void RichTextEngine::CompleteLayout() { Prepare(*m_impl, *this); }

// Goes through PrepareView first, so that positions waiting to be shown are already reflected in
// the value returned.
int RichTextEngine::ScrollTop() const {
    PrepareView(*m_impl, *this);
    return m_impl->scroll_top_px * kTwipsPerPixel;
}

void RichTextEngine::SetScrollTop(int twips) {
    Impl& m = *m_impl;
    m.EnsureLayout(LayoutWidthPx(*this, m.formatting_width), m_word_wrap);
    // An explicit scroll replaces the waiting requests; left in the queue, they would move the
    // view again at the next ResolveScroll.
    m.pending_visible.clear();
    int view = std::max(1, m_height / kTwipsPerPixel);
    m.scroll_top_px = std::clamp(twips / kTwipsPerPixel, 0, std::max(0, m.layout.height - view));
    Notify();
}

void RichTextEngine::LineScroll(int lines) {
    Impl& m = *m_impl;
    m.EnsureLayout(LayoutWidthPx(*this, m.formatting_width), m_word_wrap);
    m.pending_visible.clear();
    const std::vector<LineBox>& boxes = m.layout.lines;
    // Steps by the tops of the lines rather than by a fixed distance, since line heights differ.
    // The result is clamped below so that the view does not run past the document's end.
    const int top = StepAlongEdges(boxes.size(), [&boxes](std::size_t i) { return boxes[i].y; }, m.scroll_top_px, lines);
    const int view = std::max(1, m_height / kTwipsPerPixel);
    m.scroll_top_px = std::clamp(top, 0, std::max(0, m.layout.height - view));
    Notify();
}

void RichTextEngine::SetScrollLeft(int twips) {
    m_scroll_left = std::max(0, twips);
    Notify();
}

void RichTextEngine::SetBackColor(gfx::Color color) {
    m_back_color = color;
    Notify();
}

void RichTextEngine::SetRedrawMode(int mode) {
    m_redraw_mode = mode;
    Notify();
}

void RichTextEngine::SetFocus(bool focus) {
    m_focus = focus;
    Notify();
}

// ---------------------------------------------------------------- Painting

void RichTextEngine::Paint(gfx::Dc& dc) {
    Impl& m = *m_impl;
    PrepareView(m, *this);
    const gfx::Rect box{m_left / kTwipsPerPixel, m_top / kTwipsPerPixel, (m_left + m_width) / kTwipsPerPixel,
                        (m_top + m_height) / kTwipsPerPixel};
    const std::optional<gfx::Rect> old_clip = dc.Clip();
    const gfx::Point o = dc.Origin();
    // The box is in the context's own coordinates and the clip in device ones, so the origin is
    // added before the two are intersected. Intersecting keeps the drawing inside whatever clip
    // the caller had set.
    gfx::Rect device = box.Offset(o.x, o.y);
    dc.SetClip(old_clip ? device.Intersect(*old_clip) : device);
    dc.FillRect(box, gfx::ResolveColor(m_back_color));

    detail::PaintRequest req;
    // Places document pixel (0, 0) so that the scrolled part falls in the box: with the box top at
    // 40 and a scroll of 100, a line at 120 is drawn at 60.
    req.origin = {box.left - m_scroll_left / kTwipsPerPixel, box.top - m.scroll_top_px};
    req.top = m.scroll_top_px;
    req.bottom = m.scroll_top_px + box.Height();
    req.sel_start = m.sel_start;
    req.sel_end = m.SelEnd();
    // The caret shows only with the focus and an empty selection.
    req.caret = m_focus && m.sel_length == 0;
    detail::PaintLines(dc, m.doc, m.fonts, m.layout, req);

    if (old_clip) {
        dc.SetClip(*old_clip);
    } else {
        dc.ClearClip();
    }
}

// ---------------------------------------------------------------- Hit-testing

namespace {

// A point resolved to a line. The edges come from CharEdges, one more than the line has
// characters, so edges[i] and edges[i + 1] enclose character i; they stay empty when there are no
// lines.
struct Hit {
    std::size_t line = 0;
    std::vector<int> edges;
    int x = 0, y = 0;  // document pixels
};

Hit HitLine(RichTextEngine::Impl& m, gfx::Point p, int scroll_left_px) {
    Hit h;
    h.x = p.x + scroll_left_px;
    h.y = p.y + m.scroll_top_px;
    // A point above the text is looked up as the first line and one below as the last. h.y keeps
    // its real value, which lets callers tell these cases apart.
    h.line = m.layout.LineAtY(std::max(0, h.y));
    if (!m.layout.lines.empty()) h.edges = m.layout.CharEdges(m.doc, m.fonts, m.layout.lines[h.line]);
    return h;
}

// The last position the caret may take on a line.
std::size_t LineLimit(const Document& doc, const LineBox& line) {
    std::size_t k = line.start;
    while (k < line.end && !IsBreakChar(doc.text[k])) ++k;
    // A line ended by a break, or by the end of the text, allows the caret right after its last
    // visible character.
    if (k < line.end || line.end >= doc.Length()) return k;
    // A wrapped line: the caret stays before its last (usually blank) character.
    return line.end > line.start ? line.end - 1 : line.end;
}

}  // namespace

int RichTextEngine::PositionFromPoint(gfx::Point p) const {
    Impl& m = *m_impl;
    Prepare(m, *this);
    if (m.layout.lines.empty()) return 0;
    Hit h = HitLine(m, p, m_scroll_left / kTwipsPerPixel);
    const LineBox& line = m.layout.lines[h.line];
    if (h.y < 0) return static_cast<int>(line.start);
    if (h.y >= m.layout.height) return TextLength();
    const std::size_t limit = LineLimit(m.doc, line);
    for (std::size_t k = line.start; k < limit; ++k) {
        // The nearer edge wins. For a character between 10 and 20 the middle is 15, so x = 14
        // gives the position before it and x = 15 moves on to the next.
        int mid = (h.edges[k - line.start] + h.edges[k - line.start + 1]) / 2;
        if (h.x < mid) return static_cast<int>(k);
    }
    return static_cast<int>(limit);
}

// The counterpart of PositionFromPoint: the result is relative to the view, with both scroll
// offsets taken off, so it can be negative or lie beyond the view.
gfx::Point RichTextEngine::PointFromPosition(int pos) const {
    Impl& m = *m_impl;
    Prepare(m, *this);
    if (m.layout.lines.empty()) return {0, 0};
    auto p = static_cast<std::size_t>(std::clamp(pos, 0, TextLength()));
    const LineBox& line = m.layout.lines[m.layout.LineOf(p)];
    std::vector<int> edges = m.layout.CharEdges(m.doc, m.fonts, line);
    std::size_t k = std::min<std::size_t>(p - line.start, edges.size() - 1);
    return {edges[k] - m_scroll_left / kTwipsPerPixel, line.y - m.scroll_top_px};
}

// Stricter than PositionFromPoint: the point must lie within the line's height and inside a
// character's cell, so blank space beside or between lines gives 0.
int RichTextEngine::LinkAtPoint(gfx::Point p) const {
    Impl& m = *m_impl;
    Prepare(m, *this);
    if (m.layout.lines.empty()) return 0;
    Hit h = HitLine(m, p, m_scroll_left / kTwipsPerPixel);
    const LineBox& line = m.layout.lines[h.line];
    if (h.y < line.y || h.y >= line.y + line.height) return 0;
    for (std::size_t k = line.start; k < line.end; ++k) {
        if (IsBreakChar(m.doc.text[k])) break;
        if (h.x >= h.edges[k - line.start] && h.x < h.edges[k - line.start + 1]) return m.doc.At(k).link;
    }
    return 0;
}

// ---------------------------------------------------------------- Mouse and keys

void RichTextEngine::MouseDown(gfx::Point p, int shift) {
    Impl& m = *m_impl;
    // Position and link are both read before the selection changes, while the layout and scroll
    // still match what was clicked.
    const int pos = PositionFromPoint(p);
    m_click_link = LinkAtPoint(p);
    // With shift held the anchor stays and the selection spans from it to the click, on either
    // side: anchor 10 and a click at 4 select 6 characters from 4.
    if (shift & 1) {
        std::size_t anchor = m.anchor;
        auto a = std::min<std::size_t>(anchor, static_cast<std::size_t>(pos));
        auto b = std::max<std::size_t>(anchor, static_cast<std::size_t>(pos));
        m.sel_start = a;
        m.sel_length = b - a;
        m.pending_format.reset();
        Notify();
    } else {
        SetSelStart(pos);
    }
    m.dragging = true;
}

void RichTextEngine::MouseMove(gfx::Point p, int buttons) {
    Impl& m = *m_impl;
    // Needs both a drag begun by MouseDown and the button of bit 1 still held.
    if (!m.dragging || !(buttons & 1)) return;
    auto pos = static_cast<std::size_t>(PositionFromPoint(p));
    m.sel_start = std::min(m.anchor, pos);
    m.sel_length = std::max(m.anchor, pos) - m.sel_start;
    m.pending_format.reset();
    Notify();
}

void RichTextEngine::MouseUp(gfx::Point) { m_impl->dragging = false; }

void RichTextEngine::DblClick(gfx::Point p) {
    SelectWord(PositionFromPoint(p));
    // Puts the anchor at the word's start, so a later extension with shift or by dragging grows
    // from there.
    m_impl->anchor = m_impl->sel_start;
}

bool RichTextEngine::KeyDown(int key, int shift) {
    Impl& m = *m_impl;
    // The codes 33 to 40 are Page Up, Page Down, End, Home and the four arrows. Other keys return
    // false and change nothing.
    if (key < 33 || key > 40) return false;
    Prepare(m, *this);
    const bool extend = shift & 1, ctrl = shift & 2;
    const std::size_t len = m.Len();
    const auto& text = m.doc.text;
    // The end that moves is the one away from the anchor. With 5 to 9 selected it is 9 when the
    // anchor is 5, and 5 when the anchor is 9.
    std::size_t active = (m.sel_length && m.anchor == m.sel_start) ? m.SelEnd() : m.sel_start;
    if (!extend) m.anchor = active;
    std::size_t pos = active;
    auto is_space = [&](std::size_t k) { return k < len && IsWordSeparator(text[k]); };
    const int view = std::max(1, m_height / kTwipsPerPixel);
    // Moves by a pixel distance from the top of the present line, keeping the caret's x. Going
    // above the document ends at its start, and going below at its end.
    auto vertical = [&](int dy) {
        if (m.layout.lines.empty()) return;
        const LineBox& line = m.layout.lines[m.layout.LineOf(pos)];
        std::vector<int> edges = m.layout.CharEdges(m.doc, m.fonts, line);
        int x = edges[std::min<std::size_t>(pos - line.start, edges.size() - 1)];
        int y = line.y + dy;
        if (y < 0) {
            pos = 0;
            return;
        }
        if (y >= m.layout.height) {
            pos = len;
            return;
        }
        // PositionFromPoint adds the scroll offsets back. The two cancel because Prepare at the
        // top has already emptied the pending queue, so the scroll position does not change in
        // between.
        pos = static_cast<std::size_t>(PositionFromPoint({x - m_scroll_left / kTwipsPerPixel, y - m.scroll_top_px}));
    };
    switch (key) {
        case 37:  // left
            if (ctrl) {
                while (pos > 0 && is_space(pos - 1)) --pos;
                while (pos > 0 && !is_space(pos - 1)) --pos;
            } else if (pos > 0) {
                --pos;
                // A carriage return and line feed pair counts as one step, so the caret does not
                // stop between them.
                if (pos > 0 && text[pos] == U'\n' && text[pos - 1] == U'\r') --pos;
            }
            break;
        case 39:  // right
            if (ctrl) {
                while (pos < len && !is_space(pos)) ++pos;
                while (pos < len && is_space(pos)) ++pos;
            } else if (pos < len) {
                // Passes a whole paragraph break at once; the floor of 1 makes the caret advance
                // where BreakLength gives 0.
                pos += std::max<std::size_t>(1, m.doc.BreakLength(pos));
            }
            break;
        // One pixel above the line's top is enough to land in the line before, whatever its
        // height.
        case 38: vertical(-1); break;
        case 40: {
            const LineBox& line = m.layout.lines.empty() ? LineBox{} : m.layout.lines[m.layout.LineOf(pos)];
            vertical(line.height);
            break;
        }
        case 33: vertical(-view); break;
        case 34: vertical(view); break;
        case 36:
            pos = ctrl || m.layout.lines.empty() ? 0 : m.layout.lines[m.layout.LineOf(pos)].start;
            break;
        case 35:
            // LineLimit keeps the caret on a wrapped line, whose end offset is already the start
            // of the next one.
            pos = ctrl || m.layout.lines.empty() ? len : LineLimit(m.doc, m.layout.lines[m.layout.LineOf(pos)]);
            break;
    }
    pos = std::min(pos, len);
    if (extend) {
        m.sel_start = std::min(m.anchor, pos);
        m.sel_length = std::max(m.anchor, pos) - m.sel_start;
        // Queues the moving end, not the start of the selection, so that the view follows the
        // caret while a selection grows downwards.
        m.pending_visible.push_back(pos);
    } else {
        SetSelStart(static_cast<int>(pos));
    }
    m.pending_format.reset();
    Notify();
    return true;
}

}  // namespace vek::richtext
