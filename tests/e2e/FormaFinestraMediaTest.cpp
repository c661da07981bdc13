// The media window's shape on the reader's road, the whole program headless on a private
// copy of the sample edition: an animation gives the window its upright shape, and every
// medium after it comes in the window's own, the window closed between them or not.
#include <gtest/gtest.h>

#include <string>

#include "BitmapDiff.h"
#include "ProgrammaSuDisco.h"
#include "StradeDelLettore.h"
#include "articles/FrmFinestraLemma2002.h"
#include "controls/ToolbarZel2001.h"
#include "media/BarraAvanzamentoZEL2.h"
#include "media/FilmatoZEL2001.h"
#include "media/FlashZEL2001.h"
#include "media/MediaZEL2001.h"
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

INSTANTIATE_TEST_SUITE_P(StradeDelLettoreTest, FormaFinestraMediaTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "animazione_chiusa" : "animazione_aperta");
                         });

}  // namespace
}  // namespace vek
