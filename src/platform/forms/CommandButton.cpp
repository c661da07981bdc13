// The CommandButton control.
#include "platform/forms/CommandButton.h"

#include "platform/forms/Form.h"
#include "platform/forms/detail/TextLayout.h"

namespace vek::forms {

// Draws and runs a push button whose look depends on two flags. A left press sets both flags,
// moving the mouse changes just the inside flag, and the release clears both; PaintEvent draws the
// button sunken while both are set. A release of Space dispatches a Click, while the mouse
// handlers here keep the pressed look and pass the event on. Default and cancel roles are stored
// in the parent form, not in the button.
CommandButton::CommandButton() : Control("CommandButton") { SetBounds(gfx::Rect::FromXYWH(0, 0, 81, 25)); }

void CommandButton::SetCaption(std::string caption) {
    m_caption = std::move(caption);
    Invalidate();
}

// Does nothing while the button has no parent form, so add the button to its form first.
void CommandButton::SetDefault(bool on) {
    if (Form* f = ParentForm()) f->SetDefaultButton(on ? this : nullptr);
}

void CommandButton::SetCancel(bool on) {
    if (Form* f = ParentForm()) f->SetCancelButton(on ? this : nullptr);
}

void CommandButton::MouseDownEvent(ControlEvent& e) {
    if (e.button == vbLeftButton) {
        m_pressed = true;
        m_pressed_inside = true;
        Invalidate();
    }
    Control::MouseDownEvent(e);
}

void CommandButton::MouseMoveEvent(ControlEvent& e) {
    if (m_pressed) {
        // The rectangle is in the button's own pixels, like e.pos. Comparing with the last state
        // repaints on crossing the edge, not on each move.
        bool inside = gfx::Rect{0, 0, Bounds().Width(), Bounds().Height()}.Contains(e.pos);
        if (inside != m_pressed_inside) {
            m_pressed_inside = inside;
            Invalidate();
        }
    }
    Control::MouseMoveEvent(e);
}

void CommandButton::MouseUpEvent(ControlEvent& e) {
    if (e.button == vbLeftButton && m_pressed) {
        m_pressed = false;
        m_pressed_inside = false;
        Invalidate();
    }
    Control::MouseUpEvent(e);
}

void CommandButton::KeyUpEvent(ControlEvent& e) {
    // The KeyUp handler runs first. Dispatch then checks the state again, so a handler that
    // disables or hides the button stops the Click.
    Control::KeyUpEvent(e);
    if (e.key == vbKeySpace) {
        ControlEvent click;
        click.type = ControlEvent::Type::Click;
        Dispatch(click);
    }
}

void CommandButton::PaintEvent(gfx::Dc& dc) {
    int w = Bounds().Width(), h = Bounds().Height();
    bool down = m_pressed && m_pressed_inside;
    dc.FillRect({0, 0, w, h}, gfx::ResolveColor(BackColor()));
    gfx::Color light = gfx::ResolveColor(vb3DHighlight);
    gfx::Color shadow = gfx::ResolveColor(vbButtonShadow);
    gfx::Color dark = gfx::ResolveColor(vb3DDKShadow);
    Form* form = ParentForm();
    bool is_default = form && form->DefaultButton() == this;
    gfx::Rect r{0, 0, w, h};
    // The extra dark frame takes the outermost pixel, so the raised edge moves in by one.
    if (is_default || HasFocus()) {
        dc.FrameRect(r, dark);
        r = {1, 1, w - 1, h - 1};
    }
    if (down) {
        dc.FrameRect(r, shadow);
    } else {
        // The light lines stop one pixel short, leaving the far corners to the dark lines.
        dc.FillRect({r.left, r.top, r.right - 1, r.top + 1}, light);
        dc.FillRect({r.left, r.top, r.left + 1, r.bottom - 1}, light);
        dc.FillRect({r.left, r.bottom - 1, r.right, r.bottom}, dark);
        dc.FillRect({r.right - 1, r.top, r.right, r.bottom}, dark);
        dc.FillRect({r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1}, shadow);
        dc.FillRect({r.right - 2, r.top + 1, r.right - 1, r.bottom - 1}, shadow);
    }
    dc.SetFont(Font());
    std::string caption = detail::StripMnemonic(m_caption);
    gfx::Size ts = dc.MeasureText(caption);
    // Centres the text, one pixel lower and further right when sunken: a 41-pixel caption in an
    // 81-pixel button starts at 20, or 21 when down.
    int x = (w - ts.cx) / 2 + (down ? 1 : 0);
    int y = (h - ts.cy) / 2 + (down ? 1 : 0);
    dc.TextOut(x, y, caption, gfx::ResolveColor(IsEnabledInTree() ? ForeColor() : vbGrayText));
    if (HasFocus()) dc.FrameRect({4, 4, w - 4, h - 4}, gfx::ResolveColor(vbButtonText), 1, gfx::PenStyle::Dot);
}

void CommandButton::CopyFrom(const Control& other) {
    Control::CopyFrom(other);
    if (auto* o = dynamic_cast<const CommandButton*>(&other)) m_caption = o->m_caption;
}

bool CommandButton::GetProperty(std::string_view n, Variant& out) {
    if (SameName(n, "Caption")) { out = m_caption; return true; }
    return Control::GetProperty(n, out);
}

bool CommandButton::SetProperty(std::string_view n, const Variant& v) {
    if (SameName(n, "Caption")) { SetCaption(CStr(v)); return true; }
    return Control::SetProperty(n, v);
}

}  // namespace vek::forms
