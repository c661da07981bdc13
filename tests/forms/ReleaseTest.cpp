// What an unload takes away: its controls are released at once (no event, no timer, no
// paint reaches them) but freed only once the loop is back at its outermost level, so that
// code holding one across a pump finds it released, never freed; a form its last owner let
// go of waits there too.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Timer.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;

// A control that counts how often it was told it left its window.
class Sonda : public Control {
public:
    Sonda() : Control("Sonda") {}
    int detached = 0;

protected:
    void Detached() override { ++detached; }
};

std::shared_ptr<Form> ShownForm(const std::string& name) {
    auto form = std::make_shared<Form>(name);
    form->Load();
    form->SetBounds({0, 0, 300, 200});
    form->Show();
    return form;
}

TEST(ReleaseTest, AControlUnloadedUnderAPumpIsReleasedAtOnceAndFreedBackAtTheTop) {
    HeadlessDriver driver;
    auto form = ShownForm("F");
    Sonda* sonda = form->Add<Sonda>("sonda").get();
    std::weak_ptr<Control> weak = sonda->weak_from_this();
    // Code that holds the control (a plain pointer) runs the loop, which unloads its form.
    Application::Get().Post([&] { form->Unload(); });
    Application::Get().DoEvents();
    EXPECT_FALSE(form->IsLoaded());
    ASSERT_FALSE(weak.expired()) << "code below the pump still holds it";
    EXPECT_TRUE(sonda->Released());
    EXPECT_EQ(sonda->detached, 1);
    EXPECT_EQ(sonda->Parent(), nullptr);
    // Back at the test, the outermost level: it goes.
    driver.Pump();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(Application::Get().ReleasedWaiting(), 0u);
}

TEST(ReleaseTest, AHandlerThatPumpsFindsItsControlReleasedUntilItReturnsToTheLoop) {
    HeadlessDriver driver;
    auto form = ShownForm("F");
    auto button = form->Add<Sonda>("cmd");
    button->SetBounds({10, 10, 90, 40});
    std::weak_ptr<Control> weak = button;
    bool rilasciato_nel_gestore = false;
    bool vivo_nel_gestore = false;
    Sonda* plain = button.get();
    button->Click = [&] {
        // Its own handler pumps; what the pass runs unloads the form.
        Application::Get().Post([&] { form->Unload(); });
        Application::Get().DoEvents();
        vivo_nel_gestore = !weak.expired();
        rilasciato_nel_gestore = plain->Released();
    };
    button.reset();
    driver.Click({50, 25});
    EXPECT_TRUE(vivo_nel_gestore);
    EXPECT_TRUE(rilasciato_nel_gestore);
    EXPECT_TRUE(weak.expired()) << "freed once the click's pass was over and the driver back at the top";
}

TEST(ReleaseTest, NothingIsFreedWhileAModalLoopRuns) {
    HeadlessDriver driver;
    auto form = ShownForm("F");
    Sonda* sonda = form->Add<Sonda>("sonda").get();
    std::weak_ptr<Control> weak = sonda->weak_from_this();
    auto box = std::make_shared<Form>("Box");
    bool vivo_nel_box = false;
    driver.SetScriptedUser([&](HeadlessDriver& d, Form& modal) {
        form->Unload();
        d.Pump();  // the driver's own pass, inside the modal loop
        vivo_nel_box = !weak.expired();
        modal.Done(1);
    });
    EXPECT_EQ(box->ShowModal(), 1);
    EXPECT_TRUE(vivo_nel_box);
    EXPECT_TRUE(sonda->Released());
    driver.Pump();
    EXPECT_TRUE(weak.expired());
}

TEST(ReleaseTest, AReleasedControlGetsNoEventAndNoTimer) {
    HeadlessDriver driver;
    auto form = ShownForm("F");
    auto sonda = form->Add<Sonda>("sonda");
    int clic = 0;
    sonda->Click = [&] { ++clic; };
    auto timer = form->Add<Timer>("tmr");
    int scatti = 0;
    timer->Tick = [&] { ++scatti; };
    timer->SetInterval(50);
    timer->SetEnabled(true);
    form->Unload();
    ControlEvent click;
    click.type = ControlEvent::Type::Click;
    EXPECT_FALSE(sonda->Dispatch(click));
    EXPECT_EQ(clic, 0);
    driver.AdvanceClock(500);
    EXPECT_EQ(scatti, 0);
}

TEST(ReleaseTest, AnElementOfAControlArrayUnloadedIsReleasedAndFreedBackAtTheTop) {
    HeadlessDriver driver;
    auto form = ShownForm("F");
    ControlArray<Sonda> sonde;
    sonde.Design(*form, "sonda");
    std::weak_ptr<Sonda> weak = sonde.Load(1);
    Sonda* plain = weak.lock().get();
    sonde.Unload(1);
    EXPECT_TRUE(plain->Released());
    EXPECT_EQ(plain->detached, 1);
    EXPECT_FALSE(weak.expired());
    driver.Pump();
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(sonde[0].Released()) << "the rest of the array stays";
}

TEST(ReleaseTest, AFormWhoseLastOwnerWasTheLoadedFormsWaitsForTheTop) {
    HeadlessDriver driver;
    auto owned = ShownForm("Altra");
    Form* plain = owned.get();
    std::weak_ptr<Control> weak = owned;
    owned.reset();  // only the loaded forms hold it now
    Application::Get().Post([plain] { plain->Unload(); });
    Application::Get().DoEvents();
    ASSERT_FALSE(weak.expired());
    EXPECT_FALSE(plain->IsLoaded());
    EXPECT_FALSE(plain->Released()) << "a form may load again";
    driver.Pump();
    EXPECT_TRUE(weak.expired());
}

TEST(ReleaseTest, RunFreesWhatAPassReleasedBeforeTheNextPass) {
    HeadlessDriver driver;
    auto a = ShownForm("A");
    auto b = ShownForm("B");
    std::weak_ptr<Control> weak = a->Add<Sonda>("sonda");
    bool libero_al_passo_dopo = false;
    Application::Get().Post([&] {
        a->Unload();
        Application::Get().Post([&] {
            libero_al_passo_dopo = weak.expired();
            b->Unload();
        });
    });
    Application::Get().Run();
    EXPECT_TRUE(libero_al_passo_dopo);
}

}  // namespace
}  // namespace vek::forms
