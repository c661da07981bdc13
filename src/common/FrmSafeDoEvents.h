// The guard window of the guarded message pump: a hidden window placed outside the screen
// and shown modally while pending messages are handled, so that timers, repaints and queued
// unloads run but no click or key reaches the program's other windows meanwhile. The user's
// clicks and keys are not lost: they wait for the guard to go and then reach their windows,
// in order. While it pumps it is the active window; content windows ignore the deactivation
// it causes.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"

namespace vek {

// The one guard of the forms layer's kind (forms::PumpGuardForm): no other form runs the work
// below it in its modal loop, so none derives from this one.
class FrmSafeDoEvents final : public forms::PumpGuardForm {
public:
    FrmSafeDoEvents();

    // The one instance of the program (the form's default instance).
    static FrmSafeDoEvents& Instance();

    // The number of passes of the next activation.
    void SetNumDoEvents(std::int16_t iNumDoEvents) { m_num_do_events = iNumDoEvents; }

    forms::Timer& Timer1() { return *m_timer1; }

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void Form_Activate();
    void Timer1_Timer();

    std::int16_t m_num_do_events = 0;
    std::shared_ptr<forms::Timer> m_timer1;
};

// True while the pump's guard window holds the activation: a deactivation it causes is no
// user leaving a window.
bool AttivazioneDellaPompa();

}  // namespace vek
