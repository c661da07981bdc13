/*
 * A window handle stops that window's redrawing and zero lets it go on, with no need to name the
 * window again; an unknown handle is ignored. The application must be initialized before the form
 * exists.
 */
#include "common/VBLockWindowUpdate.h"

#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Form.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(VBLockWindowUpdateTest, LocksOneWindowUntilCalledWithZero) {
    forms::Application::Initialize(display::MakeHeadlessBackend(), std::make_unique<forms::VirtualClock>());
    auto form = std::make_shared<forms::Form>("FrmTimeline");
    form->Show();
    VBLockWindowUpdate(form->hWnd());
    EXPECT_TRUE(form->RedrawLocked());
    VBLockWindowUpdate(0);
    EXPECT_FALSE(form->RedrawLocked());
    VBLockWindowUpdate(123456);  // no such window: nothing happens
    EXPECT_FALSE(form->RedrawLocked());
    forms::Application::Shutdown();
}

}  // namespace
}  // namespace vek
