// A window given the focus (SetFocus on the form itself) passes it on to its own control, as
// the old toolkit does: the one that had it last in that window, else the first that may take
// it. The keys typed next reach that control; only a window without a control that takes the
// focus keeps it, and its own key handler sees them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "HeadlessDriver.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/TextBox.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;

// The window given the focus, and the other window on the screen.
struct Finestre {
    std::shared_ptr<Form> main = std::make_shared<Form>("Main");
    std::shared_ptr<Form> other = std::make_shared<Form>("Other");
    std::shared_ptr<CommandButton> button;  // of the main window, first in its order
    std::shared_ptr<TextBox> first;         // of the main window
    std::shared_ptr<TextBox> second;        // of the main window
    std::shared_ptr<TextBox> elsewhere;     // of the other window
    std::string main_keys;                  // the main window's own key handler
};

struct Caso {
    const char* nome;
    std::function<void(HeadlessDriver&, Finestre&)> before;  // then the main window's SetFocus
    const char* text_first;
    const char* text_second;
    const char* main_keys;
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class FormSetFocusTest : public ::testing::TestWithParam<Caso> {};

TEST_P(FormSetFocusTest, TheKeysTypedNextReachTheWindowsOwnControl) {
    const Caso& c = GetParam();
    HeadlessDriver driver;
    Finestre w;
    w.main->Load();
    w.main->SetBounds({0, 0, 600, 400});
    w.button = w.main->Add<CommandButton>("Bottone");
    w.first = w.main->Add<TextBox>("Primo");
    w.second = w.main->Add<TextBox>("Secondo");
    w.main->KeyDown = [&w](int& key, int) { w.main_keys += static_cast<char>(key); };
    w.main->Show();
    w.other->Load();
    w.other->SetBounds({600, 0, 1000, 400});
    w.elsewhere = w.other->Add<TextBox>("Altrove");
    w.other->Show();
    c.before(driver, w);

    w.main->SetFocus();
    ASSERT_EQ(driver.App().ActiveForm(), w.main.get());
    driver.Type("ab");
    EXPECT_EQ(w.first->Text(), c.text_first);
    EXPECT_EQ(w.second->Text(), c.text_second);
    EXPECT_EQ(w.elsewhere->Text(), "");
    EXPECT_EQ(w.main_keys, c.main_keys);
}

INSTANTIATE_TEST_SUITE_P(
    FormSetFocusTest, FormSetFocusTest,
    ::testing::Values(
        // The window is active, its second box in use.
        Caso{"active_with_its_box_in_use",
             [](HeadlessDriver& d, Finestre& w) {
                 w.main->SetFocus();
                 d.App().SetFocusTo(*w.second);
             },
             "", "ab", ""},
        // Another window is active; the window's second box had the focus in it.
        Caso{"inactive_with_its_box_in_use",
             [](HeadlessDriver& d, Finestre& w) {
                 d.App().SetFocusTo(*w.second);
                 d.App().SetFocusTo(*w.elsewhere);
             },
             "", "ab", ""},
        // The button that had the focus is disabled since: the first control that may take it.
        Caso{"its_control_in_use_disabled",
             [](HeadlessDriver& d, Finestre& w) {
                 d.App().SetFocusTo(*w.button);
                 w.button->SetEnabled(false);
                 d.App().SetFocusTo(*w.elsewhere);
             },
             "ab", "", ""},
        // No control may take the focus: the window keeps it, and its own handler sees the keys.
        Caso{"no_control_may_take_it",
             [](HeadlessDriver&, Finestre& w) {
                 w.button->SetEnabled(false);
                 w.first->SetEnabled(false);
                 w.second->SetVisible(false);
             },
             "", "", "AB"}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek::forms
