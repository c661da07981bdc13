// The look of a row by item state, as a table.
#include <gtest/gtest.h>

#include "lists/AspettoRiga.h"

namespace vek::lists {
namespace {

TEST(AspettoRigaTest, EachStateHasItsColoursBoldAndStripRow) {
    // Every colour has its own small number, so a result taken from the wrong field cannot match
    // by accident.
    ColoriRighe c;
    c.sfondo = 1;
    c.sfondo_highlight = 2;
    c.sfondo_premuto = 3;
    c.evidenziazione = 4;
    c.testo = 5;
    c.testo_highlight = 6;
    c.testo_premuto = 7;
    c.bold_testo = false;
    c.bold_highlight = true;
    c.bold_premuto = true;
    struct Case {
        std::int32_t stato;
        std::int32_t sfondo;
        std::int32_t testo;
        std::optional<bool> bold;
        std::int32_t riga;
        std::optional<std::int32_t> contorno;
    };
    // States 3 to 5 repeat the backgrounds and bold flags of 0 to 2 with grey text: state 4 keeps
    // background 2 and bold from state 1, but its outline turns grey. The last two rows lie
    // outside 0 to 5 and get the normal background, text 0, strip row 0 and no bold value at all,
    // which differs from false.
    const Case cases[] = {
        {0, 1, 5, false, 0, std::nullopt},
        {1, 2, 6, true, 1, 4},
        {2, 3, 7, true, 2, std::nullopt},
        {3, 1, kGrigioDisabilitato, false, 3, std::nullopt},
        {4, 2, kGrigioDisabilitato, true, 4, kGrigioDisabilitato},
        {5, 3, kGrigioDisabilitato, true, 5, std::nullopt},
        {6, 1, 0, std::nullopt, 0, std::nullopt},
        {-1, 1, 0, std::nullopt, 0, std::nullopt},
    };
    for (const Case& k : cases) {
        const AspettoRiga a = AspettoRigaPerStato(k.stato, c);
        EXPECT_EQ(a.sfondo, k.sfondo) << k.stato;
        EXPECT_EQ(a.testo, k.testo) << k.stato;
        EXPECT_EQ(a.bold, k.bold) << k.stato;
        EXPECT_EQ(a.riga_striscia, k.riga) << k.stato;
        EXPECT_EQ(a.contorno, k.contorno) << k.stato;
    }
}

}  // namespace
}  // namespace vek::lists
