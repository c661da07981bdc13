// The tree list on the headless screen: clicks, keys and their events, the outline opened
// and closed from the input, row painting from the strip, the scroll bar and the hover.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListeProva.h"
#include "common/FrmTooltip.h"
#include "platform/forms/Application.h"

namespace vek::lists {
namespace {

using testsupport::HeadlessDriver;

// Runs a tree list on the headless screen and checks what input does to it. The fixture builds a
// ten-row tree at the top left of a form and records each selection or confirmation as a line such
// as "Sel 5 2", the item index and its state. Tests fill the tree, act through the driver's
// pointer and keys or call the control directly, then compare events, item states, shown rows and
// pixels. Rows count what is on the screen while items count what is stored, so the two numbers
// part as soon as a closed node hides its children.
class TlistProva : public ::testing::Test {
protected:
    void SetUp() override {
        form = prova::NuovaForm(320, 240);
        tlist = form->Add<TlistZEL2001>("TlistZEL");
        tlist->Move(0, 0, 240 * Tpp(), 10 * 17 * Tpp());  // ten rows of 17 pixels
        prova::Prepara(*tlist, *form, prova::ColoriDisco());
        // Makes a handler that only records: it leaves the by-reference fields as they are. After
        // the index, the arguments come in the order AggiungiDatoItem takes them.
        auto registra = [this](const char* nome) {
            return [this, nome](std::int32_t index, std::int32_t&, std::int32_t&, bool&, std::int32_t& stato,
                                std::string&, std::int16_t&, std::string&, double&, std::string&) {
                eventi.push_back(std::string(nome) + " " + std::to_string(index) + " " + std::to_string(stato));
            };
        };
        tlist->SelezioneSuClickSingolo = registra("Sel");
        tlist->ConfermaSelezione = registra("Conf");
    }

    static int Tpp() { return forms::Application::Get().TwipsPerPixel(); }

    // `nodo` is 0 for a leaf, 1 for an open node and 2 for a closed one. `visibile` has to agree
    // with the parent: children of a closed node are passed as false.
    void Aggiungi(std::int32_t livello, std::int32_t nodo, bool visibile, const std::string& testo,
                  std::int16_t icona = 0) {
        tlist->AggiungiDatoItem(livello, nodo, visibile, 0, testo, icona, "", 0, "");
    }

    // A(1, closed) a1 a2 | B(1, open) b1 | C leaf | D leaf
    void Albero() {
        // The items are numbered 1 to 7 in the order added. Egitto and Grecia, items 2 and 3, are
        // hidden, so rows 1 to 5 show items 1, 4, 5, 6 and 7; the row and item numbers in the
        // tests rest on this.
        tlist->SetAutoRefresh(false);
        Aggiungi(1, 2, true, "Antichità");
        Aggiungi(2, 0, false, "Egitto");
        Aggiungi(2, 0, false, "Grecia");
        Aggiungi(1, 1, true, "Medioevo");
        Aggiungi(2, 0, true, "Comuni");
        Aggiungi(1, 0, true, "Rinascimento");
        Aggiungi(1, 0, true, "Età moderna");
        tlist->SetAutoRefresh(true);
        tlist->Refresh();
    }

    gfx::Point Riga(int riga, int x_px) const {
        return prova::PuntoRiga(*tlist, tlist->AltezzaItem(), riga, x_px);
    }
    // 60 pixels is past the icon cell at the levels used here: at level 2 the cell covers pixels
    // 10 to 26.
    gfx::Point TestoRiga(int riga) const { return Riga(riga, 60); }
    // The node icon of a row whose item is at `livello`.
    gfx::Point IconaRiga(int riga, int livello) const { return Riga(riga, (livello - 1) * 10 + 8); }

    // Lists the item index behind each shown row, from the top; Riga gives 0 past the last row,
    // which ends the loop. The Albero called here is the control's, not the fixture's method that
    // fills the tree.
    std::vector<std::int32_t> RigheMostrate() const {
        std::vector<std::int32_t> righe;
        for (std::int32_t r = 1; tlist->Albero().Riga(r) != 0; ++r) righe.push_back(tlist->Albero().Riga(r));
        return righe;
    }

    // Declared before the form and the tree so that it is built before them and destroyed after
    // them.
    HeadlessDriver driver{gfx::Size{320, 240}};
    std::shared_ptr<forms::Form> form;
    std::shared_ptr<TlistZEL2001> tlist;
    std::vector<std::string> eventi;
};

TEST_F(TlistProva, NewControlDefaults) {
    // Added without prova::Prepara, so the values read are the control's own defaults; the
    // fixture's tree already has repainting on and its colours set.
    auto nuovo = form->Add<TlistZEL2001>("Altro");
    EXPECT_EQ(nuovo->TipoControllo(), "TlistZEL");
    EXPECT_TRUE(nuovo->AbilitaHilightSuMouseMove());
    EXPECT_FALSE(nuovo->AutoRefresh());
    EXPECT_FALSE(nuovo->MultiSelect());
    EXPECT_FALSE(nuovo->ApriOggettoCollegatoAnchePerItemDeiPadri());
    EXPECT_EQ(nuovo->ColoreSfondo(), 0);
    EXPECT_EQ(nuovo->PrimaRigaVisibile(), 1);
    EXPECT_EQ(nuovo->ScrollbarZelV().Orientamento(), 1);
    EXPECT_FALSE(nuovo->ScrollbarZelV().Visible());
    nuovo->SetAbilitaHilightSuMouseMove(false);
    EXPECT_FALSE(nuovo->AbilitaHilightSuMouseMove());
    // The window layer reaches the same members by name.
    nuovo->SetMember("LarghezzaPulsantiInPixel", forms::Variant(std::int64_t{17}));
    EXPECT_EQ(nuovo->LarghezzaPulsantiInPixel(), 17);
    EXPECT_EQ(forms::CStr(nuovo->GetMember("TipoControllo")), "TlistZEL");
}

TEST_F(TlistProva, RowsThatFitFollowTheHeight) {
    const std::int32_t h = tlist->AltezzaItem();
    EXPECT_EQ(h, 17 * Tpp());
    tlist->SetHeight(10 * h);
    EXPECT_EQ(tlist->NumItemVisualizzabili(), 10);
    // One pixel short of ten rows: 169 pixels hold nine whole rows of 17, and the tenth, cut to
    // 16, is not counted.
    tlist->SetHeight(10 * h - Tpp());
    EXPECT_EQ(tlist->NumItemVisualizzabili(), 9);
}

TEST_F(TlistProva, ClickOnTextSelectsWithoutOpening) {
    Albero();
    driver.Click(TestoRiga(1));
    EXPECT_EQ(eventi, (std::vector<std::string>{"Sel 1 2"}));
    EXPECT_EQ(tlist->ItemCorrente(), 1);
    // The 2 here means a closed node, while the 2 in the event is the pressed state of the item.
    // The click changed the second and left the first alone.
    EXPECT_EQ(tlist->StatoSottolivello(1), 2);
    // Moving the clock on keeps the next click from counting as the second half of a double click.
    driver.AdvanceClock(1000);
    driver.Click(TestoRiga(3));  // Comuni
    EXPECT_EQ(tlist->StatoItem(1), 0);
    EXPECT_EQ(tlist->StatoItem(5), 2);
    EXPECT_EQ(eventi.back(), "Sel 5 2");
}

TEST_F(TlistProva, ClickOnNodeIconOpensAndClosesWithoutEvent) {
    Albero();
    driver.Click(IconaRiga(1, 1));
    driver.AdvanceClock(1000);
    EXPECT_TRUE(eventi.empty());
    EXPECT_EQ(tlist->StatoSottolivello(1), 1);
    EXPECT_EQ(RigheMostrate(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_NE(tlist->StatoItem(1), 2);  // not selected (the pointer on it highlights it)
    // Opening Antichità put its two children in between, so Medioevo has moved from row 2 to row
    // 4.
    driver.Click(IconaRiga(4, 1));  // Medioevo, open: closes
    EXPECT_EQ(RigheMostrate(), (std::vector<std::int32_t>{1, 2, 3, 4, 6, 7}));
    EXPECT_TRUE(eventi.empty());
}

TEST_F(TlistProva, ClickOnLeafIconActsAsClickOnText) {
    Albero();
    // Comuni is at level 2, so its icon is aimed at x = (2 - 1) * 10 + 8 = 18. A leaf has nothing
    // to open, and the click selects it.
    driver.Click(IconaRiga(3, 2));  // Comuni
    EXPECT_EQ(eventi, (std::vector<std::string>{"Sel 5 2"}));
}

TEST_F(TlistProva, DoubleClicksConfirmLeavesAndToggleNodes) {
    struct Case {
        int riga;
        bool apri_padri;
        std::vector<std::string> attesi;
        std::int32_t nodo_dopo;  // node state of item 1 afterwards
    };
    // The first click of the pair selects, which gives the "Sel" line in each case. The second
    // confirms a leaf or toggles a node; with apri_padri set it does both on a node. Row 4 is item
    // 6, so in that case item 1 keeps its closed state, 2.
    const Case cases[] = {
        {4, false, {"Sel 6 2", "Conf 6 2"}, 2},  // Rinascimento, a leaf
        {1, false, {"Sel 1 2"}, 1},              // Antichità opens, no confirmation
        {1, true, {"Sel 1 2", "Conf 1 2"}, 1},
    };
    for (const Case& c : cases) {
        // Albero appends, so without this each case would add seven more items to those of the
        // case before.
        tlist->Clear();
        Albero();
        eventi.clear();
        tlist->SetApriOggettoCollegatoAnchePerItemDeiPadri(c.apri_padri);
        driver.AdvanceClock(1000);
        driver.DoubleClick(TestoRiga(c.riga));
        EXPECT_EQ(eventi, c.attesi) << c.riga << " " << c.apri_padri;
        EXPECT_EQ(tlist->StatoSottolivello(1), c.nodo_dopo);
    }
}

// Right and Left have two meanings each. Right opens a closed node and otherwise goes down; Left
// closes an open node and otherwise goes up. The steps follow one another on the same tree, so
// each depends on the state the previous one left.
TEST_F(TlistProva, KeysMoveTheSelectionAndOpenNodes) {
    Albero();
    driver.Click(TestoRiga(1));
    eventi.clear();
    tlist->SetFocus();
    driver.PressKey(forms::vbKeyRight);  // closed node: opens
    EXPECT_EQ(tlist->StatoSottolivello(1), 1);
    EXPECT_TRUE(eventi.empty());
    driver.PressKey(forms::vbKeyRight);  // open node: acts as Down
    EXPECT_EQ(tlist->ItemCorrente(), 2);
    EXPECT_EQ(eventi, (std::vector<std::string>{"Sel 2 2"}));
    driver.PressKey(forms::vbKeyLeft);  // leaf: acts as Up
    EXPECT_EQ(tlist->ItemCorrente(), 1);
    driver.PressKey(forms::vbKeyLeft);  // open node: closes
    EXPECT_EQ(tlist->StatoSottolivello(1), 2);
    EXPECT_EQ(tlist->ItemCorrente(), 1);
    // Drops what the way back to item 1 recorded, so the checks below see only the keys pressed at
    // the top.
    eventi.clear();
    driver.PressKey(forms::vbKeyUp);  // position 1: nothing
    EXPECT_TRUE(eventi.empty());
    driver.PressKey(forms::vbKeyLeft);  // a closed node on position 1 acts as Up: nothing
    EXPECT_TRUE(eventi.empty());
    driver.PressKey(forms::vbKeyReturn);  // a node: opens, no confirmation
    EXPECT_EQ(tlist->StatoSottolivello(1), 1);
    EXPECT_TRUE(eventi.empty());
}

TEST_F(TlistProva, DownOnTheLastRowSelectsItAgainAndEnterConfirmsALeaf) {
    Albero();
    // Index 7 is the stored item; it stands on row 5, the last one shown, so Down has no row to go
    // to and raises the selection event for the same item again.
    EXPECT_TRUE(tlist->SelezionaItemDaIndiceEScatenaEventoSelezione(7));
    eventi.clear();
    int key = forms::vbKeyDown;
    int shift = 0;
    EXPECT_TRUE(tlist->PremutoTastoCursore(key, shift));
    EXPECT_EQ(eventi, (std::vector<std::string>{"Sel 7 2"}));
    key = forms::vbKeyReturn;
    EXPECT_TRUE(tlist->PremutoTastoCursore(key, shift));
    EXPECT_EQ(eventi.back(), "Conf 7 2");
}

TEST_F(TlistProva, PagesMoveByTheRowsThatFit) {
    tlist->SetAutoRefresh(false);
    for (int i = 1; i <= 30; ++i) Aggiungi(1, 0, true, "Voce " + std::to_string(i));
    tlist->SetAutoRefresh(true);
    EXPECT_TRUE(tlist->SelezionaItemDaIndiceEScatenaEventoSelezione(1));
    int shift = 0;
    struct Passo {
        int key;
        std::int32_t corrente;
        std::int32_t prima;
    };
    // A page moves by nine rows, one less than fit, so the old bottom row becomes the new top:
    // from 10 to 19, with 10 first. From 28 the next page would reach 37; the selection stops at
    // 30 and the first row at 30 - 10 + 1 = 21. Up from the top row pulls the view along, while
    // the last Down stays inside it and leaves it still.
    const Passo passi[] = {
        {forms::vbKeyPageDown, 10, 1},  // to the last row shown
        {forms::vbKeyPageDown, 19, 10}, // then a page on
        {forms::vbKeyPageDown, 28, 19},
        {forms::vbKeyPageDown, 30, 21}, // stops at the last item, last page full
        {forms::vbKeyPageUp, 21, 21},   // to the top row shown
        {forms::vbKeyPageUp, 12, 12},
        {forms::vbKeyUp, 11, 11},
        {forms::vbKeyDown, 12, 11},
    };
    for (const Passo& p : passi) {
        int key = p.key;
        EXPECT_TRUE(tlist->PremutoTastoCursore(key, shift));
        EXPECT_EQ(tlist->ItemCorrente(), p.corrente) << p.key;
        EXPECT_EQ(tlist->PrimaRigaVisibile(), p.prima) << p.key;
        // In this ten-row view the bar's value runs ten ahead of the first row: 11 at the top and
        // 31 when row 21 is first.
        EXPECT_EQ(tlist->ScrollbarZelV().Value(), p.prima + 10);
    }
}

TEST_F(TlistProva, ByReferenceFieldsChangeTheStoredItem) {
    Albero();
    tlist->SelezioneSuClickSingolo = [](std::int32_t Index, std::int32_t&, std::int32_t&, bool&, std::int32_t& stato,
                                        std::string& testo, std::int16_t&, std::string& cd, double& numero,
                                        std::string&) {
        Index = 99;  // a copy: changes nothing
        (void)Index;
        // These writes reach item 6, the one on row 4, because the arguments refer to its stored
        // fields. Setting the state to 0 leaves the clicked item unpressed although the event was
        // raised with it selected.
        testo += " (visto)";
        stato = 0;
        cd = "19";
        numero = 4.5;
    };
    driver.Click(TestoRiga(4));  // Rinascimento
    EXPECT_EQ(tlist->testo(6), "Rinascimento (visto)");
    EXPECT_EQ(tlist->StatoItem(6), 0);
    EXPECT_EQ(tlist->CDCollegati(6), "19");
    EXPECT_EQ(tlist->ItemDataNumerico(6), 4.5);
}

TEST_F(TlistProva, HandlerThatFillsTheTreeKeepsItsReferencesValid) {
    Albero();
    tlist->SelezioneSuClickSingolo = [this](std::int32_t, std::int32_t&, std::int32_t&, bool&, std::int32_t&,
                                            std::string& testo, std::int16_t&, std::string&, double&, std::string&) {
        // 3000 additions are enough to make a growing array move its contents. The text is written
        // only afterwards, so it must still reach item 2 and not the place the item had before.
        // With the seven items of Albero the total is 3007.
        for (int i = 0; i < 3000; ++i) tlist->AggiungiDatoItem(1, 0, true, 0, "x", 0, "", 0, "");
        testo = "dopo";
    };
    EXPECT_TRUE(tlist->SelezionaItemDaIndiceEScatenaEventoSelezione(2));
    EXPECT_EQ(tlist->testo(2), "dopo");
    EXPECT_EQ(tlist->NumItem(), 3007);
}

TEST_F(TlistProva, ScrollBarShowsOnlyWhenRowsDoNotFit) {
    struct Case {
        int voci;
        bool visibile;
    };
    // Ten rows just fit and eleven do not. The empty tree comes last, so a bar already shown has
    // to go away again.
    for (const Case c : {Case{10, false}, Case{11, true}, Case{0, false}}) {
        tlist->Clear();
        tlist->SetAutoRefresh(false);
        for (int i = 1; i <= c.voci; ++i) Aggiungi(1, 0, true, "Voce " + std::to_string(i));
        tlist->SetAutoRefresh(true);
        tlist->Refresh();
        controls::ScrollbarZel2001& sb = tlist->ScrollbarZelV();
        EXPECT_EQ(sb.Visible(), c.visibile) << c.voci;
        EXPECT_EQ(tlist->PrimaRigaVisibile(), 1);
        if (c.visibile) {
            // The range covers a single step: 11 stands for first row 1 and 12 for first row 2,
            // the furthest eleven rows can scroll in a view of ten.
            EXPECT_EQ(sb.Min(), 11);
            EXPECT_EQ(sb.Max(), 12);
            EXPECT_EQ(sb.LargeChange(), 11);
            EXPECT_EQ(sb.Value(), 11);
            EXPECT_EQ(sb.Left() + sb.Width(), tlist->Width());
            EXPECT_EQ(sb.Height(), tlist->Height());
        }
    }
}

TEST_F(TlistProva, ClosingANodeWhileScrolledKeepsTheLastPageFull) {
    tlist->SetAutoRefresh(false);
    Aggiungi(1, 1, true, "Nodo");
    for (int i = 1; i <= 14; ++i) Aggiungi(2, 0, true, "Figlio " + std::to_string(i));
    Aggiungi(1, 0, true, "Ultimo");
    tlist->SetAutoRefresh(true);
    tlist->Refresh();
    // 16 stands for first row 6. Sixteen rows are shown in all, so the view is one step short of
    // its end, where row 7 would be first.
    tlist->ScrollbarZelV().SetValue(16);
    tlist->ScrollbarZelV().UserScroll(16);
    EXPECT_EQ(tlist->PrimaRigaVisibile(), 6);
    driver.MoveTo({0, 0});
    // Close the node with the keys from its own row.
    EXPECT_TRUE(tlist->SelezionaItemDaIndiceEScatenaEventoSelezione(1));
    int key = forms::vbKeyLeft;
    int shift = 0;
    EXPECT_TRUE(tlist->PremutoTastoCursore(key, shift));
    // Only Nodo and Ultimo remain. A first row kept from the scrolled view would lie past them and
    // leave the control blank, so it must return to 1 as the bar hides.
    EXPECT_EQ(tlist->NumItemVisibili(), 2);
    EXPECT_EQ(tlist->PrimaRigaVisibile(), 1);
    EXPECT_FALSE(tlist->ScrollbarZelV().Visible());
}

TEST_F(TlistProva, RowsTakeTheirIconCellFromTheStateRow) {
    tlist->SetAutoRefresh(false);
    for (std::int32_t stato = 0; stato <= 5; ++stato) {
        // The states are stored directly, with no click or pointer, so all six looks stand on the
        // screen together, state 0 on row 1 to state 5 on row 6.
        tlist->AggiungiDatoItem(1, 0, true, stato, "Stato " + std::to_string(stato), 3, "", 0, "");
    }
    Aggiungi(1, 2, true, "Chiuso", 3);  // a node shows its node icon, not the extra one
    Aggiungi(2, 0, false, "Figlio");
    // No icon column has the number -1, so the leaf symbol of column 20 is shown. The hidden
    // Figlio takes no row, which puts this item on row 8.
    Aggiungi(1, 0, true, "Foglia", -1);
    tlist->SetAutoRefresh(true);
    tlist->Refresh();
    const gfx::Point o = tlist->ScreenOrigin();
    for (int stato = 0; stato <= 5; ++stato) {
        // Offset 8 is the centre of a 17-pixel cell, the pixel StrisciaIcone sets last. For state
        // 2 it is 2 * 17 + 8 = 42 pixels down and must have the colour of column 3, row 2.
        EXPECT_EQ(driver.PixelAt(o.x + 8, o.y + stato * 17 + 8), prova::ColoreIcona(3, stato)) << stato;
    }
    EXPECT_EQ(driver.PixelAt(o.x + 8, o.y + 6 * 17 + 8), prova::ColoreIcona(18, 0));
    EXPECT_EQ(driver.PixelAt(o.x + 8, o.y + 7 * 17 + 8), prova::ColoreIcona(20, 0));
    // Row backgrounds: the pressed row in its colour, disabled rows as their enabled looks.
    const TipoColoriCD c = prova::ColoriDisco();
    EXPECT_EQ(driver.PixelAt(o.x + 200, o.y + 2 * 17 + 8), static_cast<gfx::Color>(c.ColoreTesto2));
    EXPECT_EQ(driver.PixelAt(o.x + 200, o.y + 0 * 17 + 8), static_cast<gfx::Color>(c.ColoreSfondo1));
    EXPECT_EQ(driver.PixelAt(o.x + 200, o.y + 5 * 17 + 8), static_cast<gfx::Color>(c.ColoreTesto2));
    // The hover outline: top and bottom of the cell, left side on the icon's last column.
    EXPECT_EQ(driver.PixelAt(o.x + 100, o.y + 17), static_cast<gfx::Color>(c.ColoreSecondario));
    EXPECT_EQ(driver.PixelAt(o.x + 100, o.y + 2 * 17 - 1), static_cast<gfx::Color>(c.ColoreSecondario));
    EXPECT_EQ(driver.PixelAt(o.x + 16, o.y + 17 + 8), static_cast<gfx::Color>(c.ColoreSecondario));
}

TEST_F(TlistProva, RowsAreIndentedByLevel) {
    tlist->SetAutoRefresh(false);
    Aggiungi(1, 1, true, "Uno");
    Aggiungi(2, 1, true, "Due");
    Aggiungi(3, 0, true, "Tre");
    tlist->SetAutoRefresh(true);
    tlist->Refresh();
    const gfx::Point o = tlist->ScreenOrigin();
    // Each level moves the icon cell 10 pixels to the right, so the centres lie at 8, 18 and 28.
    // The two open nodes show column 19 and the leaf column 20.
    EXPECT_EQ(driver.PixelAt(o.x + 8, o.y + 8), prova::ColoreIcona(19, 0));
    EXPECT_EQ(driver.PixelAt(o.x + 18, o.y + 17 + 8), prova::ColoreIcona(19, 0));
    EXPECT_EQ(driver.PixelAt(o.x + 28, o.y + 34 + 8), prova::ColoreIcona(20, 0));
}

TEST_F(TlistProva, HoverFollowsThePointerAndEndsOnLeaving) {
    Albero();
    // Item 6 is on row 4. It is pressed first so that the pointer can cross a pressed row later:
    // hovering sets state 1 on other rows but must not replace its 2.
    EXPECT_TRUE(tlist->SelezionaItemDaIndiceEScatenaEventoSelezione(6));
    driver.MoveTo(TestoRiga(1));
    EXPECT_EQ(tlist->StatoItem(1), 1);
    driver.MoveTo(TestoRiga(2));
    EXPECT_EQ(tlist->StatoItem(1), 0);
    EXPECT_EQ(tlist->StatoItem(4), 1);
    driver.MoveTo(TestoRiga(4));  // pressed: stays pressed
    EXPECT_EQ(tlist->StatoItem(4), 0);
    EXPECT_EQ(tlist->StatoItem(6), 2);
    driver.MoveTo(TestoRiga(3));
    // The tree covers 240 by 170 pixels, so this point is on the form but outside the control; the
    // highlight of item 5 has to end although no other row takes it over.
    driver.MoveTo({310, 230});  // off the control
    EXPECT_EQ(tlist->StatoItem(5), 0);
    tlist->SetAbilitaHilightSuMouseMove(false);
    driver.MoveTo(TestoRiga(1));
    EXPECT_EQ(tlist->StatoItem(1), 0);
}

TEST_F(TlistProva, TooltipShowsTextsThatDoNotFit) {
    tlist->SetAutoRefresh(false);
    Aggiungi(1, 0, true, "Breve");
    Aggiungi(1, 0, true, "Un titolo molto lungo che non entra nella larghezza del controllo ad albero");
    tlist->SetAutoRefresh(true);
    tlist->Refresh();
    driver.MoveTo(TestoRiga(2));
    FrmTooltip& tip = FrmTooltip::Instance();
    // Stops the test here when no tooltip is up, since the text read next would mean nothing.
    ASSERT_TRUE(tip.IsLoaded() && tip.Visible());
    EXPECT_NE(tip.MyToolTipString().find("Un titolo molto lungo"), std::string::npos);
    driver.MoveTo(TestoRiga(1));
    EXPECT_FALSE(tip.Visible());
}

TEST_F(TlistProva, SelectionByDataOpensAncestorsWithoutEvents) {
    Albero();
    tlist->SelezionaItemDaItemDataStringa("");  // the first item with an empty datum: item 1
    EXPECT_EQ(tlist->ItemCorrente(), 1);
    // The items of Albero all carry the number 0, so the 3 decides which one is taken. Grecia is
    // hidden at that moment, so its parent must be opened for the selection to show.
    tlist->SelezionaItemDaItemDataNumerico(0, 3);  // Grecia, inside the closed Antichità
    EXPECT_EQ(tlist->StatoSottolivello(1), 1);
    EXPECT_EQ(tlist->ItemCorrente(), 3);
    EXPECT_EQ(tlist->StatoItem(1), 0);
    EXPECT_TRUE(eventi.empty());
}

TEST_F(TlistProva, ScreenshotOfATreeInADiscColours) {
    tlist->Move(10 * Tpp(), 10 * Tpp(), 260 * Tpp(), 12 * 17 * Tpp());
    tlist->SetAutoRefresh(false);
    const char* epoche[] = {"Preistoria", "Antichità", "Medioevo", "Età moderna", "Età contemporanea"};
    for (const char* epoca : epoche) {
        Aggiungi(1, 1, true, epoca);
        for (int i = 1; i <= 3; ++i) {
            Aggiungi(2, 0, true, std::string(epoca) + ": capitolo " + std::to_string(i), static_cast<std::int16_t>(i));
        }
    }
    tlist->SetAutoRefresh(true);
    tlist->Refresh();
    driver.Click(IconaRiga(1, 1));  // close Preistoria
    driver.AdvanceClock(1000);
    // With Preistoria closed, row 2 is item 5, Antichità, and row 4 is item 7, its second chapter.
    // Row 6 is item 9, the Medioevo node.
    driver.Click(TestoRiga(4));     // select a chapter of Antichità
    driver.MoveTo(TestoRiga(6));    // hover another
    // Twenty items less the three hidden chapters leave 17 rows for a view of 12.
    EXPECT_TRUE(tlist->ScrollbarZelV().Visible());
    EXPECT_EQ(tlist->StatoItem(7), 2);
    EXPECT_EQ(tlist->StatoItem(9), 1);
    const std::string path = driver.SaveScreenshotNamed("lists-tree");
    // Checks only that a path comes back; the picture is not compared with another.
    EXPECT_FALSE(path.empty());
}

TEST_F(TlistProva, MultiSelectKeysOnlyScrollTheView) {
    tlist->SetMultiSelect(true);
    tlist->SetAutoRefresh(false);
    for (int i = 1; i <= 30; ++i) Aggiungi(1, 0, true, "Voce " + std::to_string(i));
    tlist->SetAutoRefresh(true);
    tlist->Refresh();
    int shift = 0;
    int key = forms::vbKeyDown;
    EXPECT_TRUE(tlist->PremutoTastoCursore(key, shift));
    EXPECT_EQ(tlist->PrimaRigaVisibile(), 2);
    // The page is counted in rows not hidden by closed nodes, 30 here, and not in the 10 that fit.
    // From row 2 that goes past the end, so the view stops at 30 - 10 + 1 = 21; a step of ten
    // would have given 12.
    key = forms::vbKeyPageDown;  // steps by every visible row: the last page
    EXPECT_TRUE(tlist->PremutoTastoCursore(key, shift));
    EXPECT_EQ(tlist->PrimaRigaVisibile(), 21);
    EXPECT_TRUE(eventi.empty());
    EXPECT_EQ(tlist->StatoItem(1), 0);
}

TEST_F(TlistProva, ResizeLaysTheScrollBarOutAgain) {
    tlist->SetAutoRefresh(false);
    for (int i = 1; i <= 30; ++i) Aggiungi(1, 0, true, "Voce " + std::to_string(i));
    tlist->SetAutoRefresh(true);
    tlist->Refresh();
    controls::ScrollbarZel2001& sb = tlist->ScrollbarZelV();
    // No Refresh follows: setting the width must by itself bring the bar to the new right edge,
    // and Ridimensionato must read false afterwards.
    tlist->SetWidth(200 * Tpp());
    EXPECT_EQ(sb.Left() + sb.Width(), 200 * Tpp());
    EXPECT_FALSE(tlist->Ridimensionato());
    // Room for 31 rows with 30 items. The control is now taller than its form, so the rows that
    // fit are counted from its own height and not from the part on the screen.
    tlist->SetHeight(31 * 17 * Tpp());  // every row fits now
    EXPECT_FALSE(sb.Visible());
}

}  // namespace
}  // namespace vek::lists
