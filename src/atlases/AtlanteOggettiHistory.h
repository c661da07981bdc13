// The object atlas window's withdrawal of the history step of the first page it passed on
// its way to a caller's page.
#pragma once

#include <cstdint>
#include <string>

#include "shell/ModHistoryZEL.h"

namespace vek {

// Takes step `slot` back out of the history when it is still the current step and still
// holds `passo` (steps ahead of it close up); otherwise leaves the history as it is.
void RitiraPassoPagina(std::int16_t slot, const VoceHistory& passo);

}  // namespace vek
