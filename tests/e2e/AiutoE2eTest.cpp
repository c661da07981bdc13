// The help of the whole program, headless, on a private copy of the sample edition: the main
// window's help button plays the page of what is on screen, and the help window goes away
// by itself at the end of its animation.
#include "EdizioneCampione.h"
#include "FinestraPrincipaleE2e.h"
#include "HeadlessDriver.h"
#include "support/ProgramFixture.h"
#include "common/CodaUnload.h"
#include "common/MessagePresenter.h"
#include "media/MediaZEL2001.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "sample/SampleEdition.h"
#include "shell/FrmPrincipale.h"
#include "shell/frmFinestraHelp.h"
#include "startup/AvvioProgramma.h"
#include "startup/CCDRom.h"
#include "startup/CfgDatabase.h"
#include "startup/IstanzaUnica.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

class AiutoE2eTest : public vek::test::ProgramFixture {
protected:
    void SetUp() override { copy = testsupport::CopiaEdizioneCampione(env); }
    void TearDown() override { test::ChiudiProgrammaAvviato(); }

    testsupport::HeadlessDriver driver;
    sample::SampleCopy copy;
};

TEST_F(AiutoE2eTest, TheHelpButtonPlaysThePageAndTheWindowClosesAtTheEndOfTheAnimation) {
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    ASSERT_TRUE(test::FinoAllaFinestraPrincipale(driver, true));
    FrmPrincipale& principale = FrmPrincipale::Instance();
    forms::Label* aiuto = principale.LblPulsantiMenu(4);  // "AIUTO", drawn on the bar
    ASSERT_NE(aiuto, nullptr);
    driver.Click(*aiuto);
    driver.AdvanceClock(100);

    ASSERT_TRUE(frmFinestraHelp::HasInstance());
    frmFinestraHelp& help = frmFinestraHelp::Instance();
    ASSERT_TRUE(help.IsLoaded());
    EXPECT_TRUE(help.Visible());
    ASSERT_NE(help.ShockwaveSigla(), nullptr);
    EXPECT_NE(help.ShockwaveSigla()->NomeFile1().find("_HELP_"), std::string::npos) << help.ShockwaveSigla()->NomeFile1();
    driver.SaveScreenshotNamed("e2e-aiuto");

    // Plays to its end (the sample's help pages last a few seconds), then unloads itself.
    for (int i = 0; i < 600 && help.IsLoaded(); ++i) driver.AdvanceClock(100);
    EXPECT_FALSE(help.IsLoaded()) << "the help window closes at the end of its animation";
    EXPECT_EQ(gNumFormInCodaUnload, 0);
    EXPECT_TRUE(principale.Visible());
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

}  // namespace
}  // namespace vek
