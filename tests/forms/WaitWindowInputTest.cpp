// Input the reader makes while the wait window is up over a work that runs passes of the loop
// (plain passes, or the pumps' guard's): nothing of it reaches a window inside that work; once
// the wait window has gone each click and key reaches, in order, the window and control it was
// made on, the keys following a click into the box it focused. A box the work asks meanwhile
// still takes the reader's answer; a question a held click asks afterwards meets what the reader
// made after that click.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessDriver.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;

// A window of the probe: a text box and a button; what reaches them is written to the log as
// "<window> <text of the box>" at each change, "<window> click" and "<window> enter".
class FrmFinestra : public Form {
public:
    FrmFinestra(std::string name, gfx::Rect bounds, std::vector<std::string>& log)
        : Form(std::move(name)), m_bounds(bounds), m_log(log) {}
    std::shared_ptr<TextBox> txt;
    std::shared_ptr<CommandButton> cmd;

protected:
    void Design() override {
        SetBounds(m_bounds);
        txt = Add<TextBox>("txt");
        txt->SetBounds(gfx::Rect::FromXYWH(10, 10, 200, 25));
        cmd = Add<CommandButton>("cmd");
        cmd->SetBounds(gfx::Rect::FromXYWH(10, 60, 120, 30));
    }
    void Wire() override {
        txt->Change = [this] { m_log.push_back(Name() + " " + txt->Text()); };
        txt->KeyDown = [this](int& key, int) {
            if (key == vbKeyReturn) m_log.push_back(Name() + " enter");
        };
        cmd->Click = [this] { m_log.push_back(Name() + " click"); };
    }

private:
    gfx::Rect m_bounds;
    std::vector<std::string>& m_log;
};

// The main window, with its box at the top left, and an atlas over the rest of the screen,
// active, as a road leaves them; the wait window in the middle, over the atlas.
class Schermo {
public:
    Schermo() {
        principale = std::make_shared<FrmFinestra>("principale", gfx::Rect::FromXYWH(0, 0, 1024, 768), log);
        atlante = std::make_shared<FrmFinestra>("atlante", gfx::Rect::FromXYWH(0, 200, 1024, 568), log);
        attesa = std::make_shared<Form>("attesa");
        principale->Show();
        atlante->Show(Modal::No, principale.get());
        attesa->Load();
        attesa->SetBounds(gfx::Rect::FromXYWH(412, 300, 200, 110));
        attesa->SetBorderStyle(0);
        attesa->SetEnabled(false);
        attesa->SetHoldsInputWhileUp(true);
    }

    // The work that the wait window covers, run by the loop as a click's handler is: the wait
    // window comes, `passi` runs the work's passes, in which the reader acts, and one more
    // plain pass follows; the wait window goes. `dentro` takes the log as it was then.
    void Lavoro(const std::function<void()>& passi) {
        bool fatto = false;
        driver.App().Post([&] {
            attesa->Show();
            passi();
            DoEvents();
            dentro = log;
            attesa->Unload();
            fatto = true;
        });
        driver.Pump();
        ASSERT_TRUE(fatto);
        driver.Pump();
    }

    // A pass of the pumps' guard: a hidden modal form that holds the input, in whose loop the
    // reader acts.
    void PassoDellaGuardia(const std::function<void()>& gesto) {
        auto guardia = std::make_shared<Form>("guardia");
        guardia->SetHoldsInputWhileModal(true);
        guardia->Load();
        guardia->SetBounds(gfx::Rect::FromXYWH(-400, 900, 100, 50));
        bool una = false;
        guardia->Activate = [&] {
            if (std::exchange(una, true)) return;
            gesto();
            guardia->Unload();
        };
        guardia->ShowModal(driver.App().ActiveForm());
    }

    HeadlessDriver driver;
    std::vector<std::string> log;
    std::vector<std::string> dentro;
    std::shared_ptr<FrmFinestra> principale, atlante;
    std::shared_ptr<Form> attesa;
};

// What the reader does while the wait window is up.
enum class Gesto { Tasti, ClicNelBoxPoiParolaEInvio, TastiClicTasti, TastiPoiPulsante, PulsantePoiBox };
// Which passes of the work read it: plain ones, the pumps' guard's, or a plain one after which
// the work takes the wait window down, runs a plain pass and shows it again.
enum class Passo { DelLoop, DellaGuardia, TraDueAttese };

struct Riga {
    const char* nome;
    Gesto gesto;
    Passo passo;
    std::vector<std::string> atteso;
    std::string nel_box_principale;
    std::string nel_box_atlante;
    const char* attiva;  // the window active at the end
};
void PrintTo(const Riga& r, std::ostream* os) { *os << r.nome; }

void Fai(Schermo& s, Gesto gesto) {
    HeadlessDriver& d = s.driver;
    switch (gesto) {
        case Gesto::Tasti: d.Type("ab"); break;
        case Gesto::ClicNelBoxPoiParolaEInvio:
            d.Click(*s.principale->txt);
            d.Type("Violino");
            d.PressKey(vbKeyReturn);
            break;
        case Gesto::TastiClicTasti:
            d.Type("ab");
            d.Click(*s.principale->txt);
            d.Type("cd");
            break;
        case Gesto::TastiPoiPulsante:
            d.Type("a");
            d.Click(*s.principale->cmd);
            break;
        case Gesto::PulsantePoiBox:
            d.Click(*s.principale->cmd);
            d.Click(*s.principale->txt);
            d.Type("b");
            break;
    }
}

const std::vector<std::string> kViolino = {"principale V",      "principale Vi",      "principale Vio",
                                           "principale Viol",   "principale Violi",   "principale Violin",
                                           "principale Violino", "principale enter"};

const Riga kRighe[] = {
    {"keys_loop", Gesto::Tasti, Passo::DelLoop, {"atlante a", "atlante ab"}, "", "ab", "atlante"},
    {"keys_guard", Gesto::Tasti, Passo::DellaGuardia, {"atlante a", "atlante ab"}, "", "ab", "atlante"},
    {"click_word_enter_loop", Gesto::ClicNelBoxPoiParolaEInvio, Passo::DelLoop, kViolino, "Violino", "",
     "principale"},
    {"click_word_enter_guard", Gesto::ClicNelBoxPoiParolaEInvio, Passo::DellaGuardia, kViolino, "Violino", "",
     "principale"},
    {"keys_click_keys_loop", Gesto::TastiClicTasti, Passo::DelLoop,
     {"atlante a", "atlante ab", "principale c", "principale cd"}, "cd", "ab", "principale"},
    {"keys_click_keys_guard", Gesto::TastiClicTasti, Passo::DellaGuardia,
     {"atlante a", "atlante ab", "principale c", "principale cd"}, "cd", "ab", "principale"},
    {"click_word_enter_between_waits", Gesto::ClicNelBoxPoiParolaEInvio, Passo::TraDueAttese, kViolino, "Violino",
     "", "principale"},
    {"keys_click_keys_between_waits", Gesto::TastiClicTasti, Passo::TraDueAttese,
     {"atlante a", "atlante ab", "principale c", "principale cd"}, "cd", "ab", "principale"},
    {"keys_then_button_loop", Gesto::TastiPoiPulsante, Passo::DelLoop, {"atlante a", "principale click"}, "", "a",
     "principale"},
    {"button_then_box_guard", Gesto::PulsantePoiBox, Passo::DellaGuardia, {"principale click", "principale b"}, "b",
     "", "principale"},
};

class WaitWindowInputTest : public ::testing::TestWithParam<Riga> {};

TEST_P(WaitWindowInputTest, WhatTheReaderDidUnderTheWaitWindowArrivesInOrderAfterIt) {
    const Riga& r = GetParam();
    Schermo s;
    ASSERT_EQ(s.driver.App().ActiveForm(), s.atlante.get());
    s.Lavoro([&] {
        ASSERT_EQ(s.driver.App().ActiveForm(), s.attesa.get());
        if (r.passo == Passo::DelLoop) {
            Fai(s, r.gesto);
        } else if (r.passo == Passo::TraDueAttese) {
            Fai(s, r.gesto);
            s.attesa->Unload();
            DoEvents();
            s.attesa->Show();
        } else {
            // The reader acts in the first pass; a second one follows, as a build's next pass.
            s.PassoDellaGuardia([&] { Fai(s, r.gesto); });
            s.PassoDellaGuardia([] {});
        }
        EXPECT_GT(s.driver.App().HeldInputCount(), 0u);
    });
    EXPECT_TRUE(s.dentro.empty()) << "reached a window inside the work: " << s.dentro.front();
    EXPECT_EQ(s.log, r.atteso);
    EXPECT_EQ(s.principale->txt->Text(), r.nel_box_principale);
    EXPECT_EQ(s.atlante->txt->Text(), r.nel_box_atlante);
    ASSERT_NE(s.driver.App().ActiveForm(), nullptr);
    EXPECT_EQ(s.driver.App().ActiveForm()->Name(), r.attiva);
    EXPECT_EQ(s.driver.App().HeldInputCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(WaitWindowInputTest, WaitWindowInputTest, ::testing::ValuesIn(kRighe),
                         [](const ::testing::TestParamInfo<Riga>& info) { return std::string(info.param.nome); });

// A box the work asks under the wait window takes the reader's answer; what the reader typed
// before it still arrives once the wait window has gone, and not into the box.
TEST(WaitWindowInputQuestionTest, ABoxAskedInsideTheWorkIsAnsweredAndWhatWasTypedBeforeArrivesAfter) {
    Schermo s;
    int chiesto = 0;
    s.driver.SetScriptedUser([&](HeadlessDriver& d, Form& modal) {
        ++chiesto;
        d.Click(*dynamic_cast<MessageBoxForm&>(modal).ButtonFor(vbNo));
    });
    int risposta = 0;
    s.Lavoro([&] {
        s.driver.Type("ab");
        risposta = MsgBox("Continuare?", vbYesNo);
        s.driver.Type("c");
    });
    EXPECT_EQ(chiesto, 1);
    EXPECT_EQ(risposta, vbNo) << "the reader's click answered the box";
    EXPECT_TRUE(s.dentro.empty()) << "reached a window inside the work: " << s.dentro.front();
    EXPECT_EQ(s.atlante->txt->Text(), "abc");
}

// Two clicks on a button that asks a question, made while the wait window is up: the first,
// once the wait window has gone, asks it; the second comes under the question, as it would have
// had it been read at once, and the window under the question does not take it. One question.
TEST(WaitWindowInputQuestionTest, TwoClicksOnAButtonThatAsksUnderTheWaitWindowAskOnce) {
    Schermo s;
    int chiesto = 0;
    s.driver.SetScriptedUser([&](HeadlessDriver& d, Form& modal) {
        ++chiesto;
        d.Click(*dynamic_cast<MessageBoxForm&>(modal).ButtonFor(vbNo));
    });
    s.principale->cmd->Click = [&] {
        s.log.push_back("principale click");
        MsgBox("Uscire?", vbYesNo);
    };
    s.Lavoro([&] {
        s.driver.Click(*s.principale->cmd);
        s.driver.Click(*s.principale->cmd);
        EXPECT_GT(s.driver.App().HeldInputCount(), 0u);
    });
    EXPECT_TRUE(s.dentro.empty()) << "reached a window inside the work: " << s.dentro.front();
    EXPECT_EQ(chiesto, 1) << "the question came once";
    EXPECT_EQ(s.log, std::vector<std::string>{"principale click"});
    EXPECT_EQ(s.driver.App().HeldInputCount(), 0u);
    EXPECT_EQ(s.driver.App().ModalDepth(), 0);
}

// Two clicks on a button whose handler pumps through the pumps' guard, then plainly, made while
// the wait window is up: once it has gone, each click's handler runs to its end before the next
// click arrives. The guard, a modal form that holds the input, is no question the reader meets.
TEST(WaitWindowInputQuestionTest, HeldClicksDoNotArriveInsideAHandlerThatPumpsThroughTheGuard) {
    Schermo s;
    s.principale->cmd->Click = [&] {
        s.log.push_back("inizio");
        s.PassoDellaGuardia([] {});
        DoEvents();
        s.log.push_back("fine");
    };
    s.Lavoro([&] {
        s.driver.Click(*s.principale->cmd);
        s.driver.Click(*s.principale->cmd);
    });
    EXPECT_EQ(s.log, (std::vector<std::string>{"inizio", "fine", "inizio", "fine"}));
    EXPECT_EQ(s.driver.App().HeldInputCount(), 0u);
}

}  // namespace
}  // namespace vek::forms
