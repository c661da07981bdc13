// The object atlas window on the sample edition: opened as the background window opens it,
// on a caller's code in its every form; the tree of pages and its one-level descent; the
// page shown, its text and its Link button; moves by the tree, by a link of the text and by
// a caller, and the history steps they leave; the links of the text and the double click.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SessioneCampione.h"
#include "articles/CLemma.h"
#include "articles/VekTextCtrl.h"
#include "atlases/AtlanteOggetti.h"
#include "atlases/FrmAtlanteStandard.h"
#include "atlases/FrmSfondoAtlanti.h"
#include "controls/PulsanteZel2001.h"
#include "lists/TlistZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/forms/Application.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "shell/FrmListaGenerica.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"
#include "shell/TipiAmbiente.h"
#include "startup/CfgDatabase.h"
#include "startup/StartupGlobals.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {
namespace {

class AtlanteOggettiTest : public ::testing::Test {
protected:
    void SetUp() override {
        copia = test::PreparaCopiaCampione(env, utente, Disco());
        test::AvviaFinoAllaPrincipale(utente, driver, Disco());
        HISTORY_Svuota();
    }
    // The disc in the drive (the DVD holds everything).
    virtual int Disco() const { return 9; }
    void TearDown() override {
        SetApertoreAmbienti({});
        test::ScaricaFinestre();
        test::RipristinaProgramma();
    }
    static FrmAtlanteStandard& Atlante() { return FrmAtlanteStandard::Instance(); }

    // Opens the window as the background window does: shown as window type 14 with the
    // atlas as sub-type, then handed the code (none when empty), with nothing run between.
    FrmAtlanteStandard& Apri(std::int32_t sotto_tipo, const std::string& codice = "") {
        FrmAtlanteStandard& a = Atlante();
        forms::Form* proprietaria = &FrmPrincipale::Instance();
        EXPECT_TRUE(
            ApriFinestra(a, kFinestraAtlanteStandard, -1, proprietaria, nullptr, sotto_tipo, true, -1, -1, -1, -1));
        if (!codice.empty()) {
            EXPECT_TRUE(a.SetCodiceAtlanteAttuale(codice));
        }
        driver.Pump();
        return a;
    }
    lists::TlistZEL2001& Albero() { return *Atlante().TlistZEL(); }
    // The page number of the tree's current item.
    std::int32_t PaginaCorrente() {
        const std::int32_t i = Albero().ItemCorrente();
        return i >= 1 ? static_cast<std::int32_t>(Albero().ItemDataNumerico(i)) : 0;
    }
    static std::vector<VoceHistory> Passi() {
        return {gArrayHistory.begin() + 1, gArrayHistory.begin() + 1 + gIndiceHistoryMassimo};
    }
    // Reports of the window's own routines (the window manager's placement of a window of
    // this type asks the background window for a bar it may not have).
    std::vector<std::string> Segnalazioni() const {
        std::vector<std::string> out;
        for (const std::string& t : utente.Testi()) {
            if (t.find("ApriFinestra") == std::string::npos) out.push_back(t);
        }
        return out;
    }

    testsupport::TestEnvironment env;
    test::UtenteCheIgnora utente;
    testsupport::HeadlessDriver driver{gfx::Size{1024, 768}};
    sample::SampleCopy copia;
};

VoceHistory Passo(std::int32_t ambiente, const char* prefisso, const char* codice, const char* titolo) {
    return {9, ambiente, prefisso, codice, std::string(" ") + titolo};
}

TEST_F(AtlanteOggettiTest, APoetryCodeInEveryFormOpensItsPage) {
    for (const char* codice : {"APOE040", "apoe040", "0040", "40", "040"}) {
        HISTORY_Svuota();
        FrmAtlanteStandard& a = Apri(kFinestraAntologiaPoesia, codice);
        EXPECT_EQ(a.PrefissoAtlanteCorrente(), "APOE");
        EXPECT_EQ(PaginaCorrente(), 40) << codice;
        EXPECT_EQ(a.CodiceAtlanteAttuale(), CodiceSenzaPrefissoAtlante(codice)) << codice;
        EXPECT_TRUE(a.VekText()->Visible()) << codice;
        // The first page, passed on the way, is no step; the page of the code is.
        EXPECT_EQ(Passi(), (std::vector<VoceHistory>{Passo(17, "APOE", "0040", "Il Trecento")})) << codice;
        a.Unload();
        driver.Pump();
    }
    EXPECT_TRUE(Segnalazioni().empty()) << Segnalazioni().front();
}

TEST_F(AtlanteOggettiTest, WithoutACodeTheFirstPageIsShownAndRecorded) {
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteMusica);
    EXPECT_EQ(PaginaCorrente(), 1);
    EXPECT_EQ(a.CodiceAtlanteAttuale(), "1");
    EXPECT_TRUE(a.VekText()->Visible());
    EXPECT_EQ(Passi(), (std::vector<VoceHistory>{Passo(8, "AMUS", "0001", "La musica in Italia")}));
    // A caller's code after the queue has moved on leaves the first page's step in place.
    EXPECT_TRUE(a.SetCodiceAtlanteAttuale("AMUS0004"));
    EXPECT_EQ(PaginaCorrente(), 4);
    EXPECT_EQ(Passi(), (std::vector<VoceHistory>{Passo(8, "AMUS", "0001", "La musica in Italia"),
                                                 Passo(8, "AMUS", "0004", "La canzone")}));
    EXPECT_TRUE(Segnalazioni().empty()) << Segnalazioni().front();
}

TEST_F(AtlanteOggettiTest, TheTreeShowsItsFirstLevelAndOpensOneLevelAtATime) {
    Apri(kFinestraAtlanteMusica);
    lists::TlistZEL2001& t = Albero();
    ASSERT_EQ(t.NumItem(), 13);
    const struct {
        std::int32_t pagina, livello, stato_sottolivello;
    } attesi[] = {{1, 1, 2},   {2, 2, 0},   {3, 2, 0},   {4, 2, 0},   {5, 2, 2},   {16, 3, 0},  {55, 1, 2},
                  {112, 2, 0}, {130, 2, 0}, {169, 2, 0}, {193, 2, 0}, {226, 1, 0}, {240, 1, 0}};
    for (std::int32_t i = 1; i <= 13; ++i) {
        const lists::DatoItemTlist& v = t.Albero().Item(i);
        const auto& e = attesi[i - 1];
        EXPECT_EQ(v.ItemDataNumerico, e.pagina) << i;
        EXPECT_EQ(v.Livello, e.livello) << i;
        EXPECT_EQ(v.StatoSottolivello, e.stato_sottolivello) << i;
        EXPECT_EQ(v.Visible, e.livello == 1) << i;
    }
    EXPECT_EQ(t.testo(1), "La musica in Italia");
    // Opening the first page shows its four children, not the grandchild below the fourth.
    t.SetStatoSottolivello(1, 1);
    for (std::int32_t i = 2; i <= 5; ++i) EXPECT_TRUE(t.Albero().Item(i).Visible) << i;
    EXPECT_FALSE(t.Albero().Item(6).Visible);
    EXPECT_FALSE(t.Albero().Item(8).Visible);
    t.SetStatoSottolivello(5, 1);
    EXPECT_TRUE(t.Albero().Item(6).Visible);
}

TEST_F(AtlanteOggettiTest, ATreeChoiceShowsThePageAndRecordsIt) {
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteMusica);
    HISTORY_Svuota();
    EXPECT_TRUE(Albero().SelezionaItemDaIndiceEScatenaEventoSelezione(4));
    EXPECT_EQ(PaginaCorrente(), 4);
    EXPECT_EQ(a.CodiceAtlanteAttuale(), "4");
    // The same page again adds nothing; the search window's move by number does as the tree.
    EXPECT_TRUE(Albero().SelezionaItemDaIndiceEScatenaEventoSelezione(4));
    forms::CallByName(a, "VaiAlCodice", forms::CallType::Method, {forms::Variant(std::int64_t{226})});
    EXPECT_EQ(PaginaCorrente(), 226);
    EXPECT_EQ(a.CodiceAtlanteAttuale(), "226");
    EXPECT_EQ(Passi(), (std::vector<VoceHistory>{Passo(8, "AMUS", "0004", "La canzone"),
                                                 Passo(8, "AMUS", "0226", "Ascolti guidati")}));
}

TEST_F(AtlanteOggettiTest, APageNumberWithoutARowKeepsThePageShown) {
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteArte, "2");
    HISTORY_Svuota();
    const std::string testo = a.VekText()->alltext().Text();
    ASSERT_FALSE(testo.empty());
    EXPECT_TRUE(a.VaiAlCodice(9999));
    EXPECT_EQ(PaginaCorrente(), 2);
    EXPECT_EQ(a.VekText()->alltext().Text(), testo);
    EXPECT_TRUE(a.VekText()->Visible());
    EXPECT_TRUE(Passi().empty());
    // A caller's code of no page does the same.
    EXPECT_TRUE(a.SetCodiceAtlanteAttuale("AART0099"));
    EXPECT_EQ(PaginaCorrente(), 2);
    EXPECT_TRUE(Passi().empty());
}

TEST_F(AtlanteOggettiTest, TheTitleOfAPageByItsCode) {
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteArte);
    const struct {
        const char* codice;
        const char* titolo;
    } casi[] = {{"AART0002", "L'affresco"}, {"0002", "L'affresco"}, {"2", "L'affresco"}, {"aart4", "L'Impressionismo"},
                {"9999", "Descrizione non trovata"},
                // Every atlas's prefix is taken off, whichever atlas the window shows.
                {"AMUS0001", "Il Rinascimento fiorentino"}};
    for (const auto& c : casi) EXPECT_EQ(a.DescrizioneDaCodice(c.codice).value_or("<Null>"), c.titolo) << c.codice;
}

TEST_F(AtlanteOggettiTest, ACodeThatIsNoNumberIsReportedAndChangesNothing) {
    FrmAtlanteStandard& a = Apri(kFinestraAntologiaPoesia, "APOE040");
    utente.showings.clear();
    EXPECT_TRUE(a.SetCodiceAtlanteAttuale("ATPO0040"));
    ASSERT_EQ(Segnalazioni().size(), 1u);
    EXPECT_NE(Segnalazioni()[0].find("CodiceAtlanteAttuale"), std::string::npos) << Segnalazioni()[0];
    EXPECT_NE(Segnalazioni()[0].find("13"), std::string::npos) << Segnalazioni()[0];
    EXPECT_EQ(PaginaCorrente(), 40);
    EXPECT_EQ(gIndiceHistoryMassimo, 1);
}

TEST_F(AtlanteOggettiTest, APageWithoutItsTextHidesThePaneUntilATextIsFound) {
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteMusica, "4");
    EXPECT_TRUE(a.MostraTestoDiPagina("L", "301999000000000"));
    EXPECT_FALSE(a.VekText()->Visible());
    EXPECT_TRUE(a.MostraTestoDiPagina("", ""));
    EXPECT_FALSE(a.VekText()->Visible());
    EXPECT_TRUE(a.MostraTestoDiPagina("L", "301702000000000"));
    EXPECT_TRUE(a.VekText()->Visible());
    EXPECT_TRUE(Segnalazioni().empty()) << Segnalazioni().front();
}

// The link table of the text shown, made up (the texts of the edition hold links of kind 2
// only); the pane reports a link by its place in the table, from 0.
void LinkInventati(FrmAtlanteStandard& a) {
    a.LemmaAtlante()->ImpostaTabelle({}, {
                                             {3, "AMUS", "AMUS0016"},
                                             {3, "AMUS", "AMUS9999"},
                                             {3, "X", "5"},
                                             {2, "AMUS", "0016"},
                                         });
}

TEST_F(AtlanteOggettiTest, ALinkToAnotherPageShowsItAndRecordsIt) {
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteMusica, "4");
    LinkInventati(a);
    a.VekText_ClickSuLink(0, "H");
    EXPECT_EQ(PaginaCorrente(), 16);
    EXPECT_EQ(a.CodiceAtlanteAttuale(), "16");
    EXPECT_EQ(Passi().back(), Passo(8, "AMUS", "0016", "Ascolti guidati: l'orchestra"));
    EXPECT_EQ(Passi().size(), 2u);
    // The page's own first text replaced the table: a short code names its page whole.
    LinkInventati(a);
    a.VekText_ClickSuLink(2, "H");
    EXPECT_EQ(PaginaCorrente(), 5);
    EXPECT_EQ(a.CodiceAtlanteAttuale(), "5");
    EXPECT_EQ(Passi().size(), 3u);
    EXPECT_TRUE(Segnalazioni().empty()) << Segnalazioni().front();
}

TEST_F(AtlanteOggettiTest, ALinkToNoPageChangesNothingAndRecordsNothing) {
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteMusica, "4");
    LinkInventati(a);
    a.VekText_ClickSuLink(1, "H");
    EXPECT_EQ(PaginaCorrente(), 4);
    EXPECT_EQ(a.CodiceAtlanteAttuale(), "4");
    EXPECT_EQ(Passi().size(), 1u);
    // A media icon names no link: the page stays and nothing is reported.
    a.VekText_ClickSuLink(1, "M");
    a.VekText_ClickSuLink(77, "M");
    EXPECT_EQ(PaginaCorrente(), 4);
    EXPECT_EQ(Passi().size(), 1u);
    EXPECT_TRUE(Segnalazioni().empty()) << Segnalazioni().front();
}

TEST_F(AtlanteOggettiTest, AnArticleLinkGoesThroughTheMainWindowAfter200Ms) {
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteMusica, "4");
    std::vector<RichiestaAmbiente> aperture;
    test::RegistraAperture(aperture);
    LinkInventati(a);
    a.VekText_ClickSuLink(3, "H");
    driver.AdvanceClock(199);
    EXPECT_TRUE(aperture.empty());
    driver.AdvanceClock(1);
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, 8);
    EXPECT_EQ(aperture[0].codice, "0016");
    EXPECT_EQ(PaginaCorrente(), 4) << "the atlas keeps its page";
}

TEST_F(AtlanteOggettiTest, ADoubleClickedWordSearchesTheWork) {
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteMusica, "4");
    a.VekText_DoppioClick("(canzone),");
    EXPECT_EQ(FrmPrincipale::Instance().TxtRicerca()->Text(), "canzone");
    a.VekText_DoppioClick("   ");
    EXPECT_EQ(FrmPrincipale::Instance().TxtRicerca()->Text(), "canzone");
}

TEST_F(AtlanteOggettiTest, TheLinkButtonListsTheRelationsOfThePageShown) {
    // Page 2 relates four objects (its three texts and a medium); page 4 two.
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteMusica, "4");
    controls::PulsanteZel2001& link = *a.PulsanteLink();
    EXPECT_FALSE(link.Visible());
    EXPECT_TRUE(a.VaiAlCodice(2));
    ASSERT_TRUE(link.Visible());
    link.SetValue(true);
    a.PulsanteLink_Click();
    ASSERT_TRUE(FrmListaGenerica::HasInstance() && FrmListaGenerica::Instance().IsLoaded());
    FrmListaGenerica::Instance().Unload();
    // Released, the button opens nothing.
    link.SetValue(false);
    a.PulsanteLink_Click();
    EXPECT_FALSE(FrmListaGenerica::Instance().IsLoaded());
}

TEST_F(AtlanteOggettiTest, ASecondActivationDoesNotReadTheAtlasAgain) {
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteArte, "3");
    const std::int32_t voci = Albero().NumItem();
    FrmPrincipale::Instance().SetFocus();
    a.SetFocus();
    EXPECT_TRUE(a.SetCodiceAtlanteAttuale("1"));
    driver.Pump();
    EXPECT_EQ(Albero().NumItem(), voci);
    EXPECT_EQ(PaginaCorrente(), 1);
}

TEST_F(AtlanteOggettiTest, StateOutlivesTheWindowAndANewLoadReadsTheAtlasAgain) {
    FrmAtlanteStandard& a = Apri(kFinestraAntologiaTeatro, "ATEA019");
    EXPECT_EQ(PaginaCorrente(), 19);
    a.Unload();
    EXPECT_EQ(a.CodiceAtlanteAttuale(), "019");
    EXPECT_EQ(a.DbAtlante(), nullptr);
    Apri(kFinestraAntologiaTeatro, "26");
    EXPECT_EQ(PaginaCorrente(), 26);
    EXPECT_TRUE(Segnalazioni().empty()) << Segnalazioni().front();
}

TEST_F(AtlanteOggettiTest, BackAndForwardReopenThePagesShown) {
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteMusica, "4");
    EXPECT_TRUE(Albero().SelezionaItemDaIndiceEScatenaEventoSelezione(12));
    LinkInventati(a);
    a.VekText_ClickSuLink(0, "H");
    ASSERT_EQ(PaginaCorrente(), 16);
    ASSERT_EQ(gIndiceHistoryMassimo, 3);
    // The opener, standing in for the background window, hands each step's code to the
    // page window as positioning does.
    std::vector<RichiestaAmbiente> aperture;
    SetApertoreAmbienti([&](const RichiestaAmbiente& r) {
        aperture.push_back(r);
        EXPECT_TRUE(a.SetCodiceAtlanteAttuale(r.codice));
        return EsitoApertura::Aperto;
    });
    const struct {
        bool indietro;
        std::int32_t pagina;
        std::int16_t passo;
    } mosse[] = {{true, 226, 2}, {true, 4, 1}, {true, 4, 1}, {false, 226, 2}, {false, 16, 3}, {false, 16, 3}};
    for (const auto& m : mosse) {
        if (m.indietro) {
            EXPECT_TRUE(HISTORY_VaiItemPrecedente());
        } else {
            EXPECT_TRUE(HISTORY_VaiItemSeguente());
        }
        EXPECT_EQ(PaginaCorrente(), m.pagina);
        EXPECT_EQ(gIndiceHistoryCorrente, m.passo);
        EXPECT_EQ(gIndiceHistoryMassimo, 3) << "a history move records nothing";
    }
    ASSERT_EQ(aperture.size(), 4u);
    EXPECT_EQ(aperture[0].ambiente, 8);
    EXPECT_EQ(aperture[0].codice, "0226");
    EXPECT_EQ(aperture[0].prefisso, "AMUS");
    EXPECT_FALSE(aperture[0].aggiungi_history);
    EXPECT_TRUE(Segnalazioni().empty()) << Segnalazioni().front();
}

// The music disc, in its own colours.
class AtlanteOggettiCD7Test : public AtlanteOggettiTest {
protected:
    int Disco() const override { return 7; }
};

// The atlas as the program opens it, inside its background window: its title, its tree, its
// media panel and its page's text on the screen.
void ComeLoMostraIlProgramma(FrmAtlanteStandard& a, const std::string& titolo) {
    ASSERT_TRUE(FrmSfondoAtlanti::Instance().IsLoaded());
    ASSERT_TRUE(a.IsLoaded() && a.Visible());
    EXPECT_EQ(a.Left(), 0);
    EXPECT_EQ(CorniceDi(a).TitoloFinestra(), titolo);
    for (forms::Control* c : std::initializer_list<forms::Control*>{a.TlistZEL(), a.VekText()}) {
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->Visible()) << c->Name();
        const gfx::Rect r = c->ScreenRect();
        EXPECT_EQ(forms::Application::Get().ControlAt({(r.left + r.right) / 2, r.top + 3}), c) << c->Name();
    }
    // The media panel, with the atlas's media window in it.
    ASSERT_NE(a.PicSfondoMedia(), nullptr);
    EXPECT_TRUE(a.PicSfondoMedia()->Visible());
    EXPECT_EQ(a.FinestraMediaAtlante()->Parent(), a.PicSfondoMedia());
}

TEST_F(AtlanteOggettiCD7Test, AMusicPageInTheMusicDiscsColours) {
    ASSERT_EQ(AMBIENTE_ApriAmbiente(kAmbienteAtlanteMusica, "AMUS0002", true, kNessunAmbiente, nullptr, "", "", ""),
              EsitoApertura::Aperto);
    driver.AdvanceClock(300);
    FrmAtlanteStandard& a = Atlante();
    EXPECT_EQ(PaginaCorrente(), 2);
    ComeLoMostraIlProgramma(a, "Atlante della Musica");
    driver.SaveScreenshotNamed("atlante-musica-pagina-cd7");
    EXPECT_TRUE(Segnalazioni().empty()) << Segnalazioni().front();
}

TEST_F(AtlanteOggettiTest, APoetryPageInTheDvdsColours) {
    ASSERT_EQ(AMBIENTE_ApriAmbiente(kAmbienteAntologiaPoesia, "APOE040", true, kNessunAmbiente, nullptr, "", "", ""),
              EsitoApertura::Aperto);
    driver.AdvanceClock(300);
    FrmAtlanteStandard& a = Atlante();
    EXPECT_EQ(PaginaCorrente(), 40);
    Albero().SetStatoSottolivello(Albero().ItemCorrente() - 1, 1);
    driver.Pump();
    ComeLoMostraIlProgramma(a, "Antologia della Poesia");
    driver.SaveScreenshotNamed("atlante-poesia-pagina-dvd");
    EXPECT_TRUE(Segnalazioni().empty()) << Segnalazioni().front();
}

TEST_F(AtlanteOggettiTest, AnAtlasWithoutPagesShowsAnEmptyTree) {
    gDatabaseSuHD->Execute("DELETE FROM ATLA_StrutturaPagina WHERE Prefisso = ?", {jet::Value("ATEA")});
    FrmAtlanteStandard& a = Apri(kFinestraAntologiaTeatro, "19");
    EXPECT_EQ(Albero().NumItem(), 0);
    EXPECT_EQ(a.CodiceAtlanteAttuale(), "19");
    EXPECT_TRUE(Passi().empty());
    EXPECT_TRUE(Segnalazioni().empty()) << Segnalazioni().front();
    // A tree click cannot come, but the search window's move finds nothing as well.
    EXPECT_TRUE(a.VaiAlCodice(19));
    EXPECT_TRUE(Passi().empty());
}

TEST_F(AtlanteOggettiTest, OddLevelTextsKeepEveryPageInTheTree) {
    gDatabaseSuHD->Execute("UPDATE ATLA_StrutturaPagina SET Livello = ? WHERE Prefisso = ? AND Codice = ?",
                           {jet::Value("a1b"), jet::Value("AART"), jet::Value("0002")});
    gDatabaseSuHD->Execute("UPDATE ATLA_StrutturaPagina SET Livello = Null WHERE Prefisso = ? AND Codice = ?",
                           {jet::Value("AART"), jet::Value("0003")});
    Apri(kFinestraAtlanteArte);
    lists::TlistZEL2001& t = Albero();
    ASSERT_EQ(t.NumItem(), 4);
    // The empty level sorts first; "a1b" last, its groups "a1" and "b" both 0.
    EXPECT_EQ(t.ItemDataNumerico(1), 3);
    EXPECT_EQ(t.Livello(1), 0);
    EXPECT_EQ(t.ItemDataNumerico(4), 2);
    EXPECT_EQ(t.Livello(4), 0);
    EXPECT_EQ(Atlante().CodiceAtlanteAttuale(), "3") << "the first item is the first page, hidden or not";
    EXPECT_TRUE(Segnalazioni().empty()) << Segnalazioni().front();
}

TEST_F(AtlanteOggettiTest, AMissingDatabaseIsSaidOnceAndLeavesTheTreeEmpty) {
    std::filesystem::rename(copia.root / "Mdb" / "0_VEK2002.mdb", copia.root / "Mdb" / "0_VEK2002.old");
    Apri(kFinestraAtlanteMusica);
    EXPECT_EQ(Albero().NumItem(), 0);
    ASSERT_EQ(Segnalazioni().size(), 1u);
    EXPECT_NE(Segnalazioni()[0].find("Non trovato file <"), std::string::npos) << Segnalazioni()[0];
    EXPECT_TRUE(Passi().empty());
}

}  // namespace
}  // namespace vek
