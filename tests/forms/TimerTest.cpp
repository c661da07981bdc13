// Timers on the virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessDriver.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;

// Runs timers on a virtual clock that the tests move by hand, so the instants at which they fire
// can be compared exactly and no test really waits. Each fixture test gets its own driver and a
// loaded form that holds its timers; the driver is declared first, so it exists before the form
// and outlives it. A test sets Tick and an interval, then advances the clock, which runs each due
// handler at its own instant.
struct TimerFixture : ::testing::Test {
    HeadlessDriver driver;
    std::shared_ptr<Form> form = std::make_shared<Form>("FrmTimers");
    void SetUp() override { form->Load(); }
};

TEST_F(TimerFixture, FiresOncePerIntervalAtItsOwnInstant) {
    auto timer = form->Add<Timer>("tmr");
    std::vector<std::int64_t> fired_at;
    timer->Tick = [&] { fired_at.push_back(driver.Clock().NowMs()); };
    timer->SetInterval(100);
    driver.AdvanceClock(350);
    // The 50 ms left after the tick at 300 fire nothing, yet the clock still ends at 350.
    EXPECT_EQ(fired_at, (std::vector<std::int64_t>{100, 200, 300}));
    EXPECT_EQ(driver.Clock().NowMs(), 350);
}

TEST_F(TimerFixture, TimersFallingDueTogetherFireInOrderOfDueTime) {
    auto slow = form->Add<Timer>("slow");
    auto fast = form->Add<Timer>("fast");
    std::vector<std::string> order;
    slow->Tick = [&] { order.push_back("slow@" + std::to_string(driver.Clock().NowMs())); };
    fast->Tick = [&] { order.push_back("fast@" + std::to_string(driver.Clock().NowMs())); };
    slow->SetInterval(250);
    fast->SetInterval(100);
    driver.AdvanceClock(500);
    // Both timers are due at 500. Slow goes first: it was added first, and its wait began at 250,
    // before fast's at 400.
    EXPECT_EQ(order, (std::vector<std::string>{"fast@100", "fast@200", "slow@250", "fast@300", "fast@400",
                                               "slow@500", "fast@500"}));
}

TEST_F(TimerFixture, DisablingInsideTheHandlerStopsIt) {
    auto timer = form->Add<Timer>("tmr");
    int count = 0;
    timer->Tick = [&] {
        ++count;
        timer->SetEnabled(false);
    };
    timer->SetInterval(10);
    driver.AdvanceClock(1000);
    EXPECT_EQ(count, 1);
    // Enabling again keeps the interval of 10 and counts a whole one from here, so the next tick
    // comes at 1010.
    timer->SetEnabled(true);
    driver.AdvanceClock(10);
    EXPECT_EQ(count, 2);
}

TEST_F(TimerFixture, NewIntervalSetInsideTheHandlerCountsFromThen) {
    auto timer = form->Add<Timer>("tmr");
    std::vector<std::int64_t> fired_at;
    timer->Tick = [&] {
        fired_at.push_back(driver.Clock().NowMs());
        // Setting the interval restarts the wait from the current tick: 500, then 500 + 1000 =
        // 1500, then 2500.
        timer->SetInterval(1000);
    };
    timer->SetInterval(500);
    driver.AdvanceClock(2600);
    EXPECT_EQ(fired_at, (std::vector<std::int64_t>{500, 1500, 2500}));
}

TEST_F(TimerFixture, AHandlerThatPumpsIsNotReentered) {
    auto timer = form->Add<Timer>("tmr");
    auto other = form->Add<Timer>("other");
    int depth = 0, max_depth = 0, count = 0, other_count = 0;
    timer->Tick = [&] {
        ++count;
        max_depth = std::max(max_depth, ++depth);
        // A long handler that keeps the loop going, as the old wait loops did.
        for (int i = 0; i < 5; ++i) {
            // Each step of 20 ms exceeds both intervals of 10, so this timer is due again at every
            // DoEvents while its own handler is still on the stack; a nested call would raise
            // max_depth to 2.
            driver.Clock().SetNowMs(driver.Clock().NowMs() + 20);
            DoEvents();
        }
        --depth;
    };
    other->Tick = [&] { ++other_count; };
    timer->SetInterval(10);
    other->SetInterval(10);
    driver.AdvanceClock(10);
    EXPECT_EQ(max_depth, 1);
    EXPECT_GE(count, 1);
    EXPECT_GE(other_count, 3);  // the other timer kept running inside the loop
}

TEST_F(TimerFixture, ZeroIntervalOrDisabledNeverFires) {
    auto idle = form->Add<Timer>("idle");
    auto off = form->Add<Timer>("off");
    int fired = 0;
    idle->Tick = off->Tick = [&] { ++fired; };
    // Disabled before it gets an interval: setting one must not enable the timer. The other timer
    // keeps its initial interval.
    off->SetEnabled(false);
    off->SetInterval(10);
    driver.AdvanceClock(1000);
    EXPECT_EQ(fired, 0);
}

TEST_F(TimerFixture, UnloadingTheFormStopsItsTimers) {
    auto timer = form->Add<Timer>("tmr");
    int fired = 0;
    timer->Tick = [&] { ++fired; };
    timer->SetInterval(100);
    driver.AdvanceClock(100);
    ASSERT_EQ(fired, 1);
    form->Unload();
    driver.AdvanceClock(1000);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerFixture, ATimerThatUnloadsItsFormFromItsHandlerIsSafe) {
    auto timer = form->Add<Timer>("tmr");
    int fired = 0;
    timer->Tick = [&] {
        ++fired;
        form->Unload();
    };
    timer->SetInterval(50);
    // The unload inside Tick then lets go of the timer whose handler is running, and that handler
    // must still return normally.
    timer.reset();  // only the form holds it now
    driver.AdvanceClock(500);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(form->IsLoaded());
}

TEST_F(TimerFixture, TenThousandEventsStayInStep) {
    auto timer = form->Add<Timer>("tmr");
    int fired = 0;
    timer->Tick = [&] { ++fired; };
    timer->SetInterval(1);
    driver.AdvanceClock(10000);
    EXPECT_EQ(fired, 10000);
}

TEST(ClockTest, VirtualSecondsSinceMidnightFollowTheClock) {
    VirtualClock clock;
    clock.SetMidnightOffset(86399.5);
    EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 86399.5);
    // 86399.5 s plus 1 s is 86400.5, one day and half a second.
    clock.SetNowMs(1000);
    EXPECT_DOUBLE_EQ(clock.SecondsSinceMidnight(), 0.5);  // past midnight it starts again
}

}  // namespace
}  // namespace vek::forms
