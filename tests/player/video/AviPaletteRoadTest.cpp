// The roads of a reader through an 8-bit RLE AVI file whose palette changes and which has
// no index, read from a slow drive: every picture shown is the one a straight decode of
// its frame gives, in the palette the file's changes before it put in force, however far
// the reading had got ahead when the reader moved (nothing waits for it). Played, sought
// forward, rewound, played on and sought past the last change, all while playing;
// played past the second change, rewound, played past the first and sought past the last
// (the reading, which meets the first change again, keeps a palette that is none of the
// file's); rewound and sought at once; paused, sought and played again; sought while
// held. On files whose changes are whole or partial, said by the stream's header or not,
// with the video alone or behind a sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/player/detail/AvByteReader.h"
#include "platform/player/video/detail/AvVideoEngine.h"
#include "platform/player/video/detail/AvVideoFile.h"
#include "player/OpenWait.h"
#include "player/SlowDrive.h"
#include "player/video/RlePaletteAvi.h"
#include "player/video/VideoFixture.h"

namespace vek::player::test {
namespace {

// A drive of 0.6 MB a second, a sector a read.
constexpr double kDriveBytesASecond = 600e3;

enum class Move { Play, Pause, Seek, Rewind, Run };
struct Step {
    Move move;
    std::int64_t ms = 0;  // Seek: where to; Run: how long, a frame at a time
};
struct Road {
    const char* name;
    std::vector<Step> steps;
};
const Road kRoads[] = {
    {"played, sought forward, rewound, played on, sought past the last change",
     {{Move::Play}, {Move::Run, 500}, {Move::Seek, 3000}, {Move::Run, 1500}, {Move::Rewind}, {Move::Run, 1500},
      {Move::Seek, 6000}, {Move::Run, 2000}}},
    {"played past the second change, rewound, played past the first, sought past the last",
     {{Move::Play}, {Move::Run, 3400}, {Move::Rewind}, {Move::Run, 2500}, {Move::Seek, 6000}, {Move::Run, 1000}}},
    {"rewound and at once sought",
     {{Move::Play}, {Move::Run, 700}, {Move::Seek, 4000}, {Move::Run, 500}, {Move::Rewind}, {Move::Seek, 6000},
      {Move::Run, 1000}}},
    {"paused, sought, played",
     {{Move::Play}, {Move::Run, 1200}, {Move::Pause}, {Move::Seek, 5000}, {Move::Play}, {Move::Run, 1000},
      {Move::Pause}, {Move::Seek, 2000}, {Move::Play}, {Move::Run, 500}}},
    {"sought while held",
     {{Move::Seek, 5000}, {Move::Seek, 2000}, {Move::Seek, 7000}, {Move::Seek, 3000}, {Move::Play}, {Move::Run, 600}}},
};

struct AviPaletteRoadTest : VideoFixture, ::testing::WithParamInterface<RleFile> {
    std::shared_ptr<VideoPlayer> engine;

    void TearDown() override {
        if (engine) engine->SetCommand(VideoPlayer::kClose);
    }

    // An engine of the video's own size that reads `path` through the slow drive, opened.
    void OpenSlowly(const std::string& path) {
        video->SetCommand(VideoPlayer::kClose);
        if (engine) {
            engine->SetCommand(VideoPlayer::kClose);
            form->RemoveChild(*engine);
        }
        engine = detail::MakeVideoPlayerOver([](const std::string& p, detail::StopFlag stop) {
            return detail::AvVideoFile::Open(std::make_unique<ThrottledDrive>(detail::OpenFileReader(p), kDriveBytesASecond),
                                             p, std::move(stop));
        });
        form->AddChild(engine);
        engine->SetBounds({0, 0, kRleWidth, kRleHeight});
        engine->SetFileName(path);
        OpenCommand(driver, *engine);
    }

    // A step's command, at once.
    void Take(const Step& step) {
        switch (step.move) {
            case Move::Play: engine->SetCommand(VideoPlayer::kPlay); break;
            case Move::Pause: engine->SetCommand(VideoPlayer::kPause); break;
            case Move::Rewind: engine->SetCommand(VideoPlayer::kRewind); break;
            case Move::Seek:
                engine->SetSeekTarget(step.ms);
                engine->SetCommand(VideoPlayer::kSeek);
                break;
            case Move::Run: break;
        }
    }

    // The picture on the screen is the one of the frame at the engine's position.
    ::testing::AssertionResult ShowsItsFrame(const RleFile& file) {
        driver.Pump();
        const int frame = static_cast<int>(std::min<std::int64_t>(engine->Position() / kRleFrameMs, kRleFrames - 1));
        const std::vector<gfx::Color> expected = RleFramePicture(file, frame);
        for (int y = 0; y < kRleHeight; ++y) {
            for (int x = 0; x < kRleWidth; ++x) {
                const gfx::Color shown = driver.PixelAt(x, y) & 0xFFFFFF;
                const gfx::Color due = expected[static_cast<std::size_t>(y * kRleWidth + x)];
                if (shown != due) {
                    return ::testing::AssertionFailure() << "frame " << frame << " at " << engine->Position()
                                                         << " ms: (" << x << ", " << y << ") is " << std::hex << shown
                                                         << ", not " << due;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_P(AviPaletteRoadTest, EveryPictureShownOnTheReadersRoadsIsInThePaletteTheFileGivesItsFrame) {
    const RleFile& file = GetParam();
    vek::test::TempDir dir;
    const std::string path = (dir / file.name).string();
    vek::test::WriteText(path, RlePaletteAvi(file));
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        OpenSlowly(path);
        ASSERT_EQ(engine->Length(), kRleFrames * kRleFrameMs);
        ASSERT_TRUE(ShowsItsFrame(file));
        for (const Step& step : road.steps) {
            if (step.move == Move::Run) {
                for (std::int64_t run = 0; run < step.ms; run += kRleFrameMs) {
                    driver.AdvanceClock(kRleFrameMs);
                    ASSERT_TRUE(ShowsItsFrame(file));
                }
                continue;
            }
            Take(step);
            if (step.move == Move::Seek || step.move == Move::Rewind) {
                ASSERT_EQ(engine->Position(), step.ms);
            }
            ASSERT_TRUE(ShowsItsFrame(file));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, AviPaletteRoadTest, ::testing::ValuesIn(kRleFiles),
                         [](const ::testing::TestParamInfo<RleFile>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '.'; ++c) name += *c == '-' ? '_' : *c;
                             return name;
                         });

}  // namespace
}  // namespace vek::player::test
