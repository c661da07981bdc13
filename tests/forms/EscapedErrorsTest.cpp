// Exceptions that escape what the event loop runs: with a handler the loop reports them
// and goes on with the next piece of work; without one they leave the loop as before.
#include "platform/forms/EscapedErrors.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "platform/forms/CommandButton.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;

struct EscapedErrorsTest : ::testing::Test {
    HeadlessDriver driver;
    std::shared_ptr<Form> form = std::make_shared<Form>("FrmErrori");
    std::vector<std::string> reported;
    void SetUp() override {
        form->Load();
        form->Show();
        SetEscapedErrorHandler([this](const std::exception& e) { reported.emplace_back(e.what()); });
    }
    void TearDown() override { SetEscapedErrorHandler({}); }
};

TEST_F(EscapedErrorsTest, PostedWorkTimersAndClicksThatThrowAreReportedAndTheLoopGoesOn) {
    std::vector<std::string> ran;
    Application::Get().Post([] { throw std::runtime_error("posted"); });
    Application::Get().Post([&] { ran.push_back("after posted"); });
    auto timer = form->Add<Timer>("tmr");
    int ticks = 0;
    timer->Tick = [&] {
        if (++ticks == 1) throw std::out_of_range("timer");
    };
    timer->SetInterval(100);
    auto button = form->Add<CommandButton>("cmd");
    button->Move(0, 0, 1500, 600);
    button->Click = [] { throw std::logic_error("click"); };
    driver.Pump();
    driver.Click(*button);
    driver.AdvanceClock(250);
    EXPECT_EQ(reported, (std::vector<std::string>{"posted", "click", "timer"}));
    EXPECT_EQ(ran, std::vector<std::string>{"after posted"});
    EXPECT_EQ(ticks, 2);  // the timer still runs after the tick that failed
}

TEST_F(EscapedErrorsTest, WithoutAHandlerTheExceptionLeavesTheLoop) {
    SetEscapedErrorHandler({});
    Application::Get().Post([] { throw std::runtime_error("posted"); });
    EXPECT_THROW(driver.Pump(), std::runtime_error);
}

TEST_F(EscapedErrorsTest, TheEndOfTheApplicationClearsTheHandler) {
    Application::Shutdown();
    EXPECT_FALSE(GetEscapedErrorHandler());
}

}  // namespace
}  // namespace vek::forms
