// The drop-down list: its entries, the chosen one, the keys, and the list it drops
// below itself for the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "platform/base/VbError.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;

// Drives a drop-down list by code, keys and mouse, and compares its chosen index, its open state
// and the texts recorded at each Click. The fixture fills the list before it attaches the Click
// handler, so the record holds only what a test does afterwards. The handler reads the text while
// Click is running, which also proves that the new choice is already in place by then. The form
// sits at the screen's origin, so mouse points can be worked out straight from the box's bounds.
struct Fixture {
    HeadlessDriver driver;
    std::shared_ptr<Form> form = std::make_shared<Form>("F");
    std::shared_ptr<ComboBox> cbo;
    std::vector<std::string> scelte;
    Fixture(int voci = 3) {
        form->Load();
        form->SetBounds({0, 0, 400, 300});
        cbo = form->Add<ComboBox>("Cbo");
        cbo->SetBounds({20, 20, 200, 41});
        for (int i = 0; i < voci; ++i) cbo->AddItem("voce " + std::to_string(i));
        cbo->Click = [this] { scelte.push_back(cbo->Text()); };
        form->Show();
        driver.Pump();
    }
};

TEST(ComboBoxTest, StartsWithNothingChosen) {
    Fixture f;
    EXPECT_EQ(f.cbo->ListCount(), 3);
    EXPECT_EQ(f.cbo->ListIndex(), -1);
    EXPECT_EQ(f.cbo->Text(), "");
    EXPECT_EQ(f.cbo->List(1), "voce 1");
}

// Choosing 2 twice records one entry, and setting the index by property name goes through the same
// event. Going to -1 counts as a change too and records an empty text.
TEST(ComboBoxTest, ChoosingByCodeRaisesClickOnceForEachChange) {
    Fixture f;
    f.cbo->SetListIndex(2);
    f.cbo->SetListIndex(2);
    f.cbo->SetMember("ListIndex", Variant{std::int64_t{0}});
    f.cbo->SetListIndex(-1);
    EXPECT_EQ(f.scelte, (std::vector<std::string>{"voce 2", "voce 0", ""}));
}

TEST(ComboBoxTest, BadIndexesAreRefusedWithTheirNumbers) {
    Fixture f;
    struct Caso {
        std::function<void()> fa;
        int numero;
    };
    // With three entries the indexes run from 0 to 2, and ListIndex also takes -1 for no choice,
    // so 3 and -2 are the nearest values refused. The same bad index gives a different error
    // number depending on the member called.
    const std::vector<Caso> casi = {
        {[&] { f.cbo->SetListIndex(3); }, vberr::kInvalidPropertyValue},
        {[&] { f.cbo->SetListIndex(-2); }, vberr::kInvalidPropertyValue},
        {[&] { (void)f.cbo->List(3); }, 381},
        {[&] { f.cbo->RemoveItem(5); }, vberr::kInvalidProcedureCall},
        {[&] { f.cbo->AddItem("x", 7); }, vberr::kInvalidProcedureCall},
    };
    for (std::size_t i = 0; i < casi.size(); ++i) {
        try {
            casi[i].fa();
            ADD_FAILURE() << "case " << i << " was taken";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, casi[i].numero) << "case " << i;
        }
    }
    EXPECT_EQ(f.cbo->ListCount(), 3);
}

// The choice follows the entry, not its position: inserting before "voce 1" moves the index from 1
// to 2, and removing that first entry brings it back to 1. Removing entry 1 then takes away the
// chosen one itself, which leaves -1.
TEST(ComboBoxTest, InsertingAndRemovingKeepTheChosenEntry) {
    Fixture f;
    f.cbo->SetListIndex(1);
    f.cbo->AddItem("primo", 0);
    EXPECT_EQ(f.cbo->ListIndex(), 2);
    EXPECT_EQ(f.cbo->Text(), "voce 1");
    f.cbo->RemoveItem(0);
    EXPECT_EQ(f.cbo->Text(), "voce 1");
    f.cbo->RemoveItem(1);
    EXPECT_EQ(f.cbo->ListIndex(), -1);
    f.cbo->Clear();
    EXPECT_EQ(f.cbo->ListCount(), 0);
}

TEST(ComboBoxTest, ArrowsHomeAndEndMoveTheChoiceWithinTheList) {
    Fixture f;
    f.cbo->SetFocus();
    struct Passo {
        int tasto;
        int atteso;
    };
    // Eight keys, six changes: the second Down at entry 2 and the Left at entry 0 leave the index
    // alone and raise no Click.
    for (Passo p : {Passo{vbKeyDown, 0}, Passo{vbKeyRight, 1}, Passo{vbKeyDown, 2}, Passo{vbKeyDown, 2},
                    Passo{vbKeyUp, 1}, Passo{vbKeyHome, 0}, Passo{vbKeyLeft, 0}, Passo{vbKeyEnd, 2}}) {
        f.driver.PressKey(p.tasto);
        EXPECT_EQ(f.cbo->ListIndex(), p.atteso) << "key " << p.tasto;
    }
    EXPECT_EQ(f.scelte.size(), 6u) << "a key at either end changes nothing";
}

TEST(ComboBoxTest, APressDropsTheListAndAPressOnAnEntryPicksIt) {
    Fixture f;
    f.driver.Click({100, 30});
    ASSERT_TRUE(f.cbo->DroppedDown());
    // The height is asked of the control, so the point follows whatever font is in use. If it were
    // 16, the middle of entry 2 would be at 41 + 1 + 32 + 8 = 82.
    const int h = f.cbo->ItemHeight();
    // The list lies under the box, the entries one below the other.
    const gfx::Point voce2{100, 41 + 1 + 2 * h + h / 2};
    EXPECT_EQ(f.cbo->ItemAt(voce2), 2);
    f.driver.SaveScreenshotNamed("forms-combobox-aperta");
    f.driver.Click(voce2);
    EXPECT_FALSE(f.cbo->DroppedDown());
    EXPECT_EQ(f.cbo->ListIndex(), 2);
    EXPECT_EQ(f.scelte, (std::vector<std::string>{"voce 2"}));
    EXPECT_TRUE(f.cbo->HasFocus()) << "the box has the focus back";
}

TEST(ComboBoxTest, TheListClosesWhenTheBoxIsPressedAgainOrLosesTheFocus) {
    Fixture f;
    auto altro = f.form->Add<TextBox>("Altro");
    altro->SetBounds({20, 200, 200, 221});
    f.driver.Click({100, 30});
    ASSERT_TRUE(f.cbo->DroppedDown());
    f.driver.Click({100, 30});
    EXPECT_FALSE(f.cbo->DroppedDown());
    f.driver.Click({100, 30});
    ASSERT_TRUE(f.cbo->DroppedDown());
    // This lands on the text box, which takes the focus away; the list must close and the index
    // stay at -1.
    f.driver.Click({100, 210});
    f.driver.Pump();
    EXPECT_FALSE(f.cbo->DroppedDown());
    EXPECT_EQ(f.cbo->ListIndex(), -1);
}

TEST(ComboBoxTest, F4DropsTheListAndEscapeClosesItWithoutAChoice) {
    Fixture f;
    f.cbo->SetFocus();
    f.driver.PressKey(115);
    EXPECT_TRUE(f.cbo->DroppedDown());
    f.driver.PressKey(vbKeyEscape);
    EXPECT_FALSE(f.cbo->DroppedDown());
    EXPECT_TRUE(f.scelte.empty());
}

TEST(ComboBoxTest, UnloadingTheFormClosesTheDroppedList) {
    Fixture f;
    f.driver.Click({100, 30});
    ASSERT_TRUE(f.cbo->DroppedDown());
    f.form->Unload();
    f.driver.Pump();
    EXPECT_EQ(f.driver.App().FindForm("ComboDropList"), nullptr);
}

TEST(ComboBoxTest, TheChosenTextIsDrawnInTheBox) {
    Fixture f;
    f.cbo->SetListIndex(1);
    f.driver.Pump();
    // The text colour depends on whether the box has the focus, so the expected one is chosen from
    // its state at this moment.
    const gfx::Color testo = gfx::ResolveColor(f.cbo->HasFocus() ? vbHighlightText : vbWindowText);
    int n = 0;
    for (int y = 23; y < 38; ++y)
        for (int x = 23; x < 100; ++x) n += f.driver.PixelAt(x, y) == testo;
    EXPECT_GT(n, 20);
    f.driver.SaveScreenshotNamed("forms-combobox");
}

}  // namespace
}  // namespace vek::forms
