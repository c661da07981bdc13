// The panorama engine's members by name, the way a window drives a component, on the
// scripted fake and on the real engine.
#include <gtest/gtest.h>

#include "FakePanoramaPlayer.h"
#include "PanoramaFiles.h"
#include "player/OpenWait.h"
#include "platform/player/PanoramaPlayer.h"

namespace vek::player::test {
namespace {

using forms::Variant;

// The fake writes each call down as text, so one comparison proves that every name reached its own
// member, with its value and in order. CloseMovie and ReleaseMovie are logged as Close and
// Release. The log is compared before the reads below, which therefore cannot disturb it.
TEST(PanoramaMembers, NamedMembersReachTheirOwnMember) {
    testsupport::FakePanoramaPlayer fake;
    fake.movie_width = 2000;
    fake.movie_height = 400;
    fake.status = 3;
    Variant v;
    v = fake.GetMember("Status");
    EXPECT_EQ(forms::CLng(v), 3);
    fake.SetMember("File", Variant{std::string("/m/a.mov")});
    fake.SetMember("FieldOfView", Variant{62.0});
    fake.SetMember("Pan", Variant{4.0});
    fake.SetMember("Tilt", Variant{-2.0});
    fake.SetMember("Scale", Variant{0.75});
    fake.CallMethod("CloseMovie");
    fake.CallMethod("ReleaseMovie");
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"Status", "File=/m/a.mov", "FieldOfView=62", "Pan=4", "Tilt=-2",
                                                     "Scale=0.75", "Close", "Release"}));
    struct Read {
        const char* name;
        double value;
    };
    // The angles and the scale come back from the SetMember calls above, the two sizes from the
    // fake's fields. All six values are exact in binary, so they compare equal even after passing
    // through a float.
    for (const Read r : {Read{"FieldOfView", 62}, Read{"Pan", 4}, Read{"Tilt", -2}, Read{"Scale", 0.75},
                         Read{"MovieWidth", 2000}, Read{"MovieHeight", 400}}) {
        v = fake.GetMember(r.name);
        EXPECT_DOUBLE_EQ(forms::CDbl(v), r.value) << r.name;
    }
    // The fake leaves values as given: the window's forty zooms go through unclamped.
    fake.SetFieldOfView(-18);
    // Forty zooms of 2 degrees from 62 give 62 - 80 = -18; the real engine would hold this at the
    // movie's smallest field of view.
    EXPECT_FLOAT_EQ(fake.FieldOfView(), -18);
    std::vector<std::pair<int, int>> events;
    // Type 10 is a click and type 14 the pointer passing to another spot, with id 255 for no spot.
    // The handler refers to the local list, so it may fire only while that list lives.
    fake.OnQtvrEvent = [&](int type, int id, int, float) { events.emplace_back(type, id); };
    fake.Fire(10, 7);
    fake.Fire(14, 255);
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{10, 7}, {14, 255}}));
}

TEST(PanoramaMembers, RealEngineByName) {
    testsupport::HeadlessDriver driver;
    auto player = MakePanoramaPlayer();
    Variant v;
    v = player->GetMember("MovieWidth");
    EXPECT_EQ(forms::CLng(v), 0);  // nothing open
    player->SetMember("File", Variant{PanoramaFiles::Get().with_hot_spots.string()});
    // Opening goes on while the driver pumps, so the size can be read only after this wait.
    PumpUntil(driver, [&] { return !player->Opening(); });
    v = player->GetMember("MovieWidth");
    EXPECT_EQ(forms::CLng(v), 320);
    v = player->GetMember("MovieHeight");
    EXPECT_EQ(forms::CLng(v), 240);
    // The sample movie is a full circle: 361 wraps to 1 instead of stopping at 360.
    player->SetMember("Pan", Variant{361.0});
    EXPECT_NEAR(player->Pan(), 1, 1e-4);
    v = player->GetMember("Status");
    EXPECT_EQ(forms::CLng(v), 0);
    // The switches have no value to read back here; the test asks only that the engine accepts
    // them with a movie open.
    player->SetDisplaySwitch(PanoramaPlayer::DisplaySwitch::Hold, false);
    player->SetDisplaySwitch(PanoramaPlayer::DisplaySwitch::Prepared, true);
    player->SetDisplaySwitch(PanoramaPlayer::DisplaySwitch::Fitted, true);
    player->CallMethod("CloseMovie");
    player->CallMethod("ReleaseMovie");
    // Emptying the file after closing and releasing must be accepted too, and the width is 0 again
    // as before the first movie.
    player->SetMember("File", Variant{std::string()});
    EXPECT_EQ(player->MovieWidth(), 0);
}

}  // namespace
}  // namespace vek::player::test
