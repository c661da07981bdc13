// The clocks the tests time a movie's scripts on (ms), so that no case about anything
// but time races the machine's speed. On the test clock a millisecond passes each time
// it is read (every kSwfClockEvery units of work at most), so a frame's time ends after
// the same work on every machine, busy or not; on the standing clock it never passes, and
// only the memory bound and the backstop of units stop a script. The steady clock is the
// real one, for the cases about time itself.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace vek::player::test {

inline std::function<double()> TestClock() {
    auto now = std::make_shared<double>(0);
    return [now] { return *now += 1; };
}

inline double StandingClock() { return 0; }

inline double SteadyClock() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace vek::player::test
