// The action machine: Flash 4 and Flash 5/6 actions on stand-in clips (operators,
// branches, names and paths, the timeline and property actions, functions, objects,
// Math and String), its limits, and movies whose actions run as frames come, send
// FSCommands to their host, and are logged for what the engine leaves out.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "player/flash/FlashFixture.h"
#include "player/flash/FlashScena.h"
#include "player/flash/SwfActionWriter.h"
#include "player/flash/SwfScriptFakes.h"
#include "player/flash/SwfScriptMachine.h"
#include "player/flash/SwfWriter.h"
#include "player/flash/ScriptClocks.h"
#include "platform/player/flash/SwfPlayback.h"

namespace vek::player::test {
namespace {

using W = SwfActionWriter;

// The movies' tests log and hear FSCommands; the machine's own tests need no window.
struct FlashAzioniTest : FlashFixture {
    std::vector<std::string> log;
    std::vector<std::pair<std::string, std::string>> commands;
    void SetUp() override {
        FlashFixture::SetUp();
        SetFlashLog([this](const std::string& line) { log.push_back(line); });
        flash->OnFSCommand = [this](const std::string& c, const std::string& a) { commands.emplace_back(c, a); };
    }
    void TearDown() override { SetFlashLog(nullptr); }
    std::size_t LogLinesWith(const std::string& text) const {
        return static_cast<std::size_t>(
            std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
};

struct Case {
    const char* what;
    int version;
    std::function<void(W&)> code;
    std::string expected;
};

TEST_F(FlashAzioniTest, OperatorsOfFlash4AndFlash5) {
    const Case cases[] = {
        {"add", 4, [](W& w) { w.Push({2.0, 3.0}).Op(0x0A); }, "5"},
        {"subtract", 4, [](W& w) { w.Push({10.0, 4.0}).Op(0x0B); }, "6"},
        {"multiply", 4, [](W& w) { w.Push({6.0, 7.0}).Op(0x0C); }, "42"},
        {"divide", 4, [](W& w) { w.Push({7.0, 2.0}).Op(0x0D); }, "3.5"},
        {"divide by zero, Flash 4", 4, [](W& w) { w.Push({7.0, 0.0}).Op(0x0D); }, "#ERROR#"},
        {"divide by zero, Flash 5", 5, [](W& w) { w.Push({1.0, 0.0}).Op(0x0D); }, "Infinity"},
        {"equals gives 1", 4, [](W& w) { w.Push({3.0, 3.0}).Op(0x0E); }, "1"},
        {"less", 4, [](W& w) { w.Push({2.0, 3.0}).Op(0x0F); }, "1"},
        {"and", 4, [](W& w) { w.Push({1.0, 0.0}).Op(0x10); }, "0"},
        {"or", 4, [](W& w) { w.Push({1.0, 0.0}).Op(0x11); }, "1"},
        {"not", 4, [](W& w) { w.Push({0.0}).Op(0x12); }, "1"},
        {"text that is no number counts 0", 4, [](W& w) { w.Push({std::string("abc"), 1.0}).Op(0x0A); }, "1"},
        {"string add", 4, [](W& w) { w.Push({std::string("ab"), std::string("cd")}).Op(0x21); }, "abcd"},
        {"string equals", 4, [](W& w) { w.Push({std::string("ab"), std::string("ab")}).Op(0x13); }, "1"},
        {"string less", 4, [](W& w) { w.Push({std::string("abc"), std::string("abd")}).Op(0x29); }, "1"},
        {"string extract", 4, [](W& w) { w.Push({std::string("abcdef"), 2.0, 3.0}).Op(0x15); }, "bcd"},
        {"string length of Windows-1252 text", 4, [](W& w) { w.Push({std::string("citt\xE0")}).Op(0x14); }, "5"},
        {"to integer", 4, [](W& w) { w.Push({-3.7}).Op(0x18); }, "-3"},
        {"char to ascii", 4, [](W& w) { w.Push({std::string("A")}).Op(0x32); }, "65"},
        {"ascii to char, Windows-1252", 4, [](W& w) { w.Push({224.0}).Op(0x33); }, "\xC3\xA0"},
        {"add2 of number and text", 6, [](W& w) { w.Push({1.0, std::string("2")}).Op(0x47); }, "12"},
        {"add2 of numbers", 6, [](W& w) { w.Push({1.0, 2.0}).Op(0x47); }, "3"},
        {"equals2 converts", 6, [](W& w) { w.Push({std::string("5"), 5.0}).Op(0x49); }, "true"},
        {"strict equals does not", 6, [](W& w) { w.Push({std::string("5"), 5.0}).Op(0x66); }, "false"},
        {"null equals undefined", 6, [](W& w) { w.Push({Null{}, Undefined{}}).Op(0x49); }, "true"},
        {"less2 of texts", 6, [](W& w) { w.Push({std::string("b"), std::string("a")}).Op(0x48); }, "false"},
        {"greater", 6, [](W& w) { w.Push({3.0, 2.0}).Op(0x67); }, "true"},
        {"modulo", 6, [](W& w) { w.Push({7.0, 3.0}).Op(0x3F); }, "1"},
        {"bit and", 6, [](W& w) { w.Push({6, 3}).Op(0x60); }, "2"},
        {"bit or", 6, [](W& w) { w.Push({6, 3}).Op(0x61); }, "7"},
        {"bit xor", 6, [](W& w) { w.Push({6, 3}).Op(0x62); }, "5"},
        {"shift left", 6, [](W& w) { w.Push({1, 4}).Op(0x63); }, "16"},
        {"shift right", 6, [](W& w) { w.Push({-16, 2}).Op(0x64); }, "-4"},
        {"shift right unsigned", 6, [](W& w) { w.Push({-1, 28}).Op(0x65); }, "15"},
        {"hexadecimal text to number", 6, [](W& w) { w.Push({std::string("0x1A")}).Op(0x4A); }, "26"},
        {"text that is no number", 6, [](W& w) { w.Push({std::string("x")}).Op(0x4A); }, "NaN"},
        {"fifteen digits", 6, [](W& w) { w.Push({0.1, 0.2}).Op(0x47); }, "0.3"},
        {"a third", 6, [](W& w) { w.Push({1.0, 3.0}).Op(0x0D); }, "0.333333333333333"},
        {"exponent", 6, [](W& w) { w.Push({1e21}).Op(0x4B); }, "1e+21"},
        {"small exponent", 6, [](W& w) { w.Push({1e-7}).Op(0x4B); }, "1e-7"},
        {"type of text", 6, [](W& w) { w.Push({std::string("abc")}).Op(0x44); }, "string"},
        {"type of a clip", 6, [](W& w) { w.Get("clip").Op(0x44); }, "movieclip"},
        {"increment", 6, [](W& w) { w.Push({41.0}).Op(0x50); }, "42"},
        {"string length of UTF-8 text", 6, [](W& w) { w.Push({std::string("citt\xC3\xA0")}).Op(0x14); }, "5"},
        {"not of a text before Flash 7", 5, [](W& w) { w.Push({std::string("abc")}).Op(0x12); }, "true"},
        {"undefined as text, Flash 6", 6, [](W& w) { w.Push({Undefined{}}).Op(0x4B); }, ""},
        {"undefined as text, Flash 7", 7, [](W& w) { w.Push({Undefined{}}).Op(0x4B); }, "undefined"},
        {"target path of a clip", 6, [](W& w) { w.Get("clip").Op(0x45); }, "_level0.clip"},
    };
    for (const auto& c : cases) EXPECT_EQ(Result(c.version, c.code), c.expected) << c.what;
}

TEST_F(FlashAzioniTest, LoopsBranchesAndJumps) {
    Machine m(5);
    W sum;
    sum.Set("i", 1.0).Set("somma", 0.0);
    sum.Mark("inizio").Get("i").Push({10.0}).Op(0x67).If("fine");
    sum.Push({std::string("somma")}).Get("somma").Get("i").Op(0x47).Op(0x1D);
    sum.Push({std::string("i")}).Get("i").Op(0x50).Op(0x1D).Jump("inizio");
    sum.Mark("fine");
    m.Run(sum);
    EXPECT_EQ(m.Var("somma"), "55");
    EXPECT_EQ(m.Var("i"), "11");

    // A branch not taken runs none of its actions; the one taken runs all of its own.
    for (const bool skip : {true, false}) {
        Machine n(5);
        W w;
        w.Push({skip}).If("dopo");
        w.GetUrl("FSCommand:ramo", "").Set("ramo", 1.0).Op(0x07);
        w.Mark("dopo").Set("dopo", 1.0);
        n.Run(w);
        EXPECT_EQ(n.host.urls.size(), skip ? 0u : 1u);
        EXPECT_EQ(n.Var("ramo"), skip ? "" : "1");
        EXPECT_EQ(n.root->calls.size(), skip ? 0u : 1u) << "the stop";
        EXPECT_EQ(n.Var("dopo"), "1");
    }
}

TEST_F(FlashAzioniTest, VariablesAndPaths) {
    ExpectPathsMeet({
        {"", "/clip:a", "_root.clip.a"},
        {"", "_root.clip.inner.b", "/clip/inner:b"},
        {"inner", "_parent.c", "clip.c"},
        {"inner", "../:d", "/clip:d"},
        {"inner", "/:e", "e"},
        {"", "clip/inner:f", "clip.inner.f"},
        {"clip", "g", "clip.g"},
        {"clip", "_root.h", "h"},
    });
}

TEST_F(FlashAzioniTest, NamesFoldCaseBeforeFlash7) {
    for (const int version : {6, 7}) {
        Machine m(version);
        m.Run(W().Set("Contatore", 1.0).Get("contatore").SetTop("letto"));
        EXPECT_EQ(m.Var("letto"), version == 6 ? "1" : "undefined") << version;
    }
}

TEST_F(FlashAzioniTest, TellTargetAndTheTimelineActions) {
    Machine m(4);
    m.root->labels["fine"] = 8;
    m.clip->labels["su"] = 2;
    W w;
    w.SetTarget("/clip").Op(0x07).GotoFrame(3).Op(0x04).SetTarget("").Op(0x06);
    w.Get("clip").Op(0x20).Op(0x05).SetTarget("");
    w.Push({std::string("fine")}).GotoFrame2(true);
    w.Push({std::string("/clip:su")}).GotoFrame2(false);
    w.Push({std::string("/clip:5")}).GotoFrame2(true);
    w.SetTarget("/nessuno").Op(0x07).SetTarget("");
    m.Run(w);
    EXPECT_EQ(m.clip->calls, (std::vector<std::string>{"stop", "goto 3 stop", "next", "prev", "goto 2 stop", "goto 4 play"}));
    // The last tellTarget names no clip: as in Flash 4 to 6, its stop acts on none.
    EXPECT_EQ(m.root->calls, (std::vector<std::string>{"play", "goto 8 play"}));
}

TEST_F(FlashAzioniTest, PropertiesCloneDragTimeAndDice) {
    Machine m(4);
    m.root->frame_actions[2] = {Code(W().Set("chiamato", 1.0))};
    W w;
    w.Push({std::string("/clip"), 0.0, 42.0}).Op(0x23);  // _x = 42
    w.Push({std::string("x")}).Push({std::string("/clip"), 0.0}).Op(0x22).Op(0x1D);
    w.Push({std::string("f")}).Push({std::string("/clip"), 4.0}).Op(0x22).Op(0x1D);
    w.Push({std::string("/clip"), std::string("copia"), 16390.0}).Op(0x24);
    w.Push({std::string("/clip/inner")}).Op(0x25);
    w.Push({0.0, 1.0, std::string("/clip")}).Op(0x27);
    w.Push({10.0, 20.0, 30.0, 40.0, 1.0, 0.0, std::string("inner")}).SetTarget("clip").Op(0x27).SetTarget("");
    w.Op(0x28);
    w.Push({std::string("t")}).Op(0x34).Op(0x1D);
    w.Push({std::string("n")}).Push({10.0}).Op(0x30).Op(0x1D);
    w.Push({std::string("3")}).Raw(0x9E, {});
    w.Trace("ciao").Op(0x09);
    m.Run(w);
    EXPECT_EQ(m.clip->properties[0], 42);
    EXPECT_EQ(m.Var("x"), "42");
    EXPECT_EQ(m.Var("f"), "1") << "_currentframe counts from 1";
    EXPECT_EQ(m.clip->calls, (std::vector<std::string>{"duplicate copia 6"}));
    EXPECT_EQ(m.inner->calls, (std::vector<std::string>{"remove"}));
    EXPECT_EQ(m.host.drags, (std::vector<std::string>{"clip lock", "inner bounded", "end"}));
    EXPECT_EQ(m.Var("t"), "1234");
    EXPECT_EQ(m.Var("n"), "5");
    EXPECT_EQ(m.Var("chiamato"), "1") << "Call runs another frame's actions";
    EXPECT_EQ(m.host.traces, std::vector<std::string>{"ciao"});
    EXPECT_EQ(m.host.stop_sounds, 1);
}

TEST_F(FlashAzioniTest, WaitForFrameSkipsWhatAFrameNotThereGuards) {
    Machine m(4);  // ten frames, read whole: every frame up to 16000 counts as there
    W w;
    w.WaitForFrame(16000, 1).Set("c", 1.0);
    w.WaitForFrame(16001, 2).Set("a", 1.0).Set("b", 1.0);  // a set is two actions: the push and the set
    m.Run(w);
    EXPECT_EQ(m.Var("c"), "1");
    EXPECT_EQ(m.Var("a"), "");
    EXPECT_EQ(m.Var("b"), "1");
}

TEST_F(FlashAzioniTest, UrlsGoToTheHost) {
    Machine m(5);
    m.Run(W().GetUrl("FSCommand:apri", "capitolo 3").Push({std::string("http://example.org/"), std::string("_blank")}).GetUrl2());
    EXPECT_EQ(m.host.urls, (std::vector<std::string>{"FSCommand:apri | capitolo 3", "http://example.org/ | _blank"}));
}

TEST_F(FlashAzioniTest, FunctionsLocalsAndReturn) {
    Machine m(5);
    W w;
    w.DefineFunction("somma", {"a", "b"}, W().Get("a").Get("b").Op(0x47).Op(0x3E));
    w.Push({std::string("s")}).Push({3.0, 2.0, 2, std::string("somma")}).Op(0x3D).Op(0x1D);
    // Locals stay in the call; a plain set reaches the timeline the function is on.
    w.DefineFunction("f", {}, W().Push({std::string("locale"), 1.0}).Op(0x3C).Set("globale", 2.0));
    w.Push({0, std::string("f")}).Op(0x3D).Op(0x17);
    // Recursion: 10!
    W fact;
    fact.Get("n").Push({1.0}).Op(0x67).If("ricorri").Push({1.0}).Op(0x3E);
    fact.Mark("ricorri").Get("n").Get("n").Op(0x51).Push({1, std::string("fatt")}).Op(0x3D).Op(0x0C).Op(0x3E);
    w.DefineFunction("fatt", {"n"}, fact);
    w.Push({std::string("f10")}).Push({10.0, 1, std::string("fatt")}).Op(0x3D).Op(0x1D);
    // A closure keeps its maker's locals.
    W maker;
    maker.Push({std::string("k"), 0.0}).Op(0x3C);
    maker.DefineFunction("", {}, W().Push({std::string("k")}).Get("k").Op(0x50).Op(0x1D).Get("k").Op(0x3E)).Op(0x3E);
    w.DefineFunction("contatore", {}, maker);
    w.Push({std::string("conta")}).Push({0, std::string("contatore")}).Op(0x3D).Op(0x1D);
    w.Push({0}).Get("conta").Push({Undefined{}}).Op(0x52).Op(0x17);
    w.Push({std::string("due")}).Push({0}).Get("conta").Push({Undefined{}}).Op(0x52).Op(0x1D);
    m.Run(w);
    EXPECT_EQ(m.Var("s"), "5");
    EXPECT_EQ(m.Var("locale"), "");
    EXPECT_EQ(m.Var("globale"), "2");
    EXPECT_EQ(m.Var("f10"), "3628800");
    EXPECT_EQ(m.Var("due"), "2");
    EXPECT_TRUE(m.host.reports.empty());
}

TEST_F(FlashAzioniTest, ObjectsArraysAndClasses) {
    Machine m(6);
    W w;
    // {n: 5, leggi: function () { return this.n; }}
    w.Push({std::string("o"), std::string("n"), 5.0, std::string("leggi")});
    w.DefineFunction("", {}, W().Push({std::string("this")}).Op(0x1C).Push({std::string("n")}).Op(0x4E).Op(0x3E));
    w.Push({2}).Op(0x43).Op(0x1D);
    w.Push({std::string("letto")}).Push({0}).Get("o").Push({std::string("leggi")}).Op(0x52).Op(0x1D);
    // [1, 2, 3] and push(4), join("-"), length
    w.Push({std::string("a")}).Push({3.0, 2.0, 1.0, 3}).Op(0x42).Op(0x1D);
    w.Push({4.0, 1}).Get("a").Push({std::string("push")}).Op(0x52).Op(0x17);
    w.Push({std::string("unito")}).Push({std::string("-"), 1}).Get("a").Push({std::string("join")}).Op(0x52).Op(0x1D);
    w.Push({std::string("quanti")}).Get("a").Push({std::string("length")}).Op(0x4E).Op(0x1D);
    // new Array(3), then an element past its end
    w.Push({std::string("v")}).Push({3.0, 1, std::string("Array")}).Op(0x40).Op(0x1D);
    w.Get("v").Push({std::string("5"), 1.0}).Op(0x4F);
    w.Push({std::string("lungo")}).Get("v").Push({std::string("length")}).Op(0x4E).Op(0x1D);
    // function Punto(x) { this.x = x; }  Punto.prototype.doppio = function () { return this.x * 2; }
    w.DefineFunction("Punto", {"x"}, W().Push({std::string("this")}).Op(0x1C).Push({std::string("x")}).Get("x").Op(0x4F));
    w.Get("Punto").Push({std::string("prototype")}).Op(0x4E).Push({std::string("doppio")});
    w.DefineFunction("", {}, W().Push({std::string("this")}).Op(0x1C).Push({std::string("x")}).Op(0x4E).Push({2.0}).Op(0x0C).Op(0x3E));
    w.Op(0x4F);
    w.Push({std::string("p")}).Push({21.0, 1, std::string("Punto")}).Op(0x40).Op(0x1D);
    w.Push({std::string("d")}).Push({0}).Get("p").Push({std::string("doppio")}).Op(0x52).Op(0x1D);
    // Enumerate: the names of o, counted.
    w.Set("nomi", 0.0).Get("o").Op(0x55);
    w.Mark("ancora").StoreRegister(0).Push({Null{}}).Op(0x49).If("fatto");
    w.Push({std::string("nomi")}).Get("nomi").Op(0x50).Op(0x1D).Jump("ancora");
    w.Mark("fatto");
    m.Run(w);
    EXPECT_EQ(m.Var("letto"), "5");
    EXPECT_EQ(m.Var("unito"), "1-2-3-4");
    EXPECT_EQ(m.Var("quanti"), "4");
    EXPECT_EQ(m.Var("lungo"), "6");
    EXPECT_EQ(m.Var("d"), "42");
    EXPECT_EQ(m.Var("nomi"), "2");
    EXPECT_EQ(m.Var("a"), "1,2,3,4");
}

// obj.method(args) as the compiler writes it: the arguments last first, their count,
// the object, the method's name.

TEST_F(FlashAzioniTest, MathStringAndClipMethods) {
    const Case cases[] = {
        {"Math.max", 6, [](W& w) { CallOn(w, "Math", "max", {7.0, 3.0}, 2); }, "7"},
        {"Math.floor", 6, [](W& w) { CallOn(w, "Math", "floor", {-2.5}, 1); }, "-3"},
        {"Math.round", 6, [](W& w) { CallOn(w, "Math", "round", {2.5}, 1); }, "3"},
        {"Math.sqrt", 6, [](W& w) { CallOn(w, "Math", "sqrt", {16.0}, 1); }, "4"},
        {"Math.PI", 6, [](W& w) { w.Get("Math").Push({std::string("PI")}).Op(0x4E); }, "3.14159265358979"},
        {"toUpperCase", 6, [](W& w) { w.Set("s", std::string("citt\xC3\xA0")); CallOn(w, "s", "toUpperCase", {}, 0); }, "CITT\xC3\x80"},
        {"indexOf", 6, [](W& w) { w.Set("s", std::string("abcabc")); CallOn(w, "s", "indexOf", {3.0, std::string("c")}, 2); }, "5"},
        {"substr from the end", 6, [](W& w) { w.Set("s", std::string("abcdef")); CallOn(w, "s", "substr", {2.0, -3.0}, 2); }, "de"},
        {"charAt", 6, [](W& w) { w.Set("s", std::string("abc")); CallOn(w, "s", "charAt", {1.0}, 1); }, "b"},
        {"split", 6, [](W& w) {
             w.Set("s", std::string("a,b,c"));
             CallOn(w, "s", "split", {std::string(",")}, 1);
             w.Push({std::string("length")}).Op(0x4E);
         }, "3"},
        {"length", 6, [](W& w) { w.Set("s", std::string("abc")).Get("s").Push({std::string("length")}).Op(0x4E); }, "3"},
        {"String.fromCharCode", 6, [](W& w) { CallOn(w, "String", "fromCharCode", {105.0, 72.0}, 2); }, "Hi"},
        {"parseInt", 6, [](W& w) { w.Push({std::string("42px"), 1, std::string("parseInt")}).Op(0x3D); }, "42"},
        {"a clip's frame", 6, [](W& w) { w.Get("clip").Push({std::string("_currentframe")}).Op(0x4E); }, "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(Result(c.version, c.code), c.expected) << c.what;

    Machine m(6);
    m.clip->labels["fine"] = 6;
    W w;
    CallOn(w, "clip", "gotoAndStop", {std::string("fine")}, 1);
    CallOn(w, "clip", "gotoAndPlay", {3.0}, 1);
    CallOn(w, "clip", "stop", {}, 0);
    CallOn(w, "clip", "duplicateMovieClip", {4.0, std::string("doppio")}, 2);
    m.Run(w);
    EXPECT_EQ(m.clip->calls, (std::vector<std::string>{"goto 6 stop", "goto 2 play", "stop", "duplicate doppio 4"}));
}

TEST_F(FlashAzioniTest, AnEndlessLoopSpendsTheFramesBudgetAndStops) {
    Machine m(5);
    const double start = m.clock_ms;
    m.Run(W().Mark("sempre").Set("giri", 1.0).Jump("sempre"));
    m.Run(W().Set("dopo", 1.0));
    // The test clock moves a millisecond a reading: the frame's time stopped the loop at
    // its first reading past it, long before the backstop of units would have.
    EXPECT_GE(m.clock_ms - start, kSwfFrameTimeMs);
    EXPECT_LT(m.clock_ms - start, kSwfFrameTimeMs + 10);
    ASSERT_FALSE(m.host.reports.empty());
    for (const auto& r : m.host.reports) EXPECT_EQ(r, "budget");
    EXPECT_EQ(m.Var("dopo"), "") << "nothing more runs in the frame";
    m.machine.SetBudget(kSwfActionBudget);
    m.Run(W().Set("dopo", 1.0));
    EXPECT_EQ(m.Var("dopo"), "1") << "the next frame runs again";
}

TEST_F(FlashAzioniTest, CapsStopTheBlockThatPassesThem) {
    const struct {
        const char* what;
        std::function<void(W&)> code;
        const char* report;
        bool halts = false;  // the movie runs no more actions, as Flash's after too deep a recursion
    } cases[] = {
        {"a stack that grows", [](W& w) { w.Mark("a").Push({1.0}).Jump("a"); }, "pila"},
        {"a text that doubles", [](W& w) {
             w.Set("s", std::string("x")).Mark("a").Push({std::string("s")}).Get("s").Get("s").Op(0x21).Op(0x1D).Jump("a");
         }, "testo"},
        {"a function that calls itself", [](W& w) {
             w.DefineFunction("f", {}, W().Push({0, std::string("f")}).Op(0x3D));
             w.Push({0, std::string("f")}).Op(0x3D);
         }, "chiamate", true},
    };
    for (const auto& c : cases) {
        Machine m(6);
        W w;
        c.code(w);
        m.Run(w);
        EXPECT_EQ(m.host.reports, std::vector<std::string>{c.report}) << c.what;
        m.machine.SetBudget(kSwfActionBudget);
        m.Run(W().Set("dopo", 1.0));
        EXPECT_EQ(m.Var("dopo"), c.halts ? "" : "1") << c.what << ": the next block runs, or none does";
    }
}

TEST_F(FlashAzioniTest, DamagedBlocksEndWhereTheyBreak) {
    // Each block sets "prima", then holds the damage, then a stop: what comes before the
    // damage runs, a record that claims more than the block holds ends the block there, a
    // record whole in length but short of its fields is read as far as it goes and the
    // block goes on, and an action the machine leaves out is passed over.
    enum class Stop { Runs, Cut };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> damage;
        Stop stop;
    };
    const Case cases[] = {
        {"a push longer than the block", {0x96, 0xFF, 0x00, 0x00, 'a'}, Stop::Cut},
        {"an integer cut short", {0x96, 0x02, 0x00, 0x07, 0x01}, Stop::Runs},
        {"a jump far out of the block", {0x99, 0x00, 0x80, 0x07}, Stop::Cut},
        {"a jump whole, to far past the block", {0x99, 0x02, 0x00, 0x00, 0x7F}, Stop::Cut},
        {"an if without its field", {0x9D}, Stop::Cut},
        {"a constant with no pool, then a call", {0x96, 0x01, 0x00, 0x09, 0x3D}, Stop::Runs},
        {"an action the machine leaves out", {0x8E, 0x02, 0x00, 0x00, 0x00}, Stop::Runs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m(6);
        auto bytes = W().Set("prima", 1.0).Bytes();
        bytes.insert(bytes.end(), c.damage.begin(), c.damage.end());
        bytes.push_back(0x07);  // stop
        m.machine.Run({std::make_shared<const std::vector<std::uint8_t>>(bytes)}, m.root);
        EXPECT_EQ(m.Var("prima"), "1") << "what comes before the damage runs";
        EXPECT_EQ(m.root->playing, c.stop == Stop::Cut) << "the stop after the damage";
        // The machine is whole after it: the next block runs in full.
        m.Run(W().Set("dopo", 1.0));
        EXPECT_EQ(m.Var("dopo"), "1");
    }
    Machine m(6);
    auto bytes = W().Raw(0x8E, {0, 0}).Set("dopo", 1.0).Bytes();
    m.machine.Run({std::make_shared<const std::vector<std::uint8_t>>(bytes)}, m.root);
    EXPECT_EQ(m.Var("dopo"), "1") << "an action left out is passed over";
}

// ---- movies ----

std::vector<std::uint8_t> CountingMovie() {
    // Five frames, each adding one to "contatore" the Flash 4 way; the last one stops.
    SwfWriter w(100, 100, 10, 4);
    for (int f = 0; f < 5; ++f) {
        W a;
        a.Push({std::string("contatore")}).Get("contatore").Push({1.0}).Op(0x0A).Op(0x1D);
        if (f == 4) a.Op(0x07);
        w.Actions(a.Bytes());
        w.ShowFrame();
    }
    return w.Bytes();
}

TEST_F(FlashAzioniTest, ObjectsNothingReachesAreFreedAndTheOthersKept) {
    W garbage;  // three thousand objects a frame (an object and an array each time), each dropped at once
    garbage.Set("i", 0.0).Mark("su").Get("i").Push({1500.0}).Op(0x48).Op(0x12).If("fuori");
    garbage.Push({std::string("t")}).Push({0, std::string("Object")}).Op(0x40).Op(0x1D);
    garbage.Get("t").Push({std::string("a")}).Get("i").Push({1}).Op(0x42).Op(0x4F);
    garbage.Push({std::string("i")}).Get("i").Op(0x50).Op(0x1D).Jump("su").Mark("fuori");
    W keep;  // one kept a frame, in an array on the main timeline
    keep.Get("tenuti").Push({Undefined{}}).Op(0x49).Op(0x12).If("c'e");
    keep.Push({std::string("tenuti"), 0}).Op(0x42).Op(0x1D).Mark("c'e");
    keep.Push({std::string("n"), 7.0, 1}).Op(0x43).Push({1}).Get("tenuti").Push({std::string("push")}).Op(0x52).Op(0x17);
    keep.Push({std::string("r")}).Push({0}).Get("leggi").Push({Undefined{}}).Op(0x52).Op(0x1D);
    W maker;  // a function whose locals only a closure reaches
    maker.Push({std::string("scatola"), std::string("v"), 5.0, 1}).Op(0x43).Op(0x3C);
    maker.DefineFunction("", {}, W().Get("scatola").Push({std::string("v")}).Op(0x4E).Op(0x3E)).Op(0x3E);
    SwfWriter w(100, 100, 10, 6);
    W first;
    first.DefineFunction("fabbrica", {}, maker).Push({std::string("leggi")}).Push({0, std::string("fabbrica")}).Op(0x3D).Op(0x1D);
    w.Actions(first.Bytes());
    w.Actions(garbage.Bytes());
    w.Actions(keep.Bytes());
    w.ShowFrame();
    w.Actions(garbage.Bytes());
    w.Actions(keep.Bytes());
    w.ShowFrame();
    NullReporter reporter;
    const auto bytes = w.Bytes();
    SwfPlayback playback;
    playback.SetScriptClock(TestClock());
    playback.Load(ReadSwf(bytes.data(), bytes.size(), reporter));
    std::size_t most = 0;
    for (int tick = 0; tick < 20; ++tick) {
        playback.Advance();
        most = std::max(most, playback.MachinePtr()->Heap().Count());
    }
    EXPECT_LT(most, 20000u) << "sixty thousand made, and no more than a few frames' worth alive";
    EXPECT_EQ(playback.VariableText("tenuti.length"), "21");
    EXPECT_EQ(playback.VariableText("tenuti.0.n"), "7");
    EXPECT_EQ(playback.VariableText("r"), "5") << "the closure's locals were kept";
}

TEST_F(FlashAzioniTest, ASpritesInitActionsRunOnceBeforeTheFramesOwn) {
    SwfWriter w(100, 100, 10, 6);
    auto init = W().Push({std::string("volte")}).Get("volte").Op(0x50).Op(0x1D).Set("prima", 1.0).Bytes();
    init.push_back(0);
    init.insert(init.begin(), {2, 0});  // for sprite 2
    w.RawTag(59, init);
    w.Actions(W().Push({std::string("vista")}).Get("prima").Op(0x1D).Bytes());
    w.ShowFrame();
    w.ShowFrame();
    NullReporter reporter;
    const auto bytes = w.Bytes();
    SwfPlayback playback;
    playback.SetScriptClock(TestClock());
    playback.Load(ReadSwf(bytes.data(), bytes.size(), reporter));
    for (int i = 0; i < 6; ++i) playback.Advance();
    EXPECT_EQ(playback.VariableText("volte"), "1");
    EXPECT_EQ(playback.VariableText("vista"), "1");
}

TEST_F(FlashAzioniTest, FrameActionsRunAsThePlayerReachesEachFrame) {
    NullReporter reporter;
    const auto bytes = CountingMovie();
    SwfPlayback playback;
    playback.SetScriptClock(TestClock());
    playback.Load(ReadSwf(bytes.data(), bytes.size(), reporter));
    EXPECT_EQ(playback.VariableText("contatore"), "1");
    playback.Advance();
    playback.Advance();
    EXPECT_EQ(playback.VariableText("contatore"), "3");
    for (int i = 0; i < 5; ++i) playback.Advance();
    EXPECT_EQ(playback.VariableText("contatore"), "5");
    EXPECT_EQ(playback.Frame(), 4);
    EXPECT_FALSE(playback.Playing());
    playback.Goto(1);
    EXPECT_EQ(playback.VariableText("contatore"), "6") << "a go-to runs the frame's actions";
}


TEST_F(FlashAzioniTest, FsCommandsReachTheHostAndOtherUrlsAreLoggedNotOpened) {
    SwfWriter w(100, 100, 10, 5);
    w.ShowFrame();
    w.Actions(W().GetUrl("FSCommand:apri", "capitolo 3").GetUrl("http://example.org/", "_blank")
                  .Push({std::string("fscommand:chiudi"), std::string("")}).GetUrl2().Op(0x07).Bytes());
    w.ShowFrame();
    Load(w.Bytes());
    EXPECT_TRUE(commands.empty()) << "frame 0 sends nothing";
    driver.AdvanceClock(100);
    driver.Pump();
    EXPECT_EQ(commands, (std::vector<std::pair<std::string, std::string>>{{"apri", "capitolo 3"}, {"chiudi", ""}}));
    EXPECT_EQ(LogLinesWith("http://example.org/"), 1u);
    flash->OnFSCommand = nullptr;
    flash->GotoFrame(0);
    flash->GotoFrame(1);
    driver.Pump();
    EXPECT_EQ(commands.size(), 2u) << "a host without a handler ignores them";
}

TEST_F(FlashAzioniTest, AnFsCommandThroughGetUrl2ReachesTheHostWhateverItsFlags) {
    // fscommand(comando, argomenti) of expressions, as GetURL2 with each flag byte Flash's
    // tool writes: none, a clip as target, variables, both, each with and without a
    // method. Flash looks for the prefix before the flags: none of them is a load.
    for (const std::uint8_t flags : {0x00, 0x40, 0x80, 0xC0, 0x01, 0x42, 0x81, 0xC2}) {
        W a;
        a.Push({std::string("FSCommand:quit"), std::string("")}).Raw(0x9A, {flags});
        a.Push({std::string("fscommand:apri"), std::string("capitolo 3")}).Raw(0x9A, {flags});
        SwfWriter w(100, 100, 10, 6);
        w.Actions(Ended(a.Op(0x07)));
        w.ShowFrame();
        Scena s(w.Bytes());
        EXPECT_EQ(s.commands, (std::vector<std::pair<std::string, std::string>>{{"quit", ""}, {"apri", "capitolo 3"}}))
            << int(flags);
        EXPECT_TRUE(s.log.empty()) << int(flags) << ": " << (s.log.empty() ? "" : s.log.front());
    }
}

TEST_F(FlashAzioniTest, WhatTheEngineLeavesOutIsLoggedOncePerMovie) {
    SwfWriter w(100, 100, 10, 6);
    w.RawTag(60, {1, 0, 0, 0});  // a video stream
    w.Actions(W().Raw(0x8E, {0, 0}).Set("dopo", 1.0).Bytes());
    w.ShowFrame();
    w.ShowFrame();
    Load(w.Bytes());
    driver.AdvanceClock(500);
    ASSERT_EQ(LogLinesWith("non gestiti"), 1u);
    const std::string& line = log.front();
    EXPECT_NE(line.find("60"), std::string::npos) << line;
    EXPECT_NE(line.find("0x8E"), std::string::npos) << line;
    Load(w.Bytes());
    EXPECT_EQ(LogLinesWith("non gestiti"), 2u) << "once for each movie loaded";
}

TEST_F(FlashAzioniTest, AMovieThatLoopsForeverIsLoggedAndGoesOn) {
    SwfWriter w(100, 100, 10, 5);
    w.Actions(W().Mark("sempre").Jump("sempre").Bytes());
    w.ShowFrame();
    w.Actions(W().Set("secondo", 1.0).Bytes());
    w.ShowFrame();
    w.ShowFrame();
    const auto start = std::chrono::steady_clock::now();
    Load(w.Bytes());
    driver.AdvanceClock(100);
    EXPECT_EQ(flash->FrameNum(), 1);
    driver.AdvanceClock(300);  // through frame 0 and its loop again
    EXPECT_EQ(flash->FrameNum(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(LogLinesWith("azioni in un fotogramma"), 1u);
}

}  // namespace
}  // namespace vek::player::test
