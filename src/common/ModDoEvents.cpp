// The message pumps.
#include "common/ModDoEvents.h"

#include "common/FailureProtocol.h"
#include "common/FrmSafeDoEvents.h"
#include "platform/forms/Application.h"

namespace vek {

void SafeDoEvents(std::int16_t passes) {
    FrmSafeDoEvents& pump = FrmSafeDoEvents::Instance();
    IgnoraErrori([&] { pump.SetNumDoEvents(passes); });
    // Loading a window that is loaded does nothing: a pump inside a pump returns at once.
    IgnoraErrori([&] { pump.Load(); });
}

void NormalDoEvents(std::int16_t passes) {
    for (std::int16_t i = 0; i < passes; ++i) {
        RunStep("NormalDoEvents", [] { forms::DoEvents(); });
    }
}

}  // namespace vek
