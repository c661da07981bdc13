// What a focus change repaints: the controls whose picture shows the focus are painted again
// as it comes and goes, the others are left as they stand, and the screen is at every step
// the one a repaint of the whole form gives.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BitmapDiff.h"
#include "HeadlessDriver.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

namespace vek::forms {
namespace {

using testsupport::FirstDifference;
using testsupport::HeadlessDriver;

// A form with four controls whose picture is expected to change with the focus and two picture
// boxes whose picture isn't. SetUp ends with a pump, so a test starts with the first painting
// done.
struct FocusPaintFixture : ::testing::Test {
    HeadlessDriver driver{{320, 240}};
    std::shared_ptr<Form> form = std::make_shared<Form>("FrmFuoco");
    // In the order they were added; the first test pairs them from this list and Named searches
    // it.
    std::vector<std::shared_ptr<Control>> controls;

    template <class T>
    std::shared_ptr<T> Add(const char* name, gfx::Rect r) {
        auto c = std::make_shared<T>();
        c->SetName(name);
        form->AddChild(c);
        c->SetBounds(r);
        controls.push_back(c);
        return c;
    }
    void SetUp() override {
        form->Load();
        form->SetBounds({0, 0, 300, 220});
        form->Show();
        Add<TextBox>("Testo", {10, 10, 150, 34})->SetText("parola");
        Add<CommandButton>("Pulsante", {10, 44, 110, 74})->SetCaption("Avanti");
        Add<CheckBox>("Casella", {10, 84, 150, 104})->SetCaption("Scelta");
        Add<ComboBox>("Combo", {10, 114, 150, 138})->AddItem("voce");
        Add<PictureBox>("Prima", {160, 10, 240, 90})->SetBackColor(gfx::Rgb(0, 160, 0));
        Add<PictureBox>("Seconda", {160, 100, 240, 180})->SetBackColor(gfx::Rgb(0, 0, 255));
        driver.Pump();
    }
    // A name not in the list throws, so a misspelt row of a table fails its test instead of
    // passing on the wrong control.
    Control& Named(const std::string& name) {
        for (const auto& c : controls) {
            if (c->Name() == name) return *c;
        }
        throw std::logic_error(name);
    }
    // Paints over the very screen it is compared with, so a test must take its own copy of the
    // screen before calling this.
    gfx::Bitmap Repainted() {
        form->Invalidate();
        driver.Pump();
        return driver.Screen();
    }
};

TEST_F(FocusPaintFixture, EveryFocusChangeLeavesTheScreenAWholeRepaintWouldShow) {
    // Every control to every other, those that draw the focus and those that do not.
    for (const auto& from : controls) {
        // Six controls give 30 ordered pairs. Both directions count, as a control losing the focus
        // must be repainted just as one gaining it.
        for (const auto& to : controls) {
            if (from == to) continue;
            SCOPED_TRACE(from->Name() + " -> " + to->Name());
            from->SetFocus();
            driver.Pump();
            to->SetFocus();
            driver.Pump();
            // Held in a variable first: were both screens read within the comparison, the whole
            // repaint might come before the first reading and hide a stale picture.
            const gfx::Bitmap screen = driver.Screen();
            EXPECT_EQ(FirstDifference(screen, Repainted()), "");
        }
    }
}

// Looks at what waits to be painted rather than at the screen, as a needless repaint would leave
// the same picture.
TEST_F(FocusPaintFixture, OnlyAControlThatDrawsTheFocusIsRepaintedForIt) {
    struct Case {
        const char* from;
        const char* to;
        bool repaint;
    };
    const Case cases[] = {
        {"Prima", "Seconda", false},
        {"Seconda", "Prima", false},
        {"Prima", "Testo", true},
        {"Testo", "Prima", true},
        {"Prima", "Pulsante", true},
        {"Casella", "Seconda", true},
        {"Seconda", "Combo", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        Named(c.from).SetFocus();
        // Paints away what the first focus change left, so that what is dirty after the next one
        // comes from that change alone. No pump may come between that SetFocus and the check, or
        // the list would already be painted.
        driver.Pump();
        Named(c.to).SetFocus();
        EXPECT_EQ(!form->Dirty().empty(), c.repaint);
        driver.Pump();
    }
}

TEST_F(FocusPaintFixture, AFormActivatedAgainGivesBackTheFocusAsAWholeRepaintWouldShowIt) {
    // One control that draws the focus and one that doesn't.
    for (const char* name : {"Testo", "Prima"}) {
        SCOPED_TRACE(name);
        Named(name).SetFocus();
        driver.Pump();
        auto other = std::make_shared<Form>("FrmAltra");
        other->Load();
        other->SetBounds({40, 40, 200, 160});
        other->Show();
        driver.Pump();
        // With the second form gone the first is active again; the pump after it paints only what
        // the program itself marked, before Repainted marks everything.
        other->Unload();
        driver.Pump();
        const gfx::Bitmap screen = driver.Screen();
        EXPECT_EQ(FirstDifference(screen, Repainted()), "");
    }
}

}  // namespace
}  // namespace vek::forms
