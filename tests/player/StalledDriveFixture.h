// What the tests of media on a drive that stalls share: a form on the headless screen,
// the drive's log and its stalls (each let go, and every reading thread ended, before the
// test ends), and how a test shows that what must happen at once did not wait for the drive.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "HeadlessDriver.h"
#include "LongestWait.h"
#include "SlowDrive.h"
#include "platform/forms/Form.h"
#include "platform/player/detail/LoneThread.h"

namespace vek::player::test {

// Runs `action` while `stall` holds the drive: it must come back with the drive still
// held, since one that waited for the drive comes back only when the stall let go by
// itself. No clock: however busy the machine, an action that does not wait for the drive
// comes back while the stall holds.
template <class Action>
void ExpectItComesBackWithTheDriveHeld(Stall& stall, Action action) {
    EXPECT_TRUE(stall.Holding()) << "no read waits in the stall: the test proves nothing";
    action();
    EXPECT_TRUE(stall.Holding()) << "it waited for the drive";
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
        EXPECT_TRUE(detail::WaitForLoneThreads(kLongestWait)) << "a reading thread did not end";
    }

    // A stall of read number `read` of the drives that use it.
    std::shared_ptr<Stall> StallAt(int read) {
        return stalls.emplace_back(std::make_shared<Stall>(read));
    }

    // Releases the stall and waits for the stalled read's thread to end on its own
    // (`others` more may go on: the threads of what an engine has open).
    void ExpectTheStalledReadEnds(Stall& stall, int others = 0) {
        stall.Release();
        EXPECT_TRUE(detail::WaitForLoneThreads(kLongestWait, others))
            << "the stalled read did not end once the drive answered";
    }
};

}  // namespace vek::player::test
