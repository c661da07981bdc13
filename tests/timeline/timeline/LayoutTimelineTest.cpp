// Where a resize puts the timeline window's strips, scroll buttons and toolbar, in twips at
// 15 twips a pixel.
#include <gtest/gtest.h>

#include "timeline/TimelineLayout.h"

namespace vek::test {
namespace {

constexpr std::int32_t px = 15;

DatiLayoutTimeline Area(std::int32_t altezza_px, bool confronto) {
    DatiLayoutTimeline d;
    d.left = 4 * px;
    d.top = 30 * px;
    d.width = 1000 * px;
    d.height = altezza_px * px;
    d.altezza_scala = 24 * px;
    d.confronto_visibile = confronto;
    d.larghezza_scroll[0] = d.larghezza_scroll[1] = 21 * px;
    d.altezza_scroll[0] = d.altezza_scroll[1] = 21 * px;
    d.left_toolbar_principale = 900 * px;
    d.larghezza_toolbar = 120 * px;
    d.spessore_bordo_px = 2;
    return d;
}

TEST(LayoutTimelineTest, StripsShareTheAreaAboveTheYearScale) {
    const struct {
        const char* nome;
        std::int32_t altezza_px;
        bool confronto;
        std::int32_t striscia0_px, striscia1_top_px, scala_top_px;
    } casi[] = {
        // Strip 0 touches the scale; the hidden comparison strip sits below the area.
        {"no comparison", 600, false, 576, 30 + 576 + 3, 30 + 576},
        // Two strips of 288 - 3 px, 3 px apart, and 3 px above the scale.
        {"comparison", 600, true, 285, 30 + 285 + 3, 30 + 576},
    };
    for (const auto& c : casi) {
        const LayoutTimeline l = CalcolaLayoutTimeline(Area(c.altezza_px, c.confronto));
        EXPECT_EQ(l.sfondo, (RettangoloLayout{4 * px, 30 * px, 1000 * px, c.altezza_px * px})) << c.nome;
        EXPECT_EQ(l.strisce[0], (RettangoloLayout{4 * px, 30 * px, 1000 * px, c.striscia0_px * px})) << c.nome;
        EXPECT_EQ(l.strisce[1].top, c.striscia1_top_px * px) << c.nome;
        EXPECT_EQ(l.strisce[1].height, l.strisce[0].height) << c.nome;
        EXPECT_EQ(l.strisce[2], (RettangoloLayout{4 * px, c.scala_top_px * px, 1000 * px, 24 * px})) << c.nome;
    }
    // An odd height in twips leaves one twip more in the lower gap.
    DatiLayoutTimeline d = Area(600, true);
    d.height += 1;
    const LayoutTimeline dispari = CalcolaLayoutTimeline(d);
    EXPECT_EQ(dispari.strisce[0].height, 285 * px);
    EXPECT_EQ(dispari.strisce[2].top - (dispari.strisce[1].top + dispari.strisce[1].height), 3 * px + 1);
}

TEST(LayoutTimelineTest, ScrollButtonsSitInTheBottomCorners) {
    const LayoutTimeline l = CalcolaLayoutTimeline(Area(600, false));
    EXPECT_EQ(l.scroll[0], (RettangoloLayout{4 * px, (30 + 600 - 21) * px, 21 * px, 21 * px}));
    EXPECT_EQ(l.scroll[1], (RettangoloLayout{(4 + 1000 - 21) * px, (30 + 600 - 21) * px, 21 * px, 21 * px}));
}

TEST(LayoutTimelineTest, ToolbarEndsAPixelLeftOfTheFramesButtons) {
    const LayoutTimeline l = CalcolaLayoutTimeline(Area(600, false));
    EXPECT_EQ(l.left_toolbar, 4 * px + 900 * px - 120 * px - px);
    // The frame's border counts as twips, not pixels.
    EXPECT_EQ(l.top_toolbar, 2 + 7 * px);
}

TEST(LayoutTimelineTest, AnAreaLowerThanTheScaleLeavesTheStripsNoHeight) {
    for (bool confronto : {false, true}) {
        const LayoutTimeline l = CalcolaLayoutTimeline(Area(10, confronto));
        EXPECT_EQ(l.strisce[0].height, 0) << confronto;
        EXPECT_EQ(l.strisce[1].height, 0) << confronto;
        // The scale keeps its height, at the bottom of the area.
        EXPECT_EQ(l.strisce[2].top + l.strisce[2].height, (30 + 10) * px) << confronto;
    }
}

}  // namespace
}  // namespace vek::test
