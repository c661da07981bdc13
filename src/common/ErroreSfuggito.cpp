// Reporting an exception that escaped to the event loop, or out of the whole program.
#include "common/ErroreSfuggito.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/ErrorReporter.h"
#include "common/LogFile.h"
#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "startup/EsciDalProgramma.h"

namespace vek {
namespace {

// What a report of an escaped exception says: a VbError under its own source and number,
// anything else as the old runtime's internal error with its text.
struct Segnalazione {
    std::string routine = "Vek2002";  // no routine of the program caught it
    std::int32_t numero = 51;         // the old runtime's "Internal error"
    std::string descrizione;
};

Segnalazione Descrivi(const std::exception& errore) {
    Segnalazione s;
    s.descrizione = std::string("Errore imprevisto: ") + errore.what();
    if (const auto* vb = dynamic_cast<const VbError*>(&errore)) {
        if (!vb->source.empty()) s.routine = vb->source;
        s.numero = vb->number;
        s.descrizione = vb->description;
    }
    return s;
}

Segnalazione Descrivi(const std::exception_ptr& errore) {
    try {
        std::rethrow_exception(errore);
    } catch (const std::exception& e) {
        return Descrivi(e);
    } catch (...) {
        Segnalazione s;
        s.descrizione = "Errore imprevisto: eccezione sconosciuta";
        return s;
    }
}

}  // namespace

void SegnalaErroreSfuggito(const std::exception& errore) {
    Segnalazione s = Descrivi(errore);
    const std::int16_t risposta = GestisciErrore(s.routine, s.numero, s.descrizione);
    if (risposta != kRispostaContinua && risposta != kRispostaRiprova) EsciDalProgramma(true, false);
}

int SegnalaErroreFinale(const std::exception_ptr& errore) {
    Segnalazione s = Descrivi(errore);
    std::fprintf(stderr, "vek2002: %s (%d)\n", s.descrizione.c_str(), static_cast<int>(s.numero));
    if (forms::Application::IsInitialized()) {
        // Asked as every failure is; whatever the answer, nothing is left to go on with.
        GestisciErrore(s.routine, s.numero, s.descrizione);
    } else {
        // No screen to ask on (before it opened, or after it closed): the log keeps it.
        ScriviLogFile(TestoLogErrore(s.routine, s.numero, s.descrizione));
    }
    return kCodiceErroreFinale;
}

}  // namespace vek
