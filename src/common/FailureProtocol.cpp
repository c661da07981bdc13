// The step runner of the failure protocol.
#include "common/FailureProtocol.h"

#include "common/ErrorReporter.h"
#include "startup/EsciDalProgramma.h"

namespace vek {

StepsFlow RunStep(std::string_view routine, const Step& step) {
    for (;;) {
        std::int32_t numero = 0;
        std::string descrizione;
        try {
            return step();
        } catch (const VbError& e) {
            numero = e.number;
            descrizione = e.description;
        }
        const std::int16_t risposta = GestisciErrore(routine, numero, descrizione);
        if (risposta == kRispostaContinua) return Flow::Next;
        if (risposta == kRispostaRiprova) continue;
        EsciDalProgramma(true, false);
    }
}

StepsFlow RunSteps(std::string_view routine, std::initializer_list<Step> steps) {
    for (const Step& step : steps) {
        if (RunStep(routine, step) == Flow::Exit) return Flow::Exit;
    }
    return Flow::Next;
}

}  // namespace vek
