// The message pumps.
#include "common/ModDoEvents.h"

#include "common/FailureProtocol.h"
#include "common/FinestraRichiedente.h"
#include "common/FrmSafeDoEvents.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

namespace vek {

Avanti SafeDoEvents(std::int16_t passes) {
    FrmSafeDoEvents& pump = FrmSafeDoEvents::Instance();
    IgnoraErrori([&] { pump.SetNumDoEvents(passes); });
    // Loading a window that is loaded does nothing: a pump inside a pump returns at once.
    IgnoraErrori([&] { pump.Load(); });
    return !FineDelProgrammaRichiesta();
}

Avanti SafeDoEvents(std::int16_t passes, forms::Form& finestra) {
    const FinestraRichiedente chi(&finestra);
    return SafeDoEvents(passes) && chi.Presente();
}

Avanti SafeDoEvents(std::int16_t passes, forms::Control& controllo) {
    const FinestraRichiedente chi(controllo);
    return SafeDoEvents(passes) && chi.Presente();
}

Avanti NormalDoEvents(std::int16_t passes) {
    for (std::int16_t i = 0; i < passes; ++i) {
        RunStep("NormalDoEvents", [] { forms::DoEvents(); });
    }
    return !FineDelProgrammaRichiesta();
}

Avanti NormalDoEvents(std::int16_t passes, forms::Form& finestra) {
    const FinestraRichiedente chi(&finestra);
    return NormalDoEvents(passes) && chi.Presente();
}

Avanti PassaggioDelLoop() {
    if (forms::Application::IsInitialized()) forms::Application::Get().DoEvents();
    return !FineDelProgrammaRichiesta();
}

Avanti PassaggioDelLoop(forms::Form& finestra) {
    const FinestraRichiedente chi(&finestra);
    return PassaggioDelLoop() && chi.Presente();
}

bool FineDelProgrammaRichiesta() {
    return forms::Application::IsInitialized() && forms::Application::Get().QuitRequested();
}

}  // namespace vek
