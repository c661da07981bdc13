// The scripted video engine plays what the media players' tests will ask of it.
#include <gtest/gtest.h>

#include "FakeVideoPlayer.h"
#include "HeadlessDriver.h"
#include "platform/base/VbError.h"

namespace vek::testsupport {
namespace {

TEST(FakeVideoPlayerTest, OpensScriptedClipsSignalsAndEnds) {
    HeadlessDriver driver;
    auto fake = std::make_shared<FakeVideoPlayer>();
    fake->clips["a.avi"] = {320, 240, 450};
    std::vector<std::int64_t> at;
    fake->Signal = [&] { at.push_back(fake->Position()); };
    fake->SetSizeMode(player::VideoPlayer::kNaturalSize);
    fake->SetFileName("a.avi");
    fake->SetCommand(player::VideoPlayer::kOpen);
    EXPECT_EQ(fake->Bounds().Width(), 320);
    EXPECT_EQ(fake->Length(), 450);
    fake->SetCommand(player::VideoPlayer::kPlay);
    fake->PlayFor(1000);
    EXPECT_EQ(at, (std::vector<std::int64_t>{100, 200, 300, 400, 450}));
    EXPECT_FALSE(fake->Playing());
    fake->SetSeekTarget(200);
    fake->SetCommand(player::VideoPlayer::kSeek);
    EXPECT_EQ(fake->Position(), 200);
    fake->SetCommand(player::VideoPlayer::kClose);
    EXPECT_EQ(fake->Length(), 0);
    EXPECT_EQ(fake->calls.front(), "SizeMode=1");
    EXPECT_NE(std::find(fake->calls.begin(), fake->calls.end(), "Command=14"), fake->calls.end());
}

TEST(FakeVideoPlayerTest, UnknownFilesAndRefusedMembersRaise) {
    HeadlessDriver driver;
    auto fake = std::make_shared<FakeVideoPlayer>();
    fake->SetFileName("missing.avi");
    int fini = 0;
    fake->OpenEnded = [&] { ++fini; };
    fake->SetCommand(player::VideoPlayer::kOpen);
    EXPECT_EQ(fini, 1) << "the open ends, failed";
    EXPECT_THROW(fake->RaiseOpenError(), VbError);
    EXPECT_NO_THROW(fake->RaiseOpenError()) << "raised once";
    EXPECT_EQ(fake->Length(), 0);
    fake->SetCommand(player::VideoPlayer::kPlay);
    EXPECT_FALSE(fake->Playing());
    fake->clips["b.mov"] = {};
    fake->refused = {"Position"};
    fake->SetFileName("b.mov");
    fake->SetCommand(player::VideoPlayer::kOpen);
    try {
        (void)fake->Position();
        FAIL();
    } catch (const VbError& e) {
        EXPECT_EQ(e.number, 5);
    }
}

}  // namespace
}  // namespace vek::testsupport
