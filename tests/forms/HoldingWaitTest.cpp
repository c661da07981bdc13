// A modal form that is no question holds the work below it (Form::HoldsWorkBelow) as it is
// made, with nothing asked of it, as the program's wait for a disc does: what the windows below
// it would run on their own waits for it to go and then runs once; the timer below it lets
// through (the deferred-unload queue's, which ends its wait) fires, and so do its own timers,
// a medium's presentation and other threads' work. A question asked over it holds even the
// timer it lets through.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Differite.h"
#include "HeadlessDriver.h"

namespace vek::forms {
namespace {

using prova::kDifferite;
using prova::NomeDellaRiga;
using testsupport::HeadlessDriver;

constexpr int kCodaMs = 10;                // the deferred-unload queue's timer
constexpr std::int64_t kNelLoopMs = 1000;  // how long the wait lasts

// The test's window (a control and the deferred action's timer) with the unload queue's timer.
class FrmProva : public prova::FrmProva {
public:
    using prova::FrmProva::FrmProva;
    std::shared_ptr<Timer> coda;

protected:
    void Design() override {
        prova::FrmProva::Design();
        coda = Add<Timer>("coda");
        coda->SetInterval(kCodaMs);
        coda->SetEnabled(false);
    }
};

}  // namespace
}  // namespace vek::forms

namespace vek {

// The test's wait for a disc: the one window whose code lets a timer below it through, the
// unload queue's.
class FrmInsCD final : public forms::FrmProva {
public:
    using forms::FrmProva::FrmProva;
    // What the wait's own code does as it loads.
    void LasciaPassare(const forms::Timer* timer) { LetUnloadQueueThrough(UnloadQueuePass{}, timer); }
};

}  // namespace vek

namespace vek::forms {
namespace {

// The main window with the queue's timer, the window a deferred action opens, and the wait:
// while it is up the clock moves on past the deferred action's time; then its wait ends, and
// it is unloaded from the main window's queue timer, which it lets through.
class Attesa {
public:
    Attesa() {
        principale = std::make_shared<FrmProva>("principale", log);
        atlante = std::make_shared<FrmProva>("atlante", log);
        attesa = std::make_shared<FrmInsCD>("attesa", log);
        atlante->Load();
        atlante->SetBounds(gfx::Rect::FromXYWH(200, 150, 600, 400));
        principale->Show();
        attesa->Load();
        attesa->SetBounds(gfx::Rect::FromXYWH(400, 300, 200, 200));
        principale->coda->Tick = [this] {
            principale->coda->SetEnabled(false);
            log.push_back("coda");
            if (attesa->IsLoaded()) attesa->Unload();
        };
        driver.SetScriptedUser([this](HeadlessDriver& d, Form& modal) {
            if (&modal != attesa.get()) {
                if (domanda) domanda(d, modal);
                return;
            }
            if (mentre) mentre();
            d.AdvanceClock(kNelLoopMs);
            visti_dentro = log;
            const std::vector<Form*> z = d.App().ZOrder();
            in_cima = !z.empty() && z.back() == attesa.get();
            // The wait has ended: the window is queued for unloading.
            if (attesa->IsLoaded()) principale->coda->SetEnabled(true);
        });
    }

    void Aspetta() {
        attesa->LasciaPassare(principale->coda.get());
        attesa->ShowModal();
    }

    std::vector<std::string> log;
    HeadlessDriver driver;
    std::shared_ptr<FrmProva> principale;
    std::shared_ptr<FrmProva> atlante;
    std::shared_ptr<FrmInsCD> attesa;
    std::function<void()> mentre;  // what happens as the wait begins
    std::function<void(HeadlessDriver&, Form&)> domanda;  // the reader, for a question inside it
    bool in_cima = false;
    std::vector<std::string> visti_dentro;
};

// What the windows below arm before the wait (Differite.h).
using Differita = prova::Differita<Attesa>;

class HoldingWaitTest : public ::testing::TestWithParam<Differita> {};

TEST_P(HoldingWaitTest, WhatTheWindowsBelowArmedWaitsForTheWaitThenRunsOnce) {
    Attesa a;
    GetParam().arma(a);
    a.Aspetta();
    EXPECT_FALSE(a.attesa->IsLoaded()) << "the queue's timer ended the wait";
    EXPECT_TRUE(a.in_cima) << "the wait on top while it waited";
    for (const std::string& s : a.visti_dentro) EXPECT_NE(s, "link") << "ran inside the wait";
    // Read before any pass after the wait, where what was held runs.
    EXPECT_FALSE(a.atlante->Visible()) << "nothing changed under the code that waited";
    a.driver.AdvanceClock(kNelLoopMs);
    EXPECT_EQ(std::count(a.log.begin(), a.log.end(), "link"), 1) << "once the wait has ended";
    EXPECT_TRUE(a.atlante->Visible());
    EXPECT_EQ(a.driver.App().ZOrder().back(), a.atlante.get()) << "the window it opened on top";
}

INSTANTIATE_TEST_SUITE_P(Differite, HoldingWaitTest, ::testing::ValuesIn(kDifferite<Attesa>), NomeDellaRiga());

TEST(HoldingWaitTest, ItsOwnTimerAMediumsPresentationAndAnotherThreadsWorkRunInsideIt) {
    Attesa a;
    int presentati = 0;
    int propri = 0;
    a.principale->tmr->Tick = [&] { ++presentati; };
    a.principale->tmr->SetRunsUnderAQuestion(true);
    a.principale->tmr->SetEnabled(true);
    a.attesa->tmr->Tick = [&] { ++propri; };
    a.attesa->tmr->SetEnabled(true);
    kDifferite<Attesa>[3].arma(a);
    a.Aspetta();
    EXPECT_GE(presentati, 1) << "the presentation went on meanwhile";
    EXPECT_GE(propri, 1) << "the wait's own timer fired";
    EXPECT_EQ(a.visti_dentro, std::vector<std::string>{"worker"}) << "a medium's worker hands over what it decoded";
}

TEST(HoldingWaitTest, AQuestionAskedInsideItHoldsTheTimerItLetsThrough) {
    Attesa a;
    std::vector<std::string> sotto_la_domanda;
    a.domanda = [&](HeadlessDriver& d, Form& modal) {
        d.AdvanceClock(kNelLoopMs);
        sotto_la_domanda = a.log;
        dynamic_cast<MessageBoxForm&>(modal).Answer(vbNo);
    };
    a.mentre = [&] {
        a.principale->coda->SetEnabled(true);
        MsgBox("Si desidera uscire?", vbYesNo);
    };
    a.Aspetta();
    EXPECT_TRUE(sotto_la_domanda.empty()) << "the queue's timer fired under the question";
    EXPECT_EQ(a.visti_dentro, std::vector<std::string>{"coda"}) << "and once the question was answered";
    EXPECT_FALSE(a.attesa->IsLoaded());
}

}  // namespace
}  // namespace vek::forms
