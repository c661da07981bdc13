// Modal forms and message boxes: the caller waits in a nested loop while the scripted
// user answers; forms below a modal one take no input.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessDriver.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;

// A small question form of the program's kind: two buttons ending it with 6 or 7.
class FrmDomanda : public Form {
public:
    FrmDomanda() : Form("FrmDomanda") {}
    // Both are null until Design() has run. A test that changes their handlers does so in OnLoad,
    // when the buttons exist.
    std::shared_ptr<CommandButton> cmdSi, cmdNo;

protected:
    void Design() override {
        // The form covers x 300 to 500 and y 200 to 300 of the screen. A test below relies on the
        // point (10, 10) lying outside it.
        SetBounds(gfx::Rect::FromXYWH(300, 200, 200, 100));
        cmdSi = Add<CommandButton>("cmdSi");
        cmdSi->SetBounds(gfx::Rect::FromXYWH(10, 60, 80, 25));
        cmdNo = Add<CommandButton>("cmdNo");
        cmdNo->SetBounds(gfx::Rect::FromXYWH(110, 60, 80, 25));
    }
    // The value given to Done() is what ShowModal() returns to the caller, so these two handlers
    // decide the answer.
    void Wire() override {
        cmdSi->Click = [this] { Done(vbYes); };
        cmdNo->Click = [this] { Done(vbNo); };
    }
};

TEST(ModalTest, CallerWaitsInANestedLoopUntilTheUserAnswers) {
    HeadlessDriver driver;
    auto main = std::make_shared<Form>("FrmMain");
    main->Show();
    auto question = std::make_shared<FrmDomanda>();
    bool waiting_seen = false;
    // The scripted user is called from inside ShowModal(), while the caller is still waiting. The
    // flag proves that it ran, since otherwise the checks in here would be skipped unnoticed.
    driver.SetScriptedUser([&](HeadlessDriver& d, Form& modal) {
        EXPECT_EQ(&modal, question.get());
        EXPECT_EQ(d.App().ModalDepth(), 1);
        EXPECT_EQ(d.App().ActiveForm(), question.get());
        waiting_seen = true;
        d.Click(*question->cmdNo);
    });
    int answer = question->ShowModal(main.get());
    EXPECT_TRUE(waiting_seen);
    EXPECT_EQ(answer, vbNo);
    // Done() hides the form, and the modal depth must be back at 0 by the time ShowModal()
    // returns.
    EXPECT_FALSE(question->Visible());
    EXPECT_EQ(driver.App().ModalDepth(), 0);
    EXPECT_EQ(driver.App().ActiveForm(), main.get());  // the activation goes back to the owner
}

TEST(ModalTest, FormsBelowTheModalOneTakeNoInputWhileItWaits) {
    HeadlessDriver driver;
    auto main = std::make_shared<Form>("FrmMain");
    main->Load();
    // The main form fills the screen, so a click at (10, 10) hits it and misses the question.
    main->SetBounds({0, 0, 1024, 768});
    int main_clicks = 0;
    main->Click = [&] { ++main_clicks; };
    main->Show();
    auto question = std::make_shared<FrmDomanda>();
    driver.SetScriptedUser([&](HeadlessDriver& d, Form&) {
        d.Click({10, 10});  // on the main form, outside the modal one
        // Escape must not answer the question either: ShowModal() still has to return vbYes from
        // the click that follows.
        d.PressKey(vbKeyEscape);
        EXPECT_EQ(main_clicks, 0);
        d.Click(*question->cmdSi);
    });
    EXPECT_EQ(question->ShowModal(), vbYes);
    driver.Click({10, 10});
    // A count of 1, not 2, shows that the click made during the wait was dropped rather than kept
    // for later.
    EXPECT_EQ(main_clicks, 1);
}

// A modal form that holds the input (a guard the user cannot see): a click and a key the
// user makes while it waits reach their form once it has gone, in the order made, before
// what the user does after; a question shown over it meanwhile takes the user's click at once.
TEST(ModalTest, AModalFormThatHoldsTheInputLetsItThroughInOrderOnceItGoes) {
    HeadlessDriver driver;
    auto main = std::make_shared<FrmDomanda>();
    std::vector<std::string> seen;
    // These handlers have to replace the ones set in Wire(), which would call Done() on the main
    // form and record nothing.
    main->OnLoad = [&] {
        main->cmdSi->Click = [&] { seen.push_back("si"); };
        main->cmdNo->Click = [&] { seen.push_back("no"); };
        main->KeyDown = [&](int& key, int) { seen.push_back("key " + std::to_string(key)); };
    };
    // With key preview on, the form's own KeyDown sees the key even when a button has the focus.
    main->SetKeyPreview(true);
    main->Show();
    // Injecting puts the events in the backend's queue without handling them, so they wait for the
    // next DoEvents() or Pump(). A click takes both a press and a release.
    const auto queue_click = [&](const Control& c) {
        for (const auto type : {display::InputEvent::Type::MouseDown, display::InputEvent::Type::MouseUp}) {
            display::InputEvent e;
            e.type = type;
            e.pos = HeadlessDriver::CenterOf(c);
            e.button = vbLeftButton;
            driver.Backend().Inject(e);
        }
    };
    auto question = std::make_shared<FrmDomanda>();
    auto guard = std::make_shared<Form>("FrmGuardia");
    guard->SetHoldsInputWhileModal(true);
    int box_answer = 0;
    bool once = false;
    guard->Activate = [&] {
        // exchange returns the old value: false the first time, so the body runs, and true when
        // the closing box activates the guard again. Without this the events would be queued and
        // the question shown a second time.
        if (std::exchange(once, true)) return;  // activated again as the box goes
        queue_click(*main->cmdSi);
        display::InputEvent key;
        key.type = display::InputEvent::Type::KeyDown;
        key.key = vbKeyF1;
        driver.Backend().Inject(key);
        EXPECT_TRUE(driver.App().InputHeld());
        DoEvents();
        // The second pass checks that events already held back are not let through by a later one.
        DoEvents();
        EXPECT_TRUE(seen.empty()) << "nothing reaches the form below while the guard waits";
        // Three events are held: the press and release of the click, and the key.
        EXPECT_EQ(driver.App().HeldInputCount(), 3u);
        // A question over the guard takes the user's click at once.
        box_answer = question->ShowModal(guard.get());
        EXPECT_TRUE(seen.empty());
        // Unloading the guard ends its wait; no scripted answer is given to the guard itself.
        guard->Unload();
    };
    driver.SetScriptedUser([&](HeadlessDriver& d, Form& modal) {
        EXPECT_EQ(&modal, question.get());
        d.Click(*question->cmdNo);
    });
    guard->ShowModal(main.get());
    EXPECT_EQ(box_answer, vbNo);
    EXPECT_FALSE(driver.App().InputHeld());
    // This click is queued with the guard gone, so it must come out after the held "si" and the
    // key.
    queue_click(*main->cmdNo);  // after the guard has gone
    driver.Pump();
    EXPECT_EQ(seen, (std::vector<std::string>{"si", "key " + std::to_string(vbKeyF1), "no"}));
    EXPECT_EQ(driver.App().HeldInputCount(), 0u);
}

// The pumps' guard of the test's own: a modal form whose loop is the pass its pump makes.
class FrmGuardia : public PumpGuardForm {
public:
    FrmGuardia() : PumpGuardForm("FrmGuardia") {}
};

// A modal form over a window with a timer of 100 ms, up for 1000 ms of the clock.
struct ModaleSopraIlTimer {
    const char* nome;
    // A function rather than a form, because the table below is built before main() runs; the form
    // is made in the test body, once the driver exists.
    std::function<std::shared_ptr<Form>()> crea;
    int scatti_dentro;  // the timer's ticks while the form waits
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. It makes a failure print the case's name instead of raw bytes.
void PrintTo(const ModaleSopraIlTimer& m, std::ostream* os) { *os << m.nome; }

// The forms differ in what they do to timers below them: 1000 ms at 100 ms a tick gives 10 ticks
// under the pumps' guard and 0 under the others.
const ModaleSopraIlTimer kModaliSopraIlTimer[] = {
    // Made as any form is, with nothing asked of it.
    {"APlainForm", [] { return std::make_shared<Form>("FrmAttesa"); }, 0},
    {"AFormOfItsOwnClass", [] { return std::make_shared<FrmDomanda>(); }, 0},
    {"ThePumpsGuard", [] { return std::make_shared<FrmGuardia>(); }, 10},
};

class ModaleSopraIlTimerTest : public ::testing::TestWithParam<ModaleSopraIlTimer> {};

TEST_P(ModaleSopraIlTimerTest, TheTimersBelowWaitForItButForThePumpsGuard) {
    HeadlessDriver driver;
    auto main = std::make_shared<Form>("FrmMain");
    main->Load();
    auto timer = main->Add<Timer>("tmr");
    int ticks = 0;
    timer->Tick = [&] { ++ticks; };
    timer->SetInterval(100);
    driver.SetScriptedUser([&](HeadlessDriver& d, Form& modal) {
        d.AdvanceClock(1000);
        // Done() is called on the Form base, so the same script ends all three kinds of form.
        modal.Done(vbYes);
    });
    // The temporary pointer returned by crea() lives to the end of the full expression, which
    // keeps the form alive for the whole wait.
    EXPECT_EQ(GetParam().crea()->ShowModal(), vbYes);
    EXPECT_EQ(ticks, GetParam().scatti_dentro);
    driver.AdvanceClock(100);
    // The check asks for more ticks, not an exact number, so it fixes just that the timer runs
    // again after the wait.
    EXPECT_GT(ticks, GetParam().scatti_dentro) << "the timer goes on once the form has gone";
}

INSTANTIATE_TEST_SUITE_P(Modali, ModaleSopraIlTimerTest, ::testing::ValuesIn(kModaliSopraIlTimer),
                         [](const ::testing::TestParamInfo<ModaleSopraIlTimer>& info) {
                             // The name becomes part of the test's name, so each nome must be
                             // unique and hold letters, digits or underscores, with no spaces.
                             return std::string(info.param.nome);
                         });

TEST(ModalTest, ASelfClosingModalFormEndsOnItsTimerWithoutTheUser) {
    HeadlessDriver driver;
    auto notice = std::make_shared<Form>("FrmMessaggio");
    notice->Load();
    auto timer = notice->Add<Timer>("tmrChiudi");
    // Unload() ends the wait without any Done(). The timer belongs to the modal form itself, so it
    // must tick while the form is up.
    timer->Tick = [&] { notice->Unload(); };
    timer->SetInterval(250);
    driver.SetScriptedUser([](HeadlessDriver&, Form&) {});  // looks, does nothing
    notice->ShowModal();
    EXPECT_FALSE(notice->IsLoaded());
    // Nothing in the test moves the clock, so the waiting loop has to advance it to the timer's
    // due time: one tick at 250 ms and no further.
    EXPECT_EQ(driver.Clock().NowMs(), 250);
}

TEST(ModalTest, AModalFormNobodyAnswersFailsInsteadOfHanging) {
    HeadlessDriver driver;
    auto question = std::make_shared<FrmDomanda>();
    driver.SetScriptedUser([](HeadlessDriver&, Form&) {});
    // With no timer and a user who does nothing, no event can end the wait, so it must end in an
    // exception.
    EXPECT_THROW(question->ShowModal(), std::runtime_error);
    // The exception leaves through ShowModal(), which has to take its level off the modal depth on
    // that way out too.
    EXPECT_EQ(driver.App().ModalDepth(), 0);
}

TEST(ModalTest, NestedModalFormsEachGetAnswered) {
    HeadlessDriver driver;
    auto outer = std::make_shared<FrmDomanda>();
    auto inner = std::make_shared<FrmDomanda>();
    int inner_answer = 0;
    outer->OnLoad = [&] {
        // The inner form is shown from the outer one's click handler, so the outer Done() is not
        // reached until the inner answer is in.
        outer->cmdSi->Click = [&] {
            inner_answer = inner->ShowModal(outer.get());
            outer->Done(vbYes);
        };
    };
    // One script serves both forms and tells them apart by address: first it clicks cmdSi on the
    // outer form, then cmdNo on the inner one that this opens.
    driver.SetScriptedUser([&](HeadlessDriver& d, Form& modal) {
        if (&modal == outer.get()) d.Click(*outer->cmdSi);
        else d.Click(*inner->cmdNo);
    });
    EXPECT_EQ(outer->ShowModal(), vbYes);
    EXPECT_EQ(inner_answer, vbNo);
    EXPECT_EQ(driver.ModalsPresented(), 2);
}

TEST(ModalTest, ShowingAVisibleFormModallyRaises400) {
    HeadlessDriver driver;
    auto form = std::make_shared<FrmDomanda>();
    // Show() makes the form visible without waiting. Asking for a modal wait on it afterwards is
    // what raises 400.
    form->Show();
    try {
        form->ShowModal();
        FAIL() << "no error";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number, 400);
    }
}

struct MsgBoxCase {
    int flags;
    // The answers in the order the box must list them; the comparison is on the whole vector, so
    // order counts.
    std::vector<int> offered;
    int default_answer;
};

class MsgBoxButtonsTest : public ::testing::TestWithParam<MsgBoxCase> {};

TEST_P(MsgBoxButtonsTest, OffersTheButtonsTheFlagsAskFor) {
    HeadlessDriver driver;
    const MsgBoxCase& c = GetParam();
    std::vector<int> offered;
    int default_answer = 0;
    driver.SetScriptedUser(HeadlessDriver::AnswerMessageBoxes([&](const MessageBoxForm& box) {
        offered = box.Answers();
        default_answer = box.DefaultAnswer();
        // The last button is chosen instead of the default, so the returned value follows the
        // user: with vbOKCancel the default is vbOK, yet MsgBox must return vbCancel.
        return box.Answers().back();
    }));
    int answer = MsgBox("Testo", c.flags, "Titolo");
    EXPECT_EQ(offered, c.offered);
    EXPECT_EQ(default_answer, c.default_answer);
    EXPECT_EQ(answer, c.offered.back());
}

// Icon flags must leave the buttons alone, and vbDefaultButton2 moves the default from vbYes to
// vbNo while the offered list stays the same.
INSTANTIATE_TEST_SUITE_P(Flags, MsgBoxButtonsTest,
                         ::testing::Values(MsgBoxCase{vbOKOnly, {vbOK}, vbOK},
                                           MsgBoxCase{vbOKCancel, {vbOK, vbCancel}, vbOK},
                                           MsgBoxCase{vbYesNo, {vbYes, vbNo}, vbYes},
                                           MsgBoxCase{vbYesNo | vbDefaultButton2, {vbYes, vbNo}, vbNo},
                                           MsgBoxCase{vbYesNoCancel | vbQuestion, {vbYes, vbNo, vbCancel}, vbYes},
                                           MsgBoxCase{vbRetryCancel | vbCritical, {vbRetry, vbCancel}, vbRetry},
                                           MsgBoxCase{vbAbortRetryIgnore, {vbAbort, vbRetry, vbIgnore}, vbAbort}));

TEST(MsgBoxTest, TheScriptedUserSeesTitlePromptAndIcon) {
    HeadlessDriver driver;
    std::string title, prompt;
    // Starting at -1 keeps a callback that never ran from passing as a box without an icon.
    int icon = -1;
    driver.SetScriptedUser(HeadlessDriver::AnswerMessageBoxes([&](const MessageBoxForm& box) {
        title = box.Title();
        prompt = box.Prompt();
        icon = box.Icon();
        return vbYes;
    }));
    EXPECT_EQ(MsgBox("Non trovato file", vbYesNo | vbCritical, "Vek"), vbYes);
    EXPECT_EQ(title, "Vek");
    EXPECT_EQ(prompt, "Non trovato file");
    // Icon() gives the icon part alone: vbYesNo | vbCritical has to come back as vbCritical.
    EXPECT_EQ(icon, vbCritical);
}

TEST(MsgBoxTest, WithoutATitleItUsesTheProgramsTitle) {
    HeadlessDriver driver;
    std::string title;
    driver.SetScriptedUser(HeadlessDriver::AnswerMessageBoxes([&](const MessageBoxForm& box) {
        title = box.Title();
        return vbOK;
    }));
    // The title is set after the driver is made and before the box is shown, so MsgBox must read
    // it at the time of the call.
    App().SetTitle("Enciclopedia");
    MsgBox("Pronto", vbInformation);
    EXPECT_EQ(title, "Enciclopedia");
}

TEST(MsgBoxTest, ALongPathBreaksAtItsSeparatorsAndStaysOnTheScreen) {
    HeadlessDriver driver;
    std::string path = "D:\\";
    // The finished path has 341 characters and not one space, so the box cannot wrap it at words
    // and has to break at the backslashes.
    for (int i = 0; i < 12; ++i) path += "Cartella_di_laboratorio_" + std::to_string(i) + "\\";
    path += "LABO_TAVOLAPERIODICA.EXE";
    std::vector<std::string> lines;
    gfx::Rect bounds;
    driver.SetScriptedUser(HeadlessDriver::AnswerMessageBoxes([&](const MessageBoxForm& box) {
        lines = box.Lines();
        bounds = box.Bounds();
        // One pixel is enough: the bitmap is never drawn on and just gives a context to measure
        // text with the box's own font.
        gfx::Bitmap scratch(1, 1);
        gfx::Dc dc(scratch);
        dc.SetFont(box.Font());
        for (const std::string& line : lines) EXPECT_LE(dc.MeasureText(line).cx, box.TextWidth()) << line;
        return vbOK;
    }));
    MsgBox("Impossibile eseguire la simulazione: " + path, vbCritical, "Vek");
    // The message takes one line and the path at least two more. Stopping here also keeps front()
    // from being called on an empty list.
    ASSERT_GE(lines.size(), 3u);
    // The space between the message and the path is dropped at the break, so the first line ends
    // with the colon.
    EXPECT_EQ(lines.front(), "Impossibile eseguire la simulazione:");
    std::string rest;
    // Joining the lines after the first must give the path back exactly, so a break may neither
    // drop nor add a character.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].back() == '\\' || i + 1 == lines.size()) << "broken after a separator: " << lines[i];
        rest += lines[i];
    }
    EXPECT_EQ(rest, path) << "nothing of the path is lost";
    EXPECT_GE(bounds.left, 0);
    EXPECT_LE(bounds.right, 1024) << "the box stays on the screen";
}

TEST(MsgBoxTest, EnterPressesTheDefaultAndEscapeCancels) {
    HeadlessDriver driver;
    driver.SetScriptedUser([](HeadlessDriver& d, Form&) { d.PressKey(vbKeyReturn); });
    EXPECT_EQ(MsgBox("?", vbYesNo | vbDefaultButton2), vbNo);
    driver.SetScriptedUser([](HeadlessDriver& d, Form&) { d.PressKey(vbKeyEscape); });
    EXPECT_EQ(MsgBox("?", vbOKCancel), vbCancel);
    // The Escape script is still in place. A box with a single OK button offers no vbCancel, so
    // Escape has to answer vbOK there.
    EXPECT_EQ(MsgBox("!", vbOKOnly), vbOK);
}

TEST(MsgBoxTest, ItIsDrawnOnTheScreenWhileItWaits) {
    HeadlessDriver driver;
    gfx::Color title_bar = 0;
    std::string path;
    driver.SetScriptedUser([&](HeadlessDriver& d, Form& modal) {
        gfx::Rect r = modal.ScreenRect();
        // Three pixels in from the top left corner lies past the box's edge, in its title bar.
        title_bar = d.PixelAt(r.left + 3, r.top + 3);
        path = d.SaveScreenshotNamed("forms_msgbox");
        // The cast holds because the one modal form in this test is the box MsgBox makes. The
        // answer comes last, since the pixel and the screenshot need the box still up.
        static_cast<MessageBoxForm&>(modal).Answer(vbOK);
    });
    MsgBox("Il disco non contiene i dati richiesti.", vbOKOnly | vbExclamation, "Vek2002");
    // vbActiveTitleBar names a system colour, so it is resolved to a real colour before being
    // compared with a pixel.
    EXPECT_EQ(title_bar, gfx::ResolveColor(vbActiveTitleBar));
    EXPECT_FALSE(path.empty());
}

}  // namespace
}  // namespace vek::forms

namespace vek::forms {
namespace {

TEST(ModalTest, AnUnansweredModalFormFailsEvenWhileOtherTimersTick) {
    testsupport::HeadlessDriver driver;
    auto main = std::make_shared<Form>("FrmMain");
    main->Load();
    auto poll = main->Add<Timer>("tmrPoll");
    poll->Tick = [] {};
    // This timer gives the waiting loop something due every 500 ms, but its tick does nothing.
    // Having timers must not count as progress, or the wait would go on for ever.
    poll->SetInterval(500);
    auto question = std::make_shared<Form>("FrmDomanda");
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, Form&) {});
    EXPECT_THROW(question->ShowModal(), std::runtime_error);
}

}  // namespace
}  // namespace vek::forms
