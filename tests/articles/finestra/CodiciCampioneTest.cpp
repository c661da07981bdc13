// The sample edition numbers its texts as the discs do, so the article document names
// them by the same prefixes: an article shown again is only brought back, and an article
// with related objects offers its Link button.
#include "ArticoloCampioneFixture.h"
#include "articles/CLemma.h"
#include "sample/Tables.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"

namespace vek::test {
namespace {

TEST(CodiciCampione, EveryArticleAndPathCodeGivesItsCataloguePrefix) {
    int visti = 0;
    for (const sample::CatalogueObject& o : sample::CatalogueObjects()) {
        if (o.prefix != "L" && o.prefix != "PERC") continue;
        CLemma lemma;
        lemma.ImpostaLemmaCorrente(o.code, 9);
        EXPECT_EQ(lemma.PrefissoCorrente(), o.prefix) << o.code << " " << o.title;
        ++visti;
    }
    EXPECT_GT(visti, 10);
}

TEST_F(ArticoloCampioneTest, SameArticleTwiceIsBroughtBackWithItsLinkButton) {
    constexpr const char* kDante = "301102000000000";
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    HISTORY_Svuota();
    ASSERT_EQ(AMBIENTE_ApriAmbiente(1, kDante, true, -99, nullptr, "", "L", ""), EsitoApertura::Aperto);
    driver.Pump();
    EXPECT_EQ(lemma.DatiLemmaCorrente().PrefissoCorrente(), "L");
    EXPECT_TRUE(lemma.PulsanteLink()->Visible());
    richtext::RichTextEngine& testo = lemma.VekText()->alltext();
    // The reader's caret stands for what was shown: a load moves it.
    testo.SetSelStart(25);
    ASSERT_TRUE(lemma.Visible());
    const int passi = gIndiceHistoryMassimo;
    ASSERT_EQ(AMBIENTE_ApriAmbiente(1, kDante, true, -99, nullptr, "", "L", "Dante"), EsitoApertura::Aperto);
    driver.Pump();
    EXPECT_TRUE(lemma.Visible());
    EXPECT_EQ(testo.SelStart(), 25);
    EXPECT_EQ(ParoleRosse(testo), "");
    EXPECT_EQ(gIndiceHistoryMassimo, passi);
    EXPECT_TRUE(lemma.PulsanteLink()->Visible());
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

}  // namespace
}  // namespace vek::test
