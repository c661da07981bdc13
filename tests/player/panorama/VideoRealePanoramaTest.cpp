// A panorama as other programs give it: one whose hot-spot track cannot be read shows its
// picture, without hot spots, and says once what is wrong with them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "HeadlessDriver.h"
#include "PanoramaFiles.h"
#include "player/OpenWait.h"
#include "platform/base/VbError.h"
#include "platform/forms/Forms.h"
#include "platform/player/PanoramaPlayer.h"
#include "platform/player/panorama/QtvrPanorama.h"

namespace vek::player::test {
namespace {

constexpr gfx::Color kBack = gfx::Rgb(255, 0, 255);  // no colour of the sample cylinder

// A row spoils one part of a good layout, and `said` must turn up both in what the file reader
// reports and in the error the player raises.
struct DamagedHotSpots {
    const char* name;
    std::function<void(sample::QtvrLayout&)> damage;
    const char* said;  // in the description
};
const DamagedHotSpots kDamages[] = {
    {"grid", [](sample::QtvrLayout& l) { l.hot_cols = 0; }, "does not fit its tiles"},
    {"tiles",
     [](sample::QtvrLayout& l) {
         // Each tile keeps its size and only its bytes change, so the failure comes from decoding
         // them and not from a length that disagrees.
         for (auto& tile : l.hot.samples) tile.assign(tile.size(), 0xA5);
     },
     "do not decode"},
    {"track", [](sample::QtvrLayout& l) { l.hot_ref = 7; }, "not in the movie"},
};

TEST(VideoRealeTest, APanoramaWhoseHotSpotsCannotBeReadShowsItsPictureAndSaysSoOnce) {
    testsupport::HeadlessDriver driver;
    auto form = std::make_shared<forms::Form>("PanoramaForm");
    // Sizes are given at 15 units a pixel, so the player below, 320 * 15 by 240 * 15, is 320 by
    // 240 pixels.
    form->Move(0, 0, 640 * 15, 480 * 15);
    form->Show();
    std::shared_ptr<PanoramaPlayer> player = MakePanoramaPlayer();
    player->SetBackColor(kBack);
    form->AddChild(player);
    player->Move(0, 0, 320 * 15, 240 * 15);
    const PanoramaFiles& files = PanoramaFiles::Get();
    for (const DamagedHotSpots& d : kDamages) {
        SCOPED_TRACE(d.name);
        // The damage is done to a copy, so each row starts again from the undamaged layout.
        sample::QtvrLayout layout = files.layout;
        d.damage(layout);
        const std::string path = files.Write(std::string("punti-") + d.name + ".mov", layout).string();

        std::string problem;
        const auto pano = ReadQtvrFile(path, &problem);
        ASSERT_TRUE(pano) << problem;
        // The read succeeds as a whole: the fault goes into hot_spots_problem, while `problem`
        // serves only the message of a read that fails.
        EXPECT_TRUE(pano->hot_spots.empty());
        EXPECT_NE(pano->hot_spots_problem.find(d.said), std::string::npos) << pano->hot_spots_problem;

        int raised = 0;
        try {
            OpenPanorama(driver, *player, path);
        } catch (const VbError& e) {
            ++raised;
            EXPECT_EQ(e.number, PanoramaPlayer::kBadMovie);
            EXPECT_NE(e.description.find("hot spots"), std::string::npos) << e.description;
            EXPECT_NE(e.description.find(d.said), std::string::npos) << e.description;
        }
        // Without this count an open that raised nothing would skip the checks in the catch block
        // and pass.
        EXPECT_EQ(raised, 1);
        // The picture shows whole all the same.
        player->SetScale(1.0f);
        driver.Pump();
        EXPECT_EQ(player->MovieWidth(), 320);
        const gfx::Point o = player->ScreenOrigin();
        // The centre and a point near two opposite corners: where nothing was drawn, the back
        // colour would show through.
        for (const gfx::Point p : {gfx::Point{10, 10}, gfx::Point{160, 120}, gfx::Point{310, 230}}) {
            EXPECT_NE(driver.PixelAt(o.x + p.x, o.y + p.y), kBack) << p.x << "," << p.y;
        }
    }
    // A movie whose hot spots read, or that has none, says nothing.
    for (const auto& good : {files.with_hot_spots, files.horizontal}) {
        // The player is the one that has just raised three errors, so this also shows that none of
        // them is left over for a good file.
        EXPECT_NO_THROW(OpenPanorama(driver, *player, good.string()));
        const auto pano = ReadQtvrFile(good.string());
        ASSERT_TRUE(pano);
        EXPECT_TRUE(pano->hot_spots_problem.empty());
    }
    // The loop above would also pass with a reader that found no hot spots and kept quiet about
    // it, so the good file must really give some.
    EXPECT_FALSE(ReadQtvrFile(files.with_hot_spots.string())->hot_spots.empty());
}

}  // namespace
}  // namespace vek::player::test
