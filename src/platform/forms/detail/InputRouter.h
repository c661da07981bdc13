// Routes raw input to controls: the pointer to the control under it (or the one that
// holds the capture since a button went down), keys to the active form's focused
// control (through the form first when KeyPreview is set). It raises Click on a release
// inside the control that was pressed, DblClick on a quick second press, and MouseEnter
// and MouseLeave as the control under the pointer changes.
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "platform/display/Display.h"
#include "platform/forms/Control.h"

namespace vek::forms {
class Application;
}

namespace vek::forms::detail {

class InputRouter {
public:
    explicit InputRouter(Application& app) : m_app(app) {}
    void Handle(const display::InputEvent& event);

    gfx::Point Pointer() const { return m_pointer; }
    int Buttons() const { return m_buttons; }
    bool IsKeyDown(int key) const;
    Control* Capture() const { return m_capture.lock().get(); }
    void SetCapture(Control* control);
    Control* Hover() const { return m_hover.lock().get(); }
    // Forgets `control` (and what is inside it) as capture, hover or pressed control.
    void Forget(Control& control);
    // Re-reads which control is under the pointer (after windows moved or closed).
    void RefreshHover();

private:
    void MouseMove(const display::InputEvent& e);
    void MouseDown(const display::InputEvent& e);
    void MouseUp(const display::InputEvent& e);
    void Wheel(const display::InputEvent& e);
    void Key(const display::InputEvent& e, ControlEvent::Type type);
    void Text(const display::InputEvent& e);
    void KeyPress(int ascii);
    Control* Target(gfx::Point pos) const;
    void SetHover(Control* control);
    void Send(Control& control, ControlEvent::Type type, const display::InputEvent& e, int button);
    // The focused control of the active form, or the form; null when input is refused.
    Control* KeyTarget(Form*& form) const;

    Application& m_app;
    gfx::Point m_pointer{-1, -1};
    int m_buttons = 0;
    std::set<int> m_keys;
    std::weak_ptr<Control> m_capture;
    std::weak_ptr<Control> m_hover;
    std::weak_ptr<Control> m_pressed;
    std::weak_ptr<Control> m_last_down;
    std::int64_t m_last_down_ms = -1000000;
    gfx::Point m_last_down_pos;
    bool m_double_pending = false;
};

}  // namespace vek::forms::detail
