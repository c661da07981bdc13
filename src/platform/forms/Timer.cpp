// The Timer control.
#include "platform/forms/Timer.h"

#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "platform/forms/detail/TimerQueue.h"

namespace vek::forms {

// Keeps one entry in the Application's timer queue in step with the timer's state. Setters,
// siting, detaching and copying each end in Reschedule, which queues the next due time or cancels.
// Fire runs the handler.
Timer::Timer() : Control("Timer") { m_visible = false; }

Timer::~Timer() {
    // A timer can outlive the Application at shutdown, and then there is no queue to leave.
    if (Application::IsInitialized()) Application::Get().Timers().Cancel(this);
}

void Timer::SetInterval(int ms) {
    if (ms < 0 || ms > 65535) throw VbError(vberr::kInvalidPropertyValue, Name(), "Invalid property value");
    m_interval = ms;
    Reschedule();
}

void Timer::SetEnabled(bool enabled) {
    m_enabled = enabled;
    Reschedule();
}

void Timer::Reschedule() {
    Application& app = Application::Get();
    // The wait starts again from now, so setting the same Interval again also delays the next
    // Tick.
    if (m_enabled && m_interval > 0 && !m_detached) app.Timers().Schedule(this, app.NowMs() + m_interval);
    else app.Timers().Cancel(this);
}

void Timer::Fire() {
    if (m_running || !Tick) return;
    // Keeps the timer alive if its handler drops the last reference; m_running is still written
    // afterwards.
    std::shared_ptr<Control> protector = weak_from_this().lock();
    m_running = true;
    try {
        Tick();
    } catch (...) {
        // Without this reset, one exception would block every later Tick.
        m_running = false;
        throw;
    }
    m_running = false;
}

void Timer::Detached() {
    m_detached = true;
    Reschedule();
}

void Timer::Sited() {
    m_detached = false;
    Reschedule();
}

void Timer::CopyFrom(const Control& other) {
    Control::CopyFrom(other);
    if (auto* o = dynamic_cast<const Timer*>(&other)) {
        m_interval = o->m_interval;
        m_runs_under_a_question = o->m_runs_under_a_question;
    }
    Reschedule();
}

bool Timer::GetProperty(std::string_view n, Variant& out) {
    if (SameName(n, "Interval")) { out = std::int64_t{m_interval}; return true; }
    return Control::GetProperty(n, out);
}

bool Timer::SetProperty(std::string_view n, const Variant& v) {
    if (SameName(n, "Interval")) { SetInterval(static_cast<int>(CLng(v))); return true; }
    return Control::SetProperty(n, v);
}

}  // namespace vek::forms
