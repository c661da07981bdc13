// Routes raw input to controls: the pointer to the control under it (or the one that
// holds the capture since a button went down), keys to the active form's focused
// control (through the form first when KeyPreview is set). It raises Click on a release
// inside the control that was pressed, DblClick on a second press made quickly after the
// first (by when each was made, however late the loop comes to it), and MouseEnter and
// MouseLeave as the control under the pointer changes. An event that was held (read
// while a modal form held the input) reaches only the window and control it was made on,
// and only if that window is still loaded, shown and takes input: else nothing sees it but
// the pointer and key state. The rest of a double click begun on a window that keeps its
// double click (Form::KeepsItsDoubleClick) reaches no other window, nor does any quick press
// after it that pairs with the one before, even when the first press of it did not reach the
// window (made on it as it was going). A press that reached no window (dropped, or such
// a kept one), or whose window has gone since, acts nowhere until its release: its moves and
// its release reach no window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

#include "platform/display/Display.h"
#include "platform/forms/Control.h"
#include "platform/forms/detail/HeldInput.h"
#include "platform/forms/detail/ScreenHistory.h"

namespace vek::forms {
class Application;
}

namespace vek::forms::detail {

class InputRouter {
public:
    // The most milliseconds from a left press to the next that makes them a double click.
    static constexpr int kDoubleClickMs = 500;

    explicit InputRouter(Application& app) : m_app(app) {}
    void Handle(const PendingInput& input);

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
    // The screen as it stood over the last while, which the application keeps, for the
    // presses read after the screen changed under them.
    ScreenHistory& Screens() { return m_screens; }

private:
    void MouseMove(const display::InputEvent& e);
    void MouseDown(const display::InputEvent& e);
    void MouseUp(const display::InputEvent& e);
    void Wheel(const display::InputEvent& e);
    void Key(const display::InputEvent& e, ControlEvent::Type type);
    void Text(const display::InputEvent& e);
    void KeyPress(int ascii);
    Control* Target(gfx::Point pos) const;
    // Whether `target`, found for the event in hand, is where it may go: always for an event
    // read now, for a held one only its aim's control in its aim's window, still there.
    bool Admits(Control* target) const;
    // When the event in hand was made: on the program's clock (InputEvent::made_ms; one that
    // carries none: when it was read), never later than now, and on the display's clock when it
    // has a time there. What the program did between two presses does not part them.
    display::MadeAt EventMade() const { return m_event_made; }
    // Whether the left press `e` comes within the double-click time and distance of the
    // last left press (or of the last one a window kept), and after it: by the display's times
    // when both presses have one (display::MsBetween).
    bool PairsWithLastPress(const display::InputEvent& e) const;
    // Whether the press `e`, to reach `target`, is the rest of a double click whose window
    // keeps it and is no longer there to take it: a left press that pairs with the last press
    // the window kept (its own, or one kept so), which it keeps in turn. Any other left press
    // ends what the window kept.
    bool RestOfAKeptDoubleClick(const display::InputEvent& e, Control* target);
    // The left press `e`, made on `made_on`, does not reach it (the window going, or gone from
    // the screen it was made on): when that window keeps its double click, the press begins
    // one all the same, whose rest reaches no other window.
    void BeginKeptDoubleClick(const display::InputEvent& e, const InputAim& made_on);
    // Whether what follows of the press under way goes nowhere: the press reached no window,
    // or its window is no longer there.
    bool PressGoesNowhere() const;
    // The press under way has ended (no button is down).
    void EndPress();
    void SetHover(Control* control);
    void Send(Control& control, ControlEvent::Type type, const display::InputEvent& e, int button);
    // The focused control of the active form, or the form; null when input is refused.
    Control* KeyTarget(Form*& form) const;

    Application& m_app;
    const InputAim* m_aim = nullptr;  // of the held event in hand
    display::MadeAt m_event_made;     // when the event in hand was made
    gfx::Point m_pointer{-1, -1};
    int m_buttons = 0;
    std::set<int> m_keys;
    std::weak_ptr<Control> m_capture;
    std::weak_ptr<Control> m_hover;
    std::weak_ptr<Control> m_pressed;
    std::weak_ptr<Control> m_last_down;
    display::MadeAt m_last_down_made{-1000000, std::nullopt};
    gfx::Point m_last_down_pos;
    bool m_double_pending = false;
    // The window of the last left press, when it keeps its double click and that press was
    // its own or kept for it.
    std::optional<InputAim> m_double_keeper;
    // The press under way, from its first button down to its last one up: the window it went
    // to, or that it went nowhere.
    std::optional<InputAim> m_press_window;
    bool m_press_nowhere = false;
    ScreenHistory m_screens;
};

}  // namespace vek::forms::detail
