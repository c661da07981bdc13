// A movie's loads whose reading threads are still under way when the movie goes: the
// stage is let go with sixteen loads held at each point of their threads' lives (reading,
// waiting for their turn, decoding, ending), many times over; and the program ends while
// they are made. Whatever a reading thread touches after its stage went, or once the
// program's end began, is its own; the sanitizer build tells any use of memory let go.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "TempDir.h"
#include "platform/player/detail/LoneThread.h"
#include "player/flash/FlashStage.h"
#include "player/flash/GatedFiles.h"
#include "player/flash/PictureMovies.h"
#include "player/flash/ScriptClocks.h"
#include "player/flash/SwfActionWriter.h"
#include "player/flash/SwfWriter.h"

namespace vek::player::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kLoads = 16;
constexpr auto kThreadsEnd = 120s;  // a bound on an event, far past any run's

std::string Picture(int n) { return "foto-" + std::to_string(n) + ".swf"; }

// A movie whose second frame loads sixteen different small pictures into levels 1 to 16,
// beside it in `folder`; its path.
fs::path WriteMovie(const fs::path& folder) {
    SwfActionWriter loads;
    for (int n = 1; n <= kLoads; ++n) {
        const auto picture = PictureMovie(64, static_cast<std::uint32_t>(n) * 0x0F0D0B);
        vek::test::WriteText(folder / Picture(n), std::string(picture.begin(), picture.end()));
        loads.GetUrl(Picture(n), "_level" + std::to_string(n));
    }
    SwfWriter w(100, 100, 12, 6);
    w.ShowFrame();
    w.Actions(loads.Op(0x07).Bytes());
    w.ShowFrame();
    const auto movie = w.Bytes();
    vek::test::WriteText(folder / "filmato.swf", std::string(movie.begin(), movie.end()));
    return folder / "filmato.swf";
}

enum class When { Reading, WaitingTheirTurn, Decoding, Ending };

TEST(FlashCarichiInCorsoTest, TheStageGoesWithSixteenLoadsAtEachPointOfTheirThreads) {
    vek::test::TempDir folder;
    const fs::path movie = WriteMovie(folder.Path());
    std::set<std::string> others;
    for (int n = 2; n <= kLoads; ++n) others.insert(Picture(n));
    constexpr int kRounds = 48;
    for (int round = 0; round < kRounds; ++round) {
        const auto when = static_cast<When>(round % 4);
        SCOPED_TRACE("round " + std::to_string(round));
        const bool first_held = when == When::WaitingTheirTurn || when == When::Decoding;
        GatedFiles gates(when == When::Ending ? GatedFiles::Gate::Ended : GatedFiles::Gate::Reading,
                         first_held ? std::set<std::string>{Picture(1)} : std::set<std::string>{});
        auto stage = std::make_unique<FlashStage>(movie, 100, 100, gates.Opener(), StandingClock);
        stage->Tick();  // the loads start
        switch (when) {
            case When::Reading:  // every read before its first byte
            case When::Ending:   // every picture made, its read's end told
                gates.WaitHeld(kLoads);
                break;
            case When::WaitingTheirTurn:  // the first read held, the others read whole
            case When::Decoding:          // ... and the first read whole as well
                gates.WaitHeld(1);
                for (const auto& name : others) gates.WaitRead(name);
                if (when == When::Decoding) {
                    gates.Open(Picture(1));
                    gates.WaitRead(Picture(1));
                }
                break;
        }
        stage.reset();
        gates.OpenAll();
        ASSERT_TRUE(detail::WaitForLoneThreads(kThreadsEnd)) << "a reading thread did not end";
    }
}

// The program's end, in a process of its own: the reads are let go only once the
// program's statics went (the handler is registered before any of them is made).
GatedFiles* g_gates = nullptr;
fs::path* g_folder = nullptr;

void LetTheReadsGoAfterTheStatics() {
    g_gates->OpenAll();
    const bool ended = detail::WaitForLoneThreads(kThreadsEnd);
    std::error_code ec;
    fs::remove_all(*g_folder, ec);
    if (!ended) std::_Exit(2);
}

TEST(FlashCarichiInCorsoTest, TheProgramEndsWhileSixteenLoadsAreMade) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit(LetTheReadsGoAfterTheStatics);
            g_folder = new fs::path(fs::temp_directory_path() / ("vek-fine-" + std::to_string(::getpid())));
            fs::create_directories(*g_folder);
            g_gates = new GatedFiles(GatedFiles::Gate::Reading);
            // Never let go: the movie still plays as the program ends.
            static FlashStage* stage = new FlashStage(WriteMovie(*g_folder), 100, 100, g_gates->Opener(), StandingClock);
            stage->Tick();
            g_gates->WaitHeld(kLoads);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vek::player::test
