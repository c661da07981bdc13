// Stopping every playing medium of the program, before a disc change, a companion program
// or a help animation.
#pragma once

#include "common/Avanti.h"

namespace vek {

// For every loaded window, asks its media control (the control named "MediaZEL") to stop
// through its SpegniMediaAttivoSulCD member (common/MedioSpegnibile.h). A window without such a
// control, or whose control fails, is passed over silently. A stop may run the loop, which
// may close any window: the answer is whether the program goes on (the caller checks its
// own window).
Avanti SpegniTuttiIMediaAttivi();

}  // namespace vek
