// Reporting an exception that escaped to the event loop.
#include "common/ErroreSfuggito.h"

#include <cstdint>
#include <string>

#include "common/ErrorReporter.h"
#include "platform/base/VbError.h"
#include "startup/EsciDalProgramma.h"

namespace vek {

void SegnalaErroreSfuggito(const std::exception& errore) {
    constexpr std::int32_t kErroreInterno = 51;  // the old runtime's "Internal error"
    std::string routine = "Vek2002";            // no routine of the program caught it
    std::int32_t numero = kErroreInterno;
    std::string descrizione = std::string("Errore imprevisto: ") + errore.what();
    if (const auto* vb = dynamic_cast<const VbError*>(&errore)) {
        if (!vb->source.empty()) routine = vb->source;
        numero = vb->number;
        descrizione = vb->description;
    }
    const std::int16_t risposta = GestisciErrore(routine, numero, descrizione);
    if (risposta != kRispostaContinua && risposta != kRispostaRiprova) EsciDalProgramma(true, false);
}

}  // namespace vek
