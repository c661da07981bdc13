// What every engine's open does, on a drive that stalls: the open starts and returns at
// once, the engine answers meanwhile that it opens (and plays nothing), and the open's
// end comes once, posted to the UI thread, with the medium there; an open given up by
// another, a close, a stop or the engine's end tells nothing, ever; a failed open raises
// its error once, when asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "ErrorOf.h"
#include "HeadlessDriver.h"
#include "LongestWait.h"
#include "SlowDrive.h"
#include "StalledDriveFixture.h"
#include "TempDir.h"
#include "platform/base/VbError.h"
#include "platform/forms/Form.h"
#include "platform/player/OpensUnderWay.h"
#include "platform/player/detail/LoneThread.h"
#include "player/EngineKinds.h"
#include "player/OpenWait.h"

namespace vek::player::test {
namespace {

using namespace std::chrono_literals;

struct AperturaMediaTest : StalledDriveFixture {
    // An engine of `kind` on the form, whose drive stalls on its first read until released.
    AnyEngine StalledEngine(Kind kind, std::shared_ptr<Stall>& stall) {
        stall = StallAt(0);
        AnyEngine e = MakeEngine(kind, StallingOpener(log, stall));
        form->AddChild(e.control);
        e.control->SetBounds({0, 0, 400, 300});
        return e;
    }
};

TEST_F(AperturaMediaTest, TheOpenReturnsAtOnceOnAStalledDriveAndItsEndComesOnce) {
    for (const auto& c : kKinds) {
        SCOPED_TRACE(c.name);
        // The drive stalls at the file's first read: an open that waited for it would come
        // back only once the stall let go by itself.
        std::shared_ptr<Stall> stall;
        AnyEngine e = StalledEngine(c.kind, stall);
        e.open(SampleOf(c.kind));
        ASSERT_TRUE(stall->WaitStalled());
        EXPECT_TRUE(stall->Holding()) << "the open waited for the drive";
        // Meanwhile it opens, and shows nothing of the medium.
        EXPECT_TRUE(e.opening());
        EXPECT_EQ(OpensUnderWay(), 1);
        EXPECT_EQ(e.shown(), 0);
        driver.AdvanceClock(300);
        EXPECT_EQ(*e.ends, 0) << "no end while the drive stalls";
        EXPECT_TRUE(e.opening());
        // The drive answers: the end comes, once, with the medium there.
        stall->Release();
        PumpUntil(driver, [&] { return *e.ends > 0; });
        EXPECT_FALSE(e.opening());
        EXPECT_EQ(OpensUnderWay(), 0);
        EXPECT_GT(e.shown(), 0);
        // Gone, the engine lets every thread of its go: nothing more comes after them.
        form->RemoveChild(*e.control);
        e.control.reset();
        EXPECT_TRUE(detail::WaitForLoneThreads(kLongestWait));
        driver.AdvanceClock(300);
        EXPECT_EQ(*e.ends, 1);
    }
}

// The ways an open is given up while its drive stalls (the engine's end:
// LetturaBloccataTest).
enum class GiveUp { AnotherOpen, Close, Stop };
struct GiveUpCase {
    GiveUp how;
    const char* name;
};
constexpr GiveUpCase kGiveUps[] = {
    {GiveUp::AnotherOpen, "another open"},
    {GiveUp::Close, "a close"},
    {GiveUp::Stop, "a stop"},
};

TEST_F(AperturaMediaTest, AnOpenGivenUpTellsNothingEvenOnceItsDriveAnswers) {
    for (const auto& c : kKinds) {
        for (const auto& g : kGiveUps) {
            // The engines that stop: a stop gives their open up.
            if (g.how == GiveUp::Stop && (c.kind == Kind::Flash || c.kind == Kind::Panorama)) continue;
            SCOPED_TRACE(std::string(c.name) + ", " + g.name);
            std::shared_ptr<Stall> stall;
            AnyEngine e = StalledEngine(c.kind, stall);
            e.open(SampleOf(c.kind));
            ASSERT_TRUE(stall->WaitStalled());
            switch (g.how) {
                // The same file again, through the drive that no longer stalls.
                case GiveUp::AnotherOpen: e.open(SampleOf(c.kind)); break;
                case GiveUp::Close: e.close(); break;
                case GiveUp::Stop:
                    if (auto video = std::dynamic_pointer_cast<VideoPlayer>(e.control)) video->SetCommand(VideoPlayer::kStop);
                    if (auto sound = std::dynamic_pointer_cast<SoundPlayer>(e.control)) sound->Stop();
                    break;
            }
            // The threads of what the engine has open, but the stalled read's.
            int others = 0;
            if (g.how == GiveUp::AnotherOpen) {
                // Only the other open ends, with its medium.
                PumpUntil(driver, [&] { return *e.ends > 0; });
                EXPECT_GT(e.shown(), 0);
                others = detail::LoneThreadsRunning() - 1;
            } else {
                EXPECT_EQ(OpensUnderWay(), 0) << "given up at once";
                EXPECT_FALSE(e.opening());
            }
            EXPECT_TRUE(stall->Holding()) << "the test proves nothing: the drive answered first";
            // What the open given up would bring has come once its thread ended.
            ExpectTheStalledReadEnds(*stall, others);
            driver.AdvanceClock(100);
            EXPECT_EQ(*e.ends, g.how == GiveUp::AnotherOpen ? 1 : 0);
            EXPECT_EQ(OpensUnderWay(), 0);
            EXPECT_FALSE(e.opening());
            if (g.how == GiveUp::AnotherOpen) EXPECT_GT(e.shown(), 0) << "the other medium stays";
            else EXPECT_EQ(e.shown(), 0) << "nothing of the open given up arrived";
            form->RemoveChild(*e.control);
        }
    }
}

TEST_F(AperturaMediaTest, AHandlerOfTheEndMayOpenAnotherWhoseEndComesAfter) {
    for (const auto& c : kKinds) {
        SCOPED_TRACE(c.name);
        AnyEngine e = MakeEngine(c.kind, nullptr);
        form->AddChild(e.control);
        e.control->SetBounds({0, 0, 400, 300});
        std::vector<std::int64_t> shown_at_end;
        auto count = [&, raw = &e] {
            shown_at_end.push_back(raw->shown());
            // The first end opens the medium again.
            if (shown_at_end.size() == 1) raw->open(SampleOf(c.kind));
        };
        // The engines raise through the handler set on each; the test's wraps the count.
        if (auto video = std::dynamic_pointer_cast<VideoPlayer>(e.control)) video->OpenEnded = count;
        if (auto sound = std::dynamic_pointer_cast<SoundPlayer>(e.control)) sound->OpenEnded = [&](int) { count(); };
        if (auto flash = std::dynamic_pointer_cast<FlashPlayer>(e.control)) flash->OpenEnded = count;
        if (auto pano = std::dynamic_pointer_cast<PanoramaPlayer>(e.control)) pano->OpenEnded = count;
        e.open(SampleOf(c.kind));
        PumpUntil(driver, [&] { return shown_at_end.size() >= 2; });
        driver.AdvanceClock(300);
        ASSERT_EQ(shown_at_end.size(), 2u);
        EXPECT_GT(shown_at_end[0], 0);
        EXPECT_GT(shown_at_end[1], 0);
        EXPECT_FALSE(e.opening());
        e.close();
        form->RemoveChild(*e.control);
    }
}

TEST_F(AperturaMediaTest, AFailedOpenRaisesItsErrorOnceWhenAskedAndNotBefore) {
    vek::test::TempDir dir;
    const std::string missing = (dir.Path() / "nessuno.mov").string();
    const std::string damaged = (dir.Path() / "rotto.mov").string();
    vek::test::WriteText(damaged, std::string(20000, 'x'));
    const struct {
        Kind kind;
        std::string path;
        int error;
    } cases[] = {
        {Kind::Video, missing, vberr::kFileNotFound},
        {Kind::Video, damaged, detail::AvVideoFile::kBadVideo},
        {Kind::Panorama, missing, vberr::kFileNotFound},
        {Kind::Panorama, damaged, PanoramaPlayer::kBadMovie},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        AnyEngine e = MakeEngine(c.kind, nullptr);
        form->AddChild(e.control);
        auto raise = [&] {
            if (auto video = std::dynamic_pointer_cast<VideoPlayer>(e.control)) video->RaiseOpenError();
            if (auto pano = std::dynamic_pointer_cast<PanoramaPlayer>(e.control)) pano->RaiseOpenError();
        };
        EXPECT_EQ(vek::test::ErrorOf([&] { e.open(c.path); }), 0) << "the open itself raises nothing";
        EXPECT_EQ(vek::test::ErrorOf(raise), 0) << "nothing to raise before the end";
        PumpUntil(driver, [&] { return *e.ends > 0; });
        EXPECT_EQ(e.shown(), 0);
        EXPECT_EQ(vek::test::ErrorOf(raise), c.error);
        EXPECT_EQ(vek::test::ErrorOf(raise), 0) << "raised once";
        // An error not raised goes with the next open; a good open leaves none.
        e.open(c.path);
        PumpUntil(driver, [&] { return *e.ends > 1; });
        e.open(SampleOf(c.kind));
        PumpUntil(driver, [&] { return *e.ends > 2; });
        EXPECT_GT(e.shown(), 0);
        EXPECT_EQ(vek::test::ErrorOf(raise), 0);
        e.close();
        form->RemoveChild(*e.control);
    }
}

TEST_F(AperturaMediaTest, AVideoKeptFromTheLastOpenEndsItsOpenBeforeTheCommandReturns) {
    AnyEngine e = MakeEngine(Kind::Video, nullptr);
    form->AddChild(e.control);
    auto& video = static_cast<VideoPlayer&>(*e.control);
    OpenVideo(driver, video, SampleVideo("30302.AVI"));
    const int ends = *e.ends;
    // Closed untouched, the video is kept: opening the same file again reads nothing.
    video.SetCommand(VideoPlayer::kClose);
    video.SetCommand(VideoPlayer::kOpen);
    EXPECT_EQ(*e.ends, ends + 1);
    EXPECT_FALSE(video.Opening());
    EXPECT_EQ(video.Length(), 3100);
    driver.AdvanceClock(300);
    EXPECT_EQ(*e.ends, ends + 1);
    video.SetCommand(VideoPlayer::kClose);
    form->RemoveChild(video);
}

}  // namespace
}  // namespace vek::player::test
