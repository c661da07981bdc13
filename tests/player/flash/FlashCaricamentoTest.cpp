// Movies, pictures and variables that a movie loads from beside it: into a clip or a
// level, as actions and as clip methods, and unloaded again; and every path that would
// leave the movie's folder (a network URL, an absolute path, a climb, a link) refused and
// logged once.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>

#include "TempDir.h"
#include "player/flash/FlashScript.h"
#include "player/flash/FlashStage.h"
#include "player/flash/SwfActionWriter.h"
#include "player/flash/SwfWriter.h"
#include "platform/gfx/Gfx.h"
#include "platform/player/flash/SwfLoader.h"
#include "platform/player/detail/AvByteReader.h"

namespace vek::player::test {
namespace {

namespace fs = std::filesystem;
using W = SwfActionWriter;

// Colours for comparing pixels carry no alpha byte: Pixel() is compared with 0xRRGGBB values. This
// one is written without alpha and gets 0xFF000000 added where a movie's background is set; kRed
// and kBlue have it built in and are masked with 0xFFFFFF in the checks.
constexpr std::uint32_t kBack = 0xF0F0F0;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;
// GetURL2's flag bytes as Flash's own tool writes them (the documented layout has these
// bits the other way round): 0x40 the target is a clip, 0x80 load variables.
constexpr int kLoadTarget = 0x40, kLoadVariables = 0x80;

// GetURL2 of `url` to `target` with `flags`, as loadMovie, loadVariables and unloadMovie
// compile.
W& GetUrl2(W& w, const std::string& url, const std::string& target, int flags) {
    // The action pops the target first and the url second, so the url has to be pushed before the
    // target.
    w.Push({url, target});
    return w.Raw(0x9A, {static_cast<std::uint8_t>(flags)});
}

// The disc's folder: the movie, what it loads beside it and below it, and a file outside.
struct FlashCaricamentoTest : ::testing::Test {
    // Declared before `disc`, whose initialiser calls root.Path(); swapping the two members would
    // read a folder not yet made.
    vek::test::TempDir root;
    fs::path disc = root.Path() / "disco";

    void SetUp() override {
        // Makes `disc` and `sotto` in one call, and has to come before the files and links put
        // into them.
        fs::create_directories(disc / "sotto");
        Put(disc / "figlio.swf", Child());
        Put(disc / "sotto" / "dentro.swf", Child());
        // The same movie as the one beside the main movie. If a refused path were followed after
        // all, it would load properly and show up as a blue square and a `valore`.
        Put(root.Path() / "fuori.swf", Child());
        // Two links that differ only in where they lead: this one out of the folder, the next to a
        // file within it. Only the second may be loaded.
        fs::create_symlink(root.Path() / "fuori.swf", disc / "collegamento.swf");
        fs::create_symlink(disc / "figlio.swf", disc / "vicino.swf");
        gfx::Bitmap green(20, 20);
        // 20 by 20 makes the 400 pixels filled here. JPEG is lossy, so the test that loads the
        // picture checks ranges of colour and not this exact value.
        std::fill(green.Data(), green.Data() + 400, 0x00C000u);
        gfx::SaveJpeg(green, (disc / "foto.jpg").string());
        // Covers the decoding in one file: `+` for a space, %C3%A0 for an accented letter in
        // UTF-8, a line break between `&` and the next name, and a name with an empty value.
        vek::test::WriteText(disc / "dati.txt", "nome=Mario+Rossi&citta=Citt%C3%A0&\r\nvuoto=");
        // The same accented letter as a single byte of Windows text, which is not valid UTF-8. A
        // version 5 movie has to turn it into the two bytes C3 A0.
        vek::test::WriteText(disc / "dati5.txt", "citta=Citt%E0");
        vek::test::WriteText(root.Path() / "segreto.txt", "segreto=1");
    }
    static void Put(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
        // Built from the two iterators, the string keeps its full length even with zero bytes
        // inside, which a movie file contains.
        vek::test::WriteText(path, std::string(bytes.begin(), bytes.end()));
    }
    // A blue square of 20 pixels at its origin, and a script that says who it is.
    static std::vector<std::uint8_t> Child() {
        SwfWriter w(100, 100, 10, 6);
        w.RectShape(1, {0, 0, 20, 20}, kBlue);
        w.Place(1, 1);
        // The variable lands on the timeline that runs this script, so reading it through a path
        // such as `_level1.valore` shows both that the script ran and where the movie was put.
        w.Actions(Block(W().Set("valore", std::string("figlio"))));
        w.ShowFrame();
        return w.Bytes();
    }
    // The movie: a red square of 30 pixels in the clip "contenitore" at (40, 40), whose
    // data event copies the name it receives; `frames` action blocks, one a frame, and a
    // stop on the last.
    std::unique_ptr<FlashStage> Main(const std::vector<W>& frames, int version = 6) {
        SwfWriter w(100, 100, 10, version);
        w.Background(0xFF000000 | kBack);
        // Uses id 1, as the child's blue square does, so a loaded movie that looked up its shapes
        // in this movie would come out red.
        w.RectShape(1, {0, 0, 30, 30}, kRed);
        w.Sprite(2, 1, 1, 0);
        W data;
        // `nome` is read in the clip's own scope and stored on the root. `_root.arrivato`
        // therefore gets its value only if the event fires after the variables are in.
        data.Push({std::string("_root.arrivato")}).Get("nome").Op(0x1D);
        w.PlaceEx(1, 2, "contenitore", 40, 40, std::nullopt, {{kSwfEventData, data.Bytes()}});
        for (std::size_t i = 0; i < frames.size(); ++i) {
            // A copy, because the stop below is appended to the block and `frames` is const.
            W block = frames[i];
            // 0x07 is the stop action. Without it a movie of several frames would wrap round and
            // run its loads and unloads again.
            if (i + 1 == frames.size()) block.Op(0x07);
            w.Actions(Block(block));
            w.ShowFrame();
        }
        Put(disc / "principale.swf", w.Bytes());
        // What the first frame loads arrives at the tick after it.
        auto stage = std::make_unique<FlashStage>(disc / "principale.swf", 100, 100);
        stage->Arrive();
        return stage;
    }
};

TEST_F(FlashCaricamentoTest, MoviesAndPicturesLoadIntoAClipOrALevel) {
    const struct {
        const char* what;
        // Writes the one action under test. Where it calls a clip's method it ends with 0x17, a
        // pop, because the call leaves its result on the stack.
        std::function<void(W&)> load;
        std::pair<int, int> shows_blue;  // a pixel of the loaded square
        std::string variable;            // where the loaded movie's script wrote
        // Whether the movie's own red square is still there afterwards: true when the load goes to
        // a level above it, false when it replaces the clip's content or the whole movie.
        bool clip_stays_red;
    } cases[] = {
        {"loadMovie into a clip", [](W& w) { GetUrl2(w, "figlio.swf", "contenitore", kLoadTarget); }, {45, 45},
         "contenitore.valore", false},
        {"by the clip's method", [](W& w) { Call(w, "contenitore", "loadMovie", {std::string("figlio.swf")}).Op(0x17); },
         {45, 45}, "contenitore.valore", false},
        {"by a path from the root", [](W& w) { GetUrl2(w, "figlio.swf", "_root.contenitore", kLoadTarget); }, {45, 45},
         "contenitore.valore", false},
        {"loadMovieNum into level 1", [](W& w) { w.GetUrl("figlio.swf", "_level1"); }, {5, 5}, "_level1.valore", true},
        {"loadMovieNum with a computed level", [](W& w) { GetUrl2(w, "figlio.swf", "_level3", 0); }, {5, 5},
         "_level3.valore", true},
        {"from a folder below, the Windows way", [](W& w) { w.GetUrl("sotto\\dentro.swf", "_level1"); }, {5, 5},
         "_level1.valore", true},
        {"through a link that stays inside", [](W& w) { w.GetUrl("vicino.swf", "_level1"); }, {5, 5}, "_level1.valore",
         true},
        {"into level 0, in the movie's place", [](W& w) { w.GetUrl("figlio.swf", "_level0"); }, {5, 5}, "valore", false},
    };
    for (const auto& c : cases) {
        W frame;
        c.load(frame);
        auto s = Main({frame});
        // A movie loaded into the clip is drawn from the clip's position, so its square covers 40
        // to 60 and (45, 45) is inside. Loaded into a level it starts at the stage's origin, hence
        // (5, 5).
        EXPECT_EQ(s->Pixel(c.shows_blue.first, c.shows_blue.second), kBlue & 0xFFFFFF) << c.what;
        EXPECT_EQ(s->Var(c.variable), "figlio") << c.what;
        // (65, 65) lies in the red square, which covers 40 to 70, but beyond the blue one, which
        // ends at 60. Background there proves that the old content went away and was not merely
        // covered. For level 0 it also shows that the stage keeps the first movie's background.
        EXPECT_EQ(s->Pixel(65, 65), c.clip_stays_red ? kRed & 0xFFFFFF : kBack) << c.what;
        EXPECT_TRUE(s->log.empty()) << c.what << ": " << (s->log.empty() ? "" : s->log.front());
    }
}

TEST_F(FlashCaricamentoTest, AMovieLoadedIntoALevelIsNamedByItAndItsPathsLeadIntoIt) {
    // The loaded movie holds a clip "contenitore", as the movie does; its frame writes
    // `this` and _root as texts, the clip's _target and its own, and sets variables
    // through a path built from `this`, through _root and through a slash path.
    SwfWriter child(100, 100, 10, 6);
    child.RectShape(1, {0, 0, 20, 20}, kBlue);
    child.Sprite(2, 1, 1, 0);
    child.PlaceEx(1, 2, "contenitore");
    W a;
    // Pushes the name, then the value turned into text by 0x4B, then stores it with 0x1D. The
    // conversion matters: without it the variable would hold the clip itself and not its written
    // path.
    a.Push({std::string("io")}).Get("this").Op(0x4B).Op(0x1D);
    a.Push({std::string("radice")}).Get("_root").Op(0x4B).Op(0x1D);
    // 0x22 takes the property number 11, which is `_target`, and the clip's name off the stack and
    // leaves the value there; `bersaglio` stays below it as the name for 0x1D.
    a.Push({std::string("bersaglio"), std::string("contenitore"), 11}).Op(0x22).Op(0x1D);
    a.Push({std::string("proprio"), std::string(""), 11}).Op(0x22).Op(0x1D);
    // set(this + ".contenitore:segno", "figlio")
    a.Get("this").Push({std::string(".contenitore:segno")}).Op(0x47).Push({std::string("figlio")}).Op(0x1D);
    // 0x4F sets a member on an object, so this goes through `_root` as a reference and not through
    // a path in a text.
    a.Get("_root").Push({std::string("da_radice"), 1}).Op(0x4F);
    a.Push({std::string("/contenitore:da_barra"), 1}).Op(0x1D);
    child.Actions(Block(a));
    child.ShowFrame();
    Put(disc / "livello.swf", child.Bytes());
    W frame;
    frame.GetUrl("livello.swf", "_level1");
    auto s = Main({frame});
    EXPECT_EQ(s->Var("_level1"), "_level1");
    EXPECT_EQ(s->Var("_level1.io"), "_level1");
    EXPECT_EQ(s->Var("_level1.radice"), "_level1") << "a loaded movie's _root is its level";
    EXPECT_EQ(s->Var("_level1.contenitore"), "_level1.contenitore");
    EXPECT_EQ(s->Var("_level1.bersaglio"), "_level1/contenitore");
    EXPECT_EQ(s->Var("_level1.contenitore._target"), "_level1/contenitore");
    EXPECT_EQ(s->Var("_level1.proprio"), "/") << "a level's root, as level 0's";
    EXPECT_EQ(s->Var("_level1._target"), "/");
    EXPECT_EQ(s->Var("_level1.contenitore.segno"), "figlio");
    EXPECT_EQ(s->Var("_level1.da_radice"), "1");
    EXPECT_EQ(s->Var("_level1.contenitore.da_barra"), "1");
    // Level 0 has a clip of the same name, so a path wrongly started from there would find a
    // target and write to it without any error. These reads would catch that.
    for (const char* name : {"contenitore.segno", "da_radice", "contenitore.da_barra"}) {
        EXPECT_EQ(s->Var(name), "") << name << ": nothing reached level 0";
    }
    // The level is named in the dot form of a level 0 clip but left out of its slash form, whereas
    // a clip in level 1 carries `_level1` in both.
    EXPECT_EQ(s->Var("contenitore"), "_level0.contenitore");
    EXPECT_EQ(s->Var("contenitore._target"), "/contenitore");
    // The message is built only when the check fails, and then the log has a first line to read.
    EXPECT_TRUE(s->log.empty()) << s->log.front();
}

TEST_F(FlashCaricamentoTest, ALoadedMovieShowsItsOwnCharactersWhoseIdsTheMovieUsesToo) {
    // The loaded movie's shape 1 is blue and its button 3 shows it; the movie's shape 1
    // is red.
    SwfWriter child(100, 100, 10, 6);
    child.RectShape(1, {0, 0, 20, 20}, kBlue);
    child.ButtonWith(3, 1, 1, 1, 1, {});
    child.Place(1, 3);
    child.RectShape(4, {0, 0, 10, 10}, kBlue);
    child.Sprite(5, 4, 1, 0);
    // Placed 30 to the right with a shape 10 wide, the clip covers 30 to 40: (35, 5) hits it and
    // (45, 5) is already past it.
    child.Place(2, 5, 30, 0);
    child.ShowFrame();
    Put(disc / "bottone.swf", child.Bytes());
    W frame;
    frame.GetUrl("bottone.swf", "_level1");
    auto s = Main({frame});
    // The button refers to shape 1, an id both movies define. Blue means the id was looked up in
    // the loaded movie; the main movie's table would give red.
    EXPECT_EQ(s->Pixel(5, 5), kBlue & 0xFFFFFF) << "the button's state";
    EXPECT_EQ(s->Pixel(35, 5), kBlue & 0xFFFFFF) << "a clip inside the loaded movie";
    EXPECT_EQ(s->Pixel(45, 5), kBack);
    EXPECT_EQ(s->Pixel(50, 50), kRed & 0xFFFFFF) << "the movie's own clip";
}

TEST_F(FlashCaricamentoTest, AJpegBecomesAClipShowingIt) {
    W frame;
    GetUrl2(frame, "foto.jpg", "contenitore", kLoadTarget);
    auto s = Main({frame});
    const std::uint32_t px = s->Pixel(50, 50);
    // The source colour is 00C000. The bounds leave room for JPEG rounding while still telling it
    // from the red square and from the grey background.
    EXPECT_LT((px >> 16) & 0xFF, 0x20u);
    EXPECT_GT((px >> 8) & 0xFF, 0xA0u);
    EXPECT_LT(px & 0xFF, 0x20u);
    EXPECT_EQ(s->Pixel(65, 65), kBack) << "the picture is 20 pixels";
    // The clip's own shape was 30 wide, so 20 means the picture replaced it and was not added to
    // it.
    EXPECT_EQ(s->Var("contenitore._width"), "20");
}

TEST_F(FlashCaricamentoTest, UnloadingTakesTheMovieAway) {
    const struct {
        const char* what;
        // Each goes into a frame of its own, `load` in the first and `unload` in the second, so
        // the movie is already in place when it is taken away.
        std::function<void(W&)> load, unload;
        std::pair<int, int> pixel;
        // Read after the unload. A `_width` of 0 shows that the clip is still there but holds
        // nothing, while an empty `_level1.valore` after level 0 is unloaded shows that the levels
        // above go with it.
        std::string variable, value;
        bool movie_stays;
    } cases[] = {
        {"unloadMovieNum", [](W& w) { w.GetUrl("figlio.swf", "_level1"); }, [](W& w) { w.GetUrl("", "_level1"); },
         {5, 5}, "_level1.valore", "", true},
        {"unloadMovie of a loaded clip", [](W& w) { GetUrl2(w, "figlio.swf", "contenitore", kLoadTarget); },
         [](W& w) { GetUrl2(w, "", "contenitore", kLoadTarget); }, {45, 45}, "contenitore.valore", "", false},
        {"the clip's unloadMovie", [](W&) {}, [](W& w) { Call(w, "contenitore", "unloadMovie").Op(0x17); }, {45, 45},
         "contenitore._width", "0", false},
        {"unloadMovieNum of level 0 empties the stage", [](W& w) { w.GetUrl("figlio.swf", "_level1"); },
         [](W& w) { w.GetUrl("", "_level0"); }, {5, 5}, "_level1.valore", "", false},
    };
    for (const auto& c : cases) {
        W first, second;
        c.load(first);
        c.unload(second);
        auto s = Main({first, second});
        // Main() has already brought the first frame's load in. This tick plays the second frame,
        // and the effect of its unload must be visible at the end of it.
        s->Tick();
        EXPECT_EQ(s->Pixel(c.pixel.first, c.pixel.second), kBack) << c.what;
        EXPECT_EQ(s->Pixel(65, 65), c.movie_stays ? kRed & 0xFFFFFF : kBack) << c.what;
        EXPECT_EQ(s->Var(c.variable), c.value) << c.what;
        s->Tick(3);  // and the movie goes on without it
        EXPECT_EQ(s->Pixel(c.pixel.first, c.pixel.second), kBack) << c.what;
    }
}

TEST_F(FlashCaricamentoTest, VariablesLoadIntoAClipOrALevelAndTellTheClip) {
    const struct {
        const char* what;
        // Decides how the text's bytes are read: version 6 takes them as UTF-8, version 5 as
        // Windows text.
        int version;
        std::function<void(W&)> load;
        std::map<std::string, std::string> vars;
    } cases[] = {
        {"loadVariables", 6, [](W& w) { GetUrl2(w, "dati.txt", "contenitore", kLoadTarget | kLoadVariables); },
         {{"contenitore.nome", "Mario Rossi"}, {"contenitore.citta", "Citt\xC3\xA0"}, {"contenitore.vuoto", ""},
          {"arrivato", "Mario Rossi"}, {"nome", ""}}},
        {"the clip's loadVariables", 6,
         [](W& w) { Call(w, "contenitore", "loadVariables", {std::string("dati.txt")}).Op(0x17); },
         {{"contenitore.nome", "Mario Rossi"}, {"arrivato", "Mario Rossi"}}},
        {"loadVariablesNum", 6, [](W& w) { GetUrl2(w, "dati.txt", "_level0", kLoadVariables); },
         {{"nome", "Mario Rossi"}, {"contenitore.nome", ""}}},
        {"a Flash 5 movie reads Windows text", 5,
         [](W& w) { GetUrl2(w, "dati5.txt", "contenitore", kLoadTarget | kLoadVariables); },
         {{"contenitore.citta", "Citt\xC3\xA0"}}},
    };
    for (const auto& c : cases) {
        W frame;
        c.load(frame);
        auto s = Main({frame}, c.version);
        // The names expected to be empty on the other timeline show that the variables reach their
        // target only, as with `nome` on the root when the clip was asked to load them.
        for (const auto& [name, value] : c.vars) EXPECT_EQ(s->Var(name), value) << c.what << ": " << name;
    }
}

TEST_F(FlashCaricamentoTest, EveryVariablesFileAskedForOneTargetInAFrameArrivesInOrder) {
    // Each file sets its own name and "comune": the last file asked for sets it last.
    vek::test::WriteText(disc / "uno.txt", "a=1&comune=uno");
    vek::test::WriteText(disc / "due.txt", "b=2&comune=due");
    vek::test::WriteText(disc / "tre.txt", "c=3&comune=tre");
    const char* const files[] = {"uno.txt", "due.txt", "tre.txt"};
    const struct {
        const char* what;
        std::function<void(W&, const std::string&)> load;
        std::string prefix;  // where the variables arrive
    } cases[] = {
        {"loadVariablesNum into _level0", [](W& w, const std::string& f) { GetUrl2(w, f, "_level0", kLoadVariables); }, ""},
        {"loadVariables into a clip",
         [](W& w, const std::string& f) { GetUrl2(w, f, "contenitore", kLoadTarget | kLoadVariables); }, "contenitore."},
        {"the clip's loadVariables",
         [](W& w, const std::string& f) { Call(w, "contenitore", "loadVariables", {f}).Op(0x17); }, "contenitore."},
    };
    for (const auto& c : cases) {
        W frame;
        // All the requests go into one block, so they are pending together for the same target.
        for (const char* file : files) c.load(frame, file);
        auto s = Main({frame});
        // Variables add up where movies replace each other: if a later request cancelled an
        // earlier one, as it does for two movies, `a` and `b` would be missing here.
        EXPECT_EQ(s->Var(c.prefix + "a"), "1") << c.what;
        EXPECT_EQ(s->Var(c.prefix + "b"), "2") << c.what;
        EXPECT_EQ(s->Var(c.prefix + "c"), "3") << c.what;
        // All three files write this name, so its value tells the order of arrival: uno, due, then
        // tre.
        EXPECT_EQ(s->Var(c.prefix + "comune"), "tre") << c.what << ": in the order asked";
        EXPECT_TRUE(s->log.empty()) << c.what << ": " << s->log.front();
    }
}

TEST_F(FlashCaricamentoTest, PathsThatLeaveTheFolderAreRefusedAndLoggedOnce) {
    // This file does exist, so the refusal has to come from the path and not from a failed open.
    const std::string outside = (root.Path() / "fuori.swf").string();
    const struct {
        const char* what;
        std::string url;
        // A piece of the log line that tells one reason from another, so that a path refused for
        // the wrong reason fails the test.
        std::string why;
    } cases[] = {
        {"a network URL", "http://esempio.it/figlio.swf", "indirizzo di rete"},
        {"a file URL", "file://" + (disc / "figlio.swf").string(), "indirizzo di rete"},
        {"an absolute path", outside, "percorso assoluto"},
        {"an absolute path inside the folder", (disc / "figlio.swf").string(), "percorso assoluto"},
        {"a drive letter", "C:\\figlio.swf", "disco"},
        {"a network share", "\\\\server\\dati\\figlio.swf", "percorso assoluto"},
        {"a climb", "../fuori.swf", "fuori dalla cartella"},
        {"a climb the Windows way", "..\\fuori.swf", "fuori dalla cartella"},
        {"a climb through a folder", "sotto/../../fuori.swf", "fuori dalla cartella"},
        {"a link that leads out", "collegamento.swf", "fuori dalla cartella"},
        {"a file that is not there", "nessuno.swf", "non c'è"},
        {"a folder", "sotto", "non è un file"},
    };
    for (const auto& c : cases) {
        // The movie asks twice a frame for three frames: one line.
        W frame;
        GetUrl2(frame, c.url, "contenitore", kLoadTarget);
        // The same address for a second target. One log line is expected for both requests
        // together.
        frame.GetUrl(c.url, "_level2");
        auto s = Main({frame, W(), W()});
        s->playback.SetPlaying(true);
        s->Tick(2);
        // A refused load leaves the clip as it was; its old content must not be cleared first.
        EXPECT_EQ(s->Pixel(45, 45), kRed & 0xFFFFFF) << c.what;
        EXPECT_EQ(s->Var("contenitore.valore"), "") << c.what;
        EXPECT_EQ(s->Var("_level2.valore"), "") << c.what;
        EXPECT_EQ(s->LogLinesWith("non viene letto"), 1u) << c.what;
        EXPECT_EQ(s->LogLinesWith(c.why), 1u) << c.what << ": " << (s->log.empty() ? "" : s->log.front());
    }
    // Nor are variables read from outside.
    W frame;
    // Followed, this path would set `segreto` to 1 on the root. The folder rule has to hold for
    // variables as well as for movies.
    GetUrl2(frame, "../segreto.txt", "_level0", kLoadVariables);
    auto s = Main({frame});
    EXPECT_EQ(s->Var("segreto"), "");
    EXPECT_EQ(s->LogLinesWith("fuori dalla cartella"), 1u);
}

// A file whose reads wait until the test opens the gate.
struct Gate {
    // Guards `open`, which the test's thread sets and the reading thread checks.
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    void Open() {
        std::lock_guard lock(mutex);
        // Set under the lock, so a reader cannot check the flag, miss the change and then sleep
        // through the notification. It is not reset, so reads after the opening go straight on.
        open = true;
        opened.notify_all();
    }
};

class GatedReader : public detail::ByteReader {
public:
    // Takes ownership of the file but only refers to the gate, which must therefore outlive the
    // reader.
    GatedReader(std::unique_ptr<detail::ByteReader> file, Gate& gate) : m_file(std::move(file)), m_gate(gate) {}
    long Read(std::uint8_t* into, std::size_t size) override {
        std::unique_lock lock(m_gate.mutex);
        // The condition is checked again at every wake-up and also before the first wait, so a
        // gate that is already open does not block. The lock is still held during the read below,
        // so reads through one gate happen one at a time.
        m_gate.opened.wait(lock, [this] { return m_gate.open; });
        return m_file->Read(into, size);
    }
    bool SeekTo(std::int64_t offset) override { return m_file->SeekTo(offset); }
    std::int64_t Size() const override { return m_file->Size(); }

private:
    std::unique_ptr<detail::ByteReader> m_file;
    Gate& m_gate;
};

TEST_F(FlashCaricamentoTest, ALoadIsReadOffTheMoviesThreadAndArrivesAtALaterTick) {
    // The first frame loads level 1; every frame counts on.
    SwfWriter w(100, 100, 10, 6);
    w.Background(0xFF000000 | kBack);
    w.Actions(Block(W().GetUrl("figlio.swf", "_level1")));
    w.ShowFrame();
    W count;
    // Adds one to `conta` with 0x50 and stores it. The first pass starts from an unset variable
    // and gives 1.
    count.Push({std::string("conta")}).Get("conta").Op(0x50).Op(0x1D);
    w.Actions(Block(count));
    w.ShowFrame();
    // Frame numbers start at 0 here, so this jumps to the second frame and plays on. Returning to
    // the first would ask for the load again. The first tick plays the second frame, and each
    // later one enters the third and jumps back to the count, so four ticks give 4.
    w.Actions(Block(W().GotoFrame(1).Op(0x06)));
    w.ShowFrame();
    Put(disc / "principale.swf", w.Bytes());
    // Declared before the stage so that it is destroyed after it: the readers the stage opens hold
    // a reference to the gate.
    Gate gate;
    FlashStage s(disc / "principale.swf", 100, 100, [&gate](const std::string& path) -> std::unique_ptr<detail::ByteReader> {
        // A file that cannot be opened gives null, which is passed on as it is; only a real reader
        // gets wrapped.
        auto file = detail::OpenFileReader(path);
        return file ? std::make_unique<GatedReader>(std::move(file), gate) : nullptr;
    });
    s.Tick(4);
    EXPECT_TRUE(s.playback.LoadsReading());
    EXPECT_EQ(s.Var("conta"), "4") << "the movie plays on while the file is read";
    EXPECT_EQ(s.Pixel(5, 5), kBack);
    // Must come before AwaitLoads(), since the read cannot finish while the gate is shut. The
    // checks above use EXPECT, so a failure there does not leave the test with a reader still
    // waiting.
    gate.Open();
    s.playback.AwaitLoads();
    EXPECT_FALSE(s.playback.LoadsReading());
    EXPECT_EQ(s.Var("_level1.valore"), "") << "not in before the next tick";
    // Finishing the read only makes the movie ready. It enters the level, and its script runs, in
    // the tick that follows.
    s.Tick();
    EXPECT_EQ(s.Pixel(5, 5), kBlue & 0xFFFFFF);
    EXPECT_EQ(s.Var("_level1.valore"), "figlio");
    EXPECT_TRUE(s.log.empty()) << s.log.front();
}

TEST_F(FlashCaricamentoTest, TheLastLoadAskedForATargetIsTheOneThatArrives) {
    // A second movie that differs in the value it writes, so the variable tells which of the two
    // arrived.
    Put(disc / "altro.swf", [] {
        SwfWriter w(100, 100, 10, 6);
        w.Actions(Block(W().Set("valore", std::string("altro"))));
        w.ShowFrame();
        return w.Bytes();
    }());
    const struct {
        const char* what;
        std::function<void(W&)> loads;
        std::string value;
    } cases[] = {
        {"two loads", [](W& w) { w.GetUrl("figlio.swf", "_level1").GetUrl("altro.swf", "_level1"); }, "altro"},
        {"a load then an unload", [](W& w) { w.GetUrl("figlio.swf", "_level1").GetUrl("", "_level1"); }, ""},
    };
    for (const auto& c : cases) {
        W frame;
        c.loads(frame);
        auto s = Main({frame});
        // One more tick than Main() needs, giving a superseded load the chance to turn up late and
        // overwrite the result.
        s->Tick();
        EXPECT_EQ(s->Var("_level1.valore"), c.value) << c.what;
    }
}

TEST_F(FlashCaricamentoTest, ResolvingBesideAnswersTheRealFile) {
    const struct {
        std::string url;
        // The file the address stands for, or nothing where it must be refused.
        // `sotto/../figlio.swf` is accepted because it ends inside the folder, and a `?` cuts off
        // the rest, so `?x` leaves no file name at all.
        std::optional<fs::path> file;
    } cases[] = {
        {"figlio.swf", disc / "figlio.swf"},
        {"./figlio.swf", disc / "figlio.swf"},
        {"sotto/../figlio.swf", disc / "figlio.swf"},
        {"sotto\\dentro.swf", disc / "sotto" / "dentro.swf"},
        {"figlio.swf?versione=2", disc / "figlio.swf"},
        {"vicino.swf", disc / "figlio.swf"},
        {"", std::nullopt},
        {"?x", std::nullopt},
        {"collegamento.swf", std::nullopt},
        {"mailto:a@b.it", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = SwfResolveBeside(disc, c.url);
        if (c.file) {
            // ASSERT and not EXPECT, because taking the path out of a result that holds a refusal
            // text would throw on the next line.
            ASSERT_TRUE(std::holds_alternative<fs::path>(got)) << c.url << ": " << std::get<std::string>(got);
            // Both sides are compared with links resolved, so `vicino.swf` has to answer with
            // figlio.swf, the file it points to, and a temporary folder reached through a link
            // does not upset the comparison.
            EXPECT_EQ(std::get<fs::path>(got), fs::canonical(*c.file)) << c.url;
        } else {
            EXPECT_TRUE(std::holds_alternative<std::string>(got)) << c.url;
        }
    }
}

TEST_F(FlashCaricamentoTest, VariablesAreReadAsFlashWritesThem) {
    const struct {
        std::string text;
        // A list and not a map, so the order of the pairs is checked too.
        std::vector<std::pair<std::string, std::string>> pairs;
    } cases[] = {
        {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
        {"a=due+parole&b=%26%3D", {{"a", "due parole"}, {"b", "&="}}},
        {"a=&=senza&b", {{"a", ""}}},
        {"a=%zz%4", {{"a", "%zz%4"}}},
        {"\r\na=1&\nb=2\r\n", {{"a", "1"}, {"b", "2\r\n"}}},
        {"", {}},
    };
    // Splitting comes before decoding: in `b=%26%3D` the decoded `&=` stays in the value. An entry
    // without a name or without `=` is dropped, and a `%` not followed by two hex digits is kept
    // as written. Line breaks are removed before a name but kept at the end of a value, so
    // `b=2\r\n` keeps its break.
    for (const auto& c : cases) EXPECT_EQ(SwfParseVariables(c.text), c.pairs) << c.text;
}

}  // namespace
}  // namespace vek::player::test
