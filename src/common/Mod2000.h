// Bracketing a long operation: the hourglass pointer and the wait window.
#pragma once

namespace vek::forms {
class Form;
}

namespace vek {

// With `on` True: the hourglass, the pump's helper window closed, the bar's maximum set
// (0: no bar), the wait window shown above `owner` (or without an owner) and repainted at
// once. With `on` False: the wait window unloaded and the default pointer back. The calls do
// not nest: the first off ends the wait, whichever operation turned it on.
void Attendere(bool on, forms::Form* owner = nullptr, double massimo = 0, bool mostra_tempo_residuo = false);

}  // namespace vek
