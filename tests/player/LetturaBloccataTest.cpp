// Media whose drive stalls on a read (a sector read again and again): closing the medium,
// opening another or letting the engine go returns at once, whatever the drive does, and
// the stalled read ends on its own thread once the drive answers, touching nothing that
// is gone. An engine whose last owner lets it go while its open waits on the drive gives
// the open up and ends at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <new>
#include <thread>

#include "HeadlessDriver.h"
#include "LongestWait.h"
#include "SlowDrive.h"
#include "StalledDriveFixture.h"
#include "SoundFixture.h"
#include "TempDir.h"
#include "player/EngineKinds.h"
#include "player/OpenWait.h"
#include "platform/forms/Form.h"
#include "platform/player/FlashPlayer.h"
#include "platform/player/OpensUnderWay.h"
#include "platform/player/PanoramaPlayer.h"
#include "platform/player/SoundPlayer.h"
#include "platform/player/VideoPlayer.h"
#include "platform/player/detail/LoneThread.h"
#include "platform/player/detail/MappedMemory.h"
#include "platform/player/detail/MediaRead.h"
#include "platform/player/video/detail/AvVideoEngine.h"
#include "player/flash/SwfActionWriter.h"
#include "player/flash/SwfWriter.h"
#include "sample/SwfBits.h"
#include "player/panorama/PanoramaFiles.h"
#include "player/video/ScriptedVideoSource.h"
#include "player/video/VideoFixture.h"

namespace vek::player::test {
namespace {

using namespace std::chrono_literals;

// The paths the video engine opens as scripted videos: one of a second, and one of
// three whose frame at 200 ms waits on the drive's stall.
constexpr const char* kScripted = "scripted";
constexpr const char* kStalling = "stalling";

// Frames every 100 ms; the one at `stall_at` comes once `stall` lets its read go.
class StallingSource : public detail::VideoSource {
public:
    StallingSource(std::shared_ptr<Stall> stall, std::int64_t length_ms) : m_stall(std::move(stall)) {
        m_info = {8, 6, length_ms, false};
    }
    const detail::AvVideoInfo& Info() const override { return m_info; }
    std::optional<detail::VideoFrame> NextFrame() override {
        if (m_next * 100 >= m_info.length_ms) return std::nullopt;
        if (m_next == kStallAt) m_stall->Before(0);
        return detail::VideoFrame{.pts_ms = m_next++ * 100, .picture = std::make_shared<gfx::Bitmap>(8, 6), .decoded = {}};
    }
    void Seek(std::int64_t ms) override { m_next = ms / 100; }

private:
    static constexpr std::int64_t kStallAt = 2;
    std::shared_ptr<Stall> m_stall;
    detail::AvVideoInfo m_info;
    std::int64_t m_next = 0;
};

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the test does while the drive stalls.
enum class Action { Close, Stop, OpenAnother, LetGo };
struct ActionCase {
    Action action;
    const char* name;
};
constexpr ActionCase kActions[] = {
    {Action::Close, "close"},
    {Action::Stop, "stop"},
    {Action::OpenAnother, "another open"},
    {Action::LetGo, "the engine's end"},
};

struct LetturaBloccataTest : StalledDriveFixture {
    vek::test::TempDir dir;

    // Opens video files through a drive that `stall` holds up (none: never); kScripted
    // and kStalling open scripted videos, the second stalling as the drive does.
    detail::VideoSourceOpener VideoDrive(std::shared_ptr<Stall> stall) {
        return [this, stall](const std::string& path, detail::StopFlag stop) -> std::unique_ptr<detail::VideoSource> {
            if (path == kScripted) return std::make_unique<detail::test::ScriptedSource>(1000);
            if (path == kStalling) return std::make_unique<StallingSource>(stall, 3000);
            return detail::AvVideoFile::Open(StallingOpener(log, stall)(path), path, std::move(stop));
        };
    }
};

TEST_F(LetturaBloccataTest, AVideoWhoseReadStallsWhilePlayingClosesAtOnce) {
    for (const auto& c : kActions) {
        SCOPED_TRACE(c.name);
        auto stall = StallAt(0);
        auto video = detail::MakeVideoPlayerOver(VideoDrive(stall));
        form->AddChild(video);
        video->SetBounds({0, 0, 320, 240});
        OpenVideo(driver, *video, kStalling);
        ASSERT_EQ(video->Length(), 3000);
        video->SetCommand(VideoPlayer::kPlay);
        ASSERT_TRUE(stall->WaitStalled()) << "the decoder never read";

        ExpectItComesBackWithTheDriveHeld(*stall, [&] {
            switch (c.action) {
                case Action::Close: video->SetCommand(VideoPlayer::kClose); break;
                case Action::Stop: video->SetCommand(VideoPlayer::kStop); break;
                case Action::OpenAnother:
                    video->SetFileName(kScripted);
                    video->SetCommand(VideoPlayer::kOpen);
                    break;
                case Action::LetGo:
                    form->RemoveChild(*video);
                    video.reset();
                    break;
            }
        });
        if (c.action == Action::OpenAnother) {
            PumpUntil(driver, [&] { return !video->Opening(); });
            EXPECT_EQ(video->Length(), 1000);
            video->SetCommand(VideoPlayer::kPlay);
            driver.AdvanceClock(1100);
            EXPECT_FALSE(video->Playing()) << "the other video plays to its end";
            video->SetCommand(VideoPlayer::kClose);  // its decoder's thread ends too
        }
        if (c.action == Action::Stop) {
            EXPECT_FALSE(video->Playing());
            EXPECT_EQ(video->Length(), 3000) << "stopped, the video stays open";
            video->SetCommand(VideoPlayer::kClose);  // played: its decoder's thread ends
        }
        ExpectTheStalledReadEnds(*stall);
        if (video) form->RemoveChild(*video);
    }
}

TEST_F(LetturaBloccataTest, ASoundWhoseReadStallsWhilePlayingClosesAtOnce) {
    std::vector<std::uint8_t> long_tone;
    const auto tone = ReadBytes(SampleTone());
    for (int i = 0; i < 4; ++i) long_tone.insert(long_tone.end(), tone.begin(), tone.end());
    const auto path = dir.Path() / "lungo.mp3";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(long_tone.data()), static_cast<std::streamsize>(long_tone.size()));
    constexpr std::size_t kMost = 4096;
    const int half = static_cast<int>(long_tone.size() / kMost / 2);
    ASSERT_GT(half, 2);
    for (const auto& c : kActions) {
        SCOPED_TRACE(c.name);
        auto stall = StallAt(half);
        auto sound = detail::MakeSoundPlayerOver(StallingOpener(log, stall, kMost));
        form->AddChild(sound);
        ASSERT_EQ(OpenSound(driver, *sound, path.string()), SoundPlayer::kOpened);
        ASSERT_EQ(sound->Play(), SoundPlayer::kOpened);
        ASSERT_TRUE(stall->WaitStalled()) << "the read never reached the stall";

        int answer = 0;
        ExpectItComesBackWithTheDriveHeld(*stall, [&] {
            switch (c.action) {
                case Action::Close: sound->Close(); break;
                case Action::Stop: sound->Stop(); break;
                // A file that is not there: what the open costs is letting the stalled
                // sound go.
                case Action::OpenAnother: answer = sound->Open((dir.Path() / "nessuno.mp3").string(), ""); break;
                case Action::LetGo:
                    form->RemoveChild(*sound);
                    sound.reset();
                    break;
            }
        });
        if (c.action == Action::OpenAnother) {
            EXPECT_EQ(answer, SoundPlayer::kOpening);
            EXPECT_EQ(sound->Length(), 0) << "the stalled sound is closed";
            int ended = -2;
            sound->OpenEnded = [&ended](int told) { ended = told; };
            PumpUntil(driver, [&] { return ended != -2; });
            EXPECT_EQ(ended, SoundPlayer::kNotDecoded);
            sound->OpenEnded = nullptr;
            // And the engine opens another sound as ever.
            EXPECT_EQ(OpenSound(driver, *sound, SampleTone().string()), SoundPlayer::kOpened);
            EXPECT_GT(sound->Length(), 0);
            sound->Close();
        }
        if (c.action == Action::Stop) {
            EXPECT_GT(sound->Length(), 0) << "stopped, the sound stays open";
            EXPECT_EQ(sound->Play(), SoundPlayer::kOpened) << "and plays again";
            sound->Close();
        }
        ExpectTheStalledReadEnds(*stall);
        if (sound) form->RemoveChild(*sound);
    }
}

// Each engine, let go by its last owner while its open waits on a drive that stalls on
// the file's first read.
TEST_F(LetturaBloccataTest, AnEngineLetGoDuringItsOpenGivesTheOpenUpAndEnds) {
    SwfWriter movie(400, 300, 12);
    movie.Background(0x00FF00);
    movie.ShowFrame();
    const auto swf = dir.Path() / "film.swf";
    const auto swf_bytes = movie.Bytes();
    std::ofstream(swf, std::ios::binary)
        .write(reinterpret_cast<const char*>(swf_bytes.data()), static_cast<std::streamsize>(swf_bytes.size()));
    for (const auto& c : kKinds) {
        SCOPED_TRACE(c.name);
        auto stall = StallAt(0);
        AnyEngine e = MakeEngine(c.kind, StallingOpener(log, stall));
        form->AddChild(e.control);
        e.control->SetBounds({0, 0, 400, 300});
        const std::weak_ptr<forms::Control> watch = e.control;
        EXPECT_NO_THROW(e.open(c.kind == Kind::Flash ? swf.string() : SampleOf(c.kind)));
        EXPECT_TRUE(stall->WaitStalled());
        EXPECT_EQ(OpensUnderWay(), 1);
        // The window holding the engine closes while the drive stalls.
        ExpectItComesBackWithTheDriveHeld(*stall, [&] {
            form->RemoveChild(*e.control);
            e.control.reset();
        });
        EXPECT_TRUE(watch.expired()) << "the engine outlived its window";
        EXPECT_EQ(OpensUnderWay(), 0) << "its open was given up";
        ExpectTheStalledReadEnds(*stall);
        driver.Pump();
        EXPECT_EQ(*e.ends, 0);
    }
}

TEST_F(LetturaBloccataTest, ASoundsStopDuringAStalledOpenEndsTheOpenAtOnce) {
    auto stall = StallAt(0);
    auto sound = detail::MakeSoundPlayerOver(StallingOpener(log, stall));
    form->AddChild(sound);
    int ends = 0;
    sound->OpenEnded = [&ends](int) { ++ends; };
    ASSERT_EQ(sound->Open(SampleTone().string(), ""), SoundPlayer::kOpening);
    ASSERT_TRUE(stall->WaitStalled());
    ExpectItComesBackWithTheDriveHeld(*stall, [&] { sound->Stop(); });
    EXPECT_FALSE(sound->Opening());
    EXPECT_EQ(sound->Play(), SoundPlayer::kNotOpen);
    ExpectTheStalledReadEnds(*stall);
    driver.Pump();
    EXPECT_EQ(ends, 0) << "the open stopped tells nothing";
    EXPECT_EQ(sound->Length(), 0);
    form->RemoveChild(*sound);
}

// A gate on the allocations of at least `kParseAllocation` bytes that threads other than
// the test's make while it is armed: the parse of a picture allocates its pixels in the
// middle of the parse, where the gate holds it until the test opens it: every block the
// readers map on their own passes through it while the one test that arms it runs.
class ParseGate {
public:
    static constexpr std::size_t kParseAllocation = 8u << 20;

    void Arm() {
        std::lock_guard lock(m_mutex);
        m_test_thread = std::this_thread::get_id();
        m_open = false;
        m_held = 0;
        m_armed = true;
    }
    void Open() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
            m_armed = false;
        }
        m_changed.notify_all();
    }
    // Waits until `count` allocations wait in the gate (`most` at most); whether they do.
    bool WaitHeld(int count, std::chrono::milliseconds most = kLongestWait) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, most, [&] { return m_held >= count; });
    }
    // How many allocations wait in the gate now.
    int Held() {
        std::lock_guard lock(m_mutex);
        return m_held;
    }
    void Before(std::size_t size) {
        if (size < kParseAllocation || !m_armed.load(std::memory_order_relaxed)) return;
        std::unique_lock lock(m_mutex);
        if (m_open || std::this_thread::get_id() == m_test_thread) return;
        ++m_held;
        m_changed.notify_all();
        // Unless opened, the gate lets go by itself, so that a close that waited for the
        // parse comes back and is told.
        m_changed.wait_for(lock, kLongestWait, [this] { return m_open; });
        --m_held;
    }

private:
    std::atomic<bool> m_armed{false};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread::id m_test_thread;
    bool m_open = true;
    int m_held = 0;
};

ParseGate& TheParseGate() {
    static ParseGate gate;
    return gate;
}

// A movie of `count` pictures of `side` x `side` pixels, its file small: its parse takes a
// while, whatever the drive. One of 3,800 pixels holds 58 MB once read; a movie a movie
// loads stays under its memory bound with three of 1,800.
std::vector<std::uint8_t> PictureMovie(int side, int count) {
    SwfWriter w(400, 300, 12);
    w.Background(0x00FF00);
    for (int id = 1; id <= count; ++id) {
        w.RawTag(20, sample::swf::LosslessBody(static_cast<std::uint16_t>(id), side, side,
                                               std::vector<std::uint8_t>(std::size_t(side) * side * 4), 1));
    }
    w.ShowFrame();
    return w.Bytes();
}

TEST_F(LetturaBloccataTest, AMoviesCloseDuringTheParseOfAPictureOf58MegabytesReturnsAtOnce) {
    const auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto path = dir.Path() / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    };
    const std::string pictures = write("quadro.swf", PictureMovie(3800, 1));
    write("quadri.swf", PictureMovie(1800, 3));
    // A movie whose first frame loads a picture movie into level 1.
    SwfWriter loading(400, 300, 12);
    loading.Actions(SwfActionWriter().GetUrl("quadri.swf", "_level1").Bytes());
    loading.ShowFrame();
    loading.ShowFrame();
    const std::string loader = write("carica.swf", loading.Bytes());
    detail::SetMappingObserver([](std::size_t size) { TheParseGate().Before(size); });
    struct ObserverRemoved {
        ~ObserverRemoved() { detail::SetMappingObserver(nullptr); }
    } observer_removed;
    enum class Parsed { TheMovie, AMovieItLoads };
    for (const Parsed parsed : {Parsed::TheMovie, Parsed::AMovieItLoads}) {
        SCOPED_TRACE(parsed == Parsed::TheMovie ? "the movie" : "a movie it loads");
        // Two engines parse at once: one is closed, the other destroyed.
        const int files_before = log.FilesRead();
        std::shared_ptr<FlashPlayer> engines[2];
        int ends = 0, ready = 0;
        TheParseGate().Arm();
        struct OpenedAtTheEnd {
            ~OpenedAtTheEnd() { TheParseGate().Open(); }
        } opened_at_the_end;
        for (auto& flash : engines) {
            flash = detail::MakeFlashPlayerOver(SlowOpener(log, 1 << 20, 0ms));
            form->AddChild(flash);
            flash->SetBounds({0, 0, 400, 300});
            flash->OpenEnded = [&ends] { ++ends; };
            flash->OnReadyStateChange = [&ready](int) { ++ready; };
            if (parsed == Parsed::TheMovie) flash->SetMovie(pictures);
            else LoadMovie(driver, *flash, loader);
        }
        // The loading movies' first frames ask for their load, which starts at the next tick.
        if (parsed == Parsed::AMovieItLoads) driver.AdvanceClock(100);
        // Both parses are under way, held in the middle.
        ASSERT_TRUE(TheParseGate().WaitHeld(2)) << "the parses did not begin";
        EXPECT_EQ(log.FilesRead(), files_before + (parsed == Parsed::TheMovie ? 2 : 4));
        // Each comes back with both parses still held: neither waited for its parse.
        engines[0]->SetMovie("");
        EXPECT_EQ(TheParseGate().Held(), 2) << "the close waited for its parse";
        form->RemoveChild(*engines[1]);
        engines[1].reset();
        EXPECT_EQ(TheParseGate().Held(), 2) << "the engine's end waited for its parse";
        EXPECT_EQ(detail::LoneThreadsRunning(), 2) << "the parses are held: both threads run";
        TheParseGate().Open();
        // However long a busy machine takes to parse: ctest's bound is the one.
        EXPECT_TRUE(detail::WaitForLoneThreads(std::chrono::hours(1))) << "the parses did not end";
        driver.AdvanceClock(200);
        // Nothing of what was parsed arrives: the loading movies' own ends came before.
        EXPECT_EQ(ends, parsed == Parsed::TheMovie ? 0 : 2);
        EXPECT_EQ(ready, parsed == Parsed::TheMovie ? 0 : 2);
        EXPECT_EQ(engines[0]->TotalFrames(), 0);
        form->RemoveChild(*engines[0]);
    }
}

}  // namespace
}  // namespace vek::player::test
