// The entry point and the window-less part of the start-up sequence.
#include "startup/AvvioProgramma.h"

#include "common/ErroreSfuggito.h"
#include "common/FailureProtocol.h"
#include "common/LogFile.h"
#include "common/ModDoEvents.h"
#include "platform/forms/AppObject.h"
#include "platform/forms/Application.h"
#include "platform/forms/EscapedErrors.h"
#include "platform/forms/Form.h"
#include "platform/forms/Timer.h"
#include "platform/jet/Database.h"
#include "platform/player/FlashPlayer.h"
#include "shell/FrmPrincipale.h"
#include "startup/CCDRom.h"
#include "startup/CfgDatabase.h"
#include "startup/CfgSettings.h"
#include "startup/EsciDalProgramma.h"
#include "startup/FineSuSegnale.h"
#include "startup/ControlliSchermo.h"
#include "startup/FrmInsCD.h"
#include "startup/Frm_Splash.h"
#include "startup/IstanzaUnica.h"
#include "startup/PatchDatabase.h"
#include "startup/StartupGlobals.h"
#include "startup/TemporaneiLasciati.h"

#include <memory>

namespace vek {
namespace {


std::function<Avanti()>& FinestraInserisciCD() {
    static std::function<Avanti()> mostra;
    return mostra;
}

// Without the window: the insert-disc window's own first step, then the wait itself.
// Answers false when the program's end began during the wait.
Avanti AttesaSenzaFinestra() {
    if (gNumeroCDCorrente == 0) gNumeroCDCorrente = 1;
    auto cercatore = std::make_shared<CCDRom>();
    return cercatore->InserisciCD({kQualsiasiCD}) != EsitoInserisciCD::Interrotto;
}

// Waits for any disc of the set (the window's cancel ends the program). Answers false when
// the program's end began meanwhile: no disc is current then.
Avanti TrovaDiscoCorrente() {
    if (gCDSuHD) {
        gNumeroCDCorrente = 5;
        return true;
    }
    auto cercatore = std::make_shared<CCDRom>();
    cercatore->SetPathCd("");
    while (!cercatore->IsCDInserito(kQualsiasiCD)) {
        if (auto& mostra = FinestraInserisciCD()) {
            if (!mostra()) return false;
        } else if (!AttesaSenzaFinestra()) {
            return false;
        }
        cercatore = std::make_shared<CCDRom>();
        cercatore->SetPathCd("");
    }
    gNumeroCDCorrente = static_cast<std::int16_t>(cercatore->CDCorrente());
    return true;
}

void PortaInPrimoPiano() {
    forms::Form* finestra = nullptr;
    if (FrmPrincipale::HasInstance() && FrmPrincipale::Instance().IsLoaded() && FrmPrincipale::Instance().Visible()) {
        finestra = &FrmPrincipale::Instance();
    } else if (forms::Application::IsInitialized()) {
        finestra = forms::Application::Get().ActiveForm();
    }
    if (!finestra) return;
    IgnoraErrori([&] {
        if (finestra->WindowState() == 1) finestra->SetWindowState(0);
        finestra->ZOrder();
    });
    forms::Application::Get().Backend().Raise();
}

// Later copies of the program are answered from a timer that belongs to no window: the
// walks over the loaded windows (closing them all, repainting them for a new disc,
// disabling them under a notice) never reach it, and it never keeps the program running
// once its last window has gone.
constexpr int kIntervalloIstanzeMs = 200;

void AscoltaIstanzeSuccessive() {
    static std::shared_ptr<forms::Timer> timer;
    if (!AscoltaAltreIstanze(PortaInPrimoPiano)) return;
    if (!timer) {
        timer = std::make_shared<forms::Timer>();
        timer->SetName("TmrIstanza");
        timer->Tick = [] { ControllaRichiesteIstanza(); };
        timer->SetInterval(kIntervalloIstanzeMs);
    }
    timer->SetEnabled(true);
}

}  // namespace

void SetFinestraInserisciCD(std::function<Avanti()> mostra) { FinestraInserisciCD() = std::move(mostra); }

bool IstanzaGiaInEsecuzione() {
    if (!forms::App().ClaimInstance() || forms::App().PrevInstance()) {
        // The other instance is asked to come forward; this one ends either way.
        AppStillRunning();
        return true;
    }
    return AppStillRunning();
}

bool Main(std::string_view riga_di_comando) {
    if (IstanzaGiaInEsecuzione()) return false;
    // The only copy from here on: what an earlier run could not remove at its end goes.
    RimuoviTemporaneiLasciati();
    ImpostaSwitchDaRigaDiComando(riga_di_comando);
    if (gDebug) {
        std::string riga = "Inizio programma";
        ScriviLogFile(riga);
    }
    InstallaFinestraInserisciCD();
    // Closing the program's window before the main window exists (for instance while the
    // insert-disc window waits) ends the program at once: there is nothing to close or save
    // yet, and no window would be left to end the wait. Afterwards every window unloads,
    // the last loaded first, and the main window's unload ends the program.
    forms::Application::Get().SetCloseHandler([] {
        if (!FrmPrincipale::HasInstance() || !FrmPrincipale::Instance().IsLoaded()) EsciDalProgramma(true, false);
        const auto finestre = forms::Application::Get().Forms();
        for (auto it = finestre.rbegin(); it != finestre.rend(); ++it) {
            if (*it && (*it)->IsLoaded() && !(*it)->Unload(forms::vbFormControlMenu)) return;
        }
    });
    // A termination signal ends the program whatever waits, as that close does with nothing up.
    InstallaFineSuSegnale();
    forms::SetEscapedErrorHandler(SegnalaErroreSfuggito);
    // What the database import and the Flash engine have to say goes into the program's log.
    jet::SetImportLog([](const std::string& riga) { ScriviLogFile("Importazione database: " + riga); });
    player::SetFlashLog([](const std::string& riga) { ScriviLogFile("Flash: " + riga); });
    AscoltaIstanzeSuccessive();
    Frm_Splash& splash = Frm_Splash::Instance();
    RunStep("Main", [&] { splash.Load(); });
    // Without its picture the splash is never shown, so never activated: it is given the
    // activation it missed, which starts from the loop.
    if (!splash.Visible()) splash.Form_Activate();
    return true;
}

Avanti AvvioFinoAllaFinestraPrincipale() {
    return RunSteps("Form_Activate", {
        [] { SetPathVars(); },
        [] {
            bool solo_impostazioni = true;
            CFG_MainControls(solo_impostazioni);
        },
        [] { return TrovaDiscoCorrente(); },
        [] { GetMetrics(); },
        [] { return SafeDoEvents(1); },
        [] { CFG_SysInit(); },
        [] { ApplicaPatchDellUltimoMinutoAlDatabase(); },
    }) == Flow::Next;
}

}  // namespace vek
