// The toolbar: layout, radio groups and kinds, hover highlight, tooltips and repeats.
#include "controls/ToolbarZel2001.h"

#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "common/FrmTooltip.h"
#include "platform/forms/MessageBox.h"

namespace vek::controls {
namespace {

using test::ControlsTest;

// Drives a toolbar with simulated pointer, mouse buttons and clock, then reads back button states,
// pixels, tooltip placement and the callbacks raised. The shared helper builds and lays out a
// toolbar whose callbacks append to two lists, which tests compare or clear between steps. Buttons
// count from 1, because slot 0 is the hidden template. States read 0 normal, 1 highlighted, 2
// pressed, 3 disabled; kinds read 0 push, 1 toggle, 2 latching, 3 repeating. Button sizes are set
// in pixels, while positions come back in twips, 15 to the pixel. Repeats come due as a test
// advances the clock.
class ToolbarTest : public ControlsTest {
protected:
    // Buttons of 19 x 18 pixels, 1 apart, with the given kinds, groups and tooltips.
    std::shared_ptr<ToolbarZel2001> Toolbar(std::vector<std::int32_t> kinds, std::vector<std::int16_t> groups = {},
                                            int orientamento = 0) {
        auto t = Place(std::make_shared<ToolbarZel2001>(), "ToolbarZel", 50, 100);
        // Refreshing stays off while sizes are set and buttons added, so that the single Refresh
        // below lays out the finished toolbar instead of half-built ones.
        t->SetAutoRefresh(false);
        t->SetPictureBoxContenentePulsanti(strip);
        t->SetFormPerToolTip(&FrmTooltip::Instance());
        t->SetLarghezzaPulsantiInPixel(19);
        t->SetAltezzaPulsantiInPixel(18);
        t->SetLarghezzaBitmapPulsanteInPixel(13);
        t->SetAltezzaBitmapPulsanteInPixel(12);
        t->SetDistanzaTraIPulsantiInPixel(1);
        t->SetOrientamento(orientamento);
        t->SetPosizioneToolTipPulsanti(kToolTipSotto);
        // An empty group list puts the whole toolbar in group 0; otherwise it is indexed in step
        // with the kinds and must be at least as long. Keys and tooltip texts start at 1, matching
        // the index that Pulsante takes.
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            t->AddButton(static_cast<std::int32_t>(i + 1), 4, kinds[i], groups.empty() ? 0 : groups[i],
                         "Pulsante " + std::to_string(i + 1));
        }
        t->SetAutoRefresh(true);
        t->Refresh();
        t->ButtonClick = [this](int index) { clicks.push_back(index); };
        t->MouseMoveEx = [this](int, int, double, double, int index) { moves.push_back(index); };
        Settle();
        return t;
    }
    // k must name an existing button: Pulsante gives null past the last one, and the result is
    // dereferenced unchecked.
    gfx::Point At(ToolbarZel2001& t, int k) { return Centre(*t.Pulsante(k)); }
    std::vector<std::int32_t> States(ToolbarZel2001& t) {
        std::vector<std::int32_t> out;
        // Starts at 1 to leave out the hidden template, so entry 0 of the result is button 1.
        for (int k = 1; k <= t.NumPulsanti(); ++k) out.push_back(t.Pulsante(k)->stato());
        return out;
    }

    std::shared_ptr<forms::PictureBox> strip = test::MakeStrip(4, 4, 13, 12);
    // Both lists grow for the whole test. One that looks at a single step, or runs several cases,
    // clears them first.
    std::vector<int> clicks;
    std::vector<int> moves;
};

// Slot 0 exists before any button is added, but it is hidden and not counted. A layout with
// nothing to place must leave the bounds alone rather than shrink the toolbar to nothing.
TEST_F(ToolbarTest, ANewToolbarHasOnlyItsHiddenTemplate) {
    auto t = Place(std::make_shared<ToolbarZel2001>(), "T", 10, 10);
    EXPECT_EQ(t->NumPulsanti(), 0);
    EXPECT_EQ(t->Pulsante(1), nullptr);
    ASSERT_NE(t->Pulsante(0), nullptr);
    EXPECT_FALSE(t->Pulsante(0)->Visible());
    const gfx::Rect before = t->Bounds();
    t->Refresh();
    EXPECT_EQ(t->Bounds(), before);
    EXPECT_EQ(t->TipoControllo(), "ToolbarZEL");
}

// The first case is a row: 3 x 19 + 2 x 1 = 59 pixels, or 885 twips, by 18 x 15 = 270. In the
// column the start and end margins still widen the toolbar, (19 + 2 + 3) x 15 = 360, and the
// height is (3 x 18 + 2) x 15 = 840. There the start margin shifts the buttons right by 2 x 15 =
// 30 and they step down by 19 x 15 = 285.
TEST_F(ToolbarTest, ARowAndAColumnLayOutByButtonGapAndMargins) {
    struct Case {
        int orientamento, inizio, fine;
        int width, height;                 // twips
        std::vector<gfx::Point> places;    // twips
    } cases[] = {
        {0, 0, 0, 885, 270, {{0, 0}, {300, 0}, {600, 0}}},
        {1, 2, 3, 360, 840, {{30, 0}, {30, 285}, {30, 570}}},
        {0, 4, 6, 1035, 270, {{60, 0}, {360, 0}, {660, 0}}},
    };
    for (const Case& c : cases) {
        auto t = Place(std::make_shared<ToolbarZel2001>(), "T", 10, 10);
        t->SetAutoRefresh(false);
        t->SetLarghezzaPulsantiInPixel(19);
        t->SetAltezzaPulsantiInPixel(18);
        t->SetDistanzaTraIPulsantiInPixel(1);
        t->SetOrientamento(c.orientamento);
        t->SetNumPixelAggiuntiviAInizio(c.inizio);
        t->SetNumPixelAggiuntiviAFine(c.fine);
        for (int k = 0; k < 3; ++k) t->AddButton(k + 1, 4, 0, 0, "");
        t->Refresh();
        EXPECT_EQ(t->Width(), c.width);
        EXPECT_EQ(t->Height(), c.height);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(t->Pulsante(k)->Left(), c.places[k - 1].x) << c.orientamento << " " << k;
            EXPECT_EQ(t->Pulsante(k)->Top(), c.places[k - 1].y) << c.orientamento << " " << k;
        }
        // Each case places its toolbar at the same spot on the same form, so the old one is taken
        // off first.
        form->RemoveChild(*t);
    }
}

// The two setters differ: a new width goes to existing buttons at once, a new height does not.
// Button 2 also keeps its old left edge, (19 + 1) x 15 = 300 twips, although the width it follows
// has grown to 30.
TEST_F(ToolbarTest, WidthWritesReachButtonsAlreadyAddedHeightWritesDoNot) {
    auto t = Toolbar({0, 0});
    t->SetLarghezzaPulsantiInPixel(30);
    t->SetAltezzaPulsantiInPixel(25);
    EXPECT_EQ(t->Pulsante(2)->LarghezzaInPixel(), 30);
    EXPECT_EQ(t->Pulsante(2)->AltezzaInPixel(), 18);
    EXPECT_EQ(t->Pulsante(2)->Left(), 300);  // not moved until the next layout
}

TEST_F(ToolbarTest, ButtonsDrawTheirStripCellForTheirState) {
    auto t = Toolbar({0, 0, 0});
    t->Pulsante(2)->Setstato(2);
    t->Pulsante(3)->Setstato(3);
    Settle();
    for (int k = 1; k <= 3; ++k) {
        // The 13 x 12 picture is centred in the 19 x 18 button, leaving (19 - 13) / 2 = 3 pixels
        // at the side and (18 - 12) / 2 = 3 above. Six pixels further in is well inside the cell,
        // clear of its edges. The strip column is the button's and the row is its state.
        const gfx::Rect r = t->Pulsante(k)->ScreenRect();
        const int row = k == 1 ? 0 : k;  // button 1 normal, 2 pressed, 3 disabled
        EXPECT_EQ(driver.PixelAt(r.left + 3 + 6, r.top + 3 + 6), test::CellColour(k, row)) << k;
    }
}

// One scenario: a toolbar described by kinds and groups, the presses made on it, and what must be
// left afterwards. The final states are in button order, while the clicks are in the order they
// were raised and can be fewer than the presses.
struct RadioCase {
    const char* name;
    std::vector<std::int32_t> kinds;
    std::vector<std::int16_t> groups;
    std::vector<int> presses;  // button indexes, each a full left click
    std::vector<std::int32_t> states;
    std::vector<int> clicks;
};

class ToolbarRadioTest : public ToolbarTest, public ::testing::WithParamInterface<RadioCase> {};

TEST_P(ToolbarRadioTest, PressesFollowKindsAndGroups) {
    const RadioCase c = GetParam();
    auto t = Toolbar(c.kinds, c.groups);
    for (int k : c.presses) {
        driver.Click(At(*t, k));
        driver.AdvanceClock(600);  // separate presses, never a double click
    }
    // Move away so no highlight is left to read.
    driver.MoveTo({600, 450});
    EXPECT_EQ(States(*t), c.states);
    EXPECT_EQ(clicks, c.clicks);
}

// In the first case button 1 latches, button 2 latches and releases it, and the third press finds
// button 2 already down, so it raises no click: three presses, two clicks. In the fourth case
// button 3 is alone in group 1, so pressing it leaves button 1 down, and pressing button 2 then
// releases button 1 but not button 3. A push button also releases a latched neighbour, though it
// does not stay down itself.
INSTANTIATE_TEST_SUITE_P(
    Groups, ToolbarRadioTest,
    ::testing::Values(
        RadioCase{"LatchingPairIsARadioGroup", {2, 2}, {0, 0}, {1, 2, 2}, {0, 2}, {1, 2}},
        RadioCase{"ToggleTwiceEndsReleased", {1}, {0}, {1, 1}, {0}, {1, 1}},
        RadioCase{"PushReleasesALatchedButtonOfItsGroup", {2, 0}, {5, 5}, {1, 2}, {0, 0}, {1, 2}},
        RadioCase{"OtherGroupsStayPressed", {2, 2, 2}, {0, 0, 1}, {1, 3, 2}, {0, 2, 2}, {1, 3, 2}},
        RadioCase{"PushComesBackUpOnRelease", {0, 3}, {1, 2}, {1, 2}, {0, 0}, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// The raw press event still comes for both, hence two downs. What is held back is ButtonClick, and
// the disabled state survives the press and release.
TEST_F(ToolbarTest, ADisabledButtonAndOtherMouseButtonsDoNothing) {
    auto t = Toolbar({0, 0});
    int downs = 0;
    t->MouseDownEx = [&](int, int, double, double, int) { ++downs; };
    t->Pulsante(1)->Setstato(3);
    driver.Click(At(*t, 1));
    driver.Click(At(*t, 2), forms::vbRightButton);
    EXPECT_EQ(downs, 2);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(t->Pulsante(1)->stato(), 3);
}

// The release handling does not ask which mouse button went up. The left one is still held in the
// driver at that point, so the test ends by releasing it too.
TEST_F(ToolbarTest, ARightButtonReleaseLetsAPressedPushButtonUp) {
    auto t = Toolbar({0});
    driver.Press(At(*t, 1));
    EXPECT_EQ(t->Pulsante(1)->stato(), 2);
    driver.Release(At(*t, 1), forms::vbRightButton);
    EXPECT_EQ(t->Pulsante(1)->stato(), 0);
    driver.Release(At(*t, 1));
}

// A click that opens a modal box on the press: the user lets the mouse button go over the
// box and answers it. The release the box took lets the button up as its own would have; a
// toggle and a latching button stay down, as after any release.
TEST_F(ToolbarTest, AReleaseTakenByABoxTheClickOpenedLetsTheButtonUp) {
    const struct {
        std::int32_t tipo;
        std::int32_t dopo;
    } cases[] = {{0, 0}, {1, 2}, {2, 2}, {3, 0}};
    for (const auto& c : cases) {
        auto t = Toolbar({c.tipo});
        const gfx::Point p = At(*t, 1);
        int risposte = 0;
        // Starts at a value that is no button state, so a script that never ran cannot pass for a
        // pressed button.
        std::int32_t durante = -1;
        // The script runs while the box is open, that is, inside ButtonClick and before Press
        // returns. The state it reads is therefore the one during the click, and the release it
        // makes goes to the box rather than to the toolbar.
        driver.SetScriptedUser([&](testsupport::HeadlessDriver& d, forms::Form& modal) {
            auto* box = dynamic_cast<forms::MessageBoxForm*>(&modal);
            ASSERT_NE(box, nullptr);
            durante = t->Pulsante(1)->stato();
            d.Release(p);
            ++risposte;
            box->Answer(forms::vbOK);
        });
        t->ButtonClick = [](int) { forms::MsgBox("Esecuzione stampa?"); };
        driver.Press(p);
        // Long enough for a first repeat, which a held repeating button makes within 200 ms. A
        // repeat here would open a second box and raise the count of answers to 2.
        driver.AdvanceClock(300);
        EXPECT_EQ(risposte, 1) << c.tipo;
        EXPECT_EQ(durante, 2) << c.tipo;
        EXPECT_EQ(t->Pulsante(1)->stato(), c.dopo) << c.tipo;
        // A repeating button repeats no more once let go.
        driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form& modal) {
            if (auto* box = dynamic_cast<forms::MessageBoxForm*>(&modal)) box->Answer(forms::vbOK);
        });
        driver.AdvanceClock(1000);
        EXPECT_EQ(risposte, 1) << c.tipo;
        // The next kind's toolbar goes to the same place, so this one is hidden to keep it from
        // showing or taking the pointer there.
        t->SetVisible(false);
    }
}

// The same box, ended by a press on its own button that the user still holds when the box
// has gone: that press took the pointer, so no release comes back to the toolbar's button,
// which is let up at once; the held button's release, later, changes nothing.
TEST_F(ToolbarTest, APressOnTheBoxHeldPastItsCloseLetsTheButtonUp) {
    const struct {
        std::int32_t tipo;
        std::int32_t dopo;
    } cases[] = {{0, 0}, {1, 2}, {2, 2}, {3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tipo);
        auto t = Toolbar({c.tipo});
        const gfx::Point p = At(*t, 1);
        // Kept outside the script because the press made there is released only after the box has
        // closed and its button can no longer be asked for its centre.
        gfx::Point ok;
        int risposte = 0;
        driver.SetScriptedUser([&](testsupport::HeadlessDriver& d, forms::Form& modal) {
            auto* box = dynamic_cast<forms::MessageBoxForm*>(&modal);
            ASSERT_NE(box, nullptr);
            ++risposte;
            d.Release(p);
            ok = d.CenterOf(*box->ButtonFor(forms::vbOK));
            // Pressed but not released: the box is then closed by Answer with the mouse button
            // still down.
            d.Press(ok);
            box->Answer(forms::vbOK);
        });
        t->ButtonClick = [&](int index) {
            clicks.push_back(index);
            // Only the first click opens a box. Any later repeat would just add to the list, where
            // the comparison with a single click below would show it.
            if (risposte == 0) forms::MsgBox("Esecuzione stampa?");
        };
        clicks.clear();
        driver.Press(p);
        EXPECT_EQ(risposte, 1);
        EXPECT_EQ(t->Pulsante(1)->stato(), c.dopo) << "once the box has gone";
        driver.AdvanceClock(1000);
        EXPECT_EQ(clicks, std::vector<int>{1}) << "no repeat once let go";
        driver.Release(ok);
        EXPECT_EQ(t->Pulsante(1)->stato(), c.dopo);
        t->SetVisible(false);
        driver.AdvanceClock(1000);
    }
}

// Leaving a button restores it to 0 before the next reads 1, so at most one is highlighted. The
// tooltip text is the button's own with a space at either end. On leaving the toolbar the move
// callback comes one last time with the index of the button just left, here 2.
TEST_F(ToolbarTest, TheHighlightAndTooltipFollowThePointerAcrossButtons) {
    auto t = Toolbar({0, 0, 0});
    FrmTooltip& tip = FrmTooltip::Instance();
    driver.MoveTo(At(*t, 1));
    EXPECT_EQ(States(*t), (std::vector<std::int32_t>{1, 0, 0}));
    ASSERT_TRUE(tip.IsLoaded());
    EXPECT_TRUE(tip.Visible());
    EXPECT_EQ(tip.MyToolTipString(), " Pulsante 1 ");
    driver.MoveTo(At(*t, 2));
    EXPECT_EQ(States(*t), (std::vector<std::int32_t>{0, 1, 0}));
    EXPECT_EQ(tip.MyToolTipString(), " Pulsante 2 ");
    EXPECT_EQ(t->PulsanteCorrente(), 2);
    moves.clear();
    driver.MoveTo({600, 450});
    EXPECT_EQ(States(*t), (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_FALSE(tip.Visible());
    EXPECT_EQ(moves, (std::vector<int>{2}));  // once more as the hover ends
}

// The expected places are in pixels from the button's top left. Above is 18 up and below is 36
// down, twice the button's height; right starts 19 across, the button's width, and left ends 1
// short of the button. Value 5 names none of the four sides, so no tooltip appears.
TEST_F(ToolbarTest, TooltipsShowAtOnceOnTheChosenSide) {
    struct Case {
        std::int32_t posizione;
        bool shown;
    } cases[] = {{kToolTipSopra, true}, {kToolTipSotto, true}, {kToolTipDestra, true}, {kToolTipSinistra, true}, {5, false}};
    auto t = Toolbar({0});
    FrmTooltip& tip = FrmTooltip::Instance();
    const gfx::Rect r = t->Pulsante(1)->ScreenRect();
    for (const Case& c : cases) {
        t->SetPosizioneToolTipPulsanti(c.posizione);
        driver.MoveTo(At(*t, 1));
        ASSERT_EQ(tip.IsLoaded() && tip.Visible(), c.shown) << c.posizione;
        if (c.shown) {
            const int left = tip.Left() / 15, top = tip.Top() / 15, right = (tip.Left() + tip.Width()) / 15;
            switch (c.posizione) {
                case kToolTipSopra: EXPECT_EQ(top, r.top - 18); EXPECT_EQ(left, r.left); break;
                case kToolTipSotto: EXPECT_EQ(top, r.top + 36); EXPECT_EQ(left, r.left); break;
                case kToolTipDestra: EXPECT_EQ(left, r.left + 19); EXPECT_EQ(top, r.top); break;
                case kToolTipSinistra: EXPECT_EQ(right, r.left - 1); EXPECT_EQ(top, r.top); break;
            }
        }
        EXPECT_EQ(t->Pulsante(1)->stato(), 1);  // highlighting works either way
        // Leaves the toolbar so that the next case begins a fresh hover and places the tooltip
        // anew.
        driver.MoveTo({600, 450});
    }
}

// Both buttons carry the same text, so the text cannot signal that the tooltip must change; the
// colour has to be set on each showing. It also shows that a disabled button still has a tooltip,
// in a colour of its own.
TEST_F(ToolbarTest, ATooltipShownAgainTakesTheColourOfItsButton) {
    auto t = Toolbar({0, 0});
    t->Pulsante(1)->SetToolTip("Stessa");
    t->Pulsante(2)->SetToolTip("Stessa");
    t->Pulsante(2)->Setstato(3);
    FrmTooltip& tip = FrmTooltip::Instance();
    driver.MoveTo(At(*t, 1));
    const gfx::Color normal = tip.lblToolTip().ForeColor();
    driver.MoveTo({600, 450});
    driver.MoveTo(At(*t, 2));
    ASSERT_TRUE(tip.Visible());
    EXPECT_EQ(tip.lblToolTip().ForeColor(), gfx::Rgb(125, 144, 163));
    EXPECT_NE(tip.lblToolTip().ForeColor(), normal);
}

// The button covers pixels 1000 to 1018, so a tooltip on its right would start at 1019 with 5
// pixels left before 1024. It has to be moved left until its right edge is exactly there.
TEST_F(ToolbarTest, ATooltipPastTheRightEdgeEndsAtIt) {
    form->Move(0, 0, 1024 * 15, 480 * 15);
    auto t = Toolbar({0});
    t->Move(1000 * 15, 100 * 15);
    t->SetPosizioneToolTipPulsanti(kToolTipDestra);
    Settle();
    driver.MoveTo(At(*t, 1));
    FrmTooltip& tip = FrmTooltip::Instance();
    EXPECT_EQ(tip.Left() + tip.Width(), 1024 * 15);
}

// The press itself is click 1, the first 200 ms bring click 2, and the next 300 ms bring three
// more, one per 100 ms. Leaving the button pauses the repeats without ending the hold, so
// returning resumes them with no new press. After the release the button reads normal, although
// the pointer is still over it.
TEST_F(ToolbarTest, AHeldRepeatingButtonRepeatsAtTheButtonsPace) {
    auto t = Toolbar({3});
    driver.Press(At(*t, 1));
    EXPECT_EQ(clicks.size(), 1u);
    driver.AdvanceClock(200);
    EXPECT_EQ(clicks.size(), 2u);
    driver.AdvanceClock(300);
    EXPECT_EQ(clicks.size(), 5u);
    // Off the button no click comes; back on, they come again.
    driver.MoveTo({600, 450});
    driver.AdvanceClock(300);
    EXPECT_EQ(clicks.size(), 5u);
    driver.MoveTo(At(*t, 1));
    driver.AdvanceClock(100);
    EXPECT_EQ(clicks.size(), 6u);
    driver.Release(At(*t, 1));
    driver.AdvanceClock(500);
    EXPECT_EQ(clicks.size(), 6u);
    EXPECT_EQ(t->Pulsante(1)->stato(), 0);
}

// The press happens on the form, away from the toolbar, so the pointer arrives with a button
// already held. Neither the highlight nor the move callback may start from such a drag.
TEST_F(ToolbarTest, AMoveWithAButtonHeldStartsNoHover) {
    auto t = Toolbar({0, 0});
    driver.Press({600, 450});
    driver.MoveTo(At(*t, 1));
    EXPECT_EQ(t->Pulsante(1)->stato(), 0);
    EXPECT_TRUE(moves.empty());
    driver.Release(At(*t, 1));
}

// The handler destroys the form while the toolbar's own press handling is still running. A
// repeating button is used so that a repeat would also fall due, within the 400 ms, after the
// unload.
TEST_F(ToolbarTest, UnloadingTheFormFromButtonClickIsSafe) {
    auto t = Toolbar({0, 3});
    std::weak_ptr<ToolbarZel2001> weak = t;
    const gfx::Point p = At(*t, 2);
    t->ButtonClick = [this](int) { form->Unload(); };
    // Drops the test's own reference; otherwise the weak pointer could not expire. The button's
    // centre was taken beforehand, and the handler captures the fixture rather than the toolbar,
    // so it does not keep it alive.
    t.reset();
    driver.MoveTo(p);
    driver.Press(p);
    driver.AdvanceClock(400);
    driver.Release(p);
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace vek::controls
