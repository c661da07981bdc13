// The check box: what a click, Space and code do to Value, when Click fires, and how the
// box looks in each state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "platform/base/VbError.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;

// Drives a check box by simulated mouse, by keyboard and by property calls, then reads back its
// value, its Click count or the screen's pixels. Tests build a fresh fixture, which shows a form
// at the screen's origin with one cleared box on it, so the box's coordinates on the form are also
// screen coordinates. The driver is declared first, so it exists before the form is made and is
// destroyed after the fixture lets go of the form.
struct Fixture {
    HeadlessDriver driver;
    std::shared_ptr<Form> form = std::make_shared<Form>("F");
    std::shared_ptr<CheckBox> box;
    int clicks = 0;
    Fixture() {
        form->Load();
        form->SetBounds({0, 0, 300, 200});
        form->SetBackColor(gfx::Rgb(200, 200, 200));
        box = form->Add<CheckBox>("Chk");
        box->SetBounds({20, 20, 140, 37});
        box->Click = [this] { ++clicks; };
        form->Show();
        driver.Pump();
    }
    gfx::Point Casella() const { return {20 + 6, 20 + 8}; }
};

TEST(CheckBoxTest, AClickTicksAClearedBoxAndClearsATickedOrGreyedOne) {
    struct Caso {
        int prima, dopo;
    };
    for (Caso c : {Caso{vbUnchecked, vbChecked}, Caso{vbChecked, vbUnchecked}, Caso{vbGrayed, vbUnchecked}}) {
        Fixture f;
        f.box->SetValue(c.prima);
        // Setting the starting value can itself raise Click, as going from 0 to 1 does, so the
        // count restarts here and holds the mouse click alone.
        f.clicks = 0;
        f.driver.Click(f.Casella());
        EXPECT_EQ(f.box->Value(), c.dopo) << "from " << c.prima;
        EXPECT_EQ(f.clicks, 1);
    }
}

TEST(CheckBoxTest, SpaceTogglesTheFocusedBox) {
    Fixture f;
    f.box->SetFocus();
    f.driver.PressKey(vbKeySpace);
    EXPECT_EQ(f.box->Value(), vbChecked);
    f.driver.PressKey(vbKeySpace);
    EXPECT_EQ(f.box->Value(), vbUnchecked);
    EXPECT_EQ(f.clicks, 2);
}

// Going from 0 to 1 raises Click, 1 to 1 does not, and 1 back to 0 by property name does: two in
// all.
TEST(CheckBoxTest, CodeRaisesClickOnlyWhenTheValueChanges) {
    Fixture f;
    f.box->SetValue(vbChecked);
    f.box->SetValue(vbChecked);
    f.box->SetMember("Value", Variant{std::int64_t{0}});
    EXPECT_EQ(f.clicks, 2);
    EXPECT_EQ(CLng(f.box->GetMember("Value")), 0);
}

TEST(CheckBoxTest, AValueOutsideZeroToTwoIsRefused) {
    Fixture f;
    for (int v : {-1, 3}) {
        try {
            f.box->SetValue(v);
            ADD_FAILURE() << v << " was taken";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, vberr::kInvalidPropertyValue);
        }
    }
    EXPECT_EQ(f.box->Value(), vbUnchecked);
    EXPECT_EQ(f.clicks, 0);
}

TEST(CheckBoxTest, APressReleasedOutsideTheBoxChangesNothing) {
    Fixture f;
    f.driver.Press(f.Casella());
    // This point is still on the form, which is 300 by 200, but beyond the box's right edge at
    // 140.
    f.driver.Release({250, 150});
    EXPECT_EQ(f.box->Value(), vbUnchecked);
    EXPECT_EQ(f.clicks, 0);
}

TEST(CheckBoxTest, TheTickIsDrawnInTheWindowTextColourOnlyWhenTicked) {
    Fixture f;
    const gfx::Color testo = gfx::ResolveColor(vbWindowText);
    // Counts exact colour matches in a 9 by 9 pixel patch inside the square; each true comparison
    // adds 1.
    auto conta_segno = [&] {
        int n = 0;
        for (int y = 24; y < 33; ++y)
            for (int x = 22; x < 31; ++x) n += f.driver.PixelAt(x, y) == testo;
        return n;
    };
    EXPECT_EQ(conta_segno(), 0);
    f.box->SetValue(vbChecked);
    f.driver.Pump();
    EXPECT_GT(conta_segno(), 8);
    f.box->SetValue(vbGrayed);
    f.driver.Pump();
    EXPECT_EQ(conta_segno(), 0) << "a greyed box draws its tick in grey";
}

TEST(CheckBoxTest, IsCreatedByClassName) {
    Fixture f;
    auto c = f.form->AddByClass("VB.CheckBox", "Chk2");
    EXPECT_EQ(c->TypeName(), "CheckBox");
}

}  // namespace
}  // namespace vek::forms
