// Activation: a form's Activate never runs inside itself. A handler that lets its form be
// activated again before it returns (it shows a window and takes it away, runs a modal
// form) finds that activation waiting: it runs once the handler has returned, if the form
// is still the active one; the form unloaded and loaded again meanwhile is another window,
// activated at once. A window that goes while active, however it goes, hands the activation back
// to the window the reader used last, whose control that had the keys takes them again; a form
// loaded again is owned by nobody until a showing gives it an owner. A window shown without
// activation is never active, on any road. A window disabled while a window it owns is up is
// never activated over that one; a window that only passes over the reader's work gives the
// activation back, as it goes, to the window active as it came, unless the work opened a window
// or brought one forward over it meanwhile.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessDriver.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/forms/WindowApi.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;

// How the handler of the form's first activation lets the form be activated again.
enum class Via { WindowShownAndHidden, WindowShownAndUnloaded, ModalFormClosed };
struct Caso {
    const char* nome;
    Via via;
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class AttivazioneRientranteTest : public ::testing::TestWithParam<Caso> {
protected:
    // Shows `other` and takes it away as the row says: the activation goes to it and back.
    void AltraFinestra(Form& other) {
        switch (GetParam().via) {
            case Via::WindowShownAndHidden:
                other.Show();
                other.Hide();
                break;
            case Via::WindowShownAndUnloaded:
                other.Show();
                other.Unload();
                break;
            case Via::ModalFormClosed:
                other.Activate = [&other] { other.Done(1); };
                other.ShowModal(nullptr);
                break;
        }
    }

    HeadlessDriver driver;
    std::vector<std::string> log;
    int depth = 0;
    int deepest = 0;
};

TEST_P(AttivazioneRientranteTest, TheActivationThatCameMeanwhileRunsOnceTheHandlerHasReturned) {
    auto main = std::make_shared<Form>("Main");
    auto other = std::make_shared<Form>("Other");
    bool first = true;
    main->Activate = [&] {
        deepest = std::max(deepest, ++depth);
        log.push_back("activate");
        if (std::exchange(first, false)) AltraFinestra(*other);
        log.push_back("end");
        --depth;
    };
    main->Deactivate = [&] { log.push_back("deactivate"); };
    main->Show();
    EXPECT_EQ(deepest, 1) << "the handler never ran inside itself";
    EXPECT_EQ(log, (std::vector<std::string>{"activate", "deactivate", "end", "activate", "end"}));
    EXPECT_EQ(driver.App().ActiveForm(), main.get());
}

// A handler that lets its form be activated again every time it runs: it runs twice, the
// second time for the activation that waited, and the loop goes on.
TEST_P(AttivazioneRientranteTest, AHandlerThatIsActivatedAgainEveryTimeRunsTwiceAndEnds) {
    auto main = std::make_shared<Form>("Main");
    auto other = std::make_shared<Form>("Other");
    int runs = 0;
    main->Activate = [&] {
        deepest = std::max(deepest, ++depth);
        ++runs;
        AltraFinestra(*other);
        --depth;
    };
    main->Show();
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(driver.App().ActiveForm(), main.get());
    driver.Pump();
    EXPECT_EQ(runs, 2);
}

INSTANTIATE_TEST_SUITE_P(ActivationTest, AttivazioneRientranteTest,
                         ::testing::Values(Caso{"window_shown_and_hidden", Via::WindowShownAndHidden},
                                           Caso{"window_shown_and_unloaded", Via::WindowShownAndUnloaded},
                                           Caso{"modal_form_closed", Via::ModalFormClosed}),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

// The form activated again meanwhile is no longer the active one when its handler returns
// (the handler left another window up): the activation that waited is dropped.
TEST(ActivationTest, TheActivationThatWaitedIsDroppedWhenTheFormIsNoLongerActive) {
    HeadlessDriver driver;
    auto main = std::make_shared<Form>("Main");
    auto passing = std::make_shared<Form>("Passing");
    auto box = std::make_shared<Form>("Box");
    int runs = 0;
    main->Activate = [&] {
        if (++runs > 1) return;
        passing->Show();
        passing->Hide();
        box->Show();
    };
    main->Show();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(driver.App().ActiveForm(), box.get());
    box->Hide();
    EXPECT_EQ(runs, 2) << "a later activation runs as ever";
}

// A form unloaded and shown again while its handler runs (the guard window of a pump that a
// pass of its own pump took away and another pump brought back) is another window: its
// activation runs at once, and the first window's handler does not run again.
TEST(ActivationTest, AFormLoadedAgainWhileItsHandlerRunsIsActivatedAtOnce) {
    HeadlessDriver driver;
    auto guard = std::make_shared<Form>("Guard");
    std::vector<std::string> log;
    int runs = 0;
    guard->Activate = [&] {
        const int run = ++runs;
        log.push_back("activate " + std::to_string(run));
        if (run == 1) {
            guard->Unload();
            guard->Show();
        }
        log.push_back("end " + std::to_string(run));
    };
    guard->Show();
    EXPECT_EQ(log, (std::vector<std::string>{"activate 1", "activate 2", "end 2", "end 1"}));
    EXPECT_EQ(driver.App().ActiveForm(), guard.get());
}

// A window shown with an owner, unloaded, then loaded and shown with none while another
// window covers its old owner: when it goes, the window under it is activated and stays on
// top; the covered one stays covered.
TEST(ActivationTest, AWindowLoadedAgainIsOwnedByNobodyUntilAShowingGivesItAnOwner) {
    HeadlessDriver driver;
    auto main = std::make_shared<Form>("Main");
    auto covered = std::make_shared<Form>("Covered");
    auto top = std::make_shared<Form>("Top");
    auto wait = std::make_shared<Form>("Wait");
    main->Show();
    covered->Show(Modal::No, main.get());
    wait->Show(Modal::No, covered.get());
    EXPECT_EQ(wait->Owner(), covered.get());
    wait->Unload();
    EXPECT_EQ(wait->Owner(), nullptr);
    top->Show(Modal::No, main.get());
    wait->Show();
    EXPECT_EQ(wait->Owner(), nullptr);
    wait->Unload();
    EXPECT_EQ(driver.App().ActiveForm(), top.get());
    std::vector<std::string> names;
    for (Form* f : driver.App().ZOrder()) names.push_back(f->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Main", "Covered", "Top"}));
}

// The names of the windows on the screen, bottom first.
std::vector<std::string> SulloSchermo(HeadlessDriver& driver) {
    std::vector<std::string> names;
    for (Form* f : driver.App().ZOrder()) names.push_back(f->Name());
    return names;
}

// A main window whose first activation shows a box it owns and then disables itself for it;
// the code that showed the main window then shows it again and raises it. The box stays the
// active window and the keys reach it, the main window under it.
TEST(ActivationTest, AWindowDisabledForABoxItOwnsIsNeverActivatedOverIt) {
    HeadlessDriver driver;
    auto main = std::make_shared<Form>("Main");
    auto box = std::make_shared<Form>("Box");
    main->Load();
    auto main_text = main->Add<TextBox>("Testo");
    box->Load();
    auto box_text = box->Add<TextBox>("Testo");
    int main_activations = 0;
    main->Activate = [&] {
        if (++main_activations > 1) return;
        box->Show(Modal::No, main.get());
        main->SetEnabled(false);
    };
    main->Show();
    main->SetVisible(true);
    main->ZOrder();
    EXPECT_EQ(main_activations, 1);
    EXPECT_EQ(driver.App().ActiveForm(), box.get());
    EXPECT_EQ(SulloSchermo(driver), (std::vector<std::string>{"Main", "Box"}));
    driver.Type("ok");
    EXPECT_EQ(box_text->Text(), "ok");
    EXPECT_EQ(main_text->Text(), "");

    // Once the box goes and the main window is enabled again, it is activated as ever.
    main->SetEnabled(true);
    box->Unload();
    EXPECT_EQ(driver.App().ActiveForm(), main.get());
    driver.Type("x");
    EXPECT_EQ(main_text->Text(), "x");
}

// What the work does while the wait window is up, before it goes.
enum class Meanwhile { Nothing, OpensAWindow, OpensAWindowWithoutActivation, HidesTheWindowInUse };
struct Attesa {
    const char* nome;
    Meanwhile meanwhile;
    const char* active_after;
    std::vector<std::string> screen_after;
};
void PrintTo(const Attesa& a, std::ostream* os) { *os << a.nome; }

class AttesaCheVaTest : public ::testing::TestWithParam<Attesa> {};

// The main window in use under an article and the article's media window; the wait window,
// owned by nobody, comes and goes over them.
TEST_P(AttesaCheVaTest, TheWaitWindowGivesTheActivationBackAsItGoes) {
    const Attesa& a = GetParam();
    HeadlessDriver driver;
    auto main = std::make_shared<Form>("Main");
    auto article = std::make_shared<Form>("Article");
    auto media = std::make_shared<Form>("Media");
    auto opened = std::make_shared<Form>("Opened");
    auto wait = std::make_shared<Form>("Wait");
    wait->SetGivesActivationBack(true);
    main->Load();
    auto search = main->Add<TextBox>("Ricerca");
    main->Show();
    article->SetBounds({300, 0, 700, 400});
    article->Show(Modal::No, main.get());
    media->SetBounds({700, 0, 1000, 300});
    media->Show(Modal::No, article.get());
    driver.Click(*search);
    ASSERT_EQ(driver.App().ActiveForm(), main.get());
    driver.Type("ro");

    wait->Load();
    wait->SetEnabled(false);
    wait->Show();
    ASSERT_EQ(driver.App().ActiveForm(), wait.get());
    switch (a.meanwhile) {
        case Meanwhile::Nothing: break;
        case Meanwhile::OpensAWindow: opened->Show(); break;
        case Meanwhile::OpensAWindowWithoutActivation: opened->ShowNoActivate(); break;
        case Meanwhile::HidesTheWindowInUse: main->Hide(); break;
    }
    wait->Unload();
    ASSERT_NE(driver.App().ActiveForm(), nullptr);
    EXPECT_EQ(driver.App().ActiveForm()->Name(), a.active_after);
    EXPECT_EQ(SulloSchermo(driver), a.screen_after);
    if (a.meanwhile == Meanwhile::Nothing) {
        driver.Type("ma");
        EXPECT_EQ(search->Text(), "roma") << "every key reached the search box";
    }
}

INSTANTIATE_TEST_SUITE_P(
    ActivationTest, AttesaCheVaTest,
    ::testing::Values(
        Attesa{"nothing_opened", Meanwhile::Nothing, "Main", {"Main", "Article", "Media"}},
        Attesa{"a_window_opened", Meanwhile::OpensAWindow, "Opened", {"Main", "Article", "Media", "Opened"}},
        Attesa{"a_window_opened_without_activation", Meanwhile::OpensAWindowWithoutActivation, "Main",
               {"Opened", "Main", "Article", "Media"}},
        Attesa{"the_window_in_use_hidden", Meanwhile::HidesTheWindowInUse, "Media", {"Article", "Media"}}),
    [](const ::testing::TestParamInfo<Attesa>& info) { return std::string(info.param.nome); });

// The windows of the reader's work under the wait window: the main window, an environment
// (with its own index, in some rows) and an article on top.
struct Lavoro {
    std::shared_ptr<Form> main = std::make_shared<Form>("Main");
    std::shared_ptr<Form> environment = std::make_shared<Form>("Environment");
    std::shared_ptr<Form> index = std::make_shared<Form>("Index");
    std::shared_ptr<Form> article = std::make_shared<Form>("Article");
    std::vector<std::pair<Form*, std::shared_ptr<TextBox>>> texts;

    std::shared_ptr<TextBox> TextOf(const Form& f) const {
        for (const auto& [form, text] : texts) {
            if (form == &f) return text;
        }
        return nullptr;
    }
};

// What the work under the wait window does to the windows.
using Durante = std::function<void(Lavoro&)>;
struct Portata {
    const char* nome;
    bool main_in_use;  // else the article on top is in use as the wait window comes
    bool with_index;   // the environment has an index window of its own over it
    Durante meanwhile;
    const char* active_after;
    std::vector<std::string> screen_after;
};
void PrintTo(const Portata& p, std::ostream* os) { *os << p.nome; }

class AttesaCheVaDopoUnaPortataTest : public ::testing::TestWithParam<Portata> {};

// The wait window, owned by nobody, comes over the reader's work and goes: the window the
// work brought forward meanwhile stays on top and takes the keys; when nothing was brought
// over the window in use, that one is active again.
TEST_P(AttesaCheVaDopoUnaPortataTest, TheWindowBroughtForwardUnderTheWaitWindowKeepsTheTopAndTheKeys) {
    const Portata& p = GetParam();
    HeadlessDriver driver;
    Lavoro w;
    auto wait = std::make_shared<Form>("Wait");
    wait->SetGivesActivationBack(true);
    const auto apri = [&](Form& f, gfx::Rect bounds, Form* owner) {
        f.Load();
        w.texts.emplace_back(&f, f.Add<TextBox>("Testo"));
        f.SetBounds(bounds);
        f.Show(Modal::No, owner);
    };
    apri(*w.main, {0, 0, 1000, 700}, nullptr);
    apri(*w.environment, {0, 100, 1000, 700}, nullptr);
    if (p.with_index) apri(*w.index, {700, 150, 950, 600}, w.environment.get());
    apri(*w.article, {300, 0, 700, 400}, w.main.get());
    driver.App().SetFocusTo(*w.TextOf(p.main_in_use ? *w.main : *w.article));

    wait->Load();
    wait->SetEnabled(false);
    wait->Show();
    ASSERT_EQ(driver.App().ActiveForm(), wait.get());
    p.meanwhile(w);
    wait->Unload();

    ASSERT_NE(driver.App().ActiveForm(), nullptr);
    EXPECT_EQ(driver.App().ActiveForm()->Name(), p.active_after);
    EXPECT_EQ(SulloSchermo(driver), p.screen_after);
    driver.Type("ab");
    for (const auto& [form, text] : w.texts) {
        EXPECT_EQ(text->Text(), form->Name() == p.active_after ? "ab" : "") << form->Name();
    }
}

void BroughtWithZOrder(Lavoro& w) { w.environment->ZOrder(vbBringToFront); }

INSTANTIATE_TEST_SUITE_P(
    ActivationTest, AttesaCheVaDopoUnaPortataTest,
    ::testing::Values(
        Portata{"environment_brought_with_zorder", false, false, &BroughtWithZOrder, "Environment",
                {"Main", "Article", "Environment"}},
        Portata{"environment_brought_with_bring_window_to_top", false, false,
                [](Lavoro& w) { win::BringWindowToTop(w.environment->hWnd()); }, "Environment",
                {"Main", "Article", "Environment"}},
        Portata{"environment_brought_with_set_window_pos", false, false,
                [](Lavoro& w) { win::SetWindowPos(w.environment->hWnd(), 0); }, "Environment",
                {"Main", "Article", "Environment"}},
        Portata{"environment_brought_by_a_late_bound_call", false, false,
                [](Lavoro& w) { w.environment->CallMethod("ZOrder", {Variant(std::int64_t{0})}); }, "Environment",
                {"Main", "Article", "Environment"}},
        Portata{"environment_shown_again_without_activation", false, false,
                [](Lavoro& w) { w.environment->ShowNoActivate(); }, "Environment",
                {"Main", "Article", "Environment"}},
        Portata{"environment_made_always_on_top", false, false, [](Lavoro& w) { w.environment->SetTopMost(true); },
                "Environment", {"Main", "Article", "Environment"}},
        Portata{"environment_brought_with_its_index", false, true, &BroughtWithZOrder, "Index",
                {"Main", "Article", "Environment", "Index"}},
        Portata{"environment_brought_over_the_main_window_in_use", true, false, &BroughtWithZOrder, "Environment",
                {"Main", "Article", "Environment"}},
        Portata{"environment_brought_and_another_shown_and_gone", false, false,
                [](Lavoro& w) {
                    BroughtWithZOrder(w);
                    auto passing = std::make_shared<Form>("Passing");
                    passing->Show();
                    passing->Unload();
                },
                "Environment", {"Main", "Article", "Environment"}},
        // Nothing brought over the window in use: it is active again.
        Portata{"nothing_brought", false, false, [](Lavoro&) {}, "Article", {"Main", "Environment", "Article"}},
        Portata{"the_window_in_use_brought", false, false, [](Lavoro& w) { w.article->ZOrder(vbBringToFront); },
                "Article", {"Main", "Environment", "Article"}},
        Portata{"environment_brought_then_the_window_in_use", false, false,
                [](Lavoro& w) {
                    BroughtWithZOrder(w);
                    w.article->ZOrder(vbBringToFront);
                },
                "Article", {"Main", "Environment", "Article"}},
        Portata{"environment_sent_to_the_back", false, false, [](Lavoro& w) { w.environment->ZOrder(vbSendToBack); },
                "Article", {"Environment", "Main", "Article"}}),
    [](const ::testing::TestParamInfo<Portata>& info) { return std::string(info.param.nome); });

// How a window over the reader's windows goes while active.
enum class Va { Unloaded, Hidden, UnloadedByItsTimer, DisabledThenUnloadedLater, ModalClosedByItsTimer };
struct Andata {
    const char* nome;
    Va va;
};
void PrintTo(const Andata& a, std::ostream* os) { *os << a.nome; }

class FinestraCheVaTest : public ::testing::TestWithParam<Andata> {};

// The main window owns the others: a glossary over it, a word typed in its box; a click on
// the main window's bar makes it active (its own box takes the focus) under the glossary, and a
// help window it owns comes over both and goes. The glossary, the window the reader was using,
// is active again and its box takes the keys; nothing on the screen has moved.
TEST_P(FinestraCheVaTest, AWindowThatGoesWhileActiveHandsTheKeysBackToTheWindowInUse) {
    const Andata& a = GetParam();
    HeadlessDriver driver;
    auto main = std::make_shared<Form>("Main");
    auto glossary = std::make_shared<Form>("Glossary");
    auto help = std::make_shared<Form>("Help");
    main->Load();
    auto search = main->Add<TextBox>("Ricerca");
    auto bar = main->Add<Label>("Barra");
    bar->SetBounds(gfx::Rect::FromXYWH(0, 650, 1000, 40));
    main->SetBounds({0, 0, 1000, 700});
    main->Show();
    glossary->Load();
    auto word = glossary->Add<TextBox>("Testo");
    glossary->SetBounds({300, 0, 800, 500});
    glossary->Show(Modal::No, main.get());
    driver.Click(*word);
    driver.Type("el");
    driver.Click(*bar);
    ASSERT_EQ(driver.App().ActiveForm(), main.get());
    ASSERT_EQ(SulloSchermo(driver), (std::vector<std::string>{"Main", "Glossary"}));

    help->Load();
    help->SetBounds({100, 100, 900, 600});
    std::shared_ptr<Timer> timer;
    if (a.va == Va::UnloadedByItsTimer || a.va == Va::ModalClosedByItsTimer) {
        timer = help->Add<Timer>("Fine");
        timer->SetInterval(2000);
        timer->Tick = [&] { help->Unload(); };
        timer->SetEnabled(true);
    }
    if (a.va == Va::ModalClosedByItsTimer) {
        driver.SetScriptedUser([](HeadlessDriver& d, Form&) { d.AdvanceClock(2000); });
        help->ShowModal(main.get());
    } else {
        help->Show(Modal::No, main.get());
        ASSERT_EQ(driver.App().ActiveForm(), help.get());
    }
    switch (a.va) {
        case Va::Unloaded: help->Unload(); break;
        case Va::Hidden: help->Hide(); break;
        case Va::UnloadedByItsTimer: driver.AdvanceClock(2000); break;
        case Va::DisabledThenUnloadedLater:
            // As the deferred-unload queue does: disabled at once, unloaded at a later pass.
            help->SetEnabled(false);
            driver.App().Post([&] { help->Unload(); });
            driver.Pump();
            break;
        case Va::ModalClosedByItsTimer: break;
    }
    ASSERT_FALSE(help->Visible());

    ASSERT_NE(driver.App().ActiveForm(), nullptr);
    EXPECT_EQ(driver.App().ActiveForm()->Name(), "Glossary");
    EXPECT_EQ(driver.App().FocusedControl(), word.get()) << "the control that had the keys has them again";
    EXPECT_EQ(SulloSchermo(driver), (std::vector<std::string>{"Main", "Glossary"}));
    const std::string search_before = search->Text();
    driver.Type("ab");
    EXPECT_EQ(word->Text(), "elab");
    EXPECT_EQ(search->Text(), search_before);
}

INSTANTIATE_TEST_SUITE_P(ActivationTest, FinestraCheVaTest,
                         ::testing::Values(Andata{"unloaded", Va::Unloaded}, Andata{"hidden", Va::Hidden},
                                           Andata{"unloaded_by_its_timer", Va::UnloadedByItsTimer},
                                           Andata{"disabled_then_unloaded_later", Va::DisabledThenUnloadedLater},
                                           Andata{"modal_closed_by_its_timer", Va::ModalClosedByItsTimer}),
                         [](const ::testing::TestParamInfo<Andata>& info) { return std::string(info.param.nome); });

// What lies around the window in use as a help the main window's bar opens comes and goes.
enum class Intorno {
    TipOverIt,            // a tool tip shown while the help is up
    ListAlwaysOnTop,      // a list always on top, shown before the window in use and left
    MainWindowInUse,      // the reader typed in the main window's box, under the glossary
    WindowInUseUnloaded,  // the glossary, in use, unloaded while the help is up; the list left
};
struct Uso {
    const char* nome;
    Intorno intorno;
    const char* active_after;
    std::vector<std::string> screen_after;
};
void PrintTo(const Uso& u, std::ostream* os) { *os << u.nome; }

class FinestraInUsoTest : public ::testing::TestWithParam<Uso> {};

// The main window owns the others: a glossary over it, the window the reader uses (a word typed
// in its box, or in the main window's box in one row); a press on the main window's bar opens a
// help, which goes. The keys go back to the window the reader used last that is still up, in
// the control that had them: never to a tool tip, nor to a window on top the reader left.
TEST_P(FinestraInUsoTest, TheKeysGoBackToTheWindowTheReaderWasUsing) {
    const Uso& u = GetParam();
    HeadlessDriver driver;
    auto main = std::make_shared<Form>("Main");
    auto list = std::make_shared<Form>("List");
    auto glossary = std::make_shared<Form>("Glossary");
    auto help = std::make_shared<Form>("Help");
    auto tip = std::make_shared<Form>("Tip");
    main->Load();
    auto search = main->Add<TextBox>("Ricerca");
    auto bar = main->Add<Label>("Barra");
    bar->SetBounds(gfx::Rect::FromXYWH(0, 650, 1000, 40));
    bar->Click = [&] {
        help->Load();
        help->SetBounds({100, 100, 900, 600});
        help->Show(Modal::No, main.get());
    };
    main->SetBounds({0, 0, 1000, 700});
    main->Show();
    if (u.intorno == Intorno::ListAlwaysOnTop || u.intorno == Intorno::WindowInUseUnloaded) {
        list->Load();
        list->SetTopMost(true);
        list->SetBounds({700, 50, 950, 400});
        list->Show(Modal::No, main.get());
    }
    glossary->Load();
    auto word = glossary->Add<TextBox>("Testo");
    glossary->SetBounds({300, 0, 800, 500});
    glossary->Show(Modal::No, main.get());
    const bool main_in_use = u.intorno == Intorno::MainWindowInUse;
    driver.Click(main_in_use ? *search : *word);
    driver.Type(main_in_use ? "ro" : "el");
    driver.Click(*bar);
    ASSERT_EQ(driver.App().ActiveForm(), help.get());
    if (u.intorno == Intorno::TipOverIt) {
        tip->Load();
        tip->SetBounds({400, 655, 480, 675});
        tip->ShowNoActivate();
        ASSERT_EQ(driver.App().ActiveForm(), help.get());
    }
    if (u.intorno == Intorno::WindowInUseUnloaded) glossary->Unload();
    help->Unload();

    ASSERT_NE(driver.App().ActiveForm(), nullptr);
    EXPECT_EQ(driver.App().ActiveForm()->Name(), u.active_after);
    EXPECT_EQ(SulloSchermo(driver), u.screen_after);
    const bool to_main = std::string(u.active_after) == "Main";
    const std::string main_before = search->Text();
    const std::string word_before = word->Text();
    EXPECT_EQ(driver.App().FocusedControl(), to_main ? search.get() : word.get()) << "the control that had the keys";
    driver.Type("ab");
    EXPECT_EQ(search->Text(), to_main ? main_before + "ab" : main_before);
    EXPECT_EQ(word->Text(), to_main ? word_before : word_before + "ab");
    EXPECT_EQ(SulloSchermo(driver), u.screen_after) << "the keys opened nothing";
}

INSTANTIATE_TEST_SUITE_P(
    ActivationTest, FinestraInUsoTest,
    ::testing::Values(Uso{"a_tip_over_it", Intorno::TipOverIt, "Glossary", {"Main", "Tip", "Glossary"}},
                      Uso{"a_list_always_on_top", Intorno::ListAlwaysOnTop, "Glossary", {"Main", "Glossary", "List"}},
                      Uso{"the_main_window_in_use", Intorno::MainWindowInUse, "Main", {"Main", "Glossary"}},
                      Uso{"the_window_in_use_unloaded", Intorno::WindowInUseUnloaded, "Main", {"Main", "List"}}),
    [](const ::testing::TestParamInfo<Uso>& info) { return std::string(info.param.nome); });

// How something would make a window shown without activation the active one.
enum class Strada { Press, FocusToItsBox, SetForegroundWindow, Activate, WindowOnTop, HandedOnByAWindowThatGoes };
struct Tentativo {
    const char* nome;
    Strada strada;
};
void PrintTo(const Tentativo& t, std::ostream* os) { *os << t.nome; }

class MaiAttivaTest : public ::testing::TestWithParam<Tentativo> {};

// A tool tip (with a box of its own, so that the focus could go there) shown without
// activation over the main window in use: no road makes it active; the main window keeps the
// keys in its box, and the tip stays on the screen.
TEST_P(MaiAttivaTest, AWindowShownWithoutActivationIsNeverActive) {
    HeadlessDriver driver;
    auto main = std::make_shared<Form>("Main");
    auto tip = std::make_shared<Form>("Tip");
    main->Load();
    auto box = main->Add<TextBox>("Testo");
    main->SetBounds({0, 0, 1000, 700});
    main->Show();
    driver.Click(*box);
    tip->Load();
    auto tip_box = tip->Add<TextBox>("Testo");
    tip->SetBounds({400, 400, 600, 450});
    tip->ShowNoActivate();
    ASSERT_EQ(driver.App().ActiveForm(), main.get());

    switch (GetParam().strada) {
        case Strada::Press: driver.Click(*tip_box); break;
        case Strada::FocusToItsBox: driver.App().SetFocusTo(*tip_box); break;
        case Strada::SetForegroundWindow: win::SetForegroundWindow(tip->hWnd()); break;
        case Strada::Activate: driver.App().Activate(*tip); break;
        case Strada::WindowOnTop: EXPECT_EQ(driver.App().WindowOnTop(), main.get()); break;
        case Strada::HandedOnByAWindowThatGoes: {
            auto passing = std::make_shared<Form>("Passing");
            passing->Show();
            ASSERT_EQ(driver.App().ActiveForm(), passing.get());
            passing->Unload();
            break;
        }
    }
    EXPECT_EQ(driver.App().ActiveForm(), main.get());
    EXPECT_EQ(driver.App().FocusedControl(), box.get());
    // Activated again, the main window comes up over the tip.
    const bool again = GetParam().strada == Strada::HandedOnByAWindowThatGoes;
    const std::vector<std::string> screen = again ? std::vector<std::string>{"Tip", "Main"}
                                                  : std::vector<std::string>{"Main", "Tip"};
    EXPECT_EQ(SulloSchermo(driver), screen);
    driver.Type("ab");
    EXPECT_EQ(box->Text(), "ab");
    EXPECT_EQ(tip_box->Text(), "");
}

INSTANTIATE_TEST_SUITE_P(
    ActivationTest, MaiAttivaTest,
    ::testing::Values(Tentativo{"press", Strada::Press}, Tentativo{"focus_to_its_box", Strada::FocusToItsBox},
                      Tentativo{"set_foreground_window", Strada::SetForegroundWindow},
                      Tentativo{"activate", Strada::Activate}, Tentativo{"window_on_top", Strada::WindowOnTop},
                      Tentativo{"handed_on_by_a_window_that_goes", Strada::HandedOnByAWindowThatGoes}),
    [](const ::testing::TestParamInfo<Tentativo>& info) { return std::string(info.param.nome); });

// An article in use under a media window of its own; the pumps' guard, a hidden modal form
// owned by the window in use that holds the input, comes and goes as a pump runs. The article
// keeps the keys: the reader never used the guard, and the window on top is the article's own.
TEST(ActivationTest, ThePumpsGuardGivesTheActivationBackToTheWindowInUse) {
    HeadlessDriver driver;
    auto main = std::make_shared<Form>("Main");
    auto article = std::make_shared<Form>("Article");
    auto media = std::make_shared<Form>("Media");
    main->Show();
    article->Load();
    auto text = article->Add<TextBox>("Testo");
    article->SetBounds({300, 0, 700, 400});
    media->SetBounds({700, 0, 1000, 300});
    media->Show(Modal::No, article.get());
    article->Show(Modal::No, main.get());
    driver.Click(*text);
    ASSERT_EQ(driver.App().ActiveForm(), article.get());
    ASSERT_EQ(SulloSchermo(driver), (std::vector<std::string>{"Main", "Article", "Media"}));

    auto guard = std::make_shared<Form>("Guard");
    guard->SetHoldsInputWhileModal(true);
    guard->Load();
    guard->SetBounds({-400, 900, -300, 950});
    guard->Activate = [&] { guard->Unload(); };
    guard->ShowModal(driver.App().ActiveForm());

    ASSERT_NE(driver.App().ActiveForm(), nullptr);
    EXPECT_EQ(driver.App().ActiveForm()->Name(), "Article");
    EXPECT_EQ(driver.App().FocusedControl(), text.get());
    driver.Type("ab");
    EXPECT_EQ(text->Text(), "ab");
}

}  // namespace
}  // namespace vek::forms
