// Starting the laboratory simulations.
#include "startup/ProgrammiCompagni.h"

#include "common/CErrorHandler.h"
#include "common/FailureProtocol.h"
#include "common/MessagePresenter.h"
#include "common/Mod2000.h"
#include "common/ModDoEvents.h"
#include "common/PathHelpers.h"
#include "common/SpegniTuttiIMediaAttivi.h"
#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/system/Process.h"
#include "shell/FinestraInCima.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "startup/CambioCD.h"
#include "startup/ModGloMoravent.h"

#include <chrono>
#include <memory>
#include <string>

namespace vek {
namespace {

// Starts other executables as separate processes and holds the caller until they end.
// CFG_RunSimulation hides the main window and waits without a message pass; EseguiApplicazione
// disables the main window's controls and, through EseguiApplicazioneSoloWin2000, handles messages
// while it waits. Both stop the active media before the start and share the observer held here,
// which is called from inside the waits. Their answers also take in FineDelProgrammaRichiesta, so
// an end asked for during the wait reaches the caller as false.
std::function<void()>& Osservatore() {
    static std::function<void()> osservatore;
    return osservatore;
}

// Without a loaded main window this does nothing, so a simulation can also be run when there is no
// window to hide.
void MostraFinestraPrincipale(bool visibile) {
    if (!FrmPrincipale::HasInstance()) return;
    FrmPrincipale& principale = FrmPrincipale::Instance();
    if (!principale.IsLoaded()) return;
    if (visibile) {
        principale.Show();
    } else {
        principale.Hide();
    }
}

}  // namespace

// Replaces the observer set before. An empty function switches the calls off, because both waits
// test it before calling.
void SetOsservatoreAttesaProgramma(std::function<void()> osservatore) { Osservatore() = std::move(osservatore); }

// The answer comes from the message pass alone. With no main window loaded the first step has
// nothing to do and the message pass still takes place.
Avanti AbilitaoDisabilitaControlliSuFormPrincipale(bool abilita) {
    Avanti avanti = true;
    RunSteps("AbilitaoDisabilitaControlliSuFormPrincipale", {
        [&] {
            if (!FrmPrincipale::HasInstance() || !FrmPrincipale::Instance().IsLoaded()) return;
            for (forms::Control* controllo : FrmPrincipale::Instance().Controls()) {
                if (!controllo || dynamic_cast<forms::TextBox*>(controllo) || dynamic_cast<forms::Timer*>(controllo)) {
                    continue;
                }
                // Errors are ignored for each control separately, so one that refuses the change
                // does not keep the rest of the loop from running.
                IgnoraErrori([&] { controllo->SetEnabled(abilita); });
            }
        },
        [&] {
            avanti = SafeDoEvents(1);
            return Prosegue(avanti);
        },
    });
    return avanti;
}

// A refused disc, a missing file and a failed start end the steps with avanti still true: nothing
// was run, but the caller may go on. It turns false when the disc change is interrupted, or when
// stopping the media or a message pass says so.
Avanti EseguiApplicazioneSoloWin2000(const std::string& programma, std::int32_t& ambiente,
                                     const std::string& argomento) {
    Avanti avanti = true;
    std::string percorso;
    std::unique_ptr<system::Process> processo;
    RunSteps("EseguiApplicazioneSoloWin2000", {
        [&] {
            // Without an environment no disc is asked for and the file is looked up straight away.
            if (ambiente == kNessunAmbiente) return Flow::Next;
            const std::vector<std::int32_t> dischi = AMBIENTE_DaTipoAmbienteACD(ambiente, kNessunAmbiente);
            const EsitoCambioCD cambio = CambioCDGlobale(dischi, true);
            if (cambio == EsitoCambioCD::Interrotto) avanti = false;
            return cambio == EsitoCambioCD::Pronto ? Flow::Next : Flow::Exit;
        },
        [&] {
            percorso = RitornaPathNameCompletoDaNomeFile(programma);
            if (IsFile(percorso)) return Flow::Next;
            RichiestaMessaggio mancante;
            mancante.messaggio = "Non trovato il file " + percorso;
            Presenter().MostraMessaggio(mancante);
            return Flow::Exit;
        },
        [&] {
            Attendere(true);
            avanti = SpegniTuttiIMediaAttivi();
            if (avanti) return Flow::Next;
            // The wait window, which is no window's own, goes all the same.
            Attendere(false);
            return Flow::Exit;
        },
        [&] {
            // The argument is one word of the command line, never text for a shell.
            std::vector<std::string> argomenti;
            // An empty argument adds no word at all, instead of passing the program an empty one.
            if (!argomento.empty()) argomenti.push_back(argomento);
            try {
                processo = std::make_unique<system::Process>(system::Process::Start(percorso, argomenti));
            } catch (const VbError&) {
                // The wait window goes before the message is shown, since the step that normally
                // closes it is not reached after a failed start.
                Attendere(false);
                // Said, not passed over: the user would otherwise wait for a program that never came.
                try {
                    std::int32_t numero = 26;
                    // Raise throws the error with the path worked into its text. It is caught at
                    // once to show that text, and Flow::Exit then keeps the next step from waiting
                    // on a null process.
                    gErrorHandler.Raise(numero, percorso);
                } catch (const VbError& errore) {
                    gErrorHandler.Display(errore.description);
                }
                return Flow::Exit;
            }
            return Flow::Next;
        },
        [&] {
            Attendere(false);
            Presenter().SetMousePointer(vbHourglass);
            // The program has no window of ours to look for: its process is waited for,
            // while this program keeps repainting and handling its timers.
            // At the program's end the wait goes on without passes of the loop: the program
            // started is waited for all the same, and the road then ends.
            processo->Wait([&] {
                // Once false, avanti stays false, so later passes neither handle messages nor call
                // the observer.
                if (!avanti) return;
                avanti = NormalDoEvents(1);
                if (!avanti) return;
                if (auto& osservatore = Osservatore()) osservatore();
            }, std::chrono::milliseconds(50));
            return Prosegue(avanti);
        },
        [&] {
            Presenter().SetMousePointer(vbDefault);
            if (FrmPrincipale::HasInstance() && FrmPrincipale::Instance().IsLoaded()) {
                // The window is enabled before it is given the focus, because a disabled window
                // cannot take it.
                FrmPrincipale::Instance().SetEnabled(true);
                IgnoraErrori([] { FrmPrincipale::Instance().SetFocus(); });
                // The program is left for this one: the main window takes the focus back, and
                // hands it on to a window the reader had over it (an environment, an article).
                AttivaLaFinestraInCima(FrmPrincipale::Instance());
            }
        },
    });
    return avanti && !FineDelProgrammaRichiesta();
}

// The three steps bracket the run. A missing file or refused disc normally answers true, so the
// controls are enabled again; an answer of false stops before the third step and leaves them
// disabled.
Avanti EseguiApplicazione(const std::string& programma, std::int32_t& ambiente, const std::string& argomento) {
    Avanti avanti = true;
    RunSteps("EseguiApplicazione", {
        [&] {
            avanti = AbilitaoDisabilitaControlliSuFormPrincipale(false);
            return Prosegue(avanti);
        },
        // The program behaves as on Windows 2000 and later.
        [&] {
            avanti = EseguiApplicazioneSoloWin2000(programma, ambiente, argomento);
            return Prosegue(avanti);
        },
        [&] {
            avanti = AbilitaoDisabilitaControlliSuFormPrincipale(true);
            return Prosegue(avanti);
        },
    });
    return avanti && !FineDelProgrammaRichiesta();
}

Avanti CFG_RunSimulation(std::int16_t indice, bool da_installazione) {
    forms::Form* attiva = nullptr;
    RunStep("CFG_RunSimulation", [&] {
        // Read before the disc request and the wait, as either can move the focus to another
        // window.
        if (forms::Application::IsInitialized()) attiva = forms::Application::Get().ActiveForm();
    });
    try {
        // With twelve names, 0 to 11 pass; -1 and 12 throw, and the catch below shows the message
        // instead of letting the error out.
        if (indice < 0 || indice >= static_cast<std::int16_t>(kSimulazioni.size())) {
            throw VbError(9, "CFG_RunSimulation", "Indice non compreso nell'intervallo");
        }
        const std::string nome(kSimulazioni[static_cast<std::size_t>(indice)]);
        if (!da_installazione) {
            const EsitoCambioCD cambio = CambioCDGlobale({5}, true);
            // A refused disc answers true and an interrupted change false; in both cases nothing
            // is started.
            if (cambio != EsitoCambioCD::Pronto) return cambio != EsitoCambioCD::Interrotto;
        }
        // Index 8, for example, gives the installation path ending in
        // "\Media\Simulazioni\Labo_Hanoi.exe"; from the disc the bare name goes through the file
        // locator.
        const std::string riga_di_comando = da_installazione
                                                ? PathDirectoryMoravent2001() + "\\Media\\Simulazioni\\" + nome
                                                : RitornaPathNameCompletoDaNomeFile(nome);
        if (!SpegniTuttiIMediaAttivi()) return false;
        std::unique_ptr<system::Process> processo;
        try {
            processo = std::make_unique<system::Process>(system::Process::Start(riga_di_comando, {}));
        } catch (const VbError&) {
            std::int32_t numero = 26;
            // The throw leaves for the outer catch, so after a failed start the main window is
            // never hidden and the null process never waited for.
            gErrorHandler.Raise(numero, riga_di_comando);
        }
        MostraFinestraPrincipale(false);
        processo->Wait([] {
            if (auto& osservatore = Osservatore()) osservatore();
        }, std::chrono::milliseconds(50));
        // The main window comes back before the focus is returned, since the remembered form may
        // be the main window itself.
        MostraFinestraPrincipale(true);
        if (attiva) IgnoraErrori([&] { attiva->SetFocus(); });
    } catch (const VbError& errore) {
        gErrorHandler.Display(errore.description);
    }
    return !FineDelProgrammaRichiesta();
}

}  // namespace vek
