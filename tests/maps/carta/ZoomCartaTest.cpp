// The picture control's zoom arithmetic: the nearest table level, the buttons' steps and
// bounds, the size in pixels at a zoom, centring and the drag's bounds.
#include <gtest/gtest.h>

#include "maps/ZoomCarta.h"

namespace vek::maps {
namespace {

// At 100 the search skips the level itself: 70 downwards, 150 upwards; 100.9 downwards gives 70 as
// well. At the ends 30 and 300 stay put. From outside the table, 301 downwards lands on 300 and 20
// upwards on 30, but 25 downwards has no level below it and comes back unchanged.
TEST(ZoomCartaTest, TheNearestLevelOfTheTable) {
    struct Case {
        float percentuale;
        int direzione;
        float atteso;
    } cases[] = {
        {100, -1, 70}, {100, 1, 150}, {31, -1, 30}, {30, -1, 30}, {25, -1, 25},  {300, 1, 300},
        {10000, -1, 300}, {0, 1, 30}, {100.9f, -1, 70}, {149.5f, 1, 150}, {20, 1, 30}, {301, -1, 300},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RitornaPercentualeDiZoomPiuVicino(c.percentuale, c.direzione), c.atteso)
            << c.percentuale << " " << c.direzione;
    }
    EXPECT_EQ(MaxZoomLevelPercentuale(), 300);
    EXPECT_EQ(MinZoomLevelPercentuale(), 30);
}

TEST(ZoomCartaTest, TheButtonsMoveByFivePointsWithinThirtyAndThreeHundred) {
    struct Case {
        const char* what;
        // A ratio, 1.0 being 100 %, whereas argomento and atteso are percentages.
        float fattore;
        bool in;
        // With -1 the zoom moves five points and is held to the bounds: 298 + 5 = 303 gives 300,
        // 33 - 5 = 28 gives 30. The other values here go through the table lookup, which the floor
        // of 30 does not correct: 25 going out stays 25.
        float argomento;
        float atteso;
    } cases[] = {
        {"in from 100", 1.0f, true, -1, 105},
        {"in from 112", 1.12f, true, -1, 117},
        {"in from 298", 2.98f, true, -1, 300},
        {"in at 300", 3.0f, true, -1, 300},
        {"out from 100", 1.0f, false, -1, 95},
        {"out from 33", 0.33f, false, -1, 30},
        {"out at 30", 0.30f, false, -1, 30},
        {"out below the lowest", 0.2f, false, -1, 30},
        {"out with 100", 1.0f, false, 100, 70},
        {"out with 31", 1.0f, false, 31, 30},
        {"out with 25", 1.0f, false, 25, 25},
        {"in with 100", 1.0f, true, 100, 150},
    };
    for (const Case& c : cases) {
        const float p = c.in ? PercentualeZoomIn(c.fattore, c.argomento) : PercentualeZoomOut(c.fattore, c.argomento);
        // Ratios such as 1.12 have no exact float form, so the stepped percentage is compared with
        // a tolerance.
        EXPECT_NEAR(p, c.atteso, 1e-3) << c.what;
    }
}

// The order of the roundings matters: twips become whole pixels first, then the zoom is applied.
// 45 twips are 3 pixels, and 1.5 rounds to 2; zooming the twips first would give 22, then 1.
TEST(ZoomCartaTest, SizeInPixelsRoundsTwiceHalvesToEven) {
    struct Case {
        std::int32_t twips;
        int tpp;
        float fattore;
        std::int32_t atteso;
    } cases[] = {
        {4800, 15, 1.0f, 320}, {4800, 15, 1.5f, 480}, {4800, 15, 0.3f, 96}, {4800, 15, 3.0f, 960},
        {3600, 15, 1.05f, 252}, {15, 15, 0.5f, 0},   {45, 15, 0.5f, 2},     {22, 15, 1.0f, 1},
        {0, 15, 2.0f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LatoInPixel(c.twips, c.tpp, c.fattore), c.atteso) << c.twips << " at " << c.fattore;
    }
}

TEST(ZoomCartaTest, CentringAndWhenAPictureCanBeDragged) {
    EXPECT_EQ(PosizioneCentrata(3000, 4800, 1.0f), -900);
    EXPECT_EQ(PosizioneCentrata(6000, 4800, 1.0f), 600);
    EXPECT_EQ(PosizioneCentrata(3001, 3000, 1.0f), 0);  // 1 \ 2
    // The zoom shrinks the picture before centring: (3000 - 2400) / 2.
    EXPECT_EQ(PosizioneCentrata(3000, 4800, 0.5f), 300);
    // A picture the control's size is not draggable at 100 %, and is at 105 %.
    EXPECT_FALSE(Trascinabile(4800, 3600, 4800, 3600, 1.0f, 15));
    EXPECT_TRUE(Trascinabile(4800, 3600, 4800, 3600, 1.05f, 15));
    // Larger by less than a pixel is not enough; by one pixel is.
    EXPECT_FALSE(Trascinabile(4800, 3600, 4814, 3600, 1.0f, 15));
    EXPECT_TRUE(Trascinabile(4800, 3600, 4815, 3600, 1.0f, 15));
    // One side is enough: the width fits, the height is 15 twips over.
    EXPECT_TRUE(Trascinabile(4800, 3600, 100, 3615, 1.0f, 15));
}

// A larger picture's position is clamped between viewport minus picture and 0: -900 - 3000 = -3900
// stops at 3000 - 4800 = -1800. A smaller one ignores both position and movement and takes half
// the spare room, 1201 / 2 = 600 in the odd case.
TEST(ZoomCartaTest, ADragStepKeepsThePictureInsideOrCentred) {
    struct Case {
        const char* what;
        std::int32_t posizione, spostamento, viewport, immagine, attesa;
    } cases[] = {
        {"within the bounds", -900, -300, 3000, 4800, -1200},
        {"past the far edge", -900, -3000, 3000, 4800, -1800},
        {"past the near edge", -900, 2000, 3000, 4800, 0},
        {"no movement", -900, 0, 3000, 4800, -900},
        {"a smaller picture stays centred", 600, -400, 6000, 4800, 600},
        {"a smaller picture pushed the other way", 600, 400, 6000, 4800, 600},
        {"an odd room halves down", 0, 5, 6001, 4800, 600},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PosizioneDopoTrascinamento(c.posizione, c.spostamento, c.viewport, c.immagine), c.attesa) << c.what;
    }
}

}  // namespace
}  // namespace vek::maps
