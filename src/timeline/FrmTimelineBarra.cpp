// The window's areas, toolbar and comparison.
#include "timeline/FrmTimeline.h"

namespace vek {

void FrmTimeline::InizializzaLinkSuImmagini(int striscia, std::int32_t codice) {
    (void)striscia;
    (void)codice;
}

void FrmTimeline::InizializzaToolbarEListe(bool prima_volta) { (void)prima_volta; }

void FrmTimeline::SpegniTutteLeTendine() {}

void FrmTimeline::CollegaBarraEAree() {}

}  // namespace vek
