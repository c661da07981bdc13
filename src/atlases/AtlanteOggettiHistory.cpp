// The object atlas window's history steps.
#include "atlases/AtlanteOggettiHistory.h"

namespace vek {

void RitiraPassoPagina(std::int16_t slot, const VoceHistory& passo) {
    if (slot < 1 || slot > kMaxVociHistory) return;
    if (gIndiceHistoryCorrente != slot || gIndiceHistoryMassimo < slot) return;
    const VoceHistory& attuale = gArrayHistory[slot];
    if (attuale.Prefisso != passo.Prefisso || attuale.Codice != passo.Codice ||
        attuale.TipoAmbiente != passo.TipoAmbiente) {
        return;
    }
    // Steps ahead of it (left by an earlier move back) close up behind it.
    for (int i = slot; i < gIndiceHistoryMassimo; ++i) gArrayHistory[i] = gArrayHistory[i + 1];
    gArrayHistory[gIndiceHistoryMassimo] = VoceHistory{};
    gIndiceHistoryCorrente = static_cast<std::int16_t>(slot - 1);
    gIndiceHistoryMassimo = static_cast<std::int16_t>(gIndiceHistoryMassimo - 1);
    History_AggiornaStatoPulsanti();
}

}  // namespace vek
