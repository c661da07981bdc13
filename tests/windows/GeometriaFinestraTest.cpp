// The frame's client area, the drag and resize rules, the splitter limits and the default
// rectangles, as plain arithmetic.
#include "windows/GeometriaFinestra.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// Lengths are in twips except the border, which is in pixels; the expected results below use 15
// twips to the pixel, so 3 px become 45. Changing a value here shifts the numbers of the tests
// that start from this frame.
MisureCornice Cornice6000x4500() {
    MisureCornice m;
    m.larghezza = 6000;
    m.altezza = 4500;
    m.bordo_px = 3;
    m.mostra_barra_finestra = true;
    m.altezza_barra_finestra = 420;
    m.bacchettone_con_testo = true;
    m.altezza_bacchettone = 330;
    return m;
}

TEST(AreaClientTest, TitleBarAndSubtitleBandTakeTheirRoom) {
    // The top adds 45 for the border, 405 for the title bar and 330 for the band, giving 780. The
    // width loses both borders, 6000 - 90 = 5910, and the height loses the top and the lower
    // border, 4500 - 780 - 45 = 3675.
    const AreaClient a = CalcolaAreaClient(Cornice6000x4500());
    EXPECT_EQ(a.left, 45);
    EXPECT_EQ(a.top, 780);
    EXPECT_EQ(a.width, 5910);
    EXPECT_EQ(a.height, 3675);
}

TEST(AreaClientTest, BarsAndExtraBordersChangeTheRectangle) {
    struct Case {
        const char* what;
        void (*change)(MisureCornice&);
        AreaClient expected;
    };
    // Without the title bar 405 twips return to the client area, with an empty sub-title 330. The
    // hint bar costs its own 435 plus 30. In the last case both sizes would be negative, 60 - 90 =
    // -30 and 300 - 825 = -525, and are held at 15 twips, one pixel.
    const Case cases[] = {
        {"no title bar", [](MisureCornice& m) { m.mostra_barra_finestra = false; }, {45, 375, 5910, 4080}},
        {"empty sub-title", [](MisureCornice& m) { m.bacchettone_con_testo = false; }, {45, 450, 5910, 4005}},
        {"hint bar shown",
         [](MisureCornice& m) {
             m.barra_sotto_visibile = true;
             m.altezza_barra_sotto = 435;
         },
         {45, 780, 5910, 3675 - 435 - 30}},
        {"extra borders",
         [](MisureCornice& m) {
             m.bordo_sinistro_px = 15;
             m.bordo_destro_px = 10;
         },
         {45 + 225, 780, 5910 - 225 - 150, 3675}},
        {"smaller than its chrome",
         [](MisureCornice& m) {
             m.larghezza = 60;
             m.altezza = 300;
         },
         {45, 780, 15, 15}},
    };
    for (const Case& c : cases) {
        MisureCornice m = Cornice6000x4500();
        c.change(m);
        const AreaClient a = CalcolaAreaClient(m);
        EXPECT_EQ(a.left, c.expected.left) << c.what;
        EXPECT_EQ(a.top, c.expected.top) << c.what;
        EXPECT_EQ(a.width, c.expected.width) << c.what;
        EXPECT_EQ(a.height, c.expected.height) << c.what;
    }
}

TEST(LayoutTest, PlacesBarsGripsAndToolbar) {
    InputLayout in;
    in.misure = Cornice6000x4500();
    in.misure.barra_sotto_visibile = true;
    in.misure.altezza_barra_sotto = 435;
    in.toolbar_larghezza = 1000;
    in.toolbar_altezza = 315;
    in.titolo_altezza = 270;
    in.test_larghezza = 900;
    in.test_altezza = 195;
    const Layout l = CalcolaLayout(in);
    EXPECT_TRUE(l.barra_finestra_visibile);
    EXPECT_DOUBLE_EQ(l.barra_finestra.left, 45);
    EXPECT_DOUBLE_EQ(l.barra_finestra.top, 45);
    EXPECT_DOUBLE_EQ(l.barra_finestra.width, 5910);
    EXPECT_DOUBLE_EQ(l.barra_finestra.height, 450);
    // The edge grips start one border, 45 twips, inside the frame, while the corner grip reaches
    // 180 twips, or 12 px, inwards.
    EXPECT_DOUBLE_EQ(l.grip_basso.top, 4455);
    EXPECT_DOUBLE_EQ(l.grip_destro.left, 5955);
    EXPECT_DOUBLE_EQ(l.grip_angolo.left, 6000 - 180);
    // The band starts one pixel under the title bar.
    EXPECT_DOUBLE_EQ(l.bacchettone.top, 45 + 450 + 15);
    EXPECT_DOUBLE_EQ(l.bacchettone.height, 450);
    // The toolbar's right edge lies 10 px short of the title bar's right edge, centred.
    EXPECT_DOUBLE_EQ(l.toolbar_left + 1000, 45 + 5910 - 150 - 45);
    EXPECT_DOUBLE_EQ(l.toolbar_top, 67);  // (450 - 315) \ 2
    // A short hint text is one line centred in the hint bar, whose bottom is 1 px inside.
    EXPECT_DOUBLE_EQ(l.barra_sotto.top + l.barra_sotto.height, 4500 - 30);
    EXPECT_DOUBLE_EQ(l.testo_barra_sotto.height, 195);
    EXPECT_DOUBLE_EQ(l.testo_barra_sotto.top, l.barra_sotto.top + 120);
}

TEST(LayoutTest, HiddenTitleBarEndsAtTheBorder) {
    InputLayout in;
    in.misure = Cornice6000x4500();
    in.misure.mostra_barra_finestra = false;
    // The rectangle of the shown bar goes in, and the result puts its bottom edge at the border's
    // inner side. The band can then keep its rule of one pixel below the bar: 45 + 15 = 60.
    in.barra_finestra = {45, 45, 5910, 450};
    const Layout l = CalcolaLayout(in);
    EXPECT_FALSE(l.barra_finestra_visibile);
    EXPECT_DOUBLE_EQ(l.barra_finestra.top + l.barra_finestra.height, 45);
    EXPECT_DOUBLE_EQ(l.bacchettone.top, 60);
}

TEST(SpostamentoTest, TopStaysBetweenTheBands) {
    struct Case {
        int py;
        int expected_top;
    };
    // Screen 768 px high, window 3000 twips high, bands 30 px above and 20 px below,
    // offset 150 twips: the top may go from 450 to 11520 - 300 - 3000 = 8220.
    const Case cases[] = {{100, 1350}, {5, 450}, {700, 8220}};
    for (const Case& c : cases) {
        // The wanted top is the pointer times 15 less the offset: 100 gives 1350 and stays, 5
        // gives -75 and is raised to 450, 700 gives 10350 and is lowered to 8220. The left has no
        // limit in these cases: 6000 - 300.
        const PosizioneTrascinamento p = CalcolaSpostamento(400, c.py, 300, 150, 15, 15, 11520, 3000, 30, 20);
        EXPECT_EQ(p.top, c.expected_top) << c.py;
        EXPECT_EQ(p.left, 400 * 15 - 300) << "left follows the pointer";
    }
}

TEST(SpostamentoTest, TallerThanTheRoomGoesToTheTopBandOrTheBottomLimit) {
    // Window higher than the screen: MaxTop < MinTop.
    const PosizioneTrascinamento above = CalcolaSpostamento(0, 0, 0, 0, 15, 15, 11520, 12000, 30, 0);
    // The limits are 450 and 11520 - 12000 = -480. A wanted top of 0 breaks both and ends at the
    // minimum, so the maximum must not be applied after it. The wanted 4500 below breaks the
    // maximum alone.
    EXPECT_EQ(above.top, 450);
    const PosizioneTrascinamento other = CalcolaSpostamento(0, 300, 0, 0, 15, 15, 11520, 12000, 30, 0);
    EXPECT_EQ(other.top, 11520 - 12000);
}

TEST(SpostamentoTest, LargeScreensDoNotOverflow) {
    // A pointer offset beyond 32767 twips (a 4K screen) is fine in 32 bits.
    const PosizioneTrascinamento p = CalcolaSpostamento(3800, 1500, 50000, 100, 15, 15, 2160 * 15, 3000, 0, 0);
    // Both 3800 * 15 = 57000 and the offset exceed 16 bits although their difference, 7000, would
    // fit, so the intermediate values need the wider type too.
    EXPECT_EQ(p.left, 3800 * 15 - 50000);
    EXPECT_EQ(p.top, 1500 * 15 - 100);
}

// The window is w by h pixels, 100 px below the top of a 1024 x 768 screen. The tests add the drag
// themselves; with none set, only the minimum sizes can move anything.
InputRidimensiona Finestra(int w, int h) {
    InputRidimensiona in;
    in.larghezza_px = w;
    in.altezza_px = h;
    in.larghezza_titolo = 1500;
    in.larghezza_toolbar = 1800;  // 120 px
    in.bordo_px = 3;
    in.dimensione_minima = 300 * 15;
    in.larghezza_schermo = 1024 * 15;
    in.altezza_schermo = 768 * 15;
    in.top_finestra = 100 * 15;
    return in;
}

TEST(RidimensionaTest, SizeRules) {
    struct Case {
        const char* what;
        int w, h, dx, dy;
        int liberi_sotto;
        int expected_dx, expected_dy;
    };
    // The result is the movement allowed, not the new size, so a limit appears as limit minus
    // current size: 1024 - 500 = 524. The last case has no drag and still returns 50, because a
    // height of 100 px is raised to 150.
    const Case cases[] = {
        {"free movement", 500, 400, 40, 30, 0, 40, 30},
        // Minimum width: max(title 100 px, 155 px) + toolbar 120 px + 6 px = 281 px, raised
        // to the stored 300 px.
        {"inwards past the minimum width", 500, 400, -400, 0, 0, 300 - 500, 0},
        {"never lower than 150 px", 500, 400, 0, -350, 0, 0, 150 - 400},
        {"no wider than the screen", 500, 400, 900, 0, 0, 1024 - 500, 0},
        {"bottom stops above the band", 500, 400, 0, 400, 40, 0, 768 - 100 - 40 - 400},
        {"a too-low window grows without moving", 500, 100, 0, 0, 0, 0, 50},
    };
    for (const Case& c : cases) {
        InputRidimensiona in = Finestra(c.w, c.h);
        in.dx = c.dx;
        in.dy = c.dy;
        in.liberi_sotto_px = c.liberi_sotto;
        const EsitoRidimensiona e = RegoleRidimensiona(in);
        EXPECT_EQ(e.dx, c.expected_dx) << c.what;
        EXPECT_EQ(e.dy, c.expected_dy) << c.what;
    }
}

TEST(RidimensionaTest, StoredMinimumIsRaisedTo300Pixels) {
    InputRidimensiona in = Finestra(500, 400);
    in.dimensione_minima = 100 * 15;
    EXPECT_EQ(RegoleRidimensiona(in).dimensione_minima, 300 * 15);
    // The minimum holds even against the direction of the drag: a window of 500 px pulled 400
    // inwards is sent out to 600, a dx of +100.
    in.dimensione_minima = 600 * 15;
    in.dx = -400;
    const EsitoRidimensiona e = RegoleRidimensiona(in);
    EXPECT_EQ(e.dimensione_minima, 600 * 15);
    EXPECT_EQ(e.dx, 100) << "the stored minimum of 600 px wins over the computed one";
}

TEST(RidimensionaTest, WideWindowsWorkIn32Bits) {
    InputRidimensiona in = Finestra(2500, 1500);
    in.larghezza_schermo = 3840 * 15;
    in.altezza_schermo = 2160 * 15;
    in.dx = 300;
    in.dy = 200;
    const EsitoRidimensiona e = RegoleRidimensiona(in);
    EXPECT_EQ(e.dx, 300);
    EXPECT_EQ(e.dy, 200);
}

TEST(SplitterLimitiTest, LimitsHoldTheNearEdge) {
    struct Case {
        const char* what;
        int delta, minimo, massimo, expected;
    };
    // Bar at screen y 200, host top at 1500 twips (100 px).
    const Case cases[] = {
        {"inside", 50, 1500, 6000, 50},
        {"above the minimum", -150, 1500, 6000, 200 - 200},  // min edge at (1500+1500)/15 = 200
        {"below the maximum", 400, 1500, 6000, 500 - 200},  // max edge at 7500/15 = 500
        {"no limits", -190, -1, -1, -190},
        {"never set: the host's edge", -150, 0, 0, 100 - 200},
        {"crossed: the maximum wins", 0, 6000, 1500, 200 - 200},
    };
    for (const Case& c : cases) {
        // The limits are twips from the host's top while bar and delta are screen pixels, so
        // limits become screen edges before the comparison. With crossed limits the bar at 200 is
        // pushed to (1500 + 6000) / 15 = 500 and then pulled back by the maximum to 200. The
        // maximum must therefore come last.
        EXPECT_EQ(LimitaSpostamentoSplitter(c.delta, 200, 1500, c.minimo, c.massimo, 15), c.expected) << c.what;
    }
}

TEST(PosizioniInizialiTest, ArticleMediaAndStructureRectangles) {
    const PosizioniIniziali p1024 = CalcolaPosizioniIniziali(1024 * 15, 768 * 15, 15, 600, 11520 - 600 - 15);
    // The values run Left, Top, Height, Width, with the height before the width. Three gaps of 300
    // twips leave (15360 - 900) / 2 = 7230 for each of the two windows, so the article starts at
    // 300 + 7230 + 300 = 7830. Its height is 11520 - 2 * 825.
    EXPECT_EQ(p1024.lemma, (PosizioneFinestra{7830, 825, 9870, 7230}));
    EXPECT_EQ(p1024.media, (PosizioneFinestra{300, 825, 4522, 7230}));
    EXPECT_EQ(p1024.struttura_lemma.Left, 75);
    EXPECT_EQ(p1024.struttura_lemma.Width, 3930);
    EXPECT_EQ(p1024.struttura_lemma.Top, 600);
    EXPECT_EQ(p1024.struttura_lemma.Height, 11520 - 600 - 15 - 600);

    const PosizioniIniziali p800 = CalcolaPosizioniIniziali(800 * 15, 600 * 15, 15, 0, 0);
    EXPECT_EQ(p800.lemma, (PosizioneFinestra{6150, 825, 7350, 5550}));
    // The number agrees with (7350 - 825) / 2 = 3262.5 cut to a whole twip.
    EXPECT_EQ(p800.media.Height, 3262);
}

TEST(CentratoTest, HalvesTheRoomTruncating) {
    EXPECT_EQ(Centrato(15360, 9600), 2880);
    // The cut goes towards zero; rounding down, as a right shift does, would give -1.
    EXPECT_EQ(Centrato(15360, 15361), 0);  // -1 \ 2
    EXPECT_EQ(Centrato(9000, 3001), 2999);
}

}  // namespace
}  // namespace vek
