// What opening something on the screen (an environment, an article) answers. The opening
// runs the loop: its answer cannot be dropped.
#pragma once

#include "common/Avanti.h"

namespace vek {

enum class [[nodiscard]] EsitoApertura {
    Aperto,      // the object is on show
    NonAperto,   // it could not be shown (resources, disc refused, not found); the caller goes on
    Interrotto,  // a pass of the loop on the way closed the window at work or began the
                 // program's end: the caller returns at once
};

// Whether the caller of an opening may go on: whatever it came to, unless it was interrupted.
constexpr Avanti ProsegueDopoApertura(EsitoApertura esito) { return esito != EsitoApertura::Interrotto; }

}  // namespace vek
