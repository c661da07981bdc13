// One animated letter: its start, the size cycle, the moves, the bounds and their events,
// the range check of the size index, overflow, and where it prints itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "platform/forms/PictureBox.h"
#include "support/ProgramFixture.h"
#include "update/ClsLettera.h"

namespace vek {
namespace {

// A surface that measures every text at a fixed size and records what it is asked.
class BersaglioFinto : public BersaglioLettera {
public:
    // Odd sizes, so that halving them gives .5 and brings the rounding into play.
    float altezza = 285, larghezza = 135;
    // Kept as a list, so a test sees how often the size was set as well as its value.
    std::vector<float> font_sizes;
    float x = 0, y = 0;
    std::int32_t colore = 0;
    std::vector<std::string> stampe;
    void SetFontSize(float points) override { font_sizes.push_back(points); }
    float TextHeight(const std::string&) override { return altezza; }
    float TextWidth(const std::string&) override { return larghezza; }
    void SetCurrentX(float v) override { x = v; }
    void SetCurrentY(float v) override { y = v; }
    void SetForeColor(std::int32_t c) override { colore = c; }
    void Print(const std::string& testo) override { stampe.push_back(testo); }
};

class ClsLetteraTest : public test::ProgramFixture {};

TEST_F(ClsLetteraTest, ANewLetterStartsAtSizeZeroGrowingOneStepATick) {
    ClsLettera l;
    EXPECT_EQ(l.MaxIndiceFontSize(), 8);
    EXPECT_EQ(l.IndiceFontSize(), 0);
    EXPECT_EQ(l.IncrementoFontSize(), 1);
    EXPECT_EQ(l.PosX(), 0);
    EXPECT_EQ(l.PosY(), 0);
    for (std::int32_t v : {l.PosXCenter(), l.PosYCenter(), l.VelocitaX(), l.VelocitaY(), l.IncrementoVelocitaX(),
                           l.IncrementoVelocitaY(), l.MinPosX(), l.MaxPosX(), l.MinPosY(), l.MaxPosY()}) {
        EXPECT_EQ(v, 0);
    }
    EXPECT_EQ(l.ForeColor(), 0.0);
    EXPECT_EQ(l.Lettera(), "");
    EXPECT_EQ(l.OggettoSuCuiDisegnare(), nullptr);
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(l.FontSizeDaIndice(i), 16 + 32 * i);
}

TEST_F(ClsLetteraTest, TheSizeRunsUpToEightAndBackDownBouncingOnEachEnd) {
    ClsLettera l;
    std::vector<std::int32_t> indici;
    const bool disegna = false;
    // A full cycle is 16 ticks, eight up and eight down. The seventeenth shows the turn at 0.
    for (int i = 0; i < 17; ++i) {
        l.Animate(disegna);
        indici.push_back(l.IndiceFontSize());
    }
    EXPECT_EQ(indici, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1}));
    EXPECT_EQ(l.IncrementoFontSize(), 1);
}

TEST_F(ClsLetteraTest, AnOvershootLandsOnOneOrSevenAndTurnsTheStep) {
    struct Caso {
        std::int32_t indice, passo, indice_dopo, passo_dopo;
    };
    // How far the step goes past the end does not matter: 6 + 4 = 10 lands on 7 and 1 - 2 = -1
    // lands on 1, each with the step's sign turned. A step of 0 leaves both values alone.
    for (Caso c : {Caso{1, -2, 1, 2}, Caso{6, 4, 7, -4}, Caso{0, -1, 1, 1}, Caso{8, 1, 7, -1}, Caso{3, 0, 3, 0}}) {
        ClsLettera l;
        l.SetIndiceFontSize(c.indice);
        l.SetIncrementoFontSize(c.passo);
        l.Animate(false);
        EXPECT_EQ(l.IndiceFontSize(), c.indice_dopo) << c.indice << " by " << c.passo;
        EXPECT_EQ(l.IncrementoFontSize(), c.passo_dopo) << c.indice << " by " << c.passo;
    }
}

TEST_F(ClsLetteraTest, AnIndexOutsideTheTableIsRefusedWithAPlainBox) {
    ClsLettera l;
    l.SetIndiceFontSize(3);
    // A refused value is dropped, not brought to the nearest end, so the index stays at 3.
    for (int v : {-1, 9}) l.SetIndiceFontSize(v);
    EXPECT_EQ(l.IndiceFontSize(), 3);
    ASSERT_EQ(user.showings.size(), 2u);
    EXPECT_EQ(user.showings[0].box, ScriptedMessagePresenter::Showing::Box::Sistema);
    EXPECT_EQ(user.showings[0].richiesta.messaggio, "errato parametro IndiceFontSize -1");
    EXPECT_EQ(user.showings[0].richiesta.tipo_msg_box, vbOKOnly);
    EXPECT_EQ(user.showings[1].richiesta.messaggio, "errato parametro IndiceFontSize 9");
    l.SetIndiceFontSize(0);
    EXPECT_EQ(l.IndiceFontSize(), 0);
    l.SetIndiceFontSize(8);
    EXPECT_EQ(l.IndiceFontSize(), 8);
    EXPECT_EQ(user.showings.size(), 2u);
    EXPECT_EQ(Log().find("Errore"), std::string::npos) << "no failure is reported";
}

TEST_F(ClsLetteraTest, ACentrePastItsBoundStaysThereAndRaisesTheEventAtEveryTick) {
    ClsLettera l;
    l.SetIncrementoFontSize(0);
    l.SetPosXCenter(100);
    l.SetVelocitaX(50);
    l.SetMinPosX(0);
    l.SetMaxPosX(120);
    int x = 0, y = 0;
    l.RaggiuntoLimiteX = [&] { ++x; };
    l.RaggiuntoLimiteY = [&] { ++y; };
    l.Animate(false);
    EXPECT_EQ(l.PosXCenter(), 120);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(l.VelocitaX(), 50) << "the bound does not turn the letter";
    // The speed is still 50, so the centre goes to 170, is put back on 120 and raises the event
    // again. Turning the letter is up to whoever handles the event.
    l.Animate(false);
    EXPECT_EQ(l.PosXCenter(), 120);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 0);
}

TEST_F(ClsLetteraTest, CrossedBoundsPutTheCentreOnTheMinimumWithTwoEvents) {
    ClsLettera l;
    l.SetPosXCenter(100);
    l.SetVelocitaX(50);
    l.SetMinPosX(500);
    l.SetMaxPosX(120);
    int x = 0;
    l.RaggiuntoLimiteX = [&] { ++x; };
    // The centre moves to 150, the maximum brings it down to 120, and the minimum then lifts it to
    // 500. The end value shows that the maximum is tested first.
    l.Animate(false);
    EXPECT_EQ(l.PosXCenter(), 500);
    EXPECT_EQ(x, 2);
}

TEST_F(ClsLetteraTest, WithoutVelocityNoBoundIsTested) {
    ClsLettera l;
    // Already below its minimum, yet left there: the bounds of an axis are looked at only when the
    // letter moves along it.
    l.SetPosYCenter(-400);
    l.SetMinPosY(0);
    l.SetMaxPosY(100);
    int y = 0;
    l.RaggiuntoLimiteY = [&] { ++y; };
    l.Animate(false);
    EXPECT_EQ(l.PosYCenter(), -400);
    EXPECT_EQ(y, 0);
}

TEST_F(ClsLetteraTest, AccelerationAddsToTheVelocityBeforeTheMove) {
    ClsLettera l;
    l.SetIncrementoVelocitaY(15);
    // The bounds start at 0, so without this the first move would be put straight back to 0.
    l.SetMaxPosY(100000);
    std::vector<std::int32_t> velocita, centri;
    for (int i = 0; i < 3; ++i) {
        l.Animate(false);
        velocita.push_back(l.VelocitaY());
        centri.push_back(l.PosYCenter());
    }
    EXPECT_EQ(velocita, (std::vector<std::int32_t>{15, 30, 45}));
    EXPECT_EQ(centri, (std::vector<std::int32_t>{15, 45, 90}));
}

TEST_F(ClsLetteraTest, ShowPrintsTheLetterCentredWithHalvesRoundedToEven) {
    ClsLettera l;
    auto b = std::make_shared<BersaglioFinto>();
    l.SetOggettoSuCuiDisegnare(b);
    l.SetLettera("A");
    l.SetPosXCenter(1000);
    l.SetPosYCenter(500);
    // Colours are rounded to even as well: 255.5 becomes 256.
    l.SetForeColor(255.5);
    l.SetIndiceFontSize(4);
    l.Show();
    // Half of 285 is 142.5, which goes to 142; half of 135 is 67.5, which goes to 68.
    EXPECT_EQ(b->x, 932.0f);
    // The print position is the centre less the rounded half: 500 - 142 = 358 down, and 1000 - 68
    // = 932 across.
    EXPECT_EQ(b->y, 358.0f);
    EXPECT_EQ(b->font_sizes, (std::vector<float>{144}));
    EXPECT_EQ(b->colore, 256);
    EXPECT_EQ(b->stampe, (std::vector<std::string>{"A"}));
}

TEST_F(ClsLetteraTest, AnimateDrawsOnlyWhenAskedAndShowWithoutATargetDoesNothing) {
    ClsLettera l;
    l.SetLettera("B");
    l.Show();
    // Asked to draw with no target set: the letter must still animate, and without a box.
    l.Animate(true);
    auto b = std::make_shared<BersaglioFinto>();
    l.SetOggettoSuCuiDisegnare(b);
    l.SetVelocitaX(10);
    l.SetMaxPosX(1000);
    l.Animate(false);
    EXPECT_EQ(l.PosXCenter(), 10);
    EXPECT_TRUE(b->stampe.empty());
    l.Animate(true);
    EXPECT_EQ(b->stampe.size(), 1u);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(ClsLetteraTest, AnOverflowIsAFailureOfTheOperation) {
    user.Answer(6);  // go on after it
    ClsLettera l;
    l.SetIncrementoFontSize(0);
    l.SetPosXCenter(std::numeric_limits<std::int32_t>::max() - 5);
    l.SetVelocitaX(10);
    // The bound is as high as it can be, so the sum of centre and speed fails by itself and not
    // through the limit.
    l.SetMaxPosX(std::numeric_limits<std::int32_t>::max());
    l.Animate(false);
    EXPECT_EQ(l.PosXCenter(), std::numeric_limits<std::int32_t>::max() - 5) << "the centre is kept";
    // 6 is Visual Basic's overflow error. It is logged against Animate, the routine the failure
    // stopped, and the centre keeps the value from before the move.
    EXPECT_NE(Log().find("Routine: <Animate> - Errore: <6>"), std::string::npos) << Log();
}

TEST_F(ClsLetteraTest, DrawsOnAPictureBoxInItsFont) {
    testsupport::HeadlessDriver driver;
    auto form = std::make_shared<forms::Form>("F");
    form->Load();
    form->SetBounds({0, 0, 400, 300});
    auto pic = form->Add<forms::PictureBox>("Pic");
    pic->SetBounds({0, 0, 400, 300});
    pic->SetAutoRedraw(true);
    pic->SetBackColor(gfx::Rgb(255, 255, 255));
    pic->SetFontName("Arial");
    form->Show();
    ClsLettera l;
    l.SetOggettoSuCuiDisegnare(BersaglioSuCanvas(pic));
    l.SetLettera("W");
    l.SetIndiceFontSize(1);
    l.SetForeColor(gfx::Rgb(255, 0, 0));
    // Twips again, at 15 to a pixel: 3000 and 2250 are the point 200, 150.
    l.SetPosXCenter(3000);
    l.SetPosYCenter(2250);
    l.Show();
    driver.Pump();
    // The letter covers the centre of the box (200, 150) in red.
    int rossi = 0;
    for (int y = 120; y < 180; ++y)
        for (int x = 170; x < 230; ++x) rossi += driver.PixelAt(x, y) == gfx::Rgb(255, 0, 0);
    EXPECT_GT(rossi, 50);
    // Index 1 stands for 16 + 32 = 48 points, and the box keeps that size after the letter is
    // drawn.
    EXPECT_EQ(pic->Font().size, 48);
}

}  // namespace
}  // namespace vek
