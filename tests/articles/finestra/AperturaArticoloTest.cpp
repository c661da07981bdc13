// The environment opener with a real article window on the sample edition: each article
// environment opens the window with its sub-type and history, an article already shown is
// only brought back, and the search words come out red in the text.
#include "ArticoloCampioneFixture.h"
#include "articles/FrmFinestraStruttura.h"
#include "common/FrmAttendere.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"

namespace vek::test {
namespace {

constexpr const char* kDivinaCommedia = "000101000000000";

std::vector<std::pair<std::int32_t, std::string>> Storia() {
    std::vector<std::pair<std::int32_t, std::string>> out;
    for (int i = 1; i <= gIndiceHistoryMassimo; ++i) out.emplace_back(gArrayHistory[i].TipoAmbiente, gArrayHistory[i].Prefisso);
    return out;
}

TEST_F(ArticoloCampioneTest, ArticleEnvironmentsOpenTheArticleWindow) {
    const struct {
        const char* nome;
        std::int32_t tipo, sotto;
        std::int32_t sotto_tipo;
        std::vector<std::pair<std::int32_t, std::string>> storia;
    } casi[] = {
        {"article", 1, -99, 2, {{1, "L"}}},
        {"text card", 3, 10, 3, {}},
        {"help beside its structure", 1, 48, 4, {}},
    };
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    for (const auto& c : casi) {
        HISTORY_Svuota();
        const std::string prefisso = c.tipo == 3 ? "L" : "L";
        EXPECT_TRUE(AMBIENTE_ApriAmbiente(c.tipo, kDivinaCommedia, true, c.sotto, nullptr, "", prefisso, "")) << c.nome;
        ASSERT_TRUE(lemma.IsLoaded()) << c.nome;
        EXPECT_EQ(lemma.FinestraZEL()->TipoFinestra(), 2) << c.nome;
        EXPECT_EQ(lemma.FinestraZEL()->SottoTipoFinestra(), c.sotto_tipo) << c.nome;
        EXPECT_TRUE(lemma.Visible()) << c.nome;
        EXPECT_TRUE(lemma.VekText()->Visible()) << c.nome;
        EXPECT_EQ(lemma.FinestraZEL()->TitoloBacchettone(), "Divina Commedia") << c.nome;
        EXPECT_EQ(Storia(), c.storia) << c.nome;
        EXPECT_EQ(utente.MousePointer(), vbDefault) << c.nome;
        EXPECT_TRUE(!FrmAttendere::HasInstance() || !FrmAttendere::Instance().IsLoaded()) << c.nome;
        EXPECT_TRUE(utente.showings.empty()) << c.nome << ": " << Messaggi().front();
        // The media window beside it stays loaded and hidden.
        EXPECT_TRUE(c.sotto == 48 || FrmFinestraMedia::Instance().IsLoaded()) << c.nome;
        EXPECT_EQ(c.sotto == 48, FrmFinestraStruttura::Instance().IsLoaded()) << c.nome;
        driver.AdvanceClock(100);
        lemma.Unload();
        if (FrmFinestraStruttura::Instance().IsLoaded()) FrmFinestraStruttura::Instance().Unload();
        utente.showings.clear();
    }
}

TEST_F(ArticoloCampioneTest, ArticleAlreadyShownIsOnlyBroughtBack) {
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    FrmFinestraMedia& media = FrmFinestraMedia::Instance();
    ASSERT_TRUE(AMBIENTE_ApriAmbiente(1, kDivinaCommedia, true, -99, nullptr, "", "L", ""));
    const int fermati = media.MediaFermati();
    lemma.Hide();
    ASSERT_TRUE(AMBIENTE_ApriAmbiente(1, kDivinaCommedia, true, -99, nullptr, "", "L", ""));
    EXPECT_TRUE(lemma.Visible());
    EXPECT_EQ(media.MediaFermati(), fermati);  // nothing reloaded
    EXPECT_EQ(gIndiceHistoryMassimo, 1);
    // Another article is loaded.
    ASSERT_TRUE(AMBIENTE_ApriAmbiente(1, "000102000000000", true, -99, nullptr, "", "L", ""));
    EXPECT_EQ(lemma.DatiLemmaCorrente().CodiceCorrente(), "000102000000000");
    EXPECT_EQ(media.MediaFermati(), fermati + 1);
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(ArticoloCampioneTest, ArticleHighlightColoursTheSearchWordsRed) {
    ASSERT_TRUE(AMBIENTE_ApriAmbiente(1, kDivinaCommedia, true, -99, nullptr, "", "L", "terzine"));
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    EXPECT_EQ(ParoleRosse(lemma.VekText()->alltext()), "terzine terzina");
    // Without search words nothing is red.
    ASSERT_TRUE(AMBIENTE_ApriAmbiente(1, "000102000000000", true, -99, nullptr, "", "L", ""));
    EXPECT_EQ(ParoleRosse(lemma.VekText()->alltext()), "");
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

}  // namespace
}  // namespace vek::test
