// The rules of the timeline window's toolbar and drop-down lists.
#include "timeline/ToolbarTimeline.h"

#include "shell/ModAmbienti.h"

namespace vek {

namespace {

// Calling an empty std::function would throw, so without a coding the row gets an empty code.
RigaListaTimeline Riga(std::int32_t stato, std::int32_t sotto_tipo, const CodificaTimeline& codifica) {
    return {stato, AMBIENTE_DescrizioneAmbiente(sotto_tipo), sotto_tipo, codifica ? codifica(sotto_tipo) : ""};
}

}  // namespace

std::vector<RigaListaTimeline> RigheListaTimelines(std::int16_t disco, std::int32_t sotto_tipo,
                                                   const CodificaTimeline& codifica) {
    std::vector<RigaListaTimeline> righe;
    for (std::int32_t t = kPrimaTimeline; t <= kUltimaTimeline; ++t) {
        if (t == kTimelineGenerale && disco == kDiscoSenzaTimelineGeneraleInElenco) continue;
        std::int32_t stato = kStatoNormale;
        // On the DVD the first test ends the condition, so presence is not even asked for.
        if (disco != kDiscoDvd && !AMBIENTE_isAmbientePresenteIn(disco, kAmbienteTimeline, t)) {
            stato = kStatoDisabilitato;
        }
        // Must follow the presence test: the timeline shown stays current even when the disc does
        // not hold it.
        if (t == sotto_tipo) stato = kStatoCorrente;
        righe.push_back(Riga(stato, t, codifica));
    }
    return righe;
}

std::vector<RigaListaTimeline> RigheListaConfronto(std::int16_t disco, std::int32_t sotto_tipo, std::int32_t confronto,
                                                   const CodificaTimeline& codifica) {
    std::vector<RigaListaTimeline> righe;
    for (std::int32_t t = kPrimaTimeline; t <= kUltimaTimeline; ++t) {
        // The sport timeline has its own year scale, so it cannot lie under another one.
        if (t == sotto_tipo || t == kTimelineSport) continue;
        // Absent timelines are dropped here, not greyed as in the switch list, and the DVD gets no
        // exception.
        if (!AMBIENTE_isAmbientePresenteIn(disco, kAmbienteTimeline, t)) continue;
        // With kSenzaConfronto (-99) no sub-type matches, so no row is marked current.
        righe.push_back(Riga(t == confronto ? kStatoCorrente : kStatoNormale, t, codifica));
    }
    return righe;
}

// Gives 3 for button 2 on sub-type 34 and 0 for every other pair.
std::int32_t StatoPulsanteATendineChiuse(int indice, std::int32_t sotto_tipo) {
    return indice == kPulsanteConfronta && sotto_tipo == kTimelineSport ? kStatoDisabilitato : kStatoNormale;
}

}  // namespace vek
