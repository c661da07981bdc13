// A width or height a script sets after it set 0: a clip, or a text field (in Flash 4 and
// 5 reached through the clip holding it, as a field is no object of its own there), takes
// the size asked from its own bounds, reads it back and is drawn at it; and the loop that
// sets a field's width to 100 and then to each of a list of values prints what Flash
// prints.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "player/flash/FlashScena.h"
#include "player/flash/SwfWriter.h"

namespace vek::player::test {
namespace {

using W = SwfActionWriter;

constexpr int kWidth = 8, kHeight = 9;  // the properties' numbers
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

enum class Kind { Clip, Field };

// setProperty(target, property, value) and name = getProperty(target, property).
W SetProperty(const std::string& target, int property, PushValue value) {
    return W().Push({target, property}).Push({value}).Op(0x23);
}
W ReadProperty(const std::string& name, const std::string& target, int property) {
    return W().Push({name}).Push({target, property}).Op(0x22).Op(0x1D);
}

// A movie of Flash `version` whose first frame runs `script` over "t": a green 40 x 20
// rectangle in a clip, or a bordered 40 x 20 field (white inside), at the stage's corner.
// From Flash 6 on the field is "t" itself; before, the clip "t" holds it.
std::vector<std::uint8_t> Movie(Kind kind, int version, const W& script) {
    SwfWriter w(200, 100, 10, version);
    w.Background(Rgb(kBack));
    constexpr Box kBox{0, 0, 40, 20};
    constexpr int kFont = 1, kShown = 2, kClip = 3;
    if (kind == Kind::Clip) {
        w.RectShape(kShown, kBox, kGreen);
    } else {
        w.DeviceFont(kFont, "Arial");
        w.BorderedField(kShown, kFont, kBox, 12, 0xFF000000, "");
    }
    if (kind == Kind::Field && version >= 6) {
        w.PlaceEx(1, kShown, "t");
    } else {
        SwfWriter inside(200, 100, 10, version);
        inside.Place(1, kShown);
        inside.ShowFrame();
        w.Sprite(kClip, inside);
        w.PlaceEx(1, kClip, "t");
    }
    w.Actions(Ended(script));
    w.ShowFrame();
    return w.Bytes();
}

TEST(SwfMisureDopoZeroTest, ASizeSetAfter0IsTakenReadAndDrawn) {
    struct Row {
        Kind kind;
        int version, property;
    };
    std::vector<Row> rows;
    for (const Kind kind : {Kind::Clip, Kind::Field}) {
        for (const int version : {4, 5, 6}) {
            for (const int property : {kWidth, kHeight}) rows.push_back({kind, version, property});
        }
    }
    for (const auto& r : rows) {
        const bool width = r.property == kWidth;
        const int other = width ? kHeight : kWidth;
        const std::string what = std::string(r.kind == Kind::Clip ? "a clip" : "a field") + ", Flash " +
                                 std::to_string(r.version) + (width ? ", _width" : ", _height");
        W script;
        script.Append(SetProperty("t", r.property, 0)).Append(ReadProperty("at0", "t", r.property));
        script.Append(SetProperty("t", r.property, 200)).Append(ReadProperty("set", "t", r.property));
        script.Append(ReadProperty("other", "t", other));
        Scena s(Movie(r.kind, r.version, script));
        EXPECT_EQ(s.Var("at0"), "0") << what;
        EXPECT_EQ(s.Var("set"), "200") << what;
        EXPECT_EQ(s.Var("other"), width ? "20" : "40") << what << ": the other size stays";
        // Past where the object stood unscaled, along the size set: drawn now.
        const std::uint32_t shown = r.kind == Kind::Clip ? kGreen : kWhite;
        const int x = width ? 150 : 20, y = width ? 10 : 80;
        EXPECT_EQ(s.Pixel(x, y), Rgb(shown)) << what;
        EXPECT_EQ(s.Pixel(width ? 150 : 60, width ? 40 : 80), Rgb(kBack)) << what << ": and only there";
    }
}

// The recorded loop, in Flash 6:
//   createTextField("t", 0, 100, 0, 100, 50);
//   for each value: t._width = 100; t._width = value; trace(names[i] + ": " + t._width);
// each line kept in `uscita` (the player logs a line that repeats once).
std::vector<std::string> PrintedByTheLoop(const std::vector<std::pair<std::string, PushValue>>& values,
                                          const W& made) {
    auto set = [](PushValue v) { return W().Get("t").Push({std::string("_width")}).Push({v}).Op(0x4F); };
    W s;
    s.Set("uscita", std::string(""));
    s.Append(made);
    for (const auto& [name, value] : values) {
        s.Append(set(100)).Append(set(value));
        s.Push({std::string("uscita")}).Get("uscita").Push({name + ": "}).Op(0x47);
        s.Get("t").Push({std::string("_width")}).Op(0x4E).Op(0x47).Push({std::string("\n")}).Op(0x47).Op(0x1D);
    }
    SwfWriter w(200, 150, 1, 6);
    w.Actions(Ended(s));
    w.ShowFrame();
    Scena movie(w.Bytes());
    return LinesOf(movie.Var("uscita"));
}

const std::vector<std::pair<std::string, PushValue>> kRecordedValues = {
    {"(4) 0 (number)", 0},          {"(5) 1 (number)", 1},     {"(6) 0.5 (number)", 0.5},
    {"(7) -1 (number)", -1},        {"(11) NaN (number)", NAN}, {"(16) 1 (string)", std::string("1")},
};
const std::vector<std::string> kRecordedLines = {
    "(4) 0 (number): 0",     "(5) 1 (number): 1",    "(6) 0.5 (number): 0.5",
    "(7) -1 (number): 100", "(11) NaN (number): 100", "(16) 1 (string): 1",
};

TEST(SwfMisureDopoZeroTest, AFieldsWidthSetAfter0PrintsAsRecorded) {
    const W made = CallOn("this", "createTextField", {std::string("t"), 0, 100, 0, 100, 50});
    EXPECT_EQ(PrintedByTheLoop(kRecordedValues, made), kRecordedLines);
}

TEST(SwfMisureDopoZeroTest, AClipsWidthSetAfter0PrintsAsTheFieldsDoes) {
    // The same loop over a clip 100 pixels wide drawn by a script.
    W made = CallOn("this", "createEmptyMovieClip", {std::string("t"), 0});
    made.Append(CallOn("t", "beginFill", {0x00FF00}));
    for (const auto& [x, y] : {std::pair{100, 0}, std::pair{100, 50}, std::pair{0, 50}, std::pair{0, 0}}) {
        made.Append(CallOn("t", "lineTo", {x, y}));
    }
    made.Append(CallOn("t", "endFill", {}));
    EXPECT_EQ(PrintedByTheLoop(kRecordedValues, made), kRecordedLines);
}

}  // namespace
}  // namespace vek::player::test
