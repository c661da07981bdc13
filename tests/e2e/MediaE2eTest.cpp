// A link to a medium, headless, on a private copy of the sample edition: the road of a link
// click through the environment opener shows the medium in the media window and records
// the step; a link to a medium the media table lacks changes nothing and records nothing.
#include "EdizioneCampione.h"
#include "FinestraPrincipaleE2e.h"
#include "HeadlessDriver.h"
#include "articles/VekTextCtrl.h"
#include "controls/PulsanteZel2001.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModHistoryZEL.h"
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

}  // namespace
}  // namespace vek
