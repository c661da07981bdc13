// The CheckBox control.
#include "platform/forms/CheckBox.h"

#include "platform/base/VbError.h"
#include "platform/forms/detail/TextLayout.h"

namespace vek::forms {

// Keeps a three-state value and paints it as a sunken square with a tick and a caption. Mouse
// clicks and the Space key both go through Toggle to SetValue, which checks the range, asks for a
// repaint and raises Click; writes by property name take the same path. CopyFrom sets the value
// directly instead. The pressed flag only changes how the square is painted between press and
// release and has no say in the value.
CheckBox::CheckBox() : Control("CheckBox") { SetBounds(gfx::Rect::FromXYWH(0, 0, 81, 17)); }

void CheckBox::SetCaption(std::string caption) {
    m_caption = std::move(caption);
    Invalidate();
}

void CheckBox::SetValue(int value) {
    if (value < vbUnchecked || value > vbGrayed) throw VbError(vberr::kInvalidPropertyValue, Name(), "Invalid property value");
    // Leaving here when nothing changes keeps a Click handler that writes the same value back from
    // calling itself without end.
    if (value == m_value) return;
    // Stored before Click runs, so the handler reads the new value.
    m_value = value;
    Invalidate();
    if (Click) Click();
}

void CheckBox::Toggle() { SetValue(m_value == vbUnchecked ? vbChecked : vbUnchecked); }

void CheckBox::MouseDownEvent(ControlEvent& e) {
    if (e.button == vbLeftButton) {
        m_pressed = true;
        Invalidate();
    }
    Control::MouseDownEvent(e);
}

void CheckBox::MouseUpEvent(ControlEvent& e) {
    if (e.button == vbLeftButton && m_pressed) {
        m_pressed = false;
        Invalidate();
    }
    Control::MouseUpEvent(e);
}

void CheckBox::ClickEvent(ControlEvent&) {
    // A click of the mouse changes the value, and the change raises Click.
    Toggle();
}

void CheckBox::KeyUpEvent(ControlEvent& e) {
    Control::KeyUpEvent(e);
    // The base handles the key first, so the value changes and Click runs only after that.
    if (e.key == vbKeySpace) Toggle();
}

void CheckBox::PaintEvent(gfx::Dc& dc) {
    const int w = Bounds().Width(), h = Bounds().Height();
    dc.FillRect({0, 0, w, h}, gfx::ResolveColor(BackColor()));
    // Centres the square: at the default height of 17 this gives (17 - 13) / 2 = 2.
    const int top = (h - kLatoCasella) / 2;
    const gfx::Rect casella = gfx::Rect::FromXYWH(0, top, kLatoCasella, kLatoCasella);
    const bool enabled = IsEnabledInTree();
    gfx::Color fondo = gfx::ResolveColor(m_value == vbGrayed || m_pressed || !enabled ? vbButtonFace : vbWindowBackground);
    dc.FillRect(casella, fondo);
    // A sunken edge: shadow and dark lines above and left, light ones below and right.
    const gfx::Color shadow = gfx::ResolveColor(vbButtonShadow), dark = gfx::ResolveColor(vb3DDKShadow);
    const gfx::Color light = gfx::ResolveColor(vb3DHighlight), face = gfx::ResolveColor(vbButtonFace);
    const int l = casella.left, t = casella.top, r = casella.right, b = casella.bottom;
    // Rectangles leave out their right and bottom edges. These lines stop a pixel short, so the
    // top-right and bottom-left corners belong to the light lines.
    dc.FillRect({l, t, r - 1, t + 1}, shadow);
    dc.FillRect({l, t, l + 1, b - 1}, shadow);
    dc.FillRect({l + 1, t + 1, r - 2, t + 2}, dark);
    dc.FillRect({l + 1, t + 1, l + 2, b - 2}, dark);
    dc.FillRect({l, b - 1, r, b}, light);
    dc.FillRect({r - 1, t, r, b}, light);
    dc.FillRect({l + 1, b - 2, r - 1, b - 1}, face);
    dc.FillRect({r - 2, t + 1, r - 1, b - 1}, face);
    if (m_value != vbUnchecked) {
        // The tick: a short stroke down and a long one up, three pixels thick.
        gfx::Color segno = gfx::ResolveColor(m_value == vbGrayed || !enabled ? vbGrayText : vbWindowText);
        // Each pass repeats both strokes one pixel lower. With t at 2 the first runs from (3, 7)
        // to (5, 9) and on to (10, 4).
        for (int k = 0; k < 3; ++k) {
            dc.Line(l + 3, t + 5 + k, l + 5, t + 7 + k, segno);
            dc.Line(l + 5, t + 7 + k, l + 10, t + 2 + k, segno);
        }
    }
    if (!m_caption.empty()) {
        dc.SetFont(Font());
        std::string caption = detail::StripMnemonic(m_caption);
        gfx::Size ts = dc.MeasureText(caption);
        dc.TextOut(kLatoCasella + 4, (h - ts.cy) / 2, caption,
                   gfx::ResolveColor(enabled ? ForeColor() : vbGrayText));
        if (HasFocus()) {
            // Starts one pixel left of the text and is two wider, which leaves a pixel on either
            // side.
            dc.FrameRect(gfx::Rect::FromXYWH(kLatoCasella + 3, (h - ts.cy) / 2, ts.cx + 2, ts.cy),
                         gfx::ResolveColor(vbButtonText), 1, gfx::PenStyle::Dot);
        }
    }
}

void CheckBox::CopyFrom(const Control& other) {
    Control::CopyFrom(other);
    if (auto* o = dynamic_cast<const CheckBox*>(&other)) {
        // The fields are set directly because the setter would raise Click on the copy.
        m_caption = o->m_caption;
        m_value = o->m_value;
    }
}

bool CheckBox::GetProperty(std::string_view n, Variant& out) {
    if (SameName(n, "Caption")) { out = m_caption; return true; }
    if (SameName(n, "Value")) { out = static_cast<std::int64_t>(m_value); return true; }
    return Control::GetProperty(n, out);
}

bool CheckBox::SetProperty(std::string_view n, const Variant& v) {
    if (SameName(n, "Caption")) { SetCaption(CStr(v)); return true; }
    if (SameName(n, "Value")) { SetValue(static_cast<int>(CLng(v))); return true; }
    return Control::SetProperty(n, v);
}

}  // namespace vek::forms
