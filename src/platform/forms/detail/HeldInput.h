// Input read while a modal form held it (Form::HoldsInputWhileModal) or the wait window was up
// over the pass that read it (Form::HoldsInputWhileUp), waiting for the hold to end. Each event keeps the window it was made on, as the screen was when it was read: a
// pointer event the window and control under its point (while a press keeps the pointer,
// those of that press, as the router's capture would), a key the form that took the keys.
// The router delivers it there or nowhere (InputRouter::Handle), so input the user made
// never reaches a window that came up after it.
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
    bool keeps_double_click = false;  // the form's KeepsItsDoubleClick then
    // The form aimed at, when it is still that load and on the screen; else null.
    Form* LiveForm() const;
};
InputAim AimAt(const Form* form, const Control* control = nullptr);

// An input event on its way to the router: read now (no aim: it goes where the screen sends
// it), or read earlier while input was held (it goes only to its aim).
struct PendingInput {
    display::InputEvent event;
    std::optional<InputAim> aim;
    std::int64_t read_ms = 0;  // held: when it was read, the time of an event that carries none
    bool held = false;         // it waited in HeldInput
};

// The pointer as the router has it after the input it handled: which control holds the
// capture (a press under way), and the buttons down.
struct PointerHeld {
    std::optional<InputAim> capture;
    int buttons = 0;
};

class HeldInput {
public:
    bool Empty() const { return m_events.empty(); }
    std::size_t Size() const { return m_events.size(); }
    // Adds `event`, read at `now_ms`, made on `aim` (what lies under its point, or the form
    // that takes the keys) as the screen stands. A pointer event that comes while a press
    // keeps the pointer takes that press's aim instead: a press the router has (`router`,
    // while nothing is held before it), or one held here, until the release of its last
    // button. A key that comes after a held press on a window that takes the keys goes to that
    // press's window: handled before the key, the press makes that window the active one.
    void Push(display::InputEvent event, InputAim aim, const PointerHeld& router, std::int64_t now_ms);
    // The oldest; only when not Empty.
    PendingInput Pop();
    // What waits goes only at a pass of the loop at `depth` or below, and new input read by a
    // deeper pass waits behind it unless a modal form deeper than `level` (a box) is up: input
    // made while the wait window was up, waiting for the work it covers to end. Kept until
    // nothing waits; the outermost given holds.
    struct Until {
        int depth = 0;
        int level = 0;
    };
    void HoldUntil(Until until);
    // A held event has opened a modal form (one that does not hold the input itself) whose loop
    // runs passes at `until.depth`: what waits after it goes in that loop, under that form's
    // hold, as it would have had it been read at once (a question refuses it to the windows
    // below it).
    void ReadUnder(Until until) { m_until = until; }
    const std::optional<Until>& HeldUntil() const { return m_until; }
    // The held event in hand has brought a window up active (a click that opened a box): the
    // keys waiting behind it, up to the next press, and those held later that a press before
    // them would have taken, go where the keys go as each is handled (the active window, the new
    // one as long as it keeps the activation), as they would have, read at once.
    void KeysFollowTheActivation();

private:
    std::deque<PendingInput> m_events;
    PointerHeld m_pointer;  // as the router will have it once it has handled what is held
    std::optional<InputAim> m_keys;  // the window the last held press gives the keys to
    std::optional<Until> m_until;
};

}  // namespace vek::forms::detail
