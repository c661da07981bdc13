// Opening an article by its key on the sample edition: what a miss in the catalogue, a
// text only the DVD holds and a silent call show, and what a found article leaves behind.
#include "ArticoloCampioneFixture.h"
#include "articles/ModLemma.h"
#include "shell/ModHistoryZEL.h"

namespace vek::test {
namespace {

TEST_F(ArticoloCampioneTest, OpeningSaysWhyItDidNotOpen) {
    FrmFinestraLemma2002& f = FrmFinestraLemma2002::Instance();
    const struct {
        const char* nome;
        std::int32_t disco;
        const char* codice;
        std::optional<std::string> presenza;
        bool silenzioso;
        std::vector<std::string> messaggi;
    } casi[] = {
        {"not in the catalogue", 9, "999999", std::nullopt, false,
         {"Lemma 999999000000000 non presente nel database degli indici."}},
        // The catalogue miss is said even to a silent call.
        {"not in the catalogue, silent", 9, "999999", std::nullopt, true,
         {"Lemma 999999000000000 non presente nel database degli indici."}},
        {"only on the DVD, a CD current", 3, "301101", std::string("NNNNNNNN9"), false,
         {"Errore LEmma_VaiAlLemma il testo non si trova su nessuno dei CD (solo sul DVD)"}},
    };
    for (const auto& c : casi) {
        utente.showings.clear();
        HISTORY_Svuota();
        const std::int16_t prima = gNumeroCDCorrente;
        gNumeroCDCorrente = static_cast<std::int16_t>(c.disco);
        EXPECT_EQ(Lemma_VaiAlLemma(f, "L", c.codice, nullptr, c.presenza, std::nullopt, c.silenzioso),
                  EsitoApertura::NonAperto) << c.nome;
        gNumeroCDCorrente = prima;
        EXPECT_EQ(Messaggi(), c.messaggi) << c.nome;
        EXPECT_FALSE(f.IsLoaded() && f.Visible()) << c.nome;
        EXPECT_EQ(gIndiceHistoryMassimo, 0) << c.nome;
        EXPECT_EQ(utente.MousePointer(), vbDefault) << c.nome;
    }
}

TEST_F(ArticoloCampioneTest, OpeningWithoutWindowTellsNothingWhenSilent) {
    FrmFinestraLemma2002& f = FrmFinestraLemma2002::Instance();
    f.Load();
    EXPECT_EQ(Lemma_VaiAlLemmaSenzaForm(f.DatiLemmaCorrente(), *f.VekText(), "L", "999999", std::nullopt,
                                           std::nullopt, true), EsitoApertura::NonAperto);
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
    // Found: the text is in the caller's view, the window stays hidden, and no history.
    EXPECT_EQ(Lemma_VaiAlLemmaSenzaForm(f.DatiLemmaCorrente(), *f.VekText(), "L", "301101002", std::nullopt,
                                          std::nullopt, true), EsitoApertura::Aperto);
    EXPECT_NE(f.VekText()->alltext().Text().find("Poema in terzine"), std::string::npos);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(gIndiceHistoryMassimo, 0);
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(ArticoloCampioneTest, OpeningAHeadingOpensItsArticleAndKeepsTheGroups) {
    FrmFinestraLemma2002& f = FrmFinestraLemma2002::Instance();
    ASSERT_EQ(Lemma_VaiAlLemma(f, "L", " 301101002003004", &FrmPrincipale::Instance()), EsitoApertura::Aperto);
    EXPECT_EQ(f.TargetCapitolo(), "100");  // taken from the code as given
    EXPECT_EQ(f.TargetSottoCapitolo(), "200");
    EXPECT_EQ(f.TargetParagrafo(), "300");
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.FinestraZEL()->TitoloBacchettone(), "Divina Commedia");
    ASSERT_EQ(gIndiceHistoryMassimo, 1);
    EXPECT_EQ(gArrayHistory[1].Codice, "301101000000000");
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}


TEST_F(ArticoloCampioneTest, TextMissingFromTheCurrentCdIsReportedOnceEvenWhenRetried) {
    // Disc 1 current, its library not in any drive: the catalogue lists the text, the
    // store of the current disc does not give it.
    gNumeroCDCorrente = 1;
    utente.Answer(vbRetry);
    utente.Answer(vbRetry);
    utente.Answer(vbIgnore);
    FrmFinestraLemma2002& f = FrmFinestraLemma2002::Instance();
    EXPECT_EQ(Lemma_VaiAlLemma(f, "L", "301101", nullptr, std::string("1NNNNNNNN")), EsitoApertura::NonAperto);
    gNumeroCDCorrente = 9;
    ASSERT_EQ(Messaggi().size(), 1u) << Messaggi().back();
    EXPECT_NE(Messaggi().front().find("Lemma non trovato: 301101000000000"), std::string::npos) << Messaggi().front();
    EXPECT_NE(Messaggi().front().find("Lemma_VaiAlLemma"), std::string::npos);
    EXPECT_FALSE(f.IsLoaded() && f.Visible());
    EXPECT_EQ(utente.MousePointer(), vbDefault);
}

}  // namespace
}  // namespace vek::test
