// The tooltip window's sizing, wrapping, colours and its going away under the pointer.
#include "common/FrmTooltip.h"

#include "HeadlessDriver.h"
#include "common/CodaUnload.h"
#include "common/ColoriCD.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "shell/FrmPrincipale.h"
#include "startup/StartupGlobals.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// Each test works on the one shared FrmTooltip instance, so what a test leaves loaded or queued
// would reach the next one. The driver is a member and is destroyed only after TearDown, so the
// queue is emptied while the forms layer still exists.
class FrmTooltipTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tooltip takes its background from the current disc's record, so the number and
        // record 2 are both set before a load.
        gNumeroCDCorrente = 2;
        gColoriCD[2].ColoreSfondo1 = RGB(255, 255, 225);
    }
    void TearDown() override {
        // The slots and their count are globals describing one queue, so they are cleared
        // together.
        for (auto& slot : gCodaUnloadForm) slot.reset();
        gNumFormInCodaUnload = 0;
    }
    FrmTooltip& Tip() { return FrmTooltip::Instance(); }
    int Tpp() { return driver.App().TwipsPerPixel(); }
    // A fresh tooltip for `text`, as the drivers build one.
    void Nuovo(const std::string& text, bool abilitato, int left_twips = 0) {
        // A loaded window keeps its size when the text changes, so the old one is unloaded to have
        // it measured afresh. The position goes in before the text, because the right-edge test
        // expects the window already corrected when this helper returns.
        if (Tip().IsLoaded()) Tip().Unload();
        Tip().Move(left_twips, 0);
        Tip().SetAbilitato(abilitato);
        Tip().SetMyToolTipString(text);
    }

    testsupport::HeadlessDriver driver;
};

TEST_F(FrmTooltipTest, TextIsStoredWithOneBlankEachSide) {
    Nuovo("  Chiudi  ", true);
    EXPECT_EQ(Tip().MyToolTipString(), " Chiudi ");
    EXPECT_EQ(Tip().lblToolTip().Caption(), " Chiudi ");
}

TEST_F(FrmTooltipTest, WindowIsTheLabelPlusAOnePixelFrame) {
    // The empty text is stored as two blanks, which is why the label still has a width.
    for (const std::string text : {"", "Chiudi", "Vai alla pagina successiva"}) {
        Nuovo(text, true);
        forms::Label& l = Tip().lblToolTip();
        EXPECT_EQ(l.Left(), Tpp()) << text;
        EXPECT_EQ(l.Top(), Tpp()) << text;
        EXPECT_EQ(Tip().Width(), l.Width() + 2 * Tpp()) << text;
        EXPECT_EQ(Tip().Height(), l.Height() + 2 * Tpp()) << text;
        EXPECT_GT(l.Width(), 0) << "two blanks still take room";
    }
}

TEST_F(FrmTooltipTest, ColoursFollowAbilitatoAtTheNextLoad) {
    const struct {
        bool abilitato;
        gfx::Color testo;
    } cases[] = {{true, gfx::Rgb(0, 0, 0)}, {false, gfx::Rgb(125, 144, 163)}};
    for (const auto& c : cases) {
        Nuovo("Testo", c.abilitato);
        EXPECT_EQ(Tip().lblToolTip().ForeColor(), c.testo);
        EXPECT_EQ(Tip().lblToolTip().BackColor(), gfx::Rgb(255, 255, 225)) << "the disc's first background";
        EXPECT_EQ(Tip().BackColor(), gfx::Rgb(0, 0, 0)) << "the frame";
    }
    // The loop ends with a window loaded as disabled, so black text here can only come from the
    // setter.
    Tip().SetAbilitato(true);  // a loaded window is recoloured at once
    EXPECT_EQ(Tip().lblToolTip().ForeColor(), gfx::Rgb(0, 0, 0));
}

TEST_F(FrmTooltipTest, TextWiderThanTheScreenWrapsInAWindowTwentyPixelsNarrower) {
    std::string text;
    // Sixty words, parola0 to parola59, make 530 characters with their blanks.
    for (int i = 0; i < 60; ++i) text += "parola" + std::to_string(i) + " ";
    // What the label measures on one line.
    Nuovo(text, true);
    forms::Label& l = Tip().lblToolTip();
    const int screen = 1024 * Tpp();
    EXPECT_EQ(Tip().Width(), screen - 20 * Tpp());
    EXPECT_TRUE(l.WordWrap());
    EXPECT_FALSE(l.AutoSize());
    EXPECT_EQ(l.Width(), Tip().ScaleWidth() - 2 * Tpp());
    EXPECT_GT(l.Lines().size(), 1u);
    EXPECT_LE(Tip().Left() + Tip().Width(), screen);
    // As many single-line heights as the ratio's whole part plus one.
    const int one_line_width = static_cast<int>(Tip().TextWidth(" " + TrimSpazi(text) + " "));
    // A one-letter tooltip cannot wrap, so its label gives the height of a single line.
    Nuovo("x", true);
    const int one_line_height = Tip().lblToolTip().Height();
    // The division drops the remainder: a text of 2500 pixels against 1004 gives 2 + 1 = 3 lines.
    const int righe = one_line_width / (screen - 20 * Tpp()) + 1;
    EXPECT_GE(righe, 3);
    Nuovo(text, true);
    EXPECT_EQ(Tip().Height(), one_line_height * righe + 2 * Tpp());
}

TEST_F(FrmTooltipTest, ATooltipPastTheRightEdgeEndsAtIt) {
    const int screen = 1024 * Tpp();
    // Starting at pixel 1014 leaves 10 pixels of room, so the window must be shifted left.
    Nuovo("Vai avanti", true, screen - 10 * Tpp());
    EXPECT_EQ(Tip().Left() + Tip().Width(), screen);
    Nuovo("Vai avanti", true, 100 * Tpp());
    EXPECT_EQ(Tip().Left(), 100 * Tpp());
}

TEST_F(FrmTooltipTest, WritingWhileLoadedChangesOnlyTheText) {
    Nuovo("Corto", true);
    const int width = Tip().Width();
    Tip().SetMyToolTipString("Un testo molto più lungo di prima");
    EXPECT_EQ(Tip().Width(), width);
    EXPECT_EQ(Tip().lblToolTip().Caption(), " Un testo molto più lungo di prima ");
}

TEST_F(FrmTooltipTest, PointerOnTheTooltipMakesItGoAtTheNextDrain) {
    FrmPrincipale::Instance().Show();
    Nuovo("Chiudi", true, 200 * Tpp());
    Tip().Move(200 * Tpp(), 200 * Tpp());
    Tip().ShowNoActivate();
    driver.Pump();
    driver.MoveTo(driver.CenterOf(Tip()));
    EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(Tip()));
    // Moving the pointer only queues the window; it is unloaded once the clock runs on, hence the
    // check of the queue before this step.
    driver.AdvanceClock(10);
    EXPECT_FALSE(Tip().IsLoaded());
}

}  // namespace
}  // namespace vek
