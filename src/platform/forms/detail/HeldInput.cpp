// Held input and where each event was made.
#include "platform/forms/detail/HeldInput.h"

#include <utility>

#include "platform/forms/Form.h"

namespace vek::forms::detail {

Form* InputAim::LiveForm() const {
    auto* f = dynamic_cast<Form*>(form.lock().get());
    if (!f || !f->IsLoaded() || f->LoadSerial() != form_load || !f->Visible()) return nullptr;
    return f;
}

InputAim AimAt(const Form* form, const Control* control) {
    InputAim aim;
    if (!form) return aim;
    aim.form = const_cast<Form*>(form)->weak_from_this();
    aim.form_load = form->LoadSerial();
    if (control) aim.control = const_cast<Control*>(control)->weak_from_this();
    return aim;
}

void HeldInput::Push(display::InputEvent event, InputAim aim, const PointerHeld& router, std::int64_t now_ms) {
    using T = display::InputEvent::Type;
    if (m_events.empty()) m_pointer = router;
    const bool pointer = event.type == T::MouseMove || event.type == T::MouseDown || event.type == T::MouseUp ||
                         event.type == T::MouseWheel;
    if (pointer && m_pointer.capture) aim = *m_pointer.capture;
    if (event.type == T::MouseDown) {
        if (!m_pointer.capture) m_pointer.capture = aim;
        m_pointer.buttons |= event.button;
    } else if (event.type == T::MouseUp) {
        m_pointer.buttons &= ~event.button;
        if (m_pointer.buttons == 0) m_pointer.capture.reset();
    }
    m_events.push_back({std::move(event), std::move(aim), now_ms});
}

PendingInput HeldInput::Pop() {
    PendingInput next = std::move(m_events.front());
    m_events.pop_front();
    return next;
}

}  // namespace vek::forms::detail
