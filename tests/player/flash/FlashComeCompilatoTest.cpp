// Movies as Flash 5 and Flash MX compile them: the action bytes below are the sequences
// Flash's own tool writes for the ActionScript quoted beside each (its constant pools,
// its GetURL2 flag bytes, its for...in loop that stops on the marker, its calls that push
// their arguments last first), so that the engine is tried on what real movies hold and
// not on the documented layout where the two differ.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "TempDir.h"
#include "player/flash/FlashScena.h"
#include "player/flash/FlashStage.h"
#include "player/flash/SwfWriter.h"

namespace vek::player::test {
namespace {

namespace fs = std::filesystem;
using W = SwfActionWriter;

// Pushes a compiled call's arguments as Flash does, the last first, each a variable's
// value, then their count.
W& PushVariables(W& w, const std::vector<std::string>& names) {
    for (auto it = names.rbegin(); it != names.rend(); ++it) w.Push({*it}).Op(0x1C);
    return w.Push({static_cast<int>(names.size())});
}

// ---- GetURL2 as Flash writes it ----

// The disc's folder: a child movie (a blue square whose script sets `valore`) and a
// variables file beside the movie.
struct FlashComeCompilatoCaricaTest : ::testing::Test {
    vek::test::TempDir root;

    void SetUp() override {
        SwfWriter child(100, 100, 10, 6);
        child.RectShape(1, {0, 0, 20, 20}, kBlue);
        child.Place(1, 1);
        child.Actions(Ended(W().Set("valore", std::string("figlio"))));
        child.ShowFrame();
        Put("figlio.swf", child.Bytes());
        vek::test::WriteText(root.Path() / "dati.txt", "nome=Mario+Rossi&citta=Roma");
    }
    void Put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        vek::test::WriteText(root.Path() / name, std::string(bytes.begin(), bytes.end()));
    }
    // The movie: a red square in the clip "contenitore" at (40, 40); the first frame runs
    // `actions` and stops.
    std::unique_ptr<FlashStage> Main(const W& actions) {
        SwfWriter w(100, 100, 10, 6);
        w.Background(kBack);
        w.RectShape(1, {0, 0, 30, 30}, kRed);
        w.Sprite(2, 1, 1, 0);
        w.PlaceEx(1, 2, "contenitore", 40, 40);
        w.Actions(Ended(W(actions).Op(0x07)));
        w.ShowFrame();
        Put("film.swf", w.Bytes());
        auto stage = std::make_unique<FlashStage>(root.Path() / "film.swf", 100, 100);
        // What the first frame loads arrives at a later tick, once it is read.
        stage->Arrive();
        stage->Tick();
        return stage;
    }
};

// Flash MX's bytes for a loading action: its constant pool of the two texts, a push of
// both, and GetURL2 with the flag byte it writes.
W Compiled(const std::string& url, const std::string& target, std::uint8_t flags) {
    return W().ConstantPool({url, target}).Push({Constant{0}, Constant{1}}).Raw(0x9A, {flags});
}

TEST_F(FlashComeCompilatoCaricaTest, GetUrl2FlagsAsFlashWritesThem) {
    const struct {
        const char* script;
        W actions;
        const char* variable;  // what the load gives
        const char* value;
        std::uint32_t at_45;  // the pixel inside the clip
    } cases[] = {
        {"loadMovie(\"figlio.swf\", \"contenitore\")", Compiled("figlio.swf", "contenitore", 0x40),
         "contenitore.valore", "figlio", Rgb(kBlue)},
        {"loadMovie(\"figlio.swf\", \"contenitore\", \"GET\")", Compiled("figlio.swf", "contenitore", 0x41),
         "contenitore.valore", "figlio", Rgb(kBlue)},
        {"loadVariables(\"dati.txt\", \"contenitore\")", Compiled("dati.txt", "contenitore", 0xC0), "contenitore.nome",
         "Mario Rossi", Rgb(kRed)},
        {"loadVariables(\"dati.txt\", \"contenitore\", \"POST\")", Compiled("dati.txt", "contenitore", 0xC2),
         "contenitore.citta", "Roma", Rgb(kRed)},
        {"loadVariablesNum(\"dati.txt\", 0)", Compiled("dati.txt", "_level0", 0x80), "nome", "Mario Rossi", Rgb(kRed)},
        {"unloadMovie(\"contenitore\")", Compiled("", "contenitore", 0x40), "contenitore.valore", "", Rgb(kBack)},
    };
    for (const auto& c : cases) {
        auto stage = Main(c.actions);
        EXPECT_EQ(stage->Var(c.variable), c.value) << c.script;
        EXPECT_EQ(stage->Pixel(45, 45), c.at_45) << c.script;
        EXPECT_EQ(stage->LogLinesWith("bersaglio"), 0u) << c.script;
    }
}

TEST_F(FlashComeCompilatoCaricaTest, GetUrlWithAMethodGoesToAWindowNotToAClip) {
    // getURL("http://example.org/", "_blank", "POST") and "GET": the low bits are the
    // method, and no clip is looked for.
    for (const std::uint8_t flags : {0x01, 0x02}) {
        auto stage = Main(Compiled("http://example.org/", "_blank", flags));
        EXPECT_EQ(stage->LogLinesWith("http://example.org/"), 1u) << int(flags);
        EXPECT_EQ(stage->LogLinesWith("bersaglio"), 0u) << int(flags);
        EXPECT_EQ(stage->Pixel(45, 45), Rgb(kRed)) << int(flags);
    }
}

TEST_F(FlashComeCompilatoCaricaTest, AnUnloadTakesEffectOnceTheNextTicksScriptsHaveRun) {
    //   contenitore.valore = "c'è"; visto = "";
    //   onEnterFrame = function () {
    //       visto += "[" + contenitore.valore + "]"; if (++n == 1) contenitore.unloadMovie(); };
    W each;
    each.Push({std::string("visto")}).Get("visto").Push({std::string("[")}).Op(0x47);
    each.Get("contenitore").Push({std::string("valore")}).Op(0x4E).Op(0x47).Push({std::string("]")}).Op(0x47).Op(0x1D);
    each.Push({std::string("n")}).Get("n").Op(0x50).Op(0x1D).Get("n").Push({1}).Op(0x49).Op(0x12).If("fatto");
    each.Append(CallOn("contenitore", "unloadMovie", {})).Mark("fatto");
    W a;
    a.Get("contenitore").Push({std::string("valore"), std::string("c'\xC3\xA8")}).Op(0x4F).Set("visto", std::string(""));
    a.Append(Handler("_root", "onEnterFrame", each));
    auto stage = Main(a);  // two ticks
    EXPECT_EQ(stage->Var("visto"), "[c'\xC3\xA8][c'\xC3\xA8]") << "the first onEnterFrame after the unload sees the clip";
    EXPECT_EQ(stage->Pixel(45, 45), Rgb(kBack)) << "and then it is gone";
    stage->Tick();
    EXPECT_EQ(stage->Var("visto"), "[c'\xC3\xA8][c'\xC3\xA8][]");
}

TEST_F(FlashComeCompilatoCaricaTest, TheLastOfALoadAndAnUnloadOfAClipWins) {
    const struct {
        const char* script;
        W actions;
        const char* valore;
        std::uint32_t at_45;
    } cases[] = {
        {"contenitore.unloadMovie(); contenitore.loadMovie(\"figlio.swf\");",
         CallOn("contenitore", "unloadMovie", {}) + CallOn("contenitore", "loadMovie", {std::string("figlio.swf")}),
         "figlio", Rgb(kBlue)},
        {"contenitore.loadMovie(\"figlio.swf\"); contenitore.unloadMovie();",
         CallOn("contenitore", "loadMovie", {std::string("figlio.swf")}) + CallOn("contenitore", "unloadMovie", {}), "",
         Rgb(kBack)},
    };
    for (const auto& c : cases) {
        auto stage = Main(c.actions);
        stage->Arrive();
        EXPECT_EQ(stage->Var("contenitore.valore"), c.valore) << c.script;
        EXPECT_EQ(stage->Pixel(45, 45), c.at_45) << c.script;
    }
}

// ---- unnamed instances ----

// A sprite whose first frame, as Flash compiles
//   setProperty(_target, _x, 100);
//   set("/:bersaglio_" add _name, _target);
//   set("/:questo_" add _name, String(this));
// then stops.
SwfWriter SelfMovingSprite(int version) {
    SwfWriter s(100, 100, 10, version);
    s.Place(1, 1);
    W w;
    w.Push({std::string("_target")}).Op(0x1C).Push({0, 100}).Op(0x23);
    w.Push({std::string("/:bersaglio_"), std::string("_name")}).Op(0x1C).Op(0x21);
    w.Push({std::string("_target")}).Op(0x1C).Op(0x1D);
    w.Push({std::string("/:questo_"), std::string("_name")}).Op(0x1C).Op(0x21);
    w.Push({std::string("this")}).Op(0x1C).Op(0x4B).Op(0x1D);
    w.Op(0x07);
    s.Actions(Ended(w));
    s.ShowFrame();
    return s;
}

TEST(FlashComeCompilatoTest, UnnamedInstancesAreNamedAsFlashNamesThem) {
    for (const int version : {5, 6}) {
        SwfWriter w(200, 100, 10, version);
        w.Background(kBack);
        w.RectShape(1, {0, 0, 10, 10}, kRed);
        w.Sprite(2, SelfMovingSprite(version));
        // Frame 1: unnamed, named, unnamed; frame 2: one more unnamed.
        w.Place(1, 2);
        w.PlaceEx(2, 2, "nominato");
        w.Place(3, 2, 0, 20);
        w.ShowFrame();
        w.Place(4, 2, 0, 40);
        w.Actions(Ended(W().Op(0x07)));
        w.ShowFrame();
        Scena s(w.Bytes());
        s.Tick(2);
        const std::string v = std::to_string(version);
        for (const char* name : {"instance1", "nominato", "instance2", "instance3"}) {
            EXPECT_EQ(s.Var(std::string("bersaglio_") + name), std::string("/") + name) << v << " " << name;
            EXPECT_EQ(s.Var(std::string("questo_") + name), std::string("_level0.") + name) << v << " " << name;
            EXPECT_EQ(s.Var(std::string(name) + "._x"), "100") << v << " " << name;
        }
        EXPECT_EQ(s.Var("_x"), "0") << v << ": the main timeline stays where it is";
        EXPECT_EQ(s.Var("bersaglio_"), "") << v << ": no clip is left without a name";
    }
}

// ---- setProperty ----

// A movie of Flash `version` with a red square in the clip "clip" at (0, 0), whose frame
// runs `actions` and stops.
std::vector<std::uint8_t> ClipMovie(int version, const W& actions) {
    SwfWriter w(200, 100, 10, version);
    w.Background(kBack);
    w.RectShape(1, {0, 0, 10, 10}, kRed);
    w.Sprite(2, 1, 1, 0);
    w.PlaceEx(1, 2, "clip");
    w.Actions(Ended(W(actions).Op(0x07)));
    w.ShowFrame();
    return w.Bytes();
}

// setProperty("clip", <property>, <the value `push` leaves>), as Flash compiles it.
W& SetClipProperty(W& w, int property, const std::function<void(W&)>& push) {
    w.Push({std::string("clip"), property});
    push(w);
    return w.Op(0x23);
}

TEST(FlashComeCompilatoTest, SetPropertyTakesAnObjectByItsValueOfFromFlash5On) {
    //   ordine = ""; quanto = {valueOf: function () { ordine += "v"; return 42; }};
    //   setProperty("clip", _x, quanto); x = getProperty("clip", _x);
    W a;
    a.Set("ordine", std::string(""));
    W value_of;
    value_of.Push({std::string("ordine")}).Get("ordine").Push({std::string("v")}).Op(0x47).Op(0x1D).Push({42}).Op(0x3E);
    a.Push({std::string("quanto"), std::string("valueOf")}).DefineFunction("", {}, value_of).Push({1}).Op(0x43).Op(0x1D);
    SetClipProperty(a, 0, [](W& w) { w.Get("quanto"); });
    a.Push({std::string("x"), std::string("clip"), 0}).Op(0x22).Op(0x1D);
    const struct {
        int version;
        const char* ordine;
        const char* x;
    } cases[] = {{4, "", "0"}, {5, "v", "42"}, {6, "v", "42"}};
    for (const auto& c : cases) {
        Scena s(ClipMovie(c.version, a));
        EXPECT_EQ(s.Var("ordine"), c.ordine) << "Flash " << c.version;
        EXPECT_EQ(s.Var("x"), c.x) << "Flash " << c.version;
    }
}

TEST(FlashComeCompilatoTest, APositionThatIsNoNumberStaysAndAnInfiniteOneIsTheLeast) {
    // For _x and _y, in a Flash 5 movie:
    //   setProperty("clip", p, 0); setProperty("clip", p, <value>); da_0 = getProperty("clip", p);
    //   setProperty("clip", p, 1); setProperty("clip", p, <value>); da_1 = getProperty("clip", p);
    const std::string least = "-107374182.4";
    const struct {
        const char* value;
        PushValue push;
        std::string from_0, from_1;
    } cases[] = {
        {"undefined", Undefined{}, "0", "1"},   {"null", Null{}, "0", "1"},
        {"\"10x\"", std::string("10x"), "0", "1"}, {"\"null\"", std::string("null"), "0", "1"},
        {"0/0", NAN, "0", "1"},                 {"Infinity", INFINITY, least, least},
        {"-Infinity", -INFINITY, least, least},
    };
    for (const auto& c : cases) {
        W a;
        for (const auto& [property, name] : {std::pair{0, std::string("x")}, std::pair{1, std::string("y")}}) {
            for (const int from : {0, 1}) {
                SetClipProperty(a, property, [&](W& w) { w.Push({from}); });
                SetClipProperty(a, property, [&](W& w) { w.Push({c.push}); });
                a.Push({name + "_da_" + std::to_string(from), std::string("clip"), property}).Op(0x22).Op(0x1D);
            }
        }
        Scena s(ClipMovie(5, a));
        for (const char* name : {"x", "y"}) {
            EXPECT_EQ(s.Var(std::string(name) + "_da_0"), c.from_0) << name << " = " << c.value;
            EXPECT_EQ(s.Var(std::string(name) + "_da_1"), c.from_1) << name << " = " << c.value;
        }
        // The square stays at (1, 1), or has left the stage.
        EXPECT_EQ(s.Pixel(5, 5), c.from_1 == "1" ? Rgb(kRed) : Rgb(kBack)) << c.value;
    }
}

TEST(FlashComeCompilatoTest, AFlash4PositionThatIsNoFiniteNumberStays) {
    // For _x and _y, in a Flash 4 movie:
    //   setProperty("clip", p, 1); setProperty("clip", p, <value>); da_1 = getProperty("clip", p);
    const struct {
        const char* value;
        std::function<void(W&)> push;
    } cases[] = {
        {"undefined", [](W& w) { w.Push({Undefined{}}); }},
        {"a variable never set", [](W& w) { w.Get("nessuna"); }},
        {"0/0", [](W& w) { w.Push({NAN}); }},
        {"Infinity", [](W& w) { w.Push({INFINITY}); }},
        {"-Infinity", [](W& w) { w.Push({-INFINITY}); }},
    };
    for (const auto& c : cases) {
        W a;
        for (const auto& [property, name] : {std::pair{0, std::string("x")}, std::pair{1, std::string("y")}}) {
            SetClipProperty(a, property, [](W& w) { w.Push({1}); });
            SetClipProperty(a, property, c.push);
            a.Push({name + "_da_1", std::string("clip"), property}).Op(0x22).Op(0x1D);
        }
        Scena s(ClipMovie(4, a));
        EXPECT_EQ(s.Var("x_da_1"), "1") << c.value;
        EXPECT_EQ(s.Var("y_da_1"), "1") << c.value;
        EXPECT_EQ(s.Pixel(5, 5), Rgb(kRed)) << c.value << ": the square stays at (1, 1)";
    }
}

// A Flash 4 movie whose one frame runs `actions` and stops.
std::vector<std::uint8_t> Flash4Movie(const W& actions) {
    SwfWriter w(200, 100, 10, 4);
    w.Background(kBack);
    w.Actions(Ended(W(actions).Op(0x07)));
    w.ShowFrame();
    return w.Bytes();
}

// A value as a Flash 4 script gives it to setProperty: a text, a number, or a division
// (which by 0 gives Flash 4's error text).
struct Flash4Value {
    const char* shown;  // as the script writes it
    std::function<void(W&)> push;
};

Flash4Value Text(const char* shown, const std::string& text) {
    return {shown, [text](W& w) { w.Push({text}); }};
}

Flash4Value Number(const char* shown, double n) {
    return {shown, [n](W& w) { w.Push({n}); }};
}

Flash4Value Quotient(const char* shown, double a, double b) {
    return {shown, [a, b](W& w) { w.Push({a, b}).Op(0x0D); }};
}

// For each value, as the main movie runs it:
//   trace("// setProperty(<name>, <value>)");
//   setProperty("_level0", <property>, 0); setProperty("_level0", <property>, <value>);
//   trace(getProperty("_level0", <property>));
//   setProperty("_level0", <property>, 1); setProperty("_level0", <property>, <value>);
//   trace(getProperty("_level0", <property>));
// with each line said to `uscita` (Flash 4's joining of texts) and not traced, so that a
// line that repeats is kept (the player logs each line once).
W Flash4SetProperties(int property, const std::string& name, const std::vector<Flash4Value>& values) {
    W w;
    w.Set("uscita", std::string(""));
    auto say = [&w](const std::function<void(W&)>& push) {
        w.Push({std::string("uscita")}).Get("uscita");
        push(w);
        w.Op(0x21).Push({std::string("\n")}).Op(0x21).Op(0x1D);
    };
    for (const auto& v : values) {
        say([&](W& s) { s.Push({"// setProperty(" + name + ", " + v.shown + ")"}); });
        for (const int from : {0, 1}) {
            w.Push({std::string("_level0"), property, from}).Op(0x23);
            w.Push({std::string("_level0"), property});
            v.push(w);
            w.Op(0x23);
            say([&](W& s) { s.Push({std::string("_level0"), property}).Op(0x22); });
        }
    }
    return w;
}

TEST(FlashComeCompilatoTest, AFlash4PositionGivenWhatIsNoNumberStays) {
    // Texts that are no number whole, and the divisions that give Flash 4's error text:
    // from 0 the position reads 0, from 1 it reads 1. A number, and a text that is one,
    // still move it.
    const std::vector<Flash4Value> values = {
        Number("2", 2),
        Text("\"10\"", "10"),
        Text("\"10x\"", "10x"),
        Text("\"z10\"", "z10"),
        Text("\"abc\"", "abc"),
        Text("\"\"", ""),
        Text("\"true\"", "true"),
        Text("\"false\"", "false"),
        Text("\"undefined\"", "undefined"),
        Text("\"null\"", "null"),
        Quotient("0.0/0.0", 0, 0),
        Quotient("1.0/0.0", 1, 0),
        Quotient("-1.0/0.0", -1, 0),
    };
    for (const auto& [property, name] : {std::pair{0, std::string("_x")}, std::pair{1, std::string("_y")}}) {
        Scena s(Flash4Movie(Flash4SetProperties(property, name, values)));
        const std::vector<std::string> expected = {
            "// setProperty(" + name + ", 2)", "2", "2",
            "// setProperty(" + name + ", \"10\")", "10", "10",
            "// setProperty(" + name + ", \"10x\")", "0", "1",
            "// setProperty(" + name + ", \"z10\")", "0", "1",
            "// setProperty(" + name + ", \"abc\")", "0", "1",
            "// setProperty(" + name + ", \"\")", "0", "1",
            "// setProperty(" + name + ", \"true\")", "0", "1",
            "// setProperty(" + name + ", \"false\")", "0", "1",
            "// setProperty(" + name + ", \"undefined\")", "0", "1",
            "// setProperty(" + name + ", \"null\")", "0", "1",
            "// setProperty(" + name + ", 0.0/0.0)", "0", "1",
            "// setProperty(" + name + ", 1.0/0.0)", "0", "1",
            "// setProperty(" + name + ", -1.0/0.0)", "0", "1",
        };
        EXPECT_EQ(LinesOf(s.Var("uscita")), expected) << name;
    }
}

TEST(FlashComeCompilatoTest, AFlash4ScaleReadsBackInFixedPointWithoutItsSign) {
    // Flash 4 keeps a scale a script sets to 1/65536 of 100 %, cut towards 0, and reads
    // it back without its sign; a value that is no number leaves the scale as it was.
    const std::vector<Flash4Value> values = {
        Number("2", 2), Number("-5", -5), Number("1.5", 1.5), Number("0", 0), Number("100", 100),
        Text("\"10\"", "10"), Text("\"10x\"", "10x"),
    };
    for (const auto& [property, name] : {std::pair{2, std::string("_xscale")}, std::pair{3, std::string("_yscale")}}) {
        Scena s(Flash4Movie(Flash4SetProperties(property, name, values)));
        const std::vector<std::string> expected = {
            "// setProperty(" + name + ", 2)", "1.9989013671875", "1.9989013671875",
            "// setProperty(" + name + ", -5)", "4.998779296875", "4.998779296875",
            "// setProperty(" + name + ", 1.5)", "1.49993896484375", "1.49993896484375",
            "// setProperty(" + name + ", 0)", "0", "0",
            "// setProperty(" + name + ", 100)", "100", "100",
            "// setProperty(" + name + ", \"10\")", "9.99908447265625", "9.99908447265625",
            "// setProperty(" + name + ", \"10x\")", "0", "0.99945068359375",
        };
        EXPECT_EQ(LinesOf(s.Var("uscita")), expected) << name;
    }
}

TEST(FlashComeCompilatoTest, ANegativeScaleReadsBackNegativeAndTheClipStaysFlipped) {
    //   setProperty("clip", _x, 50);
    //   setProperty("clip", _xscale, -5); letto = getProperty("clip", _xscale); membro = /clip:_xscale;
    //   setProperty("clip", _xscale, -100); setProperty("clip", _yscale, 50);
    //   x = getProperty("clip", _xscale); y = getProperty("clip", _yscale);
    W a;
    SetClipProperty(a, 0, [](W& w) { w.Push({50}); });
    SetClipProperty(a, 2, [](W& w) { w.Push({-5}); });
    a.Push({std::string("letto"), std::string("clip"), 2}).Op(0x22).Op(0x1D);
    a.Push({std::string("membro")}).Get("/clip:_xscale").Op(0x1D);
    SetClipProperty(a, 2, [](W& w) { w.Push({-100}); });
    SetClipProperty(a, 3, [](W& w) { w.Push({50}); });
    a.Push({std::string("x"), std::string("clip"), 2}).Op(0x22).Op(0x1D);
    a.Push({std::string("y"), std::string("clip"), 3}).Op(0x22).Op(0x1D);
    // Flash 4 reads a scale back without its sign, kept to 1/65536 of a unit; the clip
    // is drawn flipped in every version.
    const struct {
        int version;
        const char *letto, *x;
    } cases[] = {{4, "4.998779296875", "100"}, {5, "-5", "-100"}, {6, "-5", "-100"}};
    for (const auto& [version, letto, x] : cases) {
        Scena s(ClipMovie(version, a));
        const std::string v = "Flash " + std::to_string(version);
        EXPECT_EQ(s.Var("letto"), letto) << v;
        EXPECT_EQ(s.Var("membro"), letto) << v;
        EXPECT_EQ(s.Var("x"), x) << v << ": the other scale set keeps the flip";
        EXPECT_EQ(s.Var("y"), "50") << v;
        // The square of 10 pixels at 50 drawn leftwards, half as high.
        EXPECT_EQ(s.Pixel(45, 2), Rgb(kRed)) << v;
        EXPECT_EQ(s.Pixel(55, 2), Rgb(kBack)) << v;
        EXPECT_EQ(s.Pixel(45, 7), Rgb(kBack)) << v;
    }
}

TEST(FlashComeCompilatoTest, ATurnGivenWhileAScaleIs0IsDrawnWhenTheScaleComesBack) {
    // A reveal that zooms and spins, as Flash 5 and 6 compile it:
    //   clip._x = 50; clip._y = 20; <the scales to 0>; clip._rotation = 45; <the scales back to 100>;
    //   turn = clip._rotation;
    auto set = [](W& w, const std::string& member, int value) {
        w.Get("clip").Push({member, value}).Op(0x4F);
    };
    const struct {
        const char* what;
        std::vector<std::string> scales;
    } cases[] = {
        {"_xscale", {"_xscale"}},
        {"_yscale", {"_yscale"}},
        {"_xscale and _yscale", {"_xscale", "_yscale"}},
    };
    for (const int version : {5, 6}) {
        for (const auto& c : cases) {
            W a;
            set(a, "_x", 50);
            set(a, "_y", 20);
            for (const auto& scale : c.scales) set(a, scale, 0);
            set(a, "_rotation", 45);
            for (const auto& scale : c.scales) set(a, scale, 100);
            a.Push({std::string("turn")}).Get("clip").Push({std::string("_rotation")}).Op(0x4E).Op(0x1D);
            Scena s(ClipMovie(version, a));
            const std::string v = "Flash " + std::to_string(version) + ", " + c.what;
            EXPECT_EQ(s.Var("turn"), "45") << v;
            // The square of 10 pixels turned about its corner at (50, 20): a diamond whose
            // left half lies where the square would not be, and which leaves the square's
            // top right corner.
            EXPECT_EQ(s.Pixel(46, 28), Rgb(kRed)) << v;
            EXPECT_EQ(s.Pixel(50, 32), Rgb(kRed)) << v;
            EXPECT_EQ(s.Pixel(58, 22), Rgb(kBack)) << v;
        }
    }
}

// ---- tellTarget to a missing clip ----

TEST(FlashComeCompilatoTest, ATellTargetToAMissingClipSendsItsVariablesToTheRootMovieAndNothingElse) {
    // As Flash 5 compiles, on the main timeline of six frames
    //   _root._x = 5; dove = 3;
    //   tellTarget(<missing>) { trace(_x); stop(); nome = "radice"; gotoAndPlay(dove); }
    // with the clip named by name (SetTarget), by expression (SetTarget2), and from the
    // first frame of a clip with "../manca". The trace prints undefined, the stop stops
    // nothing, and the variable and the goto of an expression reach the root movie.
    W told;
    told.Push({std::string(""), 0}).Op(0x22).Op(0x26).Op(0x07);
    told.Push({std::string("nome"), std::string("radice")}).Op(0x1D);
    told.Push({std::string("dove")}).Op(0x1C).GotoFrame2(true);
    const W root = W().Push({std::string("_root")}).Op(0x1C).Push({std::string("_x"), 5}).Op(0x4F).Set("dove", 3);
    const struct {
        const char* what;
        W script;  // the main timeline's
        bool in_clip;
    } cases[] = {
        {"by name, from the main timeline", root + W().SetTarget("nessuno") + told + W().SetTarget(""), false},
        {"by expression, from the main timeline",
         root + W().Set("chi", std::string("nessuno")).Push({std::string("chi")}).Op(0x1C).Op(0x20) + told +
             W().SetTarget(""),
         false},
        {"from inside a clip", root, true},
    };
    for (const auto& c : cases) {
        SwfWriter w(200, 100, 10, 5);
        w.Background(kBack);
        w.RectShape(1, {0, 0, 10, 10}, kRed);
        SwfWriter inner(100, 100, 10, 5);
        inner.Place(1, 1);
        inner.Actions(Ended(W().SetTarget("../manca") + told + W().SetTarget("")));
        inner.ShowFrame();
        inner.ShowFrame();
        w.Sprite(2, inner);
        if (c.in_clip) w.PlaceEx(1, 2, "dentro");
        w.Actions(Ended(c.script));
        for (int i = 0; i < 6; ++i) w.ShowFrame();
        Scena s(w.Bytes());
        EXPECT_EQ(s.traces, std::vector<std::string>{"undefined"}) << c.what;
        EXPECT_EQ(s.Var("_x"), "5") << c.what;
        EXPECT_EQ(s.Var("nome"), "radice") << c.what;
        EXPECT_EQ(s.playback.Frame() + 1, 3) << c.what << ": the goto of an expression moved the root";
        s.Tick();
        EXPECT_EQ(s.playback.Frame() + 1, 4) << c.what << ": and the root plays on";
        if (c.in_clip) {
            EXPECT_EQ(s.Var("dentro._currentframe"), "2") << c.what << ": the clip plays on";
            EXPECT_EQ(s.Var("dentro.nome"), "") << c.what;
        }
        std::size_t logged = 0;
        for (const auto& line : s.log) logged += line.find("tellTarget") != std::string::npos;
        EXPECT_EQ(logged, 1u) << c.what;
    }
}

// ---- for...in ----

// As Flash compiles `for (i in o) s += i + ",";` with `s` first "": Flash MX pushes `o`'s
// value and enumerates it (Enumerate2), Flash 5 enumerates the variable by its name
// (Enumerate); then the loop stores each name in register 0 and ends when it meets the
// end marker, which stays in register 0 (and goes to `fine` as its typeof).
W ForIn(int version) {
    W w;
    w.ConstantPool({"s", "", "i", ",", "o"});
    w.Push({Constant{0}, Constant{1}}).Op(0x1D);
    if (version >= 6) w.Push({Constant{4}}).Op(0x1C).Op(0x55);
    else w.Push({Constant{4}}).Op(0x46);
    w.Mark("loop").StoreRegister(0).Push({Null{}}).Op(0x49).If("end");
    w.Push({Constant{2}, Register{0}}).Op(0x1D);
    w.Push({Constant{0}, Constant{0}}).Op(0x1C).Push({Constant{2}}).Op(0x1C).Push({Constant{3}}).Op(0x47).Op(0x47).Op(0x1D);
    w.Jump("loop").Mark("end");
    w.Push({std::string("fine"), Register{0}}).Op(0x44).Op(0x1D);
    return w;
}

TEST(FlashComeCompilatoTest, ForInGivesBuiltInFunctionsAsValuesAndEndsOnUndefined) {
    // o = <the object>;
    const struct {
        const char* object;
        W set;
        const char* names;
    } cases[] = {
        // [isNaN, 5]: Flash pushes the elements last first, then their count.
        {"[isNaN, 5]", W().Push({std::string("o"), 5, std::string("isNaN")}).Op(0x1C).Push({2}).Op(0x42).Op(0x1D),
         "1,0,"},
        {"{f: Math.floor}",
         W().Push({std::string("o"), std::string("f"), std::string("Math")}).Op(0x1C).Push({std::string("floor")})
             .Op(0x4E).Push({1}).Op(0x43).Op(0x1D),
         "f,"},
        {"Math", W().Push({std::string("o"), std::string("Math")}).Op(0x1C).Op(0x1D), ""},
        {"String.prototype",
         W().Push({std::string("o"), std::string("String")}).Op(0x1C).Push({std::string("prototype")}).Op(0x4E).Op(0x1D),
         ""},
    };
    for (const int version : {5, 6}) {
        for (const auto& c : cases) {
            SwfWriter w(100, 100, 10, version);
            w.Actions(Ended(c.set + ForIn(version).Op(0x07)));
            w.ShowFrame();
            Scena s(w.Bytes());
            EXPECT_EQ(s.Var("s"), c.names) << version << " " << c.object;
            EXPECT_EQ(s.Var("fine"), "undefined") << version << " " << c.object;
        }
    }
}

TEST(FlashComeCompilatoTest, ForInGivesWhatAScriptAddsToABuiltInObject) {
    // Math.mio = Math.floor; o = Math; for (i in o) ...: Flash leaves out only its own members.
    W add;
    add.Push({std::string("Math")}).Op(0x1C).Push({std::string("mio"), std::string("Math")}).Op(0x1C);
    add.Push({std::string("floor")}).Op(0x4E).Op(0x4F);
    add.Push({std::string("o"), std::string("Math")}).Op(0x1C).Op(0x1D);
    SwfWriter w(100, 100, 10, 6);
    w.Actions(Ended(add + ForIn(6).Op(0x07)));
    w.ShowFrame();
    Scena s(w.Bytes());
    EXPECT_EQ(s.Var("s"), "mio,");
}

// ---- a text field bound to a variable ----

TEST(FlashComeCompilatoTest, ABoundFieldsTextIsItsVariablesValueAtOnce) {
    // nome = <value>; letto = campo.text;  in the frame that sets it.
    const struct {
        PushValue value;
        const char* text;
    } cases[] = {{std::string("Mario"), "Mario"}, {42, "42"}, {std::string(""), ""}};
    for (const auto& c : cases) {
        SwfWriter w(200, 100, 10, 6);
        w.SquareFont2(1, "Quadri", "AB", true);
        w.EditField(2, 1, {0, 0, 100, 30}, 20, kBlue, "AB", "nome", true);
        w.PlaceEx(1, 2, "campo");
        W a;
        a.Push({std::string("nome")}).Push({c.value}).Op(0x1D);
        a.Push({std::string("letto"), std::string("campo")}).Op(0x1C).Push({std::string("text")}).Op(0x4E).Op(0x1D);
        a.Op(0x07);
        w.Actions(Ended(a));
        w.ShowFrame();
        Scena s(w.Bytes());
        EXPECT_EQ(s.Var("letto"), c.text);
    }
}

TEST(FlashComeCompilatoTest, ABoundFieldFollowsClipsAndObjectsAndKeepsItsTextWherePathsLeadNowhere) {
    // A field "campo" (its text "AB") bound to <variable>, beside the clip "sotto"; the frame
    // runs
    //   o = {test: "oggetto"}; n = sotto; sotto.test = "nel clip"; letto = campo.text;
    //   delete n; dopo_delete = campo.text; campo.text = "six"; scritto = campo.text;
    // A field bound to an object's member shows it from the display's next update: the
    // object made in the frame is not yet shown within it.
    const struct {
        const char* variable;
        const char* letto;
        const char* dopo_delete;
        const char* sotto_test;  // after the field's text was set
        const char* o_test;
    } cases[] = {
        {"sotto.test", "nel clip", "nel clip", "six", "oggetto"},
        {"/sotto:test", "nel clip", "nel clip", "six", "oggetto"},
        {"n.test", "nel clip", "nel clip", "nel clip", "oggetto"},  // n goes: the field keeps its text
        {"o.test", "AB", "AB", "nel clip", "six"},
    };
    for (const auto& c : cases) {
        SwfWriter w(200, 100, 10, 6);
        w.SquareFont2(1, "Quadri", "AB", true);
        w.EditField(2, 1, {0, 0, 100, 30}, 20, kBlue, "AB", c.variable, true);
        w.RectShape(3, {0, 0, 10, 10}, kRed);
        w.Sprite(4, 3, 1, 0);
        w.PlaceEx(1, 2, "campo");
        w.PlaceEx(2, 4, "sotto", 0, 50);
        auto read_text = [](W& a, const std::string& into) {
            a.Push({into, std::string("campo")}).Op(0x1C).Push({std::string("text")}).Op(0x4E).Op(0x1D);
        };
        W a;
        a.Push({std::string("o"), std::string("test"), std::string("oggetto"), 1}).Op(0x43).Op(0x1D);
        a.Push({std::string("n"), std::string("sotto")}).Op(0x1C).Op(0x1D);
        a.Push({std::string("sotto")}).Op(0x1C).Push({std::string("test"), std::string("nel clip")}).Op(0x4F);
        read_text(a, "letto");
        a.Push({std::string("n")}).Op(0x3B).Op(0x17);
        read_text(a, "dopo_delete");
        a.Push({std::string("campo")}).Op(0x1C).Push({std::string("text"), std::string("six")}).Op(0x4F);
        read_text(a, "scritto");
        a.Op(0x07);
        w.Actions(Ended(a));
        w.ShowFrame();
        Scena s(w.Bytes());
        EXPECT_EQ(s.Var("letto"), c.letto) << c.variable;
        EXPECT_EQ(s.Var("dopo_delete"), c.dopo_delete) << c.variable;
        EXPECT_EQ(s.Var("scritto"), "six") << c.variable;
        EXPECT_EQ(s.Var("sotto.test"), c.sotto_test) << c.variable;
        EXPECT_EQ(s.Var("o.test"), c.o_test) << c.variable;
        s.Tick();
        EXPECT_EQ(s.Var("campo.text"), "six") << c.variable << ": the next frame too";
    }
}

TEST(FlashComeCompilatoTest, AFieldBoundToAnObjectsMemberShowsItFromTheNextDisplayUpdate) {
    // A field "t" (its text "AB", no variable); the first frame runs
    //   o = {}; o.test = 4; t.variable = "o.test"; subito = t.text;
    //   o.test = 5; dopo = t.text;
    // the second
    //   seguente = t.text; t.text = 6; scritto = o.test; tipo = typeof o.test; stop();
    SwfWriter w(200, 100, 10, 6);
    w.SquareFont2(1, "Quadri", "AB", true);
    w.EditField(2, 1, {0, 0, 100, 30}, 20, kBlue, "AB", "", true);
    w.PlaceEx(1, 2, "t");
    auto read_text = [](W& a, const std::string& into) {
        a.Push({into, std::string("t")}).Op(0x1C).Push({std::string("text")}).Op(0x4E).Op(0x1D);
    };
    W first;
    first.Push({0}).Op(0x43).SetTop("o");
    first.Get("o").Push({std::string("test"), 4}).Op(0x4F);
    first.Get("t").Push({std::string("variable"), std::string("o.test")}).Op(0x4F);
    read_text(first, "subito");
    first.Get("o").Push({std::string("test"), 5}).Op(0x4F);
    read_text(first, "dopo");
    w.Actions(Ended(first));
    w.ShowFrame();
    W second;
    read_text(second, "seguente");
    second.Get("t").Push({std::string("text"), 6}).Op(0x4F);
    second.Push({std::string("scritto")}).Get("o").Push({std::string("test")}).Op(0x4E).Op(0x1D);
    second.Push({std::string("tipo")}).Get("o").Push({std::string("test")}).Op(0x4E).Op(0x44).Op(0x1D);
    w.Actions(Ended(second.Op(0x07)));
    w.ShowFrame();
    Scena s(w.Bytes());
    EXPECT_EQ(s.Var("subito"), "4") << "bound at once";
    EXPECT_EQ(s.Var("dopo"), "4") << "not refreshed within the frame";
    s.Tick();
    EXPECT_EQ(s.Var("seguente"), "5") << "refreshed by the display after the first frame";
    EXPECT_EQ(s.Var("scritto"), "6");
    EXPECT_EQ(s.Var("tipo"), "string");
    s.Tick();
    EXPECT_EQ(s.Var("t.text"), "6");
}

// ---- setInterval in a Flash 5 movie ----

TEST(FlashComeCompilatoTest, IntervalsRunInFlash5Movies) {
    // conta = 0; id = setInterval(function () { conta++; }, 10);  and, in the second
    // case, clearInterval(id) at once.
    for (const bool cleared : {false, true}) {
        W body;
        body.Push({std::string("conta"), std::string("conta")}).Op(0x1C).Op(0x50).Op(0x1D);
        W a;
        a.Set("conta", 0);
        a.Push({std::string("id"), 10}).DefineFunction("", {}, body).Push({2, std::string("setInterval")}).Op(0x3D).Op(0x1D);
        if (cleared) a.Push({std::string("id")}).Op(0x1C).Push({1, std::string("clearInterval")}).Op(0x3D).Op(0x17);
        a.Op(0x07);
        SwfWriter w(100, 100, 10, 5);
        w.Actions(Ended(a));
        w.ShowFrame();
        Scena s(w.Bytes());
        s.Tick(3);
        EXPECT_NE(s.Var("id"), "") << cleared;
        if (cleared) {
            EXPECT_EQ(s.Var("conta"), "0");
        } else {
            EXPECT_NE(s.Var("conta"), "0");
        }
        for (const auto& line : s.log) EXPECT_EQ(line.find("setInterval"), std::string::npos) << line;
    }
}

// ---- natives convert their arguments from the first to the last ----

// a = {valueOf: function () { ordine += "a"; return <n>; },
//      toString: function () { ordine += "a"; return "<text>"; }}
W Tracer(const std::string& name, int n, const std::string& text) {
    W mark;
    mark.Push({std::string("ordine"), std::string("ordine")}).Op(0x1C).Push({name}).Op(0x47).Op(0x1D);
    W w;
    w.Push({name, std::string("valueOf")}).DefineFunction("", {}, W(mark).Push({n}).Op(0x3E));
    w.Push({std::string("toString")}).DefineFunction("", {}, W(mark).Push({text}).Op(0x3E));
    return w.Push({2}).Op(0x43).Op(0x1D);
}

TEST(FlashComeCompilatoTest, NativesConvertTheirArgumentsFirstToLast) {
    // Math's functions each read exactly their first two arguments, whether they use
    // them or not, and never a third; the others the ones they take.
    const struct {
        const char* call;
        const char* object;
        const char* method;
        std::vector<std::string> args;
        const char* asked;  // whose valueOf or toString ran, in order
    } cases[] = {
        {"Math.atan2(a, b)", "Math", "atan2", {"a", "b"}, "ab"},
        {"Math.pow(a, b)", "Math", "pow", {"a", "b"}, "ab"},
        {"Math.max(a, b)", "Math", "max", {"a", "b"}, "ab"},
        {"Math.max(a, b, c)", "Math", "max", {"a", "b", "c"}, "ab"},
        {"Math.min(a, b, c)", "Math", "min", {"a", "b", "c"}, "ab"},
        {"Math.floor(a, b, c): the second it ignores, not the third", "Math", "floor", {"a", "b", "c"}, "ab"},
        {"Math.abs(a)", "Math", "abs", {"a"}, "a"},
        {"Math.abs(a, b)", "Math", "abs", {"a", "b"}, "ab"},
        {"Math.random(a)", "Math", "random", {"a"}, "a"},
        {"Math.random(a, b)", "Math", "random", {"a", "b"}, "ab"},
        {"Math.random(a, b, c)", "Math", "random", {"a", "b", "c"}, "ab"},
        {"Math.atan2(a, b, c)", "Math", "atan2", {"a", "b", "c"}, "ab"},
        {"Math.sqrt()", "Math", "sqrt", {}, ""},
        {"clip.hitTest(a, b)", "clip", "hitTest", {"a", "b"}, "ab"},
        {"clip.attachMovie(a, b, c)", "clip", "attachMovie", {"a", "b", "c"}, "abc"},
        {"clip.duplicateMovieClip(a, b)", "clip", "duplicateMovieClip", {"a", "b"}, "ab"},
        {"clip.createEmptyMovieClip(a, b)", "clip", "createEmptyMovieClip", {"a", "b"}, "ab"},
        {"clip.getURL(a, b)", "clip", "getURL", {"a", "b"}, "ab"},
        {"\"testo\".substr(a, b)", "testo", "substr", {"a", "b"}, "ab"},
        {"\"testo\".indexOf(a, b)", "testo", "indexOf", {"a", "b"}, "ab"},
    };
    for (const auto& c : cases) {
        SwfWriter w(200, 100, 10, 6);
        w.RectShape(1, {0, 0, 10, 10}, kRed);
        w.Sprite(2, 1, 1, 0);
        w.Export(2, "simbolo");
        w.PlaceEx(1, 2, "clip");
        W a;
        a.Set("testo", std::string("abcabc"));
        a.Append(Tracer("a", 1, "simbolo")).Append(Tracer("b", 2, "copia")).Append(Tracer("c", 3, "terza"));
        a.Set("ordine", std::string(""));
        PushVariables(a, c.args).Push({std::string(c.object)}).Op(0x1C).Push({std::string(c.method)}).Op(0x52).Op(0x17);
        a.Op(0x07);
        w.Actions(Ended(a));
        w.ShowFrame();
        Scena s(w.Bytes());
        EXPECT_EQ(s.Var("ordine"), c.asked) << c.call;
    }
}

}  // namespace
}  // namespace vek::player::test
