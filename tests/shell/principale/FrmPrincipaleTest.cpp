// The main window on the sample edition: link requests on the clock, the menu-bar buttons,
// the quick search, the round menu and the exit.
#include "PrincipaleFixture.h"
#include "FakeFullText.h"
#include "common/TextHelpers.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ZELMenu2001.h"
#include "lists/ListaZEL2001.h"
#include "platform/forms/Application.h"
#include "search/FrmRicerca2002.h"
#include "search/FrmRicercaAvanzata2002.h"
#include "search/MotoreFulcrum.h"
#include "shell/FrmMenu2002.h"
#include "shell/ModHistoryZEL.h"

namespace vek {
namespace {

class FrmPrincipaleTest : public test::PrincipaleFixture {};

// A plain visible window that stands for any content window. It lies at (200, 200) pixels and is
// 200 wide, below the 40-pixel bar, so it does not cover the buttons. The caller's pointer keeps
// the object alive, so that its state can still be read after it is unloaded.
std::shared_ptr<forms::Form> FinestraDiProva(const std::string& nome) {
    auto finestra = std::make_shared<forms::Form>(nome);
    finestra->Move(3000, 3000, 3000, 2000);
    finestra->Show();
    return finestra;
}

TEST_F(FrmPrincipaleTest, LinkOpensItsEnvironment200msLater) {
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    // The request is only noted here and a timer opens it later. Emptying aperture just before
    // leaves out whatever was opened while the main window came up.
    aperture.clear();
    std::int32_t sotto = 1;
    principale.ClickSuLink("L", "000123400000000", 1, sotto);
    EXPECT_TRUE(aperture.empty()) << "nothing opens inside the raising event";
    // 199 ms and then 1 ms fix the delay at exactly 200: a shorter one fails the next check, a
    // longer one the check after it.
    driver->AdvanceClock(199);
    EXPECT_TRUE(aperture.empty());
    driver->AdvanceClock(1);
    ASSERT_EQ(aperture.size(), 1u);
    const RichiestaAmbiente& r = aperture[0];
    EXPECT_EQ(r.ambiente, 1);
    EXPECT_EQ(r.codice, "000123400000000");
    EXPECT_TRUE(r.aggiungi_history);
    EXPECT_EQ(r.sotto_ambiente, 1);
    EXPECT_EQ(r.finestra_chiamante, nullptr);
    EXPECT_EQ(r.prefisso, "L");
    EXPECT_EQ(r.hilight, "");
    // A timer left running would fire five more times in this second and repeat the opening.
    driver->AdvanceClock(1000);
    EXPECT_EQ(aperture.size(), 1u) << "the timer switched itself off";
}

TEST_F(FrmPrincipaleTest, SecondLinkBeforeTheFirstOpenedReplacesIt) {
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    aperture.clear();
    std::int32_t sotto = -99;
    principale.ClickSuLink("TSTO", "12", 28, sotto);
    // At 100 ms the first link is still waiting. The second call takes its place entirely, with
    // prefix, code, environment and sub-environment, so a single opening is left and it is the
    // later one.
    driver->AdvanceClock(100);
    std::int32_t sotto2 = 48;
    principale.ClickSuLink("M", "30044", 2, sotto2);
    driver->AdvanceClock(1000);
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, 2);
    EXPECT_EQ(aperture[0].prefisso, "M");
    EXPECT_EQ(aperture[0].codice, "30044");
    EXPECT_EQ(aperture[0].sotto_ambiente, 48);
}

// The quick search drives the search window: the scripted full-text engine stands in for
// the real one while a test of it runs.
class MotoreFintoInUso {
public:
    // Installs the scripted engine for the life of this object. It has to be declared after the
    // fake engine: locals are destroyed in reverse order, so the creator is withdrawn while the
    // engine it belongs to still exists.
    explicit MotoreFintoInUso(testsupport::FakeFullText& motore) { ImpostaCreatoreMotoreFulcrum(motore.Creatore()); }
    // An empty creator is put back on every way out of the test, also when an ASSERT returns
    // early, so that the next test does not meet this one's engine.
    ~MotoreFintoInUso() { ImpostaCreatoreMotoreFulcrum({}); }
};

TEST_F(FrmPrincipaleTest, QuickSearchMovesTheIndexAtEachKeyAndQueriesTheFullTextOnceASecondLater) {
    testsupport::FakeFullText motore;
    MotoreFintoInUso in_uso(motore);
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    driver->Click(*principale.TxtRicerca());
    driver->Type("r");
    FrmRicerca2002& ricerca = FrmRicerca2002::Instance();
    const std::string dopo_r = ricerca.RigaCorrente().testo;
    // The row found must begin with what was typed, once normalised. An empty row makes substr
    // return an empty string, so the check fails instead of throwing.
    EXPECT_EQ(FUNCVB_Normalize(dopo_r).substr(0, 1), "r") << dopo_r;
    // The pause is shorter than the one-second wait, so the second key arrives while the query for
    // "r" is still pending.
    driver->AdvanceClock(600);
    driver->Type("o");
    const std::string dopo_ro = ricerca.RigaCorrente().testo;
    EXPECT_EQ(FUNCVB_Normalize(dopo_ro).substr(0, 2), "ro") << dopo_ro;
    // The list on view and the row kept for opening must name the same item; otherwise Enter would
    // open something other than what the list shows.
    EXPECT_EQ(ricerca.ListaZEL()->vItemCorrente(), static_cast<std::int32_t>(ricerca.RigaCorrente().ItemDataNumerico));
    EXPECT_TRUE(ricerca.Visible());
    EXPECT_EQ(principale.LblPulsantiMenu(0)->Tag(), "-1") << "the search button is drawn pressed";
    // Under the search button, below the bar.
    EXPECT_EQ(ricerca.Top(), principale.GlAltezzaBarraMenu);
    // The window starts 3 pixels to the right of the button's left edge: 20 * 15 + 45 = 345 twips.
    EXPECT_EQ(ricerca.Left(), principale.PosizioniCorrentiPulsanti()[0].Left + 3 * 15);
    EXPECT_NEAR(ricerca.Width(), 3800, 15) << "3800 twips, to the pixel";
    // The wait restarts at each key. This moment is 1599 ms after "r" but only 999 after "o", so a
    // timer still counting from the first key would already have run. One more millisecond sends a
    // single query, with the whole text.
    driver->AdvanceClock(999);
    EXPECT_TRUE(motore.Ricerche().empty());
    driver->AdvanceClock(1);
    EXPECT_EQ(motore.Ricerche(), std::vector<std::string>{"ro"});
    driver->AdvanceClock(5000);
    EXPECT_EQ(motore.Ricerche().size(), 1u);
}

TEST_F(FrmPrincipaleTest, ClearingTheBoxHidesTheSearchAndStopsThePendingQuery) {
    testsupport::FakeFullText motore;
    MotoreFintoInUso in_uso(motore);
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    driver->Click(*principale.TxtRicerca());
    driver->Type("ar");
    FrmRicerca2002& ricerca = FrmRicerca2002::Instance();
    // The filter window is opened directly, with the search window as its owner, to show that
    // emptying the box hides both.
    FrmRicercaAvanzata2002::Instance().Show(forms::Modal::No, &ricerca);
    driver->AdvanceClock(500);
    // Setting the text from code has the same effect as editing it by hand. The query for "ar" is
    // only 500 ms old here and still pending, and the 3000 ms that follow must not bring it out.
    principale.TxtRicerca()->SetText("");
    EXPECT_FALSE(ricerca.Visible());
    EXPECT_FALSE(FrmRicercaAvanzata2002::Instance().Visible());
    EXPECT_EQ(principale.LblPulsantiMenu(0)->Tag(), "0");
    driver->AdvanceClock(3000);
    EXPECT_TRUE(motore.Ricerche().empty());
}

TEST_F(FrmPrincipaleTest, TextWrittenWhileTheBoxIsDisabledDoesNotMoveTheIndex) {
    testsupport::FakeFullText motore;
    MotoreFintoInUso in_uso(motore);
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    // While the box is disabled, a change of its text still shows the search window and starts the
    // one-second wait, but leaves the index where it is. That is why the row is empty and "Roma"
    // is queried all the same.
    principale.TxtRicerca()->SetEnabled(false);
    principale.TxtRicerca()->SetText("Roma");
    principale.TxtRicerca()->SetEnabled(true);
    FrmRicerca2002& ricerca = FrmRicerca2002::Instance();
    EXPECT_TRUE(ricerca.RigaCorrente().testo.empty()) << "the index did not move";
    EXPECT_TRUE(ricerca.Visible());
    driver->AdvanceClock(1000);
    EXPECT_EQ(motore.Ricerche(), std::vector<std::string>{"Roma"});
}

TEST_F(FrmPrincipaleTest, EnterOpensTheIndexRowOnlyWithText) {
    testsupport::FakeFullText motore;
    MotoreFintoInUso in_uso(motore);
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    driver->Click(*principale.TxtRicerca());
    aperture.clear();
    // The box has the focus but no text, so Enter has nothing to open.
    driver->PressKey(forms::vbKeyReturn);
    EXPECT_TRUE(aperture.empty());
    driver->Type("Roma");
    FrmRicerca2002& ricerca = FrmRicerca2002::Instance();
    // The row is copied before the key is pressed, so the expected values do not depend on what
    // the opening does to the index.
    const RigaCorrenteIndice riga = ricerca.RigaCorrente();
    ASSERT_FALSE(riga.testo.empty());
    // The window is hidden but the box keeps its text and the focus. Enter works from the current
    // index row, not from what is visible.
    principale.MostraRicerca(false);
    driver->PressKey(forms::vbKeyReturn);
    ASSERT_EQ(aperture.size(), 1u) << "even with the search window hidden";
    EXPECT_EQ(aperture[0].prefisso, riga.CDCollegati);
    EXPECT_EQ(aperture[0].codice, riga.ItemDataStringa);
    EXPECT_EQ(aperture[0].hilight, "");
    EXPECT_EQ(principale.TxtRicerca()->Text(), "Roma") << "the key is swallowed";
}

TEST_F(FrmPrincipaleTest, TheAdvancedButtonOfTheSearchWindowTogglesTheFilter) {
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    driver->Click(*principale.TxtRicerca());
    driver->Type("a");
    FrmRicerca2002& ricerca = FrmRicerca2002::Instance();
    controls::PulsanteZel2001& avanzata = *ricerca.PulsanteZelRicercaAvanzata();
    // This button stays down after a click, and its Value is the lasting choice. The filter window
    // follows it whenever the search window is shown again.
    driver->Click(avanzata);
    EXPECT_TRUE(FrmRicercaAvanzata2002::Instance().Visible());
    // Emptying the box hides the filter with the search but leaves Value true. Typing "b" shows
    // the search window again, and the filter returns without another click.
    principale.TxtRicerca()->SetText("");
    EXPECT_FALSE(FrmRicercaAvanzata2002::Instance().Visible());
    EXPECT_TRUE(avanzata.Value()) << "hiding the search leaves the button down";
    driver->Type("b");
    EXPECT_TRUE(FrmRicercaAvanzata2002::Instance().Visible()) << "and shows the filter again with it";
    // Lets the query that "b" started fall due before the button is clicked again, so it is not
    // left pending across that click.
    driver->AdvanceClock(1000);
    driver->Click(avanzata);
    EXPECT_FALSE(FrmRicercaAvanzata2002::Instance().Visible());
    EXPECT_FALSE(avanzata.Value());
}

TEST_F(FrmPrincipaleTest, SearchButtonTogglesTheSearchWindow) {
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    driver->Click(Pulsante(0));
    FrmRicerca2002& ricerca = FrmRicerca2002::Instance();
    EXPECT_TRUE(ricerca.Visible());
    EXPECT_EQ(principale.LblPulsantiMenu(0)->Tag(), "-1");
    // The second click has to hide the window and lift the button together. If the two got out of
    // step, the next click would act on the wrong state.
    driver->Click(Pulsante(0));
    EXPECT_FALSE(ricerca.Visible());
    EXPECT_EQ(principale.LblPulsantiMenu(0)->Tag(), "0");
}

TEST_F(FrmPrincipaleTest, SearchButtonOverAVisibleSearchWindowOnlyBringsItForward) {
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    principale.MostraRicerca(true);
    // The search window tells the button it went, without being hidden from the bar.
    principale.StatoPulsanteTrova(false);
    ASSERT_EQ(principale.LblPulsantiMenu(0)->Tag(), "0");
    auto sopra = std::make_shared<forms::Form>("FrmSopra");
    // In pixels this window runs from (0, 200) and measures 1000 by 600. It covers part of the
    // area below the bar but starts well under it, so the search button can still be clicked.
    sopra->Move(0, 3000, 15000, 9000);
    sopra->Show();
    driver->Click(Pulsante(0));
    FrmRicerca2002& ricerca = FrmRicerca2002::Instance();
    EXPECT_TRUE(ricerca.Visible());
    EXPECT_EQ(principale.LblPulsantiMenu(0)->Tag(), "-1") << "drawn pressed by the press, left so by the release";
    const auto z = forms::Application::Get().ZOrder();
    ASSERT_FALSE(z.empty());
    // The list of windows runs from back to front, so its last entry is the topmost window.
    EXPECT_EQ(z.back(), &ricerca) << "brought to the front";
}

TEST_F(FrmPrincipaleTest, MenuButtonShowsTheMainMenuUnderIt) {
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    driver->Click(Pulsante(6));
    FrmMenu2002& menu = FrmMenu2002::Instance();
    EXPECT_TRUE(menu.Visible());
    EXPECT_EQ(menu.Top(), principale.GlAltezzaBarraMenu);
    // The placement rule is the search window's: the top at the bar's lower edge and the left 3
    // pixels in from the button. The width is the button's own 180 pixels.
    EXPECT_EQ(menu.Left(), principale.PosizioniCorrentiPulsanti()[6].Left + 3 * 15);
    EXPECT_EQ(menu.Width(), 180 * 15);
    EXPECT_EQ(principale.LblPulsantiMenu(6)->Tag(), "-1");
    principale.MostraMenu(false);
    EXPECT_FALSE(menu.Visible());
    EXPECT_EQ(principale.LblPulsantiMenu(6)->Tag(), "0");
}

TEST_F(FrmPrincipaleTest, DoubleClickOnBackGoesBackTwoSteps) {
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    // The last entry added, "30", is the current one, so there are exactly two steps to go back.
    for (const char* codice : {"10", "20", "30"}) HISTORY_ADDItem(9, 24, "DIZI", codice, "voce");
    aperture.clear();
    // Both halves of a double click count as presses. The first goes from "30" to "20" and the
    // second to "10"; the forward button then returns to "20".
    driver->DoubleClick(Pulsante(1));
    ASSERT_EQ(aperture.size(), 2u);
    EXPECT_EQ(aperture[0].codice, "20");
    EXPECT_EQ(aperture[1].codice, "10");
    EXPECT_EQ(principale.LblPulsantiMenu(1)->Tag(), "0") << "a push button is drawn up after its release";
    driver->Click(Pulsante(2));
    ASSERT_EQ(aperture.size(), 3u);
    EXPECT_EQ(aperture[2].codice, "20");
}

TEST_F(FrmPrincipaleTest, CloseAllQueuesEveryWindowButTheMainMenuAndSearchOnes) {
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    principale.MostraRicerca(true);
    // Beside the search window, as that window places it, clear of the menu bar.
    FrmRicerca2002& ricerca = FrmRicerca2002::Instance();
    FrmRicercaAvanzata2002::Instance().Move(ricerca.Left() + ricerca.Width(), ricerca.Top());
    FrmRicercaAvanzata2002::Instance().Show(forms::Modal::No, &ricerca);
    auto a = FinestraDiProva("FrmProvaA");
    auto b = FinestraDiProva("FrmProvaB");
    // The clock is not advanced between the release and the next two checks, so they see the
    // windows queued but not yet unloaded.
    driver->Press(Pulsante(3));
    driver->Release(Pulsante(3));
    EXPECT_TRUE(a->IsLoaded()) << "the button does not wait";
    // A queued window is disabled straight away, so it accepts no input while it waits for its
    // turn.
    EXPECT_FALSE(a->Enabled());
    driver->AdvanceClock(20);
    EXPECT_FALSE(a->IsLoaded());
    EXPECT_FALSE(b->IsLoaded());
    EXPECT_TRUE(principale.IsLoaded());
    EXPECT_TRUE(FrmMenu2002::Instance().IsLoaded());
    EXPECT_TRUE(FrmRicerca2002::Instance().IsLoaded());
    EXPECT_TRUE(FrmRicercaAvanzata2002::Instance().IsLoaded());
    // The count of queued windows must return to zero, since anything left in it would mean that
    // an unload is still expected.
    EXPECT_EQ(gNumFormInCodaUnload, 0);
}

TEST_F(FrmPrincipaleTest, ExitAnsweredNoChangesNothing) {
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    auto a = FinestraDiProva("FrmProvaA");
    // The reply is prepared before the click because the question is put and answered while the
    // click is being handled.
    user.Answer(vbNo);
    driver->Click(Pulsante(5));
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(user.showings[0].richiesta.messaggio, "Si desidera uscire dall' Rozuvodazire Quendar Moravent 2002?");
    EXPECT_EQ(user.showings[0].richiesta.titolo, "");
    EXPECT_EQ(user.showings[0].richiesta.tipo_msg_box, 4);
    // A second passes so that anything queued or timed by the click would have run. The checks
    // then cover what leaving would have changed: loaded windows, enabled controls, the queue and
    // the main database.
    driver->AdvanceClock(1000);
    EXPECT_TRUE(principale.IsLoaded());
    EXPECT_TRUE(a->IsLoaded());
    EXPECT_TRUE(a->Enabled());
    EXPECT_TRUE(principale.TxtRicerca()->Enabled());
    EXPECT_TRUE(principale.ZELMnuElementoCentrale()->Enabled());
    EXPECT_EQ(principale.LblPulsantiMenu(5)->Tag(), "0");
    EXPECT_EQ(gNumFormInCodaUnload, 0);
    EXPECT_TRUE(gDatabaseSuHD);
}

TEST_F(FrmPrincipaleTest, ExitAnsweredYesUnloadsEverythingWithWindowsStillQueued) {
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    principale.MostraRicerca(true);
    principale.MostraMenu(true);
    auto a = FinestraDiProva("FrmProvaA");
    auto b = FinestraDiProva("FrmProvaB");
    auto c = FinestraDiProva("FrmProvaC");
    // What the search box and the round menu looked like when the first window went.
    bool casella_abilitata = true, menu_abilitato = true;
    // The values are taken when the window is unloaded, because by the end the main window is gone
    // too. Both start as true, so the checks fail if this handler never runs.
    a->OnUnload = [&](int&) {
        casella_abilitata = principale.TxtRicerca()->Enabled();
        menu_abilitato = principale.ZELMnuElementoCentrale()->Enabled();
    };
    // Two windows already wait in the queue when the user asks to leave.
    UnloadFormPerBacoSP4(*b);
    UnloadFormPerBacoSP4(*c);
    ASSERT_EQ(gNumFormInCodaUnload, 2);
    user.Answer(vbYes);
    driver->Click(Pulsante(5));
    driver->AdvanceClock(100);
    EXPECT_FALSE(casella_abilitata);
    EXPECT_FALSE(menu_abilitato);
    EXPECT_FALSE(principale.IsLoaded());
    // Looks through the whole collection of forms instead of the three test windows. This takes in
    // the search and main-menu windows, which "close all" leaves loaded but an exit must not.
    for (const auto& finestra : forms::Application::Get().Forms()) {
        EXPECT_FALSE(finestra->IsLoaded()) << finestra->Name() << " is still loaded";
    }
    EXPECT_EQ(gNumFormInCodaUnload, 0);
    EXPECT_FALSE(gDatabaseSuHD) << "the main database is closed at the end";
    EXPECT_FALSE(gDatabaseSulCD);
}

TEST_F(FrmPrincipaleTest, ExitEndsEvenWhenAWindowRefusesToGo) {
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    auto ostinata = FinestraDiProva("FrmOstinata");
    // Setting cancel to a non-zero value refuses the unload, and this handler does so each time it
    // is asked, so the window never leaves by itself.
    ostinata->QueryUnload = [](int& cancel, int) { cancel = 1; };
    user.Answer(vbYes);
    driver->Click(Pulsante(5));
    // This is ten times the wait of the ordinary exit test, leaving time for the main window to
    // stop waiting. It must still be unloaded and the database closed.
    driver->AdvanceClock(1000);
    EXPECT_FALSE(principale.IsLoaded()) << "the main window's unload does not wait for ever";
    EXPECT_FALSE(gDatabaseSuHD);
}

TEST_F(FrmPrincipaleTest, ClickOnTheBareSurfaceHidesTheSearchWindow) {
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    principale.MostraRicerca(true);
    // The point is well clear of the search window, which starts at 345 twips and is 3800 wide, so
    // it ends near pixel 276.
    driver->Click(gfx::Point{900, 700});
    EXPECT_FALSE(FrmRicerca2002::Instance().Visible());
    EXPECT_EQ(principale.LblPulsantiMenu(0)->Tag(), "0");
}

// One click on the round menu. When apre is false nothing may open, and ambiente and codice are
// not read.
struct CasoMenuTondo {
    int disco;
    int item;
    bool apre;
    std::int32_t ambiente;
    const char* codice;
    // The round menu shows another disc's picture: a band for an item the disc's table
    // leaves empty, which the sample's own pictures never draw.
    int bande_del_disco = 0;
};
// Disc and item together name the case, as in "Disco2Item3", so two rows must not share the same
// pair.
std::string NomeCaso(const ::testing::TestParamInfo<CasoMenuTondo>& info) {
    return "Disco" + std::to_string(info.param.disco) + "Item" + std::to_string(info.param.item);
}

class MenuTondoTest : public test::PrincipaleFixture, public ::testing::WithParamInterface<CasoMenuTondo> {};

TEST_P(MenuTondoTest, ItemRunsTheMainMenuRowOfTheDisc) {
    const CasoMenuTondo& c = GetParam();
    Avvia(c.disco);
    FrmPrincipale& principale = MostraPrincipale();
    // The search window is opened first so that the click on the round menu can be seen to hide
    // it.
    principale.MostraRicerca(true);
    aperture.clear();
    controls::ZELMenu2001& menu = *principale.ZELMnuElementoCentrale();
    if (c.disco >= 8) {
        // Discs 8 and 9 carry no round menu: none shows, and a click where it stands
        // elsewhere opens nothing.
        EXPECT_FALSE(menu.Visible());
        driver->Click(testsupport::HeadlessDriver::CenterOf(menu));
        driver->AdvanceClock(100);
        EXPECT_TRUE(aperture.empty());
        return;
    }
    ASSERT_TRUE(menu.Visible());
    if (c.bande_del_disco) {
        const std::string n = std::to_string(c.bande_del_disco);
        // The picture must be replaced before ListCount and Items are read, because the bands are
        // taken from it.
        menu.SetPicture(0, forms::LoadPicture((copy.root / ("CdImages/CD" + n) / "Dati/Bmp" / (n + "_CentraleN.bmp")).string()));
    }
    // Guards the indexing on the next line: with too few bands the test stops here instead of
    // reading past the end.
    ASSERT_GT(menu.ListCount(), c.item);
    const controls::ItemMenu& banda = menu.Items()[c.item];
    const gfx::Point origine = menu.ScreenOrigin();
    // Inizio and Fine are in twips from the top of the control. Their middle is turned into pixels
    // and added to the control's origin: a band from 300 to 600 would be clicked 450 / 15 = 30
    // pixels down.
    driver->Click(gfx::Point{testsupport::HeadlessDriver::CenterOf(menu).x,
                             origine.y + (banda.Inizio + banda.Fine) / 2 / 15});
    driver->AdvanceClock(100);
    // Checked before the cases part, because an empty item hides the search window as well even
    // though it opens nothing.
    EXPECT_FALSE(FrmRicerca2002::Instance().Visible());
    if (!c.apre) {
        EXPECT_TRUE(aperture.empty());
        return;
    }
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, c.ambiente);
    EXPECT_EQ(aperture[0].codice, c.codice);
}

// The table tested in ElementoCentrale gives index 0 for item 0 of disc 3, 31 for item 2 of disc 5
// and 32 for item 1 of disc 6, so the first row also shows that index 0 is a real entry. Item 3 of
// disc 2 gives -1 and opens nothing.
INSTANTIATE_TEST_SUITE_P(Dischi, MenuTondoTest,
                         ::testing::Values(CasoMenuTondo{3, 0, true, 13, "1"},    // art atlas
                                           CasoMenuTondo{5, 2, true, 11, "1"},    // thematic maps, a DVD row
                                           CasoMenuTondo{6, 1, true, 45, "154"},  // dynamic maps, a DVD row
                                           CasoMenuTondo{2, 3, false, 0, "", 1},  // an empty cell
                                           CasoMenuTondo{9, 0, false, 0, ""},     // no round menu on the DVD
                                           CasoMenuTondo{8, 1, false, 0, ""}),    // nor on disc 8
                         NomeCaso);

}  // namespace
}  // namespace vek
