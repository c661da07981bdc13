// The panorama player with the real engine on the sample edition's panoramas: the fit
// covers the player, the pointer over a hot spot and a click reach the host, the viewing
// steps turn the view within the picture, and missing or damaged movies show nothing and
// are reported once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "QtvrFixture.h"
#include "SampleEdition.h"
#include "common/ErrorReporter.h"
#include "media/RegoleQtvr.h"
#include "support/TempDir.h"

namespace vek::test {
namespace {

namespace fs = std::filesystem;

constexpr gfx::Color kFondo = gfx::Rgb(255, 0, 255);  // in no sample panorama

class QtvrZEL2001RealTest : public QtvrFixture {
protected:
    QtvrZEL2001RealTest() : QtvrFixture(false) {}

    void SetUp() override {
        panorami = sample::SharedSampleEdition(VEK_BINARY_DIR) / "Panorami";
        player = NuovoPlayer(6000, 4500);  // 400 x 300 pixels, the movies' own size
        player->ObjSky()->SetBackColor(kFondo);
        driver.Pump();
    }
    gfx::Point At(int x, int y) const {
        const auto o = player->ScreenOrigin();
        return {o.x + x, o.y + y};
    }
    gfx::Color Pixel(int x, int y) {
        const auto p = At(x, y);
        return driver.PixelAt(p.x, p.y);
    }
    // How many of a grid of points over the player show the background.
    int PuntiDiFondo() {
        int n = 0;
        for (int y = 1; y < 300; y += 37)
            for (int x = 1; x < 400; x += 41) n += Pixel(x, y) == kFondo ? 1 : 0;
        return n;
    }
    static constexpr int kPunti = 9 * 10;
    // Whether the view covers the player: not one of its pixels shows the background.
    bool Coperto() {
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                if (Pixel(x, y) == kFondo) return false;
        return true;
    }

    // Saves the screen under screenshots/ with an arrow pointer drawn at `punto` (the
    // headless screen draws none of its own).
    void SalvaConPuntatore(const std::string& nome, gfx::Point punto) {
        gfx::Bitmap schermo = driver.Screen();
        for (int r = 0; r <= 16; ++r) {
            const int larghezza = std::min(r, 10);
            for (int c = 0; c <= larghezza; ++c) {
                const bool bordo = c == 0 || c == larghezza || r == 16;
                schermo.SetPixel(punto.x + c, punto.y + r, bordo ? gfx::Rgb(0, 0, 0) : gfx::Rgb(255, 255, 255));
            }
        }
        const fs::path cartella = fs::path(VEK_BINARY_DIR) / "screenshots";
        fs::create_directories(cartella);
        gfx::SavePng(schermo, (cartella / (nome + ".png")).string());
    }

    fs::path panorami;
    std::shared_ptr<QtvrZEL2001> player;
};

TEST_F(QtvrZEL2001RealTest, TheMovieOpensFittedOverTheWholePlayer) {
    EXPECT_EQ(PuntiDiFondo(), kPunti);
    EXPECT_TRUE(player->ApriQTVR((panorami / "CONPUNTI.MOV").string()));
    driver.Pump();
    auto* sky = player->ObjSky();
    EXPECT_EQ(sky->MovieWidth(), 400);
    EXPECT_EQ(sky->MovieHeight(), 300);
    EXPECT_NEAR(sky->Scale(), 4510.0 / 4500, 1e-5);
    // The window asks for 62 degrees: the cylinder is 60 high.
    EXPECT_NEAR(sky->FieldOfView(), 60.0f, 1e-4);
    EXPECT_TRUE(Coperto());
    EXPECT_NE(Pixel(399, 299), kFondo);
    EXPECT_TRUE(user.showings.empty());
    // The player twice as large: the movie follows.
    player->Move(0, 0, 9000, 6000);
    driver.Pump();
    EXPECT_NEAR(sky->Scale(), 9010.0 / 6000, 1e-5);
    EXPECT_NE(Pixel(599, 399), kFondo);
}

TEST_F(QtvrZEL2001RealTest, PointerOverAHotSpotAndAClickReachTheHost) {
    EXPECT_TRUE(player->ApriQTVR((panorami / "CONPUNTI.MOV").string()));
    driver.Pump();  // the movie opens
    player->ObjSky()->SetPan(255);  // hot spot 2 straight ahead
    player->ObjSky()->SetTilt(0);
    driver.Pump();
    driver.MoveTo(At(200, 150));
    ASSERT_FALSE(eventi.empty());
    EXPECT_EQ(eventi.back(), (Evento{player::PanoramaPlayer::kPointerOver, 2, 0, 0.0f}));
    SalvaConPuntatore("media_panorama_hot_spot", At(200, 150));
    eventi.clear();
    driver.Click(At(200, 150));
    EXPECT_EQ(eventi, (std::vector<Evento>{{player::PanoramaPlayer::kClick, 2, 0, 0.0f}}));
    eventi.clear();
    driver.MoveTo(At(200, 3));  // off it, above
    EXPECT_EQ(eventi, (std::vector<Evento>{{player::PanoramaPlayer::kPointerOver, 255, 0, 0.0f}}));
    // The other panorama has none.
    EXPECT_TRUE(player->ApriQTVR((panorami / "ORIZZONTALE.MOV").string()));
    driver.Pump();
    eventi.clear();
    driver.Click(At(200, 150));
    for (const Evento& e : eventi) EXPECT_EQ(e.param1, 255);
}

TEST_F(QtvrZEL2001RealTest, ViewingStepsTurnTheViewTheEngineKeepsItsRanges) {
    EXPECT_TRUE(player->ApriQTVR((panorami / "CONPUNTI.MOV").string()));
    driver.Pump();
    auto* sky = player->ObjSky();
    const float pan = sky->Pan(), tilt = sky->Tilt();
    const gfx::Color prima = Pixel(200, 150);
    for (int i = 0; i < 15; ++i) player->AzioneSulQTVR(kQtvrSinistra);
    driver.Pump();
    EXPECT_NEAR(sky->Pan(), std::fmod(pan + 30.0f, 360.0f), 1e-3);
    EXPECT_NE(Pixel(200, 150), prima) << "a band further round";
    // At the cylinder's full height the view neither tilts nor widens.
    player->AzioneSulQTVR(kQtvrGiu);
    EXPECT_NEAR(sky->Tilt(), tilt, 1e-3);
    player->AzioneSulQTVR(kQtvrZoomOut);
    EXPECT_NEAR(sky->FieldOfView(), 60.0f, 1e-4);
    player->AzioneSulQTVR(kQtvrZoomIn);
    player->AzioneSulQTVR(kQtvrGiu);
    EXPECT_NEAR(sky->FieldOfView(), 58.0f, 1e-4);
    EXPECT_NEAR(sky->Tilt(), tilt - 1, 1e-3) << "the view's bottom edge at the cylinder's";
    for (int i = 0; i < 40; ++i) player->AzioneSulQTVR(kQtvrZoomIn);
    EXPECT_GT(sky->FieldOfView(), 0.0f) << "the engine's own lower bound";
    driver.Pump();
    EXPECT_TRUE(Coperto());
    for (int i = 0; i < 40; ++i) player->AzioneSulQTVR(kQtvrSu);
    for (int i = 0; i < 40; ++i) player->AzioneSulQTVR(kQtvrZoomOut);
    driver.Pump();
    EXPECT_TRUE(Coperto());
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(QtvrZEL2001RealTest, MissingEmptyOrDamagedMoviesShowNothingAndAreReportedOnce) {
    TempDir dir;
    std::ifstream in(panorami / "CONPUNTI.MOV", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(bytes.size(), 1000u);
    std::ofstream(dir / "vuoto.mov");
    std::ofstream(dir / "tronco.mov", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size() / 3));
    std::string rumore = bytes;
    for (std::size_t i = 0; i < rumore.size(); i += 7) rumore[i] = static_cast<char>(rumore[i] ^ 0x5A);
    std::ofstream(dir / "rumore.mov", std::ios::binary) << rumore;
    std::ofstream(dir / "testo.mov") << "not a movie\n";
    for (const fs::path& p : {dir / "manca.mov", dir / "vuoto.mov", dir / "tronco.mov", dir / "rumore.mov",
                              dir / "testo.mov", dir.Path()}) {
        SCOPED_TRACE(p.string());
        EXPECT_TRUE(player->ApriQTVR((panorami / "CONPUNTI.MOV").string()));
        driver.Pump();
        ASSERT_TRUE(Coperto());
        user.showings.clear();
        user.Answer(kRispostaContinua);
        EXPECT_TRUE(player->ApriQTVR(p.string()));
        driver.Pump();
        ASSERT_EQ(user.showings.size(), 1u);
        EXPECT_NE(user.showings[0].richiesta.messaggio.find("ApriQTVR"), std::string::npos);
        EXPECT_EQ(player->ObjSky()->MovieWidth(), 0);
        EXPECT_EQ(PuntiDiFondo(), kPunti) << "the previous movie is gone, nothing new shows";
        EXPECT_TRUE(player->QtvrAperto());
        player->AzioneSulQTVR(kQtvrZoomIn);  // harmless with nothing loaded
        EXPECT_TRUE(player->ChiudiQtvr());
        EXPECT_FALSE(player->QtvrAperto());
        EXPECT_EQ(user.showings.size(), 1u) << "once";
    }
}

TEST_F(QtvrZEL2001RealTest, ClosingLeavesThePlayerEmpty) {
    EXPECT_TRUE(player->ApriQTVR((panorami / "ORIZZONTALE.MOV").string()));
    driver.Pump();
    ASSERT_TRUE(Coperto());
    EXPECT_TRUE(player->ChiudiQtvr());
    driver.Pump();
    EXPECT_EQ(player->ObjSky()->File(), "");
    EXPECT_EQ(player->ObjSky()->MovieWidth(), 0);
    EXPECT_EQ(PuntiDiFondo(), kPunti);
}

}  // namespace
}  // namespace vek::test
