// The environment opener with a real article window on the sample edition: each article
// environment opens the window with its sub-type and history, an article already shown is
// only brought back, the search words come out red in the text, and the Link button shows
// for an article with related objects.
#include "ArticoloCampioneFixture.h"
#include "articles/ModLemma.h"
#include "lists/ListaZEL2001.h"
#include "shell/FrmListaGenerica.h"
#include "articles/FrmFinestraStruttura.h"
#include "common/FrmAttendere.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"

namespace vek::test {
namespace {

constexpr const char* kDivinaCommedia = "301101000000000";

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
        // The history takes every text of prefix "L", whatever the environment.
        {"text card", 3, 10, 3, {{1, "L"}}},
        {"help beside its structure", 1, 48, 4, {{1, "L"}}},
    };
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    for (const auto& c : casi) {
        HISTORY_Svuota();
        EXPECT_EQ(AMBIENTE_ApriAmbiente(c.tipo, kDivinaCommedia, true, c.sotto, nullptr, "", "L", ""),
                  EsitoApertura::Aperto) << c.nome;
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
    richtext::RichTextEngine& testo = [&]() -> richtext::RichTextEngine& {
        EXPECT_EQ(AMBIENTE_ApriAmbiente(1, kDivinaCommedia, true, -99, nullptr, "", "L", ""), EsitoApertura::Aperto);
        return lemma.VekText()->alltext();
    }();
    // The reader's caret stands for what was shown: a load moves it.
    const auto segna = [&] { testo.SetSelStart(25); };
    const auto ricaricato = [&] { return testo.SelStart() != 25; };
    // A window on show holding that very article on the current disc is only brought back:
    // no load, no highlight, no history.
    const std::int32_t disco = gNumeroCDCorrente;
    ASSERT_EQ(lemma.DatiLemmaCorrente().PrefissoCorrente(), "L");
    ASSERT_TRUE(lemma.Visible());
    segna();
    const int passi = gIndiceHistoryMassimo;
    ASSERT_EQ(AMBIENTE_ApriAmbiente(1, kDivinaCommedia, true, -99, nullptr, "", "L", "terzine"), EsitoApertura::Aperto);
    EXPECT_TRUE(lemma.Visible());
    EXPECT_FALSE(ricaricato());
    EXPECT_EQ(ParoleRosse(testo), "");
    EXPECT_EQ(gIndiceHistoryMassimo, passi);
    // The window the reader closed (hidden) holds it no longer on show: it is loaded again.
    lemma.Hide();
    segna();
    ASSERT_EQ(AMBIENTE_ApriAmbiente(1, kDivinaCommedia, true, -99, nullptr, "", "L", ""), EsitoApertura::Aperto);
    EXPECT_TRUE(lemma.Visible());
    EXPECT_TRUE(ricaricato());
    // Asked under another prefix, it goes to the loader, which holds no such text.
    lemma.Hide();
    EXPECT_EQ(AMBIENTE_ApriAmbiente(1, kDivinaCommedia, true, -99, nullptr, "", "ATGE", "terzine"),
              EsitoApertura::NonAperto);
    EXPECT_EQ(Messaggi(), std::vector<std::string>{"Lemma " + std::string(kDivinaCommedia) +
                                                   " non presente nel database degli indici."});
    utente.showings.clear();
    // Held from another disc, it is loaded again.
    lemma.DatiLemmaCorrente().ImpostaLemmaCorrente(kDivinaCommedia, disco == 9 ? 1 : 9);
    segna();
    ASSERT_EQ(AMBIENTE_ApriAmbiente(1, kDivinaCommedia, true, -99, nullptr, "", "L", "terzine"), EsitoApertura::Aperto);
    EXPECT_TRUE(ricaricato());
    EXPECT_EQ(ParoleRosse(testo), "terzine");
    EXPECT_EQ(lemma.DatiLemmaCorrente().CdDiAperturaLemma(), disco);
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(ArticoloCampioneTest, ArticleHighlightColoursTheSearchWordsRed) {
    ASSERT_EQ(AMBIENTE_ApriAmbiente(1, kDivinaCommedia, true, -99, nullptr, "", "L", "terzine"), EsitoApertura::Aperto);
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    EXPECT_EQ(ParoleRosse(lemma.VekText()->alltext()), "terzine");
    // Without search words nothing is red.
    ASSERT_EQ(AMBIENTE_ApriAmbiente(1, "301102000000000", true, -99, nullptr, "", "L", ""), EsitoApertura::Aperto);
    EXPECT_EQ(ParoleRosse(lemma.VekText()->alltext()), "");
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}


TEST_F(ArticoloCampioneTest, LinkButtonShowsForRelatedObjectsAndOpensTheirList) {
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    // Dante Alighieri has related objects.
    ASSERT_EQ(AMBIENTE_ApriAmbiente(1, "301102000000000", true, -99, nullptr, "", "L", ""), EsitoApertura::Aperto);
    driver.Pump();
    controls::PulsanteZel2001& link = *lemma.PulsanteLink();
    ASSERT_TRUE(link.Visible());
    driver.Click(link);
    driver.Pump();
    FrmListaGenerica& popup = FrmListaGenerica::Instance();
    ASSERT_TRUE(popup.Visible());
    // Five related objects of its own and the two poetry pages it is a text of.
    EXPECT_EQ(popup.ListaZEL().NumItem(), 7);
    EXPECT_EQ(link.stato(), 2);
    popup.Hide();
    driver.Pump();
    // The paths window's instance never shows it, whatever the article.
    forms::Form* owner = &FrmPrincipale::Instance();
    EXPECT_TRUE(ApriFinestra(lemma, 2, -1, owner, nullptr, 21, false, -1, -1, -1, -1));
    ASSERT_EQ(Lemma_VaiAlLemma(lemma, "L", "301102000000000", nullptr), EsitoApertura::Aperto);
    EXPECT_EQ(lemma.DatiLemmaCorrente().PrefissoCorrente(), "L");
    EXPECT_FALSE(lemma.PulsanteLink()->Visible());
}

}  // namespace
}  // namespace vek::test
