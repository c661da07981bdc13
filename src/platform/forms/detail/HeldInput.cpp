// Held input and where each event was made.
#include "platform/forms/detail/HeldInput.h"

#include <algorithm>
#include <utility>

#include "platform/forms/Form.h"

namespace vek::forms::detail {

// Queues input that has to wait, each event with the window it belongs to. AimAt builds an aim
// from weak references and the form's load number, Push settles the aim as the event is queued,
// Pop hands events out in the order they were read, and LiveForm tells at delivery whether that
// window is still there. m_pointer and m_keys run ahead of the router, standing as they will once
// everything queued has been handled.
Form* InputAim::LiveForm() const {
    auto* f = dynamic_cast<Form*>(form.lock().get());
    if (!f || !f->IsLoaded() || f->LoadSerial() != form_load || !f->Visible()) return nullptr;
    return f;
}

InputAim AimAt(const Form* form, const Control* control) {
    InputAim aim;
    if (!form) return aim;
    // A weak reference, so waiting input does not keep a closed form alive.
    aim.form = const_cast<Form*>(form)->weak_from_this();
    aim.form_load = form->LoadSerial();
    aim.keeps_double_click = form->KeepsItsDoubleClick();
    if (control) aim.control = const_cast<Control*>(control)->weak_from_this();
    return aim;
}

void HeldInput::Push(display::InputEvent event, InputAim aim, const PointerHeld& router, std::int64_t now_ms) {
    using T = display::InputEvent::Type;
    // With nothing waiting, the router's own state is current, and what an earlier hold left
    // behind must not steer this event.
    if (m_events.empty()) {
        m_pointer = router;
        m_keys.reset();
        m_until.reset();
    }
    const bool pointer = event.type == T::MouseMove || event.type == T::MouseDown || event.type == T::MouseUp ||
                         event.type == T::MouseWheel;
    const bool key = event.type == T::KeyDown || event.type == T::KeyUp || event.type == T::Text;
    // Done before the buttons are updated, so the release that ends a press still gets that
    // press's aim.
    if (pointer && m_pointer.capture) aim = *m_pointer.capture;
    if (key && m_keys) aim = *m_keys;
    if (event.type == T::MouseDown) {
        // Only the first button sets the capture: left down on one control and then right down
        // over another both belong to the first.
        if (!m_pointer.capture) m_pointer.capture = aim;
        m_pointer.buttons |= event.button;
        // A window that never takes the keys (a disabled one, the wait window) leaves them where
        // they went.
        const Form* pressed = aim.LiveForm();
        if (pressed && pressed->Enabled() && !pressed->HoldsInputWhileUp() && !pressed->HoldsInputWhileModal()) {
            m_keys = AimAt(pressed);
        }
    } else if (event.type == T::MouseUp) {
        m_pointer.buttons &= ~event.button;
        if (m_pointer.buttons == 0) m_pointer.capture.reset();
    }
    m_events.push_back({std::move(event), std::move(aim), now_ms, true});
}

PendingInput HeldInput::Pop() {
    PendingInput next = std::move(m_events.front());
    m_events.pop_front();
    if (m_events.empty()) m_until.reset();
    return next;
}

void HeldInput::KeysFollowTheActivation() {
    using T = display::InputEvent::Type;
    for (PendingInput& waiting : m_events) {
        const T type = waiting.event.type;
        // A later press decides where the keys after it go, so their aims and m_keys stay as they
        // are.
        if (type == T::MouseDown) return;
        if (type == T::KeyDown || type == T::KeyUp || type == T::Text) waiting.aim.reset();
    }
    m_keys.reset();
}

void HeldInput::HoldUntil(Until until) {
    if (!m_until) {
        m_until = until;
        return;
    }
    // Each field keeps its smaller value: depth 3 followed by depth 1 leaves 1.
    m_until->depth = std::min(m_until->depth, until.depth);
    m_until->level = std::min(m_until->level, until.level);
}

}  // namespace vek::forms::detail
