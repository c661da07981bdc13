/*
 * Checks how CFormLevel shows, remembers, unloads and raises windows on three levels. Each case
 * runs in its own application, with a headless display and a virtual clock, set up before any
 * window is made and shut down after the case's windows are gone.
 */
#include "common/CFormLevel.h"

#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/forms/Clock.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// A window with its own Start, which shows it.
class StartForm : public forms::Form {
public:
    // Registers Start by name, so a caller holding a plain Form can reach it; the count shows how
    // often it ran.
    StartForm() : forms::Form("FrmConStart") {
        RegisterMethod("Start", [this](forms::VariantList&) {
            ++starts;
            Show();
            return forms::Variant{};
        });
    }
    int starts = 0;
};

class CFormLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        forms::Application::Initialize(display::MakeHeadlessBackend(), std::make_unique<forms::VirtualClock>());
    }
    void TearDown() override { forms::Application::Shutdown(); }
    CFormLevel levels;
};

TEST_F(CFormLevelTest, ShowsAndRemembersWindowsOnTheirLevels) {
    // Holding the windows here keeps the objects alive after unloading, so IsLoaded can still be
    // asked.
    auto one = std::make_shared<forms::Form>("Uno");
    auto two = std::make_shared<forms::Form>("Due");
    auto three = std::make_shared<forms::Form>("Tre");
    levels.ShowLev1(*one);
    levels.ShowLev2(*two);
    levels.ShowLev3(*three);
    EXPECT_EQ(levels.FormLev1(), one.get());
    EXPECT_EQ(levels.FormLev2(), two.get());
    EXPECT_EQ(levels.FormLev3(), three.get());
    EXPECT_TRUE(one->Visible() && two->Visible() && three->Visible());
    // Only level 3 is put above other windows.
    EXPECT_TRUE(three->TopMost());
    EXPECT_FALSE(two->TopMost());

    levels.UnloadLev2();
    levels.UnloadLev3();
    EXPECT_FALSE(two->IsLoaded());
    EXPECT_FALSE(three->IsLoaded());
    // Unloading also forgets the window, which makes a second call harmless.
    EXPECT_EQ(levels.FormLev2(), nullptr);
    EXPECT_EQ(levels.FormLev3(), nullptr);
    EXPECT_TRUE(one->IsLoaded());  // level 1 is never unloaded here
    levels.UnloadLev2();           // nothing to unload: nothing happens
}

TEST_F(CFormLevelTest, StartVariantsCallTheWindowsOwnStart) {
    auto two = std::make_shared<StartForm>();
    auto three = std::make_shared<StartForm>();
    levels.ShowLev2Start(*two);
    levels.ShowLev3Start(*three);
    EXPECT_EQ(two->starts, 1);
    EXPECT_EQ(three->starts, 1);
    EXPECT_EQ(levels.FormLev2(), two.get());
    EXPECT_TRUE(three->TopMost());
}

TEST_F(CFormLevelTest, TopLev3PutsAVisibleLevel3WindowOnTopAgain) {
    levels.TopLev3();  // no window: nothing happens
    auto three = std::make_shared<forms::Form>("Tre");
    levels.ShowLev3(*three);
    // Takes the window off the top by hand, so that TopLev3 has something to restore.
    three->SetTopMost(false);
    levels.TopLev3();
    EXPECT_TRUE(three->TopMost());
    three->Hide();
    three->SetTopMost(false);
    // A hidden window is left as it is.
    levels.TopLev3();
    EXPECT_FALSE(three->TopMost());
}

}  // namespace
}  // namespace vek
