// Starting the laboratory simulations.
#include "startup/ProgrammiCompagni.h"

#include "common/CErrorHandler.h"
#include "common/FailureProtocol.h"
#include "common/SpegniTuttiIMediaAttivi.h"
#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "platform/system/Process.h"
#include "shell/FrmPrincipale.h"
#include "startup/CambioCD.h"
#include "startup/ModGloMoravent.h"

#include <chrono>
#include <memory>
#include <string>

namespace vek {
namespace {

std::function<void()>& Osservatore() {
    static std::function<void()> osservatore;
    return osservatore;
}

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

void SetOsservatoreAttesaProgramma(std::function<void()> osservatore) { Osservatore() = std::move(osservatore); }

void CFG_RunSimulation(std::int16_t indice, bool da_installazione) {
    forms::Form* attiva = nullptr;
    RunStep("CFG_RunSimulation", [&] {
        if (forms::Application::IsInitialized()) attiva = forms::Application::Get().ActiveForm();
    });
    try {
        if (indice < 0 || indice >= static_cast<std::int16_t>(kSimulazioni.size())) {
            throw VbError(9, "CFG_RunSimulation", "Indice non compreso nell'intervallo");
        }
        const std::string nome(kSimulazioni[static_cast<std::size_t>(indice)]);
        if (!da_installazione && !CambioCDGlobale({5}, true)) return;
        const std::string riga_di_comando = da_installazione
                                                ? PathDirectoryMoravent2001() + "\\Media\\Simulazioni\\" + nome
                                                : RitornaPathNameCompletoDaNomeFile(nome);
        SpegniTuttiIMediaAttivi();
        std::unique_ptr<system::Process> processo;
        try {
            processo = std::make_unique<system::Process>(system::Process::Start(riga_di_comando, {}));
        } catch (const VbError&) {
            std::int32_t numero = 26;
            gErrorHandler.Raise(numero, riga_di_comando);
        }
        MostraFinestraPrincipale(false);
        processo->Wait([] {
            if (auto& osservatore = Osservatore()) osservatore();
        }, std::chrono::milliseconds(50));
        MostraFinestraPrincipale(true);
        if (attiva) IgnoraErrori([&] { attiva->SetFocus(); });
    } catch (const VbError& errore) {
        gErrorHandler.Display(errore.description);
    }
}

}  // namespace vek
