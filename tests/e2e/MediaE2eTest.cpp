// A link to a medium, headless, on a private copy of the sample edition: the road of a link
// click through the environment opener shows the medium in the media window and records
// the step; a link to a medium the media table lacks changes nothing and records nothing.
#include "EdizioneCampione.h"
#include "FinestraPrincipaleE2e.h"
#include "HeadlessDriver.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/VekTextCtrl.h"
#include "media/BarraAvanzamentoZEL2.h"
#include "media/FilmatoZEL2001.h"
#include "media/SonoroZEL2001.h"
#include "controls/PulsanteZel2001.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"
#include "shell/TipiAmbiente.h"
#include "startup/AvvioProgramma.h"
#include "startup/CfgDatabase.h"
#include "startup/IstanzaUnica.h"
#include "support/ProgramFixture.h"
#include "windows/FinestraZEL2001.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {
namespace {

class MediaE2eTest : public vek::test::ProgramFixture {
protected:
    void SetUp() override { copy = testsupport::CopiaEdizioneCampione(env); }
    void TearDown() override { test::ChiudiProgrammaAvviato(); }
    void Link(const std::string& codice) {
        std::int32_t sotto = -99;
        FrmPrincipale::Instance().ClickSuLink("M", codice, 2, sotto);
        driver.AdvanceClock(250);
    }
    // An article, opened as a link to it opens it; it shows its first medium.
    void Articolo(const std::string& codice) {
        ASSERT_EQ(AMBIENTE_ApriAmbiente(kAmbienteLemma, codice, true, -99, nullptr, "", "L", ""),
                  EsitoApertura::Aperto);
        driver.AdvanceClock(500);
        ASSERT_TRUE(FrmFinestraLemma2002::Instance().Visible());
    }
    // The player's seek bar is on the screen inside the player, and its buttons answer: a
    // click on Pause presses it and releases Play, a click on Play the other way round.
    void BarraUsabile(RiproduttoreMedia& player, const char* cosa) {
        SCOPED_TRACE(cosa);
        EXPECT_TRUE(player.MostraBarraAvanzamento());
        BarraAvanzamentoZEL2& barra = player.Barra();
        ASSERT_TRUE(barra.Visible());
        const gfx::Rect r = barra.ScreenRect();
        ASSERT_GT(r.Width(), 0);
        ASSERT_GT(r.Height(), 0);
        const gfx::Rect area = player.ScreenRect();
        EXPECT_GE(r.top, area.top);
        EXPECT_LE(r.bottom, area.bottom) << "inside the player, not cut off";
        controls::PulsanteZel2001& play = barra.PulsantePlay();
        controls::PulsanteZel2001& pausa = barra.PulsantePause();
        EXPECT_EQ(play.stato(), kPremuto) << "it plays on its own";
        driver.Click(pausa);
        driver.AdvanceClock(100);
        EXPECT_EQ(pausa.stato(), kPremuto);
        EXPECT_NE(play.stato(), kPremuto);
        driver.Click(play);
        driver.AdvanceClock(100);
        EXPECT_EQ(play.stato(), kPremuto);
        EXPECT_NE(pausa.stato(), kPremuto);
    }
    static constexpr int kPremuto = 2;
    static bool FinisceCon(const std::string& testo, const std::string& fine) {
        return testo.size() >= fine.size() && testo.compare(testo.size() - fine.size(), fine.size(), fine) == 0;
    }

    testsupport::HeadlessDriver driver;
    sample::SampleCopy copy;
};

TEST_F(MediaE2eTest, ALinkToAMediumOpensTheMediaWindowAndRecordsTheStep) {
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    ASSERT_TRUE(test::FinoAllaFinestraPrincipale(driver, true));
    const std::int16_t passi = gIndiceHistoryMassimo;
    // A sound of an article, with its picture.
    Link("10107");
    FrmFinestraMedia& finestra = FrmFinestraMedia::Instance();
    ASSERT_TRUE(finestra.IsLoaded());
    ASSERT_TRUE(finestra.Visible());
    const MediaZEL2001& media = *finestra.MediaZEL();
    EXPECT_EQ(media.TipoMediaAttivo(), 51);
    EXPECT_TRUE(FinisceCon(media.NomeFile1(), "\\Dati\\Media\\Audio\\10107.MP3")) << media.NomeFile1();
    EXPECT_TRUE(FinisceCon(media.NomeFile2(), "\\Dati\\Media\\Immagini\\101\\10197.JPG")) << media.NomeFile2();
    EXPECT_EQ(finestra.CodiceDelMediaCorrente(), "10107");
    EXPECT_NE(finestra.VekTextDida()->alltext().Text().find("Lettura di una poesia dei Canti"), std::string::npos);
    EXPECT_TRUE(finestra.PulsanteLink()->Visible()) << "the article that shows it is related";
    ASSERT_EQ(gIndiceHistoryMassimo, passi + 1);
    EXPECT_EQ(gArrayHistory[gIndiceHistoryMassimo].TipoAmbiente, 2);
    EXPECT_EQ(gArrayHistory[gIndiceHistoryMassimo].Prefisso, "M");
    EXPECT_EQ(gArrayHistory[gIndiceHistoryMassimo].Codice, "10107");
    driver.SaveScreenshotNamed("e2e-media-da-link");

    // A medium the table lacks: the window keeps its medium and the way gains no step.
    Link("99999");
    ASSERT_TRUE(finestra.IsLoaded());
    EXPECT_EQ(finestra.CodiceDelMediaCorrente(), "10107");
    EXPECT_TRUE(FinisceCon(media.NomeFile1(), "10107.MP3"));
    EXPECT_EQ(gIndiceHistoryMassimo, passi + 1);

    // A picture whose file is missing shows its type's preview.
    Link("10108");
    EXPECT_EQ(media.TipoMediaAttivo(), 50);
    EXPECT_TRUE(FinisceCon(media.NomeFile1(), "\\Bmp\\0_PreviewImmagini.bmp")) << media.NomeFile1();
    EXPECT_EQ(gIndiceHistoryMassimo, passi + 2);
    driver.SaveScreenshotNamed("e2e-media-anteprima");
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

// An animation shown in an article lays the media window out for itself: the media of the
// next articles, a video and a sound, still have their seek bar, and the window gets back
// its own size.
TEST_F(MediaE2eTest, AfterAFlashAnimationTheNextArticlesMediaHaveTheirSeekBarAndTheWindowItsSize) {
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    ASSERT_TRUE(test::FinoAllaFinestraPrincipale(driver, true));
    FrmFinestraMedia& finestra = FrmFinestraMedia::Instance();

    Articolo("301507000000000");  // "Sistema solare", with an animation
    ASSERT_TRUE(finestra.IsLoaded() && finestra.Visible());
    ASSERT_EQ(finestra.CodiceDelMediaCorrente(), "50507");
    const MediaZEL2001& media = *finestra.MediaZEL();
    EXPECT_FALSE(media.MostraBarraAvanzamento()) << "an animation has no bar";
    ASSERT_TRUE(finestra.DimensioniPrimaDelFlash());
    const FrmFinestraMedia::Dimensioni propria = *finestra.DimensioniPrimaDelFlash();
    EXPECT_LT(finestra.Width(), finestra.Height()) << "the animations' upright shape";
    driver.SaveScreenshotNamed("e2e-media-flash-in-articolo");

    Articolo("301407000000000");  // "Vulcano", with a video
    ASSERT_EQ(finestra.CodiceDelMediaCorrente(), "40407");
    EXPECT_EQ(finestra.Width(), propria.larghezza) << "the window's own size again";
    EXPECT_EQ(finestra.Height(), propria.altezza);
    EXPECT_FALSE(finestra.DimensioniPrimaDelFlash());
    ASSERT_NE(media.FilmatoZEL(), nullptr);
    driver.SaveScreenshotNamed("e2e-media-video-dopo-flash");
    BarraUsabile(*media.FilmatoZEL(), "the video");

    Articolo("301701000000000");  // "Melodramma", with a sound
    ASSERT_EQ(finestra.CodiceDelMediaCorrente(), "70701");
    ASSERT_NE(media.SonoroZEL(), nullptr);
    driver.SaveScreenshotNamed("e2e-media-suono-dopo-flash");
    BarraUsabile(*media.SonoroZEL(), "the sound");
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

// The window closed while it has an animation's shape keeps its own size for the next time
// it opens.
TEST_F(MediaE2eTest, AMediaWindowClosedOnAnAnimationOpensAgainWithItsOwnSize) {
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    ASSERT_TRUE(test::FinoAllaFinestraPrincipale(driver, true));
    FrmFinestraMedia& finestra = FrmFinestraMedia::Instance();
    Articolo("301407000000000");
    ASSERT_TRUE(finestra.IsLoaded());
    const int larghezza = finestra.Width();
    const int altezza = finestra.Height();
    Articolo("301507000000000");
    ASSERT_EQ(finestra.CodiceDelMediaCorrente(), "50507");
    ASSERT_NE(finestra.Width(), larghezza);
    finestra.Unload();
    driver.AdvanceClock(100);
    Articolo("301407000000000");
    ASSERT_TRUE(finestra.IsLoaded());
    EXPECT_EQ(finestra.Width(), larghezza);
    EXPECT_EQ(finestra.Height(), altezza);
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

}  // namespace
}  // namespace vek
