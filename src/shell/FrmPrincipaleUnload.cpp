// The main window's drain of the deferred-unload queue, and the end of the program.
#include "common/CodaUnload.h"
#include "common/FailureProtocol.h"
#include "common/FrmSafeDoEvents.h"
#include "common/FrmTooltip.h"
#include "common/LogFile.h"
#include "common/ModDoEvents.h"
#include "platform/forms/Application.h"
#include "shell/FrmMenu2002.h"
#include "shell/FrmPrincipale.h"
#include "startup/CfgDatabase.h"
#include "startup/StartupGlobals.h"

namespace vek {
namespace {
// Passes of the wait at the start of the unload before it gives up on windows that never
// leave the queue: the program ends even then.
constexpr int kPassaggiMassimiAttesaUnload = 200;
}  // namespace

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

// Waits until at most one queued window is still loaded (during the exit that one is this
// window, which the drain is unloading).
Avanti FrmPrincipale::AspettaLaFineDegliUnload() {
    Avanti avanti = true;
    RunStep("AspettaLaFineDegliUnload", [&] {
        int ancora_caricate = 999;
        for (int passaggio = 0; ancora_caricate > 1 && passaggio < kPassaggiMassimiAttesaUnload; ++passaggio) {
            // At the program's end the wait ends: the drain goes on as the exit runs it.
            avanti = SafeDoEvents(1);
            if (!avanti) return;
            ancora_caricate = 0;
            for (int i = 0; i < gNumFormInCodaUnload && i < kSlotCodaUnload; ++i) {
                if (gCodaUnloadForm[i] && gCodaUnloadForm[i]->IsLoaded()) ++ancora_caricate;
            }
        }
    });
    return avanti;
}

void FrmPrincipale::Form_Unload() {
    // Every step runs even when an earlier one failed.
    RunSteps("Form_Unload", {
        // The drain goes on at the program's end too: the steps after all run.
        [&] { return Prosegue(AspettaLaFineDegliUnload() || FineDelProgrammaRichiesta()); },
        [&] {
            const auto finestre = forms::Application::Get().Forms();
            for (const auto& finestra : finestre) {
                if (finestra.get() == this || finestra.get() == &FrmSafeDoEvents::Instance()) continue;
                if (!finestra->IsLoaded()) continue;
                // At the program's end each window is still queued: the drain goes on as above.
                RunStep("Form_Unload", [&] { return Prosegue(UnloadFormPerBacoSP4(*finestra, true) || FineDelProgrammaRichiesta()); });
            }
        },
        // The program ends: a medium still being read is given up, nobody waits for it,
        // and the code that started it goes no further once the loop returns to it.
        [&] { forms::Application::Get().Quit(); },
        [&] { if (m_tmr_unload) m_tmr_unload->SetEnabled(false); },
        [&] { m_grafica_anticipata.reset(); },
        [&] { ChiudiDatabaseSulCD(); },
        [&] { ChiudiDatabaseSuHD(); },
        [&] { if (FrmTooltip::Instance().IsLoaded()) FrmTooltip::Instance().Unload(); },
        [&] { if (FrmSafeDoEvents::Instance().IsLoaded()) FrmSafeDoEvents::Instance().Unload(); },
        [&] { if (FrmMenu2002::HasInstance() && FrmMenu2002::Instance().IsLoaded()) FrmMenu2002::Instance().Unload(); },
        [&] { if (gDebug) ScriviLogFile("Fine programma"); },
    });
}

}  // namespace vek
