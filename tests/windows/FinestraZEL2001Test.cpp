// The window frame on a content window: client area and layout at given sizes, moving by
// the title bar, border resizing driven by scripted pointer events (and abandoned), the
// splitter's limits, stored properties, and screenshots of a finished window.
#include "windows/FinestraZEL2001.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "FinestreFixture.h"
#include "common/FrmTooltip.h"
#include "windows/ControlliDurantePresa.h"

namespace vek::test {
namespace {

// Each test works on a real form from Carica, and the numbers mix two units: form and control
// coordinates are twips, pointer positions and ScreenRect are pixels, with 15 twips to a pixel.
class CorniceTest : public FinestreTest {
protected:
    // Load comes first because the frame does not exist until the form's design step has created
    // it. The pump after Show lets queued events run before a test measures anything.
    std::shared_ptr<FrmContenuto> Carica() {
        auto f = Nuova();
        f->Load();
        f->Show();
        driver.Pump();
        return f;
    }
    // Twips, so a rectangle taken before a drag can be compared with pixel movements multiplied by
    // 15.
    static RettangoloTwips Rett(const forms::Form& f) { return {f.Left(), f.Top(), f.Width(), f.Height()}; }
};

TEST_F(CorniceTest, EmptyStoreGivesTheDefaultFrame) {
    auto f = Carica();
    FinestraZEL2001& z = f->Cornice();
    EXPECT_EQ(z.TitoloFinestra(), "Titolo Finestra");
    EXPECT_EQ(z.TitoloBacchettone(), " ");
    EXPECT_TRUE(z.ShpBarraSottotitolo().Visible());
    EXPECT_FALSE(z.MostraBarraSotto());
    EXPECT_EQ(z.SpessoreBordoInPixel(), 3);
    // The getter is expected to give the rounded form of a colour, so the expected value goes
    // through ArrotondaPari as well instead of being compared raw.
    EXPECT_EQ(z.ColoreSfondo(), ArrotondaPari(RGB(128, 0, 255)));
    EXPECT_EQ(z.TipoFinestra(), 0);
}

TEST_F(CorniceTest, ClientAreaAndLayoutAtGivenSizes) {
    auto f = Carica();
    FinestraZEL2001& z = f->Cornice();
    // 9000 x 6750 twips, border 3 px, title bar 30 px, sub-title band 30 px.
    EXPECT_EQ(z.ScaleLeft(), 45);
    // The title bar and the sub-title band overlap by one pixel, hence the -15: 45 + 450 - 15 +
    // 450 = 930. That 930 comes back below as the height taken off the top of the client area.
    EXPECT_EQ(z.ScaleTop(), 45 + 450 - 15 + 450);
    EXPECT_EQ(z.ScaleWidth(), 8910);
    EXPECT_EQ(z.ScaleHeight(), 6750 - 45 - 930);
    EXPECT_EQ(z.PicBarraFinestra().Left(), 45);
    EXPECT_EQ(z.PicBarraFinestra().Width(), 8910);
    EXPECT_EQ(z.LblHBordo().Top(), 6750 - 45);
    EXPECT_EQ(z.LblVBordo().Left(), 9000 - 45);

    // The bottom band costs 435 + 30 twips: 29 pixels for the band and 2 pixels left under it, so
    // at 7500 its lower edge is at 7470. The client height becomes 7500 - 45 - 930 - 435 - 30 =
    // 6060. The sizes are read after the Move, whose Resize handler hands the new size on to the
    // frame.
    z.SetMostraBarraSotto(true);
    f->Move(f->Left(), f->Top(), 12000, 7500);
    EXPECT_EQ(z.ScaleWidth(), 12000 - 90);
    EXPECT_EQ(z.ScaleHeight(), 7500 - 45 - 930 - 435 - 30);
    EXPECT_TRUE(z.ShapeBarraSotto().Visible());
    EXPECT_EQ(z.ShapeBarraSotto().Top() + z.ShapeBarraSotto().Height(), 7500 - 30);

    // With the title bar off and an empty sub-title both upper bands give up their room, and the
    // client area starts directly under the 45 twip border.
    z.SetMostraBarraFinestra(false);
    z.SetTitoloBacchettone("");
    f->Move(f->Left(), f->Top(), 6000, 4500);
    EXPECT_FALSE(z.PicBarraFinestra().Visible());
    EXPECT_EQ(z.ScaleTop(), 45);
}

// Two drags in a row: one with free room around the window, one that runs into the reserved band
// at the top. The second starts from where the first left the window, so its expected left edge
// builds on the first result.
TEST_F(CorniceTest, TitleBarDragMovesTheWindowWithinTheBands) {
    auto f = Carica();
    FinestraZEL2001& z = f->Cornice();
    z.SetNumPixelDaLasciareLiberiSopra(40);
    const gfx::Rect bar = z.PicBarraFinestra().ScreenRect();
    const gfx::Point da{bar.left + bar.Width() / 2, bar.top + 5};
    const RettangoloTwips prima = Rett(*f);
    driver.Drag(da, {da.x + 100, da.y + 50});
    // 100 and 50 pixels are 1500 and 750 twips. The size must stay the same, and the finished move
    // raises ForzaResize once.
    EXPECT_EQ(Rett(*f), (RettangoloTwips{prima.left + 1500, prima.top + 750, prima.width, prima.height}));
    EXPECT_EQ(f->forza_resize, 1);

    // Upwards past the top band: the top stays 40 px down, the left follows.
    const gfx::Rect bar2 = z.PicBarraFinestra().ScreenRect();
    const gfx::Point da2{bar2.left + bar2.Width() / 2, bar2.top + 5};
    // The pointer goes from bar2.top + 5 up to 2, which would carry the window's top above the
    // screen. It is held at 40 * 15 = 600 instead, while the 30 pixels to the left still count in
    // full as 450 twips.
    driver.Drag(da2, {da2.x - 30, 2});
    EXPECT_EQ(f->Top(), 600);
    EXPECT_EQ(f->Left(), prima.left + 1500 - 450);
    EXPECT_EQ(f->forza_resize, 2);
}

TEST_F(CorniceTest, NoTitleDragWhenMaximisedOrNotAllowed) {
    auto f = Carica();
    FinestraZEL2001& z = f->Cornice();
    // The same drag moves the window by 1500 and 750 twips in the test above. With moving switched
    // off the rectangle stays as it was and ForzaResize is not raised.
    z.SetAbilitazioneSpostamento(false);
    const gfx::Rect bar = z.PicBarraFinestra().ScreenRect();
    const gfx::Point da{bar.left + bar.Width() / 2, bar.top + 5};
    const RettangoloTwips prima = Rett(*f);
    driver.Drag(da, {da.x + 100, da.y + 50});
    EXPECT_EQ(Rett(*f), prima);
    EXPECT_EQ(f->forza_resize, 0);
}

// Runs a border drag from `da`: the pointer goes to `a` at the first pass of the loop,
// and the button comes up at the second.
struct Trascinamento {
    gfx::Point a;
    std::function<void(int passo)> durante;
};

TEST_F(CorniceTest, CornerDragResizesOnceAtTheRelease) {
    auto f = Carica();
    FinestraZEL2001& z = f->Cornice();
    f->testo->SetEnabled(true);
    // Disabled before the drag starts, to show that the drag gives back the state each control had
    // and does not simply enable everything at the end.
    auto spento = f->Add<forms::TextBox>("GiaSpento");
    spento->SetEnabled(false);
    const RettangoloTwips prima = Rett(*f);
    const gfx::Rect r = f->ScreenRect();
    // Three pixels in from the right and the bottom, on the corner of the 3 pixel border, where a
    // drag changes width and height together.
    const gfx::Point da{r.right - 3, r.bottom - 3};
    int passo = 0;
    bool spenti_durante = false;
    bool outline_durante = false;
    // Press does not return until the drag is over, because the frame runs its own loop while the
    // button is down. The script therefore has to be installed beforehand, and it must release the
    // button itself or the loop would not end.
    SetPassoTrascinamento([&] {
        ++passo;
        if (passo == 1) driver.MoveTo({da.x + 60, da.y + 40});
        if (passo == 2) {
            // Sampled inside the loop, since by the time Press returns the controls are enabled
            // again and the outline has been removed. The checks after the drag read these copies.
            spenti_durante = !f->testo->Enabled() && !z.PicBarraFinestra().Enabled();
            outline_durante = driver.App().FocusRects().size() == 1;
            driver.Release({da.x + 60, da.y + 40});
        }
    });
    driver.Press(da);
    // The script captures local variables by reference, so it is taken out before they go out of
    // scope.
    SetPassoTrascinamento(nullptr);
    EXPECT_TRUE(spenti_durante) << "the host's other controls are off during the drag";
    EXPECT_TRUE(outline_durante);
    EXPECT_TRUE(driver.App().FocusRects().empty()) << "the outline is gone";
    // 60 pixels to the right and 40 down add 900 and 600 twips. The top left corner stays in
    // place.
    EXPECT_EQ(Rett(*f), (RettangoloTwips{prima.left, prima.top, prima.width + 900, prima.height + 600}));
    EXPECT_EQ(f->forza_resize, 1);
    EXPECT_TRUE(f->testo->Enabled());
    EXPECT_TRUE(z.PicBarraFinestra().Enabled());
    EXPECT_FALSE(spento->Enabled()) << "a control off before the drag stays off";
    EXPECT_EQ(z.ScaleWidth(), prima.width + 900 - 90) << "the frame followed its host";
}

TEST_F(CorniceTest, RightEdgeDragStopsAtTheMinimumWidth) {
    auto f = Carica();
    const RettangoloTwips prima = Rett(*f);
    const gfx::Rect r = f->ScreenRect();
    // One pixel inside the right edge and 200 below the top, well away from the corner, so the
    // drag works on the width alone.
    const gfx::Point da{r.right - 1, r.top + 200};
    int passo = 0;
    SetPassoTrascinamento([&] {
        ++passo;
        // The window is 600 pixels wide, so 500 to the left would leave 100, below the minimum of
        // 300. The 80 pixels downwards are there to show that the height ignores them.
        if (passo == 1) driver.MoveTo({da.x - 500, da.y + 80});
        if (passo == 2) driver.Release({da.x - 500, da.y + 80});
    });
    driver.Press(da);
    SetPassoTrascinamento(nullptr);
    EXPECT_EQ(f->Width(), 300 * 15) << "never narrower than the 300 px minimum";
    EXPECT_EQ(f->Height(), prima.height) << "the right edge changes only the width";
    // Unlike the corner drag, which raises ForzaResize once, a drag of the right edge is expected
    // to leave the counter at zero.
    EXPECT_EQ(f->forza_resize, 0);
    // The figure is compared in twips, 300 * 15 = 4500, the same unit as the width above.
    EXPECT_GE(f->Cornice().DimensioneOrizzontaleMinimaInPixel(), 300 * 15);
}

TEST_F(CorniceTest, AnAbandonedDragRestoresTheHost) {
    // The error thrown in the middle of the drag is shown to the user as a message, and the
    // scripted user needs an answer ready for it.
    user.Answer(vbIgnore);
    auto f = Carica();
    FinestraZEL2001& z = f->Cornice();
    const RettangoloTwips prima = Rett(*f);
    const gfx::Rect r = f->ScreenRect();
    const gfx::Point da{r.right - 3, r.bottom - 3};
    int passo = 0;
    SetPassoTrascinamento([&] {
        ++passo;
        if (passo == 1) driver.MoveTo({da.x + 60, da.y + 40});
        // Thrown from the second pass, when the pointer has already moved and the outline is
        // showing. The frame has to clean up on this path too: outline gone, controls enabled,
        // rectangle unchanged, although no release was seen.
        if (passo == 2) throw VbError(7, "test", "Memoria esaurita");
    });
    driver.Press(da);
    SetPassoTrascinamento(nullptr);
    // The loop ended through the error with the button still down, so it is let go here, after the
    // drag. This late release must not resize the window.
    driver.Release({da.x + 60, da.y + 40});
    EXPECT_TRUE(driver.App().FocusRects().empty());
    EXPECT_EQ(Rett(*f), prima);
    EXPECT_TRUE(f->testo->Enabled());
    EXPECT_TRUE(z.PicBarraFinestra().Enabled());
    EXPECT_EQ(user.showings.size(), 1u) << "the failure is reported once";
}

TEST_F(CorniceTest, DragOnAHostWithManyControlsGivesEveryOneBack) {
    auto f = Carica();
    std::vector<std::shared_ptr<forms::TextBox>> molti;
    // 150 controls on top of the form's own, so that remembering and restoring the enabled states
    // is tried on a long list.
    for (int i = 0; i < 150; ++i) molti.push_back(f->Add<forms::TextBox>("T" + std::to_string(i)));
    const gfx::Rect r = f->ScreenRect();
    const gfx::Point da{r.right - 3, r.bottom - 3};
    int passo = 0;
    bool tutti_spenti = false;
    SetPassoTrascinamento([&] {
        ++passo;
        if (passo == 2) {
            tutti_spenti = std::none_of(molti.begin(), molti.end(), [](auto& t) { return t->Enabled(); });
            // Released where it was pressed, so the size plays no part and the test is about the
            // enabled states alone.
            driver.Release(da);
        }
    });
    driver.Press(da);
    SetPassoTrascinamento(nullptr);
    EXPECT_TRUE(tutti_spenti);
    EXPECT_TRUE(std::all_of(molti.begin(), molti.end(), [](auto& t) { return t->Enabled(); }));
}

TEST_F(CorniceTest, SplitterDragIsHeldBetweenItsLimits) {
    auto f = Carica();
    SplitterZEL2001& s = *f->splitter;
    s.SetVisible(true);
    // Much wider than high, so this is a horizontal bar that travels up and down. It starts at
    // 3000, with limits of 1500 and 4500 for its top edge.
    s.Move(45, 3000, 8910, 90);
    s.SetLimitePosizioneMinima(1500);
    s.SetLimitePosizioneMassima(4500);
    std::int32_t x = -1, y = -1;
    int eventi = 0;
    // The handler records the reported position and does not move the bar, so each of the four
    // drags below starts again from 3000.
    s.EseguitoSpostamento = [&](std::int32_t nx, std::int32_t ny) {
        ++eventi;
        x = nx;
        y = ny;
    };
    // Runs one complete press, move and release with a vertical distance in pixels. The 40 pixels
    // sideways in each drag must leave no trace in the reported x.
    auto trascina = [&](int dy) {
        const gfx::Point da = driver.CenterOf(s);
        int passo = 0;
        bool frame_spenta = false;
        SetPassoTrascinamento([&] {
            ++passo;
            if (passo == 1) driver.MoveTo({da.x + 40, da.y + dy});
            if (passo == 2) {
                // Read during the drag, because the frame is enabled again afterwards, as the last
                // check of the test confirms.
                frame_spenta = !f->Cornice().Enabled();
                driver.Release({da.x + 40, da.y + dy});
            }
        });
        driver.Press(da);
        driver.AdvanceClock(1000);  // the next press is not a double click
        SetPassoTrascinamento(nullptr);
        EXPECT_TRUE(frame_spenta) << "the frame is off during a splitter drag";
    };
    trascina(-200);
    // 200 pixels are 3000 twips, which would take the bar to 0, so it is held at 1500. The
    // reported y is the position plus the bar's own height of 90, giving 1590.
    EXPECT_EQ(y, 1500 + 90) << "the near edge stops at the minimum";
    EXPECT_EQ(x, 45) << "a horizontal bar ignores sideways movement";
    trascina(+300);
    // 3000 + 4500 would be 7500, so the bar is held at 4500 and 4590 is reported. The next drag,
    // of 20 pixels, stays inside the limits and is reported as 3000 + 300 + 90 = 3390.
    EXPECT_EQ(y, 4500 + 90);
    trascina(+20);
    EXPECT_EQ(y, 3000 + 300 + 90);
    trascina(0);
    EXPECT_EQ(y, 3000 + 90) << "a press without moving reports the bar where it is";
    EXPECT_EQ(eventi, 4);
    EXPECT_TRUE(driver.App().FocusRects().empty());
    EXPECT_TRUE(f->Cornice().Enabled());
}

TEST_F(CorniceTest, DisabledSplitterCannotBeDragged) {
    auto f = Carica();
    SplitterZEL2001& s = *f->splitter;
    s.SetVisible(true);
    s.Move(45, 3000, 8910, 90);
    s.SetEnabled(false);
    int eventi = 0;
    s.EseguitoSpostamento = [&](std::int32_t, std::int32_t) { ++eventi; };
    // A plain click is enough here: on an enabled splitter a press without movement already
    // reports a position, as the last drag of the test above shows.
    driver.Click(driver.CenterOf(s));
    EXPECT_EQ(eventi, 0);
}

TEST_F(CorniceTest, StoredPropertiesReadBackAsWritten) {
    auto f = Carica();
    FinestraZEL2001& z = f->Cornice();
    z.SetColoreSfondo(RGB(10, 20, 30));
    z.SetColoreTestoBacchettoneFocus(RGB(125, 144, 163));
    z.SetColoreTestoBacchettoneNoFocus(RGB(1, 2, 3));
    // This value equals the default, so it must be left out of the saved bag, while the values
    // that differ have to survive the round trip.
    z.SetColoreTestataFocus(RGB(0, 0, 78));
    z.SetColoreTestataNoFocus(RGB(200, 0, 0));
    z.SetTipoFinestra(19);
    z.SetSottoTipoFinestra(4);
    z.SetNumPixelDaLasciareLiberiSopra(40);
    z.SetTitoloFinestra("DIZIONARI");
    // An empty sub-title is not the default, which is a single space. It must be stored as such,
    // or the copy would come up with its sub-title band showing.
    z.SetTitoloBacchettone("");
    z.SetTitoloBarraSotto("Suggerimento");
    z.SetMostraBarraSotto(true);
    z.SetMostraBarraFinestra(false);
    z.SetSpessoreBordoInPixel(0);
    z.SetSpessoreBordoAggiuntivoDestroInPixel(15);
    const forms::PropertyBag bag = z.SaveProperties();
    EXPECT_FALSE(bag.Contains("ColoreTestataFocus")) << "a default value is not stored";

    auto g = Nuova("Copia");
    // Set before Load, because the form passes the bag to its frame while it is being designed. A
    // later assignment would not reach the frame.
    g->proprieta_cornice = bag;
    g->Load();
    FinestraZEL2001& y = g->Cornice();
    EXPECT_EQ(y.ColoreSfondo(), ArrotondaPari(RGB(10, 20, 30)));
    EXPECT_EQ(y.ColoreTestoBacchettoneFocus(), ArrotondaPari(RGB(125, 144, 163)));
    EXPECT_EQ(y.ColoreTestoBacchettoneNoFocus(), ArrotondaPari(RGB(1, 2, 3)));
    EXPECT_EQ(y.ColoreTestataNoFocus(), ArrotondaPari(RGB(200, 0, 0)));
    EXPECT_EQ(y.TipoFinestra(), 19);
    EXPECT_EQ(y.SottoTipoFinestra(), 4);
    EXPECT_EQ(y.NumPixelDaLasciareLiberiSopra(), 40);
    EXPECT_EQ(y.TitoloFinestra(), "DIZIONARI");
    EXPECT_EQ(y.TitoloBacchettone(), "");
    EXPECT_FALSE(y.ShpBarraSottotitolo().Visible());
    EXPECT_EQ(y.TitoloBarraSotto(), "Suggerimento");
    EXPECT_TRUE(y.MostraBarraSotto());
    EXPECT_FALSE(y.MostraBarraFinestra());
    EXPECT_EQ(y.SpessoreBordoInPixel(), 0);
    EXPECT_EQ(y.SpessoreBordoAggiuntivoDestroInPixel(), 15);
}

TEST_F(CorniceTest, StateChangesSaveAndRestoreTheHostRectangle) {
    auto f = Carica();
    FinestraZEL2001& z = f->Cornice();
    const RettangoloTwips prima = Rett(*f);
    // Leaving state 0 stores the host's rectangle. The following Move stands for the enlarged
    // size, 1024 by 768 pixels, which must not replace the stored one.
    z.SetStatoFinestra(2);
    f->Move(0, 0, 15360, 11520);
    z.SetStatoFinestra(1);
    // State 1 remembers the state it came from, here 2. Going on to 0 still brings back the
    // rectangle from before the first change, not the enlarged one.
    EXPECT_EQ(z.UltimoStatoFinestraPrimaDiMinimizzare(), 2);
    z.SetStatoFinestra(0);
    EXPECT_EQ(Rett(*f), prima);
    EXPECT_TRUE(z.LblAngoloBordo().Enabled());
    // Passing through states 2 and 0 enabled the corner in the first half of the test. With
    // resizing switched off, neither that round trip nor a new window type may enable it again.
    z.SetAbilitazioneResize(false);
    z.SetStatoFinestra(2);
    z.SetStatoFinestra(0);
    z.SetTipoFinestra(5);
    EXPECT_FALSE(z.LblAngoloBordo().Enabled()) << "frozen until resizing is allowed again";
}

TEST_F(CorniceTest, FocusColoursFollowActivation) {
    auto f = Carica();
    FinestraZEL2001& z = f->Cornice();
    z.SetColoreTestataFocus(RGB(0, 0, 120));
    z.SetColoreTestataNoFocus(RGB(90, 90, 90));
    // Both colours were set beforehand, so each call has to pick the right one. The lower band is
    // checked as well, since it takes the focus colour together with the title.
    z.DeActivate();
    EXPECT_EQ(z.ShpTitoloFinestra().FillColor(), gfx::Rgb(90, 90, 90));
    z.Activate();
    EXPECT_EQ(z.ShpTitoloFinestra().FillColor(), gfx::Rgb(0, 0, 120));
    EXPECT_EQ(z.ShapeBarraSotto().FillColor(), gfx::Rgb(0, 0, 120));
}

// ---- The title and what stands over the title bar -------------------------------------

// The title label's text ends at least 4 pixels before `ostacolo` on the screen.
void FinisceAPrimaDi(const FinestraZEL2001& z, const forms::Control& ostacolo) {
    // The accessor is not const, hence the cast; the label is only read. Text is measured through
    // a one pixel bitmap, because a Dc with the label's font is needed but nothing is drawn.
    forms::Label& l = const_cast<FinestraZEL2001&>(z).LblTitoloFinestra();
    gfx::Bitmap scratch(1, 1);
    gfx::Dc dc(scratch);
    dc.SetFont(l.Font());
    // The end of the text is computed from its measured width and not from the label's right edge,
    // because a label may be wider than what it shows.
    EXPECT_LE(l.ScreenRect().left + dc.MeasureText(l.Caption()).cx + 4, ostacolo.ScreenRect().left) << l.Caption();
}

TEST_F(CorniceTest, ATitleTooLongForTheRoomLeftByTheToolbarEndsInDotsAndComesBackWhole) {
    auto f = Nuova();
    // 6000 twips are 400 pixels, too narrow for the long title beside the toolbar that this window
    // type shows.
    Apri(*f, 2, 2, true, 1500, 1500, 6000, 4500);
    FinestraZEL2001& z = f->Cornice();
    ASSERT_TRUE(z.ToolbarPrincipale().Visible());
    const std::string titolo = "Antologia della Poesia italiana dalle origini al Novecento";
    z.SetTitoloFinestra(titolo);
    driver.Pump();
    EXPECT_EQ(z.TitoloFinestra(), titolo) << "the window's title is still the whole title";
    const std::string mostrato = z.LblTitoloFinestra().Caption();
    // Guarantees at least one character before the three dots, and keeps the substr calls below
    // within range.
    ASSERT_GE(mostrato.size(), 4u);
    EXPECT_EQ(mostrato.substr(mostrato.size() - 3), "...");
    EXPECT_EQ(titolo.rfind(mostrato.substr(0, mostrato.size() - 3), 0), 0u) << "its beginning, shortened: " << mostrato;
    FinisceAPrimaDi(z, z.ToolbarPrincipale());
    // On the screen: the shortened title, and the whole one as the label would draw it
    // under the toolbar.
    z.Refresh();
    driver.Pump();
    driver.App().PaintNow();
    driver.SaveScreenshotNamed("windows-titolo-accorciato");
    // Written straight to the label, past the frame's shortening, to get the overlapping picture
    // for comparison.
    z.LblTitoloFinestra().SetCaption(titolo);
    z.LblTitoloFinestra().Refresh();
    driver.App().PaintNow();
    driver.SaveScreenshotNamed("windows-titolo-intero-sotto-la-toolbar");
    // Wide enough, the whole title shows again.
    f->Move(f->Left(), f->Top(), 15000, 4500);
    driver.Pump();
    EXPECT_EQ(z.LblTitoloFinestra().Caption(), titolo);
    // A short title is never touched.
    f->Move(f->Left(), f->Top(), 6000, 4500);
    z.SetTitoloFinestra("Atlante");
    EXPECT_EQ(z.LblTitoloFinestra().Caption(), "Atlante");
}

// The object atlases put a toolbar of their own over the frame's title bar, left of the
// frame's buttons: the title gives way to it as it comes, grows and goes.
TEST_F(CorniceTest, AToolbarTheWindowPutsOverTheTitleBarShortensTheTitle) {
    auto f = Carica();
    FinestraZEL2001& z = f->Cornice();
    z.SetTitoloFinestra("Atlante della Musica");
    const std::string intero = z.LblTitoloFinestra().Caption();
    EXPECT_EQ(intero, "Atlante della Musica");
    auto barra = z.Add<forms::PictureBox>("ToolbarZel");
    barra->SetVisible(false);
    const gfx::Rect titolo = z.LblTitoloFinestra().ScreenRect();
    // Screen positions are pixels while Move takes twips relative to the frame, so the frame's
    // left is subtracted before multiplying by 15.
    const int sinistra = (titolo.left - z.ScreenRect().left + 40) * 15;  // 40 px into the title
    barra->Move(sinistra, 60, 3000, 22 * 15);
    EXPECT_EQ(z.LblTitoloFinestra().Caption(), intero) << "hidden, it takes no room";
    // No pump in between: the title must be shortened as soon as the control becomes visible, and
    // likewise adapt at once to the moves and the hiding below.
    barra->SetVisible(true);
    EXPECT_NE(z.LblTitoloFinestra().Caption(), intero);
    FinisceAPrimaDi(z, *barra);
    barra->Move(sinistra + 30 * 15, 60);
    FinisceAPrimaDi(z, *barra);
    barra->SetVisible(false);
    EXPECT_EQ(z.LblTitoloFinestra().Caption(), intero);
    // Below the title bar (the client area starts one pixel inside it) nothing is taken.
    barra->Move(0, z.ScaleTop(), 3000, 300);
    barra->SetVisible(true);
    EXPECT_EQ(z.LblTitoloFinestra().Caption(), intero);
}

// ---- Screenshots ----------------------------------------------------------------------

class SchermateTest : public FinestreTest {
protected:
    std::shared_ptr<FrmContenuto> Articolo() {
        auto f = Nuova();
        Apri(*f, 2, 2, true, gPosizioneFinestraLemma.Left, gPosizioneFinestraLemma.Top, gPosizioneFinestraLemma.Width,
             gPosizioneFinestraLemma.Height);
        // The article's text pane, in the client area the frame reports.
        f->testo->SetVisible(false);
        f->pulsante_vai->SetVisible(false);
        auto testo = f->finestra->Add<forms::Label>("Testo");
        testo->SetBackColor(gfx::Rgb(255, 255, 255));
        testo->SetForeColor(gfx::Rgb(0, 0, 0));
        testo->SetWordWrap(true);
        testo->SetFontName("Times New Roman");
        testo->SetFontSize(12);
        testo->SetCaption(
            "GALILEI, Galileo. Matematico, fisico e astronomo (Pisa 1564 - Arcetri 1642). Figlio del musicista "
            "Vincenzo, studiò medicina a Pisa, ma presto si volse alla matematica e alla fisica. Con il "
            "cannocchiale da lui perfezionato osservò i satelliti di Giove, le fasi di Venere e le macchie solari.");
        // The handler is stored in the form itself, so it holds a plain pointer. A shared one
        // would make the form keep itself alive.
        auto* form = f.get();
        // Replaces the handler set by the fixture, so it has to size the frame itself. That comes
        // first, because the client area read afterwards depends on the frame's new size. The pane
        // keeps 60 twips, 4 pixels, free on each side.
        f->Resize = [form, testo] {
            form->finestra->Move(0, 0, form->ScaleWidth(), form->ScaleHeight());
            FinestraZEL2001& z = *form->finestra;
            testo->Move(z.ScaleLeft() + 60, z.ScaleTop() + 60, z.ScaleWidth() - 120, z.ScaleHeight() - 120);
        };
        f->Cornice().SetTitoloFinestra("GALILEI, Galileo");
        // The window was opened under the old handler, so the new one is run once by hand to place
        // the text pane.
        f->Resize();
        f->Cornice().SetTitoloBarraSotto(
            "Un doppio clic su una qualsiasi parola del testo attiva la ricerca in tutta l'Rozuvodazire");
        f->Cornice().SetTitoloBacchettone("  Scienze - Fisica");
        f->Cornice().Refresh();
        f->Cornice().Activate();
        driver.Pump();
        return f;
    }
};

TEST_F(SchermateTest, ArticleWindowNormalMaximisedAndInAnotherDisc) {
    auto f = Articolo();
    FinestraZEL2001& z = f->Cornice();
    EXPECT_EQ(driver.PixelAt(f->ScreenRect().left, f->ScreenRect().top), gfx::Rgb(221, 221, 221))
        << "the light outer border";
    driver.SaveScreenshotNamed("windows-articolo-normale");

    // A tooltip over the copy button.
    driver.MoveTo(driver.CenterOf(*z.ToolbarPrincipale().Pulsante(1)));
    // The tooltip appears after the pointer has rested for a while. The driver's clock is moved on
    // instead of waiting, and the pump lets the timer act.
    driver.AdvanceClock(600);
    driver.Pump();
    EXPECT_TRUE(FrmTooltip::Instance().Visible());
    driver.SaveScreenshotNamed("windows-articolo-tooltip");
    // Takes the pointer off the button so that the tooltip does not stay in the following
    // pictures.
    driver.MoveTo({20, 700});
    driver.Pump();

    MassimizzaFinestra(*f, 2, 2);
    driver.Pump();
    driver.SaveScreenshotNamed("windows-articolo-massimizzato");
    NormalizzaFinestra(*f, 2, 2);

    // The current disc number is a global. The fixture's SetUp sets it back to 1, so later tests
    // are not affected.
    gNumeroCDCorrente = 3;
    ImpostaColoriControllo(z, gColoriCD[3], false);
    driver.Pump();
    EXPECT_EQ(z.ColoreSfondo(), ArrotondaPari(gColoriCD[3].ColoreNeutroFinestre));
    driver.SaveScreenshotNamed("windows-articolo-disco3");
    MassimizzaFinestra(*f, 2, 2);
    driver.Pump();
    driver.SaveScreenshotNamed("windows-articolo-disco3-massimizzato");
}

}  // namespace
}  // namespace vek::test
