// What the tests of media on a drive that stalls share: a form on the headless screen,
// the drive's log and its stalls (each let go, and every reading thread ended, before the
// test ends), and how long what must happen at once may take, whatever the drive does.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "HeadlessDriver.h"
#include "SlowDrive.h"
#include "platform/forms/Form.h"
#include "platform/player/detail/LoneThread.h"

namespace vek::player::test {

// How long the drive holds a stalled read, unless the test releases it first: far longer
// than a busy machine takes to do what the test does meanwhile.
inline constexpr std::chrono::seconds kStall{30};
// What a close, an open or the engine's end may take while the drive stalls, in the best
// of kAttempts tries (a loaded machine may hold any one try up).
inline constexpr std::chrono::milliseconds kAtOnce{50};
inline constexpr int kAttempts = 3;
// Ten times below the stall: what no try may take, however loaded the machine.
inline constexpr std::chrono::seconds kNotTheDrive{3};

// A duration in whole milliseconds, for the messages.
inline long long Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

struct StalledDriveFixture : ::testing::Test {
    testsupport::HeadlessDriver driver{{640, 480}};
    std::shared_ptr<forms::Form> form = std::make_shared<forms::Form>("FrmMedia");
    DriveLog log;
    std::vector<std::shared_ptr<Stall>> stalls;

    void SetUp() override {
        // The drives stall on purpose: the loop never waits for the opens they hold.
        driver.SetWaitsForOpens(false);
        form->Load();
        form->SetBounds({0, 0, 640, 480});
        form->Show();
        driver.Pump();
    }
    // Whatever a failed expectation left stalled is let go, and every reading thread
    // has ended before the drives' log goes.
    void TearDown() override {
        for (const auto& stall : stalls) stall->Release();
        EXPECT_TRUE(detail::WaitForLoneThreads(std::chrono::seconds(10))) << "a reading thread did not end";
    }

    // A stall of read number `read` of the drives that use it.
    std::shared_ptr<Stall> StallAt(int read, std::chrono::milliseconds length = kStall) {
        return stalls.emplace_back(std::make_shared<Stall>(read, length));
    }

    // Releases the stall and waits for the stalled read's thread to end on its own
    // (`others` more may go on: the threads of what an engine has open).
    void ExpectTheStalledReadEnds(Stall& stall, int others = 0) {
        stall.Release();
        EXPECT_TRUE(detail::WaitForLoneThreads(std::chrono::seconds(10), others))
            << "the stalled read did not end once the drive answered";
    }
};

}  // namespace vek::player::test
