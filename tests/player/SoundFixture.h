// A sound engine on the headless screen (so sound goes to the null sink), its events
// recorded with the virtual time they came at, and the sample edition's pure tone.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "player/OpenWait.h"
#include "TempDir.h"
#include "platform/forms/Form.h"
#include "platform/player/SoundOut.h"
#include "platform/player/SoundPlayer.h"
#include "sample/SampleEdition.h"

namespace vek::player::test {

// The sample edition's showcase movie, and its event sounds: their format, character
// and tone.
inline std::filesystem::path ShowcaseMovie() {
    return sample::SharedSampleEdition(VEK_BINARY_DIR) / "Animazioni" / "TUTTI.SWF";
}
struct ShowcaseSound {
    const char* format;
    int id;
    double frequency;
};
inline constexpr ShowcaseSound kShowcaseEventSounds[] = {{"ADPCM", 24, 523}, {"PCM", 25, 880}, {"MP3", 26, 660}};

inline std::filesystem::path SampleTone() {
    return sample::SharedSampleEdition(VEK_BINARY_DIR) / "Suoni" / "TONO440.MP3";
}

// Rises of the left channel through zero (from below -0.01 to above 0.01, so that the
// codec's faint noise around silence does not count), over whole periods: the frequency
// of a pure tone in interleaved stereo.
inline double ToneFrequency(const std::vector<float>& stereo, double /*seconds*/) {
    long first = -1, last = -1;
    int rises = 0;
    bool armed = false;
    for (std::size_t i = 0; i < stereo.size(); i += 2) {
        if (stereo[i] < -0.01f) armed = true;
        if (armed && stereo[i] > 0.01f) {
            armed = false;
            const long frame = static_cast<long>(i / 2);
            if (first < 0) first = frame;
            else ++rises;
            last = frame;
        }
    }
    if (rises == 0) return 0;
    return rises * double{kSoundRate} / static_cast<double>(last - first);
}

struct SoundEvent {
    std::int64_t at_ms;
    std::int32_t frame;  // -1: ThreadEnded
    friend bool operator==(const SoundEvent&, const SoundEvent&) = default;
};

struct SoundFixture : ::testing::Test {
    testsupport::HeadlessDriver driver{{640, 480}};
    vek::test::TempDir dir;
    std::shared_ptr<forms::Form> form = std::make_shared<forms::Form>("FrmSonoro");
    std::shared_ptr<SoundPlayer> sound = MakeSoundPlayer();
    std::vector<SoundEvent> events;

    void SetUp() override {
        form->Load();
        sound->SetName("Mp3Play1");
        form->AddChild(sound);
        sound->ActFrame = [this](std::int32_t frame) { events.push_back({driver.App().NowMs(), frame}); };
        sound->ThreadEnded = [this] { events.push_back({driver.App().NowMs(), -1}); };
        form->Show();
        driver.Pump();
    }
    void TearDown() override { sound->Close(); }

    std::string Tone() const { return SampleTone().string(); }
    // Opens `file` and waits for the open's end: its answer.
    int Open(const std::string& file) { return OpenSound(driver, *sound, file); }
    std::string Write(const std::string& name, const std::string& bytes) {
        vek::test::WriteText(dir / name, bytes);
        return (dir / name).string();
    }
    // Steps of 100 ms until `ms` have passed.
    void Run(std::int64_t ms) {
        for (std::int64_t t = 0; t < ms; t += 100) driver.AdvanceClock(100);
    }
    int Ended() const {
        int n = 0;
        for (const auto& e : events) n += e.frame < 0;
        return n;
    }
    std::vector<std::int32_t> Frames() const {
        std::vector<std::int32_t> f;
        for (const auto& e : events) {
            if (e.frame >= 0) f.push_back(e.frame);
        }
        return f;
    }
};

}  // namespace vek::player::test
