// The prize-draw screen at the start, the whole program headless on a private copy of the
// sample edition (disc 3, which holds the won picture, without the intro): the main window's
// first activation preloads the search window and the main menu, and the search window's
// pump lets the main window be activated again meanwhile. That activation waits for the
// first: the screen comes once the preloading has ended, over the painted main window, and
// the reader's one click on its Ok closes it. And with the intro (discs 2 and 3), ended by a
// click: the code that ends it shows the main window again, and the screen, which disabled
// the main window, stays the active window and takes the keys.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "ProgrammaSuDisco.h"
#include "support/Attese.h"
#include "platform/forms/Application.h"
#include "platform/forms/CheckBox.h"
#include "search/FrmRicerca2002.h"
#include "shell/FrmMenu2002.h"
#include "startup/FrmSiglaIniziale.h"
#include "update/FrmVintoOPerso.h"

namespace vek {
namespace {

class ConcorsoAllAvvioTest : public test::ProgrammaSuDisco {
protected:
    static std::vector<std::string> SulloSchermo() {
        std::vector<std::string> nomi;
        for (const forms::Form* f : forms::Application::Get().ZOrder()) nomi.push_back(f->Name());
        return nomi;
    }
};

TEST_F(ConcorsoAllAvvioTest, TheScreenComesOnceThePreloadingHasEndedAndOneClickClosesIt) {
    DriveD(3);
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    ASSERT_TRUE(test::FinoAllaFinestraPrincipale(driver, false));
    ASSERT_TRUE(FrmVintoOPerso::HasInstance());
    FrmVintoOPerso& concorso = FrmVintoOPerso::Instance();
    ASSERT_TRUE(concorso.IsLoaded() && concorso.Visible());
    // What the first activation preloads was loaded before the screen came.
    for (const forms::Form* precaricata : {static_cast<const forms::Form*>(&FrmRicerca2002::Instance()),
                                           static_cast<const forms::Form*>(&FrmMenu2002::Instance())}) {
        ASSERT_TRUE(precaricata->IsLoaded()) << precaricata->Name();
        EXPECT_LT(precaricata->LoadSerial(), concorso.LoadSerial())
            << precaricata->Name() << " was still to be preloaded when the screen came";
    }
    driver.SaveScreenshotNamed("concorso-all-avvio");
    EXPECT_EQ(SulloSchermo(), (std::vector<std::string>{"FrmPrincipale", "FrmVintoOPerso"}));
    EXPECT_EQ(forms::Application::Get().ActiveForm(), &concorso);
    EXPECT_EQ(Messaggi(), std::vector<std::string>{});

    driver.Click(concorso.PulsanteZel());
    driver.AdvanceClock(300);
    EXPECT_FALSE(concorso.IsLoaded()) << "one click closed it";
    EXPECT_EQ(SulloSchermo(), std::vector<std::string>{"FrmPrincipale"});
    EXPECT_EQ(forms::Application::Get().ActiveForm(), &FrmPrincipale::Instance());
    EXPECT_TRUE(FrmPrincipale::Instance().Enabled());
    EXPECT_EQ(Messaggi(), std::vector<std::string>{});
}

struct Disco {
    const char* nome;
    int disco;
    bool hai_vinto;  // the won picture, with no check box; else the lost one, with it
};
void PrintTo(const Disco& d, std::ostream* os) { *os << d.nome; }

class ConcorsoDopoLaSiglaTest : public ConcorsoAllAvvioTest, public ::testing::WithParamInterface<Disco> {
protected:
    // Runs the loop until the intro is on the screen.
    bool FinoAllaSigla() {
        const auto limite = std::chrono::steady_clock::now() + test::kGuardiaAttesa;
        while (std::chrono::steady_clock::now() < limite) {
            if (FrmSiglaIniziale::HasInstance() && FrmSiglaIniziale::Instance().IsLoaded() &&
                FrmSiglaIniziale::Instance().Visible()) {
                return true;
            }
            driver.Backend().WaitForWake(10);
            driver.App().DoEvents();
            driver.AdvanceClock(10);
        }
        return false;
    }
};

TEST_P(ConcorsoDopoLaSiglaTest, TheScreenAfterTheIntroIsTheActiveWindowAndTakesTheKeys) {
    const Disco& d = GetParam();
    DriveD(d.disco);
    ASSERT_TRUE(Main("vek2002"));
    ASSERT_TRUE(FinoAllaSigla());
    driver.AdvanceClock(500);  // it plays
    driver.Click(testsupport::HeadlessDriver::CenterOf(FrmSiglaIniziale::Instance()));
    ASSERT_TRUE(test::FinoAllaFinestraPrincipale(driver, false));
    driver.AdvanceClock(300);
    ASSERT_FALSE(FrmSiglaIniziale::Instance().IsLoaded());
    ASSERT_TRUE(FrmVintoOPerso::HasInstance());
    FrmVintoOPerso& concorso = FrmVintoOPerso::Instance();
    ASSERT_TRUE(concorso.IsLoaded() && concorso.Visible());
    driver.SaveScreenshotNamed(std::string("concorso-dopo-la-sigla-") + d.nome);
    EXPECT_EQ(SulloSchermo(), (std::vector<std::string>{"FrmPrincipale", "FrmVintoOPerso"}));
    EXPECT_FALSE(FrmPrincipale::Instance().Enabled());
    ASSERT_NE(forms::Application::Get().ActiveForm(), nullptr);
    EXPECT_EQ(forms::Application::Get().ActiveForm()->Name(), "FrmVintoOPerso");
    if (!d.hai_vinto) {
        // The space bar reaches the screen's check box.
        ASSERT_EQ(concorso.ChkMostraLaSchermata().Value(), forms::vbChecked);
        driver.PressKey(forms::vbKeySpace);
        EXPECT_EQ(concorso.ChkMostraLaSchermata().Value(), forms::vbUnchecked) << "the key reached the screen";
    }

    driver.Click(concorso.PulsanteZel());
    driver.AdvanceClock(300);
    EXPECT_FALSE(concorso.IsLoaded()) << "one click closed it";
    EXPECT_EQ(forms::Application::Get().ActiveForm(), &FrmPrincipale::Instance());
    EXPECT_TRUE(FrmPrincipale::Instance().Enabled());
    EXPECT_EQ(Messaggi(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(ConcorsoAllAvvioTest, ConcorsoDopoLaSiglaTest,
                         ::testing::Values(Disco{"cd2_non_hai_vinto", 2, false}, Disco{"cd3_hai_vinto", 3, true}),
                         [](const ::testing::TestParamInfo<Disco>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
