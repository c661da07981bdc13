// Roads a new reader took on the sample edition, the whole program headless on a private
// copy of it: a picture after a video closed or not (also read anew from a slow drive), an
// article closed and looked for again, a video after the help, a title with a typographic
// apostrophe in the media window.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "LetturaSulDisco.h"
#include "ProgrammaSuDisco.h"
#include "ScrittaSulloSchermo.h"
#include "StradeDelLettore.h"
#include "articles/CLemma.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/VekTextCtrl.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "maps/CacheImmaginiCarta.h"
#include "maps/CartaInterattivaZEL2.h"
#include "media/BarraAvanzamentoZEL2.h"
#include "media/FilmatoZEL2001.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/FrmMediateche.h"
#include "platform/player/OpensUnderWay.h"
#include "platform/player/detail/LoneThread.h"
#include "shell/FrmPrincipale.h"
#include "shell/frmFinestraHelp.h"
#include "windows/FinestraZEL2001.h"

namespace vek {
namespace {

using test::CercaCon;
using test::ImmagineDi;
using test::ImmagineMostrata;
using test::kChiudiMedia;
using test::kDvd;

class StradeDelLettoreTest : public test::ProgrammaSuDisco {
protected:
    void Cerca(const std::string& parola) { CercaCon(driver, parola); }
};

constexpr int kChiudiArticolo = 4;  // the article window's close button

// "Vulcano" with its video, closed with its close button and looked for again: it opens as
// the first time, with its media window and its video.
TEST_F(StradeDelLettoreTest, AnArticleTheReaderClosedOpensAgainWithItsMedia) {
    AvviaSulDisco(kDvd);
    Cerca("Vulcano");
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    FrmFinestraMedia& media = FrmFinestraMedia::Instance();
    ASSERT_TRUE(lemma.IsLoaded() && lemma.Visible());
    ASSERT_TRUE(media.IsLoaded() && media.Visible());
    ASSERT_EQ(media.CodiceDelMediaCorrente(), "40407");
    driver.Click(*lemma.FinestraZEL()->ToolbarPrincipale().Pulsante(kChiudiArticolo));
    driver.AdvanceClock(500);
    ASSERT_FALSE(lemma.Visible());
    ASSERT_FALSE(media.Visible());

    Cerca("Vulcano");
    driver.SaveScreenshotNamed("lettore-vulcano-di-nuovo");
    ASSERT_TRUE(lemma.IsLoaded() && lemma.Visible());
    EXPECT_EQ(lemma.DatiLemmaCorrente().CodiceCorrente(), "301407000000000");
    ASSERT_TRUE(media.IsLoaded());
    EXPECT_TRUE(media.Visible()) << "the article comes with its media window";
    EXPECT_EQ(media.CodiceDelMediaCorrente(), "40407");
    ASSERT_NE(media.MediaZEL()->FilmatoZEL(), nullptr);
    EXPECT_TRUE(media.MediaZEL()->FilmatoZEL()->Visible()) << "and its video";
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
}

// The dynamic maps of the historical atlas (disc 6's round menu), the one whose title has a
// typographic apostrophe: the media window's title draws it, as the list beside it does.
TEST_F(StradeDelLettoreTest, TheMediaWindowsTitleDrawsATypographicApostrophe) {
    AvviaSulDisco(6);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    ClickMenuCentrale(1);  // "Carte dinamiche"
    driver.AdvanceClock(1000);
    FrmMediateche& mediateca = FrmMediateche::Instance();
    ASSERT_TRUE(mediateca.IsLoaded());
    lists::ListaZEL2001& lista = *mediateca.ListaZEL();
    const std::string titolo = "L\u2019epopea dei Mongoli";
    std::int32_t riga = 0;
    for (std::int32_t i = 1; i <= lista.NumItem() && riga == 0; ++i) {
        if (lista.testo(i) == titolo) riga = i;
    }
    ASSERT_NE(riga, 0);
    EXPECT_TRUE(lista.EseguitoClickODoppioClick(0, riga));
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed("lettore-apostrofo-nel-titolo");

    FinestraZEL2001& cornice = *mediateca.FinestraMediaIncorporata()->FinestraZEL();
    ASSERT_EQ(cornice.TitoloBacchettone(), "Mappa dinamica: " + titolo);
    const forms::Label& etichetta = cornice.LblBarraSottotitolo();
    const gfx::Font& font = etichetta.Font();
    EXPECT_NE(test::ScrittaDi("\u2019", font), test::ScrittaDi("\u0378", font))
        << "the title's face has the apostrophe, not the box of a character it lacks";
    // The title as drawn on the screen, the bottom of its descenders cut by its label.
    const std::vector<std::string> sullo_schermo =
        test::Scritta(driver.Screen(), etichetta.ScreenRect(), etichetta.ForeColor());
    std::vector<std::string> atteso = test::ScrittaDi(cornice.TitoloBacchettone(), font);
    ASSERT_GE(sullo_schermo.size(), atteso.size() - 2);
    atteso.resize(sullo_schermo.size());
    EXPECT_EQ(sullo_schermo, atteso);
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
}

// "Vulcano" with its video showing, then the help, which stops it and plays to its end: the
// media window shows the video as it stood, a picture at the video's own place and size.
TEST_F(StradeDelLettoreTest, AfterTheHelpTheVideoShowsAsItWas) {
    AvviaSulDisco(kDvd);
    Cerca("Vulcano");
    FrmFinestraMedia& media = FrmFinestraMedia::Instance();
    ASSERT_TRUE(media.IsLoaded() && media.Visible());
    ASSERT_EQ(media.CodiceDelMediaCorrente(), "40407");
    FilmatoZEL2001& video = *media.MediaZEL()->FilmatoZEL();
    driver.AdvanceClock(500);  // it plays
    const gfx::Rect posto = video.ScreenRect();
    // The picture, above the seek bar.
    const auto quadro_di = [&] {
        gfx::Rect r = video.ScreenRect();
        r.bottom = video.Barra().ScreenRect().top;
        return r;
    };
    const gfx::Rect quadro = quadro_di();
    ASSERT_GT(test::Colori(driver.Screen(), quadro).size(), 4u) << "a picture of the video";

    ASSERT_TRUE(test::ApriAiuto(driver));
    ASSERT_TRUE(test::AiutoFinoAllaFine(driver));
    driver.SaveScreenshotNamed("lettore-video-dopo-aiuto");

    ASSERT_TRUE(media.Visible());
    EXPECT_EQ(media.FinestraZEL()->TitoloBacchettone(), "Filmato: un'eruzione di lava fluida");
    EXPECT_TRUE(video.Visible());
    EXPECT_EQ(video.ScreenRect(), posto) << "at its own size";
    EXPECT_EQ(quadro_di(), quadro);
    EXPECT_GT(test::Colori(driver.Screen(), quadro).size(), 4u) << "its picture, not a black box";
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
}

// "Divina Commedia" with its picture, the video "Filmato: un'eruzione" from the quick search
// in the same media window, then the article's picture line, with and without the media
// window's close button between: the picture comes fitted to the window as the first time,
// in the window's own size, with its caption. The picture is read at once (from memory, as
// the article read it first) or, with `lenta`, anew from a slow drive that holds it while
// the media window comes back.
class StradaImmagineDopoIlVideo : public test::LetturaSulDisco {
protected:
    void TearDown() override {
        disco->Lascia();
        player::detail::WaitForLoneThreads(std::chrono::seconds(30));
        LetturaSulDisco::TearDown();
    }

    // The DVD's "Divina Commedia" with its picture, as the article first shows it: `prima`.
    void ApriLaDivinaCommedia(ImmagineMostrata& prima) {
        AvviaSulDisco(kDvd);
        CercaCon(driver, "Divina Commedia");
        FrmFinestraMedia& media = FrmFinestraMedia::Instance();
        ASSERT_TRUE(FrmFinestraLemma2002::Instance().Visible() && media.Visible());
        ASSERT_EQ(media.CodiceDelMediaCorrente(), "10101");
        prima = ImmagineDi(media);
        ASSERT_LT(prima.zoom, 100.0f) << "the picture is fitted";
        ASSERT_TRUE(media.VekTextDida()->Visible());
    }

    // The screen saved as `nome`; the picture shows as `prima` did, and no box was raised.
    void ComeAllInizio(const ImmagineMostrata& prima, const std::string& nome) {
        driver.SaveScreenshotNamed(nome);
        FrmFinestraMedia& media = FrmFinestraMedia::Instance();
        ASSERT_TRUE(media.Visible());
        test::ComeLaPrimaVolta(media, prima);
        for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
    }

    void Strada(bool chiusa, bool lenta) {
        if (lenta) MotoriSulDisco(disco);
        ImmagineMostrata prima;
        ASSERT_NO_FATAL_FAILURE(ApriLaDivinaCommedia(prima));
        FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
        FrmFinestraMedia& media = FrmFinestraMedia::Instance();

        CercaCon(driver, "Filmato: un'eruzione");
        ASSERT_EQ(media.CodiceDelMediaCorrente(), "40407");
        driver.AdvanceClock(500);  // it plays
        if (chiusa) {
            driver.Click(*media.FinestraZEL()->ToolbarPrincipale().Pulsante(kChiudiMedia));
            driver.AdvanceClock(500);
            ASSERT_FALSE(media.Visible());
        }
        if (lenta) {
            maps::CacheImmaginiCarta::Globale().Svuota();
            disco->Trattieni();
            driver.SetWaitsForOpens(false);
        }
        driver.Click(test::PuntoDelTesto(*lemma.VekText(), "Una pagina miniata"));
        driver.AdvanceClock(1000);
        if (lenta) {
            EXPECT_GT(player::OpensUnderWay(), 0) << "the picture is still read";
            disco->Lascia();
            driver.SetWaitsForOpens(true);
            driver.Pump();
            driver.AdvanceClock(1000);
        }
        ComeAllInizio(prima, std::string("lettore-immagine-") + (lenta ? "lenta-" : "") + "dopo-video" +
                                 (chiusa ? "-chiuso" : ""));
    }

    // The video still read from a slow drive when the reader closes its window and clicks
    // the picture: the video's open, ending after, leaves the picture as the first time.
    void StradaConIlVideoInLettura() {
        MotoriSulDisco(disco);
        ImmagineMostrata prima;
        ASSERT_NO_FATAL_FAILURE(ApriLaDivinaCommedia(prima));
        FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
        FrmFinestraMedia& media = FrmFinestraMedia::Instance();

        disco->Trattieni();
        driver.SetWaitsForOpens(false);
        CercaCon(driver, "Filmato: un'eruzione");
        driver.AdvanceClock(500);
        ASSERT_GT(player::OpensUnderWay(), 0) << "the video is still read";
        // The window shows while the video is read: the reader has its close button to click.
        ASSERT_TRUE(test::PompaFinche(driver, [&] { return media.Visible(); }))
            << "the media window shows while the video is read";
        driver.Click(*media.FinestraZEL()->ToolbarPrincipale().Pulsante(kChiudiMedia));
        driver.AdvanceClock(500);
        ASSERT_FALSE(media.Visible()) << "the close button closed it";
        driver.Click(test::PuntoDelTesto(*lemma.VekText(), "Una pagina miniata"));
        driver.AdvanceClock(1000);
        disco->Lascia();
        driver.SetWaitsForOpens(true);
        driver.Pump();
        driver.AdvanceClock(1000);
        ComeAllInizio(prima, "lettore-immagine-dopo-video-in-lettura");
    }

    std::shared_ptr<test::DiscoTrattenuto> disco = std::make_shared<test::DiscoTrattenuto>();
};

class ImmagineDopoIlVideoInLetturaTest : public StradaImmagineDopoIlVideo {};

TEST_F(ImmagineDopoIlVideoInLetturaTest, ThePictureClickedWhileTheClosedVideoIsStillReadComesAsTheFirstTime) {
    StradaConIlVideoInLettura();
}

class ImmagineDopoIlVideoTest : public StradaImmagineDopoIlVideo, public ::testing::WithParamInterface<bool> {};

TEST_P(ImmagineDopoIlVideoTest, ThePictureAfterTheVideoComesAsTheFirstTime) { Strada(GetParam(), false); }

INSTANTIATE_TEST_SUITE_P(StradeDelLettoreTest, ImmagineDopoIlVideoTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "finestra_chiusa" : "finestra_aperta");
                         });

// The same road with the picture no longer in memory and read from a slow drive: the media
// window comes back while the picture is still read, and the picture fits once it has come.
class ImmagineLentaDopoIlVideoTest : public StradaImmagineDopoIlVideo, public ::testing::WithParamInterface<bool> {};

TEST_P(ImmagineLentaDopoIlVideoTest, ThePictureReadAfterTheVideoComesAsTheFirstTime) { Strada(GetParam(), true); }

INSTANTIATE_TEST_SUITE_P(StradeDelLettoreTest, ImmagineLentaDopoIlVideoTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "finestra_chiusa" : "finestra_aperta");
                         });

}  // namespace
}  // namespace vek
