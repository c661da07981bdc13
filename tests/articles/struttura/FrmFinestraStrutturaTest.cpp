// The structure window driven as its owners and the reader drive it: the linked button,
// the buttons of each mode, the moves to an element, the historical atlas's views and the
// window's unloading.
#include <gtest/gtest.h>

#include "StrutturaFixture.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/VekTextCtrl.h"
#include "atlases/FrmAtlanteStorico.h"
#include "atlases/FrmSfondoAtlanti.h"
#include "common/FormAttivo.h"
#include "lists/ListaZEL2001.h"
#include "maps/FrmAtlanteGeografico.h"
#include "platform/forms/PictureBox.h"

namespace vek::test {
namespace {

using controls::PulsanteZel2001;

// A window holding one drawn button, standing for an atlas's title-bar button.
struct Proprietario {
    // Both pointers are shared, so the copy handed back by NuovoProprietario keeps the form and
    // its button alive for as long as the test's variable lives. Leaving the scope drops them,
    // which the test of the vanished owner relies on.
    std::shared_ptr<forms::Form> form;
    std::shared_ptr<PulsanteZel2001> pulsante;
};
// The button is added after Load, to a form that is already loaded. At the 15 units per pixel
// these tests divide by, the form sits at pixel 600, 600 and measures 200 by 100 pixels.
Proprietario NuovoProprietario() {
    Proprietario p;
    p.form = std::make_shared<forms::Form>("FrmProprietario");
    p.form->SetBorderStyle(0);
    p.form->Move(9000, 9000, 3000, 1500);
    p.form->Load();
    p.pulsante = p.form->Add<PulsanteZel2001>("PulsanteIndice");
    return p;
}

// Each pair is the state before and after the link is written: only 0 turns into 2, while 1, 2 and
// 3 stay as they were, so a disabled button (3) is not pressed by being linked. Every pass makes a
// new owner, so a link whose owner variable has gone out of scope is replaced by the next write.
TEST_F(StrutturaTest, WritingTheLinkedButtonPressesOnlyAReleasedOne) {
    FrmFinestraStruttura& s = ApriIndiceAtlante(FrmAtlanteGeografico::Instance(), 10, 10);
    const std::pair<std::int32_t, std::int32_t> casi[] = {{0, 2}, {1, 1}, {2, 2}, {3, 3}};
    for (const auto& [prima, dopo] : casi) {
        Proprietario p = NuovoProprietario();
        p.pulsante->Setstato(prima);
        s.SetPulsanteCollegato(p.pulsante.get());
        EXPECT_EQ(p.pulsante->stato(), dopo) << "state " << prima;
        EXPECT_EQ(s.PulsanteCollegato(), p.pulsante.get());
        // The member read by name must yield the very same object as the typed accessor, hence the
        // comparison of raw pointers.
        EXPECT_EQ(forms::CObj(s.GetMember("PulsanteCollegato")).get(), p.pulsante.get());
    }
    s.SetPulsanteCollegato(nullptr);
    EXPECT_EQ(s.PulsanteCollegato(), nullptr);
    EXPECT_TRUE(user.showings.empty());
}

// Opening the index does not set the buttons up; writing the linked button does, even with null.
// Until then the view button has no caption and neither button handles the mouse directly.
// ButtonsAndLayoutPerSubType checks the same properties after the write, where the caption has
// become " Menu " and both flags are true.
TEST_F(StrutturaTest, ButtonsKeepTheirDesignUntilTheLinkedButtonIsWritten) {
    FrmFinestraStruttura& s = ApriIndiceAtlante(FrmAtlanteStorico::Instance(), 11, 11);
    PulsanteZel2001& vai = *s.PulsanteZelVaiA();
    PulsanteZel2001& viste = *s.PulsanteZelPerAtlanteStorico();
    EXPECT_TRUE(vai.Visible());
    EXPECT_TRUE(viste.Visible());
    EXPECT_EQ(viste.Caption(), "");
    EXPECT_FALSE(vai.GestioneDirettaMouse());
    EXPECT_FALSE(viste.GestioneDirettaMouse());
    EXPECT_EQ(vai.Caption(), "Vai all'elemento selezionato");
    EXPECT_EQ(vai.ColoreTestoHighlight(), 8421440);
}

// Runs the real window through the four atlas sub-types and checks its controls against the
// frame's client area. Only type 10 is owned by the geographic atlas; 11, 12 and 13 all open from
// the historical one.
TEST_F(StrutturaTest, ButtonsAndLayoutPerSubType) {
    struct Caso {
        std::int32_t tipo_atlante, sottotipo;
        bool vai, viste;
    };
    const Caso casi[] = {{10, 10, true, false}, {11, 11, true, true}, {12, 12, true, false}, {13, 13, false, false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.sottotipo);
        forms::Form& atlante = c.tipo_atlante == 10 ? static_cast<forms::Form&>(FrmAtlanteGeografico::Instance())
                                                    : FrmAtlanteStorico::Instance();
        FrmFinestraStruttura& s = ApriIndiceAtlante(atlante, c.tipo_atlante, c.sottotipo);
        // Null is enough here: the write itself applies the captions, the mouse handling and the
        // layout, with no button to press.
        s.SetPulsanteCollegato(nullptr);
        PulsanteZel2001& vai = *s.PulsanteZelVaiA();
        PulsanteZel2001& viste = *s.PulsanteZelPerAtlanteStorico();
        FinestraZEL2001& f = *s.FinestraZEL();
        lists::TlistZEL2001& t = *s.TlistZEL();
        EXPECT_EQ(vai.Visible(), c.vai);
        EXPECT_EQ(viste.Visible(), c.viste);
        EXPECT_EQ(f.Left(), 0);
        EXPECT_EQ(f.Width(), s.ScaleWidth());
        EXPECT_EQ(t.Left(), f.ScaleLeft());
        EXPECT_EQ(t.Top(), f.ScaleTop());
        EXPECT_EQ(t.Width(), f.ScaleWidth());
        if (c.vai) {
            EXPECT_EQ(vai.TipoPulsante(), controls::kPulsantePush);
            EXPECT_TRUE(vai.GestioneDirettaMouse());
            // The tree gives up exactly the button's height, and the button starts where the tree
            // ends, so the two fill the client area with no gap or overlap.
            EXPECT_EQ(t.Height(), f.ScaleHeight() - vai.Height());
            EXPECT_EQ(vai.Top(), t.Top() + t.Height());
            EXPECT_EQ(vai.Left(), f.ScaleLeft());
            EXPECT_EQ(vai.LarghezzaInPixel(), f.ScaleWidth() / 15);
        } else {
            // With the go-to button hidden, no strip is kept for it at the bottom.
            EXPECT_EQ(t.Height(), f.ScaleHeight());
        }
        if (c.viste) {
            EXPECT_EQ(viste.Caption(), " Menu ");
            EXPECT_EQ(viste.TipoPulsante(), 1);
            EXPECT_TRUE(viste.GestioneDirettaMouse());
            EXPECT_EQ(viste.AltezzaInPixel(), 21);
            EXPECT_GE(viste.LarghezzaInPixel(), 70);
            // Just left of the title-bar toolbar, 7 pixels from the top.
            EXPECT_EQ(viste.Left() + viste.Width() + 15, f.ScaleLeft() + f.ToolbarPrincipale().Left());
            EXPECT_EQ(viste.Top(), 105);
        }
        // Each case starts from an unloaded window, so the visibility and layout set for one
        // sub-type cannot satisfy the checks of the next.
        s.Unload();
    }
    EXPECT_TRUE(user.showings.empty());
}

// Unlike the other sub-types, 13 hides its buttons as soon as the index opens:
// SetPulsanteCollegato is not called here, yet the tree already has the full height. The owner's
// type is 11 here, so it is the sub-type that decides.
TEST_F(StrutturaTest, HumanBodyAtlasHidesBothButtonsEvenWithoutALinkedButton) {
    FrmFinestraStruttura& s = ApriIndiceAtlante(FrmAtlanteStorico::Instance(), 11, 13);
    EXPECT_FALSE(s.PulsanteZelVaiA()->Visible());
    EXPECT_FALSE(s.PulsanteZelPerAtlanteStorico()->Visible());
    EXPECT_EQ(s.TlistZEL()->Height(), s.FinestraZEL()->ScaleHeight());
}

// In this sub-type one click is enough, with no double click or go-to button. Rows count from 1,
// so row 2 is "Muscoli" and its number 46 reaches the background window as the text "46". Nothing
// is recorded in aperture because this path does not open an environment, and the tree keeps the
// focus.
TEST_F(StrutturaTest, HumanBodyAtlasOpensAClickedItemAtOnceThroughTheBackgroundWindow) {
    FrmFinestraStruttura& s = ApriIndiceAtlante(FrmAtlanteStorico::Instance(), 11, 13);
    Riempi(s, {{1, "Scheletro", 45, ""}, {1, "Muscoli", 46, ""}});
    driver.Click(Riga(s, 2));
    EXPECT_EQ(FrmSfondoAtlanti::Instance().CodiceDaAprire(), "46");
    EXPECT_TRUE(aperture.empty());
    EXPECT_TRUE(s.TlistZEL()->HasFocus());
}

// The atlas moves: which environment a confirmed element opens, by the windows loaded.
TEST_F(StrutturaTest, ConfirmedElementOpensTheAtlasEnvironment) {
    // geografico and storico say which atlas windows are loaded when the element is confirmed. The
    // geographic atlas leads to environment 6 even when the sub-type is 11; without it, sub-type
    // 11 leads to 10 and sub-type 12 to 11.
    struct Caso {
        const char* nome;
        bool geografico, storico;
        std::int32_t sottotipo;
        double numero;
        std::int32_t ambiente;  // 0: nothing opened
    };
    const Caso casi[] = {
        {"geographic atlas", true, false, 10, 203, 6},
        {"both atlases", true, true, 11, 203, 6},
        {"historical atlas", false, true, 11, 322, 10},
        {"thematic maps", false, true, 12, 17, 11},
        {"historical atlas, no target", false, true, 11, 0, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        aperture.clear();
        forms::Form& atlante = c.geografico ? static_cast<forms::Form&>(FrmAtlanteGeografico::Instance())
                                            : FrmAtlanteStorico::Instance();
        FrmFinestraStruttura& s = ApriIndiceAtlante(atlante, c.geografico ? 10 : c.sottotipo, c.sottotipo);
        // The index already belongs to the geographic atlas; the historical one is loaded as well
        // only so that both are present and the precedence between them shows.
        if (c.geografico && c.storico) {
            forms::Form* owner = nullptr;
            EXPECT_TRUE(ApriFinestra(FrmAtlanteStorico::Instance(), 11, -1, owner, nullptr, 1, false, -1, -1, -1, -1));
        }
        Riempi(s, {{1, "Voce", c.numero, ""}});
        driver.DoubleClick(Riga(s, 1));
        if (c.ambiente == 0) {
            EXPECT_TRUE(aperture.empty());
        } else {
            // An assertion that stops the test, since the lines below index aperture[0] and would
            // read past the end of an empty list.
            ASSERT_EQ(aperture.size(), 1u);
            EXPECT_EQ(aperture[0].ambiente, c.ambiente);
            // The cast drops the fraction before formatting: to_string on the double 203 would
            // give "203.000000", while the code passed on is "203".
            EXPECT_EQ(aperture[0].codice, std::to_string(static_cast<int>(c.numero)));
            EXPECT_TRUE(aperture[0].aggiungi_history);
            EXPECT_EQ(aperture[0].sotto_ambiente, -99);
            EXPECT_EQ(aperture[0].finestra_chiamante, nullptr);
            EXPECT_EQ(aperture[0].prefisso, "");
            EXPECT_EQ(aperture[0].hilight, "");
        }
        s.Unload();
        // Both atlases must go before the next case, because the choice depends on what is loaded.
        // A geographic atlas left over would win in the "historical atlas" case and give
        // environment 6 instead of 10.
        FrmAtlanteGeografico::Instance().Unload();
        FrmAtlanteStorico::Instance().Unload();
    }
    EXPECT_TRUE(user.showings.empty());
}

// A single click only selects the row and sets the go-to button's state: 3 for the numbers 0 and
// -1, back to 0 for 322. The button's state matters for negative numbers, since AzionePerVaiA by
// itself opens a code such as -4 in the historical atlas.
TEST_F(StrutturaTest, SingleClickDisablesTheGoToButtonForAnItemWithoutTarget) {
    FrmFinestraStruttura& s = ApriIndiceAtlante(FrmAtlanteStorico::Instance(), 11, 11);
    Riempi(s, {{1, "Medioevo", 0, ""}, {2, "Carlo Magno", 322, ""}, {2, "Senza mappa", -1, ""}});
    s.SetPulsanteCollegato(nullptr);
    PulsanteZel2001& vai = *s.PulsanteZelVaiA();
    EXPECT_EQ(vai.stato(), 0) << "usable until the first click";
    driver.Click(Riga(s, 1));
    EXPECT_EQ(vai.stato(), 3);
    driver.Click(vai);
    EXPECT_TRUE(aperture.empty()) << "a disabled button ignores presses";
    driver.Click(Riga(s, 2));
    EXPECT_EQ(vai.stato(), 0);
    driver.Click(vai);
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, 10);
    EXPECT_EQ(aperture[0].codice, "322");
    driver.Click(Riga(s, 3));
    EXPECT_EQ(vai.stato(), 3);
    EXPECT_TRUE(user.showings.empty());
}

// With nothing selected the handler still returns true, opens nothing and shows no message,
// whether it is called directly or through a click. Once an item is current the same handler opens
// it.
TEST_F(StrutturaTest, GoToButtonWithoutACurrentItemDoesNothing) {
    FrmFinestraStruttura& s = ApriIndiceAtlante(FrmAtlanteGeografico::Instance(), 10, 10);
    s.SetPulsanteCollegato(nullptr);
    EXPECT_TRUE(s.PremutoPulsanteVaiA());
    driver.Click(*s.PulsanteZelVaiA());
    EXPECT_TRUE(aperture.empty());
    EXPECT_TRUE(user.showings.empty()) << "no range error is reported";
    Riempi(s, {{1, "Asia", 11, ""}, {1, "Europa", 12, ""}});
    // Selects by the item's number, without a click, so the code "12" below comes from the current
    // item and not from a mouse event. The handler is then called by name, which checks that it
    // can be reached that way too.
    s.TlistZEL()->SelezionaItemDaItemDataNumerico(12);
    s.CallMethod("PremutoPulsanteVaiA");
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].codice, "12");
}

// Follows the menu through open, close, open again and choose. The button's pressed value and the
// frame's visibility must change together at each step, and choosing an entry must release the
// button as well as hide the list.
TEST_F(StrutturaTest, MenuShowsTheFourViewsAndAChoiceOpensIt) {
    FrmFinestraStruttura& s = ApriIndiceAtlante(FrmAtlanteStorico::Instance(), 11, 11);
    s.SetPulsanteCollegato(CorniceDi(FrmAtlanteStorico::Instance()).ToolbarPrincipale().Pulsante(2));
    PulsanteZel2001& menu = *s.PulsanteZelPerAtlanteStorico();
    forms::Frame& sfondo = *s.FraSfondoLista();
    lists::ListaZEL2001& lista = *s.ListaZEL();
    EXPECT_FALSE(sfondo.Visible());
    driver.Click(menu);
    EXPECT_TRUE(menu.Value());
    ASSERT_TRUE(sfondo.Visible());
    ASSERT_EQ(lista.NumItem(), 4);
    EXPECT_EQ(lista.testo(1), "Epoche storiche");
    EXPECT_EQ(lista.testo(4), "Approfondimenti");
    // The entry's number is what the choice below turns into a code: 205 becomes "GE205" in
    // environment 10.
    EXPECT_EQ(lista.ItemDataNumerico(2), 205);
    EXPECT_EQ(sfondo.Left(), menu.Left());
    EXPECT_EQ(sfondo.Top(), menu.Top() + menu.Height());
    // The 30 extra units are a margin of 15, one pixel, on each side, which is why the list itself
    // sits at 15, 15 inside the frame.
    EXPECT_EQ(sfondo.Width(), lista.MaxLarghezza() + 30);
    EXPECT_EQ(sfondo.Height(), lista.MaxAltezza(4) + 30);
    EXPECT_EQ(lista.Left(), 15);
    EXPECT_EQ(lista.Top(), 15);
    EXPECT_EQ(lista.AltezzaPulsantiInPixel(), 18);
    EXPECT_EQ(lista.LarghezzaPulsantiInPixel(), 19);
    // A second press (not a double click) hides the list again.
    driver.AdvanceClock(1000);
    driver.Click(menu);
    EXPECT_FALSE(menu.Value());
    EXPECT_FALSE(sfondo.Visible());
    // Time must pass here too, or this press could pair with the previous one as a double click.
    driver.AdvanceClock(1000);
    driver.Click(menu);
    ASSERT_TRUE(sfondo.Visible());
    const gfx::Rect r = lista.ScreenRect();
    const int h = lista.AltezzaItem() / 15;
    // The point is in screen pixels, so the item height is divided by 15 first. One and a half
    // rows down is the middle of the second entry: with rows of 18 pixels, 27 below the top.
    driver.Click({r.left + 20, r.top + h + h / 2});
    EXPECT_EQ(menu.stato(), 0);
    EXPECT_FALSE(sfondo.Visible());
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, 10);
    EXPECT_EQ(aperture[0].codice, "GE205");
    EXPECT_TRUE(aperture[0].aggiungi_history);
    EXPECT_EQ(aperture[0].sotto_ambiente, -99);
    EXPECT_TRUE(user.showings.empty());
}

// Two buttons are pressed in turn, but only the second is still linked at the end. Both must
// return to 0 on unload, so the geographic atlas's button 1 is released on its own account and not
// through the link.
TEST_F(StrutturaTest, UnloadReleasesTheAtlasButtonAndTheLinkedOne) {
    FrmFinestraStruttura& s = ApriIndiceAtlante(FrmAtlanteGeografico::Instance(), 10, 10);
    PulsanteZel2001& indice = *CorniceDi(FrmAtlanteGeografico::Instance()).ToolbarPrincipale().Pulsante(1);
    s.SetPulsanteCollegato(&indice);
    EXPECT_EQ(indice.stato(), 2);
    Proprietario p = NuovoProprietario();
    p.pulsante->Setstato(0);
    s.SetPulsanteCollegato(p.pulsante.get());
    EXPECT_EQ(p.pulsante->stato(), 2);
    s.Unload();
    EXPECT_EQ(indice.stato(), 0) << "the geographic atlas's button 1";
    EXPECT_EQ(p.pulsante->stato(), 0);
    // The reference to the window is still usable after Unload, and the link has been cleared.
    // Closing with the frame's button, by contrast, keeps it.
    EXPECT_EQ(s.PulsanteCollegato(), nullptr);
    EXPECT_TRUE(user.showings.empty());
}

// In the historical atlas the index button is number 2 of the toolbar, not 1. Here it is also the
// linked button, so both ways of releasing it meet on the same object.
TEST_F(StrutturaTest, UnloadWithoutTheGeographicAtlasReleasesTheHistoricalAtlasButton) {
    FrmFinestraStruttura& s = ApriIndiceAtlante(FrmAtlanteStorico::Instance(), 11, 11);
    PulsanteZel2001& indice = *CorniceDi(FrmAtlanteStorico::Instance()).ToolbarPrincipale().Pulsante(2);
    s.SetPulsanteCollegato(&indice);
    EXPECT_EQ(indice.stato(), 2);
    s.Unload();
    EXPECT_EQ(indice.stato(), 0);
    EXPECT_TRUE(user.showings.empty());
}

// The owner goes first, then the atlas, then the index, so the final unload finds neither a linked
// button nor an atlas window to release and must still finish without a message.
TEST_F(StrutturaTest, UnloadAfterTheOwnersButtonIsGoneNeitherFailsNorTouchesIt) {
    FrmFinestraStruttura& s = ApriIndiceAtlante(FrmAtlanteGeografico::Instance(), 10, 10);
    {
        Proprietario p = NuovoProprietario();
        s.SetPulsanteCollegato(p.pulsante.get());
        // The form is unloaded while its button is still linked, and the closing brace then drops
        // the test's own pointers to both.
        p.form->Unload();
    }
    driver.Pump();  // back at the outermost level, where what the unload released is freed
    // The link reads as null although nobody wrote null to it.
    EXPECT_EQ(s.PulsanteCollegato(), nullptr);
    FrmAtlanteGeografico::Instance().Unload();
    s.Unload();
    EXPECT_FALSE(s.IsLoaded());
    EXPECT_TRUE(user.showings.empty());
}

// Button 2 of the window's own frame hides the window without unloading it. The linked button goes
// back to 0 but stays linked, so the window still knows its owner's button while hidden.
TEST_F(StrutturaTest, CloseButtonHidesAndReleasesButKeepsTheReference) {
    FrmFinestraStruttura& s = ApriIndiceAtlante(FrmAtlanteGeografico::Instance(), 10, 10);
    Proprietario p = NuovoProprietario();
    s.SetPulsanteCollegato(p.pulsante.get());
    driver.Click(*s.FinestraZEL()->ToolbarPrincipale().Pulsante(2));
    EXPECT_TRUE(s.IsLoaded());
    EXPECT_FALSE(s.Visible());
    EXPECT_EQ(p.pulsante->stato(), 0);
    EXPECT_EQ(s.PulsanteCollegato(), p.pulsante.get());
}


// Checks both directions: a click in the tree lights the frame and records the window in
// gFormAttivo, and losing the activation to another window turns the frame off.
TEST_F(StrutturaTest, ActivationShowsInTheFrameAndRecordsTheActiveWindow) {
    FrmAtlanteGeografico& atlante = FrmAtlanteGeografico::Instance();
    FrmFinestraStruttura& s = ApriIndiceAtlante(atlante, 10, 10);
    driver.Click(Riga(s, 1));
    EXPECT_TRUE(s.FinestraZEL()->FinestraAttiva());
    EXPECT_EQ(gFormAttivo.get(), &s);
    // Another window of the program takes the activation: the frame shows it lost.
    atlante.Show();
    // The atlas is brought to the front first so that the click below, 40 pixels in from its
    // bottom right corner, lands on it and not on a window lying above.
    atlante.ZOrder(0);
    driver.Click({atlante.ScreenRect().right - 40, atlante.ScreenRect().bottom - 40});
    // If the activation had not really moved, the frame check below would say nothing, so the test
    // stops here.
    ASSERT_EQ(forms::Application::Get().ActiveForm(), &atlante);
    EXPECT_FALSE(s.FinestraZEL()->FinestraAttiva());
}


// The opener moving the historical atlas to a map selects that map in the atlases' index.
TEST_F(StrutturaTest, AtlasMoveSelectsTheMapInTheIndex) {
    FrmAtlanteStorico& atlante = FrmAtlanteStorico::Instance();
    FrmFinestraStruttura& s = ApriIndiceAtlante(atlante, 11, 11);
    Riempi(s, {{1, "Medioevo", 0, ""}, {2, "Carlo Magno", 322, ""}});
    EXPECT_TRUE(atlante.Init("203"));
    EXPECT_EQ(AMBIENTE_AmbienteVaiA(10, "322", false, -99, nullptr, "", "ASTO", ""), EsitoPosizionamento::Posizionato);
    EXPECT_EQ(s.TlistZEL()->ItemCorrente(), 2);
    // This test's folders hold no installation and no atlas database: the notices of the
    // missing files the atlas now opens are no matter of the index.
}

}  // namespace
}  // namespace vek::test
