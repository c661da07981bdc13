// The one way to make another disc current. The full change (closing the windows bound to
// the old disc, asking for the new one in the insert-disc window, reloading what depends
// on the disc) is carried out by the handler that the main window installs; without one,
// a wanted disc already in a drive becomes current and nothing else is done.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace vek {

// Wanted discs in order of preference; `chiedi_chiusura` is True at every call. Answers
// True at once, changing nothing, while the DVD is current or when the current disc is
// among the wanted ones (50 stands for the current disc; 99 for any disc present).
bool CambioCDGlobale(const std::vector<std::int32_t>& cd_voluti, bool chiedi_chiusura);

// The same for a presence string ("NN3NNNN89"); "Z" at the current disc's place counts
// as present.
bool CambioCdDaStringaCD(std::string_view presenza_cd);

// The discs a presence string names, in order.
std::vector<std::int32_t> CDDaStringaPresenza(std::string_view presenza_cd);

using GestoreCambioCD = std::function<bool(const std::vector<std::int32_t>& cd_voluti, bool chiedi_chiusura)>;
// Installs the handler of a real change (called only when a change is needed); an empty
// function restores the default.
void SetGestoreCambioCD(GestoreCambioCD gestore);

}  // namespace vek
