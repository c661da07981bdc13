// Where the table view puts the grid and its bars: none and centred, one bar bringing the
// other, each bar short of the other, the ranges in pixels, and the scroll positions.
#include <gtest/gtest.h>

#include "mediawindows/GeometriaSpreadZEL.h"

namespace vek {
namespace {

// A control of 400 x 300 pixels, bars 16 pixels thick, 15 twips to the pixel.
IngressoGeometriaSpread Controllo(int griglia_px_w, int griglia_px_h) {
    IngressoGeometriaSpread in;
    in.larghezza = 400 * 15;
    in.altezza = 300 * 15;
    in.spessore_v = 16 * 15;
    in.spessore_h = 16 * 15;
    in.griglia_larghezza = griglia_px_w * 15;
    in.griglia_altezza = griglia_px_h * 15;
    return in;
}

struct CasoBarre {
    const char* nome;
    int w, h;  // the grid, in pixels
    bool barra_h, barra_v;
    int area_w, area_h;  // the visible area, in pixels
};

void PrintTo(const CasoBarre& c, std::ostream* os) { *os << c.nome; }

class BarreTest : public ::testing::TestWithParam<CasoBarre> {};

TEST_P(BarreTest, TheBarsShowWhereTheGridDoesNotFit) {
    const CasoBarre& c = GetParam();
    const GeometriaSpread g = CalcolaGeometriaSpread(Controllo(c.w, c.h));
    EXPECT_EQ(g.barra_h, c.barra_h);
    EXPECT_EQ(g.barra_v, c.barra_v);
    EXPECT_EQ(g.area_larghezza, c.area_w * 15);
    EXPECT_EQ(g.area_altezza, c.area_h * 15);
    // Each bar stops short of the other one, and runs the whole edge otherwise.
    EXPECT_EQ(g.barra_h_larghezza, (c.barra_v ? 384 : 400) * 15);
    EXPECT_EQ(g.barra_v_altezza, (c.barra_h ? 284 : 300) * 15);
    EXPECT_EQ(g.barra_h_top, 284 * 15);
    EXPECT_EQ(g.barra_v_left, 384 * 15);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, BarreTest,
    ::testing::Values(CasoBarre{"SmallTable", 200, 100, false, false, 400, 300},
                      CasoBarre{"ExactFit", 400, 300, false, false, 400, 300},
                      CasoBarre{"WideOnly", 800, 100, true, false, 400, 284},
                      CasoBarre{"TallOnly", 200, 900, false, true, 384, 300},
                      // Fits the height, but not once the horizontal bar takes 16 pixels.
                      CasoBarre{"WideBringsTheVerticalBar", 800, 290, true, true, 384, 284},
                      // Fits the width, but not once the vertical bar takes 16 pixels.
                      CasoBarre{"TallBringsTheHorizontalBar", 390, 900, true, true, 384, 284},
                      CasoBarre{"Both", 1000, 1000, true, true, 384, 284}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(GeometriaSpreadZEL, ASmallTableSitsCentredBothWays) {
    const GeometriaSpread g = CalcolaGeometriaSpread(Controllo(201, 100));
    EXPECT_EQ(g.griglia_left, (400 * 15 - 201 * 15) / 2);
    EXPECT_EQ(g.griglia_top, 100 * 15);
}

TEST(GeometriaSpreadZEL, AWideTableStartsAtTheLeftAndIsCentredDownwards) {
    const GeometriaSpread g = CalcolaGeometriaSpread(Controllo(800, 100));
    EXPECT_EQ(g.griglia_left, 0);
    EXPECT_EQ(g.griglia_top, (284 - 100) * 15 / 2);
}

TEST(GeometriaSpreadZEL, TheRangesAreInPixelsAndTheArrowStepIs225) {
    const GeometriaSpread g = CalcolaGeometriaSpread(Controllo(1000, 700));
    EXPECT_EQ(g.range_h.max, 1000 - 384);
    EXPECT_EQ(g.range_h.large_change, 384);
    EXPECT_EQ(g.range_h.small_change, 225);
    EXPECT_EQ(g.range_v.max, 700 - 284);
    EXPECT_EQ(g.range_v.large_change, 284);
    EXPECT_EQ(g.range_v.small_change, 225);
}

TEST(GeometriaSpreadZEL, AtMaxTheGridsFarEdgeMeetsTheAreasWithinAPixel) {
    for (int tpp : {15, 12, 8}) {
        for (int larghezza_twips : {6001, 6007, 9000, 123457}) {
            IngressoGeometriaSpread in = Controllo(0, 10);
            in.tpp_x = in.tpp_y = tpp;
            in.griglia_larghezza = larghezza_twips;
            const GeometriaSpread g = CalcolaGeometriaSpread(in);
            ASSERT_TRUE(g.barra_h);
            const PosizioneScorrimento p = PosizionePerValore(g.range_h.max, tpp, g.area_larghezza);
            const int bordo_destro = p.inizio + in.griglia_larghezza;  // the grid sits at 0 in the box
            EXPECT_GE(bordo_destro, g.area_larghezza) << tpp << " " << larghezza_twips;
            EXPECT_LT(bordo_destro - g.area_larghezza, tpp) << tpp << " " << larghezza_twips;
            EXPECT_EQ(p.inizio + p.estensione, g.area_larghezza) << "the box ends where the area ends";
        }
    }
}

TEST(GeometriaSpreadZEL, AControlSmallerThanABarGetsNoNegativeSize) {
    IngressoGeometriaSpread in = Controllo(500, 500);
    in.larghezza = 10 * 15;
    in.altezza = 5 * 15;
    const GeometriaSpread g = CalcolaGeometriaSpread(in);
    EXPECT_EQ(g.area_larghezza, 0);
    EXPECT_EQ(g.area_altezza, 0);
    EXPECT_EQ(g.barra_h_top, 0);
    EXPECT_EQ(g.barra_v_left, 0);
    EXPECT_GE(g.range_h.max, 0);
}

}  // namespace
}  // namespace vek
