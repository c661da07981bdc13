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
                finestra->ControlByName("MediaZEL").CallMethod("SpegniMediaAttivoSulCD");
            });
        }
    });
    return !FineDelProgrammaRichiesta();
}

}  // namespace vek
