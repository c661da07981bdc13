// Stopping every medium.
#include "common/SpegniTuttiIMediaAttivi.h"

#include "common/FailureProtocol.h"
#include "common/MedioSpegnibile.h"
#include "common/ModDoEvents.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

namespace vek {

Avanti SpegniTuttiIMediaAttivi() {
    std::vector<std::shared_ptr<forms::Form>> finestre;
    // A copy: stopping a medium may unload a window.
    RunStep("SpegniTuttiIMediaAttivi", [&] { finestre = forms::Application::Get().Forms(); });
    for (const auto& finestra : finestre) {
        if (FineDelProgrammaRichiesta()) break;
        if (!finestra->IsLoaded()) continue;
        MedioSpegnibile* medio = MedioDi(*finestra);
        if (medio == nullptr) continue;
        Avanti avanti = true;
        IgnoraErrori([&] { avanti = medio->SpegniMediaAttivoSulCD(); });
        // Each window's answer is about that window's own road (its medium's show, ended
        // when the window closed in the pass): the callers go on or not by their own window,
        // which they check, and by the program's end, checked here.
        if (!avanti) continue;
    }
    return !FineDelProgrammaRichiesta();
}

}  // namespace vek
