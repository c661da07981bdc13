// The Label control.
#include "platform/forms/Label.h"

#include <algorithm>

#include "platform/forms/detail/TextLayout.h"

namespace vek::forms {
namespace {

// Keeps a caption, sizes the label to it when auto size is on, and paints it line by line. Changes
// of caption, wrapping or mnemonic go through Fit, which measures the text and sets the bounds;
// painting then asks Lines for the same line breaks. Both measure on one shared scratch Dc, whose
// font is set again at each request, so the reference serves only until the next one.
gfx::Dc& MeasureDc(const gfx::Font& font) {
    static gfx::Bitmap scratch(1, 1);
    static gfx::Dc dc(scratch);
    dc.SetFont(font);
    return dc;
}

}  // namespace

Label::Label() : Control("Label") { SetBounds(gfx::Rect::FromXYWH(0, 0, 65, 17)); }

void Label::SetCaption(std::string caption) {
    // An unchanged caption causes neither a resize nor a repaint.
    if (caption == m_caption) return;
    m_caption = std::move(caption);
    Fit();
    Invalidate();
}

void Label::SetAutoSize(bool on) {
    m_auto_size = on;
    Fit();
}

void Label::SetWordWrap(bool on) {
    m_word_wrap = on;
    Fit();
    Invalidate();
}

void Label::SetAlignment(int alignment) {
    m_alignment = alignment;
    Invalidate();
}

void Label::SetBackStyle(int style) {
    m_back_style = style;
    Invalidate();
}

void Label::SetBorderStyle(int style) {
    m_border_style = style;
    Invalidate();
}

void Label::SetUseMnemonic(bool on) {
    m_use_mnemonic = on;
    Fit();
    Invalidate();
}

std::vector<std::string> Label::Lines() const {
    std::string text = m_use_mnemonic ? detail::StripMnemonic(m_caption) : m_caption;
    gfx::Dc& dc = MeasureDc(Font());
    // The border takes one pixel on each side, so a bordered label 65 wide wraps at 63.
    int width = Bounds().Width() - (m_border_style ? 2 : 0);
    // Fit passes the same -1 in this mode; the two must agree, or the painted lines would differ
    // from those the bounds were measured for.
    if (m_auto_size && !m_word_wrap) width = -1;
    return detail::WrapText(text, width, [&](std::string_view s) { return dc.MeasureText(s).cx; });
}

void Label::Fit() {
    if (!m_auto_size) return;
    std::string text = m_use_mnemonic ? detail::StripMnemonic(m_caption) : m_caption;
    gfx::Dc& dc = MeasureDc(Font());
    int line_height = dc.Metrics().height;
    int border = m_border_style ? 2 : 0;
    gfx::Rect b = Bounds();
    if (m_word_wrap) {
        auto lines = detail::WrapText(text, b.Width() - border, [&](std::string_view s) { return dc.MeasureText(s).cx; });
        // Wrapping keeps the width and changes only the height: three lines of 13 pixels with a
        // border give 3 * 13 + 2 = 41.
        SetBounds({b.left, b.top, b.right, b.top + static_cast<int>(lines.size()) * line_height + border});
    } else {
        auto lines = detail::WrapText(text, -1, [&](std::string_view s) { return dc.MeasureText(s).cx; });
        int widest = 0;
        for (const auto& l : lines) widest = std::max(widest, dc.MeasureText(l).cx);
        // The top-left corner stays put whatever the alignment, so the label grows or shrinks at
        // its right and bottom edges.
        SetBounds({b.left, b.top, b.left + widest + border, b.top + static_cast<int>(lines.size()) * line_height + border});
    }
}

void Label::PaintEvent(gfx::Dc& dc) {
    int w = Bounds().Width(), h = Bounds().Height();
    if (m_back_style == vbOpaque) dc.FillRect({0, 0, w, h}, gfx::ResolveColor(BackColor()));
    int border = 0;
    if (m_border_style) {
        dc.FrameRect({0, 0, w, h}, gfx::ResolveColor(vbWindowFrame));
        border = 1;
    }
    dc.SetFont(Font());
    int line_height = dc.Metrics().height;
    // Only the label's own Enabled greys its text: a label on a disabled form (the wait
    // window takes no input) draws in its colour, as the old toolkit drew it.
    gfx::Color fore = gfx::ResolveColor(Enabled() ? ForeColor() : vbGrayText);
    int y = border;
    for (const std::string& line : Lines()) {
        int tw = dc.MeasureText(line).cx;
        int x = border;
        if (m_alignment == vbRightJustify) x = w - border - tw;
        else if (m_alignment == vbCenter) x = (w - tw) / 2;
        dc.TextOut(x, y, line, fore);
        y += line_height;
        // Tested after drawing, so a line that only partly fits is still drawn: with h 17 and
        // lines of 13, those at 0 and 13 appear and the loop ends at 26.
        if (y >= h) break;
    }
}

// Fields are assigned directly, not through the setters, so no Fit runs here; a source that is no
// Label gives only its Control part.
void Label::CopyFrom(const Control& other) {
    Control::CopyFrom(other);
    if (auto* o = dynamic_cast<const Label*>(&other)) {
        m_caption = o->m_caption;
        m_auto_size = o->m_auto_size;
        m_word_wrap = o->m_word_wrap;
        m_alignment = o->m_alignment;
        m_back_style = o->m_back_style;
        m_border_style = o->m_border_style;
        m_use_mnemonic = o->m_use_mnemonic;
    }
}

bool Label::GetProperty(std::string_view n, Variant& out) {
    if (SameName(n, "Caption")) { out = m_caption; return true; }
    if (SameName(n, "AutoSize")) { out = m_auto_size; return true; }
    if (SameName(n, "WordWrap")) { out = m_word_wrap; return true; }
    if (SameName(n, "Alignment")) { out = std::int64_t{m_alignment}; return true; }
    if (SameName(n, "BackStyle")) { out = std::int64_t{m_back_style}; return true; }
    return Control::GetProperty(n, out);
}

// Goes through the setters, so a value set by name resizes and repaints just as a direct call
// does.
bool Label::SetProperty(std::string_view n, const Variant& v) {
    if (SameName(n, "Caption")) { SetCaption(CStr(v)); return true; }
    if (SameName(n, "AutoSize")) { SetAutoSize(CBool(v)); return true; }
    if (SameName(n, "WordWrap")) { SetWordWrap(CBool(v)); return true; }
    if (SameName(n, "Alignment")) { SetAlignment(static_cast<int>(CLng(v))); return true; }
    if (SameName(n, "BackStyle")) { SetBackStyle(static_cast<int>(CLng(v))); return true; }
    return Control::SetProperty(n, v);
}

}  // namespace vek::forms
