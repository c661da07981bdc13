// Forms: the order of their events, unloading (cancelled or not) and the state that
// outlives it, the loaded-forms collection, owners, always-on-top, several instances of
// one class, and a form put inside another form's picture box.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HeadlessDriver.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;

// A loaded form at `r` (pixels), not shown.
std::shared_ptr<Form> LoadedFormAt(const std::string& name, gfx::Rect r) {
    auto f = std::make_shared<Form>(name);
    f->Load();
    f->SetBounds(r);
    return f;
}

// The names of the top-level forms, bottom first.
std::vector<std::string> NamesBottomUp(HeadlessDriver& driver) {
    // ZOrder() runs from the bottom up and the copy keeps that order, so the last name is the form
    // on top.
    std::vector<std::string> names;
    for (Form* f : driver.App().ZOrder()) names.push_back(f->Name());
    return names;
}

// A form whose state lives in its member variables, as the program's forms keep it.
class FrmContatore : public Form {
public:
    FrmContatore() : Form("FrmContatore") {}
    // Nothing in this class resets it, so it counts the loads over the object's whole life, across
    // unloads.
    int loads = 0;                   // a module variable
    std::shared_ptr<Label> lblConto;  // rebuilt at every load
    // Left null, as in the tests that do not look at the events, Log() does nothing. The vector
    // belongs to the test and must outlive every event the form fires.
    std::vector<std::string>* log = nullptr;

protected:
    // Unloading empties the form's controls, so each load adds a new label and the assignment
    // drops the pointer to the old one.
    void Design() override {
        lblConto = Add<Label>("lblConto");
        lblConto->SetBounds({5, 5, 100, 25});
    }
    void Wire() override {
        Initialize = [this] { Log("Initialize"); };
        OnLoad = [this] {
            // Counted before the caption is set, so the caption holds the number of the current
            // load: "1" after the first, "2" after the second.
            ++loads;
            lblConto->SetCaption(std::to_string(loads));
            Log("Load");
        };
        Resize = [this] { Log("Resize"); };
        Activate = [this] { Log("Activate"); };
        Deactivate = [this] { Log("Deactivate"); };
        // The mode is part of the logged text, so a test can tell who asked for the unload: 1 for
        // a call to Unload(), 0 for the user closing the window. Cancel is left alone, so the
        // unload goes on.
        QueryUnload = [this](int&, int mode) { Log("QueryUnload" + std::to_string(mode)); };
        OnUnload = [this](int&) { Log("Unload"); };
    }

private:
    void Log(const std::string& s) {
        if (log) log->push_back(s);
    }
};

// The log is compared as a whole, so an extra event fails the test just as a missing one does. In
// particular, unloading the only form must not log a Deactivate.
TEST(FormTest, EventsOfLoadingShowingAndUnloadingComeInTheOldOrder) {
    HeadlessDriver driver;
    std::vector<std::string> log;
    auto form = std::make_shared<FrmContatore>();
    form->log = &log;
    // The handler in Wire() logs the same word, so the expected list holds one "Initialize"
    // whichever of the two runs.
    form->Initialize = [&] { log.push_back("Initialize"); };  // assigned before the first load
    form->Show();
    form->Unload();
    EXPECT_EQ(log, (std::vector<std::string>{"Initialize", "Load", "Resize", "Activate", "QueryUnload1", "Unload"}));
}

// The counter belongs to the C++ object, which the shared pointer keeps alive, while the controls
// belong to the loaded window. Unload() therefore takes only the controls.
TEST(FormTest, StateOutlivesUnloadAndTouchingTheFormLoadsItAgain) {
    HeadlessDriver driver;
    auto form = std::make_shared<FrmContatore>();
    form->Show();
    ASSERT_TRUE(form->Unload());
    EXPECT_FALSE(form->IsLoaded());
    EXPECT_TRUE(form->Controls().empty());  // the controls are gone
    EXPECT_EQ(form->loads, 1);              // the variables are not
    form->SetVisible(true);                 // setting Visible loads it anew
    EXPECT_TRUE(form->IsLoaded());
    EXPECT_EQ(form->loads, 2);
    // The caption is read through lblConto, which by now points to the label made by the second
    // load.
    EXPECT_EQ(form->lblConto->Caption(), "2");
}

// Enabled is the opposite case to a member variable: it goes back to true with the new load. The
// label is checked too, because a disabled form would disable it through the tree.
TEST(FormTest, AFormDisabledBeforeItsUnloadIsEnabledWhenLoadedAgain) {
    HeadlessDriver driver;
    auto form = std::make_shared<FrmContatore>();
    form->Show();
    form->SetEnabled(false);
    ASSERT_TRUE(form->Unload());
    form->Show();
    EXPECT_TRUE(form->Enabled());
    EXPECT_TRUE(form->lblConto->IsEnabledInTree());
}

TEST(FormTest, QueryUnloadOrUnloadCanCancel) {
    HeadlessDriver driver;
    auto form = std::make_shared<Form>("FrmCancella");
    // Selects the handler that refuses: 1 for QueryUnload, 2 for OnUnload, 0 for neither. Both
    // lambdas capture it by reference, so changing it between calls is enough.
    int refuse_at = 0;
    form->QueryUnload = [&](int& cancel, int) { cancel = refuse_at == 1; };
    form->OnUnload = [&](int& cancel) { cancel = refuse_at == 2; };
    form->Show();
    refuse_at = 1;
    EXPECT_FALSE(form->Unload());
    EXPECT_TRUE(form->IsLoaded());
    // QueryUnload now writes 0 to cancel and lets the unload through, so the refusal comes from
    // the second event. The form must still be visible, not half taken down.
    refuse_at = 2;
    EXPECT_FALSE(form->Unload());
    EXPECT_TRUE(form->Visible());
    refuse_at = 0;
    // Two refused attempts must leave nothing behind that blocks a later one.
    EXPECT_TRUE(form->Unload());
}

TEST(FormTest, ClosingTheWindowUnloadsEveryFormLastLoadedFirst) {
    HeadlessDriver driver;
    std::vector<std::string> order;
    auto a = std::make_shared<Form>("A");
    auto b = std::make_shared<Form>("B");
    a->QueryUnload = [&](int&, int mode) { order.push_back("A" + std::to_string(mode)); };
    b->QueryUnload = [&](int&, int mode) { order.push_back("B" + std::to_string(mode)); };
    a->Show();
    b->Show();
    // One Quit event stands for closing the program's window. It is only queued here; the
    // unloading happens in Pump().
    display::InputEvent quit;
    quit.type = display::InputEvent::Type::Quit;
    driver.Backend().Inject(quit);
    driver.Pump();
    EXPECT_EQ(order, (std::vector<std::string>{"B0", "A0"}));
    EXPECT_TRUE(driver.App().Forms().empty());
}

TEST(FormTest, FormsCollectionKeepsLoadOrderAndSeveralInstances) {
    HeadlessDriver driver;
    auto first = std::make_shared<FrmContatore>();
    auto second = std::make_shared<FrmContatore>();  // a second instance of the class
    auto other = std::make_shared<Form>("FrmAltro");
    // Loaded in another order than they were created, so the checks below can only pass if the
    // collection follows the loads.
    second->Load();
    other->Load();
    first->Load();
    const auto& forms = driver.App().Forms();
    ASSERT_EQ(forms.size(), 3u);
    EXPECT_EQ(forms[0].get(), second.get());
    EXPECT_EQ(forms[1].get(), other.get());
    EXPECT_EQ(forms[2].get(), first.get());
    // The lookup ignores case, and of two instances with the same name it returns the one loaded
    // first, which here is `second`.
    EXPECT_EQ(FormByName("frmcontatore"), second.get());
    EXPECT_NE(first->hWnd(), second->hWnd());
    EXPECT_NE(first->lblConto, second->lblConto);
    other->Unload();
    EXPECT_EQ(driver.App().Forms().size(), 2u);
    EXPECT_EQ(FormByName("FrmAltro"), nullptr);
}

// The owner and its owned form overlap only in the corner from 150 to 200, and the third form lies
// apart. The owner's centre, (100, 100), is therefore free to be clicked.
TEST(FormTest, OwnedFormsStayAboveTheirOwner) {
    HeadlessDriver driver;
    auto owner = std::make_shared<Form>("Owner");
    auto owned = std::make_shared<Form>("Owned");
    auto other = std::make_shared<Form>("Other");
    owner->Load();
    owner->SetBounds({0, 0, 200, 200});
    owned->Load();
    owned->SetBounds({150, 150, 350, 350});
    other->Load();
    other->SetBounds({500, 0, 700, 200});
    owner->Show();
    owned->Show(Modal::No, owner.get());
    other->Show();
    auto z = [&] { return NamesBottomUp(driver); };
    // Ownership only orders the owned form against its owner: an unrelated form shown later still
    // goes above both.
    EXPECT_EQ(z(), (std::vector<std::string>{"Owner", "Owned", "Other"}));
    owner->ZOrder(vbBringToFront);  // the owned form comes along, above it
    EXPECT_EQ(z(), (std::vector<std::string>{"Other", "Owner", "Owned"}));
    other->ZOrder(vbBringToFront);
    driver.Click(driver.CenterOf(*owner));  // a click on the owner does the same
    EXPECT_EQ(z(), (std::vector<std::string>{"Other", "Owner", "Owned"}));
    // A new owner takes the form along instead.
    owned->SetOwner(other.get());
    other->ZOrder(vbBringToFront);
    // The former owner stays at the bottom, since raising the new one no longer concerns it.
    EXPECT_EQ(z(), (std::vector<std::string>{"Owner", "Other", "Owned"}));
}

// Raising an owner raises everything it owns, directly or through another owned form,
// and those keep their order among themselves: the one the user brought up last stays on
// top of the group.
TEST(FormTest, RaisingAnOwnerKeepsTheOrderOfWhatItOwns) {
    HeadlessDriver driver;
    // Main reaches past the other forms on the right and at the bottom, so the click at (790, 590)
    // falls on it alone: Article ends at x 780 and Search at y 580.
    auto main = LoadedFormAt("Main", {0, 0, 800, 600});
    auto article = LoadedFormAt("Article", {400, 50, 780, 550});
    auto media = LoadedFormAt("Media", {20, 50, 380, 300});
    auto search = LoadedFormAt("Search", {20, 40, 300, 580});
    auto filter = LoadedFormAt("Filter", {300, 300, 700, 580});
    main->Show();
    article->Show(Modal::No, main.get());
    // Owned by Article and so only indirectly by Main, which makes the group two levels deep.
    media->Show(Modal::No, article.get());
    search->Show(Modal::No, main.get());
    auto z = [&] { return NamesBottomUp(driver); };
    ASSERT_EQ(z(), (std::vector<std::string>{"Main", "Article", "Media", "Search"}));
    // The cases share the forms and run in sequence, each starting from the order the one before
    // left. Filter, shown in the third, is part of what the fourth expects, so they cannot be
    // reordered.
    const struct {
        const char* what;
        std::function<void()> action;
        std::vector<std::string> expected;
    } cases[] = {
        {"owner raised", [&] { main->ZOrder(vbBringToFront); }, {"Main", "Article", "Media", "Search"}},
        {"owner clicked", [&] { driver.Click({790, 590}); }, {"Main", "Article", "Media", "Search"}},
        {"a form owned by the top one shown",
         [&] {
             filter->Show(Modal::No, search.get());
             main->ZOrder(vbBringToFront);
         },
         {"Main", "Article", "Media", "Search", "Filter"}},
        {"the middle group raised, then the owner",
         [&] {
             // This lifts Article and Media over Search and Filter. Raising Main afterwards must
             // keep that new order and not go back to the order in which the forms were shown.
             article->ZOrder(vbBringToFront);
             main->ZOrder(vbBringToFront);
         },
         {"Main", "Search", "Filter", "Article", "Media"}},
    };
    for (const auto& c : cases) {
        c.action();
        EXPECT_EQ(z(), c.expected) << c.what;
    }
}

// A floating panel, with the form it owns, stays above the forms the user raises or shows,
// and the forms those own; a form waiting in a modal loop comes over it, and so does an
// always-on-top one.
TEST(FormTest, AFloatingFormStaysAboveRaisedFormsButUnderAModalOne) {
    HeadlessDriver driver;
    auto main = LoadedFormAt("Main", {0, 0, 800, 600});
    auto search = LoadedFormAt("Search", {20, 40, 300, 580});
    auto filter = LoadedFormAt("Filter", {300, 300, 700, 580});
    auto article = LoadedFormAt("Article", {400, 50, 780, 550});
    auto media = LoadedFormAt("Media", {20, 50, 380, 300});
    // Only Search is made floating. Filter gets its place above the other forms from being owned
    // by it.
    search->SetFloating(true);
    main->Show();
    search->Show(Modal::No, main.get());
    filter->Show(Modal::No, search.get());
    article->Show(Modal::No, main.get());
    media->Show(Modal::No, article.get());
    auto z = [&] { return NamesBottomUp(driver); };
    const std::vector<std::string> panel_on_top{"Main", "Article", "Media", "Search", "Filter"};
    EXPECT_EQ(z(), panel_on_top) << "shown after it";
    article->ZOrder(vbBringToFront);
    EXPECT_EQ(z(), panel_on_top) << "raised";
    driver.Click({200, 200});  // on the media form where the panel does not lie over it
    EXPECT_EQ(z(), panel_on_top) << "clicked";
    // The point (100, 200) lies inside both Media and Search, so the result shows that hit testing
    // follows the stacking order.
    EXPECT_EQ(driver.App().ControlAt({100, 200})->ParentForm(), search.get()) << "the panel takes the click where it lies";

    std::vector<std::string> while_modal;
    auto box = LoadedFormAt("Box", {100, 100, 400, 300});
    // The order has to be read from inside the modal loop, because the box is gone from the screen
    // once ShowModal() returns. Hiding the box is what ends the loop.
    driver.SetScriptedUser([&](HeadlessDriver&, Form& modal) {
        while_modal = z();
        modal.Hide();
    });
    // The box is owned by Article, which lies under the panel, and still comes above the panel
    // because it is modal.
    box->ShowModal(article.get());
    EXPECT_EQ(while_modal, (std::vector<std::string>{"Main", "Article", "Media", "Search", "Filter", "Box"}));

    auto tip = LoadedFormAt("Tip", {0, 0, 10, 10});
    tip->SetTopMost(true);
    tip->Show();
    // Raising the floating form takes it to the top of its own layer only, so the always-on-top
    // form keeps the last place.
    search->ZOrder(vbBringToFront);
    EXPECT_EQ(z().back(), "Tip");
}

TEST(FormTest, AlwaysOnTopFormsStayAboveTheOthers) {
    HeadlessDriver driver;
    auto tip = std::make_shared<Form>("Tip");
    auto main = std::make_shared<Form>("Main");
    tip->Show();
    // Set when the form is already on the screen, so it must take effect without another Show().
    tip->SetTopMost(true);
    main->Show();
    main->ZOrder(vbBringToFront);
    EXPECT_EQ(driver.App().ZOrder().back(), tip.get());
    // Being on top and being active are separate: Main takes the activation although Tip stays
    // above it.
    EXPECT_EQ(driver.App().ActiveForm(), main.get());
}

TEST(FormTest, ShowWithoutActivationLeavesTheActiveFormAndFocus) {
    HeadlessDriver driver;
    auto main = std::make_shared<Form>("Main");
    main->Load();
    auto text = main->Add<TextBox>("txt");
    main->Show();
    auto tip = std::make_shared<Form>("FrmTooltip");
    int tip_activations = 0;
    tip->Activate = [&] { ++tip_activations; };
    tip->ShowNoActivate();
    EXPECT_TRUE(tip->Visible());
    EXPECT_EQ(driver.App().ActiveForm(), main.get());
    // The test never sets the focus itself: showing Main gave it to the form's only control, and
    // the tooltip must not take it away.
    EXPECT_EQ(driver.App().FocusedControl(), text.get());
    EXPECT_EQ(tip_activations, 0);
    EXPECT_EQ(driver.App().ZOrder().back(), tip.get());
}

TEST(FormTest, AFormPutInsideAPictureBoxAndBack) {
    HeadlessDriver driver;
    auto host = std::make_shared<Form>("Host");
    host->Load();
    host->SetBounds({100, 100, 500, 400});
    auto pic = host->Add<PictureBox>("picContenitore");
    // Without a border, the child's position counts from the corner of the picture box, as the
    // pixel sums below assume.
    pic->SetBorderStyle(0);
    pic->SetBounds({50, 50, 250, 250});
    host->Show();
    auto child = std::make_shared<Form>("Child");
    child->Load();
    child->SetBackColor(gfx::Rgb(255, 0, 0));
    child->SetBounds({10, 10, 60, 60});
    child->Show();
    int child_clicks = 0;
    child->Click = [&] { ++child_clicks; };

    // SetParent returns the previous parent's handle, which is 0 for a form that was top-level.
    ASSERT_EQ(win::SetParent(child->hWnd(), pic->hWnd()), 0);
    driver.Pump();
    EXPECT_FALSE(child->IsTopLevel());
    EXPECT_EQ(win::GetParent(child->hWnd()), pic->hWnd());
    // It is drawn inside the picture box, at its position there, and takes the clicks.
    EXPECT_EQ(driver.PixelAt(100 + 50 + 10 + 5, 100 + 50 + 10 + 5), gfx::Rgb(255, 0, 0));
    // Only top-level forms are in the stacking order, so the host alone is left there while the
    // child is embedded.
    EXPECT_EQ(driver.App().ZOrder().size(), 1u);
    // On the screen the child starts at 100 + 50 + 10 = 160 and is 50 pixels wide and high, so
    // (170, 170) falls inside it.
    driver.Click({100 + 50 + 20, 100 + 50 + 20});
    EXPECT_EQ(child_clicks, 1);
    // Moving the host moves it along.
    host->Move(0, 0);
    driver.Pump();
    EXPECT_EQ(driver.PixelAt(50 + 10 + 5, 50 + 10 + 5), gfx::Rgb(255, 0, 0));

    EXPECT_EQ(win::SetParent(child->hWnd(), 0), pic->hWnd());
    driver.Pump();
    EXPECT_TRUE(child->IsTopLevel());
    EXPECT_TRUE(child->Visible());
    // The child keeps its bounds, now counted from the screen's corner. The host, moved to (0, 0),
    // covers this point too, so the red pixel also shows that the child lies above it.
    EXPECT_EQ(driver.PixelAt(10 + 5, 10 + 5), gfx::Rgb(255, 0, 0));  // back on the screen
    EXPECT_EQ(driver.App().Forms().size(), 2u);
    EXPECT_EQ(driver.App().Forms()[1].get(), child.get());  // load order kept
}

TEST(FormTest, UnloadingTheHostLeavesAnEmbeddedFormLoadedButHidden) {
    HeadlessDriver driver;
    auto host = std::make_shared<Form>("Host");
    host->Load();
    auto pic = host->Add<PictureBox>("pic");
    host->Show();
    auto child = std::make_shared<Form>("Child");
    child->Show();
    child->SetParentWindow(pic.get());
    // The picture box goes with its host, but the child is a form of its own: it is detached and
    // hidden, not unloaded with the controls.
    host->Unload();
    EXPECT_TRUE(child->IsLoaded());
    EXPECT_TRUE(child->IsTopLevel());
    EXPECT_FALSE(child->Visible());
}

TEST(FormTest, HidingTheActiveFormActivatesTheOneBelow) {
    HeadlessDriver driver;
    auto a = std::make_shared<Form>("A");
    auto b = std::make_shared<Form>("B");
    a->Show();
    b->Show();
    EXPECT_EQ(Screen().ActiveForm(), b.get());
    b->Hide();
    EXPECT_EQ(Screen().ActiveForm(), a.get());
    a->Unload();
    // B is still loaded but hidden, so it cannot take over and no form is active.
    EXPECT_EQ(Screen().ActiveForm(), nullptr);
}

TEST(FormTest, MoveAndSizeAreInTwips) {
    HeadlessDriver driver;
    auto form = std::make_shared<Form>("F");
    form->Load();
    form->Move(1500, 750, 4500, 3000);
    // At 15 twips to the pixel, 1500 and 750 give the corner (100, 50), and 4500 by 3000 gives 300
    // by 200 pixels. The rectangle holds right and bottom edges, hence 400 and 250.
    EXPECT_EQ(form->Bounds(), (gfx::Rect{100, 50, 400, 250}));
    EXPECT_EQ(form->Left(), 1500);
    EXPECT_EQ(form->Width(), 4500);
    // The inner width equals the outer one, so a plain form has no border taken off.
    EXPECT_EQ(form->ScaleWidth(), 4500);
    EXPECT_EQ(Screen().Width(), 1024 * 15);
    EXPECT_EQ(Screen().TwipsPerPixelX(), 15);
    EXPECT_THROW(form->Move(0, 0, -15), VbError);
}

TEST(FormTest, ResizeFiresWhenTheSizeChanges) {
    HeadlessDriver driver;
    auto form = std::make_shared<Form>("F");
    int resizes = 0;
    form->Resize = [&] { ++resizes; };
    form->Show();
    // The first showing counts as a change of size, so the count starts from 1 and not 0.
    EXPECT_EQ(resizes, 1);
    form->Move(0, 0);  // position only
    EXPECT_EQ(resizes, 1);
    form->Move(0, 0, 3000, 3000);
    EXPECT_EQ(resizes, 2);
    form->SetWindowState(2);
    EXPECT_EQ(form->Bounds(), (gfx::Rect{0, 0, 1024, 768}));
    form->SetWindowState(0);
    // Going back to state 0 restores the size from before the form was maximised: 200 pixels, or
    // 3000 twips.
    EXPECT_EQ(form->Width(), 3000);
}

}  // namespace
}  // namespace vek::forms
