// The TextBox control.
#include "platform/forms/TextBox.h"

#include <algorithm>

#include "platform/base/VbError.h"
#include "platform/forms/detail/TextLayout.h"

namespace vek::forms {
namespace {

// Keeps a text, a caret and a selection in step, and turns keys, mouse presses and property calls
// into changes of them. Positions count characters while the text is held as UTF-8 bytes, so they
// are converted before the string is cut. Typing, erasing and SelText meet in ReplaceSelection,
// and caret moves in MoveCaret. The caret is not stored: it is the end of the selection opposite
// m_anchor. Painting and hit testing both measure the string from Shown. MeasureDc lends one
// shared drawing context for measuring outside a paint and sets the font on each call.
gfx::Dc& MeasureDc(const gfx::Font& font) {
    static gfx::Bitmap scratch(1, 1);
    static gfx::Dc dc(scratch);
    dc.SetFont(font);
    return dc;
}

// Windows-1252 code to the character it stands for.
char32_t FromAnsi(int code) {
    static const char32_t kHigh[32] = {0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D, 0x017D, 0x8F,
                                       0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178};
    // The table covers 0x80 to 0x9F; other codes already equal their code point, such as 0xE9.
    if (code >= 0x80 && code < 0xA0) return kHigh[code - 0x80];
    return static_cast<char32_t>(code);
}

}  // namespace

TextBox::TextBox() : Control("TextBox") {
    SetBounds(gfx::Rect::FromXYWH(0, 0, 100, 21));
    SetBackColor(vbWindowBackground);
    SetForeColor(vbWindowText);
    SetMousePointer(vbDefault);
}

int TextBox::Length() const { return static_cast<int>(detail::Utf8Length(m_text)); }

void TextBox::SetText(std::string text) {
    // A limit of 0 means no limit. The cut is made at a character's byte offset, so a multi-byte
    // character is not split.
    if (m_max_length > 0 && static_cast<int>(detail::Utf8Length(text)) > m_max_length) {
        text.resize(detail::Utf8Offset(text, static_cast<std::size_t>(m_max_length)));
    }
    // Compared before the move below, which gives the old text away.
    bool changed = text != m_text;
    m_text = std::move(text);
    // The caret keeps its place unless the new text is shorter, then it goes to the end.
    m_sel_start = std::min(m_sel_start, Length());
    m_sel_length = 0;
    m_anchor = m_sel_start;
    Invalidate();
    // Raised last, so a handler that reads or sets the text finds the selection already
    // consistent.
    if (changed) RaiseChange();
}

void TextBox::SetSelStart(int start) {
    if (start < 0) throw VbError(vberr::kInvalidPropertyValue, Name(), "Invalid property value");
    m_sel_start = std::min(start, Length());
    m_sel_length = 0;
    m_anchor = m_sel_start;
    Invalidate();
}

void TextBox::SetSelLength(int length) {
    if (length < 0) throw VbError(vberr::kInvalidPropertyValue, Name(), "Invalid property value");
    // Cut to what follows the start: with 10 characters and a start of 6, asking for 9 selects 4.
    m_sel_length = std::min(length, Length() - m_sel_start);
    // With the anchor at the start, the caret counts as being at the end of the selection.
    m_anchor = m_sel_start;
    Invalidate();
}

std::string TextBox::SelText() const {
    // In "aéb" with start 1 and length 1 the byte offsets are 1 and 3, so both bytes of the é are
    // taken.
    std::size_t b = detail::Utf8Offset(m_text, static_cast<std::size_t>(m_sel_start));
    std::size_t e = detail::Utf8Offset(m_text, static_cast<std::size_t>(m_sel_start + m_sel_length));
    return m_text.substr(b, e - b);
}

void TextBox::SetSelText(const std::string& text) { ReplaceSelection(text); }

void TextBox::ReplaceSelection(const std::string& text) {
    std::string insert = text;
    if (m_max_length > 0) {
        // The selected characters are about to go, so they count as free: with a limit of 10, 10
        // characters and 3 of them selected, there is room for 3.
        int room = m_max_length - (Length() - m_sel_length);
        if (room <= 0) return;
        if (static_cast<int>(detail::Utf8Length(insert)) > room) {
            insert.resize(detail::Utf8Offset(insert, static_cast<std::size_t>(room)));
        }
    }
    // Both offsets are needed before the replace, since they are counted in the old text.
    std::size_t b = detail::Utf8Offset(m_text, static_cast<std::size_t>(m_sel_start));
    std::size_t e = detail::Utf8Offset(m_text, static_cast<std::size_t>(m_sel_start + m_sel_length));
    m_text.replace(b, e - b, insert);
    // The caret ends up behind the inserted text: typing one character over a selection that
    // starts at 4 leaves it at 5.
    m_sel_start += static_cast<int>(detail::Utf8Length(insert));
    m_sel_length = 0;
    m_anchor = m_sel_start;
    Invalidate();
    RaiseChange();
}

void TextBox::RaiseChange() {
    if (Change) {
        // Holds the control while the handler runs, in case the handler drops the last other
        // reference to it. The hold ends with this function, so callers make this their last use
        // of the control.
        std::shared_ptr<Control> protector = weak_from_this().lock();
        Change();
    }
}

void TextBox::MoveCaret(int to, bool extend) {
    // Callers may pass a position one step outside the text, as the arrow keys do at either end.
    to = std::clamp(to, 0, Length());
    if (extend) {
        // The start is the lower end whichever way the caret went. With the anchor at 5, moving to
        // 2 gives start 2 and length 3, and moving to 8 gives start 5 and length 3.
        m_sel_start = std::min(m_anchor, to);
        m_sel_length = std::abs(to - m_anchor);
    } else {
        m_sel_start = to;
        m_sel_length = 0;
        m_anchor = to;
    }
    Invalidate();
}

void TextBox::KeyDownEvent(ControlEvent& e) {
    Control::KeyDownEvent(e);
    // Tested after the base class has had the event: a key that is 0 by then does nothing here.
    if (e.key == 0) return;
    bool shift = (e.shift & vbShiftMask) != 0;
    // Finds the moving end. If the selection starts at the anchor the caret is at its end,
    // otherwise at its start.
    int caret = m_sel_start == m_anchor ? m_sel_start + m_sel_length : m_sel_start;
    switch (e.key) {
        case vbKeyLeft:
            // A plain arrow with text selected drops the selection and puts the caret on that side
            // of it, without a further step.
            if (!shift && m_sel_length > 0) MoveCaret(m_sel_start, false);
            else MoveCaret(caret - 1, shift);
            break;
        case vbKeyRight:
            if (!shift && m_sel_length > 0) MoveCaret(m_sel_start + m_sel_length, false);
            else MoveCaret(caret + 1, shift);
            break;
        case vbKeyHome: MoveCaret(0, shift); break;
        case vbKeyEnd: MoveCaret(Length(), shift); break;
        case vbKeyDelete:
            // Locked refuses the edit here, while the caret keys above go on working.
            if (m_locked) break;
            // With nothing selected, the character after the caret is selected first, so both
            // cases erase through the same replace.
            if (m_sel_length == 0 && m_sel_start < Length()) m_sel_length = 1;
            ReplaceSelection("");
            break;
        default: break;
    }
}

void TextBox::KeyPressEvent(ControlEvent& e) {
    Control::KeyPressEvent(e);
    // Read after the base class has run, so a key it changed is the one typed.
    int key = e.key;
    if (key == 0 || m_locked) return;
    if (key == vbKeyBack) {
        // The mirror of Delete: selects the character before the caret. The anchor lags behind for
        // a moment, and ReplaceSelection sets it again.
        if (m_sel_length == 0 && m_sel_start > 0) {
            --m_sel_start;
            m_sel_length = 1;
        }
        ReplaceSelection("");
        return;
    }
    if (key == vbKeyReturn) {
        if (m_multi_line) ReplaceSelection("\r\n");
        return;
    }
    if (key < 32) return;  // other control characters type nothing
    // The key code becomes a Unicode character and then one to three UTF-8 bytes, but counts as
    // one character against MaxLength.
    ReplaceSelection(detail::Utf8Encode(FromAnsi(key)));
}

std::string TextBox::Shown() const {
    if (m_password_char.empty()) return m_text;
    std::string s;
    // One mask per character of the text, so with a one-character mask a position means the same
    // in the masked string as in m_text.
    for (int i = 0; i < Length(); ++i) s += m_password_char;
    return s;
}

// Measures the text up to and including each character in turn and returns the first position
// whose midpoint lies right of x. For a character from 10 to 18, x = 13 gives the position before
// it and x = 14 goes on to the next. Past the last midpoint the result is the end of the text.
int TextBox::CharAt(int x) const {
    gfx::Dc& dc = MeasureDc(Font());
    std::string shown = Shown();
    int n = Length();
    for (int i = 0; i < n; ++i) {
        int left = dc.MeasureText(shown.substr(0, detail::Utf8Offset(shown, static_cast<std::size_t>(i)))).cx;
        int right = dc.MeasureText(shown.substr(0, detail::Utf8Offset(shown, static_cast<std::size_t>(i + 1)))).cx;
        if (x < (left + right) / 2) return i;
    }
    return n;
}

void TextBox::MouseDownEvent(ControlEvent& e) {
    // Takes off the one-pixel margin and adds back the sideways scroll that PaintEvent applies.
    // With Shift the anchor stays and the selection grows to the click.
    if (e.button == vbLeftButton) MoveCaret(CharAt(e.pos.x - 1 + m_scroll_x), (e.shift & vbShiftMask) != 0);
    Control::MouseDownEvent(e);
}

void TextBox::PaintEvent(gfx::Dc& dc) {
    int w = Bounds().Width(), h = Bounds().Height();
    int inset = ClientInset();
    dc.FillRect({0, 0, w, h}, gfx::ResolveColor(IsEnabledInTree() ? BackColor() : vbButtonFace));
    if (m_border_style) {
        dc.FillRect({0, 0, w, 1}, gfx::ResolveColor(vbButtonShadow));
        dc.FillRect({0, 0, 1, h}, gfx::ResolveColor(vbButtonShadow));
        dc.FillRect({1, 1, w - 1, 2}, gfx::ResolveColor(vb3DDKShadow));
        dc.FillRect({1, 1, 2, h - 1}, gfx::ResolveColor(vb3DDKShadow));
        // Drawn after the shadows, so the highlight takes the bottom left and top right corner
        // pixels.
        dc.FillRect({0, h - 1, w, h}, gfx::ResolveColor(vb3DHighlight));
        dc.FillRect({w - 1, 0, w, h}, gfx::ResolveColor(vb3DHighlight));
    }
    // Must come before any measuring below, and before PaintLines, which relies on the font set
    // here.
    dc.SetFont(Font());
    std::string shown = Shown();
    // Multi-line text without a line feed takes the single-line path, including its sideways
    // scroll.
    if (m_multi_line && shown.find('\n') != std::string::npos) {
        PaintLines(dc, shown);
        return;
    }
    auto width_to = [&](int chars) {
        return dc.MeasureText(shown.substr(0, detail::Utf8Offset(shown, static_cast<std::size_t>(chars)))).cx;
    };
    int caret = m_sel_start == m_anchor ? m_sel_start + m_sel_length : m_sel_start;
    int caret_x = width_to(caret);
    // The inset and a one-pixel margin come off each side: a width of 100 with a border leaves 94.
    // A caret at 120 then scrolls the text by 26.
    int room = w - 2 * inset - 2;
    // Scroll sideways so the caret stays in view.
    if (caret_x - m_scroll_x > room) m_scroll_x = caret_x - room;
    // The caret can also lie left of the view, as after Home; the scroll then comes back to it.
    if (caret_x < m_scroll_x) m_scroll_x = caret_x;
    int x0 = inset + 1 - m_scroll_x;
    int y0 = inset + 1;
    gfx::Color fore = gfx::ResolveColor(IsEnabledInTree() ? ForeColor() : vbGrayText);
    dc.TextOut(x0, y0, shown, fore);
    int text_h = dc.Metrics().height;
    if (m_sel_length > 0 && HasFocus()) {
        int sx = width_to(m_sel_start);
        int ex = width_to(m_sel_start + m_sel_length);
        std::size_t b = detail::Utf8Offset(shown, static_cast<std::size_t>(m_sel_start));
        std::size_t e = detail::Utf8Offset(shown, static_cast<std::size_t>(m_sel_start + m_sel_length));
        // Painted over the text already drawn, so the selected part has to be drawn again on top
        // in its own colour.
        dc.FillRect({x0 + sx, y0, x0 + ex, y0 + text_h}, gfx::ResolveColor(vbHighlight));
        dc.TextOut(x0 + sx, y0, std::string_view(shown).substr(b, e - b), gfx::ResolveColor(vbHighlightText));
    } else if (HasFocus()) {
        dc.FillRect({x0 + caret_x, y0, x0 + caret_x + 1, y0 + text_h}, fore);
    }
}

void TextBox::PaintLines(gfx::Dc& dc, const std::string& shown) {
    // One line below the other, broken at each line feed (a carriage return before it is
    // part of the break); the selection and the caret are drawn on the lines they touch.
    const int inset = ClientInset();
    const int text_h = dc.Metrics().height;
    const gfx::Color fore = gfx::ResolveColor(IsEnabledInTree() ? ForeColor() : vbGrayText);
    const int caret = m_sel_start == m_anchor ? m_sel_start + m_sel_length : m_sel_start;
    const int sel_begin = m_sel_start, sel_end = m_sel_start + m_sel_length;
    int first_char = 0;  // characters before the line
    int y = inset + 1;
    std::size_t pos = 0;
    // The test includes the size itself, so text that ends in a line feed still gets an empty last
    // line where the caret can stand.
    while (pos <= shown.size()) {
        std::size_t lf = shown.find('\n', pos);
        std::size_t end = lf == std::string::npos ? shown.size() : lf;
        std::size_t text_end = end > pos && shown[end - 1] == '\r' ? end - 1 : end;
        std::string_view line = std::string_view(shown).substr(pos, text_end - pos);
        const int chars = static_cast<int>(detail::Utf8Length(line));
        const int x0 = inset + 1;
        dc.TextOut(x0, y, line, fore);
        auto width_to = [&](int n) {
            return dc.MeasureText(line.substr(0, detail::Utf8Offset(line, static_cast<std::size_t>(n)))).cx;
        };
        if (HasFocus()) {
            // Cuts the selection to this line. In "ab\r\ncd" a selection from 1 to 5 gives 1 to 2
            // on the first line and, with 4 characters before it, 0 to 1 on the second.
            const int b = std::clamp(sel_begin - first_char, 0, chars);
            const int e = std::clamp(sel_end - first_char, 0, chars);
            if (m_sel_length > 0 && b < e) {
                const std::size_t ob = detail::Utf8Offset(line, static_cast<std::size_t>(b));
                const std::size_t oe = detail::Utf8Offset(line, static_cast<std::size_t>(e));
                dc.FillRect({x0 + width_to(b), y, x0 + width_to(e), y + text_h}, gfx::ResolveColor(vbHighlight));
                dc.TextOut(x0 + width_to(b), y, line.substr(ob, oe - ob), gfx::ResolveColor(vbHighlightText));
            } else if (m_sel_length == 0 && caret >= first_char && caret <= first_char + chars) {
                const int cx = x0 + width_to(caret - first_char);
                dc.FillRect({cx, y, cx + 1, y + text_h}, fore);
            }
        }
        if (lf == std::string::npos) break;
        // Counts the line break too, since positions do: "ab\r\n" moves first_char on by 4.
        first_char += static_cast<int>(detail::Utf8Length(std::string_view(shown).substr(pos, lf + 1 - pos)));
        pos = lf + 1;
        y += text_h;
    }
}

void TextBox::CopyFrom(const Control& other) {
    Control::CopyFrom(other);
    // Another kind of control gives just what the base class copies. The text is assigned
    // directly, so no Change is raised.
    if (auto* o = dynamic_cast<const TextBox*>(&other)) {
        m_text = o->m_text;
        m_max_length = o->m_max_length;
        m_multi_line = o->m_multi_line;
        m_locked = o->m_locked;
        m_border_style = o->m_border_style;
        m_password_char = o->m_password_char;
    }
}

bool TextBox::GetProperty(std::string_view n, Variant& out) {
    if (SameName(n, "Text")) { out = m_text; return true; }
    if (SameName(n, "SelStart")) { out = std::int64_t{m_sel_start}; return true; }
    if (SameName(n, "SelLength")) { out = std::int64_t{m_sel_length}; return true; }
    if (SameName(n, "SelText")) { out = SelText(); return true; }
    if (SameName(n, "MaxLength")) { out = std::int64_t{m_max_length}; return true; }
    return Control::GetProperty(n, out);
}

// Goes through the setters, so their limits, errors and Change apply to lookups by name as well.
bool TextBox::SetProperty(std::string_view n, const Variant& v) {
    if (SameName(n, "Text")) { SetText(CStr(v)); return true; }
    if (SameName(n, "SelStart")) { SetSelStart(static_cast<int>(CLng(v))); return true; }
    if (SameName(n, "SelLength")) { SetSelLength(static_cast<int>(CLng(v))); return true; }
    if (SameName(n, "SelText")) { SetSelText(CStr(v)); return true; }
    if (SameName(n, "MaxLength")) { SetMaxLength(static_cast<int>(CLng(v))); return true; }
    return Control::SetProperty(n, v);
}

}  // namespace vek::forms
