// The Flash player with the real engine on the sample edition's opening movie (36 frames
// at 12 a second): it plays to its end and says so once, a released knob shows the
// chosen frame (the last one from the far right), and a damaged file ends at once
// without a report.
#include <gtest/gtest.h>

#include <filesystem>

#include "FlashFixture.h"
#include "SampleEdition.h"
#include "support/TempDir.h"

namespace vek::test {
namespace {

namespace fs = std::filesystem;

constexpr gfx::Color kSfondo = gfx::Rgb(0xF8, 0xF4, 0xE0);
constexpr gfx::Color kTriangolo = gfx::Rgb(0xC0, 0x40, 0x20);

class FlashZEL2001RealTest : public FlashFixture {
protected:
    FlashZEL2001RealTest() : FlashFixture(false) {}

    void SetUp() override {
        sigla = (sample::SharedSampleEdition(VEK_BINARY_DIR) / "CdImages" / "CD1" / "Dati" / "1_Sigla.swf").string();
        ASSERT_TRUE(fs::is_regular_file(sigla));
        player = NuovoPlayer(640 * 15, 480 * 15);  // the movie's own stage size
    }
    gfx::Color Pixel(int x, int y) {
        driver.Pump();
        const auto o = player->ScreenOrigin();
        return driver.PixelAt(o.x + x, o.y + y) & 0xFFFFFF;
    }

    std::string sigla;
    std::shared_ptr<FlashZEL2001> player;
};

TEST_F(FlashZEL2001RealTest, TheOpeningMoviePlaysToItsEndAndRaisesFinePlayOnce) {
    EXPECT_TRUE(player->SetNomeFile(sigla));
    driver.Pump();  // the movie loads
    EXPECT_EQ(player->LunghezzaMedia(), 36);
    EXPECT_EQ(player->StatoRiproduzione(), 1);
    driver.AdvanceClock(2700);  // frame 32 or so
    EXPECT_EQ(fine_play, 0);
    EXPECT_EQ(player->StatoRiproduzione(), 1);
    driver.AdvanceClock(500);  // past frame 35
    EXPECT_EQ(fine_play, 1);
    EXPECT_EQ(player->StatoRiproduzione(), 0);
    EXPECT_TRUE(player->FxVid1().Playing()) << "the engine loops on";
    driver.AdvanceClock(4000);  // the movie's end comes round again
    EXPECT_EQ(fine_play, 1);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(FlashZEL2001RealTest, AReleasedKnobShowsTheChosenFrameAndAScreenshotIsSaved) {
    player->SetAutoRefresh(false);
    player->SetAutoPlay(false);
    player->SetMostraBarraAvanzamento(true);
    EXPECT_TRUE(player->SetColoreCD(0x286FFF));
    EXPECT_TRUE(player->SetColoreSfondoBarraAvanzamento(0x4E0000));
    EXPECT_TRUE(player->SetColoreGadgetBarraAvanzamento(0xFFFFFF));
    EXPECT_TRUE(player->SetColoreRigaBarraAvanzamento(0xFFFFFF));
    EXPECT_TRUE(player->SetNomeFile(sigla));
    player->SetAutoRefresh(true);
    EXPECT_TRUE(player->Aggiorna());
    driver.Pump();
    ASSERT_EQ(player->StatoRiproduzione(), 2);
    ASSERT_EQ(player->Barra().Max(), 36);

    player->Barra().UserScrollTerminato(12);
    driver.AdvanceClock(1000);
    EXPECT_EQ(player->FxVid1().FrameNum(), 12) << "held on the chosen frame";
    EXPECT_EQ(player->Barra().Value(), 12);
    // The movie is drawn in the space above the bar, its aspect kept: the triangle has
    // come down from the top, the hexagon has left the top left corner.
    const auto fx = player->FxVid1().Bounds();
    EXPECT_EQ(fx.Width(), 640);
    EXPECT_LT(fx.Height(), 480);
    int triangolo = 0, sfondo = 0;
    for (int y = 0; y < fx.Height(); y += 4) {
        triangolo += Pixel(320, y) == kTriangolo ? 1 : 0;
        sfondo += Pixel(320, y) == kSfondo ? 1 : 0;
    }
    EXPECT_GT(triangolo, 0);
    EXPECT_GT(sfondo, 0);
    const std::string png = driver.SaveScreenshotNamed("flash_sigla_frame12");
    EXPECT_TRUE(fs::is_regular_file(png));

    // From the far right the bar hands over 36, one past the last frame.
    player->Barra().UserScrollTerminato(36);
    driver.AdvanceClock(500);
    EXPECT_EQ(player->FxVid1().FrameNum(), 35);
    EXPECT_EQ(fine_play, 0) << "held: no play ended";
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(FlashZEL2001RealTest, DamagedAndMissingMoviesEndAtOnceWithoutAReport) {
    TempDir dir;
    const fs::path rotto = dir.Path() / "rotto.swf";
    WriteText(rotto, "FWS\x06 not a movie at all");
    for (const std::string& file : {rotto.string(), (dir.Path() / "manca.swf").string(), std::string("/")}) {
        SCOPED_TRACE(file);
        fine_play = 0;
        EXPECT_TRUE(player->SetNomeFile(file));
        driver.Pump();  // the load ends
        EXPECT_EQ(player->LunghezzaMedia(), 0);
        driver.AdvanceClock(300);
        EXPECT_EQ(fine_play, 1);
        EXPECT_EQ(player->StatoRiproduzione(), 0);
    }
    EXPECT_TRUE(user.showings.empty());
}

}  // namespace
}  // namespace vek::test
