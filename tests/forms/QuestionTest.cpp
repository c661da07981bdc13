// A question (a form shown by ShowQuestion: a message box) waiting for the reader: what the
// windows below it would run on their own waits for the answer and then runs, once, if the
// program goes on; what the question needs runs; and nothing covers it meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "HeadlessDriver.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;

constexpr int kRitardoMs = 200;          // the deferred action's timer
constexpr std::int64_t kNelLoopMs = 1000;  // how long the reader leaves the question up
constexpr char kDomanda[] = "Si desidera uscire?";

// A window with a control and a timer; what reaches it is written to the log.
class FrmProva : public Form {
public:
    FrmProva(std::string name, std::vector<std::string>& log) : Form(std::move(name)), m_log(log) {}
    std::shared_ptr<CommandButton> cmd;
    std::shared_ptr<Timer> tmr;

protected:
    void Design() override {
        SetBounds(gfx::Rect::FromXYWH(0, 0, 1024, 768));
        cmd = Add<CommandButton>("cmd");
        cmd->SetBounds(gfx::Rect::FromXYWH(100, 100, 200, 40));
        tmr = Add<Timer>("tmr");
        tmr->SetInterval(kRitardoMs);
        tmr->SetEnabled(false);
    }
    void Wire() override {
        cmd->Click = [this] { m_log.push_back(Name() + " click"); };
    }

private:
    std::vector<std::string>& m_log;
};

// The main window, the window a deferred action opens, and the reader, who leaves each
// question up for a while (the clock moving on inside its loop), looks at the screen, then
// answers "No" by a click.
class Domanda {
public:
    Domanda() {
        principale = std::make_shared<FrmProva>("principale", log);
        atlante = std::make_shared<FrmProva>("atlante", log);
        atlante->Load();
        atlante->SetBounds(gfx::Rect::FromXYWH(200, 150, 600, 400));
        principale->Show();
        driver.SetScriptedUser([this](HeadlessDriver& d, Form& modal) {
            if (mentre) mentre();
            d.AdvanceClock(kNelLoopMs);
            const std::vector<Form*> z = d.App().ZOrder();
            in_cima = !z.empty() && z.back() == &modal;
            accetta = d.App().AcceptsInput(modal);
            visti_dentro = log;
            d.Click(*dynamic_cast<MessageBoxForm&>(modal).ButtonFor(vbNo));
        });
    }

    int Chiedi() { return MsgBox(kDomanda, vbYesNo); }
    bool Mostrata(const Form& f) const {
        for (Form* z : Application::Get().ZOrder()) {
            if (z == &f) return true;
        }
        return false;
    }

    std::vector<std::string> log;
    HeadlessDriver driver;
    std::shared_ptr<FrmProva> principale;
    std::shared_ptr<FrmProva> atlante;
    std::function<void()> mentre;  // what happens as the question comes up
    bool in_cima = false;
    bool accetta = false;
    std::vector<std::string> visti_dentro;
};

// Something the windows below arm before the question: it must not run while the question
// waits, and must run once after it.
struct Differita {
    const char* nome;
    std::function<void(Domanda&)> arma;
};

void PrintTo(const Differita& d, std::ostream* os) { *os << d.nome; }

const Differita kDifferite[] = {
    {"TheLinksTimerOpensAWindow", [](Domanda& d) {
         d.principale->tmr->Tick = [&d] {
             d.principale->tmr->SetEnabled(false);
             d.log.push_back("link");
             d.atlante->Show();
         };
         d.principale->tmr->SetEnabled(true);
     }},
    {"WorkPostedByTheWindowBelow", [](Domanda& d) {
         d.driver.App().Post([&d] {
             d.log.push_back("link");
             d.atlante->Show();
         });
     }},
    {"AnEventRaisedForAControlBelow", [](Domanda& d) {
         // As a medium raises its end: on the timer, for the control that plays it.
         d.principale->tmr->Tick = [&d] {
             d.principale->tmr->SetEnabled(false);
             d.driver.App().RaiseFor(*d.principale->cmd, [&d] {
                 d.log.push_back("link");
                 d.atlante->Show();
             });
         };
         d.mentre = [&d] { d.principale->tmr->SetEnabled(true); };
         d.principale->tmr->SetRunsUnderAQuestion(true);
     }},
    {"WorkPostedByAnotherThreadPostsAgain", [](Domanda& d) {
         d.mentre = [&d] {
             Application* app = &d.driver.App();
             std::thread([app, &d] {
                 app->PostFromAnyThread([&d] {
                     d.log.push_back("worker");
                     Application::Get().Post([&d] {
                         d.log.push_back("link");
                         d.atlante->Show();
                     });
                 });
             }).join();
         };
     }},
};

class QuestionWaitsTest : public ::testing::TestWithParam<Differita> {};

TEST_P(QuestionWaitsTest, WhatTheWindowsBelowArmedWaitsForTheAnswerThenRunsOnce) {
    Domanda d;
    GetParam().arma(d);
    ASSERT_EQ(d.Chiedi(), vbNo);
    EXPECT_TRUE(d.in_cima) << "the question on top while it waited";
    EXPECT_TRUE(d.accetta) << "and answerable";
    for (const std::string& s : d.visti_dentro) EXPECT_NE(s, "link") << "ran inside the question's loop";
    EXPECT_FALSE(d.atlante->Visible()) << "nothing changed under the code that asked";
    d.driver.AdvanceClock(kNelLoopMs);
    EXPECT_EQ(std::count(d.log.begin(), d.log.end(), "link"), 1) << "once the question is answered";
    EXPECT_TRUE(d.atlante->Visible());
    EXPECT_EQ(d.driver.App().ZOrder().back(), d.atlante.get()) << "the window it opened on top";
    EXPECT_EQ(d.driver.App().ActiveForm(), d.atlante.get());
}

INSTANTIATE_TEST_SUITE_P(Differite, QuestionWaitsTest, ::testing::ValuesIn(kDifferite),
                         [](const ::testing::TestParamInfo<Differita>& info) { return std::string(info.param.nome); });

TEST(QuestionWaitsTest, WorkFromAnotherThreadRunsInsideTheQuestion) {
    Domanda d;
    kDifferite[3].arma(d);
    ASSERT_EQ(d.Chiedi(), vbNo);
    EXPECT_EQ(d.visti_dentro, std::vector<std::string>{"worker"}) << "a medium's worker hands over what it decoded";
}

TEST(QuestionWaitsTest, TheQuestionsOwnTimerAndAMediumsPresentationRun) {
    Domanda d;
    int presentati = 0;
    d.principale->tmr->Tick = [&] { ++presentati; };
    d.principale->tmr->SetRunsUnderAQuestion(true);
    d.principale->tmr->SetEnabled(true);
    // A question that closes itself on its own timer, as the program's box does after a press.
    auto box = std::make_shared<FrmProva>("domanda", d.log);
    box->Load();
    box->SetBounds(gfx::Rect::FromXYWH(300, 300, 300, 150));
    box->tmr->Tick = [&] { box->Done(vbNo); box->Hide(); };
    d.driver.SetScriptedUser([&](HeadlessDriver& driver, Form&) { box->tmr->SetEnabled(true); driver.AdvanceClock(1); });
    EXPECT_EQ(box->ShowQuestion(), vbNo) << "its own timer closed it";
    d.driver.AdvanceClock(0);
    EXPECT_GE(presentati, 1) << "the presentation went on meanwhile";
}

TEST(QuestionWaitsTest, AModalFormThatIsNoQuestionLetsTheTimersBelowFire) {
    // A wait that ends through a timer of the window below (the unload queue's) keeps working.
    Domanda d;
    auto attesa = std::make_shared<FrmProva>("attesa", d.log);
    attesa->Load();
    attesa->SetBounds(gfx::Rect::FromXYWH(300, 300, 300, 150));
    d.principale->tmr->Tick = [&] {
        d.principale->tmr->SetEnabled(false);
        attesa->Unload();
    };
    d.principale->tmr->SetEnabled(true);
    d.driver.SetScriptedUser([](HeadlessDriver& driver, Form&) { driver.AdvanceClock(kRitardoMs); });
    attesa->ShowModal();
    EXPECT_FALSE(attesa->IsLoaded());
}

TEST(QuestionCoverTest, AWindowBelowBroughtUpStaysUnderTheQuestionAndTakesNoInput) {
    Domanda d;
    d.atlante->SetTopMost(true);
    d.atlante->Show();
    d.principale->ZOrder();
    std::shared_ptr<FrmProva> mostrata;
    d.mentre = [&] {
        // Brought up from below the question: to the front, and a new one shown by a worker.
        d.atlante->ZOrder();
        Application* app = &d.driver.App();
        std::thread([app, &d, &mostrata] {
            app->PostFromAnyThread([&d, &mostrata] {
                mostrata = std::make_shared<FrmProva>("mostrata", d.log);
                mostrata->Show();
            });
        }).join();
        d.driver.Pump();
        d.driver.Click(HeadlessDriver::CenterOf(*mostrata->cmd));
    };
    ASSERT_EQ(d.Chiedi(), vbNo);
    EXPECT_TRUE(d.in_cima) << "always on top or newly shown, a window below stays under the question";
    EXPECT_TRUE(d.accetta);
    ASSERT_TRUE(mostrata);
    EXPECT_TRUE(d.log.empty()) << "the window shown below took no click";
}

TEST(QuestionCoverTest, TheProgramsWindowClosedDuringTheQuestionClosesAfterTheAnswer) {
    Domanda d;
    int chiusure = 0;
    d.driver.App().SetCloseHandler([&] { ++chiusure; });
    d.mentre = [&] {
        display::InputEvent close;
        close.type = display::InputEvent::Type::Quit;
        d.driver.Backend().Inject(close);
        d.driver.Pump();
        d.log.push_back("chiusure " + std::to_string(chiusure));
    };
    ASSERT_EQ(d.Chiedi(), vbNo) << "the question answered by the reader, not taken away";
    EXPECT_EQ(d.visti_dentro, std::vector<std::string>{"chiusure 0"});
    d.driver.Pump();
    EXPECT_EQ(chiusure, 1);
}

}  // namespace
}  // namespace vek::forms
