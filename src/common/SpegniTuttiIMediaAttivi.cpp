// Stopping every medium.
#include "common/SpegniTuttiIMediaAttivi.h"

#include "common/FailureProtocol.h"
#include "common/ModDoEvents.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

namespace vek {

Avanti SpegniTuttiIMediaAttivi() {
    RunStep("SpegniTuttiIMediaAttivi", [] {
        // A copy: stopping a medium may unload a window.
        const std::vector<std::shared_ptr<forms::Form>> finestre = forms::Application::Get().Forms();
        for (const auto& finestra : finestre) {
            if (FineDelProgrammaRichiesta()) return;
            IgnoraErrori([&] {
                if (!finestra->IsLoaded()) return;
                // Each window's answer is about that window's own road (its medium's show,
                // ended when the window closed in the pass): the callers go on or not by
                // their own window, which they check, and by the program's end, checked here.
                finestra->ControlByName("MediaZEL").CallMethod("SpegniMediaAttivoSulCD");
            });
        }
    });
    return !FineDelProgrammaRichiesta();
}

}  // namespace vek
