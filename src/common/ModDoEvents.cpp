// The message pumps.
#include "common/ModDoEvents.h"

#include "common/FailureProtocol.h"
#include "common/FinestraRichiedente.h"
#include "common/FrmSafeDoEvents.h"
#include "platform/display/Display.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

#include <algorithm>

namespace vek {

namespace {
// The longest single wait for input inside AttesaNelLoop, so that a pass comes at least so often.
constexpr int kAttesaInputMs = 20;
}  // namespace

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

Avanti MostraModale(forms::Form& finestra) {
    finestra.Show(forms::Modal::Yes);
    return !FineDelProgrammaRichiesta();
}

Avanti AttesaNelLoop(std::int64_t ms) {
    if (!forms::Application::IsInitialized()) return !FineDelProgrammaRichiesta();
    forms::Application& app = forms::Application::Get();
    if (app.GetClock().IsVirtual()) {
        app.AdvanceClock(ms);
        return !FineDelProgrammaRichiesta();
    }
    const std::int64_t fine = app.NowMs() + ms;
    for (std::int64_t adesso = app.NowMs(); adesso < fine; adesso = app.NowMs()) {
        if (app.Backend().IsHeadless()) {
            app.Sleep(static_cast<int>(fine - adesso));
        } else {
            // Handled as the loop handles input: what escapes a click here is reported too.
            app.WaitInput(static_cast<int>(std::min<std::int64_t>(fine - adesso, kAttesaInputMs)));
        }
        if (!PassaggioDelLoop()) return false;
    }
    return !FineDelProgrammaRichiesta();
}

bool FineDelProgrammaRichiesta() {
    return forms::Application::IsInitialized() && forms::Application::Get().QuitRequested();
}

}  // namespace vek
