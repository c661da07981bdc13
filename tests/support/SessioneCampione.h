// What the tests of the program's windows start from: a scripted user who passes over every
// reported failure and presses OK on every plain box (both recorded), the program started on
// a private copy of the sample edition up to its main window, or only the main window put
// behind on a headless screen, an environment opener that only records what it is asked, and
// the closing that unloads every form and puts the program's databases, drives, settings and
// presenter back. Header-only: the tests that use it link the program's library.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "EdizioneCampione.h"
#include "HeadlessDriver.h"
#include "TestEnvironment.h"
#include "common/MessagePresenter.h"
#include "platform/forms/Application.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "sample/SampleEdition.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"
#include "startup/AvvioProgramma.h"
#include "startup/CfgDatabase.h"
#include "startup/CfgSettings.h"
#include "startup/StartupGlobals.h"
#include "update/FrmVintoOPerso.h"
#include "windows/ModFinestre.h"

namespace vek::test {

// Passes over every reported failure ("Ignora l'errore") and presses OK on every plain box,
// unless the test scripted another answer; both are recorded.
class UtenteCheIgnora : public ScriptedMessagePresenter {
public:
    std::optional<std::int32_t> MostraMessaggio(const RichiestaMessaggio& richiesta) override {
        return ScriptedMessagePresenter::MostraMessaggio(richiesta).value_or(vbIgnore);
    }
    std::optional<std::int32_t> MsgBox(std::string_view testo, std::int32_t stile, std::string_view titolo) override {
        return ScriptedMessagePresenter::MsgBox(testo, stile, titolo).value_or(vbOK);
    }
    // The texts shown, program's box and plain box alike.
    std::vector<std::string> Testi() const {
        std::vector<std::string> out;
        for (const auto& s : showings) out.push_back(s.richiesta.messaggio);
        return out;
    }
};

// The same user, who also closes the box of a missing picture or sound file with OK, and
// neither records it nor spends a scripted answer on it.
class UtenteCheIgnoraFileMancanti : public UtenteCheIgnora {
public:
    std::optional<std::int32_t> MsgBox(std::string_view testo, std::int32_t stile, std::string_view titolo) override {
        if (testo.starts_with("Non trovato file <")) return vbOK;
        return UtenteCheIgnora::MsgBox(testo, stile, titolo);
    }
};

// The first half of a start on the sample edition: `utente` answers from now on, the edition
// is copied into the test's folders and, when `disco` is given, that disc's image is put in
// drive D: (otherwise the copy's own drives stand).
inline sample::SampleCopy PreparaCopiaCampione(testsupport::TestEnvironment& env, UtenteCheIgnora& utente,
                                               std::optional<int> disco = std::nullopt) {
    SetMessagePresenter(&utente);
    sample::SampleCopy copia = testsupport::CopiaEdizioneCampione(env);
    if (disco) testsupport::ImpostaDrive(copia, 'D', "CdImages/CD" + std::to_string(*disco));
    return copia;
}

// The second half: the program started up to its main window, which is shown; a prize-draw
// picture shown at the main window's first activation is closed, and what the user was shown
// until then is forgotten. With `disco_atteso` the start must have found that disc current,
// and the promotion is not shown.
inline void AvviaFinoAllaPrincipale(UtenteCheIgnora& utente, testsupport::HeadlessDriver& driver,
                                    std::optional<int> disco_atteso = std::nullopt) {
    // The main window closed by an earlier session asked for the program's end.
    forms::Application::Get().CancelQuit();
    // A start stopped on the way leaves no main window: the session's own checks then fail.
    if (!AvvioFinoAllaFinestraPrincipale()) return;
    SetMessagePresenter(&utente);
    if (disco_atteso) {
        ASSERT_EQ(gNumeroCDCorrente, *disco_atteso);
        gMostraPromozione = false;
    }
    FrmPrincipale::Instance().Show();
    driver.Pump();
    if (FrmVintoOPerso::HasInstance() && FrmVintoOPerso::Instance().IsLoaded()) {
        FrmVintoOPerso::Instance().Unload();
        driver.Pump();
    }
    utente.showings.clear();
}

// Without starting the program: the main window loaded and shown behind, as the window
// manager needs it, and the windows' places set up.
inline void MostraPrincipaleSenzaAvvio() {
    FrmPrincipale& p = FrmPrincipale::Instance();
    p.GlAltezzaBarraMenu = 600;
    p.Load();
    p.Show();
    FINESTRE_InizializzaFinestreePosizioni();
}

// From now on the environment opener only records what it is asked, and answers success.
inline void RegistraAperture(std::vector<RichiestaAmbiente>& aperture) {
    SetApertoreAmbienti([&aperture](const RichiestaAmbiente& r) {
        aperture.push_back(r);
        return EsitoApertura::Aperto;
    });
}

// Unloads every loaded form, the latest first.
inline void ScaricaFinestre() {
    const auto caricate = forms::Application::Get().Forms();
    for (auto it = caricate.rbegin(); it != caricate.rend(); ++it) {
        if ((*it)->IsLoaded()) (*it)->Unload();
    }
}

// Closes the databases and puts the drives, the settings, the history and the presenter back,
// so the next test starts as a fresh program would.
inline void RipristinaProgramma() {
    ChiudiDatabaseSulCD();
    ChiudiDatabaseSuHD();
    system::SetDrives(nullptr);
    registry::ResetDefault();
    HISTORY_Svuota();
    SetMessagePresenter(nullptr);
    forms::RenewDefaultInstances();
    forms::Application::Get().CancelQuit();
}

}  // namespace vek::test
