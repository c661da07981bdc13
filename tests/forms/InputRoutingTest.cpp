// Where the pointer and the keys go: capture, z-order, disabled and modal-blocked
// forms, focus, KeyPreview, click and double-click, enter and leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "HeadlessDriver.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;

// Makes a loaded form that stays hidden until the test calls Show. The bounds are left, top,
// right, bottom in screen pixels, not a width and height: {100, 50, 400, 300} is 300 wide and 250
// high. The tests make their driver before they call this.
std::shared_ptr<Form> MakeForm(const std::string& name, gfx::Rect bounds) {
    auto form = std::make_shared<Form>(name);
    form->Load();
    form->SetBounds(bounds);
    return form;
}

// Records the events of a control as "name:Event" lines.
struct Recorder {
    // In the order the events fired, over all the watched controls together, so one list can show
    // the order between two controls. Tests clear it to drop what their setup caused.
    std::vector<std::string> events;
    // Replaces whatever handlers the control had in these eight members. The handlers keep a copy
    // of the name as it is now and a pointer to this recorder, so the recorder must stay where it
    // is while events can fire. MouseMove, the wheel and the keys are left alone; tests that need
    // them set their own handlers next to it.
    void Watch(Control& c) {
        std::string n = c.Name();
        c.MouseDown = [this, n](int b, int, double, double) { events.push_back(n + ":MouseDown" + std::to_string(b)); };
        c.MouseUp = [this, n](int b, int, double, double) { events.push_back(n + ":MouseUp" + std::to_string(b)); };
        c.Click = [this, n] { events.push_back(n + ":Click"); };
        c.DblClick = [this, n] { events.push_back(n + ":DblClick"); };
        c.MouseEnter = [this, n] { events.push_back(n + ":Enter"); };
        c.MouseLeave = [this, n] { events.push_back(n + ":Leave"); };
        c.GotFocus = [this, n] { events.push_back(n + ":GotFocus"); };
        c.LostFocus = [this, n] { events.push_back(n + ":LostFocus"); };
    }
};

TEST(InputRoutingTest, ClickGoesToTheTopmostControlUnderThePointer) {
    HeadlessDriver driver;
    auto form = MakeForm("F", {0, 0, 300, 200});
    auto back = form->Add<PictureBox>("back");
    back->SetBounds({10, 10, 110, 110});
    auto front = form->Add<PictureBox>("front");
    front->SetBounds({60, 60, 160, 160});
    form->Show();
    Recorder rec;
    rec.Watch(*back);
    rec.Watch(*front);
    driver.Click({80, 80});  // where both overlap: the later one is on top
    driver.Click({20, 20});
    // Raising `back` changes who gets the same point: (80, 80) went to `front` two clicks earlier
    // and goes to `back` now.
    back->ZOrder(vbBringToFront);
    driver.Click({80, 80});
    std::vector<std::string> clicks;
    for (const auto& e : rec.events) {
        // The colon matters: ":Click" does not match "p:DblClick", where a bare "Click" would.
        if (e.find(":Click") != std::string::npos) clicks.push_back(e);
    }
    EXPECT_EQ(clicks, (std::vector<std::string>{"front:Click", "back:Click", "back:Click"}));
}

TEST(InputRoutingTest, EventCoordinatesAreInTheControlsOwnUnits) {
    HeadlessDriver driver;
    auto form = MakeForm("F", {100, 50, 400, 300});
    auto pic = form->Add<PictureBox>("pic");
    // Without a border the control's inside starts exactly at its bounds, so the press at (115,
    // 77) is 115 - 100 - 10 = 5 pixels across and 77 - 50 - 20 = 7 down.
    pic->SetBorderStyle(0);
    pic->SetBounds({10, 20, 110, 120});
    form->Show();
    double got_x = -1, got_y = -1;
    pic->MouseDown = [&](int, int, double x, double y) { got_x = x, got_y = y; };
    driver.Press({100 + 10 + 5, 50 + 20 + 7});
    EXPECT_EQ(got_x, 5 * 15);  // twips
    EXPECT_EQ(got_y, 7 * 15);
    driver.Release({115, 77});
    // Puts the next press too late to pair with the first. The second press of a double click
    // raises DblClick and no MouseDown, and the coordinates would keep their old values.
    driver.AdvanceClock(1000);
    pic->SetScaleMode(vbPixels);
    driver.Press({100 + 10 + 5, 50 + 20 + 7});
    EXPECT_EQ(got_x, 5);
    EXPECT_EQ(got_y, 7);
}

TEST(InputRoutingTest, CaptureKeepsTheDragOnThePressedControl) {
    HeadlessDriver driver;
    auto form = MakeForm("F", {0, 0, 300, 200});
    auto a = form->Add<PictureBox>("a");
    a->SetBounds({0, 0, 100, 100});
    auto b = form->Add<PictureBox>("b");
    b->SetBounds({150, 0, 250, 100});
    form->Show();
    std::vector<std::string> moves;
    // The number is the button held during the move: "a1" is a move over `a` with the left button
    // down, "b0" one with no button. Recorder sets no MouseMove, so watching the same controls
    // below leaves these handlers in place.
    a->MouseMove = [&](int button, int, double, double) { moves.push_back("a" + std::to_string(button)); };
    b->MouseMove = [&](int button, int, double, double) { moves.push_back("b" + std::to_string(button)); };
    Recorder rec;
    rec.Watch(*a);
    rec.Watch(*b);
    // The pointer is brought to the start with no button held and that move is forgotten, so the
    // list below holds the drag's own moves alone.
    driver.MoveTo({50, 50});
    moves.clear();
    driver.Drag({50, 50}, {200, 50}, 2);
    // Every move during the drag went to `a`, with the left button held; no click on
    // release outside it, and nothing for `b`.
    EXPECT_EQ(moves, (std::vector<std::string>{"a1", "a1"}));
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "a:MouseUp1"), 1);
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "a:Click"), 0);
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "b:MouseDown1"), 0);
    // After the release the pointer belongs to whatever is under it again.
    moves.clear();
    // (210, 40) lies in `b`, which got nothing while `a` had the capture. Now it gets the move,
    // with no button held.
    driver.MoveTo({210, 40});
    EXPECT_EQ(moves, (std::vector<std::string>{"b0"}));
}

TEST(InputRoutingTest, ReleaseOutsideDoesNotClick) {
    HeadlessDriver driver;
    auto form = MakeForm("F", {0, 0, 300, 200});
    auto button = form->Add<CommandButton>("cmd");
    button->SetBounds({10, 10, 90, 40});
    form->Show();
    int clicks = 0;
    button->Click = [&] { ++clicks; };
    driver.Press({50, 25});
    driver.Release({200, 150});
    EXPECT_EQ(clicks, 0);
    // The abandoned press leaves nothing behind: a full click on the same spot, with the clock not
    // moved on, counts as one ordinary click.
    driver.Click({50, 25});
    EXPECT_EQ(clicks, 1);
}

TEST(InputRoutingTest, DoubleClickSequenceAsTheOldToolkit) {
    HeadlessDriver driver;
    auto form = MakeForm("F", {0, 0, 300, 200});
    auto pic = form->Add<PictureBox>("p");
    pic->SetBounds({10, 10, 110, 110});
    form->Show();
    Recorder rec;
    rec.Watch(*pic);
    driver.MoveTo({50, 50});
    // Drops the Enter that the move onto the control raised, so the comparison below can be exact.
    rec.events.clear();
    driver.DoubleClick({50, 50});
    // The second press gives DblClick in the place of MouseDown, and its release gives MouseUp
    // with no second Click. On the first press MouseUp comes before Click.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"p:MouseDown1", "p:MouseUp1", "p:Click", "p:DblClick", "p:MouseUp1"}));
    // Too slow: two clicks.
    rec.events.clear();
    // Separates the first slow click from the double click above; the 600 ms further down then
    // separate the two slow clicks from each other.
    driver.AdvanceClock(1000);
    driver.Click({50, 50});
    driver.AdvanceClock(600);
    driver.Click({50, 50});
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "p:Click"), 2);
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "p:DblClick"), 0);
}

// A double click ends the pair: quick presses go click, double click, click, double click,
// as the old toolkit has them, never one click and then doubles alone.
TEST(InputRoutingTest, QuickPressesAfterADoubleClickStartANewPair) {
    HeadlessDriver driver;
    auto form = MakeForm("F", {0, 0, 300, 200});
    auto pic = form->Add<PictureBox>("p");
    pic->SetBounds({10, 10, 110, 110});
    form->Show();
    Recorder rec;
    rec.Watch(*pic);
    driver.MoveTo({50, 50});
    rec.events.clear();
    // Five presses 150 ms apart come out as click, double, click, double, click. Presses 2 and 3
    // are as close as 1 and 2, but 2 has already closed a pair, so 3 opens a new one. That makes
    // three MouseDown and three Click for two DblClick.
    for (int i = 0; i < 5; ++i) {
        driver.Click({50, 50});
        driver.AdvanceClock(150);
    }
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "p:MouseDown1"), 3);
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "p:Click"), 3);
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "p:DblClick"), 2);
}

// Two presses of one spot, each with its time on the program's clock and, when the display
// gave one, on the display's: a pair when the display's times of both say so, else when the
// program's do.
struct PressTimes {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, or gtest refuses it.
    const char* name;
    // Ages, not times: the test takes them from the current clock, so the larger one is the
    // earlier press. 700 and 0 are two presses 700 ms apart.
    std::int64_t first_ms, second_ms;  // before the handling, on the program's clock
    // Unsigned 32-bit milliseconds that wrap round to 0; empty when the display gave no time for
    // that press.
    std::optional<std::uint32_t> first_display, second_display;
    // Whether the second press is expected to make a double click.
    bool pair;
};
// gtest finds this by its name and its namespace and prints the row's name with it; otherwise it
// would dump the bytes of the struct.
void PrintTo(const PressTimes& r, std::ostream* os) { *os << r.name; }

// An empty optional, which stays distinct from a display time of 0.
constexpr std::optional<std::uint32_t> kNoDisplayTime;

// In the first five rows both presses have a display time, and that alone decides, even against
// the program's clock: 70700 - 70000 = 700 is too far though read together, and 70400 - 70000 =
// 400 is a pair though read 700 apart. The difference is taken across the wrap: from 0xFFFFFF00 to
// 0xC0 is 256 + 192 = 448 ms, a pair, and to 0x200 is 256 + 512 = 768, none. A second time before
// the first is no pair either.
const PressTimes kPressTimes[] = {
    // A batch read late lands on one instant of the program's clock.
    {"display_apart_read_together", 0, 0, 70000u, 70700u, false},
    {"display_close_read_apart", 700, 0, 70000u, 70400u, true},
    {"display_gone_back", 0, 0, 70400u, 70000u, false},
    {"display_wrapped", 0, 0, 0xFFFFFF00u, 0xC0u, true},
    {"display_wrapped_too_far", 0, 0, 0xFFFFFF00u, 0x200u, false},
    // One of them with no time of the display's: the program's clock decides.
    {"program_close_one_display_time", 400, 0, 70000u, kNoDisplayTime, true},
    {"program_apart_one_display_time", 700, 0, kNoDisplayTime, 70100u, false},
    {"program_apart_no_display_time", 1000, 0, kNoDisplayTime, kNoDisplayTime, false},
};

class DisplayTimedPressTest : public ::testing::TestWithParam<PressTimes> {};

TEST_P(DisplayTimedPressTest, PressesPairByTheDisplaysTimesWhenBothHaveOne) {
    const PressTimes& row = GetParam();
    HeadlessDriver driver;
    auto form = MakeForm("F", {0, 0, 300, 200});
    auto pic = form->Add<PictureBox>("p");
    pic->SetBounds({10, 10, 110, 110});
    form->Show();
    Recorder rec;
    rec.Watch(*pic);
    driver.MoveTo({50, 50});
    // Leaves room before the present, so that a press up to 1000 ms old is still later than the
    // pointer's move onto the control.
    driver.AdvanceClock(5000);
    rec.events.clear();
    const std::int64_t now = driver.Clock().NowMs();
    // Builds a left-button event on one fixed spot, so time is the only thing that can keep two
    // presses from pairing. `ago_ms` counts back from `now`, which is read once for all four
    // events.
    const auto inject = [&](display::InputEvent::Type type, std::int64_t ago_ms, std::optional<std::uint32_t> at) {
        display::InputEvent e;
        e.type = type;
        e.pos = {50, 50};
        e.button = display::button::kLeft;
        e.made_ms = now - ago_ms;
        e.display_ms = at;
        driver.Backend().Inject(e);
    };
    // Each release carries the times of its own press. The clock does not move between these four
    // events and the pump, so the stamps alone tell the presses apart.
    inject(display::InputEvent::Type::MouseDown, row.first_ms, row.first_display);
    inject(display::InputEvent::Type::MouseUp, row.first_ms, row.first_display);
    inject(display::InputEvent::Type::MouseDown, row.second_ms, row.second_display);
    inject(display::InputEvent::Type::MouseUp, row.second_ms, row.second_display);
    driver.Pump();
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "p:DblClick"), row.pair ? 1 : 0);
    // Two releases in either case, since the release that follows a double click raises MouseUp as
    // well. This shows that both presses were handled even when no pair is expected.
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "p:MouseUp1"), 2);
}

INSTANTIATE_TEST_SUITE_P(DisplayTimedPressTest, DisplayTimedPressTest, ::testing::ValuesIn(kPressTimes),
                         [](const ::testing::TestParamInfo<PressTimes>& info) { return std::string(info.param.name); });

// A disabled control is passed over, not a wall: the click at (50, 50), inside the picture,
// arrives at the form as the form's own Click. A disabled form, in the next test, swallows its
// input instead.
TEST(InputRoutingTest, DisabledControlPassesThePointerToItsContainer) {
    HeadlessDriver driver;
    auto form = MakeForm("F", {0, 0, 300, 200});
    auto pic = form->Add<PictureBox>("p");
    pic->SetBounds({10, 10, 110, 110});
    form->Show();
    Recorder rec;
    rec.Watch(*pic);
    rec.Watch(*form);
    pic->SetEnabled(false);
    driver.Click({50, 50});
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "p:Click"), 0);
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "F:Click"), 1);
}

TEST(InputRoutingTest, DisabledFormTakesNoInput) {
    HeadlessDriver driver;
    auto form = MakeForm("F", {0, 0, 300, 200});
    auto pic = form->Add<PictureBox>("p");
    pic->SetBounds({10, 10, 110, 110});
    form->Show();
    // Watched after Show, so the events of showing are not in the list and it can be required to
    // stay wholly empty, hover and focus events included.
    Recorder rec;
    rec.Watch(*pic);
    rec.Watch(*form);
    int keys = 0;
    form->KeyDown = [&](int&, int) { ++keys; };
    form->SetEnabled(false);
    driver.Click({50, 50});
    // Bare form, where the click before was over the picture: neither the child nor the form
    // itself may react.
    driver.Click({200, 150});
    driver.PressKey(vbKeyA);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_EQ(keys, 0);
    // The same click works once the form is enabled again, so the silence above came from the
    // disabling and not from a wrong point.
    form->SetEnabled(true);
    driver.Click({200, 150});
    EXPECT_EQ(std::count(rec.events.begin(), rec.events.end(), "F:Click"), 1);
}

TEST(InputRoutingTest, ClickingAFormBringsItToTheFrontAndActivatesIt) {
    HeadlessDriver driver;
    auto one = MakeForm("One", {0, 0, 200, 200});
    auto two = MakeForm("Two", {100, 100, 300, 300});
    std::vector<std::string> events;
    one->Activate = [&] { events.push_back("One:Activate"); };
    one->Deactivate = [&] { events.push_back("One:Deactivate"); };
    two->Activate = [&] { events.push_back("Two:Activate"); };
    two->Deactivate = [&] { events.push_back("Two:Deactivate"); };
    one->Show();
    two->Show();
    // The forms overlap from (100, 100) to (200, 200). `two` was shown last and owns that square
    // until `one` is clicked at (50, 50), where only `one` lies.
    EXPECT_EQ(driver.App().ControlAt({150, 150}), two.get());
    driver.Click({50, 50});
    EXPECT_EQ(driver.App().ActiveForm(), one.get());
    EXPECT_EQ(driver.App().ControlAt({150, 150}), one.get());
    // The form that loses its place is told first: Deactivate of the old one comes before Activate
    // of the new one, both on Show and on a click.
    EXPECT_EQ(events, (std::vector<std::string>{"One:Activate", "One:Deactivate", "Two:Activate", "Two:Deactivate",
                                                "One:Activate"}));
}

TEST(InputRoutingTest, FocusFollowsClicksAndSetFocus) {
    HeadlessDriver driver;
    auto form = MakeForm("F", {0, 0, 300, 200});
    auto t1 = form->Add<TextBox>("t1");
    t1->SetBounds({10, 10, 110, 30});
    auto t2 = form->Add<TextBox>("t2");
    t2->SetBounds({10, 50, 110, 70});
    auto label = form->Add<Label>("lbl");
    label->SetBounds({10, 100, 110, 120});
    Recorder rec;
    // Watched before Show, because showing the form gives `t1` the focus and that first GotFocus
    // belongs to the expected list.
    rec.Watch(*t1);
    rec.Watch(*t2);
    form->Show();
    EXPECT_EQ(driver.App().FocusedControl(), t1.get());  // the first control that takes it
    driver.Click(*t2);
    EXPECT_EQ(driver.App().FocusedControl(), t2.get());
    driver.Click(*label);  // labels never take the focus
    EXPECT_EQ(driver.App().FocusedControl(), t2.get());
    t1->SetFocus();
    EXPECT_TRUE(t1->HasFocus());
    std::vector<std::string> focus;
    for (const auto& e : rec.events) {
        if (e.find("Focus") != std::string::npos) focus.push_back(e);
    }
    // The click on the label adds nothing between t2:GotFocus and t2:LostFocus: the focus did not
    // leave and come back.
    EXPECT_EQ(focus, (std::vector<std::string>{"t1:GotFocus", "t1:LostFocus", "t2:GotFocus", "t2:LostFocus",
                                               "t1:GotFocus"}));
    // `t1` has the focus here, so hiding `t2` takes it from nobody. The call that follows must
    // raise error 5, the VB number for an invalid procedure call, and not be quietly ignored.
    t2->SetVisible(false);
    try {
        t2->SetFocus();
        FAIL() << "SetFocus on a hidden control must fail";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number, 5);
    }
}

TEST(InputRoutingTest, KeysGoToTheFocusedControlAndKeyPreviewSeesThemFirst) {
    HeadlessDriver driver;
    auto form = MakeForm("F", {0, 0, 300, 200});
    auto text = form->Add<TextBox>("t");
    text->SetBounds({10, 10, 200, 30});
    form->Show();
    std::vector<std::string> seen;
    // The key comes by reference, and what the form leaves in it is what the control gets. Zero
    // means the key goes no further.
    form->KeyDown = [&](int& key, int) {
        seen.push_back("form:" + std::to_string(key));
        if (key == vbKeyF1) key = 0;  // swallowed
    };
    form->KeyPress = [&](int& ascii) {
        seen.push_back("formpress:" + std::to_string(ascii));
        if (ascii == 'x') ascii = 'y';  // changed on its way
    };
    text->KeyDown = [&](int& key, int) { seen.push_back("text:" + std::to_string(key)); };
    driver.PressKey(vbKeyF1);
    // Without KeyPreview the form does not see its controls' keys.
    EXPECT_EQ(seen, (std::vector<std::string>{"text:112"}));
    EXPECT_EQ(driver.App().FocusedControl(), text.get());
    seen.clear();
    form->SetKeyPreview(true);
    driver.PressKey(vbKeyF1);
    driver.PressKey(vbKeyHome);
    // With the preview on, F1 (112) stops at the form, which set it to 0, while Home (36) is seen
    // by the form first and then by the text box.
    EXPECT_EQ(seen, (std::vector<std::string>{"form:112", "form:36", "text:36"}));
    driver.Type("axb");
    // The form's KeyPress turned the x into a y before the box inserted it.
    EXPECT_EQ(text->Text(), "ayb");
}

TEST(InputRoutingTest, KeyCodeChangedByTheHandlerStopsTheControlsOwnHandling) {
    HeadlessDriver driver;
    auto form = MakeForm("F", {0, 0, 300, 200});
    auto text = form->Add<TextBox>("t");
    // The box has no bounds set, as nothing here points at it: it gets the keys through the focus
    // it takes when the form is shown.
    form->Show();
    text->SetText("abc");
    // The caret is put at the end, so a Left that got through would show as 2, and the z typed
    // later is appended.
    text->SetSelStart(3);
    text->KeyDown = [](int& key, int) {
        if (key == vbKeyLeft) key = 0;
    };
    text->KeyPress = [](int& ascii) {
        if (ascii == 'q') ascii = 0;
    };
    driver.PressKey(vbKeyLeft);
    EXPECT_EQ(text->SelStart(), 3);
    driver.Type("qz");
    EXPECT_EQ(text->Text(), "abcz");
}

TEST(InputRoutingTest, EnterAndLeaveFollowThePointerAcrossControls) {
    HeadlessDriver driver;
    auto form = MakeForm("F", {0, 0, 300, 200});
    auto a = form->Add<PictureBox>("a");
    a->SetBounds({0, 0, 100, 100});
    auto inner = std::make_shared<Label>();
    inner->SetName("inner");
    // The label becomes a child of `a`, not of the form, so its bounds are counted from the inside
    // of `a`. With the border's 2 pixels it covers (22, 22) to (62, 42) on the screen.
    a->AddChild(inner);
    inner->SetBounds({20, 20, 60, 40});
    form->Show();
    Recorder rec;
    rec.Watch(*a);
    rec.Watch(*inner);
    rec.Watch(*form);
    driver.MoveTo({10, 10});
    driver.MoveTo({40, 30});  // over the label inside a (inset 2 by the border)
    driver.MoveTo({200, 150});
    std::vector<std::string> hover;
    for (const auto& e : rec.events) {
        if (e.find("Enter") != std::string::npos || e.find("Leave") != std::string::npos) hover.push_back(e);
    }
    // One control at a time has the pointer: going onto the label leaves `a`, though the point is
    // still within its bounds. Leave of the old control comes before Enter of the new one.
    EXPECT_EQ(hover, (std::vector<std::string>{"a:Enter", "a:Leave", "inner:Enter", "inner:Leave", "F:Enter"}));
}

TEST(InputRoutingTest, LivePointerAndButtonState) {
    HeadlessDriver driver;
    auto form = MakeForm("F", {0, 0, 300, 200});
    form->Show();
    bool held_inside = false;
    form->MouseDown = [&](int, int, double, double) {
        // The high bit says that the button is down at this moment. It is read inside the handler
        // to show that the state is already up to date when MouseDown runs.
        held_inside = (win::GetAsyncKeyState(vbKeyLButton) & 0x8000) != 0;
    };
    driver.Press({30, 40});
    EXPECT_TRUE(held_inside);
    EXPECT_EQ(win::GetCursorPos(), (gfx::Point{30, 40}));
    driver.Release({30, 40});
    // The whole value is compared, not just the high bit: after the release no bit may be left
    // set.
    EXPECT_EQ(win::GetAsyncKeyState(vbKeyLButton), 0);
}

TEST(InputRoutingTest, PointerShapeFollowsTheControlAndTheScreen) {
    HeadlessDriver driver;
    auto form = MakeForm("F", {0, 0, 300, 200});
    auto lbl = form->Add<Label>("l");
    lbl->SetBounds({0, 0, 50, 50});
    lbl->SetMousePointer(vbSizeNS);
    auto pic = form->Add<PictureBox>("p");
    pic->SetBounds({100, 0, 150, 50});
    auto icon = MakePicture(gfx::Bitmap(16, 16, gfx::Rgb(1, 2, 3)));
    pic->SetMouseIcon(icon, gfx::Point{3, 4});
    pic->SetMousePointer(vbCustom);
    form->Show();
    driver.MoveTo({10, 10});
    EXPECT_EQ(driver.Backend().Cursor().kind, display::CursorKind::SizeNS);
    driver.MoveTo({120, 10});
    EXPECT_EQ(driver.Backend().Cursor().kind, display::CursorKind::Custom);
    EXPECT_EQ(driver.Backend().Cursor().hotspot, (gfx::Point{3, 4}));
    // The screen's pointer overrides the control's at once, without a move: the mouse is still
    // over the picture with its custom cursor. Only after it is set back to vbDefault do the
    // controls decide again.
    Screen().SetMousePointer(vbHourglass);
    EXPECT_EQ(driver.Backend().Cursor().kind, display::CursorKind::Hourglass);
    Screen().SetMousePointer(vbDefault);
    driver.MoveTo({250, 150});
    EXPECT_EQ(driver.Backend().Cursor().kind, display::CursorKind::Default);
}

TEST(InputRoutingTest, HandlerThatUnloadsItsFormDuringAClickIsSafe) {
    HeadlessDriver driver;
    auto form = MakeForm("F", {0, 0, 300, 200});
    std::weak_ptr<CommandButton> weak;
    {
        auto button = form->Add<CommandButton>("cmd");
        button->SetBounds({10, 10, 90, 40});
        // Unloads the form from within the button's own handler, so the button is given up while
        // its Click is still running. The handler captures the form by reference and does not own
        // the button.
        button->Click = [&] { form->Unload(); };
        weak = button;
    }
    form->Show();
    driver.Click({50, 25});
    EXPECT_FALSE(form->IsLoaded());
    EXPECT_TRUE(weak.expired());  // freed once its handler returned
}

// A container that scrolls with the wheel by overriding the event, as the program's text
// view and table do, rather than through the MouseWheel member.
class Scorrevole : public PictureBox {
public:
    // One entry for each wheel event, with its sign, so that the test can check the order and not
    // just a sum.
    std::vector<int> notches;
    // Says yes whether or not a MouseWheel handler is set, since this class does its work in the
    // override below.
    bool TakesWheel() const override { return true; }

protected:
    // Does not call the base, so the event ends here.
    void MouseWheelEvent(ControlEvent& e) override { notches.push_back(e.wheel); }
};

TEST(InputRoutingTest, TheWheelGoesToTheNearestContainerThatTakesIt) {
    HeadlessDriver driver;
    auto form = MakeForm("F", {0, 0, 300, 200});
    auto vista = std::make_shared<Scorrevole>();
    vista->SetName("vista");
    vista->SetBounds({10, 10, 210, 150});
    form->AddChild(vista);
    auto figlio = vista->Add<PictureBox>("figlio");  // a part of it, with no wheel of its own
    figlio->SetBounds({0, 0, 50, 50});
    auto altro = form->Add<PictureBox>("altro");
    altro->SetBounds({220, 10, 290, 150});
    int altro_notches = 0;
    form->Show();
    driver.Wheel({100, 100}, 1);
    // (20, 20) is over `figlio`, which covers the first 50 pixels of the view. The part takes no
    // wheel, so the event climbs to its container.
    driver.Wheel({20, 20}, -2);  // over the part
    driver.Wheel({250, 50}, 1);  // over a control that takes no wheel, in a form that takes none
    EXPECT_EQ(vista->notches, (std::vector<int>{1, -2}));
    // Setting the member is enough to make a plain picture take the wheel. It is set after the
    // earlier turn at the same point, so the sum is 3 and not 4.
    altro->MouseWheel = [&](int delta, int) { altro_notches += delta; };
    driver.Wheel({250, 50}, 3);
    EXPECT_EQ(altro_notches, 3);
    vista->SetEnabled(false);
    driver.Wheel({100, 100}, 1);
    EXPECT_EQ(vista->notches.size(), 2u) << "a disabled view takes no wheel";
}

}  // namespace
}  // namespace vek::forms
