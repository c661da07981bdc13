// The real and the virtual clock.
#include "platform/forms/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace vek::forms {

// Measures intervals on the steady clock, which setting the system time cannot move, and takes the
// time of day from the system clock.
std::int64_t RealClock::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double RealClock::SecondsSinceMidnight() const {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // std::tm stops at whole seconds, so the milliseconds come from the same reading.
    double frac = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000 / 1000.0;
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + frac;
}

double VirtualClock::SecondsSinceMidnight() const {
    double s = m_seconds_at_zero + static_cast<double>(m_now) / 1000.0;
    // Wraps at midnight: 36000 + 50400 seconds gives 86400, which becomes 0.
    return std::fmod(s, 86400.0);
}

}  // namespace vek::forms
