// The action machine on what movies made by other tools do to it: comparators that answer
// anything, numbers that cannot be integers where integers are read, natives on long
// texts, scripts that fill memory, exceptions from deep inside, and scripts that run long
// or never end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <sstream>

#include "CpuTime.h"
#include "player/flash/FlashScript.h"
#include "player/flash/SwfActionWriter.h"
#include "player/flash/SwfScriptMachine.h"
#include "player/flash/SwfWriter.h"
#include "player/flash/ScriptClocks.h"
#include "platform/base/Reporter.h"
#include "platform/player/flash/SwfPlayback.h"
#include "platform/player/flash/SwfRenderer.h"
#include "platform/player/flash/SwfSounds.h"

namespace vek::player::test {
namespace {

using W = SwfActionWriter;

// The numbers of an array, in order.
std::vector<double> Numbers(Machine& m, const std::string& name) {
    const SwfValue v = m.machine.Evaluate(name, m.root);
    std::vector<double> out;
    if (v.type != SwfValue::Type::Object || !v.object->IsArray()) return out;
    for (std::size_t i = 0; i < v.object->Length(); ++i) out.push_back(m.machine.Convert().ToNumber(v.object->At(i)));
    return out;
}

// Sets `name` to `unit` doubled `doublings` times: a push holds no more than 64 KB.
W& Long(W& w, const std::string& name, const std::string& unit, int doublings) {
    w.Set(name, unit);
    for (int i = 0; i < doublings; ++i) w.Push({name}).Get(name).Get(name).Op(0x21).Op(0x1D);
    return w;
}

// A playback of a movie the writer made, its log kept; its scripts timed on
// `script_clock` (ms).
struct Played {
    explicit Played(const SwfWriter& w, std::function<double()> script_clock = TestClock()) {
        playback.OnLog = [this](const std::string& line) { log.push_back(line); };
        playback.SetScriptClock(std::move(script_clock));
        const auto bytes = w.Bytes();
        NullReporter reporter;
        playback.Load(ReadSwf(bytes.data(), bytes.size(), reporter));
    }
    std::size_t Logged(const std::string& text) const {
        return static_cast<std::size_t>(
            std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    SwfPlayback playback;
    std::vector<std::string> log;
};

TEST(FlashSicurezzaTest, SortStaysInItsRangeWhateverTheComparatorAnswers) {
    const struct {
        const char* what;
        std::function<void(W&)> body;  // the comparator's, of x and y
    } comparators[] = {
        {"a scrambled sequence", [](W& w) {
             w.Push({std::string("k")}).Get("k").Push({7.0}).Op(0x0C).Push({3.0}).Op(0x47).Push({11.0}).Op(0x3F).Op(0x1D);
             w.Get("k").Push({5.0}).Op(0x0B).Op(0x3E);
         }},
        {"always less", [](W& w) { w.Push({-1.0}).Op(0x3E); }},
        {"always more", [](W& w) { w.Push({1.0}).Op(0x3E); }},
        {"always equal", [](W& w) { w.Push({0.0}).Op(0x3E); }},
        {"not a number", [](W& w) { w.Push({std::string("x")}).Op(0x3E); }},
        {"nothing", [](W& w) { w.Op(0x3E); }},
        {"the order reversed", [](W& w) { w.Get("y").Get("x").Op(0x0B).Op(0x3E); }},
    };
    for (const std::size_t n : {20u, 21u, 33u, 257u, 1000u}) {
        for (const auto& c : comparators) {
            Machine m(6);
            SwfScriptObject* a = m.machine.NewArray();
            for (std::size_t i = 0; i < n; ++i) a->Push(SwfValue::Number(static_cast<double>(i)));
            m.root->Variables()->Set("a", SwfValue::Object(a));
            W body;
            c.body(body);
            W w;
            w.Set("k", 1.0).DefineFunction("confronta", {"x", "y"}, body);
            w.Get("confronta").Push({1}).Get("a").Push({std::string("sort")}).Op(0x52).Op(0x17);
            m.Run(w);
            auto sorted = Numbers(m, "a");
            ASSERT_EQ(sorted.size(), n) << c.what << " of " << n;
            if (std::string(c.what) == "the order reversed") {
                EXPECT_TRUE(std::is_sorted(sorted.rbegin(), sorted.rend())) << n;
            }
            if (std::string(c.what) == "always equal") {
                EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end())) << "equal elements keep their order, " << n;
            }
            std::sort(sorted.begin(), sorted.end());
            for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(sorted[i], static_cast<double>(i)) << c.what << " of " << n;
            EXPECT_TRUE(m.host.reports.empty()) << c.what;
        }
    }
}

TEST(FlashSicurezzaTest, SortOnOrdersByAFieldAndTextsByDefault) {
    Machine m(6);
    W w;
    for (const char* name : {"rosa", "albero", "mela"}) {
        w.Push({std::string("nome"), std::string(name), 1}).Op(0x43);
    }
    w.Push({3}).Op(0x42).SetTop("a");
    CallOn(w, "a", "sortOn", {std::string("nome")}, 1);
    w.Op(0x17);
    w.Get("a").Push({0}).Op(0x4E).Push({std::string("nome")}).Op(0x4E).SetTop("primo");
    w.Push({10.0, 9.0, 100.0, 3}).Op(0x42).SetTop("b");
    CallOn(w, "b", "sort", {}, 0);
    CallOn(w, "b", "join", {}, 0);
    w.SetTop("testi");
    m.Run(w);
    EXPECT_EQ(m.Var("primo"), "albero");
    EXPECT_EQ(m.Var("testi"), "10,100,9") << "without a comparator the elements sort as texts";
}

// The common shuffle of Flash 5 movies, `a.sort(function () { return random(3) - 1; })`,
// played as a movie on the player's own dice.
TEST(FlashSicurezzaTest, TheShuffleIdiomOfAFlash5MovieKeepsEveryElement) {
    W frame;
    for (int i = 0; i < 60; ++i) frame.Push({static_cast<double>(i)});
    frame.Push({60}).Op(0x42).SetTop("a");
    for (int round = 0; round < 20; ++round) {
        frame.DefineFunction("", {}, W().Push({3.0}).Op(0x30).Push({1.0}).Op(0x0B).Op(0x3E));
        frame.Push({1}).Get("a").Push({std::string("sort")}).Op(0x52).Op(0x17);
    }
    CallOn(frame, "a", "join", {}, 0);
    frame.SetTop("mescolato");
    SwfWriter w(100, 100, 12, 5);
    w.Actions(frame.Bytes());
    w.ShowFrame();
    Played played(w);
    std::vector<int> got;
    std::stringstream in(played.playback.VariableText("mescolato"));
    for (std::string part; std::getline(in, part, ',');) got.push_back(std::stoi(part));
    ASSERT_EQ(got.size(), 60u);
    EXPECT_FALSE(std::is_sorted(got.begin(), got.end())) << "the dice moved something";
    std::sort(got.begin(), got.end());
    for (int i = 0; i < 60; ++i) EXPECT_EQ(got[static_cast<std::size_t>(i)], i);
}

// Every place where a script's number becomes an integer, given numbers no integer holds.
TEST(FlashSicurezzaTest, NumbersThatNoIntegerHoldsAreReadAsFlashReadsThem) {
    const double kValues[] = {3e9, -3e9, NAN, INFINITY, -INFINITY, 2.7};
    using Site = std::function<std::string(Machine&, double)>;
    auto calls = [](Machine& m) {
        std::string out;
        for (const auto& c : m.clip->calls) out += (out.empty() ? "" : "; ") + c;
        return out;
    };
    auto method = [calls](const char* name, std::vector<PushValue> before) -> Site {
        return [=](Machine& m, double v) {
            W w;
            w.Push({v});
            for (auto it = before.rbegin(); it != before.rend(); ++it) w.Push({*it});
            w.Push({static_cast<int>(before.size()) + 1}).Get("clip").Push({std::string(name)}).Op(0x52).Op(0x17);
            m.Run(w);
            return calls(m);
        };
    };
    auto result = [](std::function<void(W&, double)> code) -> Site {
        return [=](Machine& m, double v) {
            W w;
            code(w, v);
            w.SetTop("r");
            m.Run(w);
            return m.Var("r");
        };
    };
    const struct {
        const char* site;
        Site run;
        std::vector<std::string> expected;  // for each of kValues
    } sites[] = {
        {"GotoFrame2", [calls](Machine& m, double v) {
             m.Run(W().SetTarget("clip").Push({v}).GotoFrame2(true));
             return calls(m);
         }, {"goto 9 play", "goto 0 play", "", "goto 9 play", "goto 0 play", "goto 1 play"}},
        {"GotoFrame2 of a frame text", [calls](Machine& m, double v) {
             m.Run(W().Push({std::string("/clip:") + SwfConvert::NumberToString(v)}).GotoFrame2(false));
             return calls(m);
         }, {"goto 9 stop", "goto 0 stop", "", "", "", "goto 1 stop"}},
        {"gotoAndPlay", method("gotoAndPlay", {}), {"goto 9 play", "goto 0 play", "", "goto 9 play", "goto 0 play", "goto 1 play"}},
        {"gotoAndStop", method("gotoAndStop", {}), {"goto 9 stop", "goto 0 stop", "", "goto 9 stop", "goto 0 stop", "goto 1 stop"}},
        {"swapDepths", method("swapDepths", {}), {"", "", "", "", "", "swap 2"}},
        {"duplicateMovieClip", method("duplicateMovieClip", {std::string("copia")}),
         {"", "", "", "", "", "duplicate copia 2"}},
        {"attachMovie", method("attachMovie", {std::string("simbolo"), std::string("nuovo")}),
         {"", "", "", "", "", "attach simbolo nuovo 2"}},
        {"createEmptyMovieClip", method("createEmptyMovieClip", {std::string("vuoto")}),
         {"", "", "", "", "", "attach  vuoto 2"}},
        {"CloneSprite", [calls](Machine& m, double v) {
             m.Run(W().Push({std::string("clip"), std::string("copia"), v}).Op(0x24));
             return calls(m);
         }, {"", "", "", "", "", "duplicate copia -16381"}},
        {"parseInt's radix", result([](W& w, double v) {
             w.Push({v, std::string("10"), 2, std::string("parseInt")}).Op(0x3D);
         }), {"NaN", "NaN", "10", "10", "10", "2"}},
        {"clearInterval", [](Machine& m, double v) {
             m.Run(W().Push({v, 1, std::string("clearInterval")}).Op(0x3D));
             return m.host.cleared.empty() ? std::string() : std::to_string(m.host.cleared[0]);
         }, {"", "", "", "", "", "2"}},
        {"GetProperty", result([](W& w, double v) {
             w.Push({std::string("clip"), v}).Op(0x22);
         }), {"", "", "", "", "", "0"}},
        {"SetProperty", [](Machine& m, double v) {
             m.Run(W().Push({std::string("clip"), v, 5.0}).Op(0x23));
             return m.clip->properties.empty() ? std::string() : std::to_string(m.clip->properties.begin()->first);
         }, {"", "", "", "", "", "2"}},
        {"charAt", result([](W& w, double v) {
             w.Set("s", std::string("abcdef"));
             CallOn(w, "s", "charAt", {v}, 1);
         }), {"", "", "a", "", "", "c"}},
        {"substr", result([](W& w, double v) {
             w.Set("s", std::string("abcdef"));
             CallOn(w, "s", "substr", {v}, 1);
         }), {"", "abcdef", "abcdef", "", "abcdef", "cdef"}},
        {"slice", result([](W& w, double v) {
             w.Set("s", std::string("abcdef"));
             CallOn(w, "s", "slice", {1.0, v}, 2);
         }), {"", "a", "a", "", "a", ""}},
        {"substring", result([](W& w, double v) {
             w.Push({std::string("abcdef"), v, 2.0}).Op(0x15);
         }), {"", "ab", "ab", "", "ab", "bc"}},
        {"new Array", result([](W& w, double v) {
             w.Push({v, 1, std::string("Array")}).Op(0x40).Push({std::string("length")}).Op(0x4E);
         }), {"0", "0", "0", "0", "0", "2"}},
        {"an array's length", result([](W& w, double v) {
             w.Push({1.0, 2.0, 3.0, 3}).Op(0x42).SetTop("a");
             w.Get("a").Push({std::string("length"), v}).Op(0x4F);
             w.Get("a").Push({std::string("length")}).Op(0x4E);
         }), {"3", "3", "3", "3", "3", "2"}},
    };
    for (const auto& site : sites) {
        ASSERT_EQ(site.expected.size(), std::size(kValues)) << site.site;
        for (std::size_t i = 0; i < std::size(kValues); ++i) {
            Machine m(6);
            EXPECT_EQ(site.run(m, kValues[i]), site.expected[i]) << site.site << " of " << kValues[i];
        }
    }
}

// Colours are read as Flash reads every number it takes as bits: to 32 bits, whatever
// the number.
TEST(FlashSicurezzaTest, ColoursOfAnyNumberAreReadAs32BitIntegers) {
    const struct {
        double value;
        const char* rgb;  // what Color.getRGB gives back
    } cases[] = {{3e9, "13655552"}, {-1.0, "16777215"}, {1e300, "0"}, {-1e300, "0"}, {NAN, "0"}, {INFINITY, "0"}};
    for (const auto& c : cases) {
        const double v = c.value;
        W w;
        w.Push({1.0, std::string("disegno"), 2}).Get("_root").Push({std::string("createEmptyMovieClip")}).Op(0x52);
        w.SetTop("d");
        w.Push({v, 1.0, 2}).Get("d").Push({std::string("lineStyle")}).Op(0x52).Op(0x17);
        w.Push({v, 1}).Get("d").Push({std::string("beginFill")}).Op(0x52).Op(0x17);
        w.Get("d").Push({1, std::string("Color")}).Op(0x40).SetTop("colore");
        w.Push({v, 1}).Get("colore").Push({std::string("setRGB")}).Op(0x52).Op(0x17);
        w.Push({0}).Get("colore").Push({std::string("getRGB")}).Op(0x52).SetTop("rgb");
        w.Push({20.0, 50.0, 0.0, 0.0, 2.0, std::string("campo"), 6}).Get("_root");
        w.Push({std::string("createTextField")}).Op(0x52).Op(0x17);
        w.Get("_root").Push({std::string("campo")}).Op(0x4E).Push({std::string("textColor"), v}).Op(0x4F);
        w.Set("fine", 1.0);
        SwfWriter movie(100, 100, 12, 6);
        movie.Actions(w.Bytes());
        movie.ShowFrame();
        Played played(movie);
        EXPECT_EQ(played.playback.VariableText("fine"), "1") << v;
        EXPECT_EQ(played.playback.VariableText("rgb"), c.rgb) << v;
    }
}

// The cost of natives grows with their input, no faster: each of these took minutes or
// copied its whole text for every element before. Each runs on a sixteenth of its input
// and on the whole, made before the clock starts: sixteen times the input takes about
// sixteen times as long (11 to 36 times here, the most under the sanitizer, whose large
// blocks cost more), however busy the machine; a cost that grows with the square takes
// 256 times.
TEST(FlashSicurezzaTest, NativesOnLongTextsTakeTimeInProportion) {
    constexpr std::size_t kMega = 1u << 20;
    const struct {
        const char* what;
        std::function<void(Machine&, std::size_t)> hold;  // the input, of `n` characters or elements
        std::function<void(W&)> code;
        std::string expected;  // on the whole input
    } cases[] = {
        {"parseFloat of a number then a megabyte",
         [](Machine& m, std::size_t n) { m.root->Variables()->Set("s", SwfValue::String("12.5" + std::string(n, 'x'))); },
         [](W& w) { w.Get("s").Push({1, std::string("parseFloat")}).Op(0x3D); }, "12.5"},
        {"parseFloat of two megabytes of digits and a broken exponent",
         [](Machine& m, std::size_t n) { m.root->Variables()->Set("s", SwfValue::String(std::string(2 * n, '1') + "e+")); },
         [](W& w) { w.Get("s").Push({1, std::string("parseFloat")}).Op(0x3D).Push({INFINITY}).Op(0x49); }, "true"},
        {"join of a long array",
         [](Machine& m, std::size_t n) {
             SwfScriptObject* a = m.machine.NewArray();
             for (std::size_t i = 0; i < n / 1024; ++i) a->Push(SwfValue::String("abcdefgh"));
             m.root->Variables()->Set("a", SwfValue::Object(a));
         },
         [](W& w) { CallOn(w, "a", "join", {std::string("--")}, 1); w.Push({std::string("length")}).Op(0x4E); }, "10238"},
        {"charAt through a long text",
         [](Machine& m, std::size_t n) { m.root->Variables()->Set("s", SwfValue::String(std::string(n, 'x') + "\xC3\xA8" + "z")); },
         [](W& w) {
             // 200 times the character past the accent, its index read from the text.
             w.Get("s").Push({std::string("length")}).Op(0x4E).Push({1.0}).Op(0x0B).SetTop("at");
             w.Set("i", 0.0).Mark("giro");
             w.Get("at").Push({1}).Get("s").Push({std::string("charAt")}).Op(0x52).SetTop("c");
             w.Push({std::string("i")}).Get("i").Op(0x50).Op(0x1D).Get("i").Push({200.0}).Op(0x48).If("giro");
             w.Get("c");
         }, "z"},
        {"indexOf and length of a long text",
         [](Machine& m, std::size_t n) { m.root->Variables()->Set("s", SwfValue::String(std::string(n, 'x') + "trovato")); },
         [](W& w) {
             CallOn(w, "s", "indexOf", {std::string("trovato")}, 1);
             w.Get("s").Push({std::string("length")}).Op(0x4E).Op(0x0B);
         }, "-7"},
    };
    for (const auto& c : cases) {
        // The thread's CPU time for `repeats` runs of the code on an input of `n`, each on a
        // machine of its own (a machine's budget spans its runs), the best of three.
        const auto seconds = [&c](std::size_t n, int repeats) {
            double best = INFINITY;
            for (int run = 0; run < 3; ++run) {
                double total = 0;
                for (int i = 0; i < repeats; ++i) {
                    Machine m(6);
                    c.hold(m, n);
                    W w;
                    c.code(w);
                    w.SetTop("r");
                    const double start = vek::test::ThreadCpuSeconds();
                    m.Run(w);
                    total += vek::test::ThreadCpuSeconds() - start;
                    if (n == kMega && i == 0) {
                        EXPECT_EQ(m.Var("r"), c.expected) << c.what;
                    }
                    EXPECT_TRUE(m.host.reports.empty()) << c.what << ": " << (m.host.reports.empty() ? "" : m.host.reports[0]);
                }
                best = std::min(best, total);
            }
            return best;
        };
        // Runs enough for the smaller input to take milliseconds, so that the clock's grain
        // and a run's fixed cost weigh nothing; the input 16 times longer then takes 16
        // times as long, where a cost that grows with the square would take 256 times:
        // ten times the first is the bound.
        constexpr double kMeasurable = 0.005;
        constexpr std::size_t kPart = kMega / 16;
        int repeats = 1;
        double part = seconds(kPart, repeats);
        while (part < kMeasurable && repeats < (1 << 20)) {
            repeats *= 2;
            part = seconds(kPart, repeats);
        }
        const double whole = seconds(kMega, repeats);
        EXPECT_LT(whole, 10 * 16 * part) << c.what << ": " << repeats << " runs took " << part << " s, then "
                                         << whole << " s";
    }
}

TEST(FlashSicurezzaTest, TextMakingNativesKeepToTheTextCap) {
    // Texts of 2 MB and 16 bytes, "%" for escape to triple.
    auto big = [](W& w) {
        Long(w, "big", "%", 21).Push({std::string("big")}).Get("big").Push({std::string("%%%%%%%%%%%%%%%%")}).Op(0x21);
        w.Op(0x1D);
    };
    const struct {
        const char* what;
        std::function<void(W&)> code;
        bool passes = true;  // whether the text made passes the cap
    } cases[] = {
        {"escape", [&](W& w) { big(w); w.Get("big").Push({1, std::string("escape")}).Op(0x3D); }},
        {"concat", [&](W& w) {
             big(w);
             w.Get("big").Get("big").Push({2}).Get("big").Push({std::string("concat")}).Op(0x52);
         }},
        {"join", [&](W& w) {
             big(w);
             w.Get("big").Get("big").Push({2}).Op(0x42).SetTop("a");
             CallOn(w, "a", "join", {}, 0);
         }},
        {"a text added to itself", [&](W& w) { big(w); w.Get("big").Get("big").Op(0x47); }},
        // Two-byte letters, 2^21 of them: exactly the cap, which the capitals keep.
        {"toUpperCase of a text at the cap", [&](W& w) {
             Long(w, "big", "\xC3\xA9", 21);
             CallOn(w, "big", "toUpperCase", {}, 0);
         }, false},
    };
    for (const auto& c : cases) {
        Machine m(6);
        W w;
        c.code(w);
        w.SetTop("r").Set("dopo", 1.0);
        m.Run(w);
        if (!c.passes) {
            EXPECT_TRUE(m.host.reports.empty()) << c.what;
            EXPECT_EQ(m.Var("dopo"), "1") << c.what;
            const std::string r = m.Var("r");
            EXPECT_EQ(r.size(), kSwfMaxText) << c.what;
            EXPECT_EQ(r.find_first_not_of("\xC3\x89"), std::string::npos) << c.what << ": every letter a capital";
            continue;
        }
        EXPECT_EQ(m.host.reports, std::vector<std::string>{"testo"}) << c.what;
        EXPECT_EQ(m.Var("dopo"), "") << c.what << ": the script stopped";
    }
}

TEST(FlashSicurezzaTest, WhatScriptsBuildStaysUnderTheMemoryBound) {
    // Each copy of a text of 2 MB is stored on its own: 40 of them pass 64 MB.
    W w;
    Long(w, "s", "m", 21);
    w.Push({0}).Op(0x42).SetTop("a").Set("i", 0.0);
    w.Mark("giro");
    w.Get("a").Get("i").Get("s").Get("i").Op(0x47).Op(0x4F);
    w.Push({std::string("i")}).Get("i").Op(0x50).Op(0x1D).Get("i").Push({40.0}).Op(0x48).If("giro");
    w.Set("fine", 1.0);
    SwfWriter movie(100, 100, 12, 6);
    movie.Actions(w.Bytes());
    movie.ShowFrame();
    movie.Actions(W().Set("secondo", 1.0).Bytes());
    movie.ShowFrame();
    movie.ShowFrame();
    // The clock stands: copying the texts is work for the frame's time, which a slow
    // build could spend before the memory is.
    Played played(movie, [] { return 0.0; });
    EXPECT_EQ(played.playback.VariableText("fine"), "") << "the script stopped";
    EXPECT_EQ(played.Logged("memoria"), 1u);
    played.playback.Advance();
    EXPECT_EQ(played.playback.VariableText("secondo"), "1") << "the movie goes on";
    played.playback.Advance();
    EXPECT_EQ(played.Logged("memoria"), 1u) << "logged once";
}

TEST(FlashSicurezzaTest, AnArrayOfAHugeLengthStopsTheNativesThatCopyIt) {
    const struct {
        const char* method;
        int count;
    } methods[] = {{"reverse", 0}, {"sort", 0}, {"concat", 0}, {"shift", 0}, {"unshift", 0}, {"join", 0}, {"splice", 0}};
    for (const auto& c : methods) {
        Machine m(6);
        W w;
        w.Push({0}).Op(0x42).SetTop("a").Get("a").Push({std::string("40000000"), 1.0}).Op(0x4F);
        w.Push({c.count}).Get("a").Push({std::string(c.method)}).Op(0x52).Op(0x17).Set("dopo", 1.0);
        m.Run(w);
        EXPECT_EQ(m.Var("dopo"), "") << c.method << ": the script stopped";
        ASSERT_EQ(m.host.reports.size(), 1u) << c.method;
        EXPECT_TRUE(m.host.reports[0] == "memoria" || m.host.reports[0] == "budget" || m.host.reports[0] == "testo")
            << c.method << ": " << m.host.reports[0];
    }
}

TEST(FlashSicurezzaTest, TheMachineKeepsItsStateThroughAnyException) {
    Machine m(6);
    m.machine.Global()->Set("esaurisci", SwfValue::Object(m.machine.NewNative([](SwfCall&) -> SwfValue {
        throw std::bad_alloc();
    })));
    m.Run(W().DefineFunction("f", {}, W().Push({0, std::string("esaurisci")}).Op(0x3D)).Push({0, std::string("f")}).Op(0x3D).Set("dopo", 1.0));
    EXPECT_EQ(m.host.reports, std::vector<std::string>{"memoria"});
    EXPECT_EQ(m.Var("dopo"), "");
    // A budget stop later still ends only its own script.
    m.Run(W().Mark("sempre").Jump("sempre"));
    EXPECT_EQ(m.host.reports.back(), "budget");
    m.machine.SetBudget(kSwfActionBudget);
    m.Run(W().Set("poi", 1.0));
    EXPECT_EQ(m.Var("poi"), "1");
}

TEST(FlashSicurezzaTest, AFirstFrameLoopOfAHundredThousandRunsToItsEnd) {
    W w;
    w.Set("i", 0.0).Mark("giro");
    w.Push({std::string("i")}).Get("i").Op(0x50).Op(0x1D).Get("i").Push({100000.0}).Op(0x48).If("giro");
    w.Set("pronto", 1.0);
    SwfWriter movie(100, 100, 12, 6);
    movie.Actions(w.Bytes());
    movie.ShowFrame();
    Played played(movie, [] { return 0.0; });  // the clock stands: only the work counts
    EXPECT_EQ(played.playback.VariableText("i"), "100000");
    EXPECT_EQ(played.playback.VariableText("pronto"), "1");
    EXPECT_TRUE(played.log.empty());
}

TEST(FlashSicurezzaTest, AScriptThatNeverEndsStopsWhenTheFramesTimeIsOver) {
    double now = 0;
    SwfWriter movie(100, 100, 12, 6);
    // A button over the whole stage, for the pointer between frames.
    movie.RectShape(1, {0, 0, 100, 100}, 0xFF00FF00);
    movie.Button(2, 1, 1, 1, 1, W().Set("premuto", 1.0).Bytes());
    movie.Place(1, 2);
    movie.Actions(W().Set("primo", 1.0).Mark("sempre").Jump("sempre").Bytes());
    movie.Actions(W().Set("mai", 1.0).Bytes());
    movie.ShowFrame();
    movie.Actions(W().Set("secondo", 1.0).Mark("sempre").Jump("sempre").Bytes());
    movie.ShowFrame();
    movie.Actions(W().Set("terzo", 1.0).Bytes());
    movie.ShowFrame();
    // Each reading of the clock is a millisecond later, so the frame's 2 s end after the
    // same work on every run.
    Played played(movie, [&now] { return now += 1; });
    const double first = now;
    EXPECT_EQ(played.playback.VariableText("primo"), "1");
    EXPECT_EQ(played.playback.VariableText("mai"), "") << "the rest of the frame is dropped";
    EXPECT_GE(first, kSwfFrameTimeMs);
    EXPECT_LT(first, kSwfFrameTimeMs + 10);
    EXPECT_EQ(played.Logged("durano oltre 2 s"), 1u);
    played.playback.PointerMove(50 * 20, 50 * 20);
    played.playback.PointerDown();
    played.playback.PointerUp();
    EXPECT_EQ(played.playback.VariableText("premuto"), "1") << "the pointer is heard between frames";
    played.playback.Advance();
    EXPECT_EQ(played.playback.VariableText("secondo"), "1") << "the next frame runs";
    played.playback.Advance();
    EXPECT_EQ(played.playback.VariableText("terzo"), "1");
    EXPECT_EQ(played.Logged("durano oltre 2 s"), 1u) << "logged once";
}

// Sound.start at offsets far past a sound's end, for a PCM and an MP3 event sound: the
// seconds once became a count of samples by a bare cast.
std::vector<std::uint8_t> FarSoundStartsMovie() {
    SwfWriter movie(100, 100, 12, 6);
    movie.ToneSound(1, 440, 0.05);
    movie.Export(1, "pcm");
    // MPEG-1 layer III frames of 128 kbit/s at 44,100 Hz stereo, silent, after the two
    // bytes of seek samples a DefineSound of MP3 begins with.
    SwfSound mp3{2, 3, 16, 2, 1152 * 8, {0, 0}};
    for (int i = 0; i < 8; ++i) {
        const std::uint8_t header[4] = {0xFF, 0xFB, 0x90, 0x64};
        mp3.data.insert(mp3.data.end(), header, header + 4);
        mp3.data.resize(mp3.data.size() + 413, 0);
    }
    movie.RawTag(14, SwfWriter::SoundTag(mp3, 2));
    movie.Export(2, "mp3");
    W w;
    for (const char* name : {"pcm", "mp3"}) {
        for (const double seconds : {1e300, 1e20, 1e9}) {
            New(w, "Sound").SetTop("s");
            Call(w, "s", "attachSound", {std::string(name)}).Op(0x17);
            Call(w, "s", "start", {seconds}).Op(0x17);
        }
    }
    w.Set("fine", 1.0);
    movie.Actions(w.Bytes());
    movie.ShowFrame();
    return movie.Bytes();
}

TEST(FlashSicurezzaTest, ASoundStartedFarPastItsEndEndsAtOnce) {
    const auto bytes = FarSoundStartsMovie();
    NullReporter reporter;
    const auto movie = ReadSwf(bytes.data(), bytes.size(), reporter);
    SwfPlayback playback;
    playback.SetScriptClock(TestClock());
    playback.Load(movie);
    EXPECT_EQ(playback.VariableText("fine"), "1");
    SwfSounds sounds(movie);
    ASSERT_EQ(sounds.EventSounds(), 2u) << "both sounds decode";
    auto starts = playback.TakeSoundStarts();
    ASSERT_EQ(starts.size(), 6u);
    for (std::size_t i = 0; i < starts.size(); ++i) starts[i].token = static_cast<int>(i) + 1;
    sounds.Update(starts, playback.Streams(), true);
    EXPECT_EQ(sounds.VoicesPlaying(), 0u);
    EXPECT_EQ(sounds.TakeEnded().size(), 6u) << "each is over before it starts";
}

// Nested clips whose alpha and colour multipliers are set past any number: Flash keeps
// each term in 16 bits, so the clip is drawn at full strength; the composed terms once made
// infinity times zero.
std::vector<std::uint8_t> HugeColourTermsMovie() {
    SwfWriter inner(100, 100, 12, 6);
    inner.PlaceEx(1, 1, "quadro");
    inner.ShowFrame();
    SwfWriter movie(100, 100, 12, 6);
    movie.RectShape(1, {0, 0, 100, 100}, 0xFF204080);
    movie.Sprite(2, inner);
    movie.Sprite(3, [] {
        SwfWriter middle(100, 100, 12, 6);
        middle.PlaceEx(1, 2, "medio");
        middle.ShowFrame();
        return middle;
    }());
    movie.PlaceEx(1, 3, "esterno");
    W w;
    for (const char* path : {"esterno", "esterno.medio", "esterno.medio.quadro"}) {
        w.Push({std::string(path), 6, 1e308}).Op(0x23);
    }
    New(w, "Color", {std::string("esterno.medio")}).SetTop("c");
    Literal(w, {{"ga", 1e308}, {"ra", -1e308}, {"ba", 1e308}, {"aa", 1e308}, {"gb", 1e308}}).SetTop("t");
    CallWithValueOf(w, "c", "setTransform", "t").Op(0x17);
    w.Set("fine", 1.0);
    movie.Actions(w.Bytes());
    movie.ShowFrame();
    return movie.Bytes();
}

TEST(FlashSicurezzaTest, ColourTermsPastAnyNumberComposeToFiniteColours) {
    const auto bytes = HugeColourTermsMovie();
    NullReporter reporter;
    const auto movie = ReadSwf(bytes.data(), bytes.size(), reporter);
    SwfPlayback playback;
    playback.SetScriptClock(TestClock());
    playback.Load(movie);
    ASSERT_EQ(playback.VariableText("fine"), "1");
    gfx::Bitmap frame(100, 100);
    SwfRenderer(movie).Draw(frame, playback.Levels());
    // Red multiplied by the least a term holds, green and blue by the most, their
    // additions at the most.
    EXPECT_EQ(frame.Row(50)[50] & 0xFFFFFF, 0x00FFFFu);
}

}  // namespace
}  // namespace vek::player::test
