/*
 * Checks the progress bar control: its percentage caption, the estimate of the time left, the
 * width of the bar and the colours of its outline. Setting a position drives all of them, and
 * position 0 marks the start from which elapsed time is measured. The virtual clock lets tests
 * move that time by whole seconds, which also fires the control's countdown timer. Outline tests
 * read both the line objects and the pixels on the headless screen.
 */
#include "common/QX_Flood.h"

#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Form.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vek {
namespace {

class QX_FloodTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = display::MakeHeadlessBackend();
        // The raw pointer must be taken before the backend is moved into the application, which
        // owns it from then on. It is good only until Shutdown.
        screen = backend.get();
        forms::Application::Initialize(std::move(backend), std::make_unique<forms::VirtualClock>());
        form = std::make_shared<forms::Form>("FrmAttendere");
        form->Load();
        flood = form->Add<QX_Flood>("QX_Flood1");
        // Sizes are in twips, 15 to a pixel: the control is 332 by 25 pixels. With one pixel of
        // outline on each side, the bar has 4980 - 30 = 4950 twips to fill.
        flood->Move(150, 150, 4980, 375);
        form->Show();
    }
    void TearDown() override { forms::Application::Shutdown(); }

    void Seconds(int s) { forms::Application::Get().AdvanceClock(s * 1000); }
    // SetPosizione writes a clamped value back into its argument. Here that only changes the local
    // copy; tests that care about the written value call the control directly.
    void Set(double p) { flood->SetPosizione(p); }
    // Starts at 0, lets `elapsed` seconds pass, then sets the position.
    void After(int elapsed, double p) {
        // Position 0 restarts the measurement, so `elapsed` counts from here whatever an earlier
        // case did.
        Set(0);
        Seconds(elapsed);
        Set(p);
    }

    // The outline as the screen shows it: the colours at the middle of the left, top,
    // right and bottom edges of the control.
    std::vector<gfx::Color> Contorno() {
        forms::Application::Get().PaintNow();
        const gfx::Rect r = flood->ScreenRect();
        // The right and bottom of the rectangle lie just outside the control, so the last column
        // and row are one less.
        const int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
        return {screen->Front().GetPixel(r.left, my), screen->Front().GetPixel(mx, r.top),
                screen->Front().GetPixel(r.right - 1, my), screen->Front().GetPixel(mx, r.bottom - 1)};
    }

    display::HeadlessBackend* screen = nullptr;
    std::shared_ptr<forms::Form> form;
    std::shared_ptr<QX_Flood> flood;
};

TEST_F(QX_FloodTest, StartsEmptyWithTheDefaults) {
    EXPECT_EQ(flood->TipoControllo(), "FloodZEL");
    EXPECT_EQ(flood->Percentuale(), "0%");
    EXPECT_EQ(flood->MaxValore(), 100);
    EXPECT_EQ(flood->ShpFlood().Width(), 0);
    EXPECT_FALSE(flood->tmrTempoResiduo().Enabled());
    EXPECT_FALSE(flood->Enabled());
}

TEST_F(QX_FloodTest, TheEstimateExtrapolatesFromTheTimeSinceZero) {
    // The time left is elapsed * (100 - percent) / percent, cut to whole seconds. For 10 seconds
    // at 25 % it is 10 * 75 / 25 = 30; for 103 seconds at 45 % it is 125.9, shown as 2 minutes and
    // 5 seconds. Format 2 splits into hours, minutes and seconds, 1 into minutes and seconds, and
    // 0 gives seconds alone, as does the unknown value 7. Minutes are not capped at 59 in format
    // 1, and a count of one takes the singular word.
    const struct {
        int elapsed;
        double position;
        std::int32_t format;
        const char* caption;
    } cases[] = {
        {10, 25, 2, "25% - Tempo residuo stimato: 0 ore 0 minuti e 30 secondi."},
        {103, 45, 2, "45% - Tempo residuo stimato: 0 ore 2 minuti e 5 secondi."},
        {3661, 50, 2, "50% - Tempo residuo stimato: 1 ora 1 minuto e 1 secondo."},
        {6139, 45, 1, "45% - Tempo residuo stimato: 125 minuti e 3 secondi."},
        {61, 50, 1, "50% - Tempo residuo stimato: 1 minuto e 1 secondo."},
        {1, 50, 0, "50% - Tempo residuo stimato: 1 secondo."},
        {20, 50, 7, "50% - Tempo residuo stimato: 20 secondi."},
    };
    for (const auto& c : cases) {
        flood->SetVisualizzaOreMinutiESecondi(c.format);
        After(c.elapsed, c.position);
        EXPECT_EQ(flood->Percentuale(), c.caption) << c.elapsed << " " << c.position;
    }
}

TEST_F(QX_FloodTest, TheEstimateCountsDownOnceASecondAndStopsAtZero) {
    After(2, 50);  // 2 seconds left
    EXPECT_TRUE(flood->tmrTempoResiduo().Enabled());
    Seconds(1);
    EXPECT_EQ(flood->Percentuale(), "50% - Tempo residuo stimato: 0 ore 0 minuti e 1 secondo.");
    // Five seconds pass with only one left, so the estimate has to hold at 0 and not go negative.
    Seconds(5);
    EXPECT_EQ(flood->Percentuale(), "50% - Tempo residuo stimato: 0 ore 0 minuti e 0 secondi.");
    EXPECT_EQ(flood->SecondiResidui(), 0);
}

TEST_F(QX_FloodTest, TheBarFillsFromOnePixelInsideTheOutline) {
    Set(50);
    EXPECT_EQ(flood->ShpFlood().Left(), 15);
    EXPECT_EQ(flood->ShpFlood().Top(), 15);
    // Half of the 4950 twips inside the outline, 2475. At 100 the bar ends at 15 + 4950 = 4965,
    // one pixel short of the control's right edge.
    EXPECT_EQ(flood->ShpFlood().Width(), (4980 - 30) / 2);
    EXPECT_EQ(flood->ShpFlood().Height(), 375 - 30);
    Set(100);
    EXPECT_EQ(flood->ShpFlood().Left() + flood->ShpFlood().Width(), 4980 - 15);
    // A full bar has nothing left to count, so the timer is off.
    EXPECT_FALSE(flood->tmrTempoResiduo().Enabled());
}

TEST_F(QX_FloodTest, PositionsOutsideTheRangeAreClamped) {
    double p = 101;
    flood->SetPosizione(p);
    EXPECT_EQ(p, 100);  // written back
    EXPECT_EQ(flood->Posizione(), 100);
    EXPECT_EQ(flood->Percentuale(), "100% - Tempo residuo stimato: 0 ore 0 minuti e 0 secondi.");
    EXPECT_FALSE(flood->tmrTempoResiduo().Enabled());

    p = 100.5;  // 100 % but kept as it is
    // 100.5 is above the maximum and yet survives, unlike 101. The limit is therefore not a plain
    // comparison with MaxValore, and Posizione can be slightly larger than it.
    flood->SetPosizione(p);
    EXPECT_EQ(p, 100.5);
    EXPECT_EQ(flood->Posizione(), 100.5);

    p = -5;
    flood->SetPosizione(p);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(flood->Posizione(), 0);
    EXPECT_EQ(flood->Percentuale(), "0%");
}

TEST_F(QX_FloodTest, APositionFarBeyondTheMaximumIsAFullBarNotAnOverflow) {
    // Unclamped, this would be ten million times the full width of 4950 twips, far beyond a 32-bit
    // integer. The position has to be limited before the width is worked out.
    double p = 1e9;
    flood->SetPosizione(p);
    EXPECT_EQ(p, 100);
    EXPECT_EQ(flood->ShpFlood().Width(), 4980 - 30);
    EXPECT_EQ(flood->Percentuale().substr(0, 4), "100%");
}

TEST_F(QX_FloodTest, AMaximumOfZeroGivesZeroPercentAndKeepsThePosition) {
    // A maximum of 0 leaves nothing to divide by. The percentage is then 0 and the position is
    // neither clamped nor written back.
    flood->SetMaxValore(0);
    double p = 42;
    flood->SetPosizione(p);
    EXPECT_EQ(p, 42);
    EXPECT_EQ(flood->Posizione(), 42);
    EXPECT_EQ(flood->Percentuale(), "0%");
    EXPECT_EQ(flood->ShpFlood().Width(), 0);
}

TEST_F(QX_FloodTest, ANegativePositionDoesNotRestartTheClock) {
    Set(0);
    Seconds(10);
    // -1 is clamped to 0 but is not a new start. If it restarted the clock, no time would have
    // passed at 25 and the estimate would be 0 instead of 30 seconds.
    Set(-1);
    Set(25);  // 10 seconds since the real start: 30 left
    EXPECT_EQ(flood->Percentuale(), "25% - Tempo residuo stimato: 0 ore 0 minuti e 30 secondi.");
}

TEST_F(QX_FloodTest, TheSameWidthAgainChangesNothingAndTheCountdownGoesOn) {
    After(4, 50);  // 4 left
    Seconds(1);    // 3 left
    // Five seconds have passed since the start, so a fresh estimate at 50 % would jump back up to
    // 5. As the bar does not change, the running countdown stays at 3 and its timer keeps going.
    Set(50.3);     // same bar width
    EXPECT_EQ(flood->Percentuale(), "50% - Tempo residuo stimato: 0 ore 0 minuti e 3 secondi.");
    Seconds(1);
    EXPECT_EQ(flood->Percentuale(), "50% - Tempo residuo stimato: 0 ore 0 minuti e 2 secondi.");
}

TEST_F(QX_FloodTest, ResettingToZeroStopsTheCountdown) {
    After(10, 50);
    Set(0);
    EXPECT_EQ(flood->Percentuale(), "0%");
    EXPECT_FALSE(flood->tmrTempoResiduo().Enabled());
    // Shows that no late tick writes a time back into the caption after the reset.
    Seconds(3);
    EXPECT_EQ(flood->Percentuale(), "0%");
}

TEST_F(QX_FloodTest, AFirstPositionWithoutZeroStartsTheClockThen) {
    // These 100 seconds come before any position and must not count. The clock starts at the first
    // position, so elapsed time is 0 and the estimate is 0 too.
    Seconds(100);
    Set(50);
    EXPECT_EQ(flood->Percentuale(), "50% - Tempo residuo stimato: 0 ore 0 minuti e 0 secondi.");
}

TEST_F(QX_FloodTest, WithoutTheTimeOnlyThePercentageShows) {
    flood->SetMostraTempoResiduo(false);
    After(10, 25);
    EXPECT_EQ(flood->Percentuale(), "25%");
    flood->SetMostraTempoResiduo(true);
    flood->SetStringaDescrittivaTempoResiduo(" / ");
    // Rebuilds the caption with the new text between percentage and time. The start was recorded
    // even while the time was hidden, so 10 seconds at 25 % still give 30.
    flood->RicalcolaTempoResiduoEAggiornaCaption(-1);
    EXPECT_EQ(flood->Percentuale(), "25% / 0 ore 0 minuti e 30 secondi.");
}

TEST_F(QX_FloodTest, AvanzaAndIndietreggiaMoveByOne) {
    // No position has been set before, so the steps count from the starting value of 0.
    flood->Avanza();
    flood->Avanza();
    EXPECT_EQ(flood->Posizione(), 2);
    flood->Indietreggia();
    EXPECT_EQ(flood->Posizione(), 1);
}

TEST_F(QX_FloodTest, TheOutlineIsInsetUntilABorderColourIsGiven) {
    EXPECT_EQ(flood->LinContorno(0).BorderColor(), gfx::Rgb(0, 0, 0));
    EXPECT_EQ(flood->LinContorno(1).BorderColor(), gfx::Rgb(0, 0, 0));
    EXPECT_EQ(flood->LinContorno(2).BorderColor(), gfx::Rgb(255, 255, 255));
    EXPECT_EQ(flood->LinContorno(3).BorderColor(), gfx::Rgb(255, 255, 255));
    flood->SetColoreBordo(gfx::Rgb(1, 2, 3));
    EXPECT_EQ(flood->LinContorno(2).BorderColor(), gfx::Rgb(255, 255, 255));  // not before Refresh
    flood->Refresh();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(flood->LinContorno(i).BorderColor(), gfx::Rgb(1, 2, 3));
}

// The outline is set again only when the size or its colour changed: on the screen it
// stays as first drawn while the bar runs, follows a resize and takes a new colour.
TEST_F(QX_FloodTest, TheOutlineOnTheScreenFollowsTheBarTheSizeAndTheColour) {
    const gfx::Color nero = gfx::Rgb(0, 0, 0), bianco = gfx::Rgb(255, 255, 255), blu = gfx::Rgb(1, 2, 3);
    // The control reaches 150 + 4980 = 5130 twips across and 525 down. On a smaller form its right
    // or bottom edge would be clipped and the pixels read there would not be its own.
    form->Move(0, 0, 6000, 1500);  // the whole control on the form
    flood->SetMaxValore(10);
    flood->Refresh();
    const std::vector<gfx::Color> inset = Contorno();
    EXPECT_EQ(inset[0], nero);
    EXPECT_EQ(inset[1], nero);
    EXPECT_EQ(inset[2], bianco);
    EXPECT_EQ(inset[3], bianco);
    // The positions go up to full and back to empty, so a bar that painted over the outline at
    // either end, or failed to restore it while shrinking, would be noticed.
    for (double p : {1.0, 5.0, 10.0, 3.0, 0.0}) {
        Set(p);
        flood->Refresh();
        EXPECT_EQ(Contorno(), inset) << "at " << p;
    }
    flood->Move(150, 150, 3000, 450);
    Set(5);
    flood->Refresh();
    EXPECT_EQ(Contorno(), inset) << "after a resize";
    // The right and bottom lines sit one pixel, 15 twips, inside the new size.
    EXPECT_EQ(flood->LinContorno(2).X1(), 3000 - 15);
    EXPECT_EQ(flood->LinContorno(3).Y1(), 450 - 15);
    flood->SetColoreBordo(blu);
    flood->Refresh();
    const std::vector<gfx::Color> colorato = Contorno();
    EXPECT_EQ(colorato[0], blu);
    EXPECT_EQ(colorato[1], blu);
    EXPECT_EQ(colorato[2], blu);
    EXPECT_EQ(colorato[3], blu);
    Set(9);
    flood->Refresh();
    EXPECT_EQ(Contorno(), colorato) << "a second use";
    // Colour 0 means that no border colour is given, so it brings back the black and white pair. A
    // uniformly black outline cannot be had by passing plain black.
    flood->SetColoreBordo(0);
    flood->Refresh();
    EXPECT_EQ(Contorno(), inset) << "back to the inset outline";
}

TEST_F(QX_FloodTest, ThePainterGivesItTheDiscsColours) {
    TipoColoriCD c;
    c.ColorePrincipale = RGB(10, 20, 30);
    c.ColoreNeutroFinestre = RGB(178, 180, 166);
    c.ColoreTesto2 = RGB(255, 255, 255);
    // The main colour fills the bar and the second text colour goes to the caption. The neutral
    // window colour serves twice, as background and as border, so the outline blends into the
    // control after Refresh.
    ImpostaColoriOggettoConColoriCD(*flood, c, false);
    EXPECT_EQ(flood->ColoreSfondo(), gfx::Rgb(178, 180, 166));
    EXPECT_EQ(flood->ColoreTesto(), gfx::Rgb(255, 255, 255));
    EXPECT_EQ(flood->ShpFlood().FillColor(), gfx::Rgb(10, 20, 30));
    flood->Refresh();
    EXPECT_EQ(flood->LinContorno(0).BorderColor(), gfx::Rgb(178, 180, 166));
}

}  // namespace
}  // namespace vek
