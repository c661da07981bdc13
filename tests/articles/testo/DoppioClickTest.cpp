// A double-clicked word reaches the main window's quick-search box, cleaned.
#include "articles/ModLemma.h"

#include "../../shell/principale/PrincipaleFixture.h"
#include "platform/forms/TextBox.h"

namespace vek {
namespace {

class DoppioClickTest : public test::PrincipaleFixture {};

TEST_F(DoppioClickTest, TheCleanedWordFillsTheSearchBoxAndABlankWordLeavesIt) {
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    EseguiRicercaTestoDoppioClick("  (Roma),  ");
    EXPECT_EQ(principale.TxtRicerca()->Text(), "Roma");
    EseguiRicercaTestoDoppioClick("   ");
    EXPECT_EQ(principale.TxtRicerca()->Text(), "Roma");
    EseguiRicercaTestoDoppioClick(".");
    EXPECT_EQ(principale.TxtRicerca()->Text(), "");
}

// The caret goes to the end of the new text, wherever it stood in the old one (a shorter
// text too, and the same text again).
TEST_F(DoppioClickTest, TheCaretGoesToTheEndOfTheNewText) {
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    forms::TextBox& casella = *principale.TxtRicerca();
    const struct {
        const char* prima;
        int caret;
        const char* parola;
        int fine;
    } casi[] = {
        {"Firenze", 3, "Roma", 4}, {"Roma", 1, "Firenze", 7}, {"", 0, "città", 5}, {"Roma", 2, "Roma", 4},
    };
    for (const auto& c : casi) {
        casella.SetText(c.prima);
        casella.SetSelStart(c.caret);
        EseguiRicercaTestoDoppioClick(c.parola);
        EXPECT_EQ(casella.Text(), c.parola);
        EXPECT_EQ(casella.SelStart(), c.fine) << c.prima << " -> " << c.parola;
        EXPECT_EQ(casella.SelLength(), 0);
    }
}

}  // namespace
}  // namespace vek
