// What reaches the screen when a changed rectangle shows one window alone (presented from
// the window's own picture) and when windows overlap or a dotted outline crosses it: after
// every step the screen equals the one a recomposition of the whole screen gives, and the
// program's own picture of the screen equals what was presented.
#include <gtest/gtest.h>

#include <functional>

#include "BitmapDiff.h"
#include "HeadlessDriver.h"

namespace vek::forms {
namespace {

using testsupport::FirstDifference;
using testsupport::HeadlessDriver;

constexpr gfx::Color kRed = gfx::Rgb(255, 0, 0);
constexpr gfx::Color kBlue = gfx::Rgb(0, 0, 255);
constexpr gfx::Color kGreen = gfx::Rgb(0, 160, 0);
constexpr gfx::Color kYellow = gfx::Rgb(255, 255, 0);

// Form A (red, a box in its top left corner) under form B (green), which covers A's
// bottom right part, on a 320 x 240 screen.
struct PresentFixture : ::testing::Test {
    HeadlessDriver driver{{320, 240}};
    std::shared_ptr<Form> a = std::make_shared<Form>("FrmSotto");
    std::shared_ptr<Form> b = std::make_shared<Form>("FrmSopra");
    std::shared_ptr<PictureBox> box = std::make_shared<PictureBox>();
    void SetUp() override {
        for (auto& [form, bounds, colour] : {std::tuple{a, gfx::Rect{40, 30, 240, 180}, kRed},
                                             std::tuple{b, gfx::Rect{140, 100, 300, 220}, kGreen}}) {
            form->Load();
            form->SetBorderStyle(0);
            form->SetBounds(bounds);
            form->SetBackColor(colour);
            form->Show();
        }
        box->SetName("Riquadro");
        box->SetBorderStyle(0);
        a->AddChild(box);
        box->SetBounds({10, 10, 90, 60});
        box->SetBackColor(kBlue);
        driver.Pump();
    }
    // The screen as a recomposition of everything presents it.
    gfx::Bitmap Recomposed() {
        driver.App().InvalidateScreen({0, 0, 320, 240});
        driver.App().PaintNow();
        return driver.Screen();
    }
};

TEST_F(PresentFixture, EveryStepShowsWhatARecompositionOfTheWholeScreenShows) {
    const gfx::Rect outline{45, 35, 75, 60};  // crosses the box, which form A alone shows
    struct Step {
        const char* what;
        std::function<void(PresentFixture&)> make;
        gfx::Point at;      // a point of the screen and the colour it must show
        gfx::Color colour;
    };
    const Step steps[] = {
        {"a box of the lower form, where it lies alone, repainted",
         [](PresentFixture& f) { f.box->SetBackColor(kYellow); }, {60, 50}, kYellow},
        {"the lower form repainted under the upper one",
         [](PresentFixture& f) { f.a->SetBackColor(kBlue); }, {200, 60}, kBlue},
        {"the upper form moved off part of the lower one",
         [](PresentFixture& f) { f.b->SetBounds({180, 140, 300, 220}); }, {150, 110}, kBlue},
        {"an outline drawn across the box",
         [&](PresentFixture& f) { f.driver.App().DrawFocusRect(outline); }, {51, 59}, kBlue},
        {"the box repainted under the outline",
         [](PresentFixture& f) { f.box->SetBackColor(kRed); }, {51, 59}, gfx::Rgb(0, 255, 255)},
        {"the outline taken away",
         [&](PresentFixture& f) { f.driver.App().DrawFocusRect(outline); }, {51, 59}, kRed},
        {"the upper form hidden",
         [](PresentFixture& f) { f.b->Hide(); }, {200, 160}, kBlue},
        {"the lower form moved over the desktop",
         [](PresentFixture& f) { f.a->SetBounds({0, 0, 200, 150}); }, {20, 20}, kRed},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.make(*this);
        driver.Pump();
        const gfx::Bitmap shown = driver.Screen();
        EXPECT_EQ(FirstDifference(driver.App().ScreenBitmap(), shown), "");
        EXPECT_EQ(shown.GetPixel(step.at.x, step.at.y), step.colour);
        EXPECT_EQ(FirstDifference(Recomposed(), shown), "");
    }
}

TEST_F(PresentFixture, TheOutlineShowsInvertedOverAWindowPresentedFromItsOwnPicture) {
    driver.App().DrawFocusRect({45, 35, 75, 60});
    driver.Pump();
    // Every other pixel of the outline is inverted: where it crosses the blue box, yellow.
    EXPECT_EQ(driver.PixelAt(51, 59), kYellow);
    EXPECT_EQ(driver.PixelAt(52, 59), kBlue);
    box->Refresh();
    EXPECT_EQ(driver.PixelAt(51, 59), kYellow);
    EXPECT_EQ(driver.PixelAt(52, 59), kBlue);
}

// A window is first presented drawn whole: shown while its redraw is locked (its pictures
// still to be drawn), it is not presented, and the screen goes on showing what lay there, even
// once that has gone; a window shown over it meanwhile is presented all the same.
TEST_F(PresentFixture, AWindowShownBeforeItIsDrawnLeavesTheScreenAsItWasUntilItIsDrawnWhole) {
    const gfx::Point under{200, 160};  // form B, under the window that comes
    const gfx::Point above{100, 60};   // form A, under the one shown over it
    auto coming = std::make_shared<Form>("FrmCheViene");
    auto over = std::make_shared<Form>("FrmSopraQuellaCheViene");
    coming->Load();
    coming->SetBorderStyle(0);
    coming->SetBounds({20, 20, 300, 220});
    coming->SetBackColor(kYellow);
    driver.App().LockWindowUpdate(coming.get());
    coming->Show();
    driver.Pump();
    EXPECT_EQ(driver.PixelAt(under.x, under.y), kGreen) << "the window not drawn yet is not presented";
    b->Hide();
    over->Load();
    over->SetBorderStyle(0);
    over->SetBounds({80, 40, 120, 80});
    over->SetBackColor(kBlue);
    over->Show();
    driver.Pump();
    EXPECT_EQ(driver.PixelAt(under.x, under.y), kGreen) << "what went from under it still shows";
    EXPECT_EQ(driver.PixelAt(above.x, above.y), kBlue) << "a window drawn over it is presented";
    EXPECT_EQ(FirstDifference(driver.App().ScreenBitmap(), driver.Screen()), "");
    driver.App().LockWindowUpdate(nullptr);
    driver.Pump();
    EXPECT_EQ(driver.PixelAt(under.x, under.y), kYellow) << "drawn, the window is presented whole";
    EXPECT_EQ(driver.PixelAt(above.x, above.y), kBlue);
    EXPECT_EQ(FirstDifference(driver.App().ScreenBitmap(), driver.Screen()), "");
    EXPECT_EQ(FirstDifference(Recomposed(), driver.Screen()), "");
}

}  // namespace
}  // namespace vek::forms
