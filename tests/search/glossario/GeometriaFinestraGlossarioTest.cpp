// The glossary window's layout as plain functions: the tree's half of the width or the
// dropped split, the bar's distance from either side, the panel beside the tree, and the
// panel's band, box, list and button; a window too small for its margins gives empty
// panes, never negative ones.
#include <gtest/gtest.h>

#include <algorithm>

#include "search/GeometriaFinestraGlossario.h"

namespace vek::test {
namespace {

constexpr int px = 15;

MisureFinestraGlossario Misure(int sw, int sinistra_splitter, bool spostato) {
    MisureFinestraGlossario m;
    m.sl = 3 * px;
    m.st = 30 * px;
    m.sw = sw;
    m.sh = 400 * px;
    m.sinistra_splitter = sinistra_splitter;
    m.larghezza_splitter = 2 * px;
    m.splitter_spostato = spostato;
    m.larghezza_form = sw + 6 * px;
    m.pixel = px;
    return m;
}

TEST(GeometriaFinestraGlossarioTest, TheTreeTakesHalfOrTheDroppedSplit) {
    const struct {
        const char* nome;
        int sw, sinistra, spostato;
        int splitter, albero_w;
    } casi[] = {
        {"half, odd twips truncated", 601 * px, 50 * px, 0, 100 * px, (601 * px - 4 * px) / 2},
        {"dropped split kept", 600 * px, 250 * px, 1, 250 * px, 250 * px - 5 * px},
        {"dropped too far left", 600 * px, 20 * px, 1, 100 * px, 100 * px - 5 * px},
        {"dropped too far right", 600 * px, 590 * px, 1, 500 * px, 500 * px - 5 * px},
        {"narrower than the margins", 3 * px, 0, 0, -97 * px, 0},
        {"dropped in a narrow window", 150 * px, 140 * px, 1, 50 * px, 45 * px},
    };
    for (const auto& c : casi) {
        const LayoutFinestraGlossario l = CalcolaLayoutFinestraGlossario(Misure(c.sw, c.sinistra, c.spostato != 0));
        EXPECT_EQ(l.sinistra_splitter, c.splitter) << c.nome;
        EXPECT_EQ(l.albero, (RettangoloTwips{5 * px, 32 * px, c.albero_w, 396 * px})) << c.nome;
        EXPECT_EQ(l.splitter, (RettangoloTwips{5 * px + c.albero_w, 32 * px, 2 * px, 396 * px})) << c.nome;
        const int pl = 5 * px + c.albero_w + 2 * px;
        EXPECT_EQ(l.pannello, (RettangoloTwips{pl, 32 * px, std::max(c.sw - pl, 0), 396 * px})) << c.nome;
        EXPECT_EQ(l.sfondo, (RettangoloTwips{3 * px, 30 * px, c.sw, 400 * px})) << c.nome;
        EXPECT_EQ(l.limite_minimo, 100 * px) << c.nome;
        EXPECT_EQ(l.limite_massimo, c.sw + 6 * px - 100 * px) << c.nome;
    }
}

TEST(GeometriaFinestraGlossarioTest, ThePanelStacksBandListAndButton) {
    MisurePannelloGlossario m;
    m.sw = 301 * px + 7;
    m.sh = 400 * px;
    m.altezza_banda = 18 * px;
    m.altezza_casella = 15 * px;
    m.altezza_pulsante = 20 * px;
    const LayoutPannelloGlossario l = CalcolaLayoutPannelloGlossario(m);
    EXPECT_EQ(l.banda, (RettangoloTwips{0, 0, m.sw, 18 * px}));
    EXPECT_EQ(l.casella, (RettangoloTwips{2 * px, 22, m.sw - 5 * px, 15 * px}));
    EXPECT_EQ(l.lista, (RettangoloTwips{0, 19 * px, m.sw, 400 * px - 19 * px - 20 * px}));
    EXPECT_EQ(l.pulsante, (RettangoloTwips{0, 380 * px, m.sw, 20 * px}));
    EXPECT_EQ(l.larghezza_pulsante_px, 301);

    m.sh = 30 * px;  // shorter than band and button together
    const LayoutPannelloGlossario basso = CalcolaLayoutPannelloGlossario(m);
    EXPECT_EQ(basso.lista.height, 0);
}

}  // namespace
}  // namespace vek::test
