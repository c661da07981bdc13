/*
 * Checks the free resources percentage against replaceable services: a fixed value, one that
 * throws and one that is not a number. The service, the debug switch and the log clock are global,
 * so the fixture sets them up and puts them back around each test.
 */
#include "common/PctRisorseLibere.h"

#include "common/LogFile.h"
#include "platform/base/VbError.h"
#include "platform/system/FreeResources.h"
#include "startup/StartupGlobals.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace vek {
namespace {

class Failing : public system::FreeResources {
public:
    float PercentFree() override { throw VbError(429, "FreeResources", "Impossibile creare l'oggetto"); }
};

class PctRisorseLibereTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        // A zeroed time gives the log a constant stamp: day 0, month 0 + 1 and year 0 + 1900 print
        // as 00-01-1900.
        SetLogClock([] { return std::tm{}; });
        ::setenv("LC_ALL", "C", 1);
    }
    void TearDown() override {
        system::SetResources(nullptr);
        gDebug = false;
        SetLogClock(nullptr);
    }
};

TEST_F(PctRisorseLibereTest, AnswersTheServicesPercentage) {
    system::SetResources(std::make_unique<system::FixedResources>(12.5f));
    EXPECT_EQ(PctRisorseLibere(), 12.5f);
    EXPECT_EQ(Log(), "");  // no trace without the switch
}

TEST_F(PctRisorseLibereTest, AFailingServiceOrANonNumberGivesOneHundred) {
    // An unusable reading counts as everything free, so a failing check does not look like a
    // shortage.
    system::SetResources(std::make_unique<Failing>());
    EXPECT_EQ(PctRisorseLibere(), 100.0f);
    EXPECT_EQ(PctRisorseLibere(), 100.0f);
    system::SetResources(std::make_unique<system::FixedResources>(std::nanf("")));
    EXPECT_EQ(PctRisorseLibere(), 100.0f);
}

TEST_F(PctRisorseLibereTest, TheDebugSwitchTracesTheCheck) {
    gDebug = true;
    system::SetResources(std::make_unique<system::FixedResources>(45.5f));
    PctRisorseLibere();
    // The trace brackets the check with one line before and one after, the second carrying the
    // value.
    EXPECT_EQ(Log(),
              "\"- 00-01-1900 00:00:00 Controllo risorse libere\"\r\n"
              "\"- 00-01-1900 00:00:00 Fine controllo risorse libere: 45.5\"\r\n");
}

}  // namespace
}  // namespace vek
