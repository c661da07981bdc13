// Dragging the seek bar's knob with the mouse: the worked example of a 4575-twip bar with
// Max 32768, presses on and off the knob, the buttons that count, and the bars whose knob
// has no travel.
#include <gtest/gtest.h>

#include "BarraFixture.h"

namespace vek::media {
namespace {

using test::BarraTest;

class TrascinamentoTest : public BarraTest {
protected:
    // The worked example: Max 32768, Value 16384, knob at 2235 twips.
    std::shared_ptr<BarraAvanzamentoZEL2> Esempio() {
        auto b = Barra();
        b->SetMax(32768);
        b->SetValue(16384);
        driver.Pump();
        eventi.clear();
        return b;
    }
    gfx::Point P(const BarraAvanzamentoZEL2& b, int x_twips, int y_twips = 120) { return Punto(b, x_twips, y_twips); }
};

TEST_F(TrascinamentoTest, TheWorkedExample) {
    auto b = Esempio();
    EXPECT_EQ(b->ShpGadgetScroll().Left(), 2235);
    driver.Press(P(*b, 2295));
    EXPECT_TRUE(b->TrascinamentoInCorso());
    EXPECT_EQ(b->OffsetPresaX(), 300);
    // Let go where it was taken: one pixel of travel further on.
    driver.Release(P(*b, 2295));
    EXPECT_FALSE(b->TrascinamentoInCorso());
    EXPECT_EQ(Eventi(), "UserScrollTerminato 16508");
    EXPECT_EQ(b->Value(), 16508);
}

TEST_F(TrascinamentoTest, ADragReportsEachNewValueAndItsEnd) {
    struct Case {
        const char* what;
        std::vector<int> moves;  // twips of the bar
        int rilascio;
        const char* eventi;
        std::int32_t value;
    } cases[] = {
        {"ten pixels on", {2445}, 2445, "UserScroll 17749, UserScrollTerminato 17749", 17749},
        {"the same place twice", {2445, 2445}, 2445, "UserScroll 17749, UserScrollTerminato 17749", 17749},
        {"there and back", {2445, 2295}, 2295, "UserScroll 17749, UserScroll 16508, UserScrollTerminato 16508", 16508},
        {"to the start", {300}, 300, "UserScroll 0, UserScrollTerminato 0", 0},
        {"beyond the left end", {-200}, -200, "UserScroll 0, UserScrollTerminato 0", 0},
        {"to the end", {4260}, 4260, "UserScroll 32768, UserScrollTerminato 32768", 32768},
        {"beyond the right end", {9000}, 9000, "UserScroll 32768, UserScrollTerminato 32768", 32768},
        // The pointer's way to the release is a move of its own.
        {"let go elsewhere", {2445}, 4260, "UserScroll 17749, UserScroll 32768, UserScrollTerminato 32768", 32768},
    };
    for (const Case& c : cases) {
        auto b = Esempio();
        driver.Press(P(*b, 2295));
        for (int x : c.moves) driver.MoveTo(P(*b, x));
        driver.Release(P(*b, c.rilascio));
        EXPECT_EQ(Eventi(), c.eventi) << c.what;
        EXPECT_EQ(b->Value(), c.value) << c.what;
        form->RemoveChild(*b);
    }
}

TEST_F(TrascinamentoTest, TheKnobFollowsTheDrag) {
    auto b = Esempio();
    driver.Press(P(*b, 2295));
    driver.MoveTo(P(*b, 4260));
    EXPECT_EQ(b->ShpGadgetScroll().Left(), 240 + 3960 + 15);
    driver.MoveTo(P(*b, 300));
    EXPECT_EQ(b->ShpGadgetScroll().Left(), 240 + 15 - 0);  // Value 0 at Max 32768: no shift
    driver.Release(P(*b, 300));
}

TEST_F(TrascinamentoTest, APressAnywhereUpTheKnobsColumnsTakesIt) {
    for (int y : {0, 15, 225}) {
        auto b = Esempio();
        driver.Press(P(*b, 2235, y));
        EXPECT_TRUE(b->TrascinamentoInCorso()) << y;
        EXPECT_EQ(b->OffsetPresaX(), 240) << y;
        driver.Release(P(*b, 2235, y));
        form->RemoveChild(*b);
    }
}

TEST_F(TrascinamentoTest, APressOffTheKnobStartsNoDragButItsReleaseIsReported) {
    auto b = Esempio();
    driver.Press(P(*b, 750));
    EXPECT_FALSE(b->TrascinamentoInCorso());
    driver.MoveTo(P(*b, 1500));
    driver.MoveTo(P(*b, 3000));
    EXPECT_EQ(Eventi(), "");
    EXPECT_EQ(b->Value(), 16384);
    // Before any drag the grab offset is 0: x counts from the bar's left edge.
    driver.Release(P(*b, 750));
    EXPECT_EQ(Eventi(), "UserScrollTerminato 6206");
    EXPECT_EQ(b->Value(), 6206);
}

TEST_F(TrascinamentoTest, AReleaseOffTheKnobUsesTheLastDragsGrab) {
    auto b = Esempio();
    driver.Press(P(*b, 2295));
    driver.Release(P(*b, 2295));
    eventi.clear();
    driver.Click(P(*b, 1050));
    // Offset 300 from the last drag: p = 750.
    EXPECT_EQ(Eventi(), "UserScrollTerminato 6206");
}

TEST_F(TrascinamentoTest, OnlyTheLeftButtonDrags) {
    auto b = Esempio();
    // A right press on the knob takes nothing, and its release reports nothing.
    driver.Press(P(*b, 2295), forms::vbRightButton);
    EXPECT_FALSE(b->TrascinamentoInCorso());
    driver.MoveTo(P(*b, 3000));
    driver.Release(P(*b, 3000), forms::vbRightButton);
    EXPECT_EQ(Eventi(), "");
    EXPECT_EQ(b->Value(), 16384);
    // A move with two buttons held changes nothing; the left release still ends the drag.
    driver.Press(P(*b, 2295));
    driver.Press(P(*b, 2295), forms::vbRightButton);
    driver.MoveTo(P(*b, 3000));
    EXPECT_EQ(Eventi(), "");
    EXPECT_EQ(b->Value(), 16384);
    driver.Release(P(*b, 3000), forms::vbRightButton);
    // With the left button alone held again the moves count.
    driver.Release(P(*b, 2445));
    EXPECT_FALSE(b->TrascinamentoInCorso());
    EXPECT_EQ(Eventi(), "UserScroll 17749, UserScrollTerminato 17749");
}

TEST_F(TrascinamentoTest, AValueTheHostSetsInItsHandlerIsReplaced) {
    auto b = Esempio();
    b->UserScroll = [&](std::int32_t v) {
        eventi.push_back("UserScroll " + std::to_string(v));
        b->SetValue(5);
    };
    driver.Press(P(*b, 2295));
    driver.MoveTo(P(*b, 2445));
    EXPECT_EQ(b->Value(), 17749);
    driver.Release(P(*b, 2445));
    EXPECT_EQ(Eventi(), "UserScroll 17749, UserScrollTerminato 17749");
}

TEST_F(TrascinamentoTest, AKnobWithoutTravelGivesZeroWithoutAReport) {
    // Nine pixels of room: the knob shows at the track's start and cannot move.
    auto b = Barra(615);
    b->SetMax(32768);
    b->SetValue(16384);
    driver.Pump();
    eventi.clear();
    EXPECT_TRUE(b->ShpGadgetScroll().Visible());
    EXPECT_EQ(b->ShpGadgetScroll().Left(), 255);
    driver.Press(P(*b, 300));
    EXPECT_TRUE(b->TrascinamentoInCorso());
    driver.MoveTo(P(*b, 600));
    driver.MoveTo(P(*b, 0));
    driver.Release(P(*b, 900));
    EXPECT_EQ(Eventi(), "UserScroll 0, UserScrollTerminato 0");
    EXPECT_EQ(b->Value(), 0);
}

TEST_F(TrascinamentoTest, ABarWithoutRoomForTheKnobCannotBeDragged) {
    auto b = Barra(600);
    EXPECT_FALSE(b->ShpGadgetScroll().Visible());
    b->SetValue(40);
    driver.Press(P(*b, 300));
    EXPECT_FALSE(b->TrascinamentoInCorso());
    driver.MoveTo(P(*b, 500));
    driver.Release(P(*b, 300));
    EXPECT_EQ(Eventi(), "UserScrollTerminato 0");
}

TEST_F(TrascinamentoTest, MaxOneKeepsTheKnobAtTheStartAndDragsToZeroOrOne) {
    auto b = Barra();
    b->SetMax(1);
    b->SetValue(1);
    driver.Pump();
    eventi.clear();
    EXPECT_EQ(b->ShpGadgetScroll().Left(), 255);
    driver.Press(P(*b, 270));
    driver.MoveTo(P(*b, 4000));
    driver.MoveTo(P(*b, 0));
    driver.Release(P(*b, 0));
    EXPECT_EQ(Eventi(), "UserScroll 0, UserScrollTerminato 0");
    EXPECT_EQ(b->ShpGadgetScroll().Left(), 255);
}

TEST_F(TrascinamentoTest, AtMaxTheKnobsLastColumnLiesUnderThePauseButton) {
    auto b = Esempio();
    b->SetValue(32768);
    const forms::Shape& k = b->ShpGadgetScroll();
    EXPECT_EQ(k.Left(), 4215);
    EXPECT_GT(k.Left() + k.Width(), b->PulsantePause().Left());
}

}  // namespace
}  // namespace vek::media

namespace vek::media {
namespace {

// A host handler that fails is reported under the bar's operation; when the user goes on,
// the bar still takes the new value and the buttons still pair.
TEST_F(TrascinamentoTest, AFailingHandlerIsReportedUnderTheBarsOperationAndTheBarGoesOn) {
    auto b = Esempio();
    b->UserScroll = [](std::int32_t) { throw VbError(5, "Host", "Chiamata non valida"); };
    b->PremutoPlay = [] { throw VbError(5, "Host", "Chiamata non valida"); };
    user.Answer(6);
    user.Answer(6);
    driver.Press(P(*b, 2295));
    driver.MoveTo(P(*b, 2445));
    driver.Release(P(*b, 2445));
    EXPECT_EQ(b->Value(), 17749);
    EXPECT_EQ(Eventi(), "UserScrollTerminato 17749");
    driver.Click(testsupport::HeadlessDriver::CenterOf(b->PulsantePlay()));
    EXPECT_EQ(b->PulsantePlay().stato(), 2);
    ASSERT_EQ(user.showings.size(), 2u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("UserControl_MouseMove"), std::string::npos)
        << user.showings[0].richiesta.messaggio;
    EXPECT_NE(user.showings[1].richiesta.messaggio.find("PulsantePlay_Click"), std::string::npos)
        << user.showings[1].richiesta.messaggio;
    user.showings.clear();
}

}  // namespace
}  // namespace vek::media
