// The navigation history store and back/forward.
#include "shell/ModHistoryZEL.h"

#include "common/FailureProtocol.h"
#include "common/TextHelpers.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "startup/CambioCD.h"
#include "startup/StartupGlobals.h"

namespace vek {

std::array<VoceHistory, kMaxVociHistory + 1> gArrayHistory{};
// Zero means no step is recorded yet. Since an addition raises the index before writing, the first
// step lands in slot 1.
std::int16_t gIndiceHistoryCorrente = 0;
std::int16_t gIndiceHistoryMassimo = 0;

namespace {
// A count rather than a flag, so that if one move started inside another, the end of the inner one
// would leave the outer still marked.
int g_spostamenti_in_corso = 0;

// Ties the mark to a scope, so it is taken back on an early return or an exception too. A copy
// would lower the count without having raised it, hence no copying.
struct SpostamentoHistory {
    SpostamentoHistory() { ++g_spostamenti_in_corso; }
    ~SpostamentoHistory() { --g_spostamenti_in_corso; }
    SpostamentoHistory(const SpostamentoHistory&) = delete;
    SpostamentoHistory& operator=(const SpostamentoHistory&) = delete;
};

}  // namespace

bool HISTORY_SpostamentoInCorso() { return g_spostamenti_in_corso > 0; }

void History_AggiornaStatoPulsanti() {}

void HISTORY_ADDItem(std::int16_t numero_cd, std::int32_t tipo_ambiente, const std::string& prefisso,
                     const std::string& codice, const std::string& descrizione, bool aggiorna_pulsanti) {
    if (HISTORY_SpostamentoInCorso()) return;
    RunStep("HISTORY_ADDItem", [&] {
        const VoceHistory voce{numero_cd, tipo_ambiente, prefisso, codice, " " + TrimSpazi(descrizione)};
        // Only the current step is compared, so the same content can be recorded again after a
        // different step.
        if (gIndiceHistoryCorrente > 0 && gArrayHistory[gIndiceHistoryCorrente] == voce) return Flow::Exit;
        ++gIndiceHistoryCorrente;
        if (gIndiceHistoryCorrente > kMaxVociHistory) {
            // When full, the index goes from 20 to 21: slots 2 to 20 move down to 1 to 19, the
            // oldest step is lost and the new one takes slot 20.
            for (int i = 1; i < kMaxVociHistory; ++i) gArrayHistory[i] = gArrayHistory[i + 1];
            gIndiceHistoryCorrente = kMaxVociHistory;
        }
        // Never lowered here: with 5 steps and the third current, a new step replaces slot 4 and
        // slot 5 can still be reached going forward.
        if (gIndiceHistoryMassimo < gIndiceHistoryCorrente) gIndiceHistoryMassimo = gIndiceHistoryCorrente;
        gArrayHistory[gIndiceHistoryCorrente] = voce;
        if (aggiorna_pulsanti) History_AggiornaStatoPulsanti();
        return Flow::Next;
    });
}

std::int16_t HISTORY_ItemUtilizzati() { return gIndiceHistoryMassimo; }

EsitoApertura HISTORY_VaiItem(std::int16_t slot, bool aggiorna_pulsanti) {
    EsitoApertura esito = EsitoApertura::NonAperto;
    if (slot < 1 || slot > kMaxVociHistory) return esito;
    const Flow flusso = RunStep("HISTORY_VaiItem", [&] {
        // A copy, so that changes to the array during the disc change or the opening cannot alter
        // the step being shown.
        const VoceHistory voce = gArrayHistory[slot];
        // At the program's end nothing is opened; a refused change is seen below.
        if (CambioCDGlobale({voce.NumeroCD}, true) == EsitoCambioCD::Interrotto) return Flow::Exit;
        if (gNumeroCDCorrente == voce.NumeroCD) {
            // For example, type 31 is opened as type 28 with sub-environment 31 and code "1",
            // while type 1 keeps its own code and gets no sub-environment.
            const bool linea_del_tempo = IsLineaDelTempo(voce.TipoAmbiente);
            const std::int32_t tipo = linea_del_tempo ? kAmbienteLineeDelTempo : voce.TipoAmbiente;
            const std::int32_t sotto = linea_del_tempo ? voce.TipoAmbiente : kNessunAmbiente;
            const std::string codice = linea_del_tempo ? "1" : voce.Codice;
            SpostamentoHistory spostamento;
            esito = AMBIENTE_ApriAmbiente(tipo, codice, false, sotto, nullptr, "", voce.Prefisso, "");
            if (esito == EsitoApertura::Interrotto) return Flow::Exit;
            // The position moves only after a successful opening, so a refused one leaves back and
            // forward where they were.
            if (esito == EsitoApertura::Aperto) gIndiceHistoryCorrente = slot;
        }
        if (aggiorna_pulsanti) History_AggiornaStatoPulsanti();
        return Flow::Next;
    });
    // An interrupted disc change exits with `esito` still NonAperto, so the flow decides here.
    return flusso == Flow::Exit ? EsitoApertura::Interrotto : esito;
}

namespace {

// One step back or forward, to `slot` when `possibile` (there is a step that way).
Avanti VaiDiUnPasso(const char* routine, bool possibile, std::int16_t slot, bool aggiorna_pulsanti) {
    return RunStep(routine, [&] {
        // With no step that way `slot` is never used, so callers may pass an out-of-range
        // neighbour. A step that merely did not open still lets the caller go on.
        if (possibile) {
            return HISTORY_VaiItem(slot, aggiorna_pulsanti) == EsitoApertura::Interrotto ? Flow::Exit : Flow::Next;
        }
        if (aggiorna_pulsanti) History_AggiornaStatoPulsanti();
        return Flow::Next;
    }) == Flow::Next;
}

}  // namespace

Avanti HISTORY_VaiItemPrecedente(bool aggiorna_pulsanti) {
    return VaiDiUnPasso("HISTORY_VaiItemPrecedente", gIndiceHistoryCorrente > 1,
                        static_cast<std::int16_t>(gIndiceHistoryCorrente - 1), aggiorna_pulsanti);
}

Avanti HISTORY_VaiItemSeguente(bool aggiorna_pulsanti) {
    return VaiDiUnPasso("HISTORY_VaiItemSeguente", gIndiceHistoryCorrente < gIndiceHistoryMassimo,
                        static_cast<std::int16_t>(gIndiceHistoryCorrente + 1), aggiorna_pulsanti);
}

void HISTORY_Svuota() {
    gArrayHistory = {};
    gIndiceHistoryCorrente = 0;
    gIndiceHistoryMassimo = 0;
}

}  // namespace vek
