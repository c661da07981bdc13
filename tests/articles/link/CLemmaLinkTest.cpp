// The article document's links: the object it holds, the queries on its two tables, where
// a click on a link or a media icon goes, and the structure tree it fills.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "articles/CLemma.h"
#include "lists/TlistZEL2001.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "shell/principale/PrincipaleFixture.h"
#include "VociProva.h"

namespace vek {
namespace {

using prova::Link;
using prova::Medio;
using prova::Titolo;

// An article of two chapters, the first with a paragraph and two media, the second with
// a medium shown again.
std::vector<ArticleStructureEntry> StrutturaProva() {
    // Positions matter to the tests below: headings stand at 0, 1 and 4, media at 2, 3 and 5.
    // Medium 10101 is there twice, at 2 and 5, so a lookup by code has a duplicate to settle. The
    // last number of an entry comes back as its tree row's numeric data.
    return {
        Titolo("Origini", 1, 120),
        Titolo("I primi versi", 2, 480),
        Medio("Una pagina miniata", 3, "1", "10101", "NNNNNNNN9", 0),
        Medio("Lettura dei Canti", 3, "3", "10107", "1NNNNNNN9", 1),
        Titolo("Fortuna", 1, 2300),
        Medio("Una pagina miniata", 2, "1", "10101", "NNNNNNNN9", 2),
    };
}

// A link built without a kind has Tipo 2, which the query test relies on. There are three links
// against six structure entries, so index 3 is past the end here but valid in the other table;
// several tests use this to show which table was read.
std::vector<ArticleLinkEntry> LinkProva() {
    return {Link("L", "301102000000000"), Link("AGEO", "77"), Link("ATGE", "0012")};
}

// GoogleTest builds a new fixture object for each test, so lemma starts out empty every time and
// no table or code carries over.
class CLemmaTest : public test::ProgramFixture {
protected:
    CLemma lemma;
};

// The first three characters decide: 301 and 999 are above 300 and give L, 300 is not and gives
// nothing. 001 gives PERC while 000 and 002 give nothing. The short code 01 gives nothing either,
// although as a number it equals 001.
TEST_F(CLemmaTest, PrefixComesFromTheCodesFirstThreeCharacters) {
    struct Riga {
        const char* codice;
        const char* prefisso;
    } const righe[] = {
        {"", ""},
        {"300999000000000", ""},  // 300 is not above 300
        {"301000000000000", "L"},
        {"999", "L"},
        {"001303000000000", "PERC"},
        {"000705000000000", ""},
        {"002000000000000", ""},
        {"01", ""},
    };
    for (const Riga& r : righe) {
        lemma.ImpostaLemmaCorrente(r.codice, 9);
        EXPECT_EQ(lemma.PrefissoCorrente(), r.prefisso) << r.codice;
    }
    // Even the empty and the two-character code must get through without a message, unlike the
    // codes of the next test, which are not numbers.
    EXPECT_TRUE(user.showings.empty());
}

// Answering Ignore lets the routine go on past the failed step, and it then ends with L, the same
// result as for a code above 300, not with an empty prefix. 1x3 shows that a leading digit is not
// enough to make a number.
TEST_F(CLemmaTest, PrefixOfACodeThatIsNoNumberIsReportedAndGoingOnGivesL) {
    for (const char* codice : {"A01000000000000", "1x3000000000000"}) {
        // Cleared on each turn so that the count of one below belongs to this code alone.
        user.showings.clear();
        // The answer has to be ready before the call, because the message is raised and answered
        // inside it.
        user.Answer(forms::vbIgnore);
        lemma.ImpostaLemmaCorrente(codice, 9);
        EXPECT_EQ(lemma.PrefissoCorrente(), "L") << codice;
        // An ASSERT, since the next line reads element 0 and must not run on an empty list.
        ASSERT_EQ(user.showings.size(), 1u) << codice;
        EXPECT_NE(user.showings[0].richiesta.messaggio.find("PrefissoCorrente"), std::string::npos);
    }
}

// The two last-index queries give -1 for an empty table, so that a loop from 0 up to that index
// runs no times.
TEST_F(CLemmaTest, ANewDocumentHoldsNothing) {
    EXPECT_EQ(lemma.CodiceCorrente(), "");
    EXPECT_EQ(lemma.CdDiAperturaLemma(), 0);
    EXPECT_EQ(lemma.FormGenitore(), nullptr);
    EXPECT_EQ(lemma.UltimaVoceStruttura(), -1);
    EXPECT_EQ(lemma.UltimoLink(), -1);
    lemma.SetCdDiAperturaLemma(-4);  // stored as it comes
    EXPECT_EQ(lemma.CdDiAperturaLemma(), -4);
}

TEST_F(CLemmaTest, QueriesReadTheirTableByIndex) {
    auto links = LinkProva();
    // One link gets another kind so that the expected kinds differ (2, 3, 2); a query that gave
    // the same kind for each index would fail.
    links[1].Tipo = 3;
    lemma.ImpostaTabelle(StrutturaProva(), links);
    struct Riga {
        std::int32_t indice;
        std::int32_t tipo;
        const char* prefisso;
        const char* codice;
    } const righe[] = {
        {0, 2, "L", "301102000000000"},
        {1, 3, "AGEO", "77"},
        {2, 2, "ATGE", "0012"},
    };
    for (const Riga& r : righe) {
        EXPECT_EQ(lemma.TipoDelLink(r.indice), r.tipo) << r.indice;
        EXPECT_EQ(lemma.PrefissoDelLemmaPuntato(r.indice), r.prefisso) << r.indice;
        EXPECT_EQ(lemma.CodiceDelLemmaPuntato(r.indice), r.codice) << r.indice;
    }
    // The media query reads the structure table, headings included.
    EXPECT_EQ(lemma.CodiceDelMediaPuntato(3), "10107");
    EXPECT_EQ(lemma.CodiceDelMediaPuntato(5), "10101");
    // Entry 1 is a heading and has no medium code. That is a valid index with an empty answer and
    // no message, unlike an index outside the table, which also gives an empty code but is
    // reported.
    EXPECT_EQ(lemma.CodiceDelMediaPuntato(1), "");
    EXPECT_TRUE(user.showings.empty());
}

// Each query is tried just past its end or below zero. The lowest 32-bit value is written as
// -2147483647 - 1 because 2147483648 does not fit an int, so it cannot be negated as one.
TEST_F(CLemmaTest, AnIndexOutsideItsTableIsReportedAndGoingOnGivesNothing) {
    lemma.ImpostaTabelle(StrutturaProva(), LinkProva());
    struct Riga {
        const char* routine;
        // The calls are wrapped in functions so that they run inside the loop, after the old
        // messages are cleared and the answer is set; called while the table is built, they would
        // fail too early.
        std::function<bool()> vuoto;
    } const righe[] = {
        {"TipoDelLink", [&] { return lemma.TipoDelLink(3) == 0; }},
        {"TipoDelLink", [&] { return lemma.TipoDelLink(-1) == 0; }},
        {"PrefissoDelLemmaPuntato", [&] { return lemma.PrefissoDelLemmaPuntato(3).empty(); }},
        {"CodiceDelLemmaPuntato", [&] { return lemma.CodiceDelLemmaPuntato(-2147483647 - 1).empty(); }},
        // The link index is not the structure index: 6 is past the six entries.
        {"CodiceDelMediaPuntato", [&] { return lemma.CodiceDelMediaPuntato(6).empty(); }},
    };
    for (const Riga& r : righe) {
        user.showings.clear();
        user.Answer(forms::vbIgnore);
        EXPECT_TRUE(r.vuoto()) << r.routine;
        ASSERT_EQ(user.showings.size(), 1u) << r.routine;
        EXPECT_NE(user.showings[0].richiesta.messaggio.find(r.routine), std::string::npos) << r.routine;
        // The message must carry the number as well as the routine's name, so a message raised
        // there for a different error does not pass.
        EXPECT_NE(user.showings[0].richiesta.messaggio.find("<9>"), std::string::npos) << r.routine;
    }
    // An empty table: every index is outside.
    CLemma vuoto;
    user.showings.clear();
    user.Answer(forms::vbIgnore);
    // Index 0 is the case that a check against negative values alone would let through.
    EXPECT_EQ(vuoto.CodiceDelLemmaPuntato(0), "");
    EXPECT_EQ(user.showings.size(), 1u);
}

// The structure tree on a shown form.
class StrutturaTest : public CLemmaTest {
protected:
    // Move takes twips, so the pixel sizes are multiplied by Tpp(). The form fills the 320 by 240
    // screen of the driver and is shown before the list is added to it.
    void SetUp() override {
        form = std::make_shared<forms::Form>("FrmProva");
        form->Move(0, 0, 320 * Tpp(), 240 * Tpp());
        form->Show();
        tlist = form->Add<lists::TlistZEL2001>("TlistZEL");
        tlist->Move(0, 0, 240 * Tpp(), 200 * Tpp());
    }
    static int Tpp() { return forms::Application::Get().TwipsPerPixel(); }

    // Declared before form and tlist on purpose: members are built in order and destroyed in
    // reverse, so the driver is there before SetUp creates the form and outlives both the form and
    // the list.
    testsupport::HeadlessDriver driver{gfx::Size{320, 240}};
    std::shared_ptr<forms::Form> form;
    std::shared_ptr<lists::TlistZEL2001> tlist;
};

// A row is a node (1) when the entry after it has a deeper level: Origini at level 1 is followed
// by level 2, so it is one; the first medium at level 3 is followed by level 3, so it is not. Type
// 1 media get icon 2, type 3 media icon 1, headings none. The link table is empty because the tree
// needs only the structure.
TEST_F(StrutturaTest, TreeListsEveryEntryWithItsLevelNodeIconAndData) {
    lemma.ImpostaTabelle(StrutturaProva(), {});
    lemma.ApriStruttura(*tlist);
    EXPECT_TRUE(tlist->Visible());
    ASSERT_EQ(tlist->NumItem(), 6);
    struct Riga {
        std::int32_t livello, nodo;
        const char* testo;
        std::int16_t icona;
        const char* cd;
        double numerico;
        const char* stringa;
    } const righe[] = {
        {1, 1, "Origini", 0, "", 120, ""},                                // followed by a deeper heading
        {2, 1, "I primi versi", 0, "", 480, ""},                          // followed by a deeper medium
        {3, 0, "Una pagina miniata", 2, "NNNNNNNN9", 0, "10101"},         // followed by the same level
        {3, 0, "Lettura dei Canti", 1, "1NNNNNNN9", 1, "10107"},          // followed by a higher level
        {1, 1, "Fortuna", 0, "", 2300, ""},
        {2, 0, "Una pagina miniata", 2, "NNNNNNNN9", 2, "10101"},         // the last is never open
    };
    for (int i = 1; i <= 6; ++i) {
        // List rows count from 1, the expected array from 0.
        const Riga& r = righe[i - 1];
        EXPECT_EQ(tlist->Livello(i), r.livello) << i;
        EXPECT_EQ(tlist->StatoSottolivello(i), r.nodo) << i;
        EXPECT_EQ(tlist->testo(i), r.testo) << i;
        EXPECT_EQ(tlist->Albero().Item(i).IndiceIconaAggiuntiva, r.icona) << i;
        EXPECT_EQ(tlist->CDCollegati(i), r.cd) << i;
        EXPECT_EQ(tlist->ItemDataNumerico(i), r.numerico) << i;
        EXPECT_EQ(tlist->ItemDataStringa(i), r.stringa) << i;
        EXPECT_EQ(tlist->StatoItem(i), 0) << i;  // nothing selected
        EXPECT_TRUE(tlist->Albero().Item(i).Visible) << i;
    }
    EXPECT_TRUE(user.showings.empty());
}

// The tree is filled with six rows first, so that the empty result proves old rows are removed and
// not merely that none were added.
TEST_F(StrutturaTest, AnArticleOfOneEntryOrNoneLeavesTheTreeEmptyAndHidden) {
    lemma.ImpostaTabelle(StrutturaProva(), {});
    lemma.ApriStruttura(*tlist);
    ASSERT_EQ(tlist->NumItem(), 6);
    const std::vector<std::vector<ArticleStructureEntry>> tabelle = {{Titolo("Solo", 1, 10)}, {}};
    for (const auto& tabella : tabelle) {
        // Made visible again on each turn; otherwise the second table would find the list still
        // hidden by the first and prove nothing.
        tlist->SetVisible(true);
        lemma.ImpostaTabelle(tabella, {});
        lemma.ApriStruttura(*tlist);
        EXPECT_FALSE(tlist->Visible()) << tabella.size();
        EXPECT_EQ(tlist->NumItem(), 0) << tabella.size();
    }
    // Two entries are enough.
    lemma.ImpostaTabelle({Titolo("Uno", 1, 10), Titolo("Due", 1, 20)}, {});
    lemma.ApriStruttura(*tlist);
    EXPECT_TRUE(tlist->Visible());
    EXPECT_EQ(tlist->NumItem(), 2);
}

// For an icon the index points into the structure table, not the links: 3 would be outside the
// three links. Entry 3 has code 10107, found at row 4. Entry 5 has code 10101, and the search
// stops at row 3, not at the entry's own row 6.
TEST_F(StrutturaTest, MediaIconSelectsItsTreeRowByCode) {
    lemma.ImpostaTabelle(StrutturaProva(), LinkProva());
    lemma.ApriStruttura(*tlist);
    lemma.ClickSuLink(3, "M", tlist.get());
    EXPECT_EQ(tlist->ItemCorrente(), 4);
    // The second icon of a medium selects the medium's first row.
    lemma.ClickSuLink(5, "M", tlist.get());
    EXPECT_EQ(tlist->ItemCorrente(), 3);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(StrutturaTest, MediaIconOutsideTheTableIsReportedAndSelectsNothing) {
    lemma.ImpostaTabelle(StrutturaProva(), LinkProva());
    lemma.ApriStruttura(*tlist);
    // Selects row 4 first, so that a failed click can be seen to leave the selection where it was.
    lemma.ClickSuLink(3, "M", tlist.get());
    user.Answer(forms::vbIgnore);
    lemma.ClickSuLink(6, "M", tlist.get());
    EXPECT_EQ(tlist->ItemCorrente(), 4);
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("ClickSuLink"), std::string::npos);
}

// Text links go to the main window, which opens them 200 ms later.
class LinkTest : public test::PrincipaleFixture {
protected:
    void SetUp() override {
        Avvia(9);
        MostraPrincipale();
        // Drops any request recorded while the program started, so that the tests count only their
        // own.
        aperture.clear();
        tlist = FrmPrincipale::Instance().Add<lists::TlistZEL2001>("TlistProva");
        tlist->SetVisible(false);
    }
    // The requests the main window made of the opener once its link timer has run.
    std::vector<RichiestaAmbiente> Aperture() {
        // Moves the driver's clock by the full delay of the link timer. The list is returned as a
        // copy, so clearing aperture later does not touch a result already taken.
        driver->AdvanceClock(200);
        return aperture;
    }

    CLemma lemma;
    std::shared_ptr<lists::TlistZEL2001> tlist;
};

// The environment comes from the link's prefix: L leads to 1, AGEO to 6. With or without a tree, a
// link of kind 2 goes to the main window and the tree is not searched.
TEST_F(LinkTest, TextLinkAsksTheMainWindowWithItsEnvironmentAndSubEnvironmentOne) {
    auto links = LinkProva();
    links.push_back(Link("L", "10107"));  // a code the tree holds as a medium's
    lemma.ImpostaTabelle(StrutturaProva(), links);
    lemma.ApriStruttura(*tlist);
    // Read after the tree is filled, since filling it may set the current row; the loop compares
    // against this value.
    const std::int32_t corrente = tlist->ItemCorrente();
    struct Riga {
        std::int32_t indice;
        bool con_albero;
        std::int32_t ambiente;
        const char* prefisso;
        const char* codice;
    } const righe[] = {
        {0, true, 1, "L", "301102000000000"},
        {1, true, 6, "AGEO", "77"},
        {2, false, AMBIENTE_AmbienteDaPrefisso("ATGE"), "ATGE", "0012"},  // the standard atlas has no tree
        {3, true, 1, "L", "10107"},
    };
    for (const Riga& r : righe) {
        aperture.clear();
        lemma.ClickSuLink(r.indice, "H", r.con_albero ? tlist.get() : nullptr);
        // Checked before the clock moves: a request made directly in the click would already be
        // here.
        EXPECT_TRUE(aperture.empty()) << "nothing opens inside the click";
        const auto richieste = Aperture();
        ASSERT_EQ(richieste.size(), 1u) << r.indice;
        EXPECT_EQ(richieste[0].ambiente, r.ambiente) << r.indice;
        EXPECT_EQ(richieste[0].prefisso, r.prefisso) << r.indice;
        EXPECT_EQ(richieste[0].codice, r.codice) << r.indice;
        EXPECT_EQ(richieste[0].sotto_ambiente, 1) << r.indice;
        EXPECT_TRUE(richieste[0].aggiungi_history) << r.indice;
        EXPECT_EQ(tlist->ItemCorrente(), corrente) << "a text link selects nothing in the tree";
        // Row 4 holds code 10107, the one that link 3 points to, so this is the row a wrong search
        // by code would select.
        EXPECT_EQ(tlist->StatoItem(4), 0);
    }
    EXPECT_TRUE(user.showings.empty());
}

// The missing tree is noticed before the index is used. With a tree, 99 would be reported, as
// index 6 is in the test above.
TEST_F(LinkTest, MediaIconWithoutATreeAsksNothing) {
    lemma.ImpostaTabelle(StrutturaProva(), LinkProva());
    lemma.ClickSuLink(3, "M", nullptr);
    lemma.ClickSuLink(99, "M", nullptr);  // not even looked at
    EXPECT_TRUE(Aperture().empty());
    EXPECT_TRUE(user.showings.empty());
}

// With a tree, kind 3 works like a media icon and ends there, found or not. Without one it is
// opened like an ordinary text link.
TEST_F(LinkTest, LinkOfKindThreeSelectsItsCodeInTheTreeAndOpensOnlyWithoutATree) {
    // A made-up table: the tag pass never writes this kind.
    std::vector<ArticleLinkEntry> links = {Link("L", "10107", 3), Link("L", "301705000000000", 3)};
    lemma.ImpostaTabelle(StrutturaProva(), links);
    lemma.ApriStruttura(*tlist);
    lemma.ClickSuLink(0, "H", tlist.get());
    EXPECT_EQ(tlist->ItemCorrente(), 4);
    // A code not in the tree selects nothing and still opens nothing.
    lemma.ClickSuLink(1, "H", tlist.get());
    EXPECT_EQ(tlist->ItemCorrente(), 4);
    // Aperture() lets the timer run out, so a request still waiting from either click would show
    // up here.
    EXPECT_TRUE(Aperture().empty());
    lemma.ClickSuLink(1, "H", nullptr);
    const auto richieste = Aperture();
    ASSERT_EQ(richieste.size(), 1u);
    EXPECT_EQ(richieste[0].codice, "301705000000000");
    EXPECT_EQ(richieste[0].ambiente, 1);
}

// The click needs the link's kind, prefix and code, yet a bad index must give one message, not one
// for each. Index 3 is valid in the structure table, so the check is against the links.
TEST_F(LinkTest, LinkOutsideTheTableIsReportedOnceAndOpensNothing) {
    lemma.ImpostaTabelle(StrutturaProva(), LinkProva());
    for (std::int32_t indice : {3, -1}) {
        user.showings.clear();
        user.Answer(forms::vbIgnore);
        lemma.ClickSuLink(indice, "H", tlist.get());
        EXPECT_EQ(user.showings.size(), 1u) << indice;
    }
    EXPECT_TRUE(Aperture().empty());
}

}  // namespace
}  // namespace vek
