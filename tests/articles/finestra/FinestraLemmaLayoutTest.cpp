// The article window as the window layer opens it: its panes per sub-type, the layout
// pass, the drag bar, tree clicks, the linked button and the stored rectangle.
#include "FinestraLemmaFixture.h"
#include "windows/ControlliDurantePresa.h"

namespace vek::test {
namespace {

// Window measures here are in twips, 15 to a pixel at 96 dpi, while the driver's screen points are
// in pixels. A drag of 60 driver pixels must therefore show up as 60 * px, or 900 twips, in a
// control's Left.
constexpr std::int32_t px = 15;

struct Rett {
    std::int32_t l, t, w, h;
    bool operator==(const Rett&) const = default;
};
// Reads all four measures at once, so one comparison against an expected Rett catches a pane that
// has the right size in the wrong place.
Rett Di(const forms::Control& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }

TEST_F(FinestraLemmaTest, IsAWindowTheOpenerLetsThrough) {
    FrmFinestraLemma2002& f = Apri(2);
    ASSERT_NE(f.VekText(), nullptr);
    ASSERT_NE(f.TlistZEL(), nullptr);
    EXPECT_EQ(f.VekText()->Parent(), f.FinestraZEL());
    EXPECT_EQ(f.SplitterZELV()->Orientamento(), 1);
    EXPECT_EQ(f.SplitterZELV()->LimitePosizioneMinima(), 100 * px);
    EXPECT_EQ(f.SplitterZELV()->LimitePosizioneMassima(), 6840 - 100 * px);
    EXPECT_FALSE(f.PulsanteLink()->Visible());
    EXPECT_EQ(f.PulsanteLink()->Caption(), "Link");
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

// Each row opens the shared window under one sub-type and unloads it at the end, so the next row
// starts from a fresh load rather than from the previous frame and buttons.
TEST_F(FinestraLemmaTest, TitleBarButtonsAndFramePerSubType) {
    const struct {
        std::int32_t sottotipo;
        int pulsanti;
        bool resize, barra_sotto;
    } casi[] = {
        {2, 4, true, true}, {3, 4, true, true}, {4, 4, true, true}, {13, 2, false, false}, {21, 3, false, false},
    };
    for (const auto& c : casi) {
        FrmFinestraLemma2002& f = Apri(c.sottotipo);
        FinestraZEL2001& z = *f.FinestraZEL();
        EXPECT_EQ(z.ToolbarPrincipale().NumPulsanti(), c.pulsanti) << c.sottotipo;
        EXPECT_EQ(z.AbilitazioneResize(), c.resize) << c.sottotipo;
        EXPECT_EQ(z.MostraBarraSotto(), c.barra_sotto) << c.sottotipo;
        // The text pane fills the frame's client area when the tree is hidden.
        f.TlistZEL()->SetVisible(false);
        // Hiding the tree is followed by an explicit layout pass, and the text pane and bar are
        // measured only after it.
        f.Ridisegna();
        EXPECT_EQ(Di(*f.VekText()), (Rett{z.ScaleLeft(), z.ScaleTop(), z.ScaleWidth(), z.ScaleHeight()}))
            << c.sottotipo;
        EXPECT_FALSE(f.SplitterZELV()->Visible()) << c.sottotipo;
        // The Link button sits left of the title-bar buttons.
        EXPECT_EQ(f.PulsanteLink()->Left() + f.PulsanteLink()->Width() + px,
                  z.ScaleLeft() + z.ToolbarPrincipale().Left())
            << c.sottotipo;
        f.Unload();
    }
}

TEST_F(FinestraLemmaTest, TreeTextAndBarTileTheClientArea) {
    FrmFinestraLemma2002& f = Apri(2);
    FinestraZEL2001& z = *f.FinestraZEL();
    f.TlistZEL()->SetVisible(true);
    f.Ridisegna();
    const std::int32_t sl = z.ScaleLeft(), st = z.ScaleTop(), sw = z.ScaleWidth(), sh = z.ScaleHeight();
    // The bar is one frame margin (sl) wide and ends where the text begins, so its left edge plus
    // sl gives the split s. The tree then runs from sl to s - sl, the bar from there to s, and the
    // text starts at s, with no gap or overlap.
    const std::int32_t s = f.SplitterZELV()->Left() + sl;
    EXPECT_TRUE(f.SplitterZELV()->Visible());
    EXPECT_EQ(Di(*f.TlistZEL()), (Rett{sl, st, s - 2 * sl, sh}));
    EXPECT_EQ(Di(*f.SplitterZELV()), (Rett{s - sl, st, sl, sh}));
    EXPECT_EQ(Di(*f.VekText()), (Rett{s, st, sw - s, sh}));
    // Further passes (a resize, another load) leave the split alone.
    for (int i = 0; i < 5; ++i) f.Ridisegna();
    EXPECT_EQ(f.SplitterZELV()->Left() + sl, s);
}

TEST_F(FinestraLemmaTest, DraggedSplitStaysWithinItsLimits) {
    FrmFinestraLemma2002& f = Apri(2);
    FinestraZEL2001& z = *f.FinestraZEL();
    f.TlistZEL()->SetVisible(true);
    f.Ridisegna();
    const std::int32_t sl = z.ScaleLeft();
    // The split may reach at most half of the client width once two margins are taken off. The
    // lower limit is 100 pixels: a drop at 20 comes back as 100, and one at 590 comes back as this
    // maximum.
    const std::int32_t massimo = (z.ScaleWidth() - 2 * sl) / 2;
    const struct {
        std::int32_t x;     // where the bar's far edge was dropped
        std::int32_t split; // the text's left edge afterwards
    } casi[] = {{150 * px, 150 * px}, {20 * px, 100 * px}, {590 * px, massimo}, {160 * px, 160 * px}};
    // The drops run one after another on the same window, so the last one, at 160 pixels, also
    // shows that being held at a limit does not affect the next drag.
    for (const auto& c : casi) {
        f.SplitterZELV_EseguitoSpostamento(c.x, 999);
        EXPECT_EQ(f.VekText()->Left(), c.split) << c.x;
        EXPECT_EQ(f.TlistZEL()->Width(), c.split - 2 * sl) << c.x;
    }
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

TEST_F(FinestraLemmaTest, DraggingTheBarMovesTheSplitByTheDrag) {
    FrmFinestraLemma2002& f = Apri(2);
    f.TlistZEL()->SetVisible(true);
    f.Ridisegna();
    driver.Pump();
    // Drags the bar sideways by `dx` pixels and lets it go.
    const auto trascina = [&](int dx) {
        // The bar's centre is looked up at every call because the previous drag may have moved it.
        const gfx::Point da = driver.CenterOf(*f.SplitterZELV());
        int passo = 0;
        // The step function has to be in place before the press, since it supplies the rest of the
        // gesture while the button is held: the first step moves the pointer, the second releases
        // it. It captures locals by reference, so it is removed before this lambda returns.
        SetPassoTrascinamento([&] {
            ++passo;
            if (passo == 1) driver.MoveTo({da.x + dx, da.y});
            if (passo == 2) driver.Release({da.x + dx, da.y});
        });
        driver.Press(da);
        driver.AdvanceClock(1000);  // the next press is no double click
        SetPassoTrascinamento(nullptr);
    };
    const std::int32_t prima = f.VekText()->Left();
    trascina(60);
    EXPECT_EQ(f.VekText()->Left(), prima + 60 * px);
    // A press without moving leaves the split where it is.
    trascina(0);
    // A second still press would expose a small shift added at each press, which a single one
    // might hide.
    trascina(0);
    EXPECT_EQ(f.VekText()->Left(), prima + 60 * px);
    // Drags add up from where the bar now stands: 60 pixels right, then 30 left, leaves it 30
    // right of the start.
    trascina(-30);
    EXPECT_EQ(f.VekText()->Left(), prima + 30 * px);
    EXPECT_EQ(f.TlistZEL()->Width(), prima + 30 * px - 2 * f.FinestraZEL()->ScaleLeft());
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

// In "uno due tre" position 4 is the d of "due" and 8 the t of "tre". The key "M01" must lead to
// the bookmark added with index 1, so the marked icon is at 8 and not at 4.
TEST_F(FinestraLemmaTest, TreeClickScrollsToAHeadingOrMarksAMedium) {
    FrmFinestraLemma2002& f = Apri(2);
    VekTextCtrl& v = *f.VekText();
    v.SetTestoRTF("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 uno due tre}");
    v.AddMediaBookmark(4, 0);
    v.AddMediaBookmark(8, 1);
    int clic = 0;
    v.ClickSuLink = [&](std::int32_t, const std::string&) { ++clic; };
    f.TlistZEL_SelezioneSuClickSingolo(1.0, "M01");
    EXPECT_EQ(v.IconaSegnata(), 8);
    EXPECT_EQ(clic, 0);  // only marked: the medium is not opened
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

TEST_F(FinestraLemmaTest, LinkedButtonIsPressedWhileHeldAndReleasedAtUnload) {
    FrmFinestraLemma2002& f = Apri(3);
    FrmPrincipale& p = FrmPrincipale::Instance();
    auto normale = p.Add<controls::PulsanteZel2001>("PulsanteProva1");
    auto spento = p.Add<controls::PulsanteZel2001>("PulsanteProva2");
    spento->Setstato(3);
    // The button in state 3 is linked first, then replaced by the normal one, which goes to state
    // 2 while linked and back to 0 when the window unloads.
    f.SetPulsanteCollegato(spento.get());
    EXPECT_EQ(spento->stato(), 3);  // a button in another state is left as it is
    f.SetPulsanteCollegato(normale.get());
    EXPECT_EQ(normale->stato(), 2);
    EXPECT_EQ(f.PulsanteCollegato(), normale.get());
    f.Unload();
    EXPECT_EQ(normale->stato(), 0);
    EXPECT_EQ(f.PulsanteCollegato(), nullptr);
    // A button gone before the window raises nothing.
    Apri(3);
    {
        // The button is taken off the main window and the test's own handle ends with this block,
        // so the unload below runs with a linked button that has already been removed.
        auto breve = p.Add<controls::PulsanteZel2001>("PulsanteProva3");
        f.SetPulsanteCollegato(breve.get());
        p.RemoveChild(*breve);
    }
    f.Unload();
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

TEST_F(FinestraLemmaTest, OnlyTheStandAloneArticleStoresItsRectangle) {
    for (std::int32_t sottotipo : {2, 3, 4, 13, 21}) {
        // The marker values are put back on each round; otherwise the rectangle stored by sub-type
        // 2 would still be there and make the later sub-types seem to store theirs.
        gPosizioneFinestraLemma = {1, 2, 3, 4};
        FrmFinestraLemma2002& f = Apri(sottotipo);
        f.Move(30 * px, 40 * px, 500 * px, 400 * px);
        f.FinestraZEL()->ForzaResize();
        const bool memorizzato = gPosizioneFinestraLemma.Left == 30 * px && gPosizioneFinestraLemma.Top == 40 * px;
        EXPECT_EQ(memorizzato, sottotipo == 2) << sottotipo;
        f.Unload();
    }
    // Maximised, closing leaves the stored rectangle as it was.
    gPosizioneFinestraLemma = {1, 2, 3, 4};
    FrmFinestraLemma2002& f = Apri(2);
    // Button 3 maximises, which is state 2. The marker's Left of 1 must survive the unload, so the
    // maximised bounds never replace the user's normal rectangle.
    f.FinestraZEL_ClickPulsante(3);
    ASSERT_EQ(f.FinestraZEL()->StatoFinestra(), 2);
    f.Unload();
    EXPECT_EQ(gPosizioneFinestraLemma.Left, 1);
}

TEST_F(FinestraLemmaTest, CloseHidesOrQueuesTheWindowBySubType) {
    FrmFinestraLemma2002& f = Apri(2);
    f.FinestraZEL_ClickPulsante(4);
    // Pumping before the check gives any queued unload its chance to run: sub-type 2 is only
    // hidden and stays loaded for the next opening.
    driver.Pump();
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_FALSE(f.Visible());
    // The same shared instance is reopened, so f still refers to it. Sub-type 3 disappears at
    // once, but its unload is checked only after the virtual clock has advanced and the queue has
    // been pumped.
    Apri(3);
    f.FinestraZEL_ClickPulsante(4);
    EXPECT_FALSE(f.Visible());
    driver.AdvanceClock(100);
    driver.Pump();
    EXPECT_FALSE(f.IsLoaded());
}

// Button 3 works as a toggle, taking the state from 2 back to 0. The window must stay top-level
// through both presses, as there is no paths window here to hold it.
TEST_F(FinestraLemmaTest, MaximiseInThePathsPaneWithoutThePathsWindowNormalisesWhereItIs) {
    FrmFinestraLemma2002& f = Apri(21);
    f.FinestraZEL_ClickPulsante(3);
    EXPECT_EQ(f.FinestraZEL()->StatoFinestra(), 2);
    EXPECT_TRUE(f.IsTopLevel());
    f.FinestraZEL_ClickPulsante(3);
    EXPECT_EQ(f.FinestraZEL()->StatoFinestra(), 0);
    EXPECT_TRUE(f.IsTopLevel());
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

}  // namespace
}  // namespace vek::test
