// The video player with the real engine on the sample edition's videos (AVI files and a
// QuickTime movie), driven as the media control drives it: measured, fitted to the
// video's own size with the bar under it, played to its end on the virtual clock
// (FinePlay once, the bar at the end), the Play and Pause buttons pressed by the user,
// and missing, empty and damaged files reported and showing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FilmatoFixture.h"
#include "SampleEdition.h"
#include "common/ErrorReporter.h"
#include "common/PathHelpers.h"
#include "support/TempDir.h"

namespace vek::test {
namespace {

namespace fs = std::filesystem;

fs::path DatiDvd() { return sample::SharedSampleEdition(VEK_BINARY_DIR) / "CdImages" / "CD9" / "Dati"; }

class FilmatoZEL2001RealTest : public FilmatoFixture {
protected:
    FilmatoZEL2001RealTest() : FilmatoFixture(false) {}

    void SetUp() override {
        player = NuovoPlayer(6000, 4800);
        player->FXVid1().SetBackColor(gfx::Rgb(255, 0, 255));
        driver.Pump();
    }

    // What the media control does with a video file; false when the file is missing.
    bool Mostra(const std::string& file) {
        player->SetAutoRefresh(false);
        EXPECT_TRUE(player->SetBackColor(0x4E0000));
        player->SetMostraBarraAvanzamento(true);
        EXPECT_TRUE(player->SetColoreSfondoBarraAvanzamento(0x302020));
        EXPECT_TRUE(player->SetColoreRigaBarraAvanzamento(0xC0C0C0));
        EXPECT_TRUE(player->SetColoreGadgetBarraAvanzamento(0x286FFF));
        EXPECT_TRUE(player->SetColorePulsanti(0xA0A0A0));
        player->SetAutoPlay(true);
        EXPECT_TRUE(player->SetColoreCD(0x286FFF));
        EXPECT_TRUE(player->SetPictureBoxContenentePulsanti(striscia));
        if (!IsFile(file)) {
            player->SetVisible(false);
            return false;
        }
        player->SetVisible(true);
        // The measure opens the file: the fitting follows once the open has ended.
        bool misurato = false;
        EXPECT_TRUE(player->CalcolaDimensioniOriginaliMedia(file, [&misurato] {
            misurato = true;
            return true;
        }));
        driver.Pump();
        EXPECT_TRUE(misurato);
        player->Move(0, 0, player->iWidth() * kTpp, player->iHeight() * kTpp);
        EXPECT_TRUE(player->SetNomeFile(file));
        player->SetAutoRefresh(true);
        EXPECT_TRUE(player->Aggiorna());
        player->SetVisible(true);
        driver.Pump();
        return true;
    }
    // The red box the sample videos draw, 30 pixels above the video's bottom, is on screen.
    bool BoxRosso(int altezza_video, int larghezza_video) {
        driver.Pump();
        const gfx::Point o = player->ScreenOrigin();
        for (int x = 0; x < larghezza_video; x += 4) {
            const gfx::Color c = driver.PixelAt(o.x + x, o.y + altezza_video - 22) & 0xFFFFFF;
            if (gfx::RedOf(c) > 170 && gfx::GreenOf(c) < 90 && gfx::BlueOf(c) < 90) return true;
        }
        return false;
    }

    std::shared_ptr<FilmatoZEL2001> player;
};

TEST_F(FilmatoZEL2001RealTest, TheSampleVideosAreMeasuredFittedAndPlayedToTheirEndOnce) {
    struct Caso {
        fs::path file;
        int w, h;
        std::int32_t lunghezza;
    };
    const Caso casi[] = {
        {DatiDvd() / "Media" / "Filmati" / "30302.AVI", 320, 240, 3100},
        {DatiDvd() / "9_Sigla.avi", 640, 480, 3100},
        {DatiDvd() / "Media" / "Filmati" / "40407.MOV", 320, 240, 3000},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.file.string());
        fine_play = 0;
        ASSERT_TRUE(Mostra(caso.file.string()));
        const int barra = player->Barra().Height() / kTpp;
        EXPECT_EQ(player->iWidth(), caso.w);
        EXPECT_EQ(player->iHeight(), caso.h + barra);
        EXPECT_EQ(player->FXVid1().Bounds(), gfx::Rect::FromXYWH(0, 0, caso.w, caso.h));
        EXPECT_EQ(player->Barra().Top(), caso.h * kTpp);
        EXPECT_EQ(player->LunghezzaMedia(), caso.lunghezza);
        EXPECT_EQ(player->Barra().Max(), caso.lunghezza);
        EXPECT_EQ(player->StatoRiproduzione(), 1);
        EXPECT_TRUE(player->FXVid1().Playing());
        EXPECT_EQ(player->FXVid1().Engine(), caso.file.extension() == ".MOV" ? 1 : 0);
        driver.AdvanceClock(1000);
        EXPECT_GE(player->Barra().Value(), 900);
        EXPECT_LE(player->Barra().Value(), 1000);
        EXPECT_TRUE(BoxRosso(caso.h, caso.w));
        driver.AdvanceClock(2500);
        EXPECT_EQ(fine_play, 1);
        EXPECT_EQ(player->StatoRiproduzione(), 0);
        EXPECT_EQ(player->Barra().Value(), caso.lunghezza);
        EXPECT_TRUE(player->Barra().PulsantePause().Value());
        driver.AdvanceClock(1000);
        EXPECT_EQ(fine_play, 1) << "once";
        EXPECT_TRUE(player->SpegniVideo());
    }
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(FilmatoZEL2001RealTest, TheUsersPauseAndPlayButtonsHoldAndResumeTheVideo) {
    ASSERT_TRUE(Mostra((DatiDvd() / "Media" / "Filmati" / "30302.AVI").string()));
    driver.AdvanceClock(500);
    driver.Click(player->Barra().PulsantePause());
    EXPECT_EQ(player->StatoRiproduzione(), 0);
    EXPECT_FALSE(player->FXVid1().Playing());
    const std::int64_t fermo = player->FXVid1().Position();
    driver.AdvanceClock(700);
    EXPECT_EQ(player->FXVid1().Position(), fermo);
    driver.Click(player->Barra().PulsantePlay());
    EXPECT_EQ(player->StatoRiproduzione(), 1);
    EXPECT_TRUE(player->FXVid1().Playing());
    driver.AdvanceClock(400);
    EXPECT_GT(player->FXVid1().Position(), fermo);
    // Stopped and closed, Play opens the file again and plays it from its start.
    EXPECT_TRUE(player->SpegniVideo());
    EXPECT_EQ(player->FXVid1().Length(), 0);
    driver.AdvanceClock(1000);  // past the double-click time
    driver.Click(player->Barra().PulsantePlay());
    EXPECT_EQ(player->StatoRiproduzione(), 1);
    EXPECT_EQ(player->FXVid1().Length(), 3100);
    driver.AdvanceClock(3200);
    EXPECT_EQ(fine_play, 1);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(FilmatoZEL2001RealTest, ScreenshotOfAVideoWithItsSeekBar) {
    ASSERT_TRUE(Mostra((DatiDvd() / "Media" / "Filmati" / "30302.AVI").string()));
    driver.AdvanceClock(1500);
    EXPECT_TRUE(BoxRosso(240, 320));
    EXPECT_NEAR(player->Barra().Value(), 1500, 100) << "the knob halfway along";
    const std::string path = driver.SaveScreenshotNamed("media-filmato-con-barra");
    EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(FilmatoZEL2001RealTest, MissingEmptyAndDamagedFilesAreReportedAndShowNothing) {
    TempDir dir;
    const std::string sigla = Leggi(DatiDvd() / "Media" / "Filmati" / "30302.AVI");
    const std::string rumore = Rumore(sigla.size());
    struct Caso {
        const char* nome;
        std::string contenuto;  // written unless the file is to be missing
        bool manca;
        std::size_t segnalazioni;  // the measurement's and the opening's
    };
    const Caso casi[] = {
        {"manca.avi", "", true, 0},
        {"vuoto.avi", "", false, 2},
        {"rumore.avi", rumore, false, 2},
        {"intestazione.avi", sigla.substr(0, 64), false, 2},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const fs::path p = dir.Path() / caso.nome;
        if (!caso.manca) std::ofstream(p, std::ios::binary) << caso.contenuto;
        user.showings.clear();
        for (std::size_t i = 0; i < caso.segnalazioni; ++i) user.Answer(kRispostaContinua);
        const bool mostrato = Mostra(p.string());
        EXPECT_EQ(mostrato, !caso.manca);
        ASSERT_EQ(user.showings.size(), caso.segnalazioni);
        if (caso.segnalazioni == 2) {
            EXPECT_NE(user.showings[0].richiesta.messaggio.find("CalcolaDimensioniOriginaliMedia"), std::string::npos);
            EXPECT_NE(user.showings[1].richiesta.messaggio.find("EseguiPlayDaInizio"), std::string::npos);
        }
        EXPECT_EQ(player->StatoRiproduzione(), 0);
        EXPECT_EQ(player->LunghezzaMedia(), 0);
        EXPECT_FALSE(player->FXVid1().Playing());
        EXPECT_FALSE(player->Barra().PulsantePlay().Value()) << "the bar does not show it playing";
        driver.AdvanceClock(1000);
        EXPECT_EQ(fine_play, 0);
        EXPECT_FALSE(BoxRosso(player->FXVid1().Height() / kTpp, player->FXVid1().Width() / kTpp));
    }
}

}  // namespace
}  // namespace vek::test
