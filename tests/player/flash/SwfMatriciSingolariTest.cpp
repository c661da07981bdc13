// Objects drawn through a matrix that cannot be inverted (a scale of 0, an infinite turn):
// each kind of object so made, between a red bar below it and a blue bar above it, draws
// nothing and leaves both bars drawn, whether a script or the placing made it so. The
// same for texts scaled past the sizes the font engine takes.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "player/flash/FlashScena.h"
#include "player/flash/SwfWriter.h"
#include "sample/SwfBits.h"

namespace vek::player::test {
namespace {

namespace swf = vek::sample::swf;
using W = SwfActionWriter;

enum class Kind { Shape, Gradient, Bitmap, StaticText, Label, EmptyBoundField, OutlinedField, BorderedField, Underlined, Button, Mask };

struct KindCase {
    Kind kind;
    const char* name;
    bool shows;  // whether it draws anything where it stands, unscaled
};

constexpr KindCase kKinds[] = {
    {Kind::Shape, "a shape", true},
    {Kind::Gradient, "a gradient", true},
    {Kind::Bitmap, "a bitmap", true},
    {Kind::StaticText, "a static text", true},
    {Kind::Label, "a label in a device font", true},
    {Kind::EmptyBoundField, "an empty field bound to a variable", false},
    {Kind::OutlinedField, "a field in embedded outlines", true},
    {Kind::BorderedField, "a field with a border and background", true},
    {Kind::Underlined, "an underlined HTML field", true},
    {Kind::Button, "a button", true},
    {Kind::Mask, "a mask over a green bar", true},
};

enum class Way { Shown, ScriptXScale0, ScriptYScale0, ScriptInfiniteTurn, PlacedXScale0 };

const char* NameOf(Way way) {
    switch (way) {
    case Way::Shown: return "unscaled";
    case Way::ScriptXScale0: return "_xscale = 0";
    case Way::ScriptYScale0: return "_yscale = 0";
    case Way::ScriptInfiniteTurn: return "_rotation = Infinity";
    case Way::PlacedXScale0: return "placed at an x scale of 0";
    }
    return "";
}

constexpr swf::Box kBelow{0, 0, 60, 100}, kAbove{140, 0, 200, 100};
constexpr swf::Box kMiddle{70, 20, 130, 80};  // where the object between them stands
constexpr int kBelowId = 1, kAboveId = 2, kWrapperId = 50, kMaskedId = 30;

// Defines what the kind draws, its texts `height` pixels high, and answers the character
// to place.
int Define(SwfWriter& w, Kind kind, int height) {
    constexpr int id = 20, part = 21;
    switch (kind) {
    case Kind::Shape: w.RectShape(id, kMiddle, kGreen); break;
    case Kind::Gradient: w.GradientRectShape(id, kMiddle, kGreen, 0xFF008000); break;
    case Kind::Bitmap:
        w.LosslessBitmap(part, 4, 4, std::vector<std::uint32_t>(16, kGreen), false);
        w.BitmapRectShape(id, kMiddle, part);
        break;
    case Kind::StaticText:
        w.SquareFont(part);
        w.Text(id, part, 70, 60, height, 2, 0x00FF00);
        break;
    case Kind::Label:
        w.DeviceFont(part, "Arial");
        w.EditField(id, part, kMiddle, height, 0xFF000000, "AA", "", false);
        break;
    case Kind::EmptyBoundField:
        w.DeviceFont(part, "Arial");
        w.EditField(id, part, kMiddle, height, 0xFF000000, "", "titolo", false);
        break;
    case Kind::OutlinedField:
        w.SquareFont2(part, "Quadri", "A", true);
        w.EditField(id, part, kMiddle, height, kGreen, "AA", "", true);
        break;
    case Kind::BorderedField:
        w.DeviceFont(part, "Arial");
        w.BorderedField(id, part, kMiddle, height, 0xFF000000, "AA");
        break;
    case Kind::Underlined:
        w.DeviceFont(part, "Arial");
        w.HtmlField(id, part, kMiddle, height, 0xFF000000, "<u>AA</u>", "", false);
        break;
    case Kind::Button:
        w.RectShape(part, kMiddle, kGreen);
        w.Button(id, part, part, part, part, {});
        break;
    case Kind::Mask:
        w.RectShape(id, kMiddle, kRed);  // its colour never shows
        w.RectShape(kMaskedId, {60, 0, 140, 100}, kGreen);
        break;
    }
    return id;
}

// PlaceObject2 of `id` at `depth` through a matrix of scales (sx, sy), named when `name`
// is not empty, masking up to `clip_depth` when given.
std::vector<std::uint8_t> PlaceScaled(int depth, int id, double sx, double sy, const std::string& name,
                                      std::optional<int> clip_depth) {
    swf::Packer p;
    p.Byte(0x02 | 0x04 | (name.empty() ? 0 : 0x20) | (clip_depth ? 0x40 : 0));
    p.Word(depth);
    p.Word(id);
    swf::PutMatrix(p, sx, sy, 0, 0);
    if (!name.empty()) {
        p.Append(std::vector<std::uint8_t>(name.begin(), name.end()));
        p.Byte(0);
    }
    if (clip_depth) p.Word(*clip_depth);
    return p.out;
}

// setProperty("c", property, value)
W SetPropertyOfC(int property, double value) {
    return W().Push({std::string("c"), property}).Push({value}).Op(0x23);
}

// The red bar at depth 1, the object of `kind` made singular `way` at depth 2 (the mask's
// green bar at 3), the blue bar above them all. A script reaches the object through the
// clip "c" that holds it; a mask is that clip itself.
std::vector<std::uint8_t> Movie(Kind kind, Way way, int version, const W& script = W(), int height = 20) {
    SwfWriter w(200, 100, 10, version);
    w.Background(Rgb(kBack));
    w.RectShape(kBelowId, kBelow, kRed);
    w.RectShape(kAboveId, kAbove, kBlue);
    const int middle = Define(w, kind, height);
    const bool mask = kind == Kind::Mask;
    const std::optional<int> clip_depth = mask ? std::optional<int>(3) : std::nullopt;
    w.Place(1, kBelowId);
    if (way == Way::PlacedXScale0) {
        w.RawTag(26, PlaceScaled(2, middle, 0, 1, "", clip_depth));
    } else {
        SwfWriter inner(200, 100, 10, version);
        inner.Place(1, middle);
        inner.ShowFrame();
        w.Sprite(kWrapperId, inner);
        w.RawTag(26, PlaceScaled(2, kWrapperId, 1, 1, "c", clip_depth));
    }
    if (mask) w.Place(3, kMaskedId);
    w.Place(mask ? 4 : 3, kAboveId);
    W s = script;
    if (way == Way::ScriptXScale0) s.Append(SetPropertyOfC(2, 0));
    if (way == Way::ScriptYScale0) s.Append(SetPropertyOfC(3, 0));
    if (way == Way::ScriptInfiniteTurn) s.Append(SetPropertyOfC(10, INFINITY));
    w.Actions(Ended(s.Op(0x07)));
    w.ShowFrame();
    return w.Bytes();
}

struct Drawn {
    std::uint32_t below, above;
    int middle;  // pixels between the bars other than the background
};

Drawn Draw(const std::vector<std::uint8_t>& bytes) {
    Scena movie(bytes);
    const gfx::Bitmap frame = movie.Frame();
    Drawn d{frame.Row(50)[30] & 0xFFFFFF, frame.Row(50)[170] & 0xFFFFFF, 0};
    for (int y = 0; y < 100; ++y) {
        for (int x = kBelow.right; x < kAbove.left; ++x) d.middle += (frame.Row(y)[x] & 0xFFFFFF) != Rgb(kBack);
    }
    return d;
}

TEST(SwfMatriciSingolariTest, AnObjectOfScale0OrAnInfiniteTurnDrawsNothingAndLeavesTheOthersDrawn) {
    const struct {
        int version;
        std::vector<Way> ways;
    } versions[] = {
        // Flash 4 takes no infinite turn from a script: the object stays as it was.
        {4, {Way::ScriptXScale0, Way::ScriptYScale0, Way::PlacedXScale0}},
        {6, {Way::ScriptXScale0, Way::ScriptYScale0, Way::ScriptInfiniteTurn, Way::PlacedXScale0}},
    };
    for (const auto& v : versions) {
        for (const KindCase& k : kKinds) {
            const std::string what = std::string(k.name) + ", Flash " + std::to_string(v.version);
            const Drawn shown = Draw(Movie(k.kind, Way::Shown, v.version));
            ASSERT_EQ(shown.below, Rgb(kRed)) << what << ", unscaled";
            ASSERT_EQ(shown.above, Rgb(kBlue)) << what << ", unscaled";
            if (k.shows) {
                ASSERT_GT(shown.middle, 0) << what << ", unscaled: the object itself";
            }
            for (const Way way : v.ways) {
                const Drawn d = Draw(Movie(k.kind, way, v.version));
                EXPECT_EQ(d.below, Rgb(kRed)) << what << ", " << NameOf(way) << ": the bar below";
                EXPECT_EQ(d.above, Rgb(kBlue)) << what << ", " << NameOf(way) << ": the bar above";
                EXPECT_EQ(d.middle, 0) << what << ", " << NameOf(way) << ": the object itself";
            }
        }
    }
}

TEST(SwfMatriciSingolariTest, AGradientWhoseMatrixInvertsPastTheRangeLeavesTheOthersDrawn) {
    // A clip turned and shrunk so far that its gradient's matrix, though it has an
    // inverse, has none whose parts are finite.
    const W shrunk = SetPropertyOfC(2, 1e-150).Append(SetPropertyOfC(3, 1e-150)).Append(SetPropertyOfC(10, 45));
    const Drawn d = Draw(Movie(Kind::Gradient, Way::Shown, 6, shrunk));
    EXPECT_EQ(d.below, Rgb(kRed));
    EXPECT_EQ(d.above, Rgb(kBlue));
    EXPECT_EQ(d.middle, 0);
}

TEST(SwfMatriciSingolariTest, ATextTooLargeForTheFontEngineLeavesTheOthersDrawn) {
    // Texts 40 pixels high in a device font: past about 65,500 pixels a side the font
    // engine takes no size.
    const struct {
        double x, y;  // the clip's scales, per cent
    } scales[] = {{163000, 163000}, {164000, 164000}, {1e6, 1e6}, {1e6, 100}, {100, 1e6}, {1e-7, 1e7}, {1e12, 1e12}};
    const KindCase fields[] = {kKinds[4], kKinds[7], kKinds[8]};
    for (const int version : {4, 5, 6}) {
        for (const KindCase& k : fields) {
            for (const auto& s : scales) {
                std::ostringstream what;
                what << k.name << ", Flash " << version << ", scaled " << s.x << " x " << s.y << " %";
                Scena movie(Movie(k.kind, Way::Shown, version, SetPropertyOfC(2, s.x).Append(SetPropertyOfC(3, s.y)), 40));
                const gfx::Bitmap frame = movie.Frame();
                EXPECT_EQ(frame.Row(50)[30] & 0xFFFFFF, Rgb(kRed)) << what.str() << ": the bar below";
                EXPECT_EQ(frame.Row(50)[170] & 0xFFFFFF, Rgb(kBlue)) << what.str() << ": the bar above";
                // Brought back to its own size, it shows again with all the rest.
                for (const auto& [depth, obj] : movie.playback.MainClip()->List()) {
                    if (obj->name == "c") obj->matrix = SwfMatrix{};
                }
                const gfx::Bitmap again = movie.Frame();
                EXPECT_EQ(again.Row(50)[170] & 0xFFFFFF, Rgb(kBlue)) << what.str() << ", brought back: the bar above";
                int shown = 0;
                for (int y = 0; y < 100; ++y) {
                    for (int x = kBelow.right; x < kAbove.left; ++x) shown += (again.Row(y)[x] & 0xFFFFFF) != Rgb(kBack);
                }
                EXPECT_GT(shown, 0) << what.str() << ", brought back: the field itself";
            }
        }
    }
}

}  // namespace
}  // namespace vek::player::test
