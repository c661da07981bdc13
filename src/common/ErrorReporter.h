// The error reporter every operation's failure handler calls: it logs the failure, asks the
// user whether to leave, retry or ignore, and answers. A failure reported while a report is
// on screen (re-entry through a modal loop) is asked in the plain system box instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vek {

inline constexpr std::string_view kTitoloProblema = "Problema con Rozuvodazire Quendar Moravent 2002";

// Answers of GestisciErrore.
inline constexpr std::int16_t kRispostaNessuna = 0;   // nothing could be asked: leave
inline constexpr std::int16_t kRispostaEsci = 3;      // "Fine programma"
inline constexpr std::int16_t kRispostaRiprova = 4;   // "Riprova": run the failing statement again
inline constexpr std::int16_t kRispostaContinua = 6;  // "Ignora l'errore" or Yes: go on after it
inline constexpr std::int16_t kRispostaNo = 7;        // No in a nested report: leave

// Writes "Routine: <name> - Errore: <number>[ - description]" to the log, then asks. The
// number and description stay the caller's: a nested report logs and shows its own failure.
// Never throws.
std::int16_t GestisciErrore(std::string_view routine, std::int32_t& numero, std::string& descrizione);

// The texts of one report, as logged and as shown.
std::string TestoLogErrore(std::string_view routine, std::int32_t numero, std::string_view descrizione);
std::string TestoDialogoErrore(std::string_view routine, std::int32_t numero, std::string_view descrizione);

// True while a report is being handled.
bool SegnalazioneErroreInCorso();
// Number and description of the last report shown in the program's message box.
std::int32_t NumeroErroreInCorso();
const std::string& DescrizioneErroreInCorso();

}  // namespace vek
