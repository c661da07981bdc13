// What the modal drag loops of the frame and the splitter share: switching the host form's
// other windowed controls off for the length of a drag and back to what each was, the
// lists' hover highlighting of every form, the left-button test, and the one place where
// a test drives a drag: a hook run once per poll of the loop.
#pragma once

#include <functional>
#include <vector>

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"

namespace vek {

// The host's windowed controls other than the running one, with their Enabled before the
// drag. Holds every control however many the host has.
class ControlliDisabilitati {
public:
    // Records every windowed control of `host` (nested ones included) other than `self`,
    // then switches each off. A second call records what is off as off.
    void Disabilita(forms::Form& host, const forms::Control& self);
    // Gives each recorded control that is still there its former Enabled. A control that
    // does not take the value back is tried again at most twice, never without end.
    void Ripristina(forms::Form& host, const forms::Control& self);
    std::size_t Registrati() const { return m_registro.size(); }

private:
    struct Voce {
        forms::Hwnd hwnd = 0;
        bool enabled = false;
    };
    std::vector<Voce> m_registro;
};

// Sets AbilitaHilightSuMouseMove on every control of every loaded form that has it.
void AbilitaHilightSuTutteLeForm(bool abilita);

// True while the left mouse button is down (GetKeyState of key 1, bit 0x8000).
bool TastoSinistroGiu();

// Runs once per pass of a drag loop, before the pointer is read. Tests move the pointer
// and release the button from here; null removes the hook.
void SetPassoTrascinamento(std::function<void()> hook);
void EseguiPassoTrascinamento();

}  // namespace vek
