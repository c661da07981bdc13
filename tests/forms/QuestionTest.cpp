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

#include "Differite.h"
#include "HeadlessDriver.h"

namespace vek::forms {
namespace {

using prova::FrmProva;
using prova::kDifferite;
using prova::kRitardoMs;
using prova::NomeDellaRiga;
using testsupport::HeadlessDriver;

constexpr std::int64_t kNelLoopMs = 1000;  // how long the reader leaves the question up
constexpr char kDomanda[] = "Si desidera uscire?";

// A question of the test's own: a box with a timer of its own.
class DomandaProva : public QuestionForm {
public:
    DomandaProva() : QuestionForm("domanda") {}
    std::shared_ptr<Timer> tmr;

protected:
    void Design() override {
        SetBounds(gfx::Rect::FromXYWH(300, 300, 300, 150));
        tmr = Add<Timer>("tmr");
        tmr->SetInterval(kRitardoMs);
        tmr->SetEnabled(false);
    }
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

// What the windows below arm before the question (Differite.h).
using Differita = prova::Differita<Domanda>;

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

INSTANTIATE_TEST_SUITE_P(Differite, QuestionWaitsTest, ::testing::ValuesIn(kDifferite<Domanda>), NomeDellaRiga());

TEST(QuestionWaitsTest, WorkFromAnotherThreadRunsInsideTheQuestion) {
    Domanda d;
    kDifferite<Domanda>[3].arma(d);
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
    auto box = std::make_shared<DomandaProva>();
    box->Load();
    box->tmr->Tick = [&] { box->Done(vbNo); box->Hide(); };
    d.driver.SetScriptedUser([&](HeadlessDriver& driver, Form&) { box->tmr->SetEnabled(true); driver.AdvanceClock(1); });
    EXPECT_EQ(box->ShowQuestion(), vbNo) << "its own timer closed it";
    // Read before any pass after the question, where a timer it kept waiting fires too.
    EXPECT_GE(presentati, 1) << "the presentation went on meanwhile";
}

// The pumps' guard of the test's own.
class FrmGuardia : public PumpGuardForm {
public:
    FrmGuardia() : PumpGuardForm("FrmGuardia") {}
};

TEST(QuestionWaitsTest, ThePumpsGuardLetsTheTimersBelowFire) {
    // A pump's pass that ends through a timer of the window below (the unload queue's) keeps
    // working.
    Domanda d;
    auto attesa = std::make_shared<FrmGuardia>();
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

// A window shown by code that runs at a modal level, which ends as that code returns: the
// window then lives in the loop below, and a later question holds it as any other.
struct MostrataAUnLivello {
    const char* nome;
    std::function<void(Domanda&)> mostra;  // shows d.atlante so
};

void PrintTo(const MostrataAUnLivello& m, std::ostream* os) { *os << m.nome; }

constexpr int kTimerFinestraMs = 100;       // the window's own timer
constexpr std::int64_t kSecondaDomandaMs = 500;  // how long the later question stays up

const MostrataAUnLivello kMostrate[] = {
    {"ByAModalFormsButton", [](Domanda& d) {
         auto modale = std::make_shared<FrmProva>("modale", d.log);
         modale->Load();
         modale->SetBounds(gfx::Rect::FromXYWH(300, 550, 400, 200));
         modale->cmd->Click = [&d, m = modale.get()] {
             d.atlante->Show();
             m->Hide();
         };
         d.driver.SetScriptedUser([](HeadlessDriver& driver, Form& modal) {
             driver.Click(*dynamic_cast<FrmProva&>(modal).cmd);
         });
         modale->ShowModal();
     }},
    {"ByTheActivationRunAsAQuestionCloses", [](Domanda& d) {
         d.principale->Activate = [&d] {
             if (!d.atlante->Visible()) d.atlante->Show();
         };
         d.driver.SetScriptedUser([](HeadlessDriver& driver, Form& modal) {
             driver.Click(*dynamic_cast<MessageBoxForm&>(modal).ButtonFor(vbNo));
         });
         ASSERT_EQ(d.Chiedi(), vbNo);
     }},
};

class LivelloSeguitoTest : public ::testing::TestWithParam<MostrataAUnLivello> {};

TEST_P(LivelloSeguitoTest, ALaterQuestionHoldsTheWindowsTimerAndKeepsItFromInput) {
    Domanda d;
    int scatti = 0;
    d.atlante->tmr->SetInterval(kTimerFinestraMs);
    d.atlante->tmr->Tick = [&] { ++scatti; };
    GetParam().mostra(d);
    ASSERT_TRUE(d.atlante->Visible());
    ASSERT_EQ(d.driver.App().ModalDepth(), 0) << "the modal form it was shown under is gone";
    d.atlante->tmr->SetEnabled(true);
    int scatti_dentro = -1;
    bool a_portata = false;
    d.driver.SetScriptedUser([&](HeadlessDriver& driver, Form& modal) {
        const int prima = scatti;
        const gfx::Point bottone = HeadlessDriver::CenterOf(*d.atlante->cmd);
        a_portata = driver.App().ControlAt(bottone) == d.atlante->cmd.get();
        driver.Click(bottone);  // beside the question
        driver.AdvanceClock(kSecondaDomandaMs);
        scatti_dentro = scatti - prima;
        d.in_cima = driver.App().ZOrder().back() == &modal;
        d.accetta = driver.App().AcceptsInput(modal);
        driver.Click(*dynamic_cast<MessageBoxForm&>(modal).ButtonFor(vbNo));
    });
    ASSERT_EQ(d.Chiedi(), vbNo);
    ASSERT_TRUE(a_portata) << "the window's button is on the screen beside the question";
    EXPECT_EQ(scatti_dentro, 0) << "the window's timer waited for the answer";
    EXPECT_TRUE(d.in_cima);
    EXPECT_TRUE(d.accetta);
    d.driver.AdvanceClock(kTimerFinestraMs);
    EXPECT_GE(scatti, 1) << "and went on after it";
    EXPECT_EQ(std::count(d.log.begin(), d.log.end(), "atlante click"), 0)
        << "the click made beside the question reached the window, then or later";
    EXPECT_EQ(d.driver.App().ZOrder(), (std::vector<Form*>{d.principale.get(), d.atlante.get()}));
}

INSTANTIATE_TEST_SUITE_P(Mostrate, LivelloSeguitoTest, ::testing::ValuesIn(kMostrate), NomeDellaRiga());

TEST(LivelloSeguitoTest, WorkPostedUnderAModalFormThatIsGoneWaitsForALaterQuestion) {
    // Work posted in the modal form's loop closes it and posts more, in the loop's last pass:
    // that is still queued when the code that showed the form asks its question.
    Domanda d;
    auto modale = std::make_shared<FrmProva>("modale", d.log);
    modale->Load();
    modale->SetBounds(gfx::Rect::FromXYWH(300, 550, 400, 200));
    d.driver.SetScriptedUser([&d, m = modale.get()](HeadlessDriver& driver, Form&) {
        driver.App().Post([&d, m] {
            Application::Get().Post([&d] {
                d.log.push_back("link");
                d.atlante->Show();
            });
            m->Hide();
        });
    });
    modale->ShowModal();
    ASSERT_TRUE(d.log.empty()) << "the work is still queued";
    d.driver.SetScriptedUser([&](HeadlessDriver& driver, Form& modal) {
        driver.AdvanceClock(kSecondaDomandaMs);
        d.visti_dentro = d.log;
        d.in_cima = driver.App().ZOrder().back() == &modal;
        driver.Click(*dynamic_cast<MessageBoxForm&>(modal).ButtonFor(vbNo));
    });
    ASSERT_EQ(d.Chiedi(), vbNo);
    EXPECT_TRUE(d.visti_dentro.empty()) << "the work ran inside the question";
    EXPECT_TRUE(d.in_cima);
    d.driver.AdvanceClock(0);
    EXPECT_EQ(d.log, std::vector<std::string>{"link"}) << "once, after the answer";
    EXPECT_EQ(d.driver.App().ZOrder(), (std::vector<Form*>{d.principale.get(), d.atlante.get()}));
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

TEST(QuestionCoverTest, TheProgramsWindowClosedDuringTheQuestionIsDroppedAndTheAnswerStands) {
    Domanda d;
    int chiusure = 0;
    d.driver.App().SetCloseHandler([&] { ++chiusure; });
    auto chiudi = [&d] {
        display::InputEvent close;
        close.type = display::InputEvent::Type::Quit;
        d.driver.Backend().Inject(close);
        d.driver.Pump();
    };
    d.mentre = [&] {
        chiudi();
        d.log.push_back("chiusure " + std::to_string(chiusure));
    };
    ASSERT_EQ(d.Chiedi(), vbNo) << "the question answered by the reader, not taken away";
    EXPECT_EQ(d.visti_dentro, std::vector<std::string>{"chiusure 0"});
    d.driver.AdvanceClock(kNelLoopMs);
    EXPECT_EQ(chiusure, 0) << "the reader's No stands: the close made during the question is gone";
    EXPECT_EQ(d.driver.App().ZOrder(), std::vector<Form*>{d.principale.get()}) << "the program's window alone";
    EXPECT_EQ(d.driver.App().ActiveForm(), d.principale.get());
    chiudi();
    EXPECT_EQ(chiusure, 1) << "a close made once the question is answered closes";
}

}  // namespace
}  // namespace vek::forms
