// An event a control raises from its own code rather than from the loop's handling of input
// or a timer (a property set by the program, a click begun in a method, a drag's step): the
// handlers given to it may run a pass of the loop, so the raise answers, as a pump does,
// whether its caller may go on. The program raises such an event only here
// (scripts/check-flow-calls refuses a bare raise of an event whose handler runs the loop,
// and an event handed to anything else).
#pragma once

#include <functional>
#include <utility>

#include "common/Avanti.h"
#include "common/FinestraRichiedente.h"
#include "common/ModDoEvents.h"

namespace vek {

// Raises `evento` of `controllo` with `argomenti` (nothing when no handler is given). Answers
// whether the caller may go on: the program is not ending, and `controllo` is still on its
// window, in the same load.
template <class... Parametri, class... Argomenti>
Avanti SollevaEvento(forms::Control& controllo, const std::function<void(Parametri...)>& evento,
                     Argomenti&&... argomenti) {
    const FinestraRichiedente chi(controllo);
    if (evento) evento(std::forward<Argomenti>(argomenti)...);
    return !FineDelProgrammaRichiesta() && chi.Presente();
}

}  // namespace vek
