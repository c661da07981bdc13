// Program-wide state that start-up sets once: the command-line switches and the current disc.
#pragma once

#include <cstdint>

namespace vek {

// The "DEBUG" switch: trace lines go to the log only while it is on.
extern bool gDebug;

// The current disc: 0 before the first disc is found, 1 to 8 a CD, 9 the DVD. Changes only
// through the disc change after start-up.
extern std::int16_t gNumeroCDCorrente;

}  // namespace vek
