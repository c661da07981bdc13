// The window-less part of the start-up sequence.
#include "startup/AvvioProgramma.h"

#include "common/FailureProtocol.h"
#include "common/LogFile.h"
#include "common/ModDoEvents.h"
#include "startup/CCDRom.h"
#include "startup/CfgDatabase.h"
#include "startup/CfgSettings.h"
#include "startup/PatchDatabase.h"
#include "startup/StartupGlobals.h"

#include <memory>

namespace vek {
namespace {

std::function<void()>& FinestraInserisciCD() {
    static std::function<void()> mostra;
    return mostra;
}

// Without the window: the insert-disc window's own first step, then the wait itself.
void AttesaSenzaFinestra() {
    if (gNumeroCDCorrente == 0) gNumeroCDCorrente = 1;
    auto cercatore = std::make_shared<CCDRom>();
    cercatore->InserisciCD({kQualsiasiCD});
}

void TrovaDiscoCorrente() {
    if (gCDSuHD) {
        gNumeroCDCorrente = 5;
        return;
    }
    auto cercatore = std::make_shared<CCDRom>();
    cercatore->SetPathCd("");
    while (!cercatore->IsCDInserito(kQualsiasiCD)) {
        if (auto& mostra = FinestraInserisciCD()) {
            mostra();
        } else {
            AttesaSenzaFinestra();
        }
        cercatore = std::make_shared<CCDRom>();
        cercatore->SetPathCd("");
    }
    gNumeroCDCorrente = static_cast<std::int16_t>(cercatore->CDCorrente());
}

}  // namespace

void SetFinestraInserisciCD(std::function<void()> mostra) { FinestraInserisciCD() = std::move(mostra); }

void AvvioFinoAllaFinestraPrincipale() {
    RunSteps("Form_Activate", {
        [] { SetPathVars(); },
        [] {
            bool solo_impostazioni = true;
            CFG_MainControls(solo_impostazioni);
        },
        [] { TrovaDiscoCorrente(); },
        [] { SafeDoEvents(1); },
        [] { CFG_SysInit(); },
        [] { ApplicaPatchDellUltimoMinutoAlDatabase(); },
    });
}

}  // namespace vek
