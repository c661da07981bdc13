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
        });
    }
    const auto deadline = SteadyClock::now() + std::chrono::seconds(10);
    auto total = [&] {
        std::size_t n = 0;
        for (const auto& [t, list] : seen) n += list.size();
        return n;
    };
    while (total() < kThreads * kEach && SteadyClock::now() < deadline) Application::Get().DoEvents();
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
    timer->SetInterval(30000);  // the loop would otherwise sleep this long

    std::thread poster([&] {
        std::this_thread::sleep_for(Ms(100));  // well inside the loop's wait
        Application::Get().PostFromAnyThread([form] { form->Unload(); });
    });
    const auto start = SteadyClock::now();
    Application::Get().Run();  // ends when the last form goes
    const auto waited = std::chrono::duration_cast<Ms>(SteadyClock::now() - start);
    poster.join();

    EXPECT_FALSE(timer_fired);
    EXPECT_FALSE(form->IsLoaded());
    EXPECT_LT(waited.count(), 3000);
}

TEST_F(RealClockApp, APostBetweenThePumpAndTheWaitIsNotMissed) {
    // The wake comes before the wait begins: the wait must not sleep through it.
    auto& backend = dynamic_cast<display::HeadlessBackend&>(Application::Get().Backend());
    std::thread([&] { backend.Wake(); }).join();
    const auto start = SteadyClock::now();
    EXPECT_TRUE(backend.WaitForWake(20000));
    EXPECT_LT(std::chrono::duration_cast<Ms>(SteadyClock::now() - start).count(), 2000);
    // The wake is spent: the next wait runs its course.
    EXPECT_FALSE(backend.WaitForWake(10));
}

}  // namespace
}  // namespace vek::forms
