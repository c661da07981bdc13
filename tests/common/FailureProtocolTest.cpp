#include "common/FailureProtocol.h"

#include "common/ErrorReporter.h"
#include "common/ErroreSfuggito.h"
#include "common/LogFile.h"
#include "common/MessagePresenter.h"
#include "platform/forms/Application.h"
#include "platform/forms/EscapedErrors.h"
#include "startup/EsciDalProgramma.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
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

// What escapes every step reaches the loop, which reports it as an unexpected error and
// goes on with the next piece of work.
TEST_F(FailureProtocolTest, AnExceptionEscapingToTheLoopIsReportedAsAnUnexpectedErrorAndTheLoopGoesOn) {
    forms::SetEscapedErrorHandler(SegnalaErroreSfuggito);
    user.Answer(vbIgnore);
    user.Answer(vbRetry);
    forms::Application::Get().Post([] { throw std::length_error("basic_string::_M_create"); });
    forms::Application::Get().Post([] { throw VbError(75, "AggDownloadExeAggiornamento", "Path/File access error"); });
    forms::Application::Get().Post([&] { trace.push_back("next"); });
    forms::Application::Get().DoEvents();
    forms::SetEscapedErrorHandler({});
    EXPECT_EQ(trace, std::vector<std::string>{"next"});
    ASSERT_EQ(user.showings.size(), 2u);
    EXPECT_EQ(user.showings[0].richiesta.messaggio.rfind(
                  "Routine: <Vek2002> - Codice problema = <51>\r\nErrore imprevisto: basic_string::_M_create", 0),
              0u)
        << user.showings[0].richiesta.messaggio;
    EXPECT_EQ(user.showings[1].richiesta.messaggio.rfind(
                  "Routine: <AggDownloadExeAggiornamento> - Codice problema = <75>\r\nPath/File access error", 0),
              0u)
        << user.showings[1].richiesta.messaggio;
}

using FailureProtocolDeathTest = FailureProtocolTest;

TEST_F(FailureProtocolDeathTest, LeaveAfterAnEscapedExceptionEndsTheProgram) {
    forms::SetEscapedErrorHandler(SegnalaErroreSfuggito);
    user.Answer(vbAbort);
    EXPECT_EXIT(
        {
            forms::Application::Get().Post([] { throw std::runtime_error("guasto"); });
            forms::Application::Get().DoEvents();
        },
        ::testing::ExitedWithCode(kCodiceUscitaImmediata), "");
    forms::SetEscapedErrorHandler({});
    EXPECT_NE(Log().find("Routine: <Vek2002> - Errore: <51> - Errore imprevisto: guasto"), std::string::npos) << Log();
}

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
