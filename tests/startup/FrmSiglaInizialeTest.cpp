// The intro window: which movie a disc plays, and what the window does when it has none.
#include "startup/FrmSiglaIniziale.h"

#include "HeadlessDriver.h"
#include "StartupFixture.h"
#include "common/CodaUnload.h"
#include "startup/CfgSettings.h"
#include "startup/Frm_Splash.h"
#include "startup/StartupGlobals.h"

namespace vek {
namespace {

class FrmSiglaInizialeTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        test::WriteText(dir / "Install" / "Vek2002.exe", "MZ");
        MakeDisc("CD3", 3);
        WriteSettings("C=Install,fixed\nD=CD3,cdrom\n", "");
        gBaseDir = "C:\\";
        gNumeroCDCorrente = 3;
    }
    // Loads the intro window over a loaded splash: it must queue itself for unloading,
    // stay out of sight and leave the splash alone, as on a disc without a movie.
    FrmSiglaIniziale& CaricaESiAccoda() {
        Frm_Splash::Instance().Load();
        FrmSiglaIniziale& sigla = FrmSiglaIniziale::Instance();
        sigla.Load();
        EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(sigla));
        EXPECT_FALSE(sigla.Visible());
        EXPECT_TRUE(Frm_Splash::Instance().IsLoaded());
        return sigla;
    }
    testsupport::HeadlessDriver driver;
};

TEST_F(FrmSiglaInizialeTest, TheVideoIsPreferredToTheFlashMovie) {
    const auto dati = dir / "CD3" / "Dati";
    EXPECT_FALSE(TrovaFilmatoSigla(3)) << "neither file";
    test::WriteText(dati / "3_Sigla.swf", "FWS");
    auto filmato = TrovaFilmatoSigla(3);
    ASSERT_TRUE(filmato);
    EXPECT_EQ(filmato->percorso, "D:\\Dati\\3_Sigla.swf");
    EXPECT_EQ(filmato->sotto_tipo, 50);
    test::WriteText(dati / "3_Sigla.avi", "RIFF");
    filmato = TrovaFilmatoSigla(3);
    ASSERT_TRUE(filmato);
    EXPECT_EQ(filmato->percorso, "D:\\Dati\\3_Sigla.avi");
    EXPECT_EQ(filmato->sotto_tipo, 49);
}

TEST_F(FrmSiglaInizialeTest, WithoutAMovieItQueuesItselfAndLeavesTheSplashAlone) {
    FrmSiglaIniziale& sigla = CaricaESiAccoda();
    EXPECT_NEAR(sigla.Text1().Top(), -1000, 15) << "out of sight above the window, to the pixel";
}

TEST_F(FrmSiglaInizialeTest, WithAMovieButNoPlayerItEndsAsWithoutAMovie) {
    test::WriteText(dir / "CD3" / "Dati" / "3_Sigla.swf", "FWS");
    ASSERT_TRUE(TrovaFilmatoSigla(3));
    CaricaESiAccoda();
}

}  // namespace
}  // namespace vek
