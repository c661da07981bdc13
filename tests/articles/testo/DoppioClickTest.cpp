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

}  // namespace
}  // namespace vek
