// The drawn buttons under a double click and under presses of the other mouse buttons: a
// double click acts once, alone or in a toolbar; a right press leaves a toolbar's hover
// running, so leaving the button still ends it.
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"

namespace vek::controls {
namespace {

using test::ControlsTest;

// Stand-alone clicks are counted in click_solo, toolbar events kept by button index in click_barra
// and mosse. GoogleTest builds a new fixture for each test, so the records start empty.
class PulsantiDoppioClicTest : public ControlsTest {
protected:
    std::shared_ptr<PulsanteZel2001> Solo(std::int32_t tipo, int x) {
        auto b = Place(std::make_shared<PulsanteZel2001>(), "Pulsante", x, 40);
        b->SetGestioneDirettaMouse(true);
        b->SetTipoPulsante(tipo);
        b->Click = [this] { ++click_solo; };
        Settle();
        return b;
    }
    // Two buttons of the given kind, 19 x 18 pixels, 1 apart.
    std::shared_ptr<ToolbarZel2001> Barra(std::int32_t tipo) {
        auto t = Place(std::make_shared<ToolbarZel2001>(), "ToolbarZel", 50, 200);
        // Sizes and buttons are set with automatic refresh off, then laid out by the one Refresh
        // below. The handlers come after it, so the records hold nothing from the setup.
        t->SetAutoRefresh(false);
        t->SetLarghezzaPulsantiInPixel(19);
        t->SetAltezzaPulsantiInPixel(18);
        t->SetDistanzaTraIPulsantiInPixel(1);
        t->AddButton(1, 4, tipo, 1, "Uno");
        t->AddButton(2, 4, tipo, 2, "Due");
        t->SetAutoRefresh(true);
        t->Refresh();
        t->ButtonClick = [this](int index) { click_barra.push_back(index); };
        t->MouseMoveEx = [this](int, int, double, double, int index) { mosse.push_back(index); };
        Settle();
        return t;
    }

    int click_solo = 0;
    std::vector<int> click_barra;
    std::vector<int> mosse;
};

TEST_F(PulsantiDoppioClicTest, AStandAloneButtonActsOnceOnADoubleClick) {
    struct Caso {
        std::int32_t tipo;
        std::int32_t stato_dopo;
    } casi[] = {
        {kPulsantePush, 0},    // released by the first release, not pressed again
        {kPulsanteToggle, 2},  // pressed by the first press, not released by the second
    };
    int x = 40;
    for (const Caso& c : casi) {
        auto b = Solo(c.tipo, x);
        // The first button stays on the form, so the second goes beside it, at x 140 instead of
        // 40.
        x += 100;
        // Both buttons raise the same counter, so it restarts for each case.
        click_solo = 0;
        driver.DoubleClick(Centre(*b));
        EXPECT_EQ(click_solo, 1) << c.tipo;
        // The pointer still rests on the button, so a released one may read 1 (highlighted)
        // instead of 0. Both count as up here: a push button at 1 passes as 0, while a toggle has
        // to read exactly 2.
        EXPECT_EQ(b->stato() == 1 ? 0 : b->stato(), c.stato_dopo) << c.tipo;
        // Moving away and letting a second pass keeps the next case's presses from joining this
        // double click.
        driver.MoveTo({600, 400});
        driver.AdvanceClock(1000);
    }
}

TEST_F(PulsantiDoppioClicTest, AToolbarButtonActsOnceOnADoubleClick) {
    auto t = Barra(kPulsanteToggle);
    driver.DoubleClick(Centre(*t->Pulsante(1)));
    EXPECT_EQ(click_barra, std::vector<int>{1});
    EXPECT_EQ(t->Pulsante(1)->stato(), 2) << "the toggle stays pressed";
    // A later, separate press releases it as usual.
    driver.AdvanceClock(1000);
    driver.Click(Centre(*t->Pulsante(1)));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(click_barra, (std::vector<int>{1, 1}));
    EXPECT_NE(t->Pulsante(1)->stato(), 2);
}

TEST_F(PulsantiDoppioClicTest, LeavingAToolbarButtonWithTheRightButtonDownEndsTheHover) {
    auto t = Barra(kPulsantePush);
    const gfx::Point sopra = Centre(*t->Pulsante(1));
    driver.MoveTo(sopra);
    ASSERT_EQ(t->Pulsante(1)->stato(), 1);
    ASSERT_EQ(t->PulsanteCorrente(), 1);
    driver.Press(sopra, forms::vbRightButton);
    EXPECT_EQ(t->Pulsante(1)->stato(), 1) << "a right press changes no state";
    // Drops the reports of the approach, so what follows is due to the departure alone.
    mosse.clear();
    const gfx::Point fuori{sopra.x, sopra.y + 100};
    driver.MoveTo(fuori);
    EXPECT_EQ(t->Pulsante(1)->stato(), 0) << "the highlight goes with the pointer";
    EXPECT_EQ(t->PulsanteCorrente(), 0);
    // Leaving reports the index of the button left, 1, although PulsanteCorrente is already 0.
    EXPECT_EQ(mosse, std::vector<int>{1}) << "the owner hears the hover end";
    driver.Release(fuori, forms::vbRightButton);
    EXPECT_EQ(t->Pulsante(1)->stato(), 0);
    EXPECT_EQ(mosse, std::vector<int>{1}) << "once";
    EXPECT_TRUE(click_barra.empty());
}

TEST_F(PulsantiDoppioClicTest, WithTheRightButtonDownTheHighlightFollowsThePointerAcrossTheToolbar) {
    auto t = Barra(kPulsantePush);
    const gfx::Point primo = Centre(*t->Pulsante(1));
    const gfx::Point secondo = Centre(*t->Pulsante(2));
    driver.MoveTo(primo);
    driver.Press(primo, forms::vbRightButton);
    mosse.clear();
    driver.MoveTo(secondo);
    EXPECT_EQ(t->Pulsante(1)->stato(), 0);
    EXPECT_EQ(t->Pulsante(2)->stato(), 1);
    EXPECT_EQ(t->PulsanteCorrente(), 2);
    // Crossing from one button to the next gives a single report, for the button entered; the end
    // of the hover on button 1 is not told separately.
    EXPECT_EQ(mosse, std::vector<int>{2});
    driver.Release(secondo, forms::vbRightButton);
    EXPECT_TRUE(click_barra.empty());
}

// Counterpart of the right press: here PulsanteCorrente drops to 0 at the press, with the pointer
// still on the button, and the toggle shows its pressed state 2 instead of the highlight.
TEST_F(PulsantiDoppioClicTest, ALeftPressStillEndsTheHoverLeavingTheHighlight) {
    auto t = Barra(kPulsanteToggle);
    const gfx::Point sopra = Centre(*t->Pulsante(1));
    driver.MoveTo(sopra);
    driver.Press(sopra);
    EXPECT_EQ(t->PulsanteCorrente(), 0);
    EXPECT_EQ(t->Pulsante(1)->stato(), 2);
}

}  // namespace
}  // namespace vek::controls
