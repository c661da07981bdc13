// The failure protocol's last line: an exception that no step caught and that escaped to
// the event loop (a library's own exception, or an error raised outside any step) is
// reported through GestisciErrore as an unexpected error, never left to end the program
// without a word; one that escapes the whole program is reported and logged before it ends.
#pragma once

#include <exception>

namespace vek {

// The exit code of a program that ended on an exception nothing caught.
inline constexpr int kCodiceErroreFinale = 1;

// Reports `errore`: a VbError under its own source and number, any other exception as
// the old runtime's internal error (51) with its text. "Ignora l'errore" and "Riprova" go
// on with the next event (the one that failed is gone); any other answer leaves the
// program through EsciDalProgramma.
void SegnalaErroreSfuggito(const std::exception& errore);

// For the entry point, with what escaped it (of any type): writes it to the standard error,
// then reports it through GestisciErrore while the forms layer still runs, else writes the
// report's line to the log. Answers the exit code the program ends with.
int SegnalaErroreFinale(const std::exception_ptr& errore);

}  // namespace vek
