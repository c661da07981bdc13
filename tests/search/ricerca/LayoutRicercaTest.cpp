// The search window's layout arithmetic.
#include <gtest/gtest.h>

#include "search/LayoutRicerca.h"

namespace vek {
namespace {

// The expected numbers in the tests below are worked out from these measures, so changing one
// means recomputing them.
MisureRicerca ComeProgettata() {
    MisureRicerca m;
    m.larghezza_interna = 3855;
    m.altezza_interna = 6720;
    m.margine = 90;
    m.top_lista = 390;
    m.altezza_etichetta0 = 240;
    m.altezza_etichetta1 = 240;
    m.altezza_vai = 345;
    m.altezza_avanzata = 345;
    return m;
}

TEST(LayoutRicercaTest, TheListsShareTheHeightLeftByCaptionsAndButtons) {
    const LayoutRicerca l = CalcolaLayoutRicerca(ComeProgettata());
    // 6720 - 450 - 240 - 240 - 345 - 75 - 345 = 5025, halved without the fraction.
    EXPECT_EQ(l.altezza_lista, 2512);
    EXPECT_EQ(l.larghezza, 3675) << "the first caption's left as margin on both sides";
    EXPECT_EQ(l.top_etichetta1, 390 + 2512 + 75);
    // The 30 shifts only this list: it runs from 3262 to 5774, while the button below is still
    // placed from 3292, at 5879.
    EXPECT_EQ(l.top_lista_fulcrum, 2977 + 240 + 75 - 30);
    EXPECT_EQ(l.top_vai, 2977 + 240 + 75 + 2512 + 75);
    EXPECT_EQ(l.top_avanzata, 5879 + 345 + 75);
    // 3675 / 15 is exactly 245; the narrower window below covers the case with a remainder.
    EXPECT_EQ(l.larghezza_pulsanti_px, 245);
}

TEST(LayoutRicercaTest, TheControlsBelowFollowTheHeightTheIndexListReallyTook) {
    const LayoutRicerca l = CalcolaLayoutRicerca(ComeProgettata(), 2505);
    // 2970 instead of 2977: the 7 units the list did not take move the caption up.
    EXPECT_EQ(l.top_etichetta1, 390 + 2505 + 75);
    EXPECT_EQ(l.altezza_lista, 2512) << "the full-text list still gets the computed height";
}

TEST(LayoutRicercaTest, TheMainWindowsSizeUnder800x600) {
    MisureRicerca m = ComeProgettata();
    m.larghezza_interna = 3800;
    m.altezza_interna = 600 * 15 - 600 - 150;
    const LayoutRicerca l = CalcolaLayoutRicerca(m);
    EXPECT_EQ(l.larghezza, 3620);
    // 3620 / 15 is 241.33, and the fraction is dropped.
    EXPECT_EQ(l.larghezza_pulsanti_px, 241);
    // 6555 is odd, so integer division gives 3277.
    EXPECT_EQ(l.altezza_lista, (8250 - 450 - 480 - 690 - 75) / 2);
}

}  // namespace
}  // namespace vek
