// The window on top keeps the keys, the whole program headless on a private copy of the
// sample edition: an article found by the quick search, an environment from the round menu
// over it, then Back and Forward on the main window's bar. Forward brings the environment
// back over the article under the wait window; when the wait window goes, the environment
// (or its own window over it) is on top and active, and the keys the reader types reach it,
// not the main window lying under everything. The library is no step of the way: Back and
// Forward take none, and leave the keys with it all the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ProgrammaSuDisco.h"
#include "TastiInCima.h"
#include "common/FrmAttendere.h"
#include "platform/forms/Application.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModHistoryZEL.h"

namespace vek {
namespace {

constexpr int kIndietro = 1;  // the main window's bar: back
constexpr int kAvanti = 2;    // and forward

struct Ritorno {
    const char* nome;
    int disco;
    const char* articolo;  // typed in the quick-search box, on that disc
    int voce;              // of the round menu
    const char* ambiente;  // the window it opens
    std::vector<std::string> schermo;  // after Forward, bottom first
    const char* attiva;                // and the active window
    bool passo = true;  // the environment is a step of the way (the library is not: no step to take)
};
void PrintTo(const Ritorno& r, std::ostream* os) { *os << r.nome; }

class TastiInCimaTest : public test::ProgrammaSuDisco, public ::testing::WithParamInterface<Ritorno> {
protected:
    void Premi(int pulsante) {
        driver.Click(*FrmPrincipale::Instance().LblPulsantiMenu(pulsante));
        driver.AdvanceClock(1000);
    }

    // The active window is not the main window, and only windows of its own lie over it.
    static void NessunaSotto(const char* dopo) {
        test::SoloLeSueSopra(dopo);
        const forms::Form* attiva = forms::Application::Get().ActiveForm();
        if (attiva) {
            EXPECT_NE(attiva->Name(), "FrmPrincipale") << dopo;
        }
    }

    test::SpiaDeiTasti spia;
};

TEST_P(TastiInCimaTest, AfterBackAndForwardTheWindowOnTopIsActiveAndTakesTheKeys) {
    const Ritorno& r = GetParam();
    AvviaSulDisco(r.disco);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    user.Answer(vbNo);
    driver.Click(*FrmPrincipale::Instance().TxtRicerca());
    driver.Type(r.articolo);
    driver.AdvanceClock(1000);
    driver.PressKey(forms::vbKeyReturn);
    driver.AdvanceClock(1000);
    ASSERT_TRUE(Caricata("FrmFinestraLemma2002"));
    ClickMenuCentrale(r.voce);
    driver.AdvanceClock(1000);
    ASSERT_TRUE(Caricata(r.ambiente));
    const std::int16_t passo = gIndiceHistoryCorrente;

    Premi(kIndietro);
    ASSERT_EQ(gIndiceHistoryCorrente, r.passo ? passo - 1 : passo);
    NessunaSotto("Back");
    const std::uint64_t attesa_prima = FrmAttendere::Instance().LoadSerial();
    Premi(kAvanti);
    ASSERT_EQ(gIndiceHistoryCorrente, passo);
    if (r.passo) {
        ASSERT_NE(FrmAttendere::Instance().LoadSerial(), attesa_prima) << "Forward showed the wait window";
    }
    driver.SaveScreenshotNamed(std::string("tasti-in-cima-") + r.nome);

    EXPECT_FALSE(FrmAttendere::Instance().IsLoaded()) << "the wait window went";
    EXPECT_EQ(test::SulloSchermo(), r.schermo);
    NessunaSotto("Forward");
    forms::Form* attiva = forms::Application::Get().ActiveForm();
    ASSERT_NE(attiva, nullptr);
    EXPECT_EQ(attiva->Name(), r.attiva);
    spia.Metti();
    driver.Type("ab");
    EXPECT_EQ(spia.Tasti(), (std::vector<std::string>{r.attiva, r.attiva})) << "the keys reach it";
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
}

INSTANTIATE_TEST_SUITE_P(
    TastiInCimaTest, TastiInCimaTest,
    ::testing::Values(
        Ritorno{"atlante_geopolitico", 5, "leonardo da vinci", 1, "FrmAtlanteGeografico",
                {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia", "FrmAtlanteGeografico",
                 "FrmFinestraStruttura"},
                "FrmFinestraStruttura"},
        Ritorno{"linea_del_tempo", 3, "impero romano", 2, "FrmTimeline",
                {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia", "FrmTimeline"}, "FrmTimeline"},
        Ritorno{"mediateche", 3, "impero romano", 1, "FrmMediateche",
                {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia", "FrmMediateche"}, "FrmMediateche",
                false},
        Ritorno{"atlante_storico", 6, "ecosistema", 0, "FrmAtlanteStorico",
                {"FrmPrincipale", "FrmAtlanteStorico", "FrmFinestraStruttura", "FrmFinestraLemma2002",
                 "FrmFinestraMedia"},
                "FrmFinestraLemma2002"},
        Ritorno{"atlante_arte", 3, "impero romano", 0, "FrmAtlanteStandard",
                {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia", "FrmAtlanteStandard"},
                "FrmAtlanteStandard"}),
    [](const ::testing::TestParamInfo<Ritorno>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
