// The SDL device under sound out, with SDL's "disk" driver, which takes the samples at
// the real pace and writes them to a file: the tone reaches it through the device's own
// callback thread, and the engine's clock follows what the device took.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "ScopedVariable.h"
#include "player/SoundFixture.h"

namespace vek::player::test {
namespace {

TEST(SdlSound, TheDiskDriverHearsTheTone) {
    vek::test::TempDir dir;
    const auto file = dir / "heard.raw";
    vek::test::ScopedVariable driver_name("SDL_AUDIODRIVER", "disk");
    vek::test::ScopedVariable file_name("SDL_DISKAUDIOFILE", file.string());
    testsupport::HeadlessDriver driver{{320, 240}};
    auto device = MakeSdlSoundDevice();
    SoundOut::Get().UseDevice(device);
    auto sound = MakeSoundPlayer();
    std::vector<std::int32_t> frames;
    sound->ActFrame = [&](std::int32_t f) { frames.push_back(f); };
    const int opened = OpenSound(driver, *sound, SampleTone().string());
    if (opened == SoundPlayer::kBusy) {
        SoundOut::Get().UseDevice(nullptr);
        GTEST_SKIP() << "this SDL has no disk audio driver";
    }
    ASSERT_EQ(opened, SoundPlayer::kOpened);
    EXPECT_FALSE(SoundOut::Get().IsNullSink());
    ASSERT_EQ(sound->Play(), 0);
    for (int step = 0; step < 12; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        driver.AdvanceClock(100);
    }
    sound->Close();
    sound.reset();
    SoundOut::Get().UseDevice(nullptr);
    device.reset();
    ASSERT_FALSE(frames.empty());
    EXPECT_GT(frames.back(), 10) << "the device took a good part of a second";
    const std::string bytes = vek::test::ReadText(file);
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    // Skip the silence before the first sample, then half a second of the tone.
    std::size_t first = 0;
    while (first < samples.size() && std::abs(samples[first]) < 0.01f) ++first;
    first -= first % 2;
    ASSERT_GE(samples.size(), first + kSoundRate);
    const std::vector<float> half(samples.begin() + static_cast<std::ptrdiff_t>(first + kSoundRate / 4),
                                  samples.begin() + static_cast<std::ptrdiff_t>(first + kSoundRate / 4 + kSoundRate));
    EXPECT_NEAR(ToneFrequency(half, 0.5), 440.0, 4.4);
}

}  // namespace
}  // namespace vek::player::test
