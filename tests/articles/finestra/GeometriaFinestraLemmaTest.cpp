// The article window's layout arithmetic: the split kept where the user left it and held
// between its limits, the panes around it, and the Link button beside the title-bar buttons.
#include <gtest/gtest.h>

#include "articles/GeometriaFinestraLemma.h"

namespace vek::test {
namespace {

constexpr std::int32_t px = 15;

MisureFinestraLemma Misure(std::int32_t sinistra_splitter, bool albero = true) {
    MisureFinestraLemma m;
    m.sl = 3 * px;
    m.st = 40 * px;
    m.sw = 600 * px;
    m.sh = 300 * px;
    m.sinistra_splitter = sinistra_splitter;
    m.albero_visibile = albero;
    m.pixel = px;
    m.sinistra_toolbar = 500 * px;
    m.larghezza_pulsante = 55 * px;
    return m;
}

TEST(GeometriaFinestraLemma, SplitIsHeldBetweenItsLimits) {
    const struct {
        const char* nome;
        std::int32_t sinistra_splitter;  // the bar's left edge
        std::int32_t split;
    } casi[] = {
        {"inside the limits", 200 * px, 203 * px},
        {"left of 100 pixels", 40 * px, 100 * px},
        {"just at the minimum", 97 * px, 100 * px},
        {"right of the half", 400 * px, (600 * px - 6 * px) / 2},
        {"negative", -50 * px, 100 * px},
    };
    for (const auto& c : casi) {
        const LayoutFinestraLemma l = CalcolaLayoutFinestraLemma(Misure(c.sinistra_splitter));
        EXPECT_EQ(l.split, c.split) << c.nome;
        EXPECT_TRUE(l.splitter_visibile) << c.nome;
        // Tree, bar and text tile the client width around the split.
        EXPECT_EQ(l.albero, (RettangoloTwips{3 * px, 40 * px, c.split - 6 * px, 300 * px})) << c.nome;
        EXPECT_EQ(l.splitter, (RettangoloTwips{c.split - 3 * px, 40 * px, 3 * px, 300 * px})) << c.nome;
        EXPECT_EQ(l.testo, (RettangoloTwips{c.split, 40 * px, 600 * px - c.split, 300 * px})) << c.nome;
    }
}

TEST(GeometriaFinestraLemma, RepeatedPassesLeaveTheSplitWhereTheUserPutIt) {
    MisureFinestraLemma m = Misure(250 * px);
    const std::int32_t prima = CalcolaLayoutFinestraLemma(m).split;
    for (int i = 0; i < 20; ++i) {
        const LayoutFinestraLemma l = CalcolaLayoutFinestraLemma(m);
        m.sinistra_splitter = l.splitter.left;  // the bar as the pass left it
    }
    EXPECT_EQ(CalcolaLayoutFinestraLemma(m).split, prima);
    EXPECT_EQ(m.sinistra_splitter, 250 * px);
}

TEST(GeometriaFinestraLemma, WithoutTreeTheTextFillsTheClientArea) {
    const LayoutFinestraLemma l = CalcolaLayoutFinestraLemma(Misure(200 * px, false));
    EXPECT_FALSE(l.splitter_visibile);
    EXPECT_EQ(l.testo, (RettangoloTwips{3 * px, 40 * px, 600 * px, 300 * px}));
}

TEST(GeometriaFinestraLemma, LinkButtonSitsLeftOfTheTitleBarButtons) {
    for (bool albero : {true, false}) {
        const LayoutFinestraLemma l = CalcolaLayoutFinestraLemma(Misure(200 * px, albero));
        EXPECT_EQ(l.sinistra_pulsante_link, 3 * px + 500 * px - 55 * px - px);
        EXPECT_EQ(l.alto_pulsante_link, 7 * px);
    }
}

}  // namespace
}  // namespace vek::test
