// The prize-draw screen at the start, the whole program headless on a private copy of the
// sample edition (disc 3, which holds the won picture, without the intro): the main window's
// first activation preloads the search window and the main menu, and the search window's
// pump lets the main window be activated again meanwhile. That activation waits for the
// first: the screen comes once the preloading has ended, over the painted main window, and
// the reader's one click on its Ok closes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgrammaSuDisco.h"
#include "platform/forms/Application.h"
#include "search/FrmRicerca2002.h"
#include "shell/FrmMenu2002.h"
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

}  // namespace
}  // namespace vek
