// The sample edition's movies: every one loads and plays, and the opening movie shows
// its known shapes on known frames at the header's rate.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "player/flash/FlashFixture.h"
#include "player/flash/ScriptClocks.h"
#include "platform/player/flash/SwfPlayback.h"
#include "platform/player/flash/SwfRenderer.h"
#include "sample/SampleEdition.h"

namespace vek::player::test {
namespace {

namespace fs = std::filesystem;

fs::path Discs() { return sample::SharedSampleEdition(VEK_BINARY_DIR) / "CdImages"; }

constexpr gfx::Color kBack = gfx::Rgb(0xF8, 0xF4, 0xE0);
constexpr gfx::Color kBar = gfx::Rgb(0x80, 0x80, 0x80);
constexpr gfx::Color kTriangle = gfx::Rgb(0xC0, 0x40, 0x20);

using SampleSwfTest = FlashFixture;

TEST_F(SampleSwfTest, OpeningMovieFramesRateAndPixels) {
    // The form and the movie control get the same 640 by 480 bounds, so the points read below are
    // relative to one fixed size.
    form->SetBounds({0, 0, 640, 480});
    flash->SetBounds({0, 0, 640, 480});
    LoadFile((Discs() / "CD1" / "Dati" / "1_Sigla.swf").string());
    EXPECT_EQ(ready_states, std::vector<int>{4});
    ASSERT_EQ(flash->TotalFrames(), 36);
    EXPECT_EQ(At(320, 455), kBar);
    EXPECT_EQ(At(320, 83), kTriangle);
    EXPECT_EQ(At(320, 125), kBack);
    // The hexagon's colour is taken from the screen, not from a constant. The two checks after it
    // make sure the point isn't background or triangle, or the later comparison at its new place
    // would prove nothing.
    const gfx::Color hexagon = At(60, 60);
    EXPECT_NE(hexagon, kBack);
    EXPECT_NE(hexagon, kTriangle);

    // A frame lasts 1000 / 12 = 83 whole milliseconds, so this is 996 ms. In that time the
    // triangle falls 12 * 2 = 24 pixels and the hexagon moves 12 * 21 = 252, so x = 290 now shows
    // what stood at x = 38.
    driver.AdvanceClock(12 * 83);  // twelve frames at 12 a second
    EXPECT_EQ(flash->FrameNum(), 12);
    EXPECT_EQ(At(320, 125), kTriangle) << "the triangle came down 2 pixels a frame";
    EXPECT_EQ(At(60, 60), kBack) << "the hexagon moved on 21 pixels a frame";
    EXPECT_EQ(At(290, 60), hexagon);
    EXPECT_EQ(At(320, 455), kBar);
}

TEST_F(SampleSwfTest, TwoRunsOnTheVirtualClockShowTheSameFrames) {
    const std::string movie = (Discs() / "CD1" / "Dati" / "1_Sigla.swf").string();
    auto run = [&] {
        std::vector<std::pair<int, std::uint64_t>> seen;  // frame number, screen checksum
        LoadMovie(driver, *flash, movie);
        for (int step = 0; step < 40; ++step) {
            driver.AdvanceClock(50);
            std::uint64_t sum = 0;
            const auto& screen = driver.Screen();
            for (int y = 0; y < 300; ++y) {
                // Multiplying before each addition makes the sum depend on the order of the
                // pixels, so a shape that only moved still changes it. The unsigned arithmetic
                // wraps on overflow, the same way in both runs.
                for (int x = 0; x < 400; ++x) sum = sum * 1099511628211ull + screen.Row(y)[x];
            }
            seen.emplace_back(flash->FrameNum(), sum);
        }
        return seen;
    };
    const auto first = run();
    const auto second = run();
    EXPECT_EQ(first, second);
    // Forty steps of 50 ms make 2000 ms, and 2000 / 83 gives 24 whole frames. The remainder by 36
    // would matter only past the movie's end.
    EXPECT_EQ(first.back().first, 2000 / 83 % 36);
    // The list gathers over both runs, one 4 for each load.
    EXPECT_EQ(ready_states, (std::vector<int>{4, 4}));
}

TEST(SampleSwfFiles, EveryMovieLoadsAndPlaysToItsEnd) {
    int movies = 0;
    for (const auto& entry : fs::recursive_directory_iterator(Discs())) {
        std::string ext = entry.path().extension().string();
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF.
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext != ".swf") continue;
        ++movies;
        CollectingReporter reporter;
        const auto movie = ReadSwfFile(entry.path().string(), reporter);
        EXPECT_TRUE(reporter.entries.empty()) << entry.path();
        EXPECT_EQ(movie->version, 6) << entry.path();
        EXPECT_GT(movie->frames.size(), 1u) << entry.path();
        EXPECT_EQ(static_cast<int>(movie->frames.size()), movie->header_frames) << entry.path();
        SwfPlayback playback;
        playback.SetScriptClock(TestClock());
        playback.Load(movie);
        // Without looping the playhead must rest on the last frame, numbered one less than the
        // frame count, however many ticks follow.
        playback.SetLoop(false);
        for (std::size_t f = 0; f < movie->frames.size(); ++f) playback.Advance();
        EXPECT_EQ(playback.Frame(), static_cast<int>(movie->frames.size()) - 1) << entry.path();
        EXPECT_FALSE(playback.Playing());
        gfx::Bitmap frame(320, 240);
        SwfRenderer(movie).Draw(frame, playback.MainClip().get());
        EXPECT_EQ(frame.GetPixel(160, 1), kBack) << entry.path();
    }
    // Keeps the test from passing when the loop found few movies or none to check.
    EXPECT_GT(movies, 10);
}

}  // namespace
}  // namespace vek::player::test
