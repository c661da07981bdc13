// The video engine on the real clock: a sample video plays to its end in real time, with its
// Signals at least 100 ms apart. Timed on the wall clock, so it runs alone (see CMakeLists).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "player/video/VideoFixture.h"
#include "platform/display/HeadlessBackend.h"

namespace vek::player::test {
namespace {

TEST(VideoRealClockTest, PlaysToItsEndInRealTimeWithSignalsAtLeast100MsApart) {
    forms::Application::Initialize(display::MakeHeadlessBackend({640, 480}), std::make_unique<forms::RealClock>());
    forms::Application& app = forms::Application::Get();
    {
        auto form = std::make_shared<forms::Form>("FrmFilmato");
        form->Load();
        form->SetBounds({0, 0, 640, 480});
        auto video = MakeVideoPlayer();
        form->AddChild(video);
        video->SetBounds({0, 0, 320, 240});
        form->Show();
        std::vector<std::int64_t> at;  // the forms clock at each Signal
        std::int64_t last = -1;        // the position at the last one (the unload closes the video)
        video->Signal = [&] {
            at.push_back(app.NowMs());
            last = video->Position();
            if (video->Position() == video->Length()) form->Unload();
        };
        auto watchdog = form->Add<forms::Timer>("tmrGuardia");
        watchdog->Tick = [&] { form->Unload(); };
        watchdog->SetInterval(15000);
        video->SetFileName(SampleVideo("30302.AVI"));
        video->SetCommand(VideoPlayer::kOpen);
        auto& screen = static_cast<display::HeadlessBackend&>(app.Backend());
        PumpUntil(screen, [&] { return !video->Opening(); });
        video->SetCommand(VideoPlayer::kPlay);
        const std::int64_t start = app.NowMs();
        app.Run();
        EXPECT_EQ(last, 3100);
        ASSERT_GE(at.size(), 10u);
        EXPECT_GE(at.back() - start, 3100);
        EXPECT_LT(at.back() - start, 6000);
        for (std::size_t i = 1; i + 1 < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 100);
    }
    forms::Application::Shutdown();
}

TEST(VideoRealClockTest, TheFirstFrameIsOnTheScreenAtTheFirstPumpAfterTheOpensEnd) {
    forms::Application::Initialize(display::MakeHeadlessBackend({640, 480}), std::make_unique<forms::RealClock>());
    {
        auto form = std::make_shared<forms::Form>("FrmFilmato");
        form->Load();
        form->SetBounds({0, 0, 640, 480});
        form->SetBackColor(gfx::Rgb(0, 0, 78));
        auto video = MakeVideoPlayer();
        form->AddChild(video);
        form->Show();
        forms::DoEvents();
        auto& screen = static_cast<display::HeadlessBackend&>(forms::Application::Get().Backend());
        // Natural size and filling a larger rectangle, playing or held.
        struct Case {
            int size_mode;
            int command;
            int scale;  // of the picture on the screen
        };
        for (const Case c : {Case{VideoPlayer::kNaturalSize, VideoPlayer::kPlay, 1},
                             Case{VideoPlayer::kFillRectangle, VideoPlayer::kPause, 2},
                             Case{VideoPlayer::kFillRectangle, VideoPlayer::kPlay, 2}}) {
            SCOPED_TRACE(c.size_mode * 10 + c.command);
            video->SetSizeMode(c.size_mode);
            video->SetBounds({0, 0, 640, 480});
            video->SetFileName(SampleVideo("30302.AVI"));
            video->SetCommand(VideoPlayer::kOpen);
            PumpUntil(screen, [&] { return !video->Opening(); });
            video->SetCommand(c.command);
            forms::DoEvents();
            // The box of the first frame, at the left 30 pixels above the picture's bottom.
            const gfx::Color at = screen.Front().GetPixel(20 * c.scale, 218 * c.scale) & 0xFFFFFF;
            EXPECT_TRUE(VideoFixture::IsRed(at)) << std::hex << at;
            video->SetCommand(VideoPlayer::kClose);
            forms::DoEvents();
        }
    }
    forms::Application::Shutdown();
}

}  // namespace
}  // namespace vek::player::test
