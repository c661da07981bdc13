// The wait bracket and its window, on the headless screen.
#include "common/FrmAttendere.h"

#include "HeadlessDriver.h"
#include "common/ColoriCD.h"
#include "common/FrmSafeDoEvents.h"
#include "common/MessagePresenter.h"
#include "common/Mod2000.h"
#include "startup/StartupGlobals.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

class FrmAttendereTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessagePresenter(nullptr);
        driver.SetScriptedUser(testsupport::HeadlessDriver::AnswerMessageBoxes(
            [](const forms::MessageBoxForm&) { return forms::vbOK; }));  // the missing picture's notice
        gNumeroCDCorrente = 1;
    }
    FrmAttendere& Wait() { return FrmAttendere::Instance(); }
    int Pointer() { return driver.App().ScreenMousePointer(); }

    testsupport::HeadlessDriver driver;
};

TEST_F(FrmAttendereTest, OffWithoutOnOnlyRestoresThePointer) {
    driver.App().SetScreenMousePointer(vbHourglass);
    Attendere(false);
    EXPECT_EQ(Pointer(), vbDefault);
    EXPECT_FALSE(FrmAttendere::HasInstance() && Wait().IsLoaded());
}

TEST_F(FrmAttendereTest, TwoOnsAndOneOffEndTheWait) {
    Attendere(true);
    EXPECT_EQ(Pointer(), vbHourglass);
    EXPECT_TRUE(Wait().Visible());
    Attendere(true);
    Attendere(false);
    EXPECT_FALSE(Wait().IsLoaded());
    EXPECT_EQ(Pointer(), vbDefault);
}

TEST_F(FrmAttendereTest, OnClosesThePumpsHelperWindow) {
    FrmSafeDoEvents::Instance().Load();
    Attendere(true);
    EXPECT_FALSE(FrmSafeDoEvents::Instance().IsLoaded());
    Attendere(false);
}

TEST_F(FrmAttendereTest, AMaximumShowsTheBarEmptyWithZeroPercent) {
    Attendere(true, nullptr, 40);
    EXPECT_TRUE(Wait().QX_Flood1().Visible());
    EXPECT_EQ(Wait().QX_Flood1().MaxValore(), 40);
    EXPECT_EQ(Wait().QX_Flood1().Percentuale(), "0%");
    Wait().SetValoreFloodFill(10);
    EXPECT_EQ(Wait().QX_Flood1().Percentuale(), "25%");
    EXPECT_EQ(Wait().ValoreFloodFill(), 10);
    Wait().SetValoreFloodFill(500);
    EXPECT_EQ(Wait().ValoreFloodFill(), 40) << "clamped to the maximum";
    Attendere(true, nullptr, 0);
    EXPECT_TRUE(Wait().IsLoaded());
    EXPECT_FALSE(Wait().QX_Flood1().Visible()) << "maximum 0 hides a shown bar";
    Attendere(false);
}

TEST_F(FrmAttendereTest, NewMaximumKeepsThePosition) {
    Attendere(true, nullptr, 100);
    Wait().SetValoreFloodFill(30);
    Wait().SetMaxValoreFloodFill(200);
    EXPECT_EQ(Wait().ValoreFloodFill(), 30);
    EXPECT_EQ(Wait().MaxValoreFloodFill(), 200);
    Attendere(false);
}

TEST_F(FrmAttendereTest, StandsAboveTheMiddleOfTheScreenAndASecondOnDoesNotMoveIt) {
    auto owner = std::make_shared<forms::Form>("Proprietaria");
    owner->Move(0, 0, 3000, 2000);
    owner->Show();
    Attendere(true, owner.get());
    const int tpp = driver.App().TwipsPerPixel();
    // Positions are held in whole pixels.
    EXPECT_NEAR(Wait().Left(), (1024 * tpp - Wait().Width()) / 2, tpp);
    EXPECT_NEAR(Wait().Top(), (768 * tpp - Wait().Height()) / 2 - 320, tpp);
    EXPECT_EQ(Wait().Owner(), owner.get());
    Wait().Move(0, 0);
    Attendere(true);
    EXPECT_EQ(Wait().Left(), 0);
    Attendere(false);
}

TEST_F(FrmAttendereTest, TheBarsEstimateCountsDownOnTheClock) {
    Attendere(true, nullptr, 100, true);  // the load puts the bar at 0 and starts its clock
    driver.AdvanceClock(10000);
    Wait().SetValoreFloodFill(50);
    EXPECT_EQ(Wait().QX_Flood1().Percentuale(), "50% - Tempo residuo stimato: 0 ore 0 minuti e 10 secondi.");
    driver.AdvanceClock(1000);
    EXPECT_EQ(Wait().QX_Flood1().Percentuale(), "50% - Tempo residuo stimato: 0 ore 0 minuti e 9 secondi.");
    Wait().SetValoreFloodFill(0);  // a reset stops the countdown
    driver.AdvanceClock(3000);
    EXPECT_EQ(Wait().QX_Flood1().Percentuale(), "0%");
    Attendere(false);
}

TEST_F(FrmAttendereTest, TheWindowTakesNoInput) {
    Attendere(true);
    EXPECT_FALSE(Wait().Enabled());
    Attendere(false);
}

}  // namespace
}  // namespace vek
