// The media window's shape on the reader's road, the whole program headless on a private
// copy of the sample edition: an animation gives the window its upright shape, and every
// medium after it comes in the window's own, the window closed between them or not; a video
// whose size is still measured when its caption comes lies where the caption leaves it.
#include <gtest/gtest.h>

#include <string>

#include "BitmapDiff.h"
#include "LetturaSulDisco.h"
#include "ProgrammaSuDisco.h"
#include "StradeDelLettore.h"
#include "articles/FrmFinestraLemma2002.h"
#include "controls/ToolbarZel2001.h"
#include "media/BarraAvanzamentoZEL2.h"
#include "media/FilmatoZEL2001.h"
#include "media/FlashZEL2001.h"
#include "media/MediaZEL2001.h"
#include "platform/player/OpensUnderWay.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "shell/Mod2000Oggetti.h"
#include "windows/FinestraZEL2001.h"

namespace vek {
namespace {

using test::CercaCon;
using test::ImmagineMostrata;

// The video on show: the window, the player, and the picture above its seek bar.
struct VideoMostrato {
    gfx::Rect finestra;
    gfx::Rect posto;
    gfx::Rect quadro;
};

VideoMostrato VideoDi(FrmFinestraMedia& media) {
    const FilmatoZEL2001& video = *media.MediaZEL()->FilmatoZEL();
    gfx::Rect quadro = video.ScreenRect();
    quadro.bottom = video.Barra().ScreenRect().top;
    return {media.Bounds(), video.ScreenRect(), quadro};
}

// The window from its title down: the title, the medium and the caption (the title bar's
// buttons above follow the window's sequence).
gfx::Rect SottoLaBarra(FrmFinestraMedia& media) {
    gfx::Rect r = media.Bounds();
    r.top = media.FinestraZEL()->LblBarraSottotitolo().ScreenRect().top;
    return r;
}

// With `chiusa`, the reader closes the animation's window with its close button before the
// next medium.
class FormaFinestraMediaTest : public test::ProgrammaSuDisco, public ::testing::WithParamInterface<bool> {
protected:
    void ChiudiMedia() {
        FrmFinestraMedia& media = FrmFinestraMedia::Instance();
        ASSERT_TRUE(media.Visible());
        driver.Click(*media.FinestraZEL()->ToolbarPrincipale().Pulsante(test::kChiudiMedia));
        driver.AdvanceClock(500);
        ASSERT_FALSE(media.Visible());
    }
};

// "Divina Commedia" with its picture and the video "Filmato: un'eruzione" show the window
// in its own shape; then "Sistema solare", whose animation makes it upright; then the same
// picture, the same video and, after the window's close button, the article's picture line:
// each as the first time, in the window's own size and place, fitted, its title whole.
TEST_P(FormaFinestraMediaTest, EachMediumAfterAnAnimationComesInTheWindowsOwnShape) {
    const bool chiusa = GetParam();
    AvviaSulDisco(test::kDvd);
    FrmFinestraMedia& media = FrmFinestraMedia::Instance();

    CercaCon(driver, "Divina Commedia");
    ASSERT_TRUE(media.Visible());
    ASSERT_EQ(media.CodiceDelMediaCorrente(), "10101");
    const ImmagineMostrata immagine = test::ImmagineDi(media);
    ASSERT_LT(immagine.zoom, 100.0f) << "the picture is fitted";
    const gfx::Bitmap finestra_immagine = test::Ritaglio(driver.Screen(), SottoLaBarra(media));
    CercaCon(driver, "Filmato: un'eruzione");
    ASSERT_EQ(media.CodiceDelMediaCorrente(), "40407");
    const VideoMostrato video = VideoDi(media);
    ASSERT_EQ(video.finestra, immagine.finestra);

    CercaCon(driver, "Sistema solare");
    ASSERT_TRUE(media.Visible());
    ASSERT_EQ(media.CodiceDelMediaCorrente(), "50507");
    ASSERT_NE(media.MediaZEL()->FlashZEL(), nullptr);
    ASSERT_TRUE(media.MediaZEL()->FlashZEL()->Visible());
    const gfx::Rect animazione = media.Bounds();
    ASSERT_GT(animazione.bottom - animazione.top, animazione.right - animazione.left) << "the animation's upright shape";
    ASSERT_LT(animazione.right - animazione.left, immagine.finestra.right - immagine.finestra.left);
    if (chiusa) {
        ASSERT_NO_FATAL_FAILURE(ChiudiMedia());
    }

    CercaCon(driver, "Divina Commedia");
    ASSERT_TRUE(media.Visible());
    test::ComeLaPrimaVolta(media, immagine);

    CercaCon(driver, "Filmato: un'eruzione");
    ASSERT_TRUE(media.Visible());
    ASSERT_EQ(media.CodiceDelMediaCorrente(), "40407");
    driver.AdvanceClock(500);  // it plays
    driver.SaveScreenshotNamed(std::string("lettore-forma-video-dopo-animazione") + (chiusa ? "-chiusa" : ""));
    const VideoMostrato dopo = VideoDi(media);
    EXPECT_EQ(dopo.finestra, video.finestra) << "the window's own size";
    EXPECT_EQ(dopo.posto, video.posto) << "the video at its own shape, not stretched";
    EXPECT_EQ(dopo.quadro, video.quadro);
    EXPECT_GT(test::Colori(driver.Screen(), dopo.quadro).size(), 4u) << "its picture";

    ASSERT_NO_FATAL_FAILURE(ChiudiMedia());
    driver.Click(test::PuntoDelTesto(*FrmFinestraLemma2002::Instance().VekText(), "Una pagina miniata"));
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed(std::string("lettore-forma-immagine-dopo-animazione") + (chiusa ? "-chiusa" : ""));
    ASSERT_TRUE(media.Visible());
    test::ComeLaPrimaVolta(media, immagine);
    EXPECT_EQ(media.FinestraZEL()->TitoloBacchettone(), RitornaNomeOggettoDaPrefissoECodice("M", "10101"));
    // The same title, picture and caption, pixel for pixel.
    EXPECT_EQ(testsupport::FirstDifference(test::Ritaglio(driver.Screen(), SottoLaBarra(media)), finestra_immagine), "");
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
}

// The animation "Sistema solare", its caption switched off with the title bar's first button,
// its window closed; "Divina Commedia" (the picture without its caption), then the video
// "Filmato: un'eruzione", whose window brings the caption back: the whole road twice in one
// run. The video's own size is still being read when the road switches the caption on (the
// drive holds the read until the road is over): the video then lies where the caption leaves
// it, the picture above its seek bar, every time.
class VideoDopoLaDidascaliaTest : public test::LetturaTrattenuta {
protected:
    static constexpr int kDidascalia = 1;  // the caption's latching button

    // The road once; `nome` names the screenshot of the video at its end.
    void Strada(const std::string& nome) {
        FrmFinestraMedia& media = FrmFinestraMedia::Instance();
        CercaCon(driver, "Sistema solare");
        ASSERT_TRUE(media.Visible());
        ASSERT_EQ(media.CodiceDelMediaCorrente(), "50507");
        ASSERT_GT(media.Height(), media.Width()) << "the animation's upright shape";
        driver.Click(*media.FinestraZEL()->ToolbarPrincipale().Pulsante(kDidascalia));
        driver.AdvanceClock(500);
        ASSERT_FALSE(media.VekTextDida()->Visible()) << "the caption goes";
        driver.Click(*media.FinestraZEL()->ToolbarPrincipale().Pulsante(test::kChiudiMedia));
        driver.AdvanceClock(500);
        ASSERT_FALSE(media.Visible());

        CercaCon(driver, "Divina Commedia");
        ASSERT_TRUE(media.Visible());
        ASSERT_EQ(media.CodiceDelMediaCorrente(), "10101");
        ASSERT_FALSE(media.VekTextDida()->Visible()) << "the picture without its caption";

        disco->Trattieni();
        driver.SetWaitsForOpens(false);
        CercaCon(driver, "Filmato: un'eruzione");
        ASSERT_EQ(media.CodiceDelMediaCorrente(), "40407");
        ASSERT_TRUE(media.VekTextDida()->Visible()) << "the video's road brings the caption back";
        ASSERT_GT(player::OpensUnderWay(), 0) << "while the video's size is still read";
        disco->Lascia();
        driver.SetWaitsForOpens(true);
        driver.Pump();
        driver.AdvanceClock(500);  // it plays
        driver.SaveScreenshotNamed(nome);

        const FilmatoZEL2001& video = *media.MediaZEL()->FilmatoZEL();
        ASSERT_TRUE(video.Visible());
        const gfx::Rect vista = media.MediaZEL()->ScreenRect();
        const gfx::Rect posto = video.ScreenRect();
        EXPECT_GE(posto.top, vista.top);
        EXPECT_LE(posto.bottom, vista.bottom) << "the video inside its view, above the caption";
        EXPECT_LE(vista.bottom, media.VekTextDida()->ScreenRect().top);
        ASSERT_TRUE(video.Barra().Visible());
        gfx::Rect quadro = posto;
        quadro.bottom = video.Barra().ScreenRect().top;
        EXPECT_EQ(video.FXVid1().ScreenRect(), quadro) << "the picture fills the player above its seek bar";
        EXPECT_GT(test::Colori(driver.Screen(), quadro).size(), 4u) << "its picture";
        EXPECT_GT(test::Colori(driver.Screen(), video.Barra().ScreenRect()).size(), 1u) << "the seek bar on show";
    }

};

TEST_F(VideoDopoLaDidascaliaTest, TheVideoWhoseSizeIsReadAsTheCaptionComesLiesAboveItWithItsBar) {
    AvviaSulDisco(test::kDvd);
    ASSERT_NO_FATAL_FAILURE(Strada("lettore-video-dopo-didascalia-primo"));
    ASSERT_NO_FATAL_FAILURE(Strada("lettore-video-dopo-didascalia-secondo"));
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
}

INSTANTIATE_TEST_SUITE_P(StradeDelLettoreTest, FormaFinestraMediaTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "animazione_chiusa" : "animazione_aperta");
                         });

}  // namespace
}  // namespace vek
