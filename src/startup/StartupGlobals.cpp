// Storage of the start-up globals.
#include "startup/StartupGlobals.h"

namespace vek {

bool gDebug = false;
std::int16_t gNumeroCDCorrente = 0;

}  // namespace vek
