// Stopping every playing medium of the program, before a disc change, a companion program
// or a help animation.
#pragma once

namespace vek {

// For every loaded window, asks its media control (the control named "MediaZEL") to stop
// through its SpegniMediaAttivoSulCD member, reached by name. A window without such a
// control, or whose control fails, is passed over silently.
void SpegniTuttiIMediaAttivi();

}  // namespace vek
