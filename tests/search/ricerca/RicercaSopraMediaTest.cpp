// The search window over an article and its media window, on the sample edition: whatever
// the reader types, and when the advanced filter opens beside it, the search window's lists
// stay above the media window the article opened, where the reader can see them.
#include <gtest/gtest.h>

#include <string>

#include "SessioneCampione.h"
#include "articles/FrmFinestraLemma2002.h"
#include "controls/PulsanteZel2001.h"
#include "lists/ListaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "search/FrmRicerca2002.h"
#include "search/FrmRicercaAvanzata2002.h"
#include "support/ProgramFixture.h"

namespace vek::test {
namespace {

// The reading guide: its first medium opens the media window over the left of the screen,
// where the search window comes too.
constexpr const char* kGuida = "301109000000000";

class RicercaSopraMediaTest : public ProgramFixture {
protected:
    void SetUp() override {
        copia = PreparaCopiaCampione(env, utente);
        AvviaFinoAllaPrincipale(utente, driver);
        ASSERT_EQ(AMBIENTE_ApriAmbiente(1, kGuida, true, -99, nullptr, "", "L", ""), EsitoApertura::Aperto);
        driver.Pump();
        ASSERT_TRUE(FrmFinestraMedia::Instance().Visible());
    }
    void TearDown() override {
        ScaricaFinestre();
        RipristinaProgramma();
    }
    // The form whose control takes a click at the middle of `control`.
    static forms::Form* FormaInCima(const forms::Control& control) {
        forms::Control* c = forms::Application::Get().ControlAt(testsupport::HeadlessDriver::CenterOf(control));
        return c ? c->ParentForm() : nullptr;
    }
    void Scrivi(const std::string& testo) {
        driver.Click(*FrmPrincipale::Instance().TxtRicerca());
        driver.Type(testo);
        driver.AdvanceClock(1200);  // the full-text hits a second later
    }

    testsupport::HeadlessDriver driver;
    UtenteCheIgnora utente;
    sample::SampleCopy copia;
};

TEST_F(RicercaSopraMediaTest, WhatIsTypedShowsTheSearchWindowAboveTheMediaWindow) {
    for (const char* testo : {"(", "-", "a"}) {
        Scrivi(testo);
        FrmRicerca2002& ricerca = FrmRicerca2002::Instance();
        ASSERT_TRUE(ricerca.Visible()) << testo;
        EXPECT_EQ(FormaInCima(*ricerca.ListaZEL()), &ricerca) << testo;
        EXPECT_EQ(FormaInCima(*ricerca.ListaZELFulcrum()), &ricerca) << testo;
        if (testo[0] == '(') driver.SaveScreenshotNamed("ricerca_sopra_media");
        // Emptied, the box hides the window again for the next text.
        driver.PressKey(forms::vbKeyBack);
        driver.Pump();
        EXPECT_FALSE(ricerca.Visible()) << testo;
    }
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(RicercaSopraMediaTest, TheAdvancedFilterOpensWithTheSearchWindowAboveTheMediaWindow) {
    Scrivi("la");
    FrmRicerca2002& ricerca = FrmRicerca2002::Instance();
    driver.Click(*ricerca.PulsanteZelRicercaAvanzata());
    driver.AdvanceClock(1200);
    FrmRicercaAvanzata2002& filtro = FrmRicercaAvanzata2002::Instance();
    ASSERT_TRUE(filtro.Visible());
    EXPECT_EQ(FormaInCima(*ricerca.ListaZEL()), &ricerca);
    EXPECT_EQ(FormaInCima(*ricerca.ListaZELFulcrum()), &ricerca);
    EXPECT_EQ(FormaInCima(*filtro.ListaZELTipiMedia()), &filtro);
    driver.SaveScreenshotNamed("ricerca_avanzata_sopra_media");
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

}  // namespace
}  // namespace vek::test
