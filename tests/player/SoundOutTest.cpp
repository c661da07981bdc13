// Sound out: the null sink's clock, pauses and kept second, the mix of streams, a worker
// that is too late, and a device that refuses, then opens and is driven by hand.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "HeadlessDriver.h"
#include "player/LongestWait.h"
#include "platform/player/SoundOut.h"
#include "platform/player/SoundPlayer.h"
#include "player/SoundFixture.h"

namespace vek::player::test {
namespace {

// Writes `seconds` of a constant level from a thread, then ends the data.
class Writer {
public:
    Writer(std::shared_ptr<SoundStream> stream, float level, double seconds) : m_stream(std::move(stream)) {
        m_thread = std::thread([this, level, seconds] {
            std::vector<float> block(441 * kSoundChannels, level);
            for (int i = 0; i < static_cast<int>(seconds * 100); ++i) {
                if (!m_stream->Write(block.data(), 441)) return;
            }
            m_stream->EndOfData();
        });
    }
    ~Writer() {
        m_stream->Abort();
        m_thread.join();
    }

private:
    std::shared_ptr<SoundStream> m_stream;
    std::thread m_thread;
};

struct SoundOutTest : ::testing::Test {
    testsupport::HeadlessDriver driver{{320, 240}};
    SoundOut& out = SoundOut::Get();
};

TEST_F(SoundOutTest, TheNullSinkConsumesWithTheClockAndPauses) {
    auto stream = out.Open();
    ASSERT_TRUE(stream);
    EXPECT_TRUE(out.IsNullSink());
    Writer writer(stream, 0.25f, 1.0);
    driver.AdvanceClock(200);
    EXPECT_EQ(stream->PositionMs(), 0) << "a new stream waits to be started";
    stream->SetPaused(false);
    driver.AdvanceClock(500);
    EXPECT_EQ(stream->PositionMs(), 500);
    EXPECT_EQ(stream->Consumed(), kSoundRate / 2);
    stream->SetPaused(true);
    driver.AdvanceClock(300);
    EXPECT_EQ(stream->PositionMs(), 500);
    EXPECT_FALSE(stream->Drained());
    stream->SetPaused(false);
    driver.AdvanceClock(400);
    EXPECT_EQ(stream->PositionMs(), 900);
    EXPECT_FALSE(stream->Drained());
    driver.AdvanceClock(500);
    EXPECT_EQ(stream->PositionMs(), 1000) << "no further than what was written";
    EXPECT_TRUE(stream->Drained());
    EXPECT_FALSE(stream->Failed());
    out.Close(stream);
}

TEST_F(SoundOutTest, StreamsAreSummedAndClipped) {
    const struct {
        float a, b, heard;
    } cases[] = {{0.25f, 0.5f, 0.75f}, {0.75f, 0.75f, 1.0f}, {-0.75f, -0.5f, -1.0f}};
    for (const auto& c : cases) {
        auto first = out.Open(), second = out.Open();
        ASSERT_TRUE(first && second);
        Writer w1(first, c.a, 2.0), w2(second, c.b, 2.0);
        first->SetPaused(false);
        second->SetPaused(false);
        driver.AdvanceClock(1000);
        const auto heard = out.LastSecond();
        ASSERT_EQ(heard.size(), static_cast<std::size_t>(kSoundRate * kSoundChannels));
        EXPECT_EQ(heard.front(), c.heard);
        EXPECT_EQ(heard.back(), c.heard);
        out.Close(first);
        out.Close(second);
        driver.AdvanceClock(1000);
        EXPECT_EQ(out.LastSecond().back(), 0.0f) << "closed streams are silent";
    }
}

TEST_F(SoundOutTest, AWorkerTooLateLeavesItsStreamFailed) {
    auto stream = out.Open();
    ASSERT_TRUE(stream);
    stream->SetPaused(false);  // and nothing ever written
    driver.AdvanceClock(100);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(stream->PositionMs(), 0);  // the sink catches up, waiting for the worker
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(stream->Failed());
    // It waited its time (a busy machine only makes a wait longer), and gave up rather
    // than wait for the worker: within ten times its time, however busy the machine.
    EXPECT_GE(waited, std::chrono::milliseconds(SoundOut::kLateWorkerMs - 100));
    EXPECT_LT(waited, std::chrono::milliseconds(10 * SoundOut::kLateWorkerMs));
    EXPECT_EQ(stream->Consumed(), 0);
    out.Close(stream);
}

TEST_F(SoundOutTest, AWriterWaitsWhileTheQueueIsFullUntilAborted) {
    auto stream = out.Open(4096);
    ASSERT_TRUE(stream);
    std::vector<float> block(8192 * kSoundChannels, 0.1f);
    std::atomic<bool> returned{false};
    bool answer = true;
    std::thread writer([&] {
        answer = stream->Write(block.data(), 8192);
        returned = true;
    });
    // The queue full with half the block, the writer waits with the other half: the
    // queue's lock is let go only there, and nothing but the abort lets it out.
    PollUntil([&] { return stream->Queued() == 4096; });
    EXPECT_FALSE(returned.load()) << "the writer came back with a full queue";
    out.Close(stream);  // aborts the writer
    writer.join();
    EXPECT_FALSE(answer);
    EXPECT_EQ(stream->Queued(), 4096u) << "nothing was written past the full queue";
}

// A device the test drives: it refuses a number of times, then opens, and its buffer is
// filled when the test asks.
class HandDevice : public SoundDevice {
public:
    int refusals = 0;
    bool open = false;
    Fill fill;
    bool Open(Fill f) override {
        if (refusals > 0) {
            --refusals;
            return false;
        }
        fill = std::move(f);
        open = true;
        return true;
    }
    void Close() override { open = false; }
    std::vector<float> Pull(std::size_t frames) {
        std::vector<float> buffer(frames * kSoundChannels, 0.0f);
        fill(buffer.data(), frames);
        return buffer;
    }
};

TEST_F(SoundOutTest, ARefusingDeviceAnswers640UntilItOpens) {
    auto device = std::make_shared<HandDevice>();
    device->refusals = 2;
    out.UseDevice(device);
    auto sound = MakeSoundPlayer();
    EXPECT_EQ(OpenSound(driver, *sound, SampleTone().string()), SoundPlayer::kBusy);
    EXPECT_EQ(sound->Play(), SoundPlayer::kNotOpen);
    EXPECT_EQ(OpenSound(driver, *sound, SampleTone().string()), SoundPlayer::kBusy);
    EXPECT_EQ(OpenSound(driver, *sound, (std::filesystem::path(VEK_BINARY_DIR) / "missing.mp3").string()),
              SoundPlayer::kNotDecoded)
        << "a file that does not decode is told first";
    ASSERT_EQ(OpenSound(driver, *sound, SampleTone().string()), SoundPlayer::kOpened);
    EXPECT_TRUE(device->open);
    EXPECT_FALSE(out.IsNullSink());
    ASSERT_EQ(sound->Play(), 0);
    // The callback copies what the worker queued, once it has.
    float peak = 0;
    EXPECT_TRUE(PollUntil([&] {
        for (float s : device->Pull(1024)) peak = std::max(peak, std::abs(s));
        return peak > 0.05f;
    }));
    sound->Pause();
    for (float s : device->Pull(4096)) ASSERT_EQ(s, 0.0f) << "silent once Pause returns";
    ASSERT_EQ(sound->Play(), 0);
    sound->Close();
    for (float s : device->Pull(4096)) ASSERT_EQ(s, 0.0f) << "silent once Close returns";
    sound.reset();
    out.UseDevice(nullptr);
    EXPECT_FALSE(device->open);
}

}  // namespace
}  // namespace vek::player::test
