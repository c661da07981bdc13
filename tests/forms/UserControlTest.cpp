// User controls and their property bag, and control arrays.
#include <gtest/gtest.h>

#include "HeadlessDriver.h"
#include "support/ErrorOf.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;

// Checks how a user control's properties pass through a property bag, and how control arrays build
// on the same path. The bag stores just the values that differ from their default, so reader and
// writer must agree on the defaults. Putting a control on a form runs either InitProperties or
// ReadProperties, depending on whether stored properties were set beforehand. An array's later
// elements start as copies of element 0, and a user control among them receives its state by
// reading what element 0 writes.
TEST(PropertyBagTest, ReadAnswersTheDefaultForWhatWasNeverWritten) {
    PropertyBag bag;
    EXPECT_EQ(CLng(bag.ReadProperty("Colore", std::int64_t{7})), 7);
    EXPECT_TRUE(IsEmpty(bag.ReadProperty("Colore")));
    bag.WriteProperty("Colore", std::int64_t{9}, std::int64_t{7});
    EXPECT_EQ(CLng(bag.ReadProperty("colore", std::int64_t{7})), 9);  // names ignore case
}

TEST(PropertyBagTest, WriteKeepsOnlyWhatDiffersFromTheDefault) {
    struct Case {
        Variant value;
        Variant default_value;
        bool stored;
    };
    // The comparison is by value for numbers, so integer 5 equals 5.0 and is dropped, while an
    // empty string is not the same as Empty and is kept.
    const Case cases[] = {
        {std::int64_t{5}, std::int64_t{5}, false},
        {std::int64_t{5}, 5.0, false},
        {std::int64_t{6}, std::int64_t{5}, true},
        {std::string("Testo"), std::string("Testo"), false},
        {std::string("testo"), std::string("Testo"), true},  // text compares exactly
        {true, false, true},
        {false, false, false},
        {std::string(""), Variant{}, true},  // no default: anything but Empty is kept
        {Variant{}, Variant{}, false},
    };
    for (const Case& c : cases) {
        PropertyBag bag;
        bag.WriteProperty("P", c.value, c.default_value);
        EXPECT_EQ(bag.Contains("P"), c.stored) << CStr(c.value) << " vs " << CStr(c.default_value);
    }
    // Writing the default again drops what was stored.
    PropertyBag bag;
    bag.WriteProperty("P", std::int64_t{1}, std::int64_t{0});
    // A value equal to the default must remove the earlier entry, not just skip the write;
    // otherwise a later read would still answer 1.
    bag.WriteProperty("P", std::int64_t{0}, std::int64_t{0});
    EXPECT_FALSE(bag.Contains("P"));
}

// A user control of the program's kind, with two persistent properties.
class PulsanteProva : public UserControl {
public:
    PulsanteProva() : UserControl("PulsanteProva") {}
    std::string caption;
    std::int64_t tipo = 0;
    // The order in which the control's events ran; the tests compare the whole list, so an extra
    // or missing event fails them.
    std::vector<std::string> events;
    void SetCaption(std::string c) {
        caption = std::move(c);
        PropertyChanged("Caption");
    }

protected:
    void InitializeEvent() override { events.push_back("Initialize"); }
    void InitProperties() override {
        events.push_back("InitProperties");
        caption = "Pulsante";
    }
    // The defaults here must match those in WriteProperties: a value equal to its default is never
    // stored, so the read has to supply the same one.
    void ReadProperties(PropertyBag& bag) override {
        events.push_back("ReadProperties");
        caption = CStr(bag.ReadProperty("Caption", std::string("Pulsante")));
        tipo = CLng(bag.ReadProperty("TipoPulsante", std::int64_t{0}));
    }
    void WriteProperties(PropertyBag& bag) override {
        bag.WriteProperty("Caption", caption, std::string("Pulsante"));
        bag.WriteProperty("TipoPulsante", tipo, std::int64_t{0});
    }
};

TEST(UserControlTest, SitedWithoutStoredPropertiesItInitialisesThem) {
    HeadlessDriver driver;
    auto form = std::make_shared<Form>("F");
    form->Load();
    auto button = form->Add<PulsanteProva>("btn");
    EXPECT_EQ(button->events, (std::vector<std::string>{"Initialize", "InitProperties"}));
    EXPECT_EQ(button->caption, "Pulsante");
    EXPECT_EQ(button->SaveProperties().Size(), 0u);  // all defaults: nothing stored
}

TEST(UserControlTest, SitedWithStoredPropertiesItReadsThem) {
    HeadlessDriver driver;
    auto form = std::make_shared<Form>("F");
    form->Load();
    auto button = std::make_shared<PulsanteProva>();
    PropertyBag stored;
    stored.WriteProperty("TipoPulsante", std::int64_t{3}, std::int64_t{0});
    // Must come before AddChild, since being added to the form is what chooses between reading and
    // initialising.
    button->SetStoredProperties(stored);
    form->AddChild(button);
    EXPECT_EQ(button->events, (std::vector<std::string>{"Initialize", "ReadProperties"}));
    EXPECT_EQ(button->tipo, 3);
    // The bag held no Caption, so this is the default given in ReadProperties; InitProperties did
    // not run.
    EXPECT_EQ(button->caption, "Pulsante");
    button->SetCaption("Avanti");
    EXPECT_TRUE(button->WasPropertyChanged("caption"));
    PropertyBag saved = button->SaveProperties();
    // Saving writes both properties, as each now differs from its default: "Avanti" from
    // "Pulsante", and 3 from 0.
    EXPECT_EQ(CStr(saved.ReadProperty("Caption")), "Avanti");
    EXPECT_EQ(CLng(saved.ReadProperty("TipoPulsante")), 3);
    EXPECT_TRUE(button->AmbientUserMode());
}

TEST(ControlArrayTest, ElementsLoadedAtRunTimeCopyElementZero) {
    HeadlessDriver driver;
    auto form = std::make_shared<Form>("F");
    form->Load();
    ControlArray<Label> labels;
    auto first = labels.Design(*form, "lblVoce");
    first->SetCaption("Prima");
    first->SetBounds({10, 10, 110, 30});
    first->SetForeColor(gfx::Rgb(255, 0, 0));
    first->SetTag("t");
    // The copy is taken from element 0 as it stands now, so its properties are set before this
    // call.
    auto second = labels.Load(1);
    EXPECT_EQ(second->Index(), 1);
    EXPECT_EQ(second->Name(), "lblVoce");
    EXPECT_EQ(second->Caption(), "Prima");
    EXPECT_EQ(second->ForeColor(), gfx::Rgb(255, 0, 0));
    EXPECT_EQ(second->Tag(), "t");
    EXPECT_EQ(second->Bounds(), first->Bounds());
    EXPECT_FALSE(second->Visible());  // loaded hidden
    EXPECT_EQ(second->Parent(), form.get());
    // Both elements share one name on the form, so the index is needed to tell them apart.
    EXPECT_EQ(&form->ControlByName("lblVoce", 1), second.get());
    EXPECT_EQ(labels.Count(), 2);
    EXPECT_EQ(labels.UBound(), 1);
}

TEST(ControlArrayTest, EventsCarryTheIndexOfTheElement) {
    HeadlessDriver driver;
    auto form = std::make_shared<Form>("F");
    form->Load();
    form->SetBounds({0, 0, 400, 300});
    ControlArray<PictureBox> cells;
    std::vector<int> clicked;
    // The wiring runs for each element, element 0 included, and is set before any element exists.
    // The index is captured by value because the parameter is gone by the time a click comes.
    cells.SetWiring([&](PictureBox& cell, int index) { cell.Click = [&clicked, index] { clicked.push_back(index); }; });
    auto cell0 = cells.Design(*form, "picCella");
    cell0->SetBounds({0, 0, 50, 50});
    for (int i = 1; i <= 3; ++i) {
        auto cell = cells.Load(i);
        // Move takes 15 units to the pixel, unlike SetBounds: cell 3 goes to 3 * 60 * 15 = 2700
        // units, which is pixel 180. With the width of 50 copied from element 0 it spans 180 to
        // 230, and the second click at 205 falls inside.
        cell->Move(i * 60 * 15, 0);
        // Elements load hidden, and a hidden cell would not get the click.
        cell->SetVisible(true);
    }
    form->Show();
    driver.Click({25, 25});
    // A second passes so that the two clicks stand well apart in time.
    driver.AdvanceClock(1000);
    driver.Click({3 * 60 + 25, 25});
    EXPECT_EQ(clicked, (std::vector<int>{0, 3}));
}

TEST(ControlArrayTest, ErrorsOfTheOldToolkit) {
    HeadlessDriver driver;
    auto form = std::make_shared<Form>("F");
    form->Load();
    ControlArray<Label> labels;
    EXPECT_EQ(test::ErrorOf([&] { labels.Load(1); }), 340);  // no element 0 yet
    labels.Design(*form, "lbl");
    labels.Load(1);
    // Index 1 is already loaded, which gives 360; an index that has no element gives 340.
    EXPECT_EQ(test::ErrorOf([&] { labels.Load(1); }), 360);
    // Element 0 was placed by Design, not by Load, and so cannot be unloaded.
    EXPECT_EQ(test::ErrorOf([&] { labels.Unload(0); }), 362);
    EXPECT_EQ(test::ErrorOf([&] { labels.Unload(5); }), 340);
    EXPECT_EQ(test::ErrorOf([&] { labels.Item(7); }), 340);
    labels.Unload(1);
    EXPECT_FALSE(labels.Exists(1));
    // The unloaded element leaves the form's list at once, without a pass of the loop; element 0
    // remains.
    EXPECT_EQ(form->Controls().size(), 1u);
}

TEST(ControlArrayTest, UserControlElementsReadWhatElementZeroWrites) {
    HeadlessDriver driver;
    auto form = std::make_shared<Form>("F");
    form->Load();
    ControlArray<PulsanteProva> buttons;
    auto first = buttons.Design(*form, "ZELButton");
    first->SetCaption("Indietro");
    // A plain field with no setter, so the copy can get it only through WriteProperties and
    // ReadProperties. Both values differ from the defaults; otherwise the bag would omit them and
    // the test could not tell a copy from a fresh control.
    first->tipo = 2;
    auto copy = buttons.Load(1);
    EXPECT_EQ(copy->caption, "Indietro");
    EXPECT_EQ(copy->tipo, 2);
    EXPECT_EQ(copy->events, (std::vector<std::string>{"Initialize", "ReadProperties"}));
}

}  // namespace
}  // namespace vek::forms
