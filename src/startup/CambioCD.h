// The one way to make another disc current. The change closes the article index of the
// old disc, takes a wanted disc that is already in a drive or asks for one, reopens the
// index, rewrites the full-text configuration and tells every loaded window (its public
// CambioCD, else its controls repainted in the new disc's colours). The parts that belong
// to windows (closing the windows bound to the old disc after a question, the
// insert-disc window, the main window's per-disc pictures) are installed by those windows.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace vek {

// Wanted discs in order of preference; `chiedi_chiusura` is True at every call. Answers
// True at once, changing nothing, while the DVD is current or when the current disc is
// among the wanted ones (50 stands for the current disc; 99 for any disc present).
// False when the user refuses to close a window or gives up waiting for the disc: the old
// disc stays current.
bool CambioCDGlobale(const std::vector<std::int32_t>& cd_voluti, bool chiedi_chiusura);

// The same for a presence string ("NN3NNNN89"); "Z" at the current disc's place counts
// as present.
bool CambioCdDaStringaCD(std::string_view presenza_cd);

// The discs a presence string names, in order.
std::vector<std::int32_t> CDDaStringaPresenza(std::string_view presenza_cd);

// Asks to close the windows bound to the old disc; False when the user said No. Without
// one, nothing is closed.
void SetChiusuraAmbientiSulCD(std::function<bool()> chiudi);
// Asks for one of the wanted discs (the insert-disc window, modal); returns when one is
// in a drive or the user gave up. Without one, a disc not in a drive is given up at once.
void SetRichiestaInserimentoCD(std::function<void(const std::vector<std::int32_t>&)> richiedi);
// Reloads the main window's per-disc pictures and skin for the new disc.
void SetRicaricaGraficaDisco(std::function<void()> ricarica);

}  // namespace vek
