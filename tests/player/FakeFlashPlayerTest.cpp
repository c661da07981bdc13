// The scripted Flash engine plays what later tests will ask of it.
#include <gtest/gtest.h>

#include "FakeFlashPlayer.h"
#include "HeadlessDriver.h"
#include "platform/base/VbError.h"

namespace vek::testsupport {
namespace {

TEST(FakeFlashPlayerTest, ScriptedFramesReadyStatesAndCalls) {
    HeadlessDriver driver;
    auto fake = std::make_shared<FakeFlashPlayer>();
    fake->frames_by_file["a.swf"] = 5;
    std::vector<int> states;
    fake->OnReadyStateChange = [&](int s) { states.push_back(s); };
    fake->SetMovie("a.swf");
    EXPECT_TRUE(states.empty());
    driver.Pump();
    EXPECT_EQ(states, std::vector<int>{4});
    fake->SetLoop(false);
    EXPECT_EQ(fake->TotalFrames(), 5);
    fake->AdvanceFrames(3);
    EXPECT_EQ(fake->FrameNum(), 3);
    fake->AdvanceFrames(10);
    EXPECT_EQ(fake->FrameNum(), 4);
    EXPECT_FALSE(fake->Playing());
    fake->GotoFrame(99);
    EXPECT_EQ(fake->FrameNum(), 4);
    fake->SetMovie("other.swf");
    EXPECT_EQ(fake->TotalFrames(), 0);
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"Movie=a.swf", "Loop=0", "TotalFrames", "FrameNum", "FrameNum",
                                                      "GotoFrame 99", "FrameNum", "Movie=other.swf", "TotalFrames"}));
}

TEST(FakeFlashPlayerTest, RefusalsAndSilentLoads) {
    HeadlessDriver driver;
    auto fake = std::make_shared<FakeFlashPlayer>();
    fake->refused = {"TotalFrames"};
    fake->refusal_error = 438;
    fake->ready_state.reset();
    int raised = 0;
    fake->OnReadyStateChange = [&](int) { ++raised; };
    fake->SetMovie("a.swf");
    driver.Pump();
    EXPECT_EQ(raised, 0);
    try {
        fake->TotalFrames();
        FAIL() << "no refusal";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number, 438);
    }
    fake->RaiseReadyState(1);
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace vek::testsupport
