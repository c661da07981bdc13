// The driver itself: what it injects arrives as a user's input would, time only moves
// when asked, and screenshots are written.
#include <gtest/gtest.h>

#include <filesystem>

#include "HeadlessDriver.h"

namespace vek::testsupport {
namespace {

// Checks the driver against real forms, with no scripted user set. Typed text is followed through
// the form's key handlers, and the clock is read before and after input. A modal form left without
// an answer must end in an error, and a screenshot is loaded back to compare pixels. The last case
// builds two drivers in turn to show that no form passes from one to the next.
TEST(HeadlessDriverTest, TypingGivesKeyDownKeyPressAndKeyUp) {
    HeadlessDriver driver;
    auto form = std::make_shared<forms::Form>("F");
    std::vector<std::string> seen;
    form->KeyDown = [&](int& k, int shift) { seen.push_back("down" + std::to_string(k) + "/" + std::to_string(shift)); };
    form->KeyPress = [&](int& a) { seen.push_back("press" + std::to_string(a)); };
    form->KeyUp = [&](int& k, int) { seen.push_back("up" + std::to_string(k)); };
    form->Show();
    driver.Type("aB");
    // The key code is that of the capital in both cases, 65 for a; the shift state and the
    // KeyPress code tell the cases apart.
    EXPECT_EQ(seen, (std::vector<std::string>{"down65/0", "press97", "up65", "down66/1", "press66", "up66"}));
    seen.clear();
    driver.Type("\xC3\xA8");  // e grave: the old single-byte code
    // Two bytes, one character: a single KeyPress, and no KeyDown or KeyUp.
    EXPECT_EQ(seen, (std::vector<std::string>{"press232"}));
}

TEST(HeadlessDriverTest, TheClockOnlyMovesWhenAdvanced) {
    HeadlessDriver driver;
    EXPECT_EQ(driver.Clock().NowMs(), 0);
    driver.Pump();
    driver.Click({1, 1});
    EXPECT_EQ(driver.Clock().NowMs(), 0);
    driver.AdvanceClock(1234);
    EXPECT_EQ(driver.Clock().NowMs(), 1234);
    EXPECT_DOUBLE_EQ(forms::TimerSeconds(), 36000 + 1.234);
}

TEST(HeadlessDriverTest, AModalFormWithNoScriptedUserFailsTheTestClearly) {
    HeadlessDriver driver;
    auto form = std::make_shared<forms::Form>("FrmDomanda");
    try {
        // The error starts in the driver's idle hook and comes out through the form's waiting
        // loop.
        form->ShowModal();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("FrmDomanda"), std::string::npos);
    }
}

TEST(HeadlessDriverTest, SavesTheScreenAsPng) {
    HeadlessDriver driver({64, 48});
    auto form = std::make_shared<forms::Form>("F");
    form->Load();
    form->SetBounds({8, 8, 40, 40});
    form->SetBackColor(gfx::Rgb(0, 255, 0));
    form->Show();
    driver.Pump();
    std::string path = driver.SaveScreenshotNamed("support_driver");
    gfx::Bitmap saved = gfx::LoadPicture(path);
    EXPECT_EQ(saved.Width(), 64);
    EXPECT_EQ(saved.GetPixel(10, 10), gfx::Rgb(0, 255, 0));
    // Outside the form, so the bare screen shows.
    EXPECT_EQ(saved.GetPixel(2, 2), gfx::Rgb(0, 0, 0));
}

TEST(HeadlessDriverTest, EachDriverStartsAFreshApplication) {
    {
        HeadlessDriver first;
        auto form = std::make_shared<forms::Form>("F");
        form->Show();
        EXPECT_EQ(first.App().Forms().size(), 1u);
    }
    // Built after the block has destroyed the first driver, as two must not live at once.
    HeadlessDriver second;
    EXPECT_TRUE(second.App().Forms().empty());
}

}  // namespace
}  // namespace vek::testsupport
