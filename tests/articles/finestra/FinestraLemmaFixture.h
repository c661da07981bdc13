// The article window on a headless screen with the main window behind it, the window
// layer's rules set up, and a scripted user who passes over every reported failure and
// presses OK on every plain box (both recorded).
#pragma once

#include <gtest/gtest.h>

#include "SessioneCampione.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/VekTextCtrl.h"
#include "controls/PulsanteZel2001.h"
#include "lists/TlistZEL2001.h"
#include "platform/forms/Forms.h"
#include "startup/ModGloMoravent.h"
#include "support/ProgramFixture.h"
#include "windows/FinestraZEL2001.h"
#include "windows/SplitterZEL2001.h"

namespace vek::test {

using UtenteCheIgnoraLemma = UtenteCheIgnoraFileMancanti;

class FinestraLemmaTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessagePresenter(&utente);
        gNumeroCDCorrente = 9;
        MostraPrincipaleSenzaAvvio();
        PathProgramma();
        utente.showings.clear();
    }
    void TearDown() override {
        ScaricaFinestre();
        SetMessagePresenter(nullptr);
    }

    // Opens the shared window as the window layer does for `sottotipo`, at a fixed place.
    FrmFinestraLemma2002& Apri(std::int32_t sottotipo, bool mostra = true) {
        FrmFinestraLemma2002& f = FrmFinestraLemma2002::Instance();
        forms::Form* owner = &FrmPrincipale::Instance();
        EXPECT_TRUE(ApriFinestra(f, 2, -1, owner, nullptr, sottotipo, mostra, 100 * 15, 80 * 15, 600 * 15, 450 * 15));
        return f;
    }

    std::vector<std::string> Messaggi() const { return utente.Testi(); }

    testsupport::TestEnvironment ambiente;
    testsupport::HeadlessDriver driver;
    UtenteCheIgnoraLemma utente;
};

}  // namespace vek::test
