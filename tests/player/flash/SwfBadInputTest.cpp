// Damaged and hostile movies: read and one frame drawn without a crash or a hang; what
// cannot be read shows nothing. Their scripts run on a test clock that moves a
// millisecond each time it is read, so that the frame's time stops a script after the
// same work however slow the machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "CpuTime.h"
#include "player/flash/FlashFixture.h"
#include "player/flash/SwfWriter.h"
#include "player/flash/ScriptClocks.h"
#include "platform/player/flash/SwfPlayback.h"
#include "platform/player/flash/SwfRenderer.h"

namespace vek::player::test {
namespace {

// A movie using most tag kinds the reader knows.
std::vector<std::uint8_t> RichMovie(bool compressed = false) {
    // Ids tie the definitions together: shape 4 is filled with bitmap 3, button 6 is made of
    // shapes 1 and 2, and text 9 and field 10 use font 8.
    SwfWriter w(400, 300, 12);
    w.Background(0x336699);
    w.RectShape(1, {0, 0, 50, 50}, 0xFFFF0000);
    w.GradientRectShape(2, {50, 0, 150, 50}, 0xFF000000, 0xFFFFFFFF);
    w.LosslessBitmap(3, 4, 4, std::vector<std::uint32_t>(16, 0x8000FF00), true);
    w.BitmapRectShape(4, {0, 60, 4, 64}, 3);
    w.MorphRect(5, {0, 100, 10, 110}, 0xFF0000FF, {100, 100, 110, 110}, 0xFFFF00FF);
    w.Button(6, 1, 2, 1, 1, SwfWriter::GotoFrame(1));
    w.Sprite(7, 1, 3, 10);
    w.SquareFont(8);
    w.Text(9, 8, 10, 200, 20, 2, 0x000000);
    w.EditText(10, 8, {200, 200, 300, 240}, 12, 0xFF000000, "AAA");
    w.Label("a");
    w.Place(1, 1);
    w.Place(2, 2, 0, 0, std::nullopt, 4);
    w.Place(3, 4);
    w.Place(4, 5, 0, 0, 0.25);
    w.Place(5, 6);
    w.Place(6, 7);
    w.Place(7, 9);
    w.Place(8, 10);
    w.ShowFrame();
    w.Move(1, 5, 5);
    w.Remove(3);
    w.Actions(SwfWriter::Stop());
    w.ShowFrame();
    return w.Bytes(compressed);
}

// What the movie logged.
std::vector<std::string> ReadAndDraw(const std::vector<std::uint8_t>& bytes) {
    // The reader's complaints are dropped with this reporter: a damaged movie may be reported
    // without failing a test.
    CollectingReporter reporter;
    const auto movie = ReadSwf(bytes.data(), bytes.size(), reporter);
    SwfPlayback playback;
    std::vector<std::string> log;
    playback.OnLog = [&log](const std::string& line) { log.push_back(line); };
    // The log and the clock are in place before Load, so scripts that run from there on are logged
    // and timed by them.
    playback.SetScriptClock(TestClock());
    playback.Load(movie);
    playback.Goto(playback.TotalFrames() - 1);
    gfx::Bitmap frame(640, 480);
    // The pointer pressed across the stage, a frame drawn with what it pressed.
    for (const double x : {10.0, 150.0, 300.0}) {
        // Twips, 20 to the pixel, along the diagonal of a 4:3 stage: 10 gives the pixel (10, 7.5)
        // and 300 gives (300, 225). The button is not released until the frame is drawn.
        playback.PointerMove(x * 20, x * 15);
        playback.PointerDown();
    }
    SwfRenderer(movie).Draw(frame, playback.MainClip().get());
    playback.PointerUp();
    return log;
}

// Overwrites four bytes in place, low byte first; at + 4 must not pass the end of b.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// The bytes come from a function so that each movie, one of them built from 80 MiB, is made only
// when its case runs. With stopped_by null, the test demands that no script was stopped for its
// time.
struct BadCase {
    const char* name;
    std::function<std::vector<std::uint8_t>()> make;
    const char* stopped_by = nullptr;  // what the movie logs of the bound that stopped it
};

const BadCase kCases[] = {
    {"empty", [] { return std::vector<std::uint8_t>{}; }},
    {"signature only", [] { return std::vector<std::uint8_t>{'F', 'W', 'S'}; }},
    {"header cut short", [] { return std::vector<std::uint8_t>{'F', 'W', 'S', 6, 20, 0, 0, 0, 0x78}; }},
    {"garbage", [] {
         std::vector<std::uint8_t> b(4096);
         std::uint32_t x = 12345;
         // The fixed seed gives the same garbage on every run. The byte is taken from bit 16 up
         // because the lowest bits of such a generator repeat after short periods.
         for (auto& v : b) v = static_cast<std::uint8_t>((x = x * 1103515245 + 12345) >> 16);
         return b;
     }},
    {"garbage after a good header", [] {
         auto b = RichMovie();
         std::uint32_t x = 777;
         for (std::size_t i = 20; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>((x = x * 1103515245 + 12345) >> 16);
         return b;
     }},
    {"every seventh byte flipped", [] {
         auto b = RichMovie();
         for (std::size_t i = 16; i < b.size(); i += 7) b[i] ^= 0xFF;
         return b;
     }},
    {"compressed and cut in half", [] {
         auto b = RichMovie(true);
         // The header still declares the full length, while the zlib stream breaks off midway.
         b.resize(b.size() / 2);
         return b;
     }},
    {"compressed body not zlib", [] {
         auto b = RichMovie(true);
         // The first eight bytes of a compressed movie are plain, so signature and length survive.
         // A zlib stream cannot start with 0x55: its low four bits are 5, where deflate needs 8.
         for (std::size_t i = 8; i < b.size(); ++i) b[i] = 0x55;
         return b;
     }},
    {"compressed, declared 4 GiB, inflating to 80 MiB", [] {
         std::vector<std::uint8_t> zeros(80u << 20, 0);
         zeros[0] = 0x50;  // a stage rectangle of ten bits a field, then zeros
         auto packed = SwfWriter::Pack(zeros);
         std::vector<std::uint8_t> b{'C', 'W', 'S', 6, 0, 0, 0, 0};
         // A reader that reserved memory by the declared length would ask for 4 GiB.
         Put32(b, 4, 0xFFFFFFFFu);
         b.insert(b.end(), packed.begin(), packed.end());
         return b;
     }},
    {"tag longer than the file", [] {
         SwfWriter w(100, 100, 12);
         w.RawTag(2, std::vector<std::uint8_t>(100, 0xFF));
         auto b = w.Bytes();
         // Counted back from the end: 2 bytes of end tag, 100 of data, 4 of length. A tag of 63
         // bytes or more has this separate length; the value put there is the largest signed
         // 32-bit one, so adding a position to it would overflow an int.
         const std::size_t at = b.size() - 2 - 100 - 4;  // the long tag's length field
         Put32(b, at, 0x7FFFFFFFu);
         return b;
     }},
    {"lossless picture of 65535 x 65535", [] {
         SwfWriter w(100, 100, 12);
         // That makes 4,294,836,225 pixels, past a signed 32-bit count, from a tag of 15 bytes.
         // The shape filled with the picture is placed so that drawing has to deal with it too.
         w.RawTag(20, {1, 0, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
         w.BitmapRectShape(2, {0, 0, 100, 100}, 1);
         w.Place(1, 2);
         w.ShowFrame();
         return w.Bytes();
     }},
    {"no frame rate and a shape 2^29 twips wide", [] {
         SwfWriter w(100, 100, 0);
         w.RectShape(1, {-20000000, -20000000, 20000000, 20000000}, 0xFFFF0000);
         w.Place(1, 1);
         w.ShowFrame();
         auto b = w.Bytes();
         return b;
     }},
    {"sprite that places itself", [] {
         SwfWriter w(100, 100, 12);
         // Sprite 1 holds itself and sprite 2 holds sprite 1, so making either one's contents
         // without a bound would nest for ever.
         w.Sprite(1, 1, 2, 1);
         w.Sprite(2, 1, 2, 1);
         w.Place(1, 1);
         w.Place(2, 2);
         w.ShowFrame();
         return w.Bytes();
     }},
    {"a hundred thousand empty frames", [] {
         SwfWriter w(100, 100, 12);
         // More frames than the 65535 that the header's 16-bit count can hold.
         for (int i = 0; i < 100000; ++i) w.ShowFrame();
         return w.Bytes();
     }},
    {"frames that jump to each other", [] {
         SwfWriter w(100, 100, 12);
         // Frames count from 0 here, so each script sends the movie to the other frame. Only the
         // time bound ends this: at a millisecond a reading, 2 s pass after about 2000 readings.
         w.Actions(SwfWriter::GotoFrame(1));
         w.ShowFrame();
         w.Actions(SwfWriter::GotoFrame(0));
         w.ShowFrame();
         return w.Bytes();
     }, "durano oltre 2 s"},
};

// Ten times the CPU time the slowest case takes under the sanitizer on a quiet machine
// (0.13 s: a hundred thousand empty frames), which a busy machine hardly changes.
constexpr double kMostCpuSeconds = 1.5;

TEST(SwfBadInputTest, NeitherCrashNorHang) {
    for (const auto& c : kCases) {
        // Made before the timing starts, so that packing the large movies does not count against
        // the reader.
        const auto bytes = c.make();
        const double start = vek::test::ThreadCpuSeconds();
        const auto log = ReadAndDraw(bytes);
        const double took = vek::test::ThreadCpuSeconds() - start;
        const auto logged = [&log](const std::string& text) {
            return std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
        };
        if (c.stopped_by) {
            // Exactly one line: the bound has to stop the movie once, and the later pointer
            // presses must not set the scripts off to be stopped again.
            EXPECT_EQ(logged(c.stopped_by), 1) << c.name;
        } else {
            EXPECT_EQ(logged("durano oltre"), 0) << c.name << ": its scripts ran to their end";
        }
        EXPECT_LT(took, kMostCpuSeconds) << c.name << ": " << took << " CPU s";
    }
}

TEST(SwfBadInputTest, EveryCutOfAGoodMovie) {
    const auto whole = RichMovie();
    for (std::size_t n = 0; n < whole.size(); ++n) {
        ReadAndDraw(std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
    }
    // The whole movie must read without a single complaint; otherwise the cuts above would be cuts
    // of a movie already broken.
    CollectingReporter reporter;
    const auto movie = ReadSwf(whole.data(), whole.size(), reporter);
    for (const auto& e : reporter.entries) ADD_FAILURE() << e.where << ": " << e.what;
    EXPECT_EQ(movie->frames.size(), 2u);
}

using SwfBadInputControlTest = FlashFixture;

TEST_F(SwfBadInputControlTest, UnreadableMovieShowsNothingAndHasNoFrames) {
    flash->SetBackColor(gfx::Rgb(9, 8, 7));
    // Picked by position: the empty file, the bare signature and the pure garbage. A case added
    // before them in the table shifts these indices.
    for (const auto& c : {kCases[0], kCases[1], kCases[3]}) {
        LoadFile(Write("bad.swf", c.make()));
        driver.AdvanceClock(500);
        EXPECT_EQ(flash->TotalFrames(), 0) << c.name;
        EXPECT_EQ(flash->FrameNum(), 0) << c.name;
        EXPECT_EQ(At(200, 150), gfx::Rgb(9, 8, 7)) << c.name;
        // With no frames to go to, neither the jump nor playing may move the frame number from 0.
        flash->GotoFrame(5);
        flash->Play();
        EXPECT_EQ(flash->FrameNum(), 0) << c.name;
    }
}

}  // namespace
}  // namespace vek::player::test
