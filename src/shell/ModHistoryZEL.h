// The navigation history: 20 steps of what environment windows were opened on, for the
// whole run, and back/forward through them. Nothing is saved.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/Avanti.h"
#include "shell/EsitoApertura.h"

namespace vek {

struct VoceHistory {
    std::int32_t NumeroCD = 0;
    // A timeline is recorded under its timeline number (29 to 35).
    std::int32_t TipoAmbiente = 0;
    std::string Prefisso;
    std::string Codice;
    // One blank followed by the trimmed description.
    std::string Descrizione;

    bool operator==(const VoceHistory&) const = default;
};

inline constexpr int kMaxVociHistory = 20;

// Slots 1 to 20 (index 0 unused).
extern std::array<VoceHistory, kMaxVociHistory + 1> gArrayHistory;
extern std::int16_t gIndiceHistoryCorrente;
extern std::int16_t gIndiceHistoryMassimo;

// Records a step after the current one, unless it equals the current step. While a history
// move is showing a step again (HISTORY_SpostamentoInCorso), nothing is recorded: the step
// is already in the store.
void HISTORY_ADDItem(std::int16_t numero_cd, std::int32_t tipo_ambiente, const std::string& prefisso,
                     const std::string& codice, const std::string& descrizione, bool aggiorna_pulsanti = true);
std::int16_t HISTORY_ItemUtilizzati();
// Nothing greys the back and forward buttons; kept as the one place that would.
void History_AggiornaStatoPulsanti();

// Shows step `slot` again (after asking for its disc); Aperto when it became current,
// Interrotto when the disc question or the opening ended the road.
EsitoApertura HISTORY_VaiItem(std::int16_t slot, bool aggiorna_pulsanti = true);
// One step back or forward; they answer whether the caller may go on.
Avanti HISTORY_VaiItemPrecedente(bool aggiorna_pulsanti = true);
Avanti HISTORY_VaiItemSeguente(bool aggiorna_pulsanti = true);

// True while HISTORY_VaiItem is reopening a step. Every loader that records its own steps
// goes through HISTORY_ADDItem, which honours it; a loader may also ask directly.
bool HISTORY_SpostamentoInCorso();

// Empties the store (a new run; tests).
void HISTORY_Svuota();

}  // namespace vek
