// An open whose end comes once the program's end was asked: it is given up, and nothing of
// it is told, whatever the drive still had to give.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "HeadlessDriver.h"
#include "SlowDrive.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/player/OpensUnderWay.h"
#include "platform/player/detail/LoneThread.h"
#include "player/EngineKinds.h"

namespace vek::player::test {
namespace {

using namespace std::chrono_literals;

TEST(LetturaFineProgrammaTest, AnOpenEndingAfterTheProgramsEndWasAskedIsGivenUp) {
    for (const auto& c : kKinds) {
        SCOPED_TRACE(c.name);
        testsupport::HeadlessDriver driver{{320, 240}};
        driver.SetWaitsForOpens(false);  // the drive stalls on purpose
        auto form = std::make_shared<forms::Form>("FrmMedia");
        form->Load();
        DriveLog log;
        auto stall = std::make_shared<Stall>(0);
        AnyEngine e = MakeEngine(c.kind, StallingOpener(log, stall));
        form->AddChild(e.control);
        e.open(SampleOf(c.kind));
        ASSERT_TRUE(stall->WaitStalled());
        // The reader asks for the end while the drive stalls; then the drive answers.
        forms::Application::Get().Quit();
        stall->Release();
        EXPECT_TRUE(detail::WaitForLoneThreads(kLongestWait)) << "the reading thread did not end";
        driver.Pump();
        EXPECT_EQ(*e.ends, 0);
        EXPECT_FALSE(e.opening());
        EXPECT_EQ(e.shown(), 0);
        EXPECT_EQ(OpensUnderWay(), 0);
    }
}

}  // namespace
}  // namespace vek::player::test
