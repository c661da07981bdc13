// Input read while a modal form held it (Form::HoldsInputWhileModal), waiting for the hold to
// end. Each event keeps the window it was made on, as the screen was when it was read: a
// pointer event the window and control under its point (while a button it pressed is still
// down, those of that press, which keeps the pointer as a press does), a key the form that
// took the keys. The router delivers it there or nowhere (InputRouter::Handle), so input the
// user made never reaches a window that came up after it.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

#include "platform/display/Display.h"

namespace vek::forms {
class Control;
class Form;
}  // namespace vek::forms

namespace vek::forms::detail {

// The window (and control) an input event was made on. A form is known by its load: the
// same form object loaded again after an unload is another window.
struct InputAim {
    std::weak_ptr<Control> form;     // the top-level form; none: made on no window
    std::uint64_t form_load = 0;     // its LoadSerial then
    std::weak_ptr<Control> control;  // a pointer event's control; none for keys
    // The form aimed at, when it is still that load and on the screen; else null.
    Form* LiveForm() const;
};
InputAim AimAt(const Form* form, const Control* control = nullptr);

// An input event on its way to the router: read now (no aim: it goes where the screen sends
// it), or read earlier while input was held (it goes only to its aim).
struct PendingInput {
    display::InputEvent event;
    std::optional<InputAim> aim;
    std::int64_t read_ms = 0;  // held: when it was read, which times a double click
};

class HeldInput {
public:
    bool Empty() const { return m_events.empty(); }
    std::size_t Size() const { return m_events.size(); }
    // Adds `event`, read at `now_ms`, made on `aim` as the screen stood then; a pointer event
    // that comes while a held press is still down takes that press's aim instead.
    void Push(display::InputEvent event, InputAim aim, std::int64_t now_ms);
    // The oldest; only when not Empty.
    PendingInput Pop();

private:
    std::deque<PendingInput> m_events;
    InputAim m_press;   // the held press still down
    int m_buttons = 0;  // the buttons pressed among what is held and not yet released
};

}  // namespace vek::forms::detail
