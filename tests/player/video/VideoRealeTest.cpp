// Videos as drives and other programs give them. An open waits for a drive that stalls
// (the window answering meanwhile) and never shows a picture half read; a stop ends such
// an open at once; a failed read ends it. A QuickTime movie lasts as its longest track,
// its last picture held while its sound plays on (read as it plays), and an empty edit
// delays its pictures, not its sound; an AVI file lasts as its pictures. An
// 8-bit AVI file shows every frame in the palette in force at that frame, also after a
// seek (and on a road of seeks while it plays, however far it looked ahead), and opens without reading every chunk's header. A rewind or a seek while playing
// into an empty edit shows the first picture at once. A QuickTime movie cut short is
// reported once, as damaged, where its data runs out.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "player/OpenWait.h"
#include "platform/forms/Application.h"
#include "platform/forms/EscapedErrors.h"
#include "platform/player/SoundOut.h"
#include "platform/player/detail/AvByteReader.h"
#include "platform/player/detail/LoneThread.h"
#include "platform/player/video/detail/AvVideoEngine.h"
#include "platform/player/video/detail/AvVideoWorker.h"
#include "player/SoundFixture.h"
#include "player/video/MadeMedia.h"
#include "player/video/PaletteFiles.h"
#include "player/LongestWait.h"
#include "player/StalledDriveFixture.h"
#include "player/video/RealeMedia.h"
#include "player/video/VideoFixture.h"

namespace vek::player::test {
namespace {

using namespace std::chrono_literals;

// Lets a stall go when the test ends, however it ends, so that no reading thread waits it
// out.
struct ReleasedAtTheEnd {
    Stall& stall;
    ~ReleasedAtTheEnd() { stall.Release(); }
};

enum class Hue { Red, Green, Blue, Black };
bool Is(gfx::Color c, Hue hue) {
    const int r = gfx::RedOf(c), g = gfx::GreenOf(c), b = gfx::BlueOf(c);
    switch (hue) {
        case Hue::Red: return r > 170 && g < 90 && b < 90;
        case Hue::Green: return g > 170 && r < 90 && b < 90;
        case Hue::Blue: return b > 170 && r < 90 && g < 90;
        case Hue::Black: return r < 30 && g < 30 && b < 30;
    }
    return false;
}
const char* NameOf(Hue hue) {
    static const char* const kNames[] = {"red", "green", "blue", "black"};
    return kNames[static_cast<int>(hue)];
}

struct VideoRealeTest : VideoFixture {
    std::vector<VbError> reports;  // what escaped to the event loop, as the program reports it

    void SetUp() override {
        VideoFixture::SetUp();
        forms::SetEscapedErrorHandler([this](const std::exception& e) {
            const auto* vb = dynamic_cast<const VbError*>(&e);
            reports.push_back(vb ? *vb : VbError(0, "", e.what()));
        });
    }
    void TearDown() override {
        video->SetCommand(VideoPlayer::kClose);
        forms::SetEscapedErrorHandler({});
    }

    // The hue at a screen point, named in a failure.
    ::testing::AssertionResult HueAt(int x, int y, Hue hue) {
        const gfx::Color c = At(x, y);
        if (Is(c, hue)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << x << "," << y << " is " << std::hex << c << ", not " << NameOf(hue);
    }
    // Played to its end at `ms`: stopped there, the last Signal saying so.
    void ExpectEndedAt(const VideoPlayer& v, std::int64_t ms) {
        EXPECT_FALSE(v.Playing());
        ASSERT_FALSE(signals.empty());
        EXPECT_EQ(signals.back(), ms);
    }
    // An engine of the fixture's place that opens files through `opener`.
    std::shared_ptr<VideoPlayer> EngineOver(detail::VideoSourceOpener opener) {
        video->SetCommand(VideoPlayer::kClose);
        auto engine = detail::MakeVideoPlayerOver(std::move(opener));
        form->AddChild(engine);
        engine->SetBounds({0, 0, 320, 240});
        engine->Signal = [this, e = engine.get()] { signals.push_back(e->Position()); };
        return engine;
    }
};

// Half a second of 320x240 uncompressed pictures, red over blue: a picture is larger than
// what one read brings, so a read that waits can fall inside it.
struct Container {
    const char* file;
    std::vector<std::string> codec;
    const char* first_picture;  // what comes just before the first picture's bytes
};
const Container kHalves[] = {
    {"meta-rossa.avi", {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}, "movi"},
    {"meta-rossa.mov", {"-c:v", "rawvideo", "-pix_fmt", "rgb24"}, "mdat"},
};
MadeMedia MakeHalves(const Container& c) {
    std::vector<std::string> args = {"-f", "lavfi", "-i",
                                     "color=c=blue:s=320x240:r=10:d=0.5,drawbox=x=0:y=0:w=320:h=120:color=red:t=fill"};
    args.insert(args.end(), c.codec.begin(), c.codec.end());
    return MakeMedia(c.file, {"rawvideo"}, args);
}

// Where the drive keeps the open waiting: on the very first read, or on the read that
// reaches the middle of the first picture.
enum class StallAt { FirstRead, InsideFirstPicture };

TEST_F(VideoRealeTest, AnOpenOnAStalledDriveReturnsAtOnceAndEndsWithTheWholePicture) {
    driver.SetWaitsForOpens(false);  // the drive stalls on purpose
    for (const Container& container : kHalves) {
        for (StallAt where : {StallAt::FirstRead, StallAt::InsideFirstPicture}) {
            SCOPED_TRACE(std::string(container.file) + (where == StallAt::FirstRead ? ", first read" : ", inside"));
            const MadeMedia made = MakeHalves(container);
            VEK_SKIP_UNLESS_MADE(made);
            std::int64_t from = 0;
            if (where == StallAt::InsideFirstPicture) {
                const std::string bytes = vek::test::ReadText(made.path);
                const std::size_t at = bytes.find(container.first_picture);
                ASSERT_NE(at, std::string::npos);
                from = static_cast<std::int64_t>(at) + 8 + 320 * 120 * 3;  // the middle of the first picture
            }
            std::atomic<int> stalls{0};
            auto stall = std::make_shared<Stall>(0);
            const ReleasedAtTheEnd released_at_the_end{*stall};
            auto slow = EngineOver([&](const std::string& path, detail::StopFlag stop) {
                auto reader = std::make_unique<StallingReader>(detail::OpenFileReader(path), from, stall);
                StallingReader* counted = reader.get();
                auto file = detail::AvVideoFile::Open(std::move(reader), path, std::move(stop));
                stalls = counted->stalled.load();
                return file;
            });
            slow->SetFileName(made.path);
            int ended = 0;
            slow->OpenEnded = [&] { ++ended; };
            EXPECT_NO_THROW(slow->SetCommand(VideoPlayer::kOpen));
            ASSERT_TRUE(stall->WaitStalled());
            EXPECT_TRUE(stall->Holding()) << "the command waited for the drive";
            // Meanwhile the video is opening: nothing to play yet, and the commands wait.
            EXPECT_TRUE(slow->Opening());
            EXPECT_EQ(slow->Length(), 0);
            slow->SetCommand(VideoPlayer::kPlay);
            EXPECT_FALSE(slow->Playing());
            driver.AdvanceClock(300);
            EXPECT_EQ(ended, 0) << "no end while the drive stalls";
            stall->Release();
            PumpUntil(driver, [&] { return ended > 0; });
            EXPECT_NO_THROW(slow->RaiseOpenError());
            EXPECT_EQ(stalls, 1);
            EXPECT_EQ(ended, 1);
            EXPECT_FALSE(slow->Opening());
            EXPECT_EQ(slow->Length(), 500);
            // The whole first picture, not the part read before the wait.
            EXPECT_TRUE(HueAt(160, 20, Hue::Red));
            EXPECT_TRUE(HueAt(160, 100, Hue::Red));
            EXPECT_TRUE(HueAt(160, 140, Hue::Blue));
            EXPECT_TRUE(HueAt(160, 230, Hue::Blue));
            slow->SetCommand(VideoPlayer::kPlay);
            driver.AdvanceClock(600);
            ExpectEndedAt(*slow, 500);
            EXPECT_TRUE(reports.empty());
            slow->SetCommand(VideoPlayer::kClose);
            form->RemoveChild(*slow);
            signals.clear();
        }
    }
}

TEST_F(VideoRealeTest, AStopEndsAnOpenThatWaitsOnTheDriveAtOnceAndReportsNothing) {
    const MadeMedia made = MakeHalves(kHalves[0]);
    VEK_SKIP_UNLESS_MADE(made);
    driver.SetWaitsForOpens(false);  // the drive stalls on purpose
    std::atomic<int> opens{0};
    auto stall = std::make_shared<Stall>(0);
    const ReleasedAtTheEnd released_at_the_end{*stall};
    auto slow = EngineOver([&](const std::string& path, detail::StopFlag stop) {
        // Only the first open finds the drive asleep.
        return detail::AvVideoFile::Open(
            std::make_unique<StallingReader>(detail::OpenFileReader(path), 0, opens++ == 0 ? stall : nullptr), path,
            std::move(stop));
    });
    slow->SetFileName(made.path);
    int ended = 0;
    slow->OpenEnded = [&] { ++ended; };
    EXPECT_NO_THROW(slow->SetCommand(VideoPlayer::kOpen));
    // The user stops the medium while the drive spins up.
    ASSERT_TRUE(stall->WaitStalled());
    ExpectItComesBackWithTheDriveHeld(*stall, [&] { slow->SetCommand(VideoPlayer::kStop); });
    EXPECT_FALSE(slow->Opening());
    // Once the drive answers, nothing of that open arrives.
    stall->Release();
    EXPECT_TRUE(detail::WaitForLoneThreads(kLongestWait)) << "the stalled open did not end";
    driver.Pump();
    EXPECT_EQ(ended, 0);
    EXPECT_NO_THROW(slow->RaiseOpenError());
    EXPECT_EQ(slow->Length(), 0);
    EXPECT_EQ(slow->VideoWidth(), 0);
    EXPECT_TRUE(HueAt(160, 60, Hue::Black));
    slow->SetCommand(VideoPlayer::kPlay);
    driver.AdvanceClock(1000);
    EXPECT_FALSE(slow->Playing());
    EXPECT_TRUE(signals.empty());
    // Opened again, the video is whole.
    OpenCommand(driver, *slow);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(slow->Length(), 500);
    EXPECT_TRUE(HueAt(160, 60, Hue::Red));
    EXPECT_TRUE(HueAt(160, 180, Hue::Blue));
    EXPECT_EQ(opens, 2);
    EXPECT_TRUE(reports.empty());
    slow->SetCommand(VideoPlayer::kClose);
}

TEST_F(VideoRealeTest, AFailedReadEndsTheOpenOnceAsAnUnreadableFile) {
    auto failing = EngineOver([](const std::string& path, detail::StopFlag stop) {
        return detail::AvVideoFile::Open(std::make_unique<FailingReader>(), path, std::move(stop));
    });
    failing->SetFileName("graffiato.avi");
    int errors = 0;
    try {
        OpenCommand(driver, *failing);
    } catch (const VbError& e) {
        ++errors;
        EXPECT_EQ(e.number, detail::AvVideoFile::kBadVideo);
        EXPECT_NE(e.description.find("could not be read"), std::string::npos) << e.description;
    }
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(failing->Length(), 0);
}

// One second of pictures, blue then red from 0.5 s, and two seconds of a 600 Hz tone.
MadeMedia MakeLongSound(const std::string& name, const std::string& sound_codec, double sound_s) {
    return MakeMedia(name, {"mjpeg", sound_codec},
                     {"-f", "lavfi", "-i",
                      "color=c=blue:s=160x120:r=25:d=1,drawbox=x=0:y=0:w=160:h=120:color=red:t=fill:enable='gte(t,0.5)'",
                      "-f", "lavfi", "-i", "aevalsrc=exprs='0.5*sin(2*PI*600*t)':s=22050:d=" + std::to_string(sound_s),
                      // The pictures and the sound side by side in the file, by their times.
                      "-c:v", "mjpeg", "-q:v", "3", "-c:a", sound_codec, "-max_interleave_delta", "0"});
}

// The long sound movie with a second and a half of sound, its pictures delayed half a second
// by an empty edit, written into `dir`; no path where the installed ffmpeg lacks an encoder.
MadeMedia MakeDelayedMovie(const vek::test::TempDir& dir) {
    const MadeMedia plain = MakeLongSound("suono-e-ritardo.mov", "pcm_s16be", 1.5);
    if (plain.path.empty()) return plain;
    const std::string path = (dir / "ritardo.mov").string();
    vek::test::WriteText(path, WithEmptyEdit(vek::test::ReadText(plain.path), 0, 500));
    return {path, ""};
}

// The tone, without a gap, over the whole of the last second the device took.
void ExpectToneOverTheLastSecond() {
    const std::vector<float> last = SoundOut::Get().LastSecond();
    const auto quiet = QuietStretches(last);
    EXPECT_TRUE(quiet.empty()) << "quiet from " << quiet.front().first << " to " << quiet.front().second << " ms";
    EXPECT_NEAR(ToneFrequency(last, 1.0), 600.0, 6.0);
}

// A QuickTime movie lasts as its longest track: its sound plays on past its pictures,
// the last one held. An AVI file keeps to its pictures' length.
struct LongSound {
    const char* file;
    const char* sound_codec;
    std::int64_t length;
};
const LongSound kLongSounds[] = {
    {"suono-lungo.mov", "pcm_s16be", 2000},
    {"suono-lungo.avi", "pcm_s16le", 1000},
};

TEST_F(VideoRealeTest, AQuickTimeMoviesSoundPlaysOnPastItsPicturesWithTheLastOneHeld) {
    for (const LongSound& c : kLongSounds) {
        SCOPED_TRACE(c.file);
        signals.clear();
        const MadeMedia made = MakeLongSound(c.file, c.sound_codec, 2);
        VEK_SKIP_UNLESS_MADE(made);
        Open(made.path);
        EXPECT_EQ(video->Length(), c.length);
        video->SetCommand(VideoPlayer::kPlay);
        for (std::int64_t t = 100; t <= c.length; t += 100) {
            SCOPED_TRACE(t);
            driver.AdvanceClock(100);
            EXPECT_EQ(video->Position(), t);
            // Frames come every 40 ms: the first red one at 520.
            if (t != 500) {
                EXPECT_TRUE(HueAt(80, 60, t < 500 ? Hue::Blue : Hue::Red));
            }
            if (t % 1000 == 0) ExpectToneOverTheLastSecond();
        }
        driver.AdvanceClock(100);
        ExpectEndedAt(*video, c.length);
    }
}

TEST_F(VideoRealeTest, ALongSoundAfterTheLastPictureIsReadAsItPlays) {
    const MadeMedia made = MakeLongSound("suono-lunghissimo.mov", "pcm_s16be", 20);
    VEK_SKIP_UNLESS_MADE(made);
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(made.path));
    std::atomic<std::int64_t>* given = nullptr;
    auto counted = EngineOver([&](const std::string& path, detail::StopFlag stop) {
        auto reader = std::make_unique<StallingReader>(detail::OpenFileReader(path), 0, nullptr);
        given = &reader->given;
        return detail::AvVideoFile::Open(std::move(reader), path, std::move(stop));
    });
    counted->SetFileName(made.path);
    OpenCommand(driver, *counted);
    ASSERT_TRUE(given);
    EXPECT_EQ(counted->Length(), 20000);
    counted->SetCommand(VideoPlayer::kPlay);
    driver.AdvanceClock(1500);
    EXPECT_EQ(counted->Position(), 1500);
    EXPECT_TRUE(HueAt(80, 60, Hue::Red));  // the last picture, held
    ExpectToneOverTheLastSecond();
    // Past the pictures the sound is read a little ahead of what plays, not all at once.
    EXPECT_LT(given->load(), size / 2) << "of " << size;
    counted->SetSeekTarget(15000);
    counted->SetCommand(VideoPlayer::kSeek);
    driver.AdvanceClock(1000);
    EXPECT_EQ(counted->Position(), 16000);
    EXPECT_TRUE(HueAt(80, 60, Hue::Red));
    ExpectToneOverTheLastSecond();
    counted->SetCommand(VideoPlayer::kClose);
}

TEST_F(VideoRealeTest, AnEmptyEditDelaysThePicturesAndNotTheSound) {
    vek::test::TempDir dir;
    const MadeMedia delayed = MakeDelayedMovie(dir);
    VEK_SKIP_UNLESS_MADE(delayed);
    Open(delayed.path);
    EXPECT_EQ(video->Length(), 1500);
    video->SetCommand(VideoPlayer::kPlay);
    // The pictures turn red at 0.5 s of their own, 1 s of the movie's.
    const struct {
        std::int64_t at;
        Hue hue;
    } kSteps[] = {{300, Hue::Blue}, {600, Hue::Blue}, {900, Hue::Blue}, {1100, Hue::Red}, {1400, Hue::Red}};
    std::int64_t now = 0;
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.at);
        driver.AdvanceClock(step.at - now);
        now = step.at;
        EXPECT_EQ(video->Position(), step.at);
        EXPECT_TRUE(HueAt(80, 60, step.hue));
        if (step.at == 1100) ExpectToneOverTheLastSecond();  // from 100 ms on: the sound's start was not lost
    }
    driver.AdvanceClock(200);
    ExpectEndedAt(*video, 1500);
}

// The colour of the palette files' frames (see PaletteFiles.h).
constexpr Hue kPaletteHues[] = {Hue::Red,   Hue::Red,   Hue::Red,  Hue::Red,  Hue::Green,
                                Hue::Green, Hue::Green, Hue::Blue, Hue::Blue, Hue::Blue};

// Every frame in its own palette, whatever the file lists or says: played through, then
// sought while held and while playing, both ways, and rewound; or sought from the open
// on, before any of it was played.
TEST_F(VideoRealeTest, EveryFrameOfAnAviWhosePaletteChangesShowsInItsOwnPaletteAlsoAfterSeeks) {
    for (const PaletteFile& file : kPaletteFiles) {
        for (const bool played_first : {true, false}) {
            SCOPED_TRACE(std::string(file.name) + (played_first ? ", played first" : ", sought first"));
            vek::test::TempDir dir;
            const MadeMedia made = MakePaletteFile(file, dir);
            VEK_SKIP_UNLESS_MADE(made);
            Open(made.path);
            ASSERT_EQ(video->Length(), 1000);
            EXPECT_TRUE(HueAt(160, 120, Hue::Red));
            if (played_first) {
                video->SetCommand(VideoPlayer::kPlay);
                for (std::int64_t t = 50; t < 1000; t += 100) {
                    SCOPED_TRACE(t);
                    driver.AdvanceClock(t == 50 ? 50 : 100);
                    EXPECT_TRUE(HueAt(160, 120, kPaletteHues[t / 100]));
                }
                driver.AdvanceClock(100);
                EXPECT_FALSE(video->Playing());
                // Back to the start from the end.
                video->SetCommand(VideoPlayer::kRewind);
                EXPECT_TRUE(HueAt(160, 120, Hue::Red));
            }
            // To frames on either side of each change, both ways.
            for (std::int64_t to : {850, 250, 550, 350, 950, 650, 0, 750, 450}) {
                SCOPED_TRACE(to);
                video->SetSeekTarget(to);
                video->SetCommand(VideoPlayer::kSeek);
                EXPECT_TRUE(HueAt(160, 120, kPaletteHues[to / 100]));
            }
            // Played on from a seek, the palette changes with the frames again.
            video->SetSeekTarget(150);
            video->SetCommand(VideoPlayer::kSeek);
            video->SetCommand(VideoPlayer::kPlay);
            for (std::int64_t t = 250; t < 1000; t += 100) {
                SCOPED_TRACE(t);
                driver.AdvanceClock(100);
                EXPECT_TRUE(HueAt(160, 120, kPaletteHues[t / 100]));
            }
            // Sought while it plays, to after a change and back before it, then rewound.
            for (std::int64_t to : {800, 100, 500, 300}) {
                SCOPED_TRACE(to);
                video->SetCommand(VideoPlayer::kPlay);
                video->SetSeekTarget(to);
                video->SetCommand(VideoPlayer::kSeek);
                EXPECT_TRUE(HueAt(160, 120, kPaletteHues[to / 100]));
                driver.AdvanceClock(100);
                EXPECT_TRUE(HueAt(160, 120, kPaletteHues[to / 100 + 1]));
            }
            video->SetCommand(VideoPlayer::kRewind);
            EXPECT_TRUE(HueAt(160, 120, Hue::Red));
            video->SetCommand(VideoPlayer::kClose);
        }
    }
}

// A file whose look-ahead for palette changes takes at most `allowed` steps (none, half
// of them or all), however far it got when the reader moves, and which counts the
// pictures given since the open or the last seek, so that a test waits until the worker
// has decoded as many as it wants ahead.
class LookAheadHeld : public detail::VideoSource {
public:
    LookAheadHeld(std::unique_ptr<detail::VideoSource> file, int allowed) : m_file(std::move(file)), m_allowed(allowed) {}
    const detail::AvVideoInfo& Info() const override { return m_file->Info(); }
    std::optional<detail::VideoFrame> NextFrame() override { return Counted(m_file->NextFrame()); }
    void Seek(std::int64_t ms) override {
        m_file->Seek(ms);
        std::lock_guard lock(m_mutex);
        m_given = 0;
    }
    std::shared_ptr<detail::AvSoundFeed> SoundFeed() const override { return m_file->SoundFeed(); }
    bool WantsReading() const override { return m_file->WantsReading(); }
    void ReadForSound() override { m_file->ReadForSound(); }
    std::optional<detail::VideoFrame> TakeDecodedFrame() override { return Counted(m_file->TakeDecodedFrame()); }
    std::optional<std::int64_t> DataEndsAt() const override { return m_file->DataEndsAt(); }
    bool WantsLookingAhead() const override { return m_looked < m_allowed && m_file->WantsLookingAhead(); }
    void LookAhead() override {
        m_file->LookAhead();
        ++m_looked;
    }
    // Waits until `pictures` were given since the open or the last seek.
    void WaitForPictures(int pictures) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_given >= pictures; });
    }

private:
    std::optional<detail::VideoFrame> Counted(std::optional<detail::VideoFrame> frame) {
        if (frame) {
            {
                std::lock_guard lock(m_mutex);
                ++m_given;
            }
            m_changed.notify_all();
        }
        return frame;
    }
    std::unique_ptr<detail::VideoSource> m_file;
    const int m_allowed;
    int m_looked = 0;  // the worker's alone
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_given = 0;
};

// The reader's road on the long palette files (see PaletteFiles.h), with and without an
// index, ours and ffmpeg's: played, sought forward while playing, rewound while playing,
// played 1.5 s, then sought past the last change while playing; every picture is in its
// own palette to the end, whether the file may look ahead for its changes not at all,
// half way or all the way, and wherever the look-ahead stands at each move (nothing
// waits for it); before each move the worker has decoded its queue ahead.
TEST_F(VideoRealeTest, TheRoadOfSeeksWhilePlayingShowsEveryPictureInItsOwnPaletteHoweverFarTheFileLookedAhead) {
    const auto hue = [](std::int64_t ms) {
        const std::int64_t frame = ms / kPaletteFrameMs;
        return frame < kLongPalette.changes[0] ? Hue::Red : frame < kLongPalette.changes[1] ? Hue::Green : Hue::Blue;
    };
    const std::int64_t length = kLongPalette.frames * kPaletteFrameMs;
    for (const PaletteFile& file : kRoadPaletteFiles) {
        vek::test::TempDir dir;
        const MadeMedia made = MakePaletteFile(file, dir, kLongPalette);
        VEK_SKIP_UNLESS_MADE(made);
        const int steps = LookAheadSteps(made.path);
        std::vector<int> held_at = {0, steps / 2, steps};
        held_at.erase(std::unique(held_at.begin(), held_at.end()), held_at.end());
        for (const int allowed : held_at) {
            SCOPED_TRACE(std::string(file.name) + ", looks ahead " + std::to_string(allowed) + " of " +
                         std::to_string(steps) + " steps");
            LookAheadHeld* held = nullptr;
            auto engine = EngineOver([&](const std::string& p, detail::StopFlag stop) {
                auto source = std::make_unique<LookAheadHeld>(detail::AvVideoFile::Open(p, std::move(stop)), allowed);
                held = source.get();
                return source;
            });
            engine->SetFileName(made.path);
            OpenCommand(driver, *engine);
            ASSERT_NE(held, nullptr);
            ASSERT_EQ(engine->Length(), length);
            engine->SetCommand(VideoPlayer::kPlay);
            // Each leg: where it goes (-1: on from where it is), and how long it plays.
            const struct {
                const char* what;
                std::int64_t to;
                std::int64_t plays;
            } kLegs[] = {{"played", -1, 500}, {"sought forward", 3000, 1500}, {"rewound", 0, 1500},
                         {"sought past the last change", 6000, length - 6000 - kPaletteFrameMs}};
            std::int64_t at = 0;
            int shown = 1;  // the pictures shown since the open or the last seek
            for (const auto& leg : kLegs) {
                SCOPED_TRACE(leg.what);
                held->WaitForPictures(shown + static_cast<int>(detail::AvVideoWorker::kQueuedFrames));
                shown = 1;
                if (leg.to == 0) {
                    engine->SetCommand(VideoPlayer::kRewind);
                } else if (leg.to > 0) {
                    engine->SetSeekTarget(leg.to);
                    engine->SetCommand(VideoPlayer::kSeek);
                }
                if (leg.to >= 0) at = leg.to;
                ASSERT_TRUE(engine->Playing());
                EXPECT_TRUE(HueAt(160, 120, hue(at))) << "at " << at << " ms";
                for (std::int64_t played = 0; played < leg.plays; played += kPaletteFrameMs) {
                    driver.AdvanceClock(kPaletteFrameMs);
                    at += kPaletteFrameMs;
                    ++shown;
                    ASSERT_EQ(engine->Position(), at);
                    EXPECT_TRUE(HueAt(160, 120, hue(at))) << "at " << at << " ms";
                }
            }
            engine->SetCommand(VideoPlayer::kClose);
            form->RemoveChild(*engine);
        }
    }
}

// An 8-bit AVI file of 2,000 frames whose palette changes twice, whether its index lists
// the changes or not and its header says so or not: the open reads as much as that of a
// file whose palette never changes, not a chunk header of every frame; the first seek
// finds the changes between the chunks the index lists, in a few reads, and shows the
// frame in its own colours.
TEST_F(VideoRealeTest, AnAviWhosePaletteChangesOpensWithoutWalkingItsChunksAndSeeksThroughItsIndex) {
    vek::test::TempDir dir;
    const std::vector<Rgb> kColours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    const std::string changing = PaletteChangingAvi(32, 24, 2000, kColours, {500, 1500});
    const struct {
        const char* name;
        std::string bytes;
        bool changes;
    } kFiles[] = {
        {"fissa.avi", PaletteChangingAvi(32, 24, 2000, {kColours[0]}, {}), false},
        {"cangiante.avi", changing, true},
        {"cangiante-non-indicizzata.avi", WithoutListedChanges(changing), true},
        {"cangiante-non-detta.avi", WithoutChangesFlag(WithoutListedChanges(changing)), true},
    };
    std::vector<std::int64_t> given_at_open;
    for (const auto& file : kFiles) {
        SCOPED_TRACE(file.name);
        const std::string path = (dir / file.name).string();
        vek::test::WriteText(path, file.bytes);
        StallingReader* counted = nullptr;
        auto engine = EngineOver([&](const std::string& p, detail::StopFlag stop) {
            auto reader = std::make_unique<StallingReader>(detail::OpenFileReader(p), 0, nullptr);
            counted = reader.get();
            return detail::AvVideoFile::Open(std::move(reader), p, std::move(stop));
        });
        engine->SetFileName(path);
        OpenCommand(driver, *engine);
        ASSERT_NE(counted, nullptr);
        EXPECT_EQ(engine->Length(), 200000);
        EXPECT_TRUE(HueAt(160, 120, Hue::Red));
        EXPECT_LE(counted->seeks, 8);
        given_at_open.push_back(counted->given);
        if (file.changes) {
            const int seeks = counted->seeks;
            engine->SetSeekTarget(100000);  // frame 1000: green
            engine->SetCommand(VideoPlayer::kSeek);
            EXPECT_TRUE(HueAt(160, 120, Hue::Green));
            EXPECT_LE(counted->seeks - seeks, 12);
            engine->SetSeekTarget(180000);
            engine->SetCommand(VideoPlayer::kSeek);
            EXPECT_TRUE(HueAt(160, 120, Hue::Blue));
        }
        engine->SetCommand(VideoPlayer::kClose);
        form->RemoveChild(*engine);
    }
    ASSERT_EQ(given_at_open.size(), std::size(kFiles));
    for (std::size_t i = 1; i < given_at_open.size(); ++i) EXPECT_LE(given_at_open[i], given_at_open[0] + 4096);
}

// While it plays, a rewind or a seek to a time before the first picture of a movie whose
// pictures an empty edit delays shows that first picture at once, as the open, a seek
// while held and a rewind while stopped do: never the picture shown before the move.
TEST_F(VideoRealeTest, ARewindOrSeekWhilePlayingIntoAnEmptyEditShowsTheFirstPictureAtOnce) {
    vek::test::TempDir dir;
    const MadeMedia delayed = MakeDelayedMovie(dir);
    VEK_SKIP_UNLESS_MADE(delayed);
    Open(delayed.path);
    EXPECT_TRUE(HueAt(80, 60, Hue::Blue));
    // The pictures turn red at 1 s of the movie.
    for (const bool rewind : {true, false}) {
        SCOPED_TRACE(rewind ? "rewind" : "seek to 200 ms");
        video->SetCommand(VideoPlayer::kPlay);
        driver.AdvanceClock(1200 - video->Position());
        ASSERT_TRUE(HueAt(80, 60, Hue::Red));
        if (rewind) {
            video->SetCommand(VideoPlayer::kRewind);
        } else {
            video->SetSeekTarget(200);
            video->SetCommand(VideoPlayer::kSeek);
        }
        EXPECT_TRUE(video->Playing());
        EXPECT_TRUE(HueAt(80, 60, Hue::Blue));
        driver.AdvanceClock(100);
        EXPECT_EQ(video->Position(), rewind ? 100 : 300);
        EXPECT_TRUE(HueAt(80, 60, Hue::Blue));
        driver.AdvanceClock(1000);
        EXPECT_TRUE(HueAt(80, 60, Hue::Red));
    }
    // Held, and stopped: the same first picture.
    video->SetCommand(VideoPlayer::kPause);
    video->SetSeekTarget(300);
    video->SetCommand(VideoPlayer::kSeek);
    EXPECT_TRUE(HueAt(80, 60, Hue::Blue));
    video->SetSeekTarget(1300);
    video->SetCommand(VideoPlayer::kSeek);
    EXPECT_TRUE(HueAt(80, 60, Hue::Red));
    video->SetCommand(VideoPlayer::kStop);
    video->SetCommand(VideoPlayer::kRewind);
    EXPECT_TRUE(HueAt(80, 60, Hue::Blue));
    EXPECT_TRUE(reports.empty());
}

// The marked movie cut at 55 % of its bytes: its data ends a little after 1 s of the 2
// its header states. A QuickTime movie (its movie atom first) is reported once where its
// data runs out; an AVI file cut so keeps to what it did: its pictures end, the rest
// stands still.
struct Cut {
    const char* file;
    std::vector<std::string> options;
    int reports;
};
const Cut kCuts[] = {
    {"tagliato.mov", {"-movflags", "+faststart"}, 1},
    {"tagliato.avi", {}, 0},
};

TEST_F(VideoRealeTest, ACutQuickTimeMovieIsReportedOnceAsDamagedWhereItsDataRunsOut) {
    for (const Cut& cut : kCuts) {
        SCOPED_TRACE(cut.file);
        reports.clear();
        signals.clear();
        std::vector<std::string> args = MarkedMovie({"-c:v", "mjpeg", "-q:v", "3"}, {"-c:a", "pcm_s16le"}, 22050, 1);
        args.insert(args.end(), cut.options.begin(), cut.options.end());
        const MadeMedia made = MakeMedia(std::string("intero-") + cut.file, {"mjpeg", "pcm_s16le"}, args);
        VEK_SKIP_UNLESS_MADE(made);
        vek::test::TempDir dir;
        const std::string path = (dir / cut.file).string();
        const std::string whole = vek::test::ReadText(made.path);
        vek::test::WriteText(path, whole.substr(0, whole.size() * 55 / 100));
        Open(path);
        // An AVI file's length is its pictures', as many as its header could still tell.
        if (cut.reports > 0) {
            ASSERT_EQ(video->Length(), kMarkedLengthMs);
        }
        video->SetCommand(VideoPlayer::kPlay);
        std::int64_t reported_at = -1;
        for (std::int64_t t = 100; t <= 3000; t += 100) {
            SCOPED_TRACE(t);
            driver.AdvanceClock(100);
            if (t <= 800) {
                EXPECT_TRUE(reports.empty());
                EXPECT_EQ(video->Position(), t);
                EXPECT_TRUE(HueAt(80, 60, Hue::Blue));
                if (t == 800) {
                    // The tone up to now; the quiet before is the second before the start.
                    const auto quiet = QuietStretches(SoundOut::Get().LastSecond());
                    ASSERT_EQ(quiet.size(), 1u);
                    EXPECT_EQ(quiet[0].first, 0);
                    EXPECT_LE(quiet[0].second, 210);
                }
            }
            if (!reports.empty() && reported_at < 0) reported_at = t;
        }
        ASSERT_EQ(static_cast<int>(reports.size()), cut.reports);
        if (cut.reports == 0) {
            ExpectEndedAt(*video, video->Length());
            video->SetCommand(VideoPlayer::kClose);
            continue;
        }
        EXPECT_EQ(reports[0].number, detail::AvVideoFile::kBadVideo);
        EXPECT_EQ(reports[0].source, "FXVid");
        EXPECT_NE(reports[0].description.find("its data ends at"), std::string::npos) << reports[0].description;
        EXPECT_GE(reported_at, 900);
        EXPECT_LE(reported_at, 1400);
        // The video is over: closed, nothing playing, nothing more said.
        EXPECT_EQ(video->Length(), 0);
        EXPECT_FALSE(video->Playing());
        EXPECT_TRUE(HueAt(80, 60, Hue::Black));
        // Opened again and sought past where its data ends, while held: the seek itself
        // says so, once.
        Open(path);
        int raised = 0;
        try {
            video->SetSeekTarget(1800);
            video->SetCommand(VideoPlayer::kSeek);
        } catch (const VbError& e) {
            ++raised;
            EXPECT_EQ(e.number, detail::AvVideoFile::kBadVideo);
        }
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(video->Length(), 0);
        driver.AdvanceClock(1000);
        EXPECT_EQ(reports.size(), 1u);
    }
}

}  // namespace
}  // namespace vek::player::test
