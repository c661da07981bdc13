// The structure window's rules without a window: buttons per sub-type, the layout, and what
// choosing an element does for each owner.
#include <gtest/gtest.h>

#include "articles/RegoleStruttura.h"
#include "support/ErrorOf.h"

namespace vek {
namespace {

// The buttons depend on the sub-type alone. Sub-type 5, the article's, is covered only here, not
// in the window's own table; 11 is the one with the view button, and 13 has neither.
TEST(RegoleStruttura, ButtonsPerSubType) {
    struct Caso {
        std::int32_t sottotipo;
        bool vai, viste;
    };
    const Caso casi[] = {{5, true, false}, {10, true, false}, {11, true, true}, {12, true, false}, {13, false, false}};
    for (const Caso& c : casi) {
        const PulsantiStruttura p = PulsantiPerSottoTipo(c.sottotipo);
        EXPECT_EQ(p.vai_visibile, c.vai) << c.sottotipo;
        EXPECT_EQ(p.viste_visibile, c.viste) << c.sottotipo;
    }
}

// Sample measures in units of 15 per pixel: the go-to button is 315 high, 21 pixels, and the view
// button 1050 wide, 70 pixels. left_toolbar counts from the area's left edge, not the window's, so
// the toolbar starts at 60 + 3300.
MisureStruttura Misure() {
    MisureStruttura m;
    m.area = {60, 450, 3900, 2400};
    m.altezza_vai = 315;
    m.larghezza_viste = 1050;
    m.left_toolbar = 3300;
    return m;
}

// The tree's height is 2400 - 315 = 2085, which puts the button's top at 2535. Its width is 3900 /
// 15 = 260 pixels. The view button ends one pixel before the toolbar, at left 2295, and its top is
// a fixed 7 pixels that does not depend on the area.
TEST(RegoleStruttura, LayoutPutsTheGoToButtonUnderTheTreeAndTheViewButtonBeforeTheToolbar) {
    const LayoutStruttura l = CalcolaLayoutStruttura(11, Misure());
    EXPECT_FALSE(l.pulsanti_nascosti);
    EXPECT_EQ(l.tlist, (RettangoloStruttura{60, 450, 3900, 2085}));
    EXPECT_EQ(l.left_vai, 60);
    EXPECT_EQ(l.top_vai, 450 + 2085);
    EXPECT_EQ(l.larghezza_vai_in_pixel, 260);
    EXPECT_EQ(l.left_viste, 60 + 3300 - 1050 - 15);
    EXPECT_EQ(l.top_viste, 7 * 15);
}

TEST(RegoleStruttura, LayoutOfTheHumanBodyAtlasGivesTheTreeTheWholeArea) {
    const LayoutStruttura l = CalcolaLayoutStruttura(13, Misure());
    EXPECT_TRUE(l.pulsanti_nascosti);
    EXPECT_EQ(l.tlist, Misure().area);
}

// 200 - 315 would be -115; the height stops at 0 instead, and the go-to button then starts at the
// top of the area.
TEST(RegoleStruttura, LayoutOfAWindowShorterThanTheButtonKeepsAnEmptyTree) {
    MisureStruttura m = Misure();
    m.area.height = 200;
    const LayoutStruttura l = CalcolaLayoutStruttura(5, m);
    EXPECT_EQ(l.tlist.height, 0);
    EXPECT_EQ(l.top_vai, m.area.top);
}

// Type 6 is the atlas mode and looks only at the atlas windows; other types are the article mode
// and look only at the article window.
TEST(RegoleStruttura, GoingToAnElementByOwner) {
    using T = AzioneVaiA::Tipo;
    struct Caso {
        const char* nome;
        std::int32_t tipo, sottotipo;
        FinestreCaricate caricate;
        double numero;
        const char* stringa;
        AzioneVaiA atteso;
    };
    // The flags stand for the geographic atlas, the historical atlas and the article window, in
    // that order.
    const FinestreCaricate nessuna{}, geo{true, false, false}, storico{false, true, false}, entrambi{true, true, false},
        articolo{false, false, true};
    // An expected value lists the action, environment, code, text offset and message; empty braces
    // mean that nothing happens. In the article mode a non-empty string chooses marking over
    // scrolling. Halves go to the even neighbour, so 250.5 gives 250 where ordinary rounding would
    // give 251.
    const Caso casi[] = {
        {"geographic atlas opens its map", 6, 10, geo, 203, "", {T::ApriAmbiente, 6, "203", 0, ""}},
        {"both atlases: the geographic one wins", 6, 11, entrambi, 17, "", {T::ApriAmbiente, 6, "17", 0, ""}},
        {"geographic atlas opens even code 0", 6, 10, geo, 0, "", {T::ApriAmbiente, 6, "0", 0, ""}},
        {"historical atlas", 6, 11, storico, 322, "", {T::ApriAmbiente, 10, "322", 0, ""}},
        {"thematic maps", 6, 12, storico, 45, "", {T::ApriAmbiente, 11, "45", 0, ""}},
        {"human-body atlas through the historical one", 6, 13, storico, 45, "", {T::ApriAmbiente, 11, "45", 0, ""}},
        {"historical atlas never opens 0", 6, 11, storico, 0, "", {}},
        {"historical atlas opens a negative code", 6, 11, storico, -4, "", {T::ApriAmbiente, 10, "-4", 0, ""}},
        {"no atlas loaded", 6, 10, nessuna, 203, "", {}},
        {"atlas mode ignores the article window", 6, 10, articolo, 203, "", {}},
        {"article heading scrolls", 5, 5, articolo, 250, "", {T::ScorriTesto, 0, "", 250, ""}},
        {"article offset rounds halves to even", 5, 5, articolo, 250.5, "", {T::ScorriTesto, 0, "", 250, ""}},
        {"article media icon is marked", 5, 5, articolo, 3, "M0001", {T::SegnaMedia, 0, "", 3, ""}},
        {"article without its window", 5, 5, nessuna, 250, "", {T::Messaggio, 0, "", 0, "Selezionato Capitolo"}},
        {"any other type is the article mode", 2, 5, entrambi, 9, "", {T::Messaggio, 0, "", 0, "Selezionato Capitolo"}},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(AzionePerVaiA(c.tipo, c.sottotipo, c.caricate, c.numero, c.stringa, "Capitolo"), c.atteso) << c.nome;
    }
}

// The scrolling path converts the number to an integer offset, and 1e12 is far beyond the
// 2147483647 that 32 bits can hold. The call must raise error 6, overflow, rather than scroll to a
// wrapped position.
TEST(RegoleStruttura, AnArticleOffsetTooLargeIsAnOverflow) {
    EXPECT_EQ(test::ErrorOf([] { AzionePerVaiA(5, 5, {false, false, true}, 1e12, "", ""); }), 6);
}

}  // namespace
}  // namespace vek
