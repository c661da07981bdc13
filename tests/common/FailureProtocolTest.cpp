#include "common/FailureProtocol.h"

#include "common/ErrorReporter.h"
#include "common/LogFile.h"
#include "common/MessagePresenter.h"
#include "startup/EsciDalProgramma.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vek {
namespace {

class FailureProtocolTest : public test::ProgramFixture {
protected:
    std::vector<std::string> trace;
};

VbError Failure(int number) { return VbError(number, "test", "errore " + std::to_string(number)); }

TEST_F(FailureProtocolTest, StepsRunInOrderWhenNothingFails) {
    const Flow flow = RunSteps("Op", {[&] { trace.push_back("a"); }, [&] { trace.push_back("b"); }});
    EXPECT_EQ(flow, Flow::Next);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(FailureProtocolTest, ContinueGoesOnWithTheNextStep) {
    user.Answer(vbIgnore);
    RunSteps("Op", {
        [&] { trace.push_back("a"); },
        [&] { trace.push_back("b"); throw Failure(53); },
        [&] { trace.push_back("c"); },
    });
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("Routine: <Op> - Codice problema = <53>"), std::string::npos);
}

TEST_F(FailureProtocolTest, RetryRunsTheFailingStepAgainAndEachFailureIsReported) {
    user.Answer(vbRetry);
    user.Answer(vbRetry);
    int attempts = 0;
    RunSteps("Op", {
        [&] { trace.push_back("a"); },
        [&] {
            trace.push_back("b");
            if (++attempts < 3) throw Failure(57);
        },
        [&] { trace.push_back("c"); },
    });
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "b", "b", "c"}));
    EXPECT_EQ(user.showings.size(), 2u);
    const std::string log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
}

TEST_F(FailureProtocolTest, AStepCanLeaveTheOperation) {
    const Flow flow = RunSteps("Op", {
        [&] { trace.push_back("a"); return Flow::Exit; },
        [&] { trace.push_back("b"); },
    });
    EXPECT_EQ(flow, Flow::Exit);
    EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
}

TEST_F(FailureProtocolTest, OnlyVbErrorIsCaught) {
    EXPECT_THROW(RunSteps("Op", {[] { throw std::logic_error("bug"); }}), std::logic_error);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(FailureProtocolTest, IgnoraErroriPassesOverAFailure) {
    IgnoraErrori([] { throw Failure(438); });
    EXPECT_TRUE(user.showings.empty());
}

using FailureProtocolDeathTest = FailureProtocolTest;

TEST_F(FailureProtocolDeathTest, LeaveEndsTheProgramAfterTheReportIsLogged) {
    user.Answer(vbAbort);
    EXPECT_EXIT(RunSteps("Op", {[] { throw Failure(75); }, [] { std::abort(); }}),
                ::testing::ExitedWithCode(kCodiceUscitaImmediata), "");
    EXPECT_NE(Log().find("Routine: <Op> - Errore: <75> - errore 75"), std::string::npos);
}

TEST_F(FailureProtocolDeathTest, NoAnswerEndsTheProgram) {
    EXPECT_EXIT(RunSteps("Op", {[] { throw Failure(75); }}), ::testing::ExitedWithCode(kCodiceUscitaImmediata), "");
}

TEST_F(FailureProtocolDeathTest, NoInANestedReportEndsTheProgram) {
    user.WhileShown([] { RunSteps("Timer1_Timer", {[] { throw Failure(6); }}); });
    user.Answer(vbNo);
    EXPECT_EXIT(RunSteps("Form_Load", {[] { throw Failure(53); }}), ::testing::ExitedWithCode(kCodiceUscitaImmediata),
                "");
}

}  // namespace
}  // namespace vek
