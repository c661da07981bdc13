/*
 * Checks that stopping all media reaches the loaded windows one after another and that a control
 * which throws does not end the round. Fake controls count their stop requests, and one of them
 * raises an error after counting. The windows are loaded first, then given their controls, because
 * the function finds them through the running application rather than through arguments.
 */
#include "common/SpegniTuttiIMediaAttivi.h"

#include "common/MedioSpegnibile.h"
#include "platform/base/VbError.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Form.h"
#include "platform/forms/UserControl.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// A media control that counts the requests to stop, or fails them.
class FakeMedia : public forms::UserControl, public MedioSpegnibile {
public:
    explicit FakeMedia(bool fails) : forms::UserControl("MediaZEL2001"), m_fails(fails) {}
    Avanti SpegniMediaAttivoSulCD(bool) override {
        // Counted before the throw, so a failing control still shows that it was asked.
        ++stops;
        if (m_fails) throw VbError(91, "MediaZEL", "Variabile oggetto non impostata");
        return true;
    }
    int stops = 0;

private:
    bool m_fails;
};

TEST(SpegniTuttiIMediaAttiviTest, EveryLoadedWindowsMediaControlIsStopped) {
    forms::Application::Initialize(display::MakeHeadlessBackend(), std::make_unique<forms::VirtualClock>());
    auto failing_window = std::make_shared<forms::Form>("FrmFinestraLemma2002");
    auto plain_window = std::make_shared<forms::Form>("FrmPrincipale");
    auto media_window = std::make_shared<forms::Form>("FrmFinestraMedia");
    auto unloaded_window = std::make_shared<forms::Form>("FrmTimeline");
    for (const auto& f : {failing_window, plain_window, media_window, unloaded_window}) f->Load();
    // The control's name matters: "MediaZEL" is stopped, while "MediaAltro" on another window is
    // left alone.
    auto failing = failing_window->Add<FakeMedia>("MediaZEL", true);
    auto media = media_window->Add<FakeMedia>("MediaZEL", false);
    auto other = media_window->Add<FakeMedia>("MediaAltro", false);  // not the window's media control
    unloaded_window->Unload();

    // The result is still true although one control threw, so a single failure is not reported to
    // the caller.
    ASSERT_TRUE(SpegniTuttiIMediaAttivi());

    EXPECT_EQ(failing->stops, 1);
    EXPECT_EQ(media->stops, 1);  // reached although the first window failed
    EXPECT_EQ(other->stops, 0);
    forms::Application::Shutdown();
}

}  // namespace
}  // namespace vek
