// The video engine's own sound: the sample videos carry a 392 Hz tone, heard in the null
// sink as they play; the position follows the samples the device took; pause, seek,
// the end and closing are silent at once; a video without sound keeps the forms clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "player/LongestWait.h"
#include "player/OpenWait.h"
#include "player/video/ScriptedVideoSource.h"
#include "player/SoundFixture.h"
#include "player/video/VideoFixture.h"
#include "platform/player/MediaClock.h"
#include "platform/player/video/detail/AvVideoEngine.h"

namespace vek::player::test {
namespace {

// The heard tone must lie within 1% of this, from about 388.1 to 395.9 Hz, and the peak checks ask
// for more than 0.05, which leaves room under the 0.08.
constexpr double kVideoTone = 392.0;  // at an amplitude of about 0.08

// Time moves here when a test calls Run: the null sink takes its samples as the driver's clock
// advances, so positions can be compared exactly instead of within a tolerance.
struct VideoSoundTest : VideoFixture {
    // Steps of 100 ms until `ms` have passed.
    void Run(std::int64_t ms) {
        // The time is rounded up to whole steps: 250 would advance 300 ms. The tests therefore
        // pass multiples of 100.
        for (std::int64_t t = 0; t < ms; t += 100) driver.AdvanceClock(100);
    }
    // `from` counts single samples, not frames of both channels. An empty range, or a `from` past
    // the end, gives 0, the same as silence.
    static float Peak(const std::vector<float>& samples, std::size_t from = 0) {
        float peak = 0;
        for (std::size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(samples[i]));
        return peak;
    }
    // SoundOut is shared through Get(), so a video left playing could be heard by the next test.
    // Some tests have closed theirs by now, so a second Close must do no harm.
    void TearDown() override { video->SetCommand(VideoPlayer::kClose); }
};

TEST_F(VideoSoundTest, TheVideosToneIsHeardAtItsFrequencyWhileItPlays) {
    // The same player opens each file in turn, so this also covers opening again after a close.
    for (const char* file : {"30302.AVI", "40407.MOV", "9_Sigla.avi"}) {
        SCOPED_TRACE(file);
        Open(SampleVideo(file));
        video->SetCommand(VideoPlayer::kPlay);
        Run(1500);
        EXPECT_EQ(video->Position(), 1500);
        const auto last = SoundOut::Get().LastSecond();
        EXPECT_NEAR(ToneFrequency(last, 1.0), kVideoTone, kVideoTone * 0.01);
        EXPECT_GT(Peak(last), 0.05f);
        if (std::string(file) != "9_Sigla.avi") {
            EXPECT_TRUE(IsRed(At(BoxLeftAt(1500, 320) + 20, 218)));
        }
        video->SetCommand(VideoPlayer::kClose);
        // LastSecond looks back a whole second: after a shorter run the tone from before the close
        // would still be in it.
        Run(1000);
        EXPECT_EQ(Peak(SoundOut::Get().LastSecond()), 0.0f) << "silent once closed";
    }
}

TEST_F(VideoSoundTest, PauseIsSilentAndHoldsThePositionThenPlayGoesOn) {
    Open(SampleVideo("30302.AVI"));
    video->SetCommand(VideoPlayer::kPlay);
    Run(1000);
    video->SetCommand(VideoPlayer::kPause);
    const std::int64_t held = video->Position();
    EXPECT_EQ(held, 1000);
    Run(1000);
    EXPECT_EQ(video->Position(), held);
    EXPECT_EQ(Peak(SoundOut::Get().LastSecond()), 0.0f) << "nothing plays while paused";
    video->SetCommand(VideoPlayer::kPlay);
    Run(500);
    // The second spent paused does not count: 1000 + 500 = 1500, not 2500.
    EXPECT_EQ(video->Position(), held + 500);
    const auto last = SoundOut::Get().LastSecond();
    // The last second holds 500 ms of pause, then 500 ms of tone. 2000 samples on either side of
    // the middle are left out, about 23 ms of two channels at 44100 Hz, so the exact sample where
    // the tone resumes does not matter.
    EXPECT_EQ(Peak(std::vector<float>(last.begin(), last.begin() + last.size() / 2 - 2000)), 0.0f);
    EXPECT_GT(Peak(last, last.size() / 2 + 2000), 0.05f) << "the tone again after Play";
    EXPECT_TRUE(IsRed(At(BoxLeftAt(held + 500, 320) + 20, 218)));
}

TEST_F(VideoSoundTest, SeeksMoveTheSoundAndThePositionTogether) {
    Open(SampleVideo("30302.AVI"));
    video->SetCommand(VideoPlayer::kPlay);
    Run(500);
    video->SetSeekTarget(2000);
    video->SetCommand(VideoPlayer::kSeek);
    // The new position shows at once, before the clock has moved.
    EXPECT_EQ(video->Position(), 2000);
    Run(500);
    EXPECT_EQ(video->Position(), 2500);
    EXPECT_TRUE(video->Playing());
    EXPECT_TRUE(IsRed(At(BoxLeftAt(2500, 320) + 20, 218)));
    // This second spans the seek, half from before it and half from after; the tone must keep its
    // frequency across the join.
    EXPECT_NEAR(ToneFrequency(SoundOut::Get().LastSecond(), 1.0), kVideoTone, kVideoTone * 0.01);
    // Held: a seek moves the position and plays nothing.
    video->SetCommand(VideoPlayer::kPause);
    video->SetSeekTarget(700);
    video->SetCommand(VideoPlayer::kSeek);
    Run(1000);
    EXPECT_EQ(video->Position(), 700);
    EXPECT_EQ(Peak(SoundOut::Get().LastSecond()), 0.0f);
    video->SetCommand(VideoPlayer::kRewind);
    video->SetCommand(VideoPlayer::kPlay);
    Run(300);
    EXPECT_EQ(video->Position(), 300);
}

TEST_F(VideoSoundTest, PlaysToItsEndPastTheLastSampleAndFallsSilent) {
    // The sound of 30302.AVI ends 44 ms before its picture: the position runs on to the end.
    Open(SampleVideo("30302.AVI"));
    // 600 ms remain from 2500 to the end at 3100, so the run of 1000 goes 400 ms past it.
    video->SetSeekTarget(2500);
    video->SetCommand(VideoPlayer::kSeek);
    video->SetCommand(VideoPlayer::kPlay);
    Run(1000);
    EXPECT_FALSE(video->Playing());
    EXPECT_EQ(video->Position(), 3100);
    ASSERT_FALSE(signals.empty());
    EXPECT_EQ(signals.back(), 3100);
    // The steps that follow the end must not signal it again.
    EXPECT_EQ(std::count(signals.begin(), signals.end(), 3100), 1);
    Run(1000);
    EXPECT_EQ(Peak(SoundOut::Get().LastSecond()), 0.0f);
    video->SetCommand(VideoPlayer::kRewind);
    video->SetCommand(VideoPlayer::kPlay);
    Run(400);
    EXPECT_EQ(video->Position(), 400);
    // 400 ms of play are 35280 samples of two channels, so the last 30000 of the second's 88200
    // lie wholly within them.
    EXPECT_GT(Peak(SoundOut::Get().LastSecond(), 44100 * 2 - 30000), 0.05f) << "plays again after a rewind";
}

// Plays one video for three seconds and returns each second as heard. The close and the silent
// second after it leave the sink alike for the next call.
std::vector<std::vector<float>> HeardOnce(VideoSoundTest& t) {
    std::vector<std::vector<float>> heard;
    t.Open(SampleVideo("40407.MOV"));
    t.video->SetCommand(VideoPlayer::kPlay);
    for (int step = 0; step < 3; ++step) {
        t.Run(1000);
        heard.push_back(SoundOut::Get().LastSecond());
    }
    t.video->SetCommand(VideoPlayer::kClose);
    t.Run(1000);
    return heard;
}

TEST_F(VideoSoundTest, TwoRunsOnTheVirtualClockGiveTheSameSound) {
    const auto first = HeardOnce(*this);
    const auto second = HeardOnce(*this);
    // Sample for sample, with no tolerance.
    EXPECT_TRUE(first == second);
    EXPECT_GT(Peak(first.front()), 0.05f);
}

TEST_F(VideoSoundTest, AVideoWithoutSoundKeepsTheFormsClockAndPlaysNothing) {
    auto silent = detail::MakeVideoPlayerOver(
        [](const std::string&, detail::StopFlag) { return std::make_unique<detail::test::ScriptedSource>(2000); });
    form->AddChild(silent);
    silent->SetBounds({0, 0, 80, 60});
    silent->SetFileName("scripted");
    OpenCommand(driver, *silent);
    silent->SetCommand(VideoPlayer::kPlay);
    Run(700);
    EXPECT_EQ(silent->Position(), 700);
    Run(1000);
    EXPECT_EQ(Peak(SoundOut::Get().LastSecond()), 0.0f);
    // 700 + 1000 + 500 is 2200 ms, past the source's 2000: the position stops at the length.
    Run(500);
    EXPECT_EQ(silent->Position(), 2000);
    EXPECT_FALSE(silent->Playing());
}

TEST_F(VideoSoundTest, AClockTheHostGivesRulesAloneAndTheSoundStaysSilent) {
    // With a clock supplied, the position comes from it and not from the samples taken, though
    // this file has sound.
    auto timed = MakeVideoPlayer([] { return MakeFormsMediaClock(); });
    form->AddChild(timed);
    timed->SetBounds({0, 0, 320, 240});
    timed->SetFileName(SampleVideo("30302.AVI"));
    OpenCommand(driver, *timed);
    timed->SetCommand(VideoPlayer::kPlay);
    Run(1200);
    EXPECT_EQ(timed->Position(), 1200);
    EXPECT_EQ(Peak(SoundOut::Get().LastSecond()), 0.0f);
    // TearDown closes the fixture's own video, not this one.
    timed->SetCommand(VideoPlayer::kClose);
}

// A device the test drives: its buffer is filled when the test asks.
class HandDevice : public SoundDevice {
public:
    // Kept after Close as well, so a test can still pull and check that nothing is heard.
    Fill fill;
    bool Open(Fill f) override {
        fill = std::move(f);
        return true;
    }
    void Close() override {}
    std::vector<float> Pull(std::size_t frames) {
        // Starts as zeros, so whatever the fill leaves unwritten counts as silence.
        std::vector<float> buffer(frames * kSoundChannels, 0.0f);
        fill(buffer.data(), frames);
        return buffer;
    }
};

TEST_F(VideoSoundTest, OnADeviceThePositionFollowsTheSamplesItTook) {
    auto device = std::make_shared<HandDevice>();
    // Set before the video is opened, so that its sound goes to this device from the start.
    SoundOut::Get().UseDevice(device);
    Open(SampleVideo("30302.AVI"));
    ASSERT_FALSE(SoundOut::Get().IsNullSink());
    video->SetCommand(VideoPlayer::kPlay);
    Run(500);
    EXPECT_EQ(video->Position(), 0) << "the forms clock alone moves nothing";
    // 10 ms at a time, as the worker queues them.
    float peak = 0;
    // The worker queues sound on its own thread, so the number of pulls needed is not fixed. One
    // pull is 441 frames, 10 ms at 44100 Hz, so the position can pass 800 by about 10 at most,
    // hence the bound of 811.
    PollUntil([&] {
        peak = std::max(peak, Peak(device->Pull(441)));
        return video->Position() >= 800;
    });
    const std::int64_t pos = video->Position();
    EXPECT_GE(pos, 800);
    EXPECT_LT(pos, 811);
    EXPECT_GT(peak, 0.05f);
    driver.AdvanceClock(100);  // the presentation looks again
    EXPECT_EQ(video->Position(), pos);
    EXPECT_TRUE(IsRed(At(BoxLeftAt(pos, 320) + 20, 218)));
    video->SetCommand(VideoPlayer::kPause);
    EXPECT_EQ(Peak(device->Pull(4096)), 0.0f) << "silent once Pause returns";
    EXPECT_EQ(video->Position(), pos);
    // Closed with no pull in between: sound made ready by Play must not come out afterwards.
    video->SetCommand(VideoPlayer::kPlay);
    video->SetCommand(VideoPlayer::kClose);
    EXPECT_EQ(Peak(device->Pull(4096)), 0.0f) << "silent once Close returns";
    // The other tests listen to the null sink, so the device must not stay in place.
    SoundOut::Get().UseDevice(nullptr);
}

}  // namespace
}  // namespace vek::player::test
