// What natives and the readers of a script's texts cost: each spends for its work before
// it does it, in proportion to its input, so that a frame calling one in a loop ends with
// its time; searches, splits, entities and variables files are read once however their
// texts are made; a jump is spent for before it is made.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>

#include "CpuTime.h"
#include "player/flash/FlashScript.h"
#include "player/flash/ScriptClocks.h"
#include "player/flash/SwfActionWriter.h"
#include "player/flash/SwfNativeCalls.h"
#include "player/flash/SwfScriptMachine.h"
#include "player/flash/SwfWriter.h"
#include "platform/base/Reporter.h"
#include "platform/base/Utf8.h"
#include "platform/player/flash/SwfLoader.h"
#include "platform/player/flash/SwfPlayback.h"
#include "platform/player/flash/SwfTextLayout.h"

namespace vek::player::test {
namespace {

using W = SwfActionWriter;

std::string Repeat(const std::string& unit, std::size_t bytes) {
    std::string s;
    s.reserve(bytes + unit.size());
    while (s.size() < bytes) s += unit;
    return s;
}

// A native on its worst input: the text `s` and the second text `t` (a needle, a
// separator) made for `bytes`, and the call that leaves its result on the stack.
struct Worst {
    const char* what;
    std::function<std::string(std::size_t)> s, t;
    std::function<void(W&)> call;
};

const std::string kE = "\xC3\xA9";  // é, two bytes
const std::string kUpperE = "\xC3\x89";

const Worst kWorst[] = {
    {"indexOf of a needle that almost matches everywhere", [](std::size_t n) { return Repeat("a", n); },
     [](std::size_t n) { return Repeat("a", n / 2) + "b"; }, OnS("indexOf", {}, true)},
    {"lastIndexOf of a needle that almost matches everywhere", [](std::size_t n) { return Repeat("a", n); },
     [](std::size_t n) { return "b" + Repeat("a", n / 2); }, OnS("lastIndexOf", {}, true)},
    {"split by a separator that almost matches everywhere", [](std::size_t n) { return Repeat("a", n); },
     [](std::size_t n) { return Repeat("a", n / 8) + "b"; }, OnS("split", {}, true)},
    {"split into one part a character", [](std::size_t n) { return Repeat("ab", n); },
     [](std::size_t) { return std::string("b"); }, OnS("split", {}, true)},
    {"substring of the whole of an accented text", [](std::size_t n) { return Repeat(kE, n); }, nullptr,
     OnS("substring", {1e9, 0.0})},
    {"substr counted from the end", [](std::size_t n) { return Repeat(kE, n); }, nullptr, OnS("substr", {-2.0})},
    {"slice counted from the end", [](std::size_t n) { return Repeat(kE, n); }, nullptr, OnS("slice", {-1.0, -2.0})},
    {"charAt far into accented text", [](std::size_t n) { return Repeat(kE, n); }, nullptr, OnS("charAt", {1e9})},
    {"toUpperCase", [](std::size_t n) { return Repeat(kE, n); }, nullptr, OnS("toUpperCase", {})},
    {"toLowerCase", [](std::size_t n) { return Repeat(kUpperE, n); }, nullptr, OnS("toLowerCase", {})},
    {"escape", [](std::size_t n) { return Repeat("%", n); }, nullptr, OfS("escape")},
    {"unescape", [](std::size_t n) { return Repeat("%E9", n); }, nullptr, OfS("unescape")},
    {"parseInt", [](std::size_t n) { return Repeat("7", n); }, nullptr, OfS("parseInt")},
    {"parseFloat", [](std::size_t n) { return Repeat("7", n); }, nullptr, OfS("parseFloat")},
    {"concat", [](std::size_t n) { return Repeat("a", n); }, [](std::size_t n) { return Repeat("b", n); },
     OnS("concat", {}, true)},
    {"a text added to another", [](std::size_t n) { return Repeat("a", n); },
     [](std::size_t n) { return Repeat("b", n); }, [](W& w) { w.Get("s").Get("t").Op(0x47); }},
};

// A machine holding the case's texts, at `bytes`.
void Hold(Machine& m, const Worst& c, std::size_t bytes) {
    m.root->Variables()->Set("s", SwfValue::String(c.s(bytes)));
    if (c.t) m.root->Variables()->Set("t", SwfValue::String(c.t(bytes)));
}

// The units one call spends on texts of `bytes`.
std::size_t Units(const Worst& c, std::size_t bytes) {
    Machine m(6);
    Hold(m, c, bytes);
    W w;
    c.call(w);
    w.SetTop("r");
    m.machine.SetBudget(kSwfActionBudget);
    m.Run(w);
    EXPECT_TRUE(m.host.reports.empty()) << c.what << " at " << bytes << ": "
                                        << (m.host.reports.empty() ? "" : m.host.reports[0]);
    return kSwfActionBudget - m.machine.Budget();
}

TEST(FlashCostiTest, EachNativeSpendsInProportionToItsInput) {
    constexpr std::size_t kSmall = 64 << 10, kLarge = 256 << 10;
    for (const auto& c : kWorst) {
        const std::size_t small = Units(c, kSmall), large = Units(c, kLarge);
        // At least a unit for the bytes a unit stands for, and four times the input four
        // times the units (within what the call's own actions cost).
        EXPECT_GE(small, kSmall / kSwfTextBytesPerUnit) << c.what;
        EXPECT_GE(large, 3 * small) << c.what << ": " << small << " then " << large;
        EXPECT_LE(large, 5 * small) << c.what << ": " << small << " then " << large;
    }
}

TEST(FlashCostiTest, AFrameCallingANativeInALoopStopsWithTheBudgetMessage) {
    for (const auto& c : kWorst) {
        Machine m(6);
        // The test clock moves 1 ms a reading; the texts are short enough that what the
        // loop makes stays under the memory bound until the frame's time is over.
        m.machine.SetFrameTime(100);
        Hold(m, c, 2 << 10);
        W w;
        w.Set("giri", 0.0).Mark("giro");
        c.call(w);
        w.SetTop("r");
        w.Push({std::string("giri")}).Get("giri").Op(0x50).Op(0x1D).Jump("giro");
        m.Run(w);
        EXPECT_EQ(m.host.reports, std::vector<std::string>{"budget"}) << c.what;
        EXPECT_NE(m.Var("giri"), "0") << c.what << ": the native ran before the frame's time ended";
    }
}

TEST(FlashCostiTest, ANativeSpendsBeforeItWorks) {
    // With less left of the frame than the call costs, the call stops the script and
    // makes nothing.
    for (const auto& c : kWorst) {
        Machine m(6);
        Hold(m, c, 1 << 20);
        W w;
        c.call(w);
        w.SetTop("r");
        // Enough for the actions and for reading the texts onto the stack, not for the call.
        const std::size_t read = (c.s(1 << 20).size() + (c.t ? c.t(1 << 20).size() : 0)) / kSwfTextBytesPerUnit;
        m.machine.SetBudget(read + 64);
        m.Run(w);
        EXPECT_EQ(m.host.reports, std::vector<std::string>{"budget"}) << c.what;
        EXPECT_EQ(m.Var("r"), "") << c.what;
    }
}

TEST(FlashCostiTest, SearchesAndSplitsGiveWhatTheyGaveBefore) {
    const struct {
        const char* what;
        std::string s, t;
        std::function<void(W&)> call;
        std::string expected;
    } cases[] = {
        {"indexOf", "abcabcab", "cab", OnS("indexOf", {}, true), "2"},
        {"indexOf from", "abcabcab", "cab", OnS("indexOf", {3.0}, true), "5"},
        {"indexOf missing", "abcabcab", "cac", OnS("indexOf", {}, true), "-1"},
        {"indexOf of nothing", "abc", "", OnS("indexOf", {2.0}, true), "2"},
        {"indexOf past accents", kE + kE + "x", "x", OnS("indexOf", {}, true), "2"},
        {"lastIndexOf", "abcabcab", "ab", OnS("lastIndexOf", {}, true), "6"},
        {"lastIndexOf overlapping", "aaaa", "aa", OnS("lastIndexOf", {}, true), "2"},
        {"lastIndexOf before", "abcabcab", "ab", OnS("lastIndexOf", {5.0}, true), "3"},
        {"lastIndexOf at the start", "abcabcab", "ab", OnS("lastIndexOf", {0.0}, true), "0"},
        {"lastIndexOf of nothing", "abc", "", OnS("lastIndexOf", {}, true), "3"},
        {"split", "a,b,,c", ",", OnS("split", {}, true), "a;b;;c"},
        {"split without overlaps", "aaa", "aa", OnS("split", {}, true), ";a"},
        {"split at the ends", ",a,", ",", OnS("split", {}, true), ";a;"},
        {"split by nothing", "a" + kE + "b", "", OnS("split", {}, true), "a;" + kE + ";b"},
        {"split of nothing", "", ",", OnS("split", {}, true), ""},
        {"toUpperCase", "abc" + kE + "\xC3\xB7", "", OnS("toUpperCase", {}), "ABC" + kUpperE + "\xC3\xB7"},
        {"toLowerCase", "ABC" + kUpperE + "\xC3\x97", "", OnS("toLowerCase", {}), "abc" + kE + "\xC3\x97"},
        {"escape", "a b%", "", OfS("escape"), "a%20b%25"},
        {"unescape", "a%20b%2x%4", "", OfS("unescape"), "a b%2x%4"},
    };
    for (const auto& c : cases) {
        Machine m(6);
        m.root->Variables()->Set("s", SwfValue::String(c.s));
        m.root->Variables()->Set("t", SwfValue::String(c.t));
        W w;
        c.call(w);
        w.SetTop("r");
        if (std::string(c.what).rfind("split", 0) == 0) {
            w.Push({std::string(";"), 1}).Get("r").Push({std::string("join")}).Op(0x52).SetTop("r");
        }
        m.Run(w);
        EXPECT_EQ(m.Var("r"), c.expected) << c.what;
        EXPECT_TRUE(m.host.reports.empty()) << c.what;
    }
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
    void Run(const W& script, std::size_t budget = kSwfActionBudget) {
        playback.MachinePtr()->SetBudget(budget);
        playback.MachinePtr()->Run({std::make_shared<const std::vector<std::uint8_t>>(Block(script))},
                                   playback.MainClip());
    }
    std::size_t Logged(const std::string& text) const {
        std::size_t n = 0;
        for (const auto& line : log) n += line.find(text) != std::string::npos;
        return n;
    }
    SwfPlayback playback;
    std::vector<std::string> log;
};

// A movie with an HTML field named "campo".
SwfWriter FieldMovie() {
    SwfWriter movie(200, 100, 12, 6);
    movie.HtmlField(1, 0, {0, 0, 200, 100}, 12, 0xFF000000, "", "", false);
    movie.PlaceEx(1, 1, "campo");
    movie.ShowFrame();
    return movie;
}

TEST(FlashCostiTest, HtmlTextIsReadOnceAndSpentForBeforeItIsRead) {
    // Ampersands that each begin no entity: each used to look for its ';' to the end. The
    // units a reading spent, and the thread's CPU time for it, the best of three.
    const auto units = [](std::size_t bytes, double* seconds) {
        std::size_t spent = 0;
        *seconds = INFINITY;
        for (int run = 0; run < 3; ++run) {
            Played played(FieldMovie(), StandingClock);
            played.playback.MainClip()->Variables()->Set("s", SwfValue::String(Repeat("&", bytes)));
            W w;
            w.Get("campo").Push({std::string("htmlText")}).Get("s").Op(0x4F);
            w.Get("campo").Push({std::string("text")}).Op(0x4E).Push({std::string("length")}).Op(0x4E).SetTop("n");
            const double start = vek::test::ThreadCpuSeconds();
            played.Run(w);
            *seconds = std::min(*seconds, vek::test::ThreadCpuSeconds() - start);
            EXPECT_EQ(played.playback.VariableText("n"), std::to_string(bytes));
            EXPECT_TRUE(played.log.empty());
            spent = kSwfActionBudget - played.playback.MachinePtr()->Budget();
        }
        return spent;
    };
    double small_s = 0, large_s = 0;
    const std::size_t small = units(64 << 10, &small_s), large = units(1 << 20, &large_s);
    EXPECT_GE(small, 2 * (64u << 10) / kSwfTextBytesPerUnit);
    EXPECT_GE(large, 12 * small);
    // Sixteen times the text takes about sixteen times the CPU time read once (11 to 17 times
    // here, in both builds, loaded or not, the smaller in 6 to 10 ms); the old reading, which
    // took 20 s on 200 KB, took about 256 times as long. Ten times the first is the bound.
    EXPECT_LT(large_s, 10 * 16 * small_s) << small_s << " s, then " << large_s << " s";

    // Set in a loop, it ends the frame with the budget message. The test clock moves a
    // millisecond a reading, and each setting reads it.
    double now = 0;
    Played played(FieldMovie(), [&now] { return now += 1; });
    played.playback.MainClip()->Variables()->Set("s", SwfValue::String(Repeat("&", 64 << 10)));
    played.playback.MachinePtr()->SetFrameTime(300);
    W w;
    w.Mark("giro").Get("campo").Push({std::string("htmlText")}).Get("s").Op(0x4F).Jump("giro");
    const double start = now;
    played.Run(w);
    EXPECT_EQ(played.Logged("durano oltre"), 1u);
    EXPECT_LT(now - start, 310) << "the frame's time stopped it, not its units";
}

TEST(FlashCostiTest, AVariablesFileOfLineEndsIsReadOnce) {
    // Line ends before a name used to be erased one by one.
    const std::string file = Repeat("\r\n", 2 << 20) + "nome=valore&&" + Repeat("\n", 1 << 20) + "altro=a+b%21";
    const double start = vek::test::ThreadCpuSeconds();
    const auto pairs = SwfParseVariables(file);
    EXPECT_LT(vek::test::ThreadCpuSeconds() - start, 5.0) << "CPU seconds";
    const std::vector<std::pair<std::string, std::string>> expected = {{"nome", "valore"}, {"altro", "a b!"}};
    EXPECT_EQ(pairs, expected);
}

TEST(FlashCostiTest, AJumpIsSpentForBeforeItIsMade) {
    SwfWriter movie(100, 100, 12, 6);
    movie.RectShape(1, {0, 0, 10, 10}, 0xFF0000FF);
    movie.Actions(SwfWriter::Stop());
    for (int f = 0; f < 5; ++f) {
        movie.Place(10 + f, 1, f, 0);
        movie.ShowFrame();
    }
    // With less of the frame left than the jump costs, the clip stays and the script stops.
    Played played(movie, StandingClock);
    played.Run(W().GotoFrame(4).Set("dopo", 1.0), 100);
    EXPECT_EQ(played.playback.Frame(), 0);
    EXPECT_EQ(played.playback.VariableText("dopo"), "");
    EXPECT_EQ(played.Logged("durano oltre"), 1u);
    // With the frame's budget it is made; and back again, through a rebuild.
    played.Run(W().GotoFrame(4));
    EXPECT_EQ(played.playback.Frame(), 4);
    played.Run(W().GotoFrame(1), 100);
    EXPECT_EQ(played.playback.Frame(), 4);
    played.Run(W().GotoFrame(1));
    EXPECT_EQ(played.playback.Frame(), 1);
}

TEST(FlashCostiTest, AFieldFindsItsFontsGlyphsByTable) {
    // Two thousand characters from U+4E00 on (narrow offsets reach little further), then
    // "a" and "b" again: a character drawn by two glyphs takes its first.
    std::string characters = "ab";
    for (char32_t c = 0x4E00; c < 0x4E00 + 2000; ++c) text::AppendUtf8(characters, c);
    characters += "ba";
    SwfWriter w(100, 100, 12, 6);
    w.SquareFont2(1, "Quadro", characters, true);
    w.EditField(2, 1, {0, 0, 100, 100}, 12, 0xFF000000, "", "", true);
    w.ShowFrame();
    const auto bytes = w.Bytes();
    NullReporter reporter;
    const auto movie = ReadSwf(bytes.data(), bytes.size(), reporter);
    const auto& field = std::get<SwfEditText>(*movie->characters.at(2));
    const SwfTextLayout layout(*movie, field);
    ASSERT_TRUE(layout.Embedded());
    EXPECT_EQ(layout.Glyph(U'a'), 0u);
    EXPECT_EQ(layout.Glyph(U'b'), 1u);
    EXPECT_EQ(layout.Glyph(0x4E00), 2u);
    EXPECT_EQ(layout.Glyph(0x4E00 + 1999), 2001u);
    EXPECT_EQ(layout.Glyph(U'z'), std::nullopt);
    EXPECT_EQ(layout.Glyph(0x4E00 + 2000), std::nullopt);
}

TEST(FlashCostiTest, AFrameOfCaseChangesOnTheLargestTextEndsWithItsTime) {
    // A text at the cap, its capitals made again and again, on the steady clock: the frame
    // ends at its time and one call past it (it once ran for 77 s under the sanitizer).
    // What the frame runs past its time is judged against what one call takes in the same
    // run, so that a slow or busy machine, slowing both, changes nothing.
    SwfWriter movie(100, 100, 12, 6);
    movie.ShowFrame();
    Played played(movie, SteadyClock);
    played.playback.MainClip()->Variables()->Set("s", SwfValue::String(Repeat(kE, kSwfMaxText)));
    W w;
    w.Set("giri", 0.0).Mark("giro");
    w.Push({std::string("giri")}).Get("giri").Op(0x50).Op(0x1D);
    OnS("toUpperCase", {})(w);
    w.SetTop("r").Jump("giro");
    const auto start = std::chrono::steady_clock::now();
    played.Run(w);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(played.Logged("durano oltre 2 s"), 1u);
    const double calls = played.playback.MachinePtr()->Convert().ToNumber(played.playback.Variable("giri"));
    ASSERT_GE(calls, 1.0);
    const double past = seconds - kSwfFrameTimeMs / 1000, per_call = seconds / calls;
    EXPECT_GE(past, 0.0) << "the frame ran for its time";
    EXPECT_LT(past, 10 * per_call) << "about one call past its time: " << calls << " calls in " << seconds << " s";
}

TEST(FlashCostiTest, AListenerIsComparedWithEveryOtherAndSpentForBefore) {
    // Adding or removing one listener reads the whole list: a script that adds thousands
    // spends in proportion.
    for (const char* method : {"addListener", "removeListener"}) {
        Machine m(6);
        const SwfValue key = m.machine.Global()->Lookup("Key") ? *m.machine.Global()->Lookup("Key") : SwfValue{};
        ASSERT_EQ(key.type, SwfValue::Type::Object);
        SwfScriptObject* list = m.machine.NewArray();
        for (int i = 0; i < 20000; ++i) list->Push(SwfValue::Object(m.machine.NewObject()));
        key.object->Set("_listeners", SwfValue::Object(list));
        W w;
        New(w, "Object").SetTop("o");
        CallWithValueOf(w, "Key", method, "o").Op(0x17);
        CallWithValueOf(w, "Key", method, "o").Op(0x17);
        m.machine.SetBudget(kSwfActionBudget);
        m.Run(w);
        EXPECT_TRUE(m.host.reports.empty()) << method;
        EXPECT_GE(kSwfActionBudget - m.machine.Budget(), 2 * 20000u) << method;
    }
}

}  // namespace
}  // namespace vek::player::test
