// The article window on a headless screen with the main window behind it, the window
// layer's rules set up, and a scripted user who passes over every reported failure and
// presses OK on every plain box (both recorded).
#pragma once

#include <gtest/gtest.h>

#include "HeadlessDriver.h"
#include "TestEnvironment.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/VekTextCtrl.h"
#include "controls/PulsanteZel2001.h"
#include "lists/TlistZEL2001.h"
#include "platform/forms/Forms.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbientiFinestre.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"
#include "support/ProgramFixture.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/SplitterZEL2001.h"

namespace vek::test {

class UtenteCheIgnoraLemma : public ScriptedMessagePresenter {
public:
    std::optional<std::int32_t> MostraMessaggio(const RichiestaMessaggio& richiesta) override {
        return ScriptedMessagePresenter::MostraMessaggio(richiesta).value_or(vbIgnore);
    }
    std::optional<std::int32_t> MsgBox(std::string_view testo, std::int32_t stile, std::string_view titolo) override {
        if (testo.starts_with("Non trovato file <")) return vbOK;
        return ScriptedMessagePresenter::MsgBox(testo, stile, titolo).value_or(vbOK);
    }
};

class FinestraLemmaTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessagePresenter(&utente);
        gNumeroCDCorrente = 9;
        FrmPrincipale& p = FrmPrincipale::Instance();
        p.GlAltezzaBarraMenu = 600;
        p.Load();
        p.Show();
        FINESTRE_InizializzaFinestreePosizioni();
        PathProgramma();
        utente.showings.clear();
    }
    void TearDown() override {
        const auto caricate = forms::Application::Get().Forms();
        for (auto it = caricate.rbegin(); it != caricate.rend(); ++it) {
            if ((*it)->IsLoaded()) (*it)->Unload();
        }
        SetMessagePresenter(nullptr);
    }

    // Opens the shared window as the window layer does for `sottotipo`, at a fixed place.
    FrmFinestraLemma2002& Apri(std::int32_t sottotipo, bool mostra = true) {
        FrmFinestraLemma2002& f = FrmFinestraLemma2002::Instance();
        forms::Form* owner = &FrmPrincipale::Instance();
        ApriFinestra(f, 2, -1, owner, nullptr, sottotipo, mostra, 100 * 15, 80 * 15, 600 * 15, 450 * 15);
        return f;
    }

    std::vector<std::string> Messaggi() const {
        std::vector<std::string> out;
        for (const auto& s : utente.showings) out.push_back(s.richiesta.messaggio);
        return out;
    }

    testsupport::TestEnvironment ambiente;
    testsupport::HeadlessDriver driver;
    UtenteCheIgnoraLemma utente;
};

}  // namespace vek::test
