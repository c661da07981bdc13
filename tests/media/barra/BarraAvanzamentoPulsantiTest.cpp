// The seek bar's Play and Pause buttons: their set-up from the strip, and the pair rule
// (at most one pressed; a press on the released one raises its event once).
#include <gtest/gtest.h>

#include <functional>

#include "BarraFixture.h"

namespace vek::media {
namespace {

using test::BarraTest;
using test::ColoreCella;

// Every test here works on a bar from Barra(), whose handlers append the name of each event to
// eventi. A button's stato() reads 0 when it is released and 2 when it is pressed.
class PulsantiTest : public BarraTest {
protected:
    // Clicks a button and takes the pointer away, so no hover is left on either button.
    void Premi(controls::PulsanteZel2001& p, int button = forms::vbLeftButton) {
        driver.Click(testsupport::HeadlessDriver::CenterOf(p), button);
        // The bar starts at pixel (20, 40) and is 305 x 16 pixels, so (600, 400) is still on the
        // 640 x 480 form but well clear of both buttons.
        driver.MoveTo({600, 400});
        driver.Pump();
    }
};

TEST_F(PulsantiTest, TheStripSetsUpTwoSixteenPixelButtons) {
    auto b = Barra();
    EXPECT_EQ(b->PicturePulsanti(), strip.get());
    EXPECT_EQ(b->LarghezzaCellaInPixel(), 10);
    EXPECT_EQ(b->AltezzaCellaInPixel(), 10);
    struct Atteso {
        controls::PulsanteZel2001* p;
        std::int32_t colonna;
        const char* tooltip;
    } attesi[] = {{&b->PulsantePlay(), 9, "Play"}, {&b->PulsantePause(), 10, "Pausa"}};
    for (const Atteso& a : attesi) {
        EXPECT_EQ(a.p->LarghezzaInPixel(), 16) << a.tooltip;
        EXPECT_EQ(a.p->AltezzaInPixel(), 16) << a.tooltip;
        // Width() is in twips: 16 pixels at 15 twips each are 240. The 16 pixels are the 10-pixel
        // cell with a 3-pixel border on either side.
        EXPECT_EQ(a.p->Width(), 240) << a.tooltip;
        EXPECT_EQ(a.p->LarghezzaBitmapPulsanteInPixel(), 10) << a.tooltip;
        EXPECT_EQ(a.p->AltezzaBitmapPulsanteInPixel(), 10) << a.tooltip;
        // Columns count from 1: Striscia paints column c at pixel (c - 1) * 10, so the Play cell
        // begins at pixel 80 and the Pause cell at 90.
        EXPECT_EQ(a.p->NumPulsanteInBitmapDaDestra(), a.colonna) << a.tooltip;
        EXPECT_EQ(a.p->ToolTip(), std::string(a.tooltip));
        EXPECT_TRUE(a.p->GestioneDirettaMouse()) << a.tooltip;
        EXPECT_EQ(a.p->TipoPulsante(), 2) << a.tooltip;
        EXPECT_EQ(a.p->CodiceGruppo(), 1) << a.tooltip;
        EXPECT_TRUE(a.p->AutoRefresh()) << a.tooltip;
        EXPECT_EQ(a.p->PictureBoxContenentePulsanti(), strip.get()) << a.tooltip;
    }
    // Play at the left end, Pause at the right end.
    EXPECT_EQ(b->PulsantePlay().Left(), 0);
    EXPECT_EQ(b->PulsantePause().Left(), kLarghezzaPlayer - 240);
}

TEST_F(PulsantiTest, EachButtonPaintsItsStripCellInTheRowOfItsState) {
    auto b = Barra();
    const auto cella = [&](controls::PulsanteZel2001& p) {
        const gfx::Point o = p.ScreenOrigin();
        // The 5 leads to the middle of the 10-pixel cell. One pixel is enough to tell both column
        // and row, because each cell has a single colour: cell (9, 2) is RGB(190, 120, 130).
        return driver.PixelAt(o.x + 3 + 5, o.y + 3 + 5);  // inside the 3-pixel border
    };
    EXPECT_EQ(cella(b->PulsantePlay()), ColoreCella(9, 0));
    EXPECT_EQ(cella(b->PulsantePause()), ColoreCella(10, 0));
    b->PlayAvanzamento();
    driver.Pump();
    EXPECT_EQ(cella(b->PulsantePlay()), ColoreCella(9, 2));
    EXPECT_EQ(cella(b->PulsantePause()), ColoreCella(10, 0));
    // This also releases Play for the hover check at the end, which expects row 1 of a released
    // button.
    b->StopAvanzamento();
    driver.Pump();
    EXPECT_EQ(cella(b->PulsantePlay()), ColoreCella(9, 0));
    EXPECT_EQ(cella(b->PulsantePause()), ColoreCella(10, 2));
    // The pointer over the released Play button shows its row 1.
    driver.MoveTo(testsupport::HeadlessDriver::CenterOf(b->PulsantePlay()));
    driver.Pump();
    EXPECT_EQ(cella(b->PulsantePlay()), ColoreCella(9, 1));
}

TEST_F(PulsantiTest, AtMostOneButtonIsPressedAndEachEffectivePressIsReportedOnce) {
    enum Azione { Play, Pause, PlayDestro, PlayAvanzamento, StopAvanzamento };
    struct Case {
        const char* what;
        std::vector<Azione> azioni;
        // Expected stato() of the two buttons. Both are 0 in the fresh and right-press cases: the
        // pair may have no button pressed at all.
        std::int32_t play, pause;
        // Expected events in order, as Eventi() joins them. PlayAvanzamento and StopAvanzamento
        // change the pair without an event, so {PlayAvanzamento, Pause} leaves PremutoPause alone.
        const char* eventi;
    } cases[] = {
        {"fresh", {}, 0, 0, ""},
        {"Play from fresh", {Play}, 2, 0, "PremutoPlay"},
        {"Play twice", {Play, Play}, 2, 0, "PremutoPlay"},
        {"Play in the stopped state", {StopAvanzamento, Play}, 2, 0, "PremutoPlay"},
        {"Pause while playing", {PlayAvanzamento, Pause}, 0, 2, "PremutoPause"},
        {"Pause twice", {Pause, Pause}, 0, 2, "PremutoPause"},
        {"back and forth", {Play, Pause, Play}, 2, 0, "PremutoPlay, PremutoPause, PremutoPlay"},
        {"PlayAvanzamento while playing", {Play, PlayAvanzamento}, 2, 0, "PremutoPlay"},
        {"StopAvanzamento from fresh", {StopAvanzamento}, 0, 2, ""},
        {"PlayAvanzamento after StopAvanzamento", {StopAvanzamento, PlayAvanzamento}, 2, 0, ""},
        {"a right press on Play", {PlayDestro}, 0, 0, ""},
    };
    for (const Case& c : cases) {
        auto b = Barra();
        // The list belongs to the fixture and outlives each bar, so the events of the previous
        // case have to go first.
        eventi.clear();
        for (Azione a : c.azioni) {
            switch (a) {
                case Play: Premi(b->PulsantePlay()); break;
                case Pause: Premi(b->PulsantePause()); break;
                case PlayDestro: Premi(b->PulsantePlay(), forms::vbRightButton); break;
                case PlayAvanzamento: b->PlayAvanzamento(); break;
                case StopAvanzamento: b->StopAvanzamento(); break;
            }
        }
        EXPECT_EQ(b->PulsantePlay().stato(), c.play) << c.what;
        EXPECT_EQ(b->PulsantePause().stato(), c.pause) << c.what;
        EXPECT_EQ(Eventi(), c.eventi) << c.what;
        // Each case puts its bar at the same pixel (20, 40), so the old bar must leave the form
        // before the next one is clicked there.
        form->RemoveChild(*b);
    }
}

TEST_F(PulsantiTest, TheHostHearsOfAPressWithTheOtherButtonAlreadyReleased) {
    auto b = Barra();
    b->PlayAvanzamento();
    // -1 is neither state, so the checks fail if the handler never runs.
    std::int32_t play_nel_gestore = -1;
    std::int32_t pause_nel_gestore = -1;
    // This replaces the recording handler from Barra(), so the press leaves no entry in eventi.
    b->PremutoPause = [&] {
        play_nel_gestore = b->PulsantePlay().stato();
        pause_nel_gestore = b->PulsantePause().stato();
        // A player that cannot stop shows the playing state again from its handler.
        b->PlayAvanzamento();
    };
    Premi(b->PulsantePause());
    EXPECT_EQ(play_nel_gestore, 0);
    EXPECT_EQ(pause_nel_gestore, 2);
    // The call made inside the handler has to win: the press may not write its own state again
    // after the event returns.
    EXPECT_EQ(b->PulsantePlay().stato(), 2);
    EXPECT_EQ(b->PulsantePause().stato(), 0);
}

TEST_F(PulsantiTest, ShowingTheStateAlreadyShownRepaintsNeitherButton) {
    auto b = Barra();
    b->PlayAvanzamento();
    // The counts are read after the first PlayAvanzamento, so the repaint that presses Play is not
    // part of the comparison.
    const int play = b->PulsantePlay().RepaintCount();
    const int pause = b->PulsantePause().RepaintCount();
    b->PlayAvanzamento();
    EXPECT_EQ(b->PulsantePlay().RepaintCount(), play);
    EXPECT_EQ(b->PulsantePause().RepaintCount(), pause);
    b->StopAvanzamento();
    // A real change costs one repaint for each button: Play is released and Pause is pressed.
    EXPECT_EQ(b->PulsantePlay().RepaintCount(), play + 1);
    EXPECT_EQ(b->PulsantePause().RepaintCount(), pause + 1);
    EXPECT_TRUE(eventi.empty()) << Eventi();
}

TEST_F(PulsantiTest, APressOnAButtonIsNotASeek) {
    auto b = Barra();
    Premi(b->PulsantePlay());
    Premi(b->PulsantePause());
    EXPECT_EQ(Eventi(), "PremutoPlay, PremutoPause");
    // 1 is the Value from Barra(). A left release on the bar itself, off the knob, would set a new
    // Value and raise UserScrollTerminato, so a button's click must not reach the bar.
    EXPECT_EQ(b->Value(), 1);
}

}  // namespace
}  // namespace vek::media
