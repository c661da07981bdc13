// The main window's drain of the deferred-unload queue.
#include "common/CodaUnload.h"
#include "common/FailureProtocol.h"
#include "shell/FrmPrincipale.h"

namespace vek {

// Every 10 ms while windows wait: a visible insert-disc window that is not itself queued
// holds the queue (the timer stays on); otherwise the queue is drained, and the timer goes
// off unless the main window itself was drained (the program is then ending).
void FrmPrincipale::TmrUnloadPerBacoSP4_Timer() {
    bool principale_scaricata = false;
    bool svuotata = false;
    RunSteps("TmrUnloadPerBacoSP4_Timer", {
        [&] { svuotata = SvuotaCodaDiUnload(principale_scaricata); },
        [&] {
            if (!svuotata || principale_scaricata) return;
            if (m_tmr_unload) m_tmr_unload->SetEnabled(false);
            ApriIlMenuSeDevi();
        },
    });
}

}  // namespace vek
