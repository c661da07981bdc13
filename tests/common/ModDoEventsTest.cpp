/*
 * Checks how the SafeDoEvents and NormalDoEvents pumps let posted work run, by counting passes.
 * The fixture starts a headless application on a virtual clock for each test, and its EveryPass
 * helper posts a step that posts itself again, so one run of the step stands for one pass. Tests
 * vary what that step does: it looks at the active window, injects clicks, calls the pump again,
 * unloads the pump window or moves the clock. The result is then read from the pass counter and
 * from whether the pump window is still loaded. One test covers MostraModale, which has to hold
 * back deferred work in the same way.
 */
#include "common/ModDoEvents.h"

#include "common/FrmSafeDoEvents.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

class ModDoEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        forms::Application::Initialize(display::MakeHeadlessBackend(), std::make_unique<forms::VirtualClock>());
    }
    void TearDown() override { forms::Application::Shutdown(); }

    forms::Application& App() { return forms::Application::Get(); }
    FrmSafeDoEvents& Pump() { return FrmSafeDoEvents::Instance(); }

    // Posts work that runs once per pass of the message handling, calling `each` with the
    // pass number (1 for the first), until `each` answers false.
    void EveryPass(std::function<bool(int)> each) {
        // The counter is shared, so the number keeps growing however the step is handed to the
        // queue. The step holds only a weak pointer to itself, because a strong one would be a
        // cycle that never frees; m_steps is the owner that keeps it alive.
        auto pass = std::make_shared<int>(0);
        auto step = std::make_shared<std::function<void()>>();
        std::weak_ptr<std::function<void()>> self = step;
        *step = [this, pass, self, each] {
            ++*pass;
            passes = *pass;
            // The test's callback decides whether there is a next pass. Posting from inside the
            // running step puts the work in the queue again, so it is met on the following pass
            // and not a second time in this one.
            if (auto again = self.lock(); again && each(*pass)) App().Post(*again);
        };
        m_steps.push_back(step);
        App().Post(*step);
    }

    // Mirrors the latest pass number, so a test can read it after the pump has returned. Only the
    // step writes it; a test that starts a second count resets it first.
    int passes = 0;
    std::vector<std::shared_ptr<std::function<void()>>> m_steps;
};

TEST_F(ModDoEventsTest, SafeDoEventsMakesTheAskedPassesAndUnloadsItsWindow) {
    const struct {
        std::int16_t asked;
        int made;
    } cases[] = {{1, 1}, {10, 10}, {0, 0}, {-3, 0}};
    // Each row starts a fresh count. Zero and negative requests still answer true but run no pass,
    // so the posted step has not run when `passes` is compared.
    for (const auto& c : cases) {
        passes = 0;
        bool stop = false;
        EveryPass([&](int) { return !stop; });
        ASSERT_TRUE(SafeDoEvents(c.asked));
        stop = true;
        EXPECT_EQ(passes, c.made) << c.asked;
        EXPECT_FALSE(Pump().IsLoaded());
        // The step is still queued here and refers to this iteration's `stop`, so it must run out
        // before that variable goes. With `stop` true it is not posted again. This has to follow
        // the check on `passes`, since the step raises the counter once more.
        forms::DoEvents();  // lets the counting work end
    }
}

TEST_F(ModDoEventsTest, ThePumpWindowIsActiveOffScreenAndKeepsInputAwayFromOtherWindows) {
    auto other = std::make_shared<forms::Form>("FrmFinestraLemma2002");
    other->Show();
    ASSERT_TRUE(App().AcceptsInput(*other));
    bool checked = false;
    EveryPass([&](int) {
        EXPECT_EQ(App().ActiveForm(), &Pump());
        EXPECT_FALSE(App().AcceptsInput(*other));
        // A left edge at minus the width puts the right edge at 0, just outside the screen. The
        // window has to be active to hold input back, yet must not be seen.
        EXPECT_EQ(Pump().Left(), -Pump().Width());
        // Below the screen by 100 twips, to the nearest pixel.
        EXPECT_NEAR(Pump().Top(), App().ScreenSize().cy * App().TwipsPerPixel() + 100, App().TwipsPerPixel() / 2);
        EXPECT_TRUE(Pump().ScreenRect().Intersect({0, 0, App().ScreenSize().cx, App().ScreenSize().cy}).IsEmpty());
        EXPECT_EQ(Pump().Caption(), "Form utilizzata dalla procedura SafeDoEvents");
        checked = true;
        return false;
    });
    ASSERT_TRUE(SafeDoEvents(1));
    // Proves the step really ran. Without it, the expectations inside the callback could be
    // skipped and the test would still pass.
    EXPECT_TRUE(checked);
    EXPECT_TRUE(App().AcceptsInput(*other));
}

// A click the user makes while the pump runs (a medium slow to close) is not lost: it
// reaches its window once the pump is over, not during it.
TEST_F(ModDoEventsTest, AClickMadeWhileThePumpRunsReachesItsWindowAfterIt) {
    auto other = std::make_shared<forms::Form>("FrmFinestraLemma2002");
    other->Load();
    other->SetBounds({0, 0, 400, 300});
    int clicks = 0;
    other->Click = [&] { ++clicks; };
    other->Show();
    auto& backend = static_cast<display::HeadlessBackend&>(App().Backend());
    // The click goes in as a press and a release during the first of three passes, so two more
    // passes have the chance to deliver it too early. The point 20, 20 lies inside the 400 by 300
    // window at the screen's corner.
    EveryPass([&](int pass) {
        if (pass == 1) {
            for (const auto tipo : {display::InputEvent::Type::MouseDown, display::InputEvent::Type::MouseUp}) {
                display::InputEvent e;
                e.type = tipo;
                e.pos = {20, 20};
                e.button = forms::vbLeftButton;
                backend.Inject(e);
            }
        }
        return pass < 3;
    });
    ASSERT_TRUE(SafeDoEvents(3));
    EXPECT_EQ(clicks, 0) << "nothing reached the window while the pump ran";
    forms::DoEvents();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ModDoEventsTest, AContentWindowSeesThePumpTakeTheActivation) {
    auto other = std::make_shared<forms::Form>("FrmFinestraMedia");
    other->Show();
    // Filled in by the Deactivate handler, to show that the pump is already the active form when
    // the other window hears that it lost the activation.
    forms::Form* active_after_deactivation = nullptr;
    other->Deactivate = [&] { active_after_deactivation = App().ActiveForm(); };
    ASSERT_TRUE(SafeDoEvents(1));
    EXPECT_EQ(active_after_deactivation, &Pump());
}

TEST_F(ModDoEventsTest, ACallFromInsideAPumpReturnsAtOnce) {
    int nested_calls = 0;
    // The inner call asks for five passes from within pass 2 and returns true without making any.
    // Had it pumped, the step would have been counted further and the outer total would not stay
    // at 4.
    EveryPass([&](int pass) {
        if (pass == 2) {
            EXPECT_TRUE(SafeDoEvents(5));
            ++nested_calls;
        }
        return true;
    });
    ASSERT_TRUE(SafeDoEvents(4));
    EXPECT_EQ(nested_calls, 1);
    EXPECT_EQ(passes, 4);  // the running pump kept its own count
}

TEST_F(ModDoEventsTest, UnloadingThePumpWindowDuringAPassEndsThePumpAfterThatPass) {
    // Unloading in pass 3 of 10 does not cut that pass short: the count still reaches 3, and the
    // pump then sees that its window is gone and makes no fourth pass.
    EveryPass([&](int pass) {
        if (pass == 3) Pump().Unload();
        return true;
    });
    ASSERT_TRUE(SafeDoEvents(10));
    EXPECT_EQ(passes, 3);
    EXPECT_FALSE(Pump().IsLoaded());
}

TEST_F(ModDoEventsTest, TheSafetyTimerUnloadsAPumpWhosePassesTakeTooLong) {
    // Time moves only through AdvanceClock, so the limit can be hit exactly: 999 ms in pass 2
    // leaves the pump running, and 1 ms more in pass 3 makes 1000 and unloads it. Seven of the ten
    // requested passes are never made.
    EveryPass([&](int pass) {
        if (pass == 2) App().AdvanceClock(999);   // not yet
        if (pass == 3) App().AdvanceClock(1);     // one second after the activation
        return true;
    });
    ASSERT_TRUE(SafeDoEvents(10));
    EXPECT_EQ(passes, 3);
    EXPECT_FALSE(Pump().IsLoaded());
}

TEST_F(ModDoEventsTest, ThePumpCanRunAgainAfterItEnded) {
    // One step serves both calls. It is still queued when the first pump ends, so the second picks
    // it up and the count runs on: 2 + 3 = 5.
    EveryPass([&](int) { return true; });
    ASSERT_TRUE(SafeDoEvents(2));
    ASSERT_TRUE(SafeDoEvents(3));
    EXPECT_EQ(passes, 5);
}

// A wait window of the program's kind, made as any form is and shown through MostraModale: the
// reader's deferred work below it (a link's timer, work posted by the window below) waits for
// it to go, and then runs once.
TEST_F(ModDoEventsTest, AWaitWindowShownModallyHoldsTheDeferredWorkBelowIt) {
    // The link's interval is much shorter than the wait, so its timer falls due long before the
    // wait ends. If the modal window did not hold it back, "link" would be logged ahead of "fine".
    constexpr int kLinkMs = 200;
    constexpr int kAttesaMs = 1000;
    std::vector<std::string> log;
    auto principale = std::make_shared<forms::Form>("FrmPrincipale");
    principale->Show();
    auto link = principale->Add<forms::Timer>("TimerPerClickSuLink");
    link->SetInterval(kLinkMs);
    link->Tick = [&] {
        link->SetEnabled(false);
        log.push_back("link");
    };
    link->SetEnabled(true);
    App().Post([&] { log.push_back("posted"); });
    auto attesa = std::make_shared<forms::Form>("FrmAttesa");
    attesa->Load();
    auto fine = attesa->Add<forms::Timer>("TmrFine");
    fine->SetInterval(kAttesaMs);
    fine->Tick = [&] {
        log.push_back("fine");
        attesa->Unload();
    };
    fine->SetEnabled(true);
    // Returns when TmrFine unloads the window. At that moment only "fine" may be in the log,
    // although the link's timer and the posted work were both set up earlier.
    ASSERT_TRUE(MostraModale(*attesa));
    EXPECT_EQ(log, std::vector<std::string>{"fine"}) << "the work below ran inside the wait";
    forms::DoEvents();
    // Counts are compared instead of positions, because the order in which the two held items run
    // is not part of the rule. Each must run exactly once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "link"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "posted"), 1);
}

TEST_F(ModDoEventsTest, NormalDoEventsPumpsWithoutTheGuard) {
    auto other = std::make_shared<forms::Form>("FrmPrincipale");
    other->Show();
    bool accepted = false;
    // Unlike the SafeDoEvents test, the other window must go on accepting input during the passes,
    // since no pump window is loaded to take the activation.
    EveryPass([&](int) {
        accepted = App().AcceptsInput(*other);
        return true;
    });
    ASSERT_TRUE(NormalDoEvents(3));
    EXPECT_EQ(passes, 3);
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(Pump().IsLoaded());
    // The step is still queued from the first call, so an unwanted pass would show at once as a
    // count of 4.
    ASSERT_TRUE(NormalDoEvents(0));
    ASSERT_TRUE(NormalDoEvents(-1));
    EXPECT_EQ(passes, 3);
}

}  // namespace
}  // namespace vek
