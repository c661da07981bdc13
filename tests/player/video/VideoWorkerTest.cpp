// The decoding worker of one video, over scripted sources: it stays a few frames ahead,
// a seek drops what was queued, a wait for a stalled decoder gives up after its time,
// and a frame the presentation found missing is announced from the worker's thread; with
// nothing else to do it lets the source look ahead, which holds up neither the frames nor
// a seek.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>
#include <vector>

#include "player/LongestWait.h"
#include "player/OpenWait.h"
#include "HeadlessDriver.h"
#include "platform/player/video/detail/AvVideoEngine.h"
#include "platform/player/video/detail/AvVideoWorker.h"
#include "player/video/ScriptedVideoSource.h"

namespace vek::player::detail {
namespace {

using namespace std::chrono_literals;
using test::ScriptedSource;

// Far longer than anything the worker does takes, however busy the machine: what a test
// waits for a frame it is sure of, and how long a stalled frame takes unless released.
using player::test::kLongestWait;

// Lets the source's stalled frame go when the test ends, however it ends, so that the
// worker's thread does not wait out the stall.
struct ReleasedAtTheEnd {
    ScriptedSource* source;
    ~ReleasedAtTheEnd() { source->Release(); }
};

TEST(VideoWorkerTest, DecodesOnlyAFewFramesAhead) {
    constexpr int kQueued = static_cast<int>(AvVideoWorker::kQueuedFrames);
    auto source = std::make_unique<ScriptedSource>(100000);
    ScriptedSource* s = source.get();
    AvVideoWorker worker(std::move(source), nullptr);
    // The worker asks whether the sound wants reading once its queue of pictures is full,
    // and not before: a worker that went on would ask with more frames decoded, or never.
    EXPECT_EQ(s->WaitForFull(), kQueued);
    const auto due = worker.Take(250, kLongestWait);  // frames 0, 100 and 200 are due: the last shows
    ASSERT_TRUE(due.frame);
    EXPECT_EQ(due.frame->pts_ms, 200);
    ASSERT_TRUE(due.next_pts);
    EXPECT_EQ(*due.next_pts, 300);
}

// Seeks a worker over a source of 3 s to 2 s: the frame there comes first, and the
// video ends with its last.
void ExpectASeekTo2000StartsThereAndEndsAt2900(AvVideoWorker& worker) {
    worker.Seek(2000);
    const auto due = worker.Take(2050, kLongestWait);
    ASSERT_TRUE(due.frame);
    EXPECT_EQ(due.frame->pts_ms, 2000);
    const auto last = worker.Take(5000, kLongestWait);
    ASSERT_TRUE(last.frame);
    EXPECT_EQ(last.frame->pts_ms, 2900);
    EXPECT_TRUE(last.ended);
}

TEST(VideoWorkerTest, WithNothingElseToDoTheSourceLooksAheadOnceItsFramesAreQueued) {
    auto source = std::make_unique<ScriptedSource>(100000);
    source->look_ahead = 5;
    ScriptedSource* s = source.get();
    AvVideoWorker worker(std::move(source), nullptr);
    ASSERT_TRUE(s->WaitForLookedAhead(5));
    EXPECT_GE(s->decoded_before_looking.load(), static_cast<int>(AvVideoWorker::kQueuedFramesLookingAhead));
    EXPECT_EQ(s->looked.load(), 5);
}

TEST(VideoWorkerTest, LookingAheadHoldsUpNeitherTheFramesNorASeek) {
    auto source = std::make_unique<ScriptedSource>(3000);
    source->look_ahead = std::numeric_limits<int>::max();  // it never has looked far enough
    AvVideoWorker worker(std::move(source), nullptr);
    const auto due = worker.Take(250, kLongestWait);
    ASSERT_TRUE(due.frame);
    EXPECT_EQ(due.frame->pts_ms, 200);
    ExpectASeekTo2000StartsThereAndEndsAt2900(worker);
}

TEST(VideoWorkerTest, ASeekDropsWhatWasQueuedAndStartsAtTheTarget) {
    AvVideoWorker worker(std::make_unique<ScriptedSource>(3000), nullptr);
    ASSERT_TRUE(worker.Take(0, kLongestWait).frame);
    ExpectASeekTo2000StartsThereAndEndsAt2900(worker);
}

TEST(VideoWorkerTest, AWaitForAStalledDecoderGivesUpAfterItsTime) {
    auto source = std::make_unique<ScriptedSource>(3000);
    source->stall_at = 3;
    source->stall = kLongestWait;
    ScriptedSource* s = source.get();
    AvVideoWorker worker(std::move(source), nullptr);
    const ReleasedAtTheEnd release{s};
    ASSERT_TRUE(s->WaitForDecoded(4));  // frames 0 to 2 queued, the fourth on its way
    ASSERT_TRUE(worker.Take(200, std::nullopt).frame);
    const auto start = std::chrono::steady_clock::now();
    const auto due = worker.Take(300, 300ms);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(due.timed_out);
    EXPECT_FALSE(due.frame);
    EXPECT_GE(waited, 290ms);
    EXPECT_LT(waited, 3000ms) << "ten times its wait: it waited for the decoder";
}

TEST(VideoWorkerTest, AFrameFoundMissingIsAnnouncedWhenItComes) {
    auto source = std::make_unique<ScriptedSource>(3000);
    source->stall_at = 1;
    source->stall = kLongestWait;
    ScriptedSource* s = source.get();
    std::atomic<int> announced{0};
    AvVideoWorker worker(std::move(source), [&] { ++announced; });
    const ReleasedAtTheEnd release{s};
    ASSERT_TRUE(s->WaitForDecoded(2));
    ASSERT_TRUE(worker.Take(0, std::nullopt).frame);
    const auto missing = worker.Take(100, std::nullopt);  // the real clock does not wait
    EXPECT_FALSE(missing.frame);
    EXPECT_FALSE(missing.timed_out);
    EXPECT_EQ(announced.load(), 0);
    s->Release();
    player::test::PollUntil([&] { return announced.load() > 0; });
    EXPECT_EQ(announced.load(), 1);
    EXPECT_EQ(worker.Take(100, std::nullopt).frame->pts_ms, 100);
}

TEST(VideoWorkerTest, AFrameTheSourceHoldsDecodedIsThereBeforeTheThreadDecodesAny) {
    struct Case {
        bool first_decoded;
        bool frame_at_once;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.first_decoded);
        auto source = std::make_unique<ScriptedSource>(3000);
        source->first_decoded = c.first_decoded;
        source->stall_at = c.first_decoded ? 1 : 0;  // the first frame NextFrame would give
        source->stall = kLongestWait;
        ScriptedSource* s = source.get();
        AvVideoWorker worker(std::move(source), nullptr);
        const ReleasedAtTheEnd release{s};
        const auto first = worker.Take(0, std::nullopt);
        EXPECT_EQ(first.frame.has_value(), c.frame_at_once);
        if (first.frame) {
            EXPECT_EQ(first.frame->pts_ms, 0);
        }
        s->Release();
        // Then the frames follow in order, none twice, none missing.
        std::vector<std::int64_t> shown, expected;
        for (std::int64_t ms = c.frame_at_once ? 100 : 0; ms <= 400; ms += 100) {
            const auto due = worker.Take(ms, kLongestWait);
            if (due.frame) shown.push_back(due.frame->pts_ms);
            expected.push_back(ms);
        }
        EXPECT_EQ(shown, expected);
    }
}

TEST(VideoWorkerTest, RestoringTheOpeningQueuesTheFirstFrameAgainOnlyWhileNothingElseWasTaken) {
    enum class Then { Nothing, TakeFirst, TakeFirstTwice, TakeSecond, Seek };
    struct Case {
        bool first_decoded;
        Then then;
        bool restored;
    };
    const Case cases[] = {
        {true, Then::Nothing, true},       {true, Then::TakeFirst, true},   {true, Then::TakeFirstTwice, true},
        {true, Then::TakeSecond, false},   {true, Then::Seek, false},       {false, Then::Nothing, false},
        {false, Then::TakeFirst, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.then) * 2 + c.first_decoded);
        auto source = std::make_unique<ScriptedSource>(1000);
        source->first_decoded = c.first_decoded;
        ScriptedSource* s = source.get();
        AvVideoWorker worker(std::move(source), nullptr);
        switch (c.then) {
            case Then::Nothing: break;
            case Then::TakeFirst: ASSERT_TRUE(worker.Take(0, kLongestWait).frame); break;
            case Then::TakeFirstTwice:
                ASSERT_TRUE(worker.Take(0, kLongestWait).frame);
                ASSERT_TRUE(worker.RestoreOpening());
                ASSERT_TRUE(worker.Take(50, kLongestWait).frame);
                break;
            case Then::TakeSecond: ASSERT_EQ(worker.Take(100, kLongestWait).frame->pts_ms, 100); break;
            case Then::Seek: worker.Seek(0); break;
        }
        EXPECT_EQ(worker.RestoreOpening(), c.restored);
        if (!c.restored) continue;
        // Restored: every frame once, in order, from the first, whatever was decoded
        // meanwhile: taken once the worker has decoded what fills its queue behind the first.
        ASSERT_TRUE(s->WaitForDecoded(static_cast<int>(AvVideoWorker::kQueuedFrames) - 1));
        std::vector<std::int64_t> shown;
        for (std::int64_t ms = 0; ms < 1000; ms += 100) {
            const auto due = worker.Take(ms, kLongestWait);
            if (due.frame) shown.push_back(due.frame->pts_ms);
        }
        EXPECT_EQ(shown, (std::vector<std::int64_t>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900}));
        EXPECT_FALSE(worker.RestoreOpening());  // moved on since
    }
}

TEST(VideoEngineOverSourcesTest, AVideoWhoseDecoderFallsTwoSecondsBehindFails) {
    testsupport::HeadlessDriver driver;
    auto form = std::make_shared<forms::Form>("FrmFilmato");
    form->Load();
    ScriptedSource* stalled = nullptr;  // the engine's source, once made
    auto video = MakeVideoPlayerOver([&stalled](const std::string&, StopFlag) {
        auto source = std::make_unique<ScriptedSource>(3000);
        source->stall_at = 5;  // the frame at 500 ms
        source->stall = kLongestWait;
        stalled = source.get();
        return source;
    });
    form->AddChild(video);
    video->SetBounds({0, 0, 80, 60});
    form->Show();
    std::vector<std::int64_t> signals;
    video->Signal = [&] { signals.push_back(video->Position()); };
    video->SetFileName("lento.avi");
    player::test::OpenCommand(driver, *video);
    video->SetCommand(VideoPlayer::kPlay);
    const auto start = std::chrono::steady_clock::now();
    driver.AdvanceClock(1000);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, 2000ms);  // it waited its two seconds, not for the stalled frame
    EXPECT_LT(took, 20000ms);
    ASSERT_NE(stalled, nullptr);
    stalled->Release();
    // Shown up to 400 ms; then the video was given up: closed, one Signal.
    EXPECT_EQ(signals, (std::vector<std::int64_t>{100, 200, 300, 0}));
    EXPECT_EQ(video->Length(), 0);
    EXPECT_FALSE(video->Playing());
    video->SetCommand(VideoPlayer::kPlay);
    driver.AdvanceClock(1000);
    EXPECT_EQ(signals.size(), 4u);
}

}  // namespace
}  // namespace vek::player::detail
