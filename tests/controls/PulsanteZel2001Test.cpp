// The button: stored properties, property rules, and its state machine under the pointer.
#include "controls/PulsanteZel2001.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ControlsFixture.h"
#include "common/FrmTooltip.h"
#include "platform/forms/MessageBox.h"

namespace vek::controls {
namespace {

using test::ControlsTest;

// Drives a PulsanteZel2001 through its setters, its stored properties and scripted pointer events,
// and checks stato, the raised events and the repaints. States are 0 normal, 1 highlighted, 2
// pressed and 3 disabled. Tests of plain properties place a bare button; the pointer tests take
// one from Button, whose handlers count events in the fixture's members. The clock is scripted
// too, so repeat timing is exact. Failure reports need an answer queued before the call that
// raises them.
class PulsanteTest : public ControlsTest {
protected:
    // Set-up runs with AutoRefresh off and ends in one Refresh. The counting handlers are attached
    // after that, so they record only what happens later. stand_alone decides whether the button
    // runs its own state machine under the mouse or only raises events for an owner.
    std::shared_ptr<PulsanteZel2001> Button(bool stand_alone, std::int32_t tipo = kPulsantePush) {
        auto b = Place(std::make_shared<PulsanteZel2001>(), "Pulsante", 40, 40);
        b->SetAutoRefresh(false);
        b->SetCaption("Prova");
        b->SetGestioneDirettaMouse(stand_alone);
        b->SetTipoPulsante(tipo);
        b->SetAutoRefresh(true);
        b->Refresh();
        b->Click = [this] { ++clicks; };
        b->MouseDown = [this](int, int, double, double) { ++downs; };
        b->MouseUp = [this](int, int, double, double) { ++ups; };
        b->MouseMove = [this](int, int, double, double) { ++moves; };
        Settle();
        return b;
    }
    gfx::Point Outside() const { return {400, 400}; }

    int clicks = 0, downs = 0, ups = 0, moves = 0;
};

TEST_F(PulsanteTest, ADefinitionThatStoresNothingGivesTheDefaults) {
    auto b = Place(std::make_shared<PulsanteZel2001>(), "P", 10, 10);
    EXPECT_EQ(b->LarghezzaInPixel(), 40);
    EXPECT_EQ(b->AltezzaInPixel(), 17);
    EXPECT_EQ(b->LarghezzaBitmapPulsanteInPixel(), 15);
    EXPECT_EQ(b->AltezzaBitmapPulsanteInPixel(), 15);
    EXPECT_EQ(b->NumPulsanteInBitmapDaDestra(), 1);
    EXPECT_EQ(b->NumStatiPulsante(), 4);
    EXPECT_EQ(b->TipoPulsante(), 0);
    EXPECT_EQ(b->CodiceGruppo(), 0);
    EXPECT_EQ(b->stato(), 0);
    EXPECT_TRUE(b->AutoRefresh());
    EXPECT_FALSE(b->GestioneDirettaMouse());
    EXPECT_TRUE(b->Modo3D());
    EXPECT_EQ(b->LarghezzaBordoInPixel(), 3);
    EXPECT_EQ(b->FontSize(), 9);
    EXPECT_EQ(b->Font().name, "Arial");
    EXPECT_EQ(b->ColoreTestoHighlight(), 0x808040);  // RGB(64, 128, 128)
    EXPECT_EQ(b->ColoreTestoDisabilitato(), 0xC0C0C0);
    EXPECT_EQ(b->ColoreSfondo(), 0xFF0080);  // RGB(128, 0, 255)
    EXPECT_EQ(b->ColoreBordo(), 0xFFFFFF);
    EXPECT_EQ(b->TipoControllo(), "PulsanteZEL");
    // A default button saves nothing.
    EXPECT_EQ(b->SaveProperties().Size(), 0u);
}

TEST_F(PulsanteTest, StoredPropertiesComeBackAsWritten) {
    auto a = Place(std::make_shared<PulsanteZel2001>(), "A", 10, 10);
    a->SetAutoRefresh(false);
    a->SetColoreTestoHighlight(0xFFFFFF);  // white highlight text
    a->SetColoreSfondo(0x112233);
    a->SetLarghezzaInPixel(55);
    a->SetNumStatiPulsante(3);
    a->SetToolTip("Chiudi");
    a->Setstato(2);
    a->SetModo3D(false);
    a->SetCaption("Avvia");
    forms::PropertyBag bag = a->SaveProperties();
    // The stored key is spelled with a capital L, unlike the property. Stored definitions are
    // found by this key, so changing its spelling would lose their value.
    EXPECT_TRUE(bag.Contains("ColoreTestoHighLight"));

    auto b = std::make_shared<PulsanteZel2001>();
    b->SetStoredProperties(bag);
    Place(b, "B", 100, 10);
    EXPECT_EQ(b->ColoreTestoHighlight(), 0xFFFFFF);
    EXPECT_EQ(b->ColoreSfondo(), 0x112233);
    EXPECT_EQ(b->NumStatiPulsante(), 3);
    EXPECT_EQ(b->ToolTip(), "Chiudi");
    EXPECT_EQ(b->stato(), 2);
    EXPECT_FALSE(b->AutoRefresh());
    EXPECT_FALSE(b->Modo3D());
    EXPECT_EQ(b->Caption(), "Avvia");
    EXPECT_EQ(b->LarghezzaInPixel(), 55);
}

TEST_F(PulsanteTest, AStoredColumnZeroStaysZeroWhileWritingZeroStoresOne) {
    forms::PropertyBag bag;
    // The last argument is the default; 0 differs from 1, so the entry is stored. Reading takes it
    // as it is, and only the setter raises 0 to 1.
    bag.WriteProperty("NumPulsanteInBitmapDaDestra", std::int64_t{0}, std::int64_t{1});
    auto b = std::make_shared<PulsanteZel2001>();
    b->SetStoredProperties(bag);
    Place(b, "B", 10, 10);
    EXPECT_EQ(b->NumPulsanteInBitmapDaDestra(), 0);
    b->SetNumPulsanteInBitmapDaDestra(0);
    EXPECT_EQ(b->NumPulsanteInBitmapDaDestra(), 1);
}

TEST_F(PulsanteTest, ACaptionWidensButNeverNarrows) {
    auto b = Place(std::make_shared<PulsanteZel2001>(), "B", 10, 10);
    b->SetLarghezzaInPixel(10);
    // TextWidth is in units of 15 per pixel and is cut to whole pixels; the button adds 4. A text
    // 1210 units wide is 80 pixels and needs a button of 84.
    const int text_px = static_cast<int>(std::nearbyint(b->TextWidth("Un testo lungo"))) / 15;
    b->SetCaption("Un testo lungo");
    EXPECT_EQ(b->LarghezzaInPixel(), text_px + 4);
    b->SetCaption("");
    EXPECT_EQ(b->LarghezzaInPixel(), text_px + 4);
    b->SetLarghezzaInPixel(400);
    b->SetCaption("Un testo lungo");
    EXPECT_EQ(b->LarghezzaInPixel(), 400);
    EXPECT_EQ(b->Bounds().Width(), 400);  // the repaint sized the control
}

TEST_F(PulsanteTest, WritesRepaintOnlyWhileAutoRefreshAndOnlyOnRealChanges) {
    auto b = Place(std::make_shared<PulsanteZel2001>(), "B", 10, 10);
    b->SetCaption("X");
    int before = b->RepaintCount();
    b->Setstato(0);  // the state it has
    EXPECT_EQ(b->RepaintCount(), before);
    b->Setstato(1);
    EXPECT_EQ(b->RepaintCount(), before + 1);
    b->SetToolTip("t");  // behaviour only
    b->SetTipoPulsante(1);
    b->SetCodiceGruppo(4);
    EXPECT_EQ(b->RepaintCount(), before + 1);
    b->SetAutoRefresh(false);
    // Both writes change only stored values while AutoRefresh is off; the later Refresh paints
    // them together, which is why the count ends at before + 2 and not higher.
    b->SetColoreSfondo(0x0000FF);
    b->Setstato(2);
    b->SetAutoRefresh(true);  // switching it on paints nothing either
    EXPECT_EQ(b->RepaintCount(), before + 1);
    b->Refresh();
    EXPECT_EQ(b->RepaintCount(), before + 2);
}

TEST_F(PulsanteTest, EnabledAndValueMoveTheState) {
    auto b = Place(std::make_shared<PulsanteZel2001>(), "B", 10, 10);
    // Value is state 2 seen as a boolean. Disabling overwrites the state with 3, so the pressed
    // state is lost and enabling returns to 0. The link goes one way: writing state 3 leaves
    // Enabled alone.
    b->Setstato(2);
    EXPECT_TRUE(b->Value());
    b->SetEnabled(false);
    EXPECT_EQ(b->stato(), 3);
    b->SetEnabled(true);
    EXPECT_EQ(b->stato(), 0);  // not pressed again
    b->SetValue(true);
    EXPECT_EQ(b->stato(), 2);
    b->SetValue(false);
    EXPECT_EQ(b->stato(), 0);
    b->Setstato(3);  // drawn disabled, still enabled
    EXPECT_TRUE(b->Enabled());
}

TEST_F(PulsanteTest, SixteenBitOverflowIsReportedAndTheOldValueStays) {
    auto b = Place(std::make_shared<PulsanteZel2001>(), "B", 10, 10);
    // The answer is queued first because the report is raised inside the setter. 40000 exceeds the
    // 16-bit limit of 32767, so the default 4 remains.
    user.Answer(vbIgnore);
    b->SetNumStatiPulsante(40000);
    EXPECT_EQ(b->NumStatiPulsante(), 4);
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("NumStatiPulsante"), std::string::npos);
}

TEST_F(PulsanteTest, AStoredEntryOfTheWrongTypeIsReportedAndTheRestIsRead) {
    forms::PropertyBag bag;
    // Text under a key that is read as a number. The Tooltip entry after it shows that one bad
    // entry doesn't stop the reading.
    bag.WriteProperty("AltezzaInPixel", std::string("alta"), std::int64_t{17});
    bag.WriteProperty("Tooltip", std::string("Indice"), std::string());
    user.Answer(vbIgnore);
    auto b = std::make_shared<PulsanteZel2001>();
    b->SetStoredProperties(bag);
    Place(b, "B", 10, 10);
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("UserControl_ReadProperties"), std::string::npos);
    EXPECT_EQ(b->ToolTip(), "Indice");
}

TEST_F(PulsanteTest, AButtonGoingAwayTakesItsTooltipWithIt) {
    auto b = Button(true);
    b->SetToolTip("Chiudi");
    driver.MoveTo(Centre(*b));
    ASSERT_TRUE(FrmTooltip::Instance().Visible());
    // The tooltip is a separate form reached through Instance(), so the button has to hide it when
    // it goes. The reset drops the test's own reference so that the button can really go.
    form->RemoveChild(*b);
    b.reset();
    EXPECT_FALSE(FrmTooltip::Instance().Visible());
}

TEST_F(PulsanteTest, AResizeFromOutsideIsUndoneByTheNextRepaint) {
    auto b = Place(std::make_shared<PulsanteZel2001>(), "B", 10, 10);
    b->SetCaption("X");
    // The pixel properties decide the size: the move asks for 200 x 50, and the button returns to
    // its 40 x 17.
    b->Move(b->Left(), b->Top(), 200 * 15, 50 * 15);
    EXPECT_EQ(b->Bounds().Width(), 40);
    EXPECT_EQ(b->Bounds().Height(), 17);
}

// ---- Pointer ---------------------------------------------------------------------------

struct PressCase {
    std::int32_t tipo;
    std::int32_t before;
    int button;
    std::int32_t after_press;
    int clicks;
    std::int32_t after_release;
};

class PulsantePressTest : public PulsanteTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PulsantePressTest, PressAndReleaseFollowTheKind) {
    const PressCase c = GetParam();
    auto b = Button(true, c.tipo);
    // Set after Button, and before Press brings the pointer onto the button. That arrival
    // highlights a normal button, which is why the right-button row goes from 0 to 1 without being
    // pressed.
    b->Setstato(c.before);
    driver.Press(Centre(*b), c.button);
    EXPECT_EQ(b->stato(), c.after_press);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(downs, 1);
    driver.Release(Centre(*b), c.button);
    EXPECT_EQ(b->stato(), c.after_release);
    EXPECT_EQ(clicks, c.clicks);  // never a click on the release
    EXPECT_EQ(ups, 1);
}

// The second toggle row starts where the first ends: 0 becomes 2 on one press and stays after the
// release, then the next press gives 1. A push button released inside goes to 0, not to
// highlighted.
INSTANTIATE_TEST_SUITE_P(Kinds, PulsantePressTest,
                         ::testing::Values(
                             // push, toggle, latching: a press presses and clicks
                             PressCase{kPulsantePush, 0, forms::vbLeftButton, 2, 1, 0},
                             PressCase{kPulsanteToggle, 0, forms::vbLeftButton, 2, 1, 2},
                             PressCase{kPulsanteLatching, 0, forms::vbLeftButton, 2, 1, 2},
                             // a pressed toggle comes up (highlighted) and clicks
                             PressCase{kPulsanteToggle, 2, forms::vbLeftButton, 1, 1, 1},
                             // a pressed latching button cannot be let up by the mouse
                             PressCase{kPulsanteLatching, 2, forms::vbLeftButton, 2, 0, 2},
                             // drawn disabled: nothing
                             PressCase{kPulsantePush, 3, forms::vbLeftButton, 3, 0, 3},
                             // the right button: only MouseDown and MouseUp
                             PressCase{kPulsantePush, 0, forms::vbRightButton, 1, 0, 1}));

TEST_F(PulsanteTest, AnOwnedButtonOnlyTellsItsOwner) {
    auto b = Button(false);
    driver.Click(Centre(*b));
    EXPECT_EQ(b->stato(), 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_GE(moves, 1);
}

TEST_F(PulsanteTest, DraggingOffAndBackKeepsItPressedAndReleaseOutsideLetsItUp) {
    auto b = Button(true);
    driver.Press(Centre(*b));
    // While held, the button stays pressed wherever the pointer goes, so leaving it neither
    // highlights nor releases it. The only click is the one from the press.
    driver.MoveTo(Outside());
    EXPECT_EQ(b->stato(), 2);
    driver.MoveTo(Centre(*b));
    EXPECT_EQ(b->stato(), 2);
    driver.MoveTo(Outside());
    driver.Release(Outside());
    EXPECT_EQ(b->stato(), 0);
    EXPECT_EQ(clicks, 1);
    driver.MoveTo(Centre(*b));
    EXPECT_EQ(b->stato(), 1);
}

TEST_F(PulsanteTest, ReleasedInsideItStaysNormalUntilThePointerMoves) {
    auto b = Button(true);
    driver.Click(Centre(*b));
    EXPECT_EQ(b->stato(), 0);
    // A one-pixel step is enough: the highlight comes from a move event, not from the pointer's
    // position alone.
    driver.MoveTo({Centre(*b).x + 1, Centre(*b).y});
    EXPECT_EQ(b->stato(), 1);
}

TEST_F(PulsanteTest, HoverHighlightsAndShowsTheTooltipOnce) {
    auto b = Button(true);
    b->SetToolTip("Stampa");
    driver.MoveTo(Centre(*b));
    EXPECT_EQ(b->stato(), 1);
    FrmTooltip& tip = FrmTooltip::Instance();
    ASSERT_TRUE(tip.IsLoaded());
    EXPECT_TRUE(tip.Visible());
    // The shown text gets a space on both sides. The vertical place is 25 pixels below the pointer
    // in units of 15: a pointer at y 48 gives (48 + 25) * 15 = 1095.
    EXPECT_EQ(tip.MyToolTipString(), " Stampa ");
    // Shown at once, under the pointer.
    EXPECT_EQ(tip.Top(), (Centre(*b).y + 25) * 15);
    const int moves_before = moves;
    driver.MoveTo({Centre(*b).x + 2, Centre(*b).y});
    EXPECT_GT(moves, moves_before);
    driver.MoveTo(Outside());
    EXPECT_EQ(b->stato(), 0);
    EXPECT_FALSE(tip.Visible());
}

TEST_F(PulsanteTest, NoTooltipWithAnEmptyText) {
    auto b = Button(true);
    driver.MoveTo(Centre(*b));
    EXPECT_EQ(b->stato(), 1);
    // IsLoaded is asked first, so a tooltip that was never loaded passes without a look at
    // Visible.
    EXPECT_FALSE(FrmTooltip::Instance().IsLoaded() && FrmTooltip::Instance().Visible());
}

TEST_F(PulsanteTest, ADisabledButtonTakesNoInputAndShowsTheArrow) {
    auto b = Button(true);
    b->SetEnabled(false);
    driver.Click(Centre(*b));
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->stato(), 3);
    // Now the button is enabled but drawn disabled. The pointer shape follows the state, not
    // Enabled: the arrow in state 3, the custom pointer once the state is back at 0 and the
    // pointer moves.
    b->SetEnabled(true);
    b->Setstato(3);
    driver.MoveTo(Centre(*b));
    EXPECT_EQ(b->MousePointer(), forms::vbDefault);
    b->Setstato(0);
    driver.MoveTo({Centre(*b).x + 1, Centre(*b).y});
    EXPECT_EQ(b->MousePointer(), forms::vbCustom);
}

TEST_F(PulsanteTest, AHeldRepeatingButtonClicksAtOnceAfter200AndEvery100Ms) {
    auto b = Button(true, kPulsanteRepeat);
    driver.Press(Centre(*b));
    EXPECT_EQ(clicks, 1);
    driver.AdvanceClock(199);
    EXPECT_EQ(clicks, 1);
    driver.AdvanceClock(1);
    EXPECT_EQ(clicks, 2);
    driver.AdvanceClock(100);
    EXPECT_EQ(clicks, 3);
    // One click on the press, one at 200 ms and one each 100 ms from 300 to 1000, which is 1 + 1 +
    // 8 = 10.
    driver.AdvanceClock(700);  // 1000 ms held
    EXPECT_EQ(clicks, 10);
    driver.Release(Centre(*b));
    EXPECT_EQ(b->stato(), 0);
    driver.AdvanceClock(1000);
    EXPECT_EQ(clicks, 10);
}

TEST_F(PulsanteTest, TheProgramRunsOnWhileAButtonRepeats) {
    auto b = Button(true, kPulsanteRepeat);
    // A second timer shows that the repeat does not block the program: 300 / 30 gives 10 ticks,
    // while the button clicks at 0, 200 and 300 ms.
    auto other = form->Add<forms::Timer>("Altro");
    int ticks = 0;
    other->Tick = [&] { ++ticks; };
    other->SetInterval(30);
    driver.Press(Centre(*b));
    driver.AdvanceClock(300);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(clicks, 3);
    driver.Release(Centre(*b));
}

// How the press that opened a box from its click ends: let go over the box, which takes the
// release; a press on the box's button held until the box has gone; or the box answered
// from the keyboard while the mouse button stays down on the button.
enum class FinePressione { RilascioSulBox, PressioneSulBox, TastieraSulBox };

// A click that opens a modal box on the press. A push or repeating button whose release the
// box took (or whose pointer a press on the box took) is up once the box has gone, and the
// next press clicks again; a toggle and a latching button stay down, as after any release;
// a button still held and still holding the pointer waits for its own release.
TEST_F(PulsanteTest, APressWhoseReleaseABoxTookLetsThePushButtonUp) {
    // dopo_box is read after Press returns, with the box closed, and dopo_rilascio after the final
    // release. They differ only where the keyboard answers the box, because there the mouse button
    // is still down on the button: 2, then 0.
    const struct {
        std::int32_t tipo;
        FinePressione fine;
        std::int32_t dopo_box;
        std::int32_t dopo_rilascio;
    } casi[] = {
        {kPulsantePush, FinePressione::RilascioSulBox, 0, 0},
        {kPulsantePush, FinePressione::PressioneSulBox, 0, 0},
        {kPulsantePush, FinePressione::TastieraSulBox, 2, 0},
        {kPulsanteRepeat, FinePressione::RilascioSulBox, 0, 0},
        {kPulsanteRepeat, FinePressione::PressioneSulBox, 0, 0},
        {kPulsanteToggle, FinePressione::RilascioSulBox, 2, 2},
        {kPulsanteLatching, FinePressione::PressioneSulBox, 2, 2},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(testing::Message() << "kind " << c.tipo << ", end " << static_cast<int>(c.fine));
        auto b = Button(true, c.tipo);
        const gfx::Point p = Centre(*b);
        gfx::Point rilascio = p;
        // Not a valid state, so the check on it fails if the box never opens.
        std::int32_t durante = -1;
        int domande = 0;
        // This runs inside driver.Press, while the box is open and the button's Click handler has
        // not returned.
        driver.SetScriptedUser([&](testsupport::HeadlessDriver& d, forms::Form& modal) {
            auto* box = dynamic_cast<forms::MessageBoxForm*>(&modal);
            ASSERT_NE(box, nullptr);
            ++domande;
            durante = b->stato();
            if (c.fine != FinePressione::TastieraSulBox) d.Release(p);
            if (c.fine == FinePressione::PressioneSulBox) {
                rilascio = d.CenterOf(*box->ButtonFor(forms::vbOK));
                // Held without a release, so the box closes with the mouse button down on it. The
                // final Release uses rilascio to let go at this same place.
                d.Press(rilascio);
            }
            box->Answer(forms::vbOK);
        });
        clicks = 0;
        // Replaces the handler from Button. Only the first click opens a box, so the later press
        // tests the click alone.
        b->Click = [&] {
            ++clicks;
            if (domande == 0) forms::MsgBox("Esecuzione stampa?");
        };
        driver.Press(p);
        EXPECT_EQ(domande, 1);
        EXPECT_EQ(durante, 2) << "pressed while it asks";
        EXPECT_EQ(b->stato(), c.dopo_box) << "once the box has gone";
        driver.AdvanceClock(1000);
        EXPECT_EQ(clicks, 1) << "no repeat once let go";
        driver.Release(rilascio);
        EXPECT_EQ(b->stato(), c.dopo_rilascio);
        // A toggle or latching button stays at 2 and would answer another press differently, so
        // only those that came up are pressed again.
        if (c.dopo_rilascio == 0) {
            driver.AdvanceClock(1000);
            driver.Press(p);
            EXPECT_EQ(clicks, 2) << "the next press clicks again";
            EXPECT_EQ(b->stato(), 2);
            driver.Release(p);
            EXPECT_EQ(b->stato(), 0);
        }
        // The next case puts its button at the same spot; hiding this one keeps it from taking the
        // pointer.
        b->SetVisible(false);
        driver.AdvanceClock(1000);
    }
}

TEST_F(PulsanteTest, UnloadingTheFormFromItsClickEndsEverythingSafely) {
    auto b = Button(true, kPulsanteRepeat);
    b->SetToolTip("Via");
    b->Click = [this] { form->Unload(); };
    std::weak_ptr<PulsanteZel2001> weak = b;
    const gfx::Point p = Centre(*b);
    // The weak pointer and p are taken first, because after this the test no longer keeps the
    // button alive, and the click then unloads the form in the middle of the button's own event.
    b.reset();
    driver.MoveTo(p);
    driver.Press(p);
    // Covers the 200 ms delay and several repeats, so a timer outliving the button would fire
    // here.
    driver.AdvanceClock(500);
    driver.Release(p);
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace vek::controls
