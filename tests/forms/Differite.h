// What the windows below a modal form that holds their work (a question, a wait for a disc)
// arm before it comes up: each row must not run while the modal form is up, and must run once
// after it. The rows work on a scene of the test's own, which gives the `log`, the `driver`,
// the main window `principale`, the window `atlante` a deferred action opens (both FrmProva
// or made from it) and `mentre`, what happens as the modal form comes up.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "HeadlessDriver.h"

namespace vek::forms::prova {

constexpr int kRitardoMs = 200;  // the deferred action's timer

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

// A row of the table: its name (the test's) and what it arms on the scene.
template <class Scena>
struct Differita {
    const char* nome;
    std::function<void(Scena&)> arma;
};

template <class Scena>
void PrintTo(const Differita<Scena>& d, std::ostream* os) {
    *os << d.nome;
}

// The name of a table's row, for the name of its test.
struct NomeDellaRiga {
    template <class Riga>
    std::string operator()(const ::testing::TestParamInfo<Riga>& info) const {
        return info.param.nome;
    }
};

// What each deferred action does at last.
template <class Scena>
void ApreLAtlante(Scena& s) {
    s.log.push_back("link");
    s.atlante->Show();
}

template <class Scena>
inline const Differita<Scena> kDifferite[] = {
    {"TheLinksTimerOpensAWindow", [](Scena& s) {
         s.principale->tmr->Tick = [&s] {
             s.principale->tmr->SetEnabled(false);
             ApreLAtlante(s);
         };
         s.principale->tmr->SetEnabled(true);
     }},
    {"WorkPostedByTheWindowBelow", [](Scena& s) { s.driver.App().Post([&s] { ApreLAtlante(s); }); }},
    {"AnEventRaisedForAControlBelow", [](Scena& s) {
         // As a medium raises its end: on its presentation's timer, for the control that plays it.
         s.principale->tmr->Tick = [&s] {
             s.principale->tmr->SetEnabled(false);
             s.driver.App().RaiseFor(*s.principale->cmd, [&s] { ApreLAtlante(s); });
         };
         s.principale->tmr->SetRunsUnderAQuestion(true);
         s.mentre = [&s] { s.principale->tmr->SetEnabled(true); };
     }},
    {"WorkPostedByAnotherThreadPostsAgain", [](Scena& s) {
         s.mentre = [&s] {
             Application* app = &s.driver.App();
             std::thread([app, &s] {
                 app->PostFromAnyThread([&s] {
                     s.log.push_back("worker");
                     Application::Get().Post([&s] { ApreLAtlante(s); });
                 });
             }).join();
         };
     }},
};

}  // namespace vek::forms::prova
