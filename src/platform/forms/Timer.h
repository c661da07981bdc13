// The Timer control: raises Tick every Interval milliseconds of the Application's clock
// while Enabled. A handler never re-enters itself (a DoEvents inside it lets other
// timers run but not this one); setting Enabled = false or a new Interval inside the
// handler takes effect at once. A timer stops when its form unloads.
#pragma once

#include <functional>

#include "platform/forms/Control.h"

namespace vek::forms {

class Timer : public Control {
public:
    Timer();
    ~Timer() override;

    int Interval() const { return m_interval; }
    void SetInterval(int ms);
    void SetEnabled(bool enabled) override;
    bool IsRunning() const { return m_running; }  // inside its handler
    // A timer waits while a question (QuestionForm::ShowQuestion), or another modal form that
    // holds like one (Form::HoldsWorkBelow) and does not let it through, waits over its
    // window, and fires once that form is gone. A medium's own presentation (its frames drawn
    // into its control) goes on under a question instead: what it raises to the program then
    // goes through Application::RaiseFor, and waits.
    bool RunsUnderAQuestion() const { return m_runs_under_a_question; }
    void SetRunsUnderAQuestion(bool on) { m_runs_under_a_question = on; }

    // The old Timer event.
    std::function<void()> Tick;

    bool IsWindowed() const override { return false; }
    bool ReceivesMouse() const override { return false; }
    void CopyFrom(const Control& other) override;

    // For the event loop: raises Tick unless the handler is already running.
    void Fire();

protected:
    bool HasGeometry() const override { return false; }
    bool HasVisible() const override { return false; }
    bool GetProperty(std::string_view name, Variant& out) override;
    bool SetProperty(std::string_view name, const Variant& value) override;
    void Detached() override;
    void Sited() override;

private:
    void Reschedule();
    int m_interval = 0;
    bool m_running = false;
    bool m_detached = false;
    bool m_runs_under_a_question = false;
};

}  // namespace vek::forms
