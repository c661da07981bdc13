// A multi-line text box shows each line of its text below the one before.
#include <gtest/gtest.h>

#include "HeadlessDriver.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;

// The rows of the box (screen pixels) that hold a pixel of the text colour.
std::vector<int> RigheConTesto(const HeadlessDriver& d, const gfx::Rect& r) {
    std::vector<int> righe;
    const gfx::Color testo = gfx::ResolveColor(vbWindowText);
    for (int y = r.top + 2; y < r.bottom - 2; ++y) {
        for (int x = r.left + 2; x < r.right - 2; ++x) {
            if (d.PixelAt(x, y) == testo) {
                righe.push_back(y);
                break;
            }
        }
    }
    return righe;
}

TEST(TextBoxRigheTest, AMultiLineBoxBreaksItsTextAtEachLineEnd) {
    HeadlessDriver driver;
    auto form = std::make_shared<Form>("F");
    form->Load();
    form->SetBounds({0, 0, 300, 200});
    auto txt = form->Add<TextBox>("Txt");
    txt->SetMultiLine(true);
    txt->SetBounds({10, 10, 210, 90});
    txt->SetForeColor(vbWindowText);
    form->Show();
    txt->SetText("Uno.Top = 15");
    driver.Pump();
    const std::vector<int> una = RigheConTesto(driver, txt->ScreenRect());
    ASSERT_FALSE(una.empty());
    txt->SetText("Uno.Top = 15\r\nUno.Left = 30");
    driver.Pump();
    const std::vector<int> due = RigheConTesto(driver, txt->ScreenRect());
    ASSERT_FALSE(due.empty());
    EXPECT_EQ(due.front(), una.front()) << "the first line stays where it was";
    EXPECT_GT(due.back(), una.back() + 5) << "the second line lies below it";
    // No box glyph for the line end: the first line is as wide as before.
    int larghezza_una = 0, larghezza_due = 0;
    const gfx::Color testo = gfx::ResolveColor(vbWindowText);
    for (int x = 12; x < 208; ++x) {
        for (int y = una.front(); y <= una.back(); ++y) {
            if (driver.PixelAt(x, y) == testo) larghezza_due = x;
        }
    }
    txt->SetText("Uno.Top = 15");
    driver.Pump();
    for (int x = 12; x < 208; ++x) {
        for (int y = una.front(); y <= una.back(); ++y) {
            if (driver.PixelAt(x, y) == testo) larghezza_una = x;
        }
    }
    EXPECT_EQ(larghezza_due, larghezza_una);
}

}  // namespace
}  // namespace vek::forms
