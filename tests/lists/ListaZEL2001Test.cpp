// The list in stored mode on the headless screen: the row store, sizes, clicks, keys,
// the selection events, painting by state and the hover.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListeProva.h"
#include "common/FrmTooltip.h"
#include "platform/forms/Application.h"

namespace vek::lists {
namespace {

using testsupport::HeadlessDriver;

// The fixture holds a list that stores its own rows. Tests fill it with Riempi, act through the
// headless driver or by direct calls, and read back row states and the event log. An entry such as
// "Sel 2 2" means selection event, row 2, state 2 at that moment, so the log checks order as well
// as state.
class ListaProva : public ::testing::Test {
protected:
    void SetUp() override {
        form = prova::NuovaForm(320, 240);
        lista = form->Add<ListaZEL2001>("ListaZEL");
        lista->Move(0, 0, 240 * Tpp(), 10 * 17 * Tpp());  // ten rows of 17 pixels
        prova::Prepara(*lista, *form, prova::ColoriDisco());
        // Builds one handler per event. The inner lambda keeps only the pointer to the name, which
        // is fine for the string literals passed here.
        auto registra = [this](const char* nome) {
            return [this, nome](std::int32_t index, std::int32_t stato, const std::string&, std::int16_t,
                                const std::string&, double, const std::string&) {
                eventi.push_back(std::string(nome) + " " + std::to_string(index) + " " + std::to_string(stato));
            };
        };
        lista->SelezioneItem = registra("Sel");
        lista->ConfermaSelezione = registra("Conf");
    }

    static int Tpp() { return forms::Application::Get().TwipsPerPixel(); }

    void Riempi(int quante, std::int32_t stato = 0) {
        // With drawing held back, the rows are painted together by the Refresh at the end and not
        // after each addition.
        lista->SetAutoRefresh(false);
        for (int i = 1; i <= quante; ++i) {
            lista->AggiungiDatoItem(stato, "Voce " + std::to_string(i), 1, "9", i, "V" + std::to_string(i));
        }
        lista->SetAutoRefresh(true);
        lista->Refresh();
    }

    gfx::Point Riga(int riga, int x_px = 80) const {
        return prova::PuntoRiga(*lista, lista->AltezzaItem(), riga, x_px);
    }

    HeadlessDriver driver{gfx::Size{320, 240}};
    std::shared_ptr<forms::Form> form;
    std::shared_ptr<ListaZEL2001> lista;
    std::vector<std::string> eventi;
};

TEST_F(ListaProva, NewControlDefaults) {
    auto nuova = form->Add<ListaZEL2001>("Altra");
    EXPECT_EQ(nuova->TipoControllo(), "ListaZEL");
    EXPECT_EQ(nuova->NumItem(), 0);
    EXPECT_EQ(nuova->NumItemVisualizzabili(), 0);
    EXPECT_TRUE(nuova->AbilitaHilightSuMouseMove());
    EXPECT_FALSE(nuova->AutoRefresh());
    EXPECT_EQ(nuova->ColoreSfondo(), 0xFFFFFF);
    EXPECT_EQ(nuova->ColoreTestoHighlight(), 0xFFFFFF);
    EXPECT_EQ(nuova->ColoreTesto(), 0);
    EXPECT_EQ(nuova->StatoItem(1), 0);
    // Item 1 counts as current even with no rows, which is why Enter on a freshly filled list acts
    // on row 1.
    EXPECT_EQ(nuova->ItemCorrente(), 1);
    EXPECT_FALSE(nuova->ScrollbarZelV().Visible());
    EXPECT_EQ(nuova->ScrollbarZelV().Orientamento(), 1);
}

TEST_F(ListaProva, AddingStoresWithoutDrawingAndClearKeepsTheData) {
    const int prima = lista->RepaintCount();
    lista->AggiungiDatoItem(0, "Roma", 2, "12", 7.5, "ROMA");
    EXPECT_EQ(lista->NumItem(), 1);
    EXPECT_EQ(lista->RepaintCount(), prima);
    EXPECT_EQ(lista->testo(1), "Roma");
    EXPECT_EQ(lista->CDCollegati(1), "12");
    lista->Clear();
    EXPECT_EQ(lista->NumItem(), 0);
    // Clear sets the old row to disabled and empties its text and CDCollegati, but leaves the
    // numeric and string data readable. NumItem, not the data, tells whether a row exists.
    EXPECT_EQ(lista->StatoItem(1), 3);
    EXPECT_EQ(lista->testo(1), "");
    EXPECT_EQ(lista->CDCollegati(1), "");
    EXPECT_EQ(lista->ItemDataNumerico(1), 7.5);
    EXPECT_EQ(lista->ItemDataStringa(1), "ROMA");
}

TEST_F(ListaProva, MoreThanFiveHundredRowsAreKept) {
    Riempi(750);
    EXPECT_EQ(lista->NumItem(), 750);
    EXPECT_EQ(lista->testo(750), "Voce 750");
    EXPECT_EQ(lista->ScrollbarZelV().Max(), 750);
}

// Writing a state directly is not a click: it moves the current row but does not release the row
// pressed before, so two rows can be pressed in a list without multi-select.
TEST_F(ListaProva, PressedStateMakesTheRowCurrentWithoutReleasingOthers) {
    Riempi(6);
    lista->SetStatoItem(3, 2);
    lista->SetStatoItem(5, 2);
    EXPECT_EQ(lista->ItemCorrente(), 5);
    EXPECT_EQ(lista->StatoItem(3), 2);
}

TEST_F(ListaProva, SizesFollowTheCellAndTheHeight) {
    EXPECT_EQ(lista->AltezzaItem(), 255);
    lista->SetHeight(2000);
    Riempi(10);
    // Only whole rows count: 2000 / 255 is 7.8, giving 7.
    EXPECT_EQ(lista->NumItemVisualizzabili(), 7);
    lista->Clear();
    Riempi(4);
    // With fewer rows than fit, the number of rows is the limit.
    EXPECT_EQ(lista->NumItemVisualizzabili(), 4);
    lista->Clear();
    Riempi(6);
    // Six rows of 255 twips each.
    EXPECT_EQ(lista->MaxAltezza(), 1530);
    lista->Clear();
    lista->AggiungiDatoItem(0, "Abc", 0, "", 0, "");   // icon 0 counts a cell
    lista->AggiungiDatoItem(0, "Abc", -1, "", 0, "");  // no icon at all
    const std::int32_t con_cella = lista->MaxLarghezza();
    lista->Clear();
    lista->AggiungiDatoItem(0, "Abc", -1, "", 0, "");
    // Both texts are equal, so the difference is exactly one icon cell of 17 pixels. One row with
    // icon 0 or more is enough to widen the whole list; -1 adds nothing.
    EXPECT_EQ(con_cella - lista->MaxLarghezza(), 17 * Tpp());
    lista->Clear();
    EXPECT_EQ(lista->MaxLarghezza(), 0);
}

TEST_F(ListaProva, ClicksAndDoubleClicksRaiseTheirEvents) {
    Riempi(5);
    driver.Click(Riga(2));
    EXPECT_EQ(eventi, (std::vector<std::string>{"Sel 2 2"}));
    EXPECT_EQ(lista->ItemCorrente(), 2);
    // Lets enough time pass for the next click on the same row to count as a new click and not as
    // the second half of a double click.
    driver.AdvanceClock(1000);
    driver.Click(Riga(2));  // the current row stays pressed
    EXPECT_EQ(lista->StatoItem(2), 2);
    EXPECT_EQ(eventi.back(), "Sel 2 2");
    driver.AdvanceClock(1000);
    eventi.clear();
    driver.DoubleClick(Riga(4));
    // Each of the two presses reports a selection before the confirmation comes, so a selection
    // handler must bear being called twice for the same row.
    EXPECT_EQ(eventi, (std::vector<std::string>{"Sel 4 2", "Sel 4 2", "Conf 4 2"}));
    EXPECT_EQ(lista->StatoItem(2), 0);
    EXPECT_EQ(lista->StatoItem(4), 2);
}

TEST_F(ListaProva, ClickBelowTheRowsSelectsNothing) {
    Riempi(3);
    driver.Click(Riga(6));
    EXPECT_TRUE(eventi.empty());
    // The row still exists but has an empty text, and that alone makes it unclickable.
    lista->ModificaDatoItem(2, 0, "", 0, "", 0, "");
    driver.Click(Riga(2));  // a row without text
    EXPECT_TRUE(eventi.empty());
}

TEST_F(ListaProva, DisabledRowsAndMultiSelect) {
    struct Case {
        bool permetti;
        bool multi;
        std::int32_t stato_iniziale;
        std::int32_t stato_dopo;
    };
    // Clicking a disabled row still makes it current and reports it. Only its state depends on the
    // flag: 3 stays 3 without it and becomes 5, pressed and disabled, with it.
    const Case cases[] = {
        {false, false, 3, 3},  // stays disabled, still current, still reported
        {true, false, 3, 5},
        {false, true, 2, 0},   // multi-select: a second click un-presses
        {false, false, 0, 2},
    };
    for (const Case& c : cases) {
        lista->Clear();
        eventi.clear();
        lista->SetPermettiClickSuStatoDisabilitato(c.permetti);
        lista->SetMultiSelect(c.multi);
        Riempi(4);
        // Set after filling, because Clear and Riempi overwrite the states.
        lista->SetStatoItem(3, c.stato_iniziale);
        EXPECT_TRUE(lista->EseguitoClickODoppioClick(0, 3));
        EXPECT_EQ(lista->StatoItem(3), c.stato_dopo) << c.permetti << c.multi << c.stato_iniziale;
        EXPECT_EQ(lista->ItemCorrente(), 3);
        EXPECT_EQ(eventi.back(), "Sel 3 " + std::to_string(c.stato_dopo));
    }
}

TEST_F(ListaProva, SilentClickAndEnterOnAFreshList) {
    Riempi(5);
    // First argument 2 presses the row without raising an event; 0, used above, reports the
    // selection.
    EXPECT_TRUE(lista->EseguitoClickODoppioClick(2, 4));
    EXPECT_EQ(lista->StatoItem(4), 2);
    EXPECT_TRUE(eventi.empty());
    lista->Clear();
    Riempi(5);
    EXPECT_TRUE(lista->PremutoTastoCursore(forms::vbKeyReturn, 0));
    // Enter reports and confirms the current row but does not press it, so the state stays 0,
    // unlike a click, which would give 2.
    EXPECT_EQ(eventi, (std::vector<std::string>{"Sel 1 0", "Conf 1 0"}));  // item 1 is current from the start
}

TEST_F(ListaProva, KeysOnAnEmptyListDoNothing) {
    // Item 1 is nominally current here too, so each key has to check that there are rows before
    // reporting one.
    for (int key : {forms::vbKeyDown, forms::vbKeyUp, forms::vbKeyPageDown, forms::vbKeyReturn}) {
        EXPECT_TRUE(lista->PremutoTastoCursore(key, 0));
    }
    EXPECT_TRUE(eventi.empty());
}

TEST_F(ListaProva, CursorKeysMoveAndScrollTheRows) {
    Riempi(30);
    // The bar's value is the last visible row: 20 - 10 + 1 = 11 at the top.
    lista->ScrollbarZelV().UserScroll(20);  // rows 11 to 20
    ASSERT_EQ(lista->IndicePrimoItemVisibile(), 11);
    EXPECT_TRUE(lista->EseguitoClickODoppioClick(2, 15));
    struct Passo {
        int key;
        std::int32_t corrente;
        std::int32_t primo;
    };
    // The steps build on each other, so their order matters. Page Down from 17 stops at the bottom
    // row 20; from 21, again at the bottom, it turns to 21 to 30. Down on row 30 stays there but
    // still reports a selection. Left and Right act as Up and Down.
    const Passo passi[] = {
        {forms::vbKeyDown, 16, 11},     {forms::vbKeyRight, 17, 11},   {forms::vbKeyPageDown, 20, 11},
        {forms::vbKeyDown, 21, 12},     {forms::vbKeyPageDown, 30, 21}, {forms::vbKeyDown, 30, 21},
        {forms::vbKeyPageUp, 21, 21},   {forms::vbKeyLeft, 20, 20},     {forms::vbKeyUp, 19, 19},
    };
    for (const Passo& p : passi) {
        eventi.clear();
        EXPECT_TRUE(lista->PremutoTastoCursore(p.key, 0));
        EXPECT_EQ(lista->ItemCorrente(), p.corrente) << p.key;
        EXPECT_EQ(lista->IndicePrimoItemVisibile(), p.primo) << p.key;
        EXPECT_EQ(eventi, (std::vector<std::string>{"Sel " + std::to_string(p.corrente) + " 2"}));
        EXPECT_EQ(lista->ScrollbarZelV().Value(), p.primo + 9);
    }
}

TEST_F(ListaProva, DisabledRowReachedByKeysShowsPressedDisabled) {
    Riempi(5);
    lista->SetStatoItem(2, 3);
    EXPECT_TRUE(lista->PremutoTastoCursore(forms::vbKeyDown, 0));
    // Keys do not skip a disabled row, even without the click flag: state 3 becomes 5 while it is
    // current and returns to 3, not 0, when the next key leaves it.
    EXPECT_EQ(lista->StatoItem(2), 5);
    EXPECT_TRUE(lista->PremutoTastoCursore(forms::vbKeyDown, 0));
    EXPECT_EQ(lista->StatoItem(2), 3);
    EXPECT_EQ(lista->StatoItem(3), 2);
}

// With several rows allowed to be pressed, a key must not change the selection, so Down only
// shifts the first visible row from 1 to 2.
TEST_F(ListaProva, MultiSelectKeysOnlyScroll) {
    lista->SetMultiSelect(true);
    Riempi(30);
    EXPECT_TRUE(lista->PremutoTastoCursore(forms::vbKeyDown, 0));
    EXPECT_EQ(lista->IndicePrimoItemVisibile(), 2);
    EXPECT_TRUE(eventi.empty());
    EXPECT_EQ(lista->StatoItem(1), 0);
}

TEST_F(ListaProva, ScrollBarRangeAndTheLastPage) {
    lista->SetHeight(7 * 255);
    Riempi(20);
    lista->ScrollbarZelV().UserScroll(24);  // asks for row 18 at the top
    // The request would leave blank rows below row 20, so the top is held at 20 - 7 + 1 = 14 and
    // the bar goes back to 20.
    EXPECT_EQ(lista->IndicePrimoItemVisibile(), 14);
    controls::ScrollbarZel2001& sb = lista->ScrollbarZelV();
    EXPECT_TRUE(sb.Visible());
    EXPECT_EQ(sb.Min(), 7);
    EXPECT_EQ(sb.Max(), 20);
    EXPECT_EQ(sb.LargeChange(), 7);  // a page
    EXPECT_EQ(sb.Value(), 20);
    // Removing rows hides the bar again.
    lista->Clear();
    Riempi(3);
    EXPECT_FALSE(sb.Visible());
}

TEST_F(ListaProva, RowsTakeColoursAndIconCellsFromTheirState) {
    lista->SetAutoRefresh(false);
    for (std::int32_t stato = 0; stato <= 5; ++stato) {
        lista->AggiungiDatoItem(stato, "Stato " + std::to_string(stato), 4, "", 0, "");
    }
    lista->AggiungiDatoItem(0, "Senza icona", 0, "", 0, "");
    lista->SetAutoRefresh(true);
    lista->Refresh();
    const gfx::Point o = lista->ScreenOrigin();
    for (int stato = 0; stato <= 5; ++stato) {
        // Samples the middle of the 17 pixel icon cell: column 4 of the strip comes from the row's
        // icon, the strip row from its state.
        EXPECT_EQ(driver.PixelAt(o.x + 8, o.y + stato * 17 + 8), prova::ColoreIcona(4, stato)) << stato;
    }
    const TipoColoriCD c = prova::ColoriDisco();
    const auto colore = [](double v) { return static_cast<gfx::Color>(v); };
    // In these colours the highlight background equals the normal one, so states 1 and 4 stand out
    // by their outline, which the checks below sample on the top pixel line of the row.
    const gfx::Color sfondi[6] = {colore(c.ColoreSfondo1), colore(c.ColoreSfondo1), colore(c.ColoreTesto2),
                                  colore(c.ColoreSfondo1), colore(c.ColoreSfondo1), colore(c.ColoreTesto2)};
    for (int stato = 0; stato <= 5; ++stato) {
        EXPECT_EQ(driver.PixelAt(o.x + 200, o.y + stato * 17 + 8), sfondi[stato]) << stato;
    }
    // Outlines: the highlight colour in state 1, grey in state 4.
    EXPECT_EQ(driver.PixelAt(o.x + 200, o.y + 17), colore(c.ColoreSecondario));
    EXPECT_EQ(driver.PixelAt(o.x + 200, o.y + 4 * 17), gfx::Rgb(127, 127, 127));
    // A row without an icon starts its text at the left edge: no cell is drawn.
    EXPECT_EQ(driver.PixelAt(o.x + 8, o.y + 6 * 17 + 1), colore(c.ColoreSfondo1));
}

TEST_F(ListaProva, DisabledRowsHaveGreyText) {
    lista->SetAutoRefresh(false);
    lista->AggiungiDatoItem(3, "WWWWWWWW", 0, "", 0, "");
    lista->SetAutoRefresh(true);
    lista->Refresh();
    const gfx::Point o = lista->ScreenOrigin();
    int grigi = 0;
    for (int x = 0; x < 80; ++x) {
        // Adds 1 for each pixel that is exactly the disabled grey. The test asks for more than 20
        // and not an exact count, so it does not depend on the precise shape of the letters.
        for (int y = 0; y < 17; ++y) grigi += driver.PixelAt(o.x + x, o.y + y) == gfx::Rgb(127, 127, 127);
    }
    EXPECT_GT(grigi, 20);
}

TEST_F(ListaProva, HoverHighlightsTheRowUnderThePointer) {
    Riempi(5);
    lista->SetStatoItem(4, 3);
    lista->SetStatoItem(5, 2);
    driver.MoveTo(Riga(1));
    EXPECT_EQ(lista->StatoItem(1), 1);
    driver.MoveTo(Riga(2));
    EXPECT_EQ(lista->StatoItem(1), 0);
    EXPECT_EQ(lista->StatoItem(2), 1);
    driver.MoveTo(Riga(4));  // disabled: not highlighted without the flag
    // The row left behind still loses its highlight, although the new one does not take it.
    EXPECT_EQ(lista->StatoItem(4), 3);
    EXPECT_EQ(lista->StatoItem(2), 0);
    driver.MoveTo(Riga(5));  // pressed: stays pressed
    EXPECT_EQ(lista->StatoItem(5), 2);
    lista->SetPermettiClickSuStatoDisabilitato(true);
    driver.MoveTo(Riga(4));
    // With the flag on, a disabled row goes from 3 to 4, keeping the fact that it is disabled.
    EXPECT_EQ(lista->StatoItem(4), 4);
    // This point is on the form but outside the 240 by 170 pixel list, so the hover ends and the
    // row returns to 3, not to 0.
    driver.MoveTo({300, 230});
    EXPECT_EQ(lista->StatoItem(4), 3);
}

TEST_F(ListaProva, ScreenshotOfAListInADiscColours) {
    lista->Move(10 * Tpp(), 10 * Tpp(), 260 * Tpp(), 12 * 17 * Tpp());
    lista->SetAutoRefresh(false);
    const char* titoli[] = {"Acropoli di Atene", "Colosseo", "Piramidi di Giza", "Muraglia cinese", "Petra",
                            "Machu Picchu", "Stonehenge", "Taj Mahal", "Angkor Wat", "Chichén Itzá",
                            "Alhambra", "Cattedrale di Chartres", "Sagrada Família", "Partenone", "Pompei"};
    int i = 0;
    for (const char* t : titoli) {
        ++i;
        // Row 6 is the disabled one, and 1 + i % 4 gives icons 1 to 4, never 0, so each row draws
        // its cell.
        lista->AggiungiDatoItem(i == 6 ? 3 : 0, t, static_cast<std::int16_t>(1 + i % 4), "9", i, "");
    }
    lista->SetAutoRefresh(true);
    lista->Refresh();
    driver.Click(Riga(3));
    driver.MoveTo(Riga(5));
    // Twelve rows fit and there are 15 titles.
    EXPECT_TRUE(lista->ScrollbarZelV().Visible());
    EXPECT_EQ(lista->StatoItem(3), 2);
    EXPECT_EQ(lista->StatoItem(5), 1);
    EXPECT_FALSE(driver.SaveScreenshotNamed("lists-list").empty());
}

TEST_F(ListaProva, TooltipForLongTextsStaysWhenTheButtonGoesDown) {
    lista->SetAutoRefresh(false);
    lista->AggiungiDatoItem(0, "Breve", 1, "", 0, "");
    lista->AggiungiDatoItem(0, "Un titolo davvero troppo lungo per la larghezza di questa lista", 1, "", 0, "");
    lista->SetAutoRefresh(true);
    lista->Refresh();
    FrmTooltip& tip = FrmTooltip::Instance();
    driver.MoveTo(Riga(2));
    // Only loaded windows are asked whether they are visible: the second test is skipped when the
    // first fails.
    ASSERT_TRUE(tip.IsLoaded() && tip.Visible());
    driver.Press(Riga(2));
    EXPECT_TRUE(tip.Visible());  // the press ends the hover, not the tooltip
    // On the press the highlight goes from 1 back to 0; the row becomes pressed only on release.
    // Code that reads the state between the two sees a normal row.
    EXPECT_EQ(lista->StatoItem(2), 0);
    driver.Release(Riga(2));
    EXPECT_EQ(lista->StatoItem(2), 2);
    // The short text of row 1 needs no tooltip, so moving there hides the one shared window.
    driver.MoveTo(Riga(1));
    EXPECT_FALSE(tip.Visible());
}

}  // namespace
}  // namespace vek::lists
