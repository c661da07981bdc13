// The panorama engine as a control on a headless form: the scale it is given, the
// angles' ranges, turning by dragging, the hot-spot events, and movies it cannot read.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "HeadlessDriver.h"
#include "PanoramaFiles.h"
#include "player/OpenWait.h"
#include "platform/base/VbError.h"
#include "platform/forms/Forms.h"
#include "platform/player/PanoramaPlayer.h"

namespace vek::player::test {
namespace {

constexpr gfx::Color kBack = gfx::Rgb(255, 0, 255);  // no colour of the sample cylinder

class PanoramaForm : public forms::Form {
public:
    PanoramaForm() : forms::Form("PanoramaForm") { SetName("PanoramaForm"); }
};

class PanoramaPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        form->Move(0, 0, 640 * 15, 480 * 15);
        form->Show();
        player->SetName("Panorama");
        player->SetBackColor(kBack);
        form->AddChild(player);
        player->Move(0, 0, 400 * 15, 300 * 15);
        player->OnQtvrEvent = [this](int type, int id, int, float) { events.emplace_back(type, id); };
        driver.Pump();
    }
    void Open(const std::filesystem::path& path) {
        OpenPanorama(driver, *player, path.string());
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

    testsupport::HeadlessDriver driver;
    std::shared_ptr<PanoramaForm> form = std::make_shared<PanoramaForm>();
    std::shared_ptr<PanoramaPlayer> player = MakePanoramaPlayer();
    std::vector<std::tuple<int, int>> events;
};

TEST_F(PanoramaPlayerTest, ViewIsTheMovieSizeTimesTheScale) {
    Open(PanoramaFiles::Get().with_hot_spots);
    EXPECT_EQ(player->Status(), 0);
    EXPECT_EQ(player->MovieWidth(), 320);
    EXPECT_EQ(player->MovieHeight(), 240);
    struct Case {
        float scale;
        int w, h;
    };
    // 0.7517 is the fitting's scale for a 2000 x 400 movie in a 400 x 300 pixel player.
    for (const Case c : {Case{1.0f, 320, 240}, Case{0.5f, 160, 120}, Case{0.7517f, 241, 180}}) {
        SCOPED_TRACE(c.scale);
        player->SetScale(c.scale);
        driver.Pump();
        EXPECT_FLOAT_EQ(player->Scale(), c.scale);
        EXPECT_NE(Pixel(c.w - 1, c.h / 3), kBack);
        EXPECT_EQ(Pixel(c.w + 1, c.h / 3), kBack);
        EXPECT_NE(Pixel(c.w / 2, c.h - 1), kBack);
        EXPECT_EQ(Pixel(c.w / 2, c.h + 1), kBack);
    }
    // The movie's size does not change with the scale.
    EXPECT_EQ(player->MovieWidth(), 320);
}

TEST_F(PanoramaPlayerTest, AnglesAreKeptWithinTheMovieRanges) {
    Open(PanoramaFiles::Get().with_hot_spots);
    EXPECT_FLOAT_EQ(player->Pan(), 180);  // the movie's defaults
    EXPECT_FLOAT_EQ(player->FieldOfView(), 60);
    player->SetPan(370);
    EXPECT_NEAR(player->Pan(), 10, 1e-4);
    player->SetPan(player->Pan() - 12);
    EXPECT_NEAR(player->Pan(), 358, 1e-4);
    // The cylinder is 60 degrees high: at its full height the view cannot tilt.
    player->SetTilt(40);
    EXPECT_NEAR(player->Tilt(), 0, 1e-4);
    player->SetFieldOfView(62 - 80);  // forty zooms in
    EXPECT_FLOAT_EQ(player->FieldOfView(), 10);
    player->SetTilt(40);
    EXPECT_NEAR(player->Tilt(), 25, 1e-4);  // the view's top edge at the cylinder's
    player->SetTilt(-32);
    EXPECT_NEAR(player->Tilt(), -25, 1e-4);
    player->SetFieldOfView(200);
    EXPECT_NEAR(player->FieldOfView(), 60, 1e-4);
    EXPECT_NEAR(player->Tilt(), 0, 1e-4);
}

TEST_F(PanoramaPlayerTest, PointerOverHotSpotsAndClicksRaiseEvents) {
    Open(PanoramaFiles::Get().with_hot_spots);
    player->SetPan(315);  // hot spot 1 straight ahead
    driver.Pump();
    driver.MoveTo(At(160, 120));
    driver.MoveTo(At(162, 121));  // still over it: no second event
    driver.MoveTo(At(160, 5));    // above it: none
    driver.MoveTo(At(200, 5));
    driver.MoveTo(At(160, 120));
    EXPECT_EQ(events, (std::vector<std::tuple<int, int>>{{14, 1}, {14, 255}, {14, 1}}));
    events.clear();
    driver.Click(At(160, 120));
    driver.Click(At(160, 5));
    EXPECT_EQ(events, (std::vector<std::tuple<int, int>>{{10, 1}, {14, 255}, {10, 255}}));
    // The spots further round, turned to.
    events.clear();
    player->SetPan(195);
    driver.Pump();
    driver.Click(At(160, 120));
    EXPECT_EQ(events, (std::vector<std::tuple<int, int>>{{14, 3}, {10, 3}}));
}

TEST_F(PanoramaPlayerTest, DraggingTurnsTheViewWithoutAClick) {
    Open(PanoramaFiles::Get().horizontal);
    player->SetFieldOfView(40);
    player->SetPan(100);
    driver.Pump();
    const gfx::Color before = Pixel(100, 60);
    // 240 rows show 40 degrees: 60 pixels to the right turn the view 10 degrees left.
    driver.Drag(At(160, 120), At(220, 120));
    EXPECT_NEAR(player->Pan(), 110, 0.01);
    EXPECT_NEAR(player->Tilt(), 0, 0.01);
    // The picture moved with the pointer.
    EXPECT_EQ(Pixel(160, 60), before);
    driver.Drag(At(160, 120), At(160, 90));
    EXPECT_NEAR(player->Tilt(), -5, 0.01);
    for (const auto& [type, id] : events) EXPECT_NE(type, 10);
}

TEST_F(PanoramaPlayerTest, BothStorageOrdersShowTheSameView) {
    std::vector<gfx::Color> seen[2];
    int k = 0;
    for (const auto& path : {PanoramaFiles::Get().with_hot_spots, PanoramaFiles::Get().horizontal}) {
        Open(path);
        player->SetPan(100);
        player->SetTilt(10);
        driver.Pump();
        for (int y = 10; y < 240; y += 37)
            for (int x = 7; x < 320; x += 41) seen[k].push_back(Pixel(x, y));
        ++k;
    }
    ASSERT_EQ(seen[0].size(), seen[1].size());
    for (std::size_t i = 0; i < seen[0].size(); ++i) {
        const gfx::Color a = seen[0][i], b = seen[1][i];
        EXPECT_LE(std::abs(gfx::RedOf(a) - gfx::RedOf(b)) + std::abs(gfx::GreenOf(a) - gfx::GreenOf(b)) +
                      std::abs(gfx::BlueOf(a) - gfx::BlueOf(b)),
                  60)
            << i;
    }
}

TEST_F(PanoramaPlayerTest, UnreadableMovieShowsNothingReadsWidthZeroAndIsRaised) {
    const auto& files = PanoramaFiles::Get();
    auto damaged = files.layout;
    damaged.image_cols = 0;
    for (const auto& path : {files.Write("bad.mov", damaged), files.Save("garbage.mov", {1, 2, 3, 4, 5}),
                             files.dir / "missing.mov"}) {
        SCOPED_TRACE(path.filename().string());
        Open(files.with_hot_spots);
        EXPECT_THROW(Open(path), VbError);
        driver.Pump();
        EXPECT_EQ(player->MovieWidth(), 0);
        EXPECT_EQ(player->MovieHeight(), 0);
        EXPECT_EQ(player->Status(), 0);
        for (int y = 0; y < 300; y += 23)
            for (int x = 0; x < 400; x += 31) ASSERT_EQ(Pixel(x, y), kBack) << x << "," << y;
    }
    // Closing the way the window does: file emptied, both calls accepted.
    player->SetFile("");
    player->CloseMovie();
    player->ReleaseMovie();
    EXPECT_EQ(player->MovieWidth(), 0);
}

}  // namespace
}  // namespace vek::player::test
