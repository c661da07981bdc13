// The paths window's layout passes in numbers: the left pane a third of the window (or where
// the vertical bar was dropped, held 100 pixels from either side), the horizontal bar at a
// third of the left pane, the text pane beside it, the Link button by the frame's buttons;
// and the left pane's media pane below the bar with the list above it.
#include <gtest/gtest.h>

#include "timeline/GeometriaPercorsi.h"

namespace vek {
namespace {

constexpr std::int32_t kPx = 15;

MisurePercorsi Misure(std::int32_t larghezza, std::int32_t altezza) {
    MisurePercorsi m;
    m.larghezza_interna = larghezza;
    // A frame with a 3-pixel border and a 30-pixel title bar.
    m.cliente = {3 * kPx, 30 * kPx, larghezza - 6 * kPx, altezza - 33 * kPx};
    m.splitter_v_left = 0;
    m.splitter_v_larghezza = 2 * kPx;
    m.toolbar_left = larghezza - 60 * kPx;
    m.larghezza_link = 55 * kPx;
    m.pixel = kPx;
    return m;
}

TEST(GeometriaPercorsiTest, TheLeftPaneTakesAThirdOfTheWindow) {
    const struct {
        std::int32_t larghezza, altezza;
        std::int32_t splitter_v_left;
    } casi[] = {
        {15210, 10500, 5070},
        {9330, 4875, 3110},
        {1000, 4875, 333},     // 333.33 rounds down
        {1001, 4875, 334},     // 333.67 rounds up
        {1000 * 3 + 3, 600, 1001},
    };
    for (const auto& c : casi) {
        const LayoutPercorsi l = CalcolaLayoutPercorsi(Misure(c.larghezza, c.altezza));
        EXPECT_EQ(l.splitter_v_left, c.splitter_v_left) << c.larghezza;
        const std::int32_t left = 3 * kPx + 2 * kPx;
        EXPECT_EQ(l.contenitore.left, left) << c.larghezza;
        EXPECT_EQ(l.contenitore.top, 30 * kPx + 2 * kPx) << c.larghezza;
        EXPECT_EQ(l.contenitore.width, c.splitter_v_left - left) << c.larghezza;
        EXPECT_EQ(l.contenitore.height, c.altezza - 33 * kPx - 4 * kPx) << c.larghezza;
        // The vertical bar stands at the pane's right edge, as tall as it.
        EXPECT_EQ(l.splitter_v.left, c.splitter_v_left) << c.larghezza;
        EXPECT_EQ(l.splitter_v.height, l.contenitore.height) << c.larghezza;
        // The text pane runs from two pixels past the bar to the client area's right edge.
        EXPECT_EQ(l.testi.left, c.splitter_v_left + 2 * kPx) << c.larghezza;
        EXPECT_EQ(l.testi.left + l.testi.width, c.larghezza - 6 * kPx) << c.larghezza;
        EXPECT_EQ(l.testi.top, l.contenitore.top) << c.larghezza;
    }
}

TEST(GeometriaPercorsiTest, TheHorizontalBarGoesToAThirdOfTheLeftPane) {
    const LayoutPercorsi l = CalcolaLayoutPercorsi(Misure(15210, 10500));
    const std::int32_t altezza = l.contenitore.height;  // 10500 - 33 px - 4 px = 9945
    ASSERT_EQ(altezza, 9945);
    EXPECT_EQ(l.splitter_h.top, 9945 / 3 - 2 * kPx + l.contenitore.top);
    EXPECT_EQ(l.splitter_h.left, l.contenitore.left + 3 * kPx);
    EXPECT_EQ(l.splitter_h.width, l.contenitore.width - 3 * kPx);
    EXPECT_EQ(l.splitter_h.height, 2 * kPx);
}

TEST(GeometriaPercorsiTest, ADroppedVerticalBarKeepsItsPlaceWithinItsLimits) {
    const struct {
        std::int32_t caduta;
        std::int32_t risultato;
    } casi[] = {
        {7000, 7000},
        {100 * kPx, 100 * kPx},
        {10, 100 * kPx},                       // held 100 pixels from the left
        {15000, 15210 - 6 * kPx - 100 * kPx},  // and 100 pixels from the client area's right
    };
    for (const auto& c : casi) {
        MisurePercorsi m = Misure(15210, 10500);
        m.splitter_v_left = c.caduta;
        m.splitter_v_spostato = true;
        const LayoutPercorsi l = CalcolaLayoutPercorsi(m);
        EXPECT_EQ(l.splitter_v_left, c.risultato) << c.caduta;
        EXPECT_EQ(l.contenitore.left + l.contenitore.width, c.risultato) << c.caduta;
        EXPECT_EQ(l.testi.left, c.risultato + 2 * kPx) << c.caduta;
        // Without the drop, any layout puts it back at a third.
        m.splitter_v_spostato = false;
        EXPECT_EQ(CalcolaLayoutPercorsi(m).splitter_v_left, 5070) << c.caduta;
    }
}

TEST(GeometriaPercorsiTest, LimitsAndTheLinkButton) {
    const LayoutPercorsi l = CalcolaLayoutPercorsi(Misure(15210, 10500));
    EXPECT_EQ(l.limite_minimo_splitter_v, 100 * kPx);
    EXPECT_EQ(l.limite_massimo_splitter_v, 15210 - 100 * kPx);
    // One pixel left of the frame's own buttons, 7 pixels from the top.
    EXPECT_EQ(l.link_left, 3 * kPx + (15210 - 60 * kPx) - 55 * kPx - kPx);
    EXPECT_EQ(l.link_top, 7 * kPx);
}

TEST(GeometriaPercorsiTest, TheMediaPaneRunsFromBelowTheBarToTheBottom) {
    MisureRiquadroPercorsi m;
    m.contenitore_top = 480;
    m.contenitore_larghezza = 4000;
    m.contenitore_altezza = 9000;
    m.splitter_h_top = 3480;  // 3000 twips into the pane
    m.altezza_interna = 10500;
    m.pixel = kPx;
    const LayoutRiquadroPercorsi l = CalcolaLayoutRiquadroPercorsi(m);
    EXPECT_EQ(l.media, (RettangoloTwips{0, 3030, 4000, 5970}));
    // The list ends where the bar begins.
    EXPECT_EQ(ListaSopraIlMedia(4000, 9000, l.media.height, kPx), (RettangoloTwips{0, 0, 4000, 3000}));
    EXPECT_EQ(l.limite_minimo_splitter_h, 100 * kPx);
    EXPECT_EQ(l.limite_massimo_splitter_h, 10500 - 100 * kPx);
    // A bar below the pane's bottom gives the media pane a height below zero (its move fails).
    m.splitter_h_top = 9600;
    EXPECT_LT(CalcolaLayoutRiquadroPercorsi(m).media.height, 0);
}

}  // namespace
}  // namespace vek
