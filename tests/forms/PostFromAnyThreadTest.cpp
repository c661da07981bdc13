// Work posted from other threads: it runs on the UI thread, in each thread's order, and
// a loop that waits for a timer wakes for it at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Forms.h"
#include "support/Attese.h"

namespace vek::forms {
namespace {

using Ms = std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

struct RealClockApp : ::testing::Test {
    void SetUp() override { Application::Initialize(display::MakeHeadlessBackend({320, 200}), std::make_unique<RealClock>()); }
    void TearDown() override { Application::Shutdown(); }
};

TEST_F(RealClockApp, PostsFromSeveralThreadsRunOnTheUiThreadInEachThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kEach = 300;
    const std::thread::id ui = std::this_thread::get_id();
    std::map<int, std::vector<int>> seen;  // touched on the UI thread only
    int off_thread = 0;
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ++started;
            while (started < kThreads) std::this_thread::yield();  // all post at once
            for (int i = 0; i < kEach; ++i) {
                Application::Get().PostFromAnyThread([&, t, i] {
                    if (std::this_thread::get_id() != ui) ++off_thread;
                    seen[t].push_back(i);
                });
            }
            ++finished;
        });
    }
    // The loop runs while the threads post, then takes what they posted last.
    while (finished < kThreads) Application::Get().DoEvents();
    for (auto& th : threads) th.join();
    Application::Get().DoEvents();

    EXPECT_EQ(off_thread, 0);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads));
    for (const auto& [t, list] : seen) {
        ASSERT_EQ(list.size(), static_cast<std::size_t>(kEach)) << "thread " << t;
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(list[i], i) << "thread " << t;
    }
}

TEST_F(RealClockApp, PostsAndSameThreadPostsKeepTheirOrderWithinOnePump) {
    std::vector<std::string> order;
    Application::Get().Post([&] { order.push_back("ui"); });
    std::thread([&] { Application::Get().PostFromAnyThread([&] { order.push_back("worker"); }); }).join();
    Application::Get().DoEvents();
    // Both ran in one pump; the worker's work was queued behind what the UI had posted.
    EXPECT_EQ(order, (std::vector<std::string>{"ui", "worker"}));
}

TEST_F(RealClockApp, AWaitingLoopWakesForAPostLongBeforeItsTimer) {
    auto form = std::make_shared<Form>("FrmAttesa");
    form->Load();
    auto timer = form->Add<Timer>("tmrLontano");
    bool timer_fired = false;
    timer->Tick = [&] { timer_fired = true; };
    // The loop would otherwise sleep this long (near the longest a timer takes), and the
    // timer fire at its end.
    timer->SetInterval(60000);

    const pid_t ui = gettid();
    std::thread poster([&] {
        test::AttendiCheDorma(ui);  // the loop is in its wait
        Application::Get().PostFromAnyThread([form] { form->Unload(); });
    });
    Application::Get().Run();  // ends when the last form goes
    poster.join();

    EXPECT_FALSE(timer_fired) << "the loop slept until its timer";
    EXPECT_FALSE(form->IsLoaded());
}

TEST_F(RealClockApp, APostBetweenThePumpAndTheWaitIsNotMissed) {
    // The wake comes before the wait begins: the wait must not sleep through it.
    auto& backend = dynamic_cast<display::HeadlessBackend&>(Application::Get().Backend());
    std::thread([&] { backend.Wake(); }).join();
    // A wait as long as the tests' guard against a hang: the wake ends it in a fraction of
    // that, however busy the machine.
    const auto start = SteadyClock::now();
    EXPECT_TRUE(backend.WaitForWake(static_cast<int>(std::chrono::duration_cast<Ms>(test::kGuardiaAttesa).count())));
    EXPECT_LT(SteadyClock::now() - start, test::kGuardiaAttesa / 2);
    // The wake is spent: the next wait runs its course.
    EXPECT_FALSE(backend.WaitForWake(10));
}

}  // namespace
}  // namespace vek::forms
