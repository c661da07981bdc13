// The seek bar's arithmetic: where the knob goes for a value, and the value a pointer
// position stands for, on a display of 15 twips per pixel with the players' 16-pixel
// buttons (240 twips).
#include "media/GeometriaBarraAvanzamento.h"

#include <gtest/gtest.h>

#include <climits>

namespace vek {
namespace {

// The figures in the tables below are twips worked out from this scale and from kW; changing
// either makes them wrong.
constexpr int kTpp = 15;
constexpr int kW = 240;  // the buttons' width

TEST(GeometriaBarraAvanzamento, TheKnobIsNinePixelsWide) {
    // The width is fixed in pixels, so the twips follow the display: 9 * 15 = 135 and 9 * 12 =
    // 108.
    EXPECT_EQ(LarghezzaManopola(15), 135);
    EXPECT_EQ(LarghezzaManopola(12), 108);
    // The travel is what the two buttons and the knob leave free: 4575 - 2 * 240 - 135 = 3960.
    EXPECT_EQ(CorsaManopola(4575, kW, 135), 3960);
}

// The figures follow left = 255 + 3960 * (value - 1) / (Max - 1), rounded, where 255 is the Play
// button plus one pixel. Max 100 and value 50 give 255 + 1960 = 2215. Max 1 would divide by zero
// and takes the track's start instead.
TEST(GeometriaBarraAvanzamento, TheKnobGoesFromValueOneToMax) {
    struct Case {
        const char* what;
        int larghezza;
        std::int32_t max, value;
        bool visibile;
        int left;
    } cases[] = {
        {"half way (the worked example)", 4575, 32768, 16384, true, 2235},
        {"value 1 at the track's start", 4575, 32768, 1, true, 255},
        {"Max at the track's end, under the Pause button", 4575, 32768, 32768, true, 4215},
        {"value 0 with Max 32768: no shift", 4575, 32768, 0, true, 255},
        {"value 0 with Max 100: 40 twips before the start", 4575, 100, 0, true, 215},
        {"Max 100, value 50", 4575, 100, 50, true, 2215},
        {"negative value", 4575, 100, -5, true, 15},
        {"Max 0 and value 0", 4575, 0, 0, true, 4215},
        {"Max 1: the track's start", 4575, 1, 1, true, 255},
        {"Max 1, value 0: the track's start", 4575, 1, 0, true, 255},
        {"Max 1, negative value: the track's start", 4575, 1, -7, true, 255},
        {"exactly nine pixels of room: no travel", 615, 32768, 16384, true, 255},
        {"exactly nine pixels of room, at Max", 615, 32768, 32768, true, 255},
        {"eight pixels of room: no knob", 600, 32768, 16384, false, 0},
        {"just the two buttons: no knob", 480, 32768, 16384, false, 0},
        {"narrower than the buttons: no knob", 100, 32768, 16384, false, 0},
    };
    for (const Case& c : cases) {
        const ManopolaBarraAvanzamento m = PosizionaManopola(c.larghezza, 240, kW, c.max, c.value, kTpp, kTpp);
        EXPECT_EQ(m.visibile, c.visibile) << c.what;
        // Without a knob the rest of the result has no meaning, so the 0 in those rows is just a
        // filler.
        if (!c.visibile) continue;
        EXPECT_EQ(m.left, c.left) << c.what;
        // 30 twips are 2 pixels from the top of the bar.
        EXPECT_EQ(m.top, 30) << c.what;
        EXPECT_EQ(m.width, 135) << c.what;
        EXPECT_EQ(m.height, 195) << c.what;  // 13 pixels on a 16-pixel bar
    }
}

TEST(GeometriaBarraAvanzamento, ValuesFarOutsideTheRangeKeepTheKnobOutOfSightWithoutOverflow) {
    // The shift is about 3960 * -2147483649, far outside 32 bits; even value - 1 does not fit
    // there. The bounds ask only for the right side and a great distance.
    const ManopolaBarraAvanzamento basso = PosizionaManopola(4575, 240, kW, 2, INT32_MIN, kTpp, kTpp);
    EXPECT_TRUE(basso.visibile);
    EXPECT_LT(basso.left, -100000);
    const ManopolaBarraAvanzamento alto = PosizionaManopola(4575, 240, kW, -2, INT32_MAX, kTpp, kTpp);
    EXPECT_LT(alto.left, -100000);
    // With Max 0 the divisor Max - 1 is -1, so a very negative value sends the knob to the right.
    const ManopolaBarraAvanzamento oltre = PosizionaManopola(4575, 240, kW, 0, INT32_MIN, kTpp, kTpp);
    EXPECT_GT(oltre.left, 100000);
}

// The expected value is (x - offset), held within 0 and the travel, times Max / travel and
// rounded: (2295 - 300) * 32768 / 3960 = 16508. An exact half goes up, as Max 1 at half the travel
// gives 1. Without travel the result is 0 wherever the pointer is.
TEST(GeometriaBarraAvanzamento, APointerMapsTheTravelOntoZeroToMax) {
    struct Case {
        const char* what;
        double x;
        std::int32_t offset;
        int larghezza;
        std::int32_t max;
        std::int32_t v;
    } cases[] = {
        {"release where the knob was taken: one pixel on", 2295, 300, 4575, 32768, 16508},
        {"ten pixels further", 2445, 300, 4575, 32768, 17749},
        {"at the grab offset", 300, 300, 4575, 32768, 0},
        {"before the track", 0, 300, 4575, 32768, 0},
        {"far before the bar", -5000, 300, 4575, 32768, 0},
        {"at the travel's end", 4260, 300, 4575, 32768, 32768},
        {"beyond the bar", 9000, 300, 4575, 32768, 32768},
        {"no drag yet: counts from the bar's left edge", 750, 0, 4575, 32768, 6206},
        {"Max 100, half the travel", 2280, 300, 4575, 100, 50},
        {"Max 0", 2280, 300, 4575, 0, 0},
        {"negative Max", 4260, 300, 4575, -100, -100},
        {"Max 1, half the travel", 2280, 300, 4575, 1, 1},
        {"Max 1, under half", 2200, 300, 4575, 1, 0},
        {"no travel: 0", 1000, 300, 615, 32768, 0},
        {"no travel, pointer beyond the bar: 0", 9000, 0, 615, 32768, 0},
        {"no room for the knob: 0", 9000, 0, 480, 32768, 0},
        {"extreme pointer", 1e12, 0, 4575, 32768, 32768},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValoreDaPuntatore(c.x, c.offset, c.larghezza, kW, 135, c.max), c.v) << c.what;
    }
}

TEST(GeometriaBarraAvanzamento, AKnobLeftWhereItIsReadsBackOnePixelFurther) {
    // Painting maps Value 1 .. Max onto the travel, the drag 0 .. Max: a knob taken and let
    // go without a move lands one pixel of travel further on.
    for (std::int32_t value : {100, 5000, 16384, 30000}) {
        const ManopolaBarraAvanzamento m = PosizionaManopola(4575, 240, kW, 32768, value, kTpp, kTpp);
        // The grab offset includes the Play button's width but not the extra pixel at which the
        // track starts; that pixel is the difference measured here.
        const std::int32_t offset = 60 + kW;  // taken 4 pixels into the knob
        const std::int32_t v = ValoreDaPuntatore(m.left + 60, offset, 4575, kW, 135, 32768);
        // One pixel is worth 15 * 32768 / 3960, about 124 values. The knob stands on whole twips
        // of about 8.3 values each, so a tolerance of 9 covers the rounding.
        EXPECT_NEAR(v - value, 124, 9) << value;
    }
}

}  // namespace
}  // namespace vek
