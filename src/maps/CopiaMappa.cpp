// Copy and print of a picture control's picture.
#include "maps/CopiaMappa.h"

#include "common/FailureProtocol.h"
#include "maps/CartaInterattivaZEL2.h"

namespace vek {

// Hands the picture a map control shows to the copy-and-print module, then starts the clipboard
// copy or the print; the hand-over comes first because neither of those calls is given a picture.
OggettoMultimediale MappaVisibile(const CartaInterattivaZEL2& carta) { return carta.ImmagineVisibile(); }

OggettoMultimediale ImmagineIntera(const CartaInterattivaZEL2& carta) { return carta.Picture(); }

void CopiaMappa(const CartaInterattivaZEL2& carta, std::string_view routine) {
    RunSteps(routine, {
        [&] { CopiaeStampa_OggettoMultimediale(MappaVisibile(carta)); },
        [&] { CopiaeStampa_Copia(kCopiaMedia, ""); },
    });
}

Avanti StampaMappa(const CartaInterattivaZEL2& carta, std::string_view routine) {
    // Starts true, so the caller may go on unless the print itself answers otherwise.
    Avanti avanti = true;
    RunSteps(routine, {
        [&] { CopiaeStampa_OggettoMultimediale(MappaVisibile(carta)); },
        [&] { CopiaeStampa_OggettoDidascalia({}); },
        [&] { avanti = CopiaeStampa_Stampa(kStampaImmagine, true, ""); },
    });
    return avanti;
}

}  // namespace vek
