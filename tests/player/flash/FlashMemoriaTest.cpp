// One memory bound for everything a movie's scripts and loads make: texts in registers
// of calls nested deep, a text field's lines, HTML runs under a long font face, movies
// loaded into many levels, drawing styles added every frame, loaded variables and a
// sort's copies. Each case measures what the process holds (the allocator's own count)
// before the movie, at its scripts' deepest points, once the files it loads are read and
// made (before the tick that shows them) and after it; none may grow the process by more
// than the bound and its files, and passing the bound is logged once. The scripts run on
// a clock that stands, so that the memory bound, not the frame's time, is what stops
// them however slow the machine.
#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FLASH_MEMORIA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FLASH_MEMORIA_ASAN 1
#endif
#if defined(FLASH_MEMORIA_ASAN)
#include <sanitizer/allocator_interface.h>
#endif

#include "TempDir.h"
#include "player/flash/FlashStage.h"
#include "player/flash/GatedFiles.h"
#include "player/flash/PictureMovies.h"
#include "player/flash/ScriptClocks.h"
#include "player/flash/SwfActionWriter.h"
#include "player/flash/SwfWriter.h"
#include "platform/gfx/Gfx.h"
#include "platform/player/flash/SwfActions.h"

namespace vek::player::test {
namespace {

namespace fs = std::filesystem;
using W = SwfActionWriter;

// What the process's allocator holds now: the sanitizer's count under the sanitizer
// (which keeps the C library's out of it), else the C library's, the blocks it maps on
// their own (every large text) with the rest; and the blocks the readers map on their own
// (files read, pictures).
std::size_t Allocated() {
#if defined(FLASH_MEMORIA_ASAN)
    return __sanitizer_get_current_allocated_bytes() + detail::MappedBytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd + detail::MappedBytes();
#endif
}

// What the process holds in memory now, in the system's count: its resident pages, with
// what its allocators keep free.
std::size_t Resident() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}


// Sets `name` to `unit` doubled `doublings` times: a push holds no more than 64 KB.
W& Long(W& w, const std::string& name, const std::string& unit, int doublings) {
    w.Set(name, unit);
    for (int i = 0; i < doublings; ++i) w.Push({name}).Get(name).Get(name).Op(0x21).Op(0x1D);
    return w;
}

// object.method(args...), its result dropped.
W& CallMethod(W& w, const std::string& object, const std::string& method, const std::vector<PushValue>& args) {
    for (auto it = args.rbegin(); it != args.rend(); ++it) w.Push({*it});
    w.Push({static_cast<int>(args.size())}).Get(object).Push({method}).Op(0x52).Op(0x17);
    return w;
}

// misura(): the test's native that samples what the process holds.
W& Measure(W& w) { return w.Push({0, std::string("misura")}).Op(0x3D).Op(0x17); }

// A movie whose first frame does nothing (the test measures and installs misura then),
// whose second runs `script`, and whose third, when `again`, goes back to the second.
std::vector<std::uint8_t> Movie(const W& script, bool again = false) {
    SwfWriter w(100, 100, 12, 6);
    w.ShowFrame();
    W second = script;
    if (!again) second.Op(0x07);
    w.Actions(second.Bytes());
    w.ShowFrame();
    if (again) {
        w.Actions(W().GotoFrame(1).Op(0x06).Bytes());
        w.ShowFrame();
    }
    return w.Bytes();
}

struct Measured {
    std::size_t file = 0;   // the movie's file
    std::size_t most = 0;   // the most the process grew by, at any sample
    std::size_t after = 0;  // what it grew by at the end, the movie still playing
    std::vector<std::string> log;
    std::size_t Logged(const std::string& text) const {
        return static_cast<std::size_t>(
            std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
};

struct FlashMemoriaTest : ::testing::Test {
    vek::test::TempDir folder;
    std::size_t files = 0;  // the bytes of every file written
    std::size_t (*measure)() = Allocated;  // what a sample counts

    void Put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        vek::test::WriteText(folder.Path() / name, std::string(bytes.begin(), bytes.end()));
        files += bytes.size();
    }

    // Plays `movie` for `ticks` ticks past its first frame, waiting after each for what
    // it loads to be read and made.
    Measured Play(const std::vector<std::uint8_t>& movie, int ticks,
                  const std::function<void(FlashStage&)>& check = nullptr) {
        Put("filmato.swf", movie);
        Measured m;
        m.file = files;
        const std::size_t before = measure();
        {
            FlashStage stage(folder.Path() / "filmato.swf", 100, 100, nullptr, StandingClock);
            auto sample = [&] {
                const std::size_t now = measure();
                m.most = std::max(m.most, now > before ? now - before : 0);
            };
            SwfActionMachine& machine = *stage.playback.MachinePtr();
            machine.Global()->Set("misura", SwfValue::Object(machine.NewNative([&](SwfCall&) {
                sample();
                return SwfValue{};
            })));
            for (int i = 0; i < ticks; ++i) {
                stage.Tick();
                sample();
                // What the loads made waits for the next tick, and counts already.
                if (stage.playback.LoadsReading()) stage.playback.AwaitLoads();
                sample();
            }
            const std::size_t now = measure();
            m.after = now > before ? now - before : 0;
            m.most = std::max(m.most, m.after);
            if (check) check(stage);
            m.log = stage.log;
        }
        return m;
    }
};

constexpr std::size_t kBound = kSwfMaxMemory;

void ExpectBounded(const Measured& m, const std::string& what) {
    EXPECT_LE(m.most, kBound + m.file) << what << ": at its deepest";
    EXPECT_LE(m.after, kBound + m.file) << what << ": after";
}

// The memory bound stopped the movie, logged once, and nothing else did.
void ExpectStoppedByTheBound(const Measured& m, const std::string& what) {
    EXPECT_EQ(m.Logged("memoria"), 1u) << what;
    EXPECT_EQ(m.Logged("durano oltre"), 0u) << what << ": not the frame's time nor its work";
}

TEST_F(FlashMemoriaTest, ATextInTheRegistersOfCallsNestedDeepCounts) {
    // function f(n) { r0 = r1 = r2 = r3 = s; misura(); if (n < 60) f(n + 1); }, s of 4 MB.
    W body;
    body.Get("s").StoreRegister(0).StoreRegister(1).StoreRegister(2).StoreRegister(3).Op(0x17);
    Measure(body);
    body.Get("n").Push({60.0}).Op(0x48).Op(0x12).If("fine");
    body.Get("n").Push({1.0}).Op(0x47).Push({1, std::string("f")}).Op(0x3D).Op(0x17);
    body.Mark("fine");
    W w;
    Long(w, "s", "r", 22);
    w.DefineFunction("f", {"n"}, body);
    w.Push({0.0, 1, std::string("f")}).Op(0x3D).Op(0x17).Set("dopo", 1.0);
    const Measured m = Play(Movie(w), 2, [](FlashStage& s) { EXPECT_EQ(s.Var("dopo"), "") << "the script stopped"; });
    ExpectBounded(m, "registers");
    ExpectStoppedByTheBound(m, "registers");
}

TEST_F(FlashMemoriaTest, ATextFieldsLinesCount) {
    // createTextField("t", 1, 0, 0, 100, 100); t.text = 4 MB of "\r".
    W w;
    CallMethod(w, "_root", "createTextField", {std::string("t"), 1, 0, 0, 100, 100});
    Long(w, "s", "\r", 22);
    w.Get("t").Push({std::string("text")}).Get("s").Op(0x4F).Set("dopo", 1.0);
    const Measured m = Play(Movie(w), 3, [](FlashStage& s) { EXPECT_EQ(s.Var("dopo"), "") << "the script stopped"; });
    ExpectBounded(m, "lines");
    ExpectStoppedByTheBound(m, "lines");
}

TEST_F(FlashMemoriaTest, HtmlRunsShareTheirFontFace) {
    // A face of 16 KB over 8,192 runs: each run copying it would take 128 MB.
    W w;
    CallMethod(w, "_root", "createTextField", {std::string("t"), 1, 0, 0, 100, 100});
    w.Get("t").Push({std::string("html"), true}).Op(0x4F);
    Long(w, "faccia", "f", 14);
    Long(w, "corse", "<b>a</b>a", 12);
    w.Push({std::string("h"), std::string("<font face=\"")}).Get("faccia").Op(0x47);
    w.Push({std::string("\">")}).Op(0x47).Get("corse").Op(0x47).Push({std::string("</font>")}).Op(0x47).Op(0x1D);
    w.Get("t").Push({std::string("htmlText")}).Get("h").Op(0x4F);
    Measure(w).Set("dopo", 1.0);
    const Measured m = Play(Movie(w), 2, [](FlashStage& s) {
        EXPECT_EQ(s.Var("dopo"), "1") << "nothing passed the bound";
        EXPECT_EQ(s.Var("t.text").size(), 8192u) << "every run shown";
    });
    EXPECT_LE(m.most, 16u << 20) << "one face for every run";
    EXPECT_EQ(m.Logged("memoria"), 0u);
}

TEST_F(FlashMemoriaTest, HtmlRunsPastTheBoundAreCut) {
    // 4 MB of runs, each a character of a style other than its neighbours'.
    W w;
    CallMethod(w, "_root", "createTextField", {std::string("t"), 1, 0, 0, 100, 100});
    w.Get("t").Push({std::string("html"), true}).Op(0x4F);
    Long(w, "corse", "<b>a</b><i>a</i>", 18);
    w.Get("t").Push({std::string("htmlText")}).Get("corse").Op(0x4F).Set("dopo", 1.0);
    const Measured m = Play(Movie(w), 3, [](FlashStage& s) {
        EXPECT_EQ(s.Var("dopo"), "") << "the script stopped";
    });
    ExpectBounded(m, "runs");
    ExpectStoppedByTheBound(m, "runs");
}

TEST_F(FlashMemoriaTest, AMovieLoadedIntoSixteenLevelsIsReadOnceAndOneTooLargeIsRefused) {
    // loadMovieNum of each into levels 1 to 16.
    auto loads = [](const std::string& file) {
        W w;
        for (int level = 1; level <= 16; ++level) w.GetUrl(file, "_level" + std::to_string(level));
        return w;
    };
    Put("grande.swf", PictureMovie(4200));  // 70 MB of pixels
    const Measured large = Play(Movie(loads("grande.swf")), 3, [](FlashStage& s) {
        EXPECT_EQ(s.playback.Levels().size(), 1u) << "refused";
    });
    ExpectBounded(large, "a movie past the bound");
    ExpectStoppedByTheBound(large, "a movie past the bound");

    Put("medio.swf", PictureMovie(1024));  // 4 MB of pixels
    const Measured shared = Play(Movie(loads("medio.swf")), 3, [](FlashStage& s) {
        EXPECT_EQ(s.playback.Levels().size(), 17u) << "every level loaded";
        EXPECT_EQ(&s.playback.Levels()[1]->Source(), &s.playback.Levels()[16]->Source()) << "one movie";
    });
    EXPECT_LE(shared.most, 16u << 20) << "read once";
    EXPECT_EQ(shared.Logged("memoria"), 0u);
}

TEST_F(FlashMemoriaTest, TheLoadsOfOneFrameHoldTheBoundTogether) {
    // One frame asks loadMovieNum of sixteen different files of a few hundred bytes, each
    // a picture: each would fit alone, and they are read and made side by side.
    const struct {
        int side;
        std::size_t fit_least, fit_most;  // how many of them may be shown
    } cases[] = {
        {2896, 0, 0},  // 32 MB each: decoding one holds it twice, past the bound
        {1448, 1, 6},  // 8 MB each
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.side) + " pixels a side";
        const auto picture = PictureMovie(c.side);
        W w;
        for (int level = 1; level <= 16; ++level) {
            const std::string file = "foto" + std::to_string(c.side) + "-" + std::to_string(level) + ".swf";
            Put(file, picture);
            w.GetUrl(file, "_level" + std::to_string(level));
        }
        const Measured m = Play(Movie(w), 3, [&](FlashStage& s) {
            const std::size_t shown = s.playback.Levels().size() - 1;
            EXPECT_GE(shown, c.fit_least) << what;
            EXPECT_LE(shown, c.fit_most) << what;
        });
        ExpectBounded(m, what);
        ExpectStoppedByTheBound(m, what);
    }
}

// loadMovieNum of sixteen different pictures of `side` pixels a side into levels 1 to 16,
// each its own file ("foto-N.swf").
W SixteenPictures(FlashMemoriaTest& t, int side) {
    W w;
    for (int level = 1; level <= 16; ++level) {
        const std::string file = "foto-" + std::to_string(level) + ".swf";
        t.Put(file, PictureMovie(side, static_cast<std::uint32_t>(level) * 0x0F0D0B));
        w.GetUrl(file, "_level" + std::to_string(level));
    }
    return w;
}

// The sanitizer keeps freed memory aside for a while and a shadow of every byte beside
// it: what the process holds in the system's count says nothing of the program's there.
#if defined(FLASH_MEMORIA_ASAN)
#define SKIP_RESIDENT_UNDER_THE_SANITIZER() GTEST_SKIP() << "resident memory is the sanitizer's"
#else
#define SKIP_RESIDENT_UNDER_THE_SANITIZER()
#endif

TEST_F(FlashMemoriaTest, SixteenPicturesLoadedInOneFrameHoldTheBoundInResidentMemory) {
    SKIP_RESIDENT_UNDER_THE_SANITIZER();
    // 8 MB of pixels each: what decoding them holds goes back to the system.
    measure = Resident;
    const Measured m = Play(Movie(SixteenPictures(*this, 1448)), 3, [](FlashStage& s) {
        EXPECT_GE(s.playback.Levels().size(), 2u) << "the first is shown";
    });
    ExpectBounded(m, "resident");
    EXPECT_EQ(m.Logged("memoria"), 1u);
}

TEST_F(FlashMemoriaTest, SixteenPicturesLoadedEveryFrameHoldTheBoundInResidentMemory) {
    SKIP_RESIDENT_UNDER_THE_SANITIZER();
    // Asked again every other tick, each time replacing what the levels show.
    measure = Resident;
    const Measured m = Play(Movie(SixteenPictures(*this, 1448), true), 9, [](FlashStage& s) {
        EXPECT_GE(s.playback.Levels().size(), 2u) << "the first is shown";
    });
    ExpectBounded(m, "resident, asked every frame");
}

// loadMovieNum of sixteen different JPEG pictures of `side` pixels a side into levels 1
// to 16, each its own file ("foto-N.jpg"): smooth shades, a different one each.
W SixteenJpegs(FlashMemoriaTest& t, int side) {
    W w;
    gfx::Bitmap picture(side, side);
    for (int level = 1; level <= 16; ++level) {
        for (int y = 0; y < side; ++y) {
            std::uint32_t* row = picture.Row(y);
            for (int x = 0; x < side; ++x) row[x] = static_cast<std::uint32_t>((x * 255 / side) << 16 | (y * 255 / side) << 8 | level * 15);
        }
        const std::string file = "foto-" + std::to_string(level) + ".jpg";
        gfx::SaveJpeg(picture, (t.folder.Path() / file).string());
        t.files += static_cast<std::size_t>(fs::file_size(t.folder.Path() / file));
        w.GetUrl(file, "_level" + std::to_string(level));
    }
    return w;
}

TEST_F(FlashMemoriaTest, SixteenJpegsLoadedInOneFrameHoldTheBoundInResidentMemory) {
    SKIP_RESIDENT_UNDER_THE_SANITIZER();
    // 8 MB of pixels each, decoded side by side on the reading threads.
    measure = Resident;
    const Measured m = Play(Movie(SixteenJpegs(*this, 1448)), 3, [](FlashStage& s) {
        EXPECT_GE(s.playback.Levels().size(), 2u) << "the first is shown";
    });
    ExpectBounded(m, "resident, JPEG");
    EXPECT_EQ(m.Logged("memoria"), 1u);
}

TEST_F(FlashMemoriaTest, TheLoadsOfOneFrameAreTakenInTheOrderAskedWhicheverIsReadFirst) {
    // Sixteen pictures of 8 MB: the first few fit the bound, the rest do not. Their reads
    // end in the order asked, then the other way round (the last asked read first).
    Put("filmato.swf", Movie(SixteenPictures(*this, 1448)));
    std::vector<int> shown[2];
    std::vector<std::string> refused[2];
    for (const bool reversed : {false, true}) {
        GatedFiles gates(GatedFiles::Gate::Reading);
        FlashStage stage(folder.Path() / "filmato.swf", 100, 100, gates.Opener(), StandingClock);
        stage.Tick();  // the loads start
        gates.WaitHeld(16);
        for (int i = 0; i < 16; ++i) {
            const std::string file = "foto-" + std::to_string(reversed ? 16 - i : 1 + i) + ".swf";
            gates.Open(file);
            gates.WaitRead(file);
        }
        stage.playback.AwaitLoads();
        stage.Tick();
        for (int level = 1; level <= 16; ++level) {
            if (stage.playback.Level(level)) shown[reversed].push_back(level);
        }
        refused[reversed] = stage.log;
    }
    ASSERT_FALSE(shown[0].empty());
    const int fit = static_cast<int>(shown[0].size());
    ASSERT_LT(fit, 16) << "some pass the bound";
    for (int i = 0; i < fit; ++i) EXPECT_EQ(shown[0][static_cast<std::size_t>(i)], i + 1) << "the first asked are shown";
    EXPECT_EQ(shown[1], shown[0]) << "the same, read the other way round";
    // The refusal is logged once, naming the first that would pass the bound.
    for (const auto& log : refused) {
        const auto memory = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.find("memoria") != std::string::npos; });
        ASSERT_NE(memory, log.end());
        EXPECT_NE(memory->find("foto-" + std::to_string(fit + 1) + ".swf"), std::string::npos) << *memory;
    }
}

TEST_F(FlashMemoriaTest, AMovieLoadedCountsFromItsMakingUntilItIsLetGo) {
    // Frame 2 loads a picture of 4 MB into level 1, frame 4 unloads it.
    Put("foto.swf", PictureMovie(1024));
    SwfWriter movie(100, 100, 12, 6);
    movie.ShowFrame();
    movie.Actions(W().GetUrl("foto.swf", "_level1").Bytes());
    movie.ShowFrame();
    movie.ShowFrame();
    movie.Actions(W().GetUrl("", "_level1").Op(0x07).Bytes());
    movie.ShowFrame();
    Put("filmato.swf", movie.Bytes());
    FlashStage stage(folder.Path() / "filmato.swf", 100, 100, nullptr, StandingClock);
    const SwfActionMachine& machine = *stage.playback.MachinePtr();
    constexpr std::size_t kPicture = 4u << 20, kSlack = 1u << 20;
    const std::size_t before = machine.Room();
    stage.Tick();
    stage.playback.AwaitLoads();
    const std::size_t made = machine.Room();
    EXPECT_LE(made + kPicture, before) << "made, not yet shown: it counts";
    EXPECT_GE(made + kPicture + kSlack, before) << "it counts once";
    stage.Tick();
    ASSERT_EQ(stage.playback.Levels().size(), 2u);
    EXPECT_LE(machine.Room(), made + kSlack) << "shown: it counts still, once";
    stage.Tick();
    ASSERT_EQ(stage.playback.Levels().size(), 1u);
    EXPECT_GE(machine.Room() + kSlack, before) << "let go: it counts no more";
    EXPECT_TRUE(stage.log.empty()) << stage.log.front();
}

TEST_F(FlashMemoriaTest, APictureThatWouldPassTheBoundIsRefusedBeforeItIsDecoded) {
    // A JPEG whose frame header declares 8192 x 8192 pixels (256 MB decoded).
    std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x20, 0x00, 0x20, 0x00, 0x03};
    jpeg.resize(64, 0);
    Put("enorme.jpg", jpeg);
    W w;
    for (int level = 1; level <= 4; ++level) w.GetUrl("enorme.jpg", "_level" + std::to_string(level));
    const Measured m = Play(Movie(w), 3, [](FlashStage& s) { EXPECT_EQ(s.playback.Levels().size(), 1u) << "refused"; });
    EXPECT_LE(m.most, 16u << 20) << "never decoded";
    ExpectStoppedByTheBound(m, "a picture declared past the bound");
}

TEST_F(FlashMemoriaTest, DrawingStylesAddedEveryFrameCount) {
    // Every frame, 5,000 times: lineStyle(1, 0xFF0000) and a gradient fill of 15 stops.
    W w;
    for (const auto& [name, step] : {std::pair<const char*, int>{"c", 0x111111}, {"a", 6}, {"r", 17}}) {
        for (int i = 14; i >= 0; --i) w.Push({i * step});
        w.Push({15}).Op(0x42).SetTop(name);
    }
    w.Push({std::string("matrixType"), std::string("box"), std::string("x"), 0, std::string("y"), 0, std::string("w"), 100,
            std::string("h"), 100, std::string("r"), 0, 6})
        .Op(0x43)
        .SetTop("m");
    w.Set("i", 0.0).Mark("giro");
    CallMethod(w, "_root", "lineStyle", {1, 0xFF0000});
    w.Get("m").Get("r").Get("a").Get("c").Push({std::string("linear"), 5}).Get("_root");
    w.Push({std::string("beginGradientFill")}).Op(0x52).Op(0x17);
    w.Push({std::string("i")}).Get("i").Op(0x50).Op(0x1D).Get("i").Push({5000.0}).Op(0x48).If("giro");
    const Measured m = Play(Movie(w, true), 40);
    ExpectBounded(m, "drawing styles");
    ExpectStoppedByTheBound(m, "drawing styles");
}

TEST_F(FlashMemoriaTest, LoadedVariablesCount) {
    // Three files of 4 MB of short variables, loaded into the root a frame apart.
    SwfWriter movie(100, 100, 12, 6);
    movie.ShowFrame();
    for (const char* file : {"uno.txt", "due.txt", "tre.txt"}) {
        std::string text;
        for (int i = 0; text.size() < (4u << 20) - 32; ++i) text += std::string(file, 3) + std::to_string(i) + "=v&";
        vek::test::WriteText(folder.Path() / file, text);
        W w;
        CallMethod(w, "_root", "loadVariables", {std::string(file)});
        movie.Actions(w.Bytes());
        movie.ShowFrame();
    }
    movie.Actions(W().Op(0x07).Bytes());
    movie.ShowFrame();
    const Measured m = Play(movie.Bytes(), 6, [](FlashStage& s) { EXPECT_EQ(s.Var("uno0"), "v") << "the first arrived"; });
    ExpectBounded(m, "variables");
    ExpectStoppedByTheBound(m, "variables");
}

TEST_F(FlashMemoriaTest, ASortsCopiesOfItsTextsCount) {
    // Eight texts of 4 MB, sorted by a comparator: the sort's copies hold three more.
    W w;
    Long(w, "s", "o", 22);
    w.Push({0}).Op(0x42).SetTop("a");
    for (int i = 0; i < 8; ++i) w.Get("a").Push({i}).Get("s").Op(0x4F);
    W compare;
    Measure(compare).Push({0.0}).Op(0x3E);
    w.DefineFunction("confronta", {"x", "y"}, compare);
    w.Push({std::string("confronta")}).Op(0x1C).Push({1}).Get("a").Push({std::string("sort")}).Op(0x52).Op(0x17);
    w.Set("dopo", 1.0);
    const Measured m = Play(Movie(w), 2, [](FlashStage& s) { EXPECT_EQ(s.Var("dopo"), "") << "the script stopped"; });
    ExpectBounded(m, "sort");
    ExpectStoppedByTheBound(m, "sort");
}

}  // namespace
}  // namespace vek::player::test
