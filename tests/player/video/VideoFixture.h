// A video engine on the headless screen: a form of 640x480 pixels holding the engine at
// (0, 0), 320x240, the sample edition's videos, Signals counted with their positions.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "player/OpenWait.h"
#include "TempDir.h"
#include "platform/base/VbError.h"
#include "platform/forms/Form.h"
#include "platform/player/VideoPlayer.h"
#include "sample/SampleEdition.h"

namespace vek::player::test {

inline std::filesystem::path SampleDiscs() {
    return sample::SharedSampleEdition(VEK_BINARY_DIR) / "CdImages";
}
inline std::string SampleVideo(const std::string& name) {
    if (name == "9_Sigla.avi") return (SampleDiscs() / "CD9" / "Dati" / name).string();
    return (SampleDiscs() / "CD9" / "Dati" / "Media" / "Filmati" / name).string();
}

struct VideoFixture : ::testing::Test {
    testsupport::HeadlessDriver driver{{640, 480}};
    std::shared_ptr<forms::Form> form = std::make_shared<forms::Form>("FrmFilmato");
    std::shared_ptr<VideoPlayer> video = MakeVideoPlayer();
    std::vector<std::int64_t> signals;  // the position at each Signal

    void SetUp() override {
        form->Load();
        form->SetBounds({0, 0, 640, 480});
        video->SetName("FXVid1");
        form->AddChild(video);
        video->SetBounds({0, 0, 320, 240});
        video->Signal = [this] { signals.push_back(video->Position()); };
        form->Show();
        driver.Pump();
    }

    // Opens `path` and waits for the open's end; raises what it ended with.
    void Open(const std::string& path) { OpenVideo(driver, *video, path); }
    // Writes `bytes` as a video file and opens it: the open must be refused once, as not a
    // playable video whose description names `why`, and nothing plays after it.
    void ExpectRefused(const std::string& bytes, const std::string& why) {
        vek::test::TempDir dir;
        const std::string path = (dir / "rifiutato.avi").string();
        vek::test::WriteText(path, bytes);
        int errors = 0;
        try {
            Open(path);
        } catch (const VbError& e) {
            ++errors;
            EXPECT_EQ(e.number, 321);
            EXPECT_NE(e.description.find(why), std::string::npos) << e.description;
        }
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(video->Length(), 0);
        video->SetCommand(VideoPlayer::kPlay);
        driver.AdvanceClock(1000);
        EXPECT_TRUE(signals.empty());
        EXPECT_FALSE(video->Playing());
    }
    gfx::Color At(int x, int y) {
        driver.Pump();
        return driver.PixelAt(x, y) & 0xFFFFFF;
    }
    // The sample videos draw a red box 40x16 pixels at x = (90 px a second) mod
    // (width - 40), 30 pixels above the bottom.
    static bool IsRed(gfx::Color c) { return gfx::RedOf(c) > 170 && gfx::GreenOf(c) < 90 && gfx::BlueOf(c) < 90; }
    static int BoxLeftAt(std::int64_t ms, int width) {
        const std::int64_t frame_ms = ms / 100 * 100;  // ten frames a second
        return static_cast<int>(frame_ms * 90 / 1000 % (width - 40));
    }
};

}  // namespace vek::player::test
