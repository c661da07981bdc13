// The list in virtual mode: the rows the owner is asked for, the moves that ask, the
// linked text box and resizing.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ListeProva.h"
#include "platform/forms/Application.h"

namespace vek::lists {
namespace {

using testsupport::HeadlessDriver;
using Richiesta = std::tuple<std::int32_t, std::int32_t, std::int32_t>;

// The fixture plays the owner of a virtual list. The list holds only the visible rows and asks for
// them through vRichiestaItem; the handler logs the request and writes the rows back with
// ModificaDatoItem. Tests then compare the logged requests, selections and box changes with what a
// move should cost.
class ListaVirtualeProva : public ::testing::Test {
protected:
    void SetUp() override {
        form = prova::NuovaForm(320, 240);
        box = form->Add<forms::TextBox>("TxtSelezione");
        box->Move(10 * Tpp(), 205 * Tpp(), 260 * Tpp(), 22 * Tpp());
        // Logs whether the box was enabled at the moment its text changed, which a check after the
        // event could not tell.
        box->Change = [this] { cambi.push_back(box->Enabled()); };
        lista = form->Add<ListaZEL2001>("ListaZEL");
        lista->Move(10 * Tpp(), 10 * Tpp(), 260 * Tpp(), 10 * 17 * Tpp());  // ten rows
        prova::Prepara(*lista, *form, prova::ColoriDisco());
        lista->vRichiestaItem = [this](std::int32_t primo, std::int32_t numero, std::int32_t premuto) {
            richieste.emplace_back(primo, numero, premuto);
            // Rows count from 1 within the window, so row i holds record primo + i - 1. For the
            // request (91, 10, 95), row 5 gets record 95 and state 2, pressed; the others get
            // state 0.
            for (std::int32_t i = 1; i <= numero; ++i) {
                const std::int32_t record = primo + i - 1;
                // A request can reach past the last record, as after a resize: with 4 records and
                // 12 rows asked for, rows 5 to 12 are not written.
                if (record > totali) break;
                righe_scritte++;
                lista->ModificaDatoItem(i, record == premuto ? 2 : 0, Testo(record), 1, "9", record, "");
            }
        };
        lista->SelezioneItem = [this](std::int32_t index, std::int32_t, const std::string& testo, std::int16_t,
                                      const std::string&, double, const std::string&) {
            selezioni.push_back(std::to_string(index) + " " + testo);
        };
    }

    static int Tpp() { return forms::Application::Get().TwipsPerPixel(); }
    static std::string Testo(std::int32_t record) { return "Lemma " + std::to_string(record); }

    // The owner's set-up: AutoRefresh off, virtual mode, the record count, record 1 current.
    void Avvia(std::int32_t record, bool collega_box = false) {
        // Must be set before the list can ask for rows, since the request handler stops at this
        // count.
        totali = record;
        lista->SetAutoRefresh(false);
        lista->SetVirtualMode(true);
        if (collega_box) lista->SetvTextBoxCollegato(box);
        lista->SetvNumrecordTotali(record);
        EXPECT_TRUE(lista->SetvItemCorrente(1));
        lista->SetAutoRefresh(true);
        lista->Refresh();
    }

    // Leaves totali and righe_scritte alone; a test that counts written rows has to reset that
    // counter itself.
    void Azzera() {
        richieste.clear();
        selezioni.clear();
        cambi.clear();
    }

    // Declared first, so it is built before the form and controls and destroyed after the fixture
    // lets go of them.
    HeadlessDriver driver{gfx::Size{320, 240}};
    std::shared_ptr<forms::Form> form;
    std::shared_ptr<forms::TextBox> box;
    std::shared_ptr<ListaZEL2001> lista;
    std::int32_t totali = 0;
    int righe_scritte = 0;
    std::vector<Richiesta> richieste;
    std::vector<std::string> selezioni;
    std::vector<bool> cambi;  // the box's Enabled at each Change
};

// The whole set-up costs one request and one selection, although it ends with an explicit Refresh.
TEST_F(ListaVirtualeProva, FirstCurrentRecordAsksForTheFirstRows) {
    Avvia(100);
    EXPECT_EQ(richieste, (std::vector<Richiesta>{{1, 10, 1}}));
    EXPECT_EQ(selezioni, (std::vector<std::string>{"1 Lemma 1"}));
    EXPECT_EQ(lista->NumItem(), 10);
    EXPECT_TRUE(lista->ScrollbarZelV().Visible());
}

TEST_F(ListaVirtualeProva, CurrentRecordMovesTheWindowOnlyWhenOutside) {
    Avvia(100);
    Azzera();
    EXPECT_TRUE(lista->SetvItemCorrente(95));
    // Record 95 cannot be the top row, because the window must stay full: the last possible first
    // record is 100 - 10 + 1 = 91, which puts record 95 on row 5.
    EXPECT_EQ(richieste, (std::vector<Richiesta>{{91, 10, 95}}));
    EXPECT_EQ(selezioni, (std::vector<std::string>{"5 Lemma 95"}));
    EXPECT_EQ(lista->vPrimoItemVisibile(), 91);
    Azzera();
    EXPECT_TRUE(lista->SetvItemCorrente(92));  // inside: no request, the pressed row moves
    EXPECT_TRUE(richieste.empty());
    EXPECT_EQ(lista->StatoItem(5), 0);
    EXPECT_EQ(lista->StatoItem(2), 2);
    EXPECT_EQ(selezioni, (std::vector<std::string>{"2 Lemma 92"}));
}

TEST_F(ListaVirtualeProva, FewRecordsAskForThemAndResizeAsksForEveryRow) {
    Avvia(4);
    // With fewer records than rows, the request is cut to the 4 that exist.
    EXPECT_EQ(richieste, (std::vector<Richiesta>{{1, 4, 1}}));
    Azzera();
    lista->vRepaint();
    EXPECT_TRUE(lista->SetvPrimoItemVisibile(2));
    // vRepaint asks for the same window again; the new first record then asks from 2. Both still
    // name record 1 as pressed, even when it is out of the window.
    EXPECT_EQ(richieste, (std::vector<Richiesta>{{1, 4, 1}, {2, 4, 1}}));
    Azzera();
    lista->SetHeight(12 * 17 * Tpp());
    ASSERT_EQ(richieste.size(), 1u);
    // The resize goes back to record 1 and asks for all 12 rows that fit, not for 4, so the owner
    // must cope with numbers past its last record.
    EXPECT_EQ(std::get<0>(richieste[0]), 1);
    EXPECT_EQ(std::get<1>(richieste[0]), 12);
    EXPECT_FALSE(lista->ScrollbarZelV().Visible());
}

TEST_F(ListaVirtualeProva, GrowingAListAtItsEndKeepsTheLastRecordOnTheLastRow) {
    Avvia(100);
    EXPECT_TRUE(lista->SetvItemCorrente(100));
    Azzera();
    lista->SetHeight(12 * 17 * Tpp());
    // Keeping the old first record 91 would leave two blank rows, so the window moves back to 100
    // - 12 + 1 = 89.
    EXPECT_EQ(richieste, (std::vector<Richiesta>{{89, 12, 100}}));
}

TEST_F(ListaVirtualeProva, UnchangedValuesAskForNothing) {
    Avvia(100);
    Azzera();
    const int repaint = lista->RepaintCount();
    EXPECT_TRUE(lista->SetvPrimoItemVisibile(1));
    lista->SetVirtualMode(true);
    EXPECT_TRUE(richieste.empty());
    EXPECT_EQ(lista->RepaintCount(), repaint);
}

TEST_F(ListaVirtualeProva, FirstVisibleRecordWithoutCurrentMakesRecordOneCurrent) {
    totali = 100;
    lista->SetVirtualMode(true);
    lista->SetvNumrecordTotali(100);
    lista->Clear();  // no window, vItemCorrente 1
    lista->SetVirtualMode(true);
    lista->SetvNumrecordTotali(100);
    EXPECT_TRUE(lista->SetvPrimoItemVisibile(31));
    // The request carries pressed record 0, meaning none, because no record has been made current
    // yet. Only the first request is checked.
    EXPECT_EQ(richieste.front(), Richiesta(31, 10, 0));
    EXPECT_EQ(lista->vItemCorrente(), 1);
}

TEST_F(ListaVirtualeProva, KeysScrollTheWindowOneRequestAtATime) {
    Avvia(100);
    EXPECT_TRUE(lista->SetvItemCorrente(10));
    Azzera();
    EXPECT_TRUE(lista->PremutoTastoCursore(forms::vbKeyDown, 0));  // from the last row
    // Record 10 is on the last row of the window 1 to 10, so one step down shifts the window by
    // one and asks for it with 11 already marked as pressed.
    EXPECT_EQ(richieste, (std::vector<Richiesta>{{2, 10, 11}}));
    EXPECT_EQ(lista->vItemCorrente(), 11);
    EXPECT_EQ(lista->StatoItem(10), 2);

    // The jump to 50 only moves the window away, so that 11 is then approached from outside and
    // lands on the top row.
    EXPECT_TRUE(lista->SetvItemCorrente(50));
    EXPECT_TRUE(lista->SetvItemCorrente(11));  // outside: window 11 to 20
    EXPECT_TRUE(lista->SetvItemCorrente(13));  // inside, row 3
    Azzera();
    // The first page key goes to the bottom row of the current window, from 13 to 20, and needs no
    // new rows. Only from the bottom row does the next one turn the page, to 21 to 30.
    EXPECT_TRUE(lista->PremutoTastoCursore(forms::vbKeyPageDown, 0));
    EXPECT_TRUE(richieste.empty());
    EXPECT_EQ(lista->vItemCorrente(), 20);
    EXPECT_EQ(selezioni.size(), 2u);  // the current-record write, then the move itself
    EXPECT_TRUE(lista->PremutoTastoCursore(forms::vbKeyPageDown, 0));
    EXPECT_EQ(richieste, (std::vector<Richiesta>{{21, 10, 30}}));
    EXPECT_EQ(lista->vItemCorrente(), 30);
    EXPECT_EQ(lista->StatoItem(10), 2);
}

TEST_F(ListaVirtualeProva, UpOnTheFirstRecordStaysThere) {
    Avvia(100);
    Azzera();
    EXPECT_TRUE(lista->PremutoTastoCursore(forms::vbKeyUp, 0));
    // The move is stopped at record 1, yet the rows are still asked for once.
    EXPECT_EQ(richieste, (std::vector<Richiesta>{{1, 10, 1}}));
    EXPECT_EQ(lista->vItemCorrente(), 1);
    EXPECT_EQ(lista->StatoItem(1), 2);
}

TEST_F(ListaVirtualeProva, PageUpGoesToTheTopRowThenAPage) {
    Avvia(100);
    EXPECT_TRUE(lista->SetvItemCorrente(50));  // window 50 to 59
    EXPECT_TRUE(lista->SetvItemCorrente(54));
    Azzera();
    EXPECT_TRUE(lista->PremutoTastoCursore(forms::vbKeyPageUp, 0));
    EXPECT_TRUE(richieste.empty());
    EXPECT_EQ(lista->vItemCorrente(), 50);
    EXPECT_TRUE(lista->PremutoTastoCursore(forms::vbKeyPageUp, 0));
    EXPECT_EQ(richieste, (std::vector<Richiesta>{{40, 10, 40}}));
}

// The bar's value is the last visible record, not the first, so its minimum is the 7 rows of a
// page. Value 47 shows 47 - 7 + 1 = 41 at the top. The current record stays 1, out of view, so
// none of the rows written matches the pressed record.
TEST_F(ListaVirtualeProva, DraggingTheScrollBarMovesTheWindowWithoutSelecting) {
    lista->SetHeight(7 * 255);
    Avvia(1000);
    controls::ScrollbarZel2001& sb = lista->ScrollbarZelV();
    EXPECT_EQ(sb.Min(), 7);
    EXPECT_EQ(sb.Max(), 1000);
    EXPECT_EQ(sb.LargeChange(), 7);
    Azzera();
    sb.SetValue(47);
    sb.UserScroll(47);
    EXPECT_EQ(richieste, (std::vector<Richiesta>{{41, 7, 1}}));
    EXPECT_TRUE(selezioni.empty());
    EXPECT_EQ(sb.Value(), 47);
}

TEST_F(ListaVirtualeProva, ClickWritesTheLinkedBoxWhileItIsDisabled) {
    Avvia(100, true);
    Azzera();
    driver.Click(prova::PuntoRiga(*lista, lista->AltezzaItem(), 3, 80));
    EXPECT_EQ(box->Text(), "Lemma 3");
    EXPECT_EQ(box->SelStart(), 0);
    // The whole text is selected, all 7 characters of "Lemma 3", with the caret range starting at
    // 0.
    EXPECT_EQ(box->SelLength(), 7);
    EXPECT_EQ(cambi, (std::vector<bool>{false}));  // the owner's type-ahead sees the box disabled
    EXPECT_TRUE(box->Enabled());
    EXPECT_TRUE(box->HasFocus());
    EXPECT_EQ(lista->vItemCorrente(), 3);
    // The same text in another case is not written again.
    box->SetText("  lemma 4 ");
    Azzera();
    // Moves from record 3 to record 4. The comparison with the box ignores case and outer spaces,
    // so "  lemma 4 " counts as equal and Change is not raised.
    EXPECT_TRUE(lista->PremutoTastoCursore(forms::vbKeyDown, 0));
    EXPECT_TRUE(cambi.empty());
    EXPECT_EQ(box->Text(), "  lemma 4 ");
}

TEST_F(ListaVirtualeProva, ListKeysTypedInTheBoxMoveTheList) {
    Avvia(100, true);
    box->SetFocus();
    box->SetText("Lemma");
    int tasti_al_box = 0;
    // The capture copies the handler already on the box before the assignment replaces it, so the
    // earlier one still runs after the count.
    box->KeyDown = [&, precedente = box->KeyDown](int& key, int shift) {
        ++tasti_al_box;
        if (precedente) precedente(key, shift);
    };
    // The box was already linked in Avvia. Linking it again must not make one key move the list
    // twice: the first Down goes from 1 to 2, not to 3.
    lista->SetvTextBoxCollegato(box);  // linked after the owner's own handler
    struct Caso {
        int key;
        std::int32_t corrente;
    };
    for (const Caso c : {Caso{forms::vbKeyDown, 2}, Caso{forms::vbKeyPageDown, 10}, Caso{forms::vbKeyUp, 9},
                         Caso{forms::vbKeyPageUp, 1}}) {
        driver.PressKey(c.key);
        EXPECT_EQ(lista->vItemCorrente(), c.corrente) << c.key;
        EXPECT_EQ(box->Text(), Testo(c.corrente));
    }
    EXPECT_EQ(tasti_al_box, 4);  // the owner still sees its keys
    box->SetSelStart(3);
    // Right moves the row in a list that gets the key directly, but in the linked box it is an
    // editing key.
    driver.PressKey(forms::vbKeyRight);  // stays with the box: the caret moves
    EXPECT_EQ(box->SelStart(), 4);
    EXPECT_EQ(lista->vItemCorrente(), 1);
}

TEST_F(ListaVirtualeProva, OwnerIsAskedForExactlyTheRowsShownOfAHugeTable) {
    Avvia(100000);
    righe_scritte = 0;
    Azzera();
    // The first page key only reaches row 10 of the first window; each later one asks for a fresh
    // page of 10.
    for (int pagina = 0; pagina < 50; ++pagina) EXPECT_TRUE(lista->PremutoTastoCursore(forms::vbKeyPageDown, 0));
    EXPECT_TRUE(lista->SetvItemCorrente(100000));
    for (const Richiesta& r : richieste) EXPECT_EQ(std::get<1>(r), 10);
    // Each requested row exists, so the rows written equal ten per request. That shows the cost
    // depends on the moves and not on the 100000 records.
    EXPECT_EQ(righe_scritte, static_cast<int>(richieste.size()) * 10);
    // 100000 - 10 + 1 = 99991, with the last record on row 10.
    EXPECT_EQ(std::get<0>(richieste.back()), 99991);
    EXPECT_EQ(lista->testo(10), "Lemma 100000");
}

TEST_F(ListaVirtualeProva, RowsPastTheLastRecordAreLeftBlank) {
    Avvia(100);
    EXPECT_TRUE(lista->SetvItemCorrente(10));
    // A new, shorter record set: the old rows 4 to 10 must not show again.
    lista->SetVirtualMode(false);
    lista->SetAutoRefresh(false);
    totali = 3;
    lista->SetVirtualMode(true);
    lista->SetvNumrecordTotali(3);
    EXPECT_TRUE(lista->SetvItemCorrente(1));
    lista->SetAutoRefresh(true);
    lista->Refresh();
    const gfx::Point o = lista->ScreenOrigin();
    const auto sfondo = static_cast<gfx::Color>(prova::ColoriDisco().ColoreSfondo1);
    // Samples a line through the middle of row 6: five rows of 17 pixels plus 8. Text left over
    // from the longer set would break the plain background.
    for (int x = 0; x < 200; ++x) ASSERT_EQ(driver.PixelAt(o.x + x, o.y + 5 * 17 + 8), sfondo) << x;
    driver.Click(prova::PuntoRiga(*lista, lista->AltezzaItem(), 6, 40));
    // Row 6 has no record behind it, so the click changes nothing.
    EXPECT_EQ(lista->vItemCorrente(), 1);
}

TEST_F(ListaVirtualeProva, ScreenshotOfAVirtualListWithItsSearchBox) {
    Avvia(100000, true);
    EXPECT_TRUE(lista->SetvItemCorrente(48210));
    driver.Click(prova::PuntoRiga(*lista, lista->AltezzaItem(), 4, 80));
    driver.MoveTo(prova::PuntoRiga(*lista, lista->AltezzaItem(), 7, 80));
    EXPECT_EQ(box->Text(), Testo(lista->vItemCorrente()));
    // Only checks that a picture was saved; its content is not compared.
    EXPECT_FALSE(driver.SaveScreenshotNamed("lists-virtual").empty());
}

}  // namespace
}  // namespace vek::lists
