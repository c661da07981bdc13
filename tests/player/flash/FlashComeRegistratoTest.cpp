// Scripts whose output Flash Player is known to print, written as their compilers write
// them, and the lines they print compared line for line: a preloader's wait for a frame
// past the movie's end, a field made by a script given a variable, and the values Flash
// 4 to 7 keep when setProperty gives a position, a scale, the alpha or the visibility a
// value, or a turn while the scales are 0, and the turns Flash 5 to 8 read back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "player/flash/FlashScena.h"
#include "player/flash/SwfWriter.h"

namespace vek::player::test {
namespace {

using W = SwfActionWriter;

// How many actions `w` holds: the count a wait for a frame skips.
int ActionCount(const W& w) {
    const auto bytes = w.Bytes();
    int n = 0;
    for (std::size_t at = 0; at < bytes.size(); ++n) {
        at += bytes[at] < 0x80 ? 1 : 3 + (bytes[at + 1] | (bytes[at + 2] << 8));
    }
    return n;
}

// ifFrameLoaded(frame) { body } as WaitForFrame, the frame counted from 0.
W IfFrameLoaded(int frame, const W& body) { return W().WaitForFrame(frame, ActionCount(body)).Append(body); }

// ifFrameLoaded(value) { body } as WaitForFrame2, the value left on the stack by `push`.
W IfFrameLoaded2(const W& push, const W& body) {
    return W(push).Raw(0x8D, {static_cast<std::uint8_t>(ActionCount(body))}).Append(body);
}

// A movie of one frame holding `script`, with a clip "target" of one frame.
std::vector<std::uint8_t> OneFrame(int version, const W& script) {
    SwfWriter w(200, 100, 10, version);
    SwfWriter empty(200, 100, 10, version);
    empty.ShowFrame();
    w.Sprite(1, empty);
    w.PlaceEx(1, 1, "target");
    w.Actions(Ended(script));
    w.ShowFrame();
    return w.Bytes();
}

// ---- a wait for a frame past the end ----

TEST(FlashComeRegistratoTest, WaitForFrameFindsEveryFrameUpTo16000Loaded) {
    // ifFrameLoaded(f) { trace("/// frame f marked as loaded"); } for each frame, then
    // the first three in tellTarget(target).
    W script;
    for (const int frame : {0, 1, 2, 16000, 16001, 16002}) {
        script.Append(IfFrameLoaded(frame, W().Trace("/// frame " + std::to_string(frame) + " marked as loaded")));
    }
    script.Get("target").Op(0x20);
    for (const int frame : {0, 1, 2}) {
        script.Append(IfFrameLoaded(frame, W().Trace("/// target frame " + std::to_string(frame) + " marked as loaded")));
    }
    script.SetTarget("");
    Scena s(OneFrame(6, script));
    EXPECT_EQ(s.traces, (std::vector<std::string>{"/// frame 0 marked as loaded", "/// frame 1 marked as loaded",
                                                  "/// frame 2 marked as loaded", "/// frame 16000 marked as loaded",
                                                  "/// target frame 0 marked as loaded",
                                                  "/// target frame 1 marked as loaded",
                                                  "/// target frame 2 marked as loaded"}));
}

TEST(FlashComeRegistratoTest, WaitForFrame2FindsEveryFrameUpTo16001LoadedAndAnyLabel) {
    // ifFrameLoaded(value) { trace("/// frame value marked as loaded"); } for values
    // computed at run time; `n` is 2^31 - 1.
    const W total = W().Push({std::string(""), 5}).Op(0x22);  // _totalframes
    const W n = W().Get("n");
    const struct {
        std::string what;
        W push;
    } waits[] = {
        {"frame 0", W().Push({0})},
        {"frame -43", W().Push({-43})},
        {"_totalframes", total},
        {"_totalframes + 5", W(total).Push({5}).Op(0x47)},
        {"frame Infinity", W().Push({INFINITY})},
        {"frame NaN", W().Push({NAN})},
        {"frame abc", W().Push({std::string("abc")})},
        {"frame undefined", W().Push({Undefined{}})},
        {"frame null", W().Push({Null{}})},
        {"frame 16000", W().Push({16000})},
        {"frame 16001", W().Push({16001})},
        {"frame 16002", W().Push({16002})},
        {"frame 16002.5", W().Push({16002.5})},
        {"n", n},
        {"n + 1", W(n).Push({1}).Op(0x47)},
        {"n + 2", W(n).Push({2}).Op(0x47)},
    };
    W script;
    script.Set("n", 2147483647);
    for (const auto& wait : waits) {
        W say;
        if (wait.what.starts_with("n")) {
            // trace("/// frame " + value + " marked as loaded")
            say.Push({std::string("/// frame ")}).Append(wait.push).Op(0x47).Push({std::string(" marked as loaded")}).Op(0x47).Op(0x26);
        } else {
            say.Trace("/// " + wait.what + " marked as loaded");
        }
        script.Append(IfFrameLoaded2(wait.push, say));
    }
    script.Get("target").Op(0x20);
    for (const std::string frame : {"0", "-43", "Infinity"}) {
        const W push = frame == "Infinity" ? W().Push({INFINITY}) : W().Push({std::stoi(frame)});
        script.Append(IfFrameLoaded2(push, W().Trace("/// target frame " + frame + " marked as loaded")));
    }
    script.SetTarget("");
    Scena s(OneFrame(6, script));
    EXPECT_EQ(s.traces,
              (std::vector<std::string>{
                  "/// frame 0 marked as loaded", "/// frame -43 marked as loaded", "/// _totalframes marked as loaded",
                  "/// _totalframes + 5 marked as loaded", "/// frame Infinity marked as loaded",
                  "/// frame NaN marked as loaded", "/// frame abc marked as loaded",
                  "/// frame undefined marked as loaded", "/// frame null marked as loaded",
                  "/// frame 16000 marked as loaded", "/// frame 16001 marked as loaded",
                  "/// frame 16002.5 marked as loaded", "/// frame 2147483649 marked as loaded",
                  "/// target frame 0 marked as loaded", "/// target frame -43 marked as loaded",
                  "/// target frame Infinity marked as loaded"}));
}

TEST(FlashComeRegistratoTest, AFlash4MovieOfOneFrameHasFrame10000Loaded) {
    // if (frameLoaded (10000)) { trace ("hi"); }
    Scena s(OneFrame(4, IfFrameLoaded2(W().Push({10000}), W().Trace("hi"))));
    EXPECT_EQ(s.traces, std::vector<std::string>{"hi"});
}

TEST(FlashComeRegistratoTest, APreloaderWaitingForAFramePastTheEndGoesOn) {
    // Frame 1: ifFrameLoaded(6) gotoAndPlay(3); frame 2: gotoAndPlay(1); frame 3:
    // trace("loaded"); stop();
    SwfWriter w(200, 100, 10, 4);
    w.Actions(Ended(IfFrameLoaded(5, W().GotoFrame(2).Op(0x06))));
    w.ShowFrame();
    w.Actions(Ended(W().GotoFrame(0).Op(0x06)));
    w.ShowFrame();
    w.Actions(Ended(W().Trace("loaded").Op(0x07)));
    w.ShowFrame();
    Scena s(w.Bytes());
    s.Tick(4);
    EXPECT_EQ(s.traces, std::vector<std::string>{"loaded"});
}

// ---- a field made by a script given a variable ----

TEST(FlashComeRegistratoTest, AFieldMadeByAScriptKeepsItsTextWhenGivenAVariable) {
    // The script's lines, each traced value kept in `l1`, `l2`, ... in order (the player
    // logs a line that repeats once).
    int line = 0;
    auto say = [&](const W& push) { return W().Push({"l" + std::to_string(++line)}).Append(push).Op(0x1D); };
    auto member = [](const std::string& object, const std::string& name) {
        return W().Get(object).Push({name}).Op(0x4E);
    };
    auto set = [](const std::string& object, const std::string& name, PushValue value) {
        return W().Get(object).Push({name}).Push({value}).Op(0x4F);
    };
    W s;
    s.Append(CallOn("this", "createTextField", {std::string("t"), 0, 0, 0, 50, 50}));
    // movie clip
    s.Append(CallOn("this", "createEmptyMovieClip", {std::string("m"), 1}));
    s.Append(set("m", "test", 1)).Append(set("t", "variable", std::string("m.test")));
    s.Append(say(member("t", "text")));
    s.Append(set("m", "test", 2)).Append(say(member("t", "text")));
    s.Append(set("t", "text", 3)).Append(say(member("m", "test")));
    // object
    s.Push({std::string("o"), 0, std::string("Object")}).Op(0x40).Op(0x1D);
    s.Append(set("o", "test", 4)).Append(set("t", "variable", std::string("o.test")));
    s.Append(say(member("t", "text")));
    s.Append(set("o", "test", 5)).Append(say(member("t", "text")));
    s.Append(set("t", "text", 6)).Append(say(member("o", "test")));
    // nothing
    s.Push({std::string("n")}).Op(0x3B).Op(0x17);
    s.Append(set("n", "test", 7)).Append(set("t", "variable", std::string("n.test")));
    s.Append(say(member("t", "text")));
    s.Append(set("n", "test", 8)).Append(say(member("t", "text")));
    s.Append(set("t", "text", 9)).Append(say(member("n", "test")));
    // creating the variable afterwards, setting t.variable again
    s.Append(set("t", "variable", std::string("o.test2"))).Append(say(member("t", "text")));
    s.Append(set("o", "test2", 1)).Append(say(member("t", "text")));
    s.Append(set("t", "variable", std::string("o.test2"))).Append(say(member("t", "text")));
    Scena movie(OneFrame(6, s));
    std::vector<std::string> printed;
    for (int i = 1; i <= line; ++i) printed.push_back(movie.Printed("l" + std::to_string(i)));
    EXPECT_EQ(printed, (std::vector<std::string>{"1", "2", "3", "4", "4", "6", "6", "6", "undefined", "9", "9", "1"}));
}

// ---- setProperty: what Flash 4 to 7 keep ----

// uscita += value + "\n": a line as trace prints it, kept in order however often it repeats.
W Say(const W& push) {
    return W().Push({std::string("/:uscita")}).Get("/:uscita").Append(push).Op(0x21).Push({std::string("\n")}).Op(0x21).Op(0x1D);
}
W Say(const std::string& text) { return Say(W().Push({text})); }

// One block of the recorded script, for property number `property` and the value the
// script writes as `value` (left on the stack by `push`), in a movie of Flash `version`
// that first runs `before`:
//   trace("// setProperty(P, V)");
//   setProperty("_level0", P, 0); setProperty("_level0", P, V); trace(getProperty("_level0", P));
//   setProperty("_level0", P, 1); setProperty("_level0", P, V); trace(getProperty("_level0", P));
//   setProperty("_level0", P, 0);
//   obj = new Object();
//   obj.valueOf = function() { trace("valueOf"); return V; };
//   obj.toString = function() { trace("toString"); return V; };
//   setProperty("_level0", P, obj); trace(getProperty("_level0", P));
//   trace("----------");
// (Flash 4 has no objects: `obj` stays nothing, and the debugging player's warnings
// about it are no script's lines.) Answers the lines printed after the comment line and
// before the dashes, or all of them when the block's frame is not as written.
std::vector<std::string> PrintedByTheBlock(int version, const W& before, int property, const std::string& value,
                                           const W& push) {
    const char* const names[] = {"_x", "_y", "_xscale", "_yscale", "", "", "_alpha", "_visible", "", "", "_rotation"};
    auto set = [&](const W& v) { return W().Push({std::string("_level0"), property}).Append(v).Op(0x23); };
    const W get = W().Push({std::string("_level0"), property}).Op(0x22);
    auto returning = [&](const std::string& said) { return Say(said).Append(push).Op(0x3E); };
    const std::string comment = std::string("// setProperty(") + names[property] + ", " + value + ")";
    W s;
    s.Set("uscita", std::string(""));
    s.Append(before);
    s.Append(Say(comment));
    s.Append(set(W().Push({0}))).Append(set(push)).Append(Say(get));
    s.Append(set(W().Push({1}))).Append(set(push)).Append(Say(get));
    s.Append(set(W().Push({0})));
    s.Push({std::string("obj"), 0, std::string("Object")}).Op(0x40).Op(0x1D);
    s.Append(Handler("obj", "valueOf", returning("valueOf"))).Append(Handler("obj", "toString", returning("toString")));
    s.Append(set(W().Get("obj"))).Append(Say(get));
    s.Append(Say("----------"));
    SwfWriter w(200, 100, 10, version);
    w.Actions(Ended(s));
    w.ShowFrame();
    Scena movie(w.Bytes());
    std::vector<std::string> lines = LinesOf(movie.Var("uscita"));
    if (lines.size() < 2 || lines.front() != comment || lines.back() != "----------") return lines;
    return {lines.begin() + 1, lines.end() - 1};
}

TEST(FlashComeRegistratoTest, SetPropertyKeepsWhatFlashKeeps) {
    // Each property's blocks, each in a movie of its own.
    const W undefined_value = W().Push({Undefined{}}), null_value = W().Push({Null{}});
    auto number = [](double v) { return W().Push({v}); };
    auto text = [](const std::string& v) { return W().Push({v}); };
    auto divide = [](double a) { return W().Push({a, 0.0}).Op(0x0D); };
    enum : int { kX = 0, kY = 1, kXscale = 2, kYscale = 3, kAlpha = 6, kVisible = 7 };
    const struct {
        int version, property;
        const char* value;  // as the script writes it
        W push;
        std::vector<std::string> printed;  // after the comment line, before the dashes
    } cases[] = {
        {6, kX, "undefined", undefined_value, {"0", "1", "valueOf", "0"}},
        {6, kX, "null", null_value, {"0", "1", "valueOf", "0"}},
        {6, kY, "undefined", undefined_value, {"0", "1", "valueOf", "0"}},
        {6, kY, "null", null_value, {"0", "1", "valueOf", "0"}},
        {5, kXscale, "undefined", undefined_value, {"0", "1", "valueOf", "0"}},
        {5, kXscale, "null", null_value, {"0", "1", "valueOf", "0"}},
        {5, kYscale, "undefined", undefined_value, {"0", "1", "valueOf", "0"}},
        {5, kYscale, "null", null_value, {"0", "1", "valueOf", "0"}},
        {5, kAlpha, "undefined", undefined_value, {"0", "0.78125", "valueOf", "0"}},
        {5, kAlpha, "null", null_value, {"0", "0.78125", "valueOf", "0"}},
        {4, kXscale, "undefined", undefined_value, {"0", "0.99945068359375", "0"}},
        {4, kXscale, "null", null_value, {"0", "0.99945068359375", "0"}},
        {4, kAlpha, "undefined", undefined_value, {"0", "0.78125", "0"}},
        {5, kAlpha, "2", number(2), {"1.953125", "1.953125", "valueOf", "1.953125"}},
        {5, kAlpha, "-5", number(-5), {"-4.6875", "-4.6875", "valueOf", "-4.6875"}},
        {5, kAlpha, "1.5", number(1.5), {"1.171875", "1.171875", "valueOf", "1.171875"}},
        {5, kAlpha, "\"10\"", text("10"), {"9.765625", "9.765625", "valueOf", "9.765625"}},
        {5, kAlpha, "1.0/0.0", divide(1), {"0", "0", "valueOf", "0"}},
        {4, kVisible, "\"10x\"", text("10x"), {"0", "1", "0"}},
        {4, kVisible, "\"abc\"", text("abc"), {"0", "1", "0"}},
        {4, kVisible, "\"\"", text(""), {"0", "1", "0"}},
        {4, kVisible, "undefined", undefined_value, {"0", "1", "0"}},
        {4, kVisible, "null", null_value, {"0", "1", "0"}},
        {4, kVisible, "0.0/0.0", divide(0), {"0", "1", "0"}},
        {4, kVisible, "\"10\"", text("10"), {"1", "1", "0"}},
        {5, kVisible, "0", number(0), {"false", "false", "valueOf", "false"}},
        {5, kVisible, "2", number(2), {"true", "true", "valueOf", "true"}},
        {5, kVisible, "\"10x\"", text("10x"), {"false", "true", "valueOf", "false"}},
        {5, kVisible, "1.0/0.0", divide(1), {"true", "true", "valueOf", "true"}},
        {5, kXscale, "1.0/0.0", divide(1), {"Infinity", "Infinity", "valueOf", "Infinity"}},
        {5, kXscale, "-1.0/0.0", divide(-1), {"-Infinity", "-Infinity", "valueOf", "-Infinity"}},
        {5, kYscale, "1.0/0.0", divide(1), {"Infinity", "Infinity", "valueOf", "Infinity"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrintedByTheBlock(c.version, W(), c.property, c.value, c.push), c.printed)
            << "Flash " << c.version << ": setProperty(" << c.property << ", " << c.value << ")";
    }
}

TEST(FlashComeRegistratoTest, ATurnGivenWhileBothScalesAre0IsKept) {
    // The _rotation blocks, which the recording runs after the _xscale and _yscale blocks
    // each ended by setting the scale to 0. From Flash 5 on the turn given is kept
    // though the matrix, all 0, cannot tell it; Flash 4 reads the turn of such a matrix
    // as a quarter turn, whatever it was given.
    enum : int { kXscale = 2, kYscale = 3, kRotation = 10 };
    auto zero = [](int property) { return W().Push({std::string("_level0"), property, 0}).Op(0x23); };
    const W scales_at_0 = zero(kXscale).Append(zero(kYscale));
    auto number = [](double v) { return W().Push({v}); };
    auto text = [](const std::string& v) { return W().Push({v}); };
    auto divide = [](double a) { return W().Push({a, 0.0}).Op(0x0D); };
    const std::vector<std::string> kept_10x = {"0", "1", "valueOf", "0"};
    // An infinite turn is taken, as no turn: it reads back as NaN.
    const std::vector<std::string> no_turn = {"NaN", "NaN", "valueOf", "NaN"};
    const struct {
        int version;
        const char* value;
        W push;
        std::vector<std::string> printed;
    } cases[] = {
        {5, "2", number(2), {"2", "2", "valueOf", "2"}},
        {5, "-5", number(-5), {"-5", "-5", "valueOf", "-5"}},
        {5, "1.5", number(1.5), {"1.5", "1.5", "valueOf", "1.5"}},
        {5, "\"10\"", text("10"), {"10", "10", "valueOf", "10"}},
        {5, "\"10x\"", text("10x"), kept_10x},
        {5, "true", W().Push({true}), {"1", "1", "valueOf", "1"}},
        {5, "0", number(0), {"0", "0", "valueOf", "0"}},
        {5, "undefined", W().Push({Undefined{}}), kept_10x},
        {5, "0.0/0.0", divide(0), kept_10x},
        {5, "1.0/0.0", divide(1), no_turn},
        {5, "-1.0/0.0", divide(-1), no_turn},
        {6, "1.0/0.0", divide(1), no_turn},
        {6, "-1.0/0.0", divide(-1), no_turn},
        {7, "1.0/0.0", divide(1), no_turn},
        {7, "-1.0/0.0", divide(-1), no_turn},
        {6, "2", number(2), {"2", "2", "valueOf", "2"}},
        {6, "-5", number(-5), {"-5", "-5", "valueOf", "-5"}},
        {6, "1.5", number(1.5), {"1.5", "1.5", "valueOf", "1.5"}},
        {6, "\"10\"", text("10"), {"10", "10", "valueOf", "10"}},
        {6, "\"10x\"", text("10x"), kept_10x},
        {7, "2", number(2), {"2", "2", "valueOf", "2"}},
        {7, "-5", number(-5), {"-5", "-5", "valueOf", "-5"}},
        {7, "1.5", number(1.5), {"1.5", "1.5", "valueOf", "1.5"}},
        {7, "\"10\"", text("10"), {"10", "10", "valueOf", "10"}},
        {7, "\"10x\"", text("10x"), kept_10x},
        {4, "2", number(2), {"90", "90", "90"}},
        {4, "-5", number(-5), {"90", "90", "90"}},
        {4, "0", number(0), {"90", "90", "90"}},
        {4, "\"10\"", text("10"), {"90", "90", "90"}},
        {4, "\"10x\"", text("10x"), {"90", "90", "90"}},
        {4, "1.0/0.0", divide(1), {"90", "90", "90"}},
        {4, "-1.0/0.0", divide(-1), {"90", "90", "90"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PrintedByTheBlock(c.version, scales_at_0, kRotation, c.value, c.push), c.printed)
            << "Flash " << c.version << ": setProperty(_rotation, " << c.value << ")";
    }
}

// ---- the turn a script gives, read back ----

// One line of a script that turns an object and prints its turn: the value written
// (none: the line prints the turn as it was) and the line printed.
struct TurnLine {
    const char* written;
    W push;
    const char* printed;
};

// Runs `before`, then for each line `set` with the line's value (when it has one) and
// `get`'s value printed, in a movie of Flash `version` holding the clip "target"; checks
// each printed line against the line's.
void ExpectTurns(int version, const W& before, const std::function<W(const W&)>& set, const W& get,
                 const std::vector<TurnLine>& lines) {
    W s;
    s.Set("uscita", std::string(""));
    s.Append(before);
    for (const auto& line : lines) {
        if (line.written) s.Append(set(line.push));
        s.Append(Say(get));
    }
    Scena movie(OneFrame(version, s));
    const std::vector<std::string> printed = LinesOf(movie.Var("uscita"));
    ASSERT_EQ(printed.size(), lines.size()) << "Flash " << version;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(printed[i], lines[i].printed)
            << "Flash " << version << ", line " << i + 1 << ": after " << (lines[i].written ? lines[i].written : "nothing");
    }
}

TEST(FlashComeRegistratoTest, TheTurnASetPropertyGivesReadsBackWithinAHalfTurn) {
    // setProperty("_level0", _rotation, V); trace(getProperty("_level0", _rotation));
    // for each line, in Flash 5, after a first trace of the turn at the start. The
    // recording is known by what it printed: its -80 follows a turn of 1000 and its NaN
    // an infinite turn; the other values written are ones that print its lines.
    const auto set = [](const W& v) { return W().Push({std::string("_level0"), 10}).Append(v).Op(0x23); };
    const W get = W().Push({std::string("_level0"), 10}).Op(0x22);
    auto number = [](double v) { return W().Push({v}); };
    ExpectTurns(5, W(), set, get,
                {
                    {nullptr, W(), "0"},
                    {"-1", number(-1), "-1"},
                    {"1000", number(1000), "-80"},
                    {"180", number(180), "180"},
                    {"-180", number(-180), "-180"},
                    {"181", number(181), "-179"},
                    {"-181", number(-181), "179"},
                    {"0.5", number(0.5), "0.5"},
                    {"180.25", number(180.25), "-179.75"},
                    {"-180.25", number(-180.25), "179.75"},
                    {"-540", number(-540), "-180"},
                    {"540", number(540), "180"},
                    {"Infinity", number(INFINITY), "NaN"},
                });
}

TEST(FlashComeRegistratoTest, TheTurnAClipIsGivenReadsBackWithinAHalfTurn) {
    // createEmptyMovieClip("foo", 0); trace(foo._rotation);
    // then foo._rotation = V; trace(foo._rotation); for each line, in Flash 6 to 8.
    // NaN changes nothing; an infinite turn is none. The recording's movie pushes the
    // integer 2147483647 (its compiler clamped a larger literal), which reads back as 127;
    // counting any turn past the 32-bit range as that range's end is this player's choice.
    const W made = CallOn("this", "createEmptyMovieClip", {std::string("foo"), 0});
    const auto set = [](const W& v) { return W().Get("foo").Push({std::string("_rotation")}).Append(v).Op(0x4F); };
    const W get = W().Get("foo").Push({std::string("_rotation")}).Op(0x4E);
    auto number = [](double v) { return W().Push({v}); };
    const std::vector<TurnLine> lines = {
        {nullptr, W(), "0"},
        {"NaN", number(NAN), "0"},
        {"Infinity", number(INFINITY), "NaN"},
        {"-Infinity", number(-INFINITY), "NaN"},
        {"2147483647", W().Push({2147483647}), "127"},
        {"Math.PI", number(3.141592653589793), "3.14159265358979"},
        {"-360", number(-360), "0"},
        {"360", number(360), "0"},
        {"181", number(181), "-179"},
        {"-181", number(-181), "179"},
        {"180", number(180), "180"},
        {"-180", number(-180), "-180"},
        {"NaN", number(NAN), "-180"},
    };
    for (const int version : {6, 7, 8}) ExpectTurns(version, made, set, get, lines);
}

TEST(FlashComeRegistratoTest, AClipTurnedByTenAtATimeComesBackTo0AfterAWholeTurn) {
    // target._rotation += 10; trace(target._rotation); 36 times, the clip placed by the
    // timeline unturned: half way it reads 180, and after the whole turn exactly 0, where
    // a spin that stops on _rotation == 0 stops.
    const W get = W().Get("target").Push({std::string("_rotation")}).Op(0x4E);
    const auto add = [&](const W&) {
        return W().Get("target").Push({std::string("_rotation")}).Append(get).Push({10}).Op(0x47).Op(0x4F);
    };
    std::vector<std::string> printed;
    std::vector<TurnLine> lines;
    for (int step = 1; step <= 36; ++step) {
        const int turn = step * 10 > 180 ? step * 10 - 360 : step * 10;
        printed.push_back(std::to_string(turn));
    }
    for (const auto& line : printed) lines.push_back({"+= 10", W(), line.c_str()});
    ExpectTurns(6, W(), add, get, lines);
}

TEST(FlashComeRegistratoTest, APositionGivenNothingStaysWhereItWasInFlash6) {
    // _level0._x = 5; _level0._x = someUnsetVar; _level0._y = 7; _level0._y = null;
    W s;
    s.Get("_level0").Push({std::string("_x"), 5}).Op(0x4F);
    s.Get("_level0").Push({std::string("_x")}).Get("someUnsetVar").Op(0x4F);
    s.Get("_level0").Push({std::string("_y"), 7}).Op(0x4F);
    s.Get("_level0").Push({std::string("_y")}).Push({Null{}}).Op(0x4F);
    s.Push({std::string("x")}).Get("_level0").Push({std::string("_x")}).Op(0x4E).Op(0x1D);
    s.Push({std::string("y")}).Get("_level0").Push({std::string("_y")}).Op(0x4E).Op(0x1D);
    SwfWriter w(200, 100, 10, 6);
    w.Actions(Ended(s));
    w.ShowFrame();
    Scena movie(w.Bytes());
    EXPECT_EQ(movie.Var("x"), "5");
    EXPECT_EQ(movie.Var("y"), "7");
}

}  // namespace
}  // namespace vek::player::test
