// The failure protocol's last line: an exception that no step caught and that escaped to
// the event loop (a library's own exception, or an error raised outside any step) is
// reported through GestisciErrore as an unexpected error, never left to end the program
// without a word.
#pragma once

#include <exception>

namespace vek {

// Reports `errore`: a VbError under its own source and number, any other exception as
// the old runtime's internal error (51) with its text. "Ignora l'errore" and "Riprova" go
// on with the next event (the one that failed is gone); any other answer leaves the
// program through EsciDalProgramma.
void SegnalaErroreSfuggito(const std::exception& errore);

}  // namespace vek
