// Where the forms layer takes its time from. Timers, double-click detection and the
// `Timer` seconds-since-midnight function read the Application's clock: the real one in
// the program, a virtual one in tests, which only moves when the test advances it.
#pragma once

#include <cstdint>

namespace vek::forms {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic scale with an arbitrary origin.
    virtual std::int64_t NowMs() const = 0;
    // Seconds since local midnight, with fractions (the old `Timer` function).
    virtual double SecondsSinceMidnight() const = 0;
    virtual bool IsVirtual() const = 0;
};

class RealClock : public Clock {
public:
    std::int64_t NowMs() const override;
    double SecondsSinceMidnight() const override;
    bool IsVirtual() const override { return false; }
};

// Starts at 0 ms, which is 10:00:00 in local time. Moving it does not fire timers by
// itself: Application::AdvanceClock moves it and fires the timers that fall due, in order.
class VirtualClock : public Clock {
public:
    std::int64_t NowMs() const override { return m_now; }
    double SecondsSinceMidnight() const override;
    bool IsVirtual() const override { return true; }
    void SetNowMs(std::int64_t now) { m_now = now; }
    void SetMidnightOffset(double seconds_at_zero) { m_seconds_at_zero = seconds_at_zero; }

private:
    std::int64_t m_now = 0;
    double m_seconds_at_zero = 36000.0;
};

}  // namespace vek::forms
