// Small helpers that run a list control's member under the failure protocol.
#pragma once

#include <string_view>
#include <utility>

#include "common/FailureProtocol.h"

namespace vek::lists {

// Runs `f` as one step of `routine` and answers its result, or `riserva` when the step
// failed and the user chose to go on.
template <class T, class F>
T Leggi(std::string_view routine, F&& f, T riserva) {
    T risultato = std::move(riserva);
    RunStep(routine, [&] { risultato = f(); });
    return risultato;
}

}  // namespace vek::lists
