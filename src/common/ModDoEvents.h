// Letting pending window messages through during long operations and waits. SafeDoEvents
// guards the program's windows against input while it pumps (see FrmSafeDoEvents);
// NormalDoEvents pumps without the guard.
#pragma once

#include <cstdint>

namespace vek {

// `passes` passes of the message handling under the guard window; returns when that window
// is gone again. A call made while a pump runs returns at once. Never fails to its caller.
void SafeDoEvents(std::int16_t passes);

// `passes` passes of the message handling with no guard; below 1 nothing.
void NormalDoEvents(std::int16_t passes);

}  // namespace vek
