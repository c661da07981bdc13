// The sound player with the real engine on the sample edition's pure tone and one of its
// pictures, driven as the media control drives it: played to its end on the virtual clock
// with the bar in step, played again from the Play button, stopped by SpegniSonoro, a
// screenshot of a sound with its picture, and missing, empty and damaged sounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SonoroFixture.h"
#include "common/ErrorReporter.h"
#include "sample/SampleEdition.h"
#include "support/TempDir.h"

namespace vek::test {
namespace {

namespace fs = std::filesystem;

fs::path Edizione() { return sample::SharedSampleEdition(VEK_BINARY_DIR); }
std::string Tono() { return (Edizione() / "Suoni" / "TONO440.MP3").string(); }
std::string Foto() { return (Edizione() / "CdImages/CD7/Dati/Media/Immagini/707/70798.JPG").string(); }

class SonoroZEL2001RealTest : public SonoroFixture {
protected:
    SonoroZEL2001RealTest() : SonoroFixture(false) {}

    void SetUp() override { player = NuovoPlayer(6000, 4800); }
    void TearDown() override {
        player->SpegniSonoro();
        EXPECT_TRUE(user.showings.empty()) << "a failure was reported";
    }
    // Steps of 100 ms until `ms` have passed.
    void Avanza(std::int64_t ms) {
        for (std::int64_t t = 0; t < ms; t += 100) driver.AdvanceClock(100);
    }

    std::shared_ptr<SonoroZEL2001> player;
};

TEST_F(SonoroZEL2001RealTest, TheTonePlaysToItsEndWithTheBarInStepAndPlaysAgainFromPlay) {
    Configura(*player, Tono(), Foto());
    driver.Pump();  // the sound opens
    const std::int32_t lunghezza = player->Barra().Max();
    ASSERT_GT(lunghezza, 50) << "the bar's Max is the tone's length in frames";
    EXPECT_EQ(player->StatoRiproduzione(), 1);
    EXPECT_TRUE(BarraInPlay(*player));
    Avanza(1000);
    const std::int32_t dopo_un_secondo = player->Barra().Value();
    EXPECT_GT(dopo_un_secondo, 0);
    EXPECT_LT(dopo_un_secondo, lunghezza);
    Avanza(6000);
    EXPECT_EQ(player->Barra().Value(), lunghezza) << "the last ActFrame gives the length";
    EXPECT_EQ(player->StatoRiproduzione(), 0) << "ThreadEnded";
    EXPECT_TRUE(BarraFerma(*player));
    // The end closed the file: Play answers 650 and the player opens the tone again.
    player->Barra().PremutoPlay();
    driver.Pump();
    EXPECT_EQ(player->StatoRiproduzione(), 1);
    EXPECT_EQ(player->Barra().Value(), 0);
    Avanza(500);
    EXPECT_GT(player->Barra().Value(), 0);
    EXPECT_LT(player->Barra().Value(), dopo_un_secondo);
}

TEST_F(SonoroZEL2001RealTest, SpegniSonoroSilencesTheToneAndTheBarStaysWhereItWas) {
    Configura(*player, Tono());
    driver.Pump();  // the sound opens
    Avanza(1000);
    player->SpegniSonoro();
    const std::int32_t valore = player->Barra().Value();
    Avanza(1000);
    EXPECT_EQ(player->Barra().Value(), valore) << "no ActFrame after the stop";
    EXPECT_EQ(player->StatoRiproduzione(), 0);
    EXPECT_EQ(player->Mp3Play1().Length(), 0) << "closed";
    // Play opens the same tone again from its start.
    player->Barra().PremutoPlay();
    driver.Pump();
    EXPECT_EQ(player->StatoRiproduzione(), 1);
    EXPECT_EQ(player->NomeFileAperto(), Tono());
}

TEST_F(SonoroZEL2001RealTest, ThePausedToneHoldsItsFrameAndPlayResumesIt) {
    Configura(*player, Tono());
    driver.Pump();  // the sound opens
    Avanza(1000);
    player->Barra().PremutoPause();
    const std::int32_t valore = player->Barra().Value();
    Avanza(1000);
    EXPECT_EQ(player->Barra().Value(), valore);
    player->Barra().PremutoPlay();
    driver.Pump();
    Avanza(500);
    EXPECT_GT(player->Barra().Value(), valore) << "resumed, not started again";
}

TEST_F(SonoroZEL2001RealTest, ScreenshotOfASoundWithItsPicture) {
    form->SetBackColor(gfx::Rgb(255, 255, 255));
    EXPECT_TRUE(player->SetBackColor(0x4E0000));
    // The bar's colours as a disc gives them.
    EXPECT_TRUE(player->SetColoreSfondoBarraAvanzamento(0x303030));
    EXPECT_TRUE(player->SetColoreRigaBarraAvanzamento(0xC0C0C0));
    EXPECT_TRUE(player->SetColoreGadgetBarraAvanzamento(0x00C0FF));
    EXPECT_TRUE(player->SetColorePulsanti(0xFFFFFF));
    EXPECT_TRUE(player->SetColoreCD(0x0080FF));
    Configura(*player, Tono(), Foto());
    driver.Pump();  // the sound opens
    Avanza(1500);
    driver.Pump();
    EXPECT_GT(player->Barra().Value(), 0);
    EXPECT_TRUE(player->CartaInterattiva().Visible());
    // The picture sits centred above the bar: its centre pixel is not the background.
    const gfx::Point o = player->CartaInterattiva().ScreenOrigin();
    const int w = player->CartaInterattiva().Width() / kTpp;
    const int h = player->CartaInterattiva().Height() / kTpp;
    const gfx::Color centro = driver.PixelAt(o.x + w / 2, o.y + h / 2);
    EXPECT_NE(centro, gfx::Rgb(0, 0, 78));
    const std::string path = driver.SaveScreenshotNamed("media-sonoro-con-immagine");
    EXPECT_TRUE(fs::exists(path)) << path;
}

TEST_F(SonoroZEL2001RealTest, MissingEmptyAndDamagedSoundsAreReportedAndNothingPlays) {
    TempDir dir;
    const std::string tono = Leggi(Tono());
    const std::string rumore = Rumore(tono.size());
    struct Caso {
        const char* nome;
        std::string contenuto;  // written unless the file is to be missing
        bool manca;
        std::size_t segnalazioni;
    };
    const Caso casi[] = {
        {"manca.mp3", "", true, 0},
        {"vuoto.mp3", "", false, 1},
        {"rumore.mp3", rumore, false, 1},
        {"testo.mp3", "non e' un suono\n", false, 1},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const fs::path file = dir.Path() / caso.nome;
        if (!caso.manca) std::ofstream(file, std::ios::binary) << caso.contenuto;
        user.showings.clear();
        for (std::size_t i = 0; i < caso.segnalazioni; ++i) user.Answer(kRispostaContinua);
        Configura(*player, file.string(), Foto());
        driver.Pump();  // the sound opens
        EXPECT_EQ(user.showings.size(), caso.segnalazioni);
        if (!user.showings.empty()) {
            EXPECT_NE(user.showings[0].richiesta.messaggio.find("EseguiPlayDaInizio"), std::string::npos);
        }
        EXPECT_EQ(player->StatoRiproduzione(), 0);
        Avanza(500);
        EXPECT_EQ(player->Mp3Play1().Length(), 0) << "nothing open";
        EXPECT_TRUE(player->CartaInterattiva().Visible()) << "the picture still shows";
    }
    user.showings.clear();
}

}  // namespace
}  // namespace vek::test
