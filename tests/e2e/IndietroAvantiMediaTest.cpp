// Back and forward over an article and a medium reached by its own name, the whole program
// headless on a private copy of the sample edition: the step forward to the article that
// stayed open beside the medium brings its own medium back to the media window.
#include <gtest/gtest.h>

#include <string>

#include "LetturaSulDisco.h"
#include "StradeDelLettore.h"
#include "articles/CLemma.h"
#include "articles/FrmFinestraLemma2002.h"
#include "media/FilmatoZEL2001.h"
#include "media/MediaZEL2001.h"
#include "media/QtvrZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/player/OpensUnderWay.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModHistoryZEL.h"

namespace vek {
namespace {

using test::CercaCon;

constexpr int kIndietro = 1;  // the main window's bar: back
constexpr int kAvanti = 2;    // and forward
constexpr const char* kVulcano = "301407000000000";

// With `in_lettura`, the video of "Vulcano" is still being read (the drive holds it) when
// the reader presses Back.
class IndietroAvantiMediaTest : public test::LetturaTrattenuta, public ::testing::WithParamInterface<bool> {
protected:
    void Premi(int pulsante) {
        driver.Click(*FrmPrincipale::Instance().LblPulsantiMenu(pulsante));
        driver.AdvanceClock(1000);
    }

    // The panorama "Visita virtuale" in the media window, "Vulcano" open beside it.
    void PanoramaAccantoAlVulcano() {
        FrmFinestraMedia& media = FrmFinestraMedia::Instance();
        FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
        ASSERT_TRUE(media.Visible());
        EXPECT_EQ(media.CodiceDelMediaCorrente(), "50510");
        ASSERT_NE(media.MediaZEL()->QtvrZEL(), nullptr);
        EXPECT_TRUE(media.MediaZEL()->QtvrZEL()->Visible());
        EXPECT_TRUE(lemma.Visible()) << "the article stays open beside it";
        EXPECT_EQ(lemma.DatiLemmaCorrente().CodiceCorrente(), kVulcano);
    }

};

TEST_P(IndietroAvantiMediaTest, ForwardToTheArticleBesideThePanoramaShowsItsVideo) {
    const bool in_lettura = GetParam();
    AvviaSulDisco(test::kDvd);
    FrmFinestraMedia& media = FrmFinestraMedia::Instance();
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();

    CercaCon(driver, "Divina Commedia");
    ASSERT_EQ(media.CodiceDelMediaCorrente(), "10101");
    CercaCon(driver, "Visita virtuale");
    ASSERT_EQ(media.CodiceDelMediaCorrente(), "50510");
    if (in_lettura) {
        disco->Trattieni();
        driver.SetWaitsForOpens(false);
    }
    CercaCon(driver, "Vulcano");
    ASSERT_TRUE(lemma.Visible());
    ASSERT_EQ(lemma.DatiLemmaCorrente().CodiceCorrente(), kVulcano);
    ASSERT_EQ(media.CodiceDelMediaCorrente(), "40407");
    const std::int16_t vulcano = gIndiceHistoryCorrente;
    if (in_lettura) {
        ASSERT_GT(player::OpensUnderWay(), 0) << "the video is still read";
    }

    Premi(kIndietro);
    if (in_lettura) {
        disco->Lascia();
        driver.SetWaitsForOpens(true);
        driver.Pump();
        driver.AdvanceClock(1000);
    }
    ASSERT_NO_FATAL_FAILURE(PanoramaAccantoAlVulcano());
    ASSERT_EQ(gIndiceHistoryCorrente, vulcano - 1);

    Premi(kAvanti);
    driver.AdvanceClock(500);  // it plays
    driver.SaveScreenshotNamed(std::string("lettore-avanti-al-video") + (in_lettura ? "-in-lettura" : ""));
    EXPECT_EQ(gIndiceHistoryCorrente, vulcano);
    ASSERT_TRUE(lemma.Visible());
    EXPECT_EQ(lemma.DatiLemmaCorrente().CodiceCorrente(), kVulcano);
    ASSERT_TRUE(media.Visible());
    EXPECT_EQ(media.CodiceDelMediaCorrente(), "40407") << "the article's video, not the panorama";
    EXPECT_FALSE(media.MediaZEL()->QtvrZEL()->Visible());
    const FilmatoZEL2001* video = media.MediaZEL()->FilmatoZEL();
    ASSERT_NE(video, nullptr);
    EXPECT_TRUE(video->Visible());
    EXPECT_GT(test::Colori(driver.Screen(), video->FXVid1().ScreenRect()).size(), 4u) << "its picture";

    // Back once more: the panorama again, the article beside it.
    Premi(kIndietro);
    ASSERT_NO_FATAL_FAILURE(PanoramaAccantoAlVulcano());
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
}

INSTANTIATE_TEST_SUITE_P(StradeDelLettoreTest, IndietroAvantiMediaTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "video_in_lettura" : "video_letto");
                         });

}  // namespace
}  // namespace vek
