// A held press's repeat: when a tick may act for the user.
#include "controls/RipetizioneTenuta.h"

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

namespace vek::controls {

bool RipetizioneTenuta::PuoAgire(const forms::Control& controllo) const {
    if (m_in_corso) return false;
    const forms::Form* finestra = controllo.ParentForm();
    return finestra && forms::Application::Get().AcceptsInput(*finestra);
}

}  // namespace vek::controls
