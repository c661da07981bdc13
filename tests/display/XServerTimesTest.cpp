// The SDL window on a private X server: each input event carries the server's time of it,
// pointer motion (which SDL takes from XInput2) as much as presses and keys; what the server
// did not time (an exposure) or another program sent with no time carries none.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/base/VbError.h"
#include "platform/display/Display.h"
#include "support/Attese.h"
#include "support/PrivateXServer.h"

namespace vek::display {
// Named before Xlib's macro of the same name.
constexpr InputEvent::Type kExposure = InputEvent::Type::Expose;
}  // namespace vek::display

// Last: Xlib's macros (None, Bool, Expose...) would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "support/XPeer.h"

namespace vek::display {
namespace {

using Type = InputEvent::Type;

TEST(XServerTimesTest, EveryEventTheServerTimedCarriesItsTimeAndNoOtherDoes) {
    switch (test::SdlsXServer::Take()) {
        case test::PrivateXServer::Start::Started: break;
        case test::PrivateXServer::Start::NotInstalled: GTEST_SKIP() << "no X server here: Xvfb is not installed";
        case test::PrivateXServer::Start::Failed: FAIL() << "Xvfb did not start";
    }
    ::Display* peer = XOpenDisplay(test::SdlsXServer::Name().c_str());
    ASSERT_NE(peer, nullptr);
    struct Closer {
        ::Display* peer;
        ~Closer() { XCloseDisplay(peer); }
    } closer{peer};
    Settings settings;
    settings.size = {320, 240};  // the whole screen: the window lies at its top left
    std::unique_ptr<Backend> backend = MakeSdlBackend(settings);
    backend->SetTimeSource([] { return std::int64_t{50000}; });

    std::vector<InputEvent> read;
    const auto read_until = [&](int mouse_ups) {
        const auto guard = std::chrono::steady_clock::now() + test::kGuardiaAttesa;
        int seen = 0;
        while (seen < mouse_ups && std::chrono::steady_clock::now() < guard) {
            if (auto e = backend->WaitEvent(20)) {
                if (e->type == Type::MouseUp) ++seen;
                read.push_back(*e);
            }
        }
        return seen == mouse_ups;
    };
    const auto guard = std::chrono::steady_clock::now() + test::kGuardiaAttesa;
    while (test::WindowUnderThePointer(peer) == 0 && std::chrono::steady_clock::now() < guard) backend->WaitEvent(20);
    ASSERT_NE(test::WindowUnderThePointer(peer), 0u) << "the window was never mapped";
    while (backend->PollEvent()) {
    }

    // Made while the program reads nothing, each at least the delay after the one before.
    const unsigned int key = XKeysymToKeycode(peer, XK_a);
    XTestFakeMotionEvent(peer, -1, 150, 120, 0);
    XTestFakeButtonEvent(peer, 1, True, 300);
    XTestFakeButtonEvent(peer, 1, False, 0);
    XTestFakeKeyEvent(peer, key, True, 200);
    XTestFakeKeyEvent(peer, key, False, 0);
    XClearArea(peer, test::WindowUnderThePointer(peer), 0, 0, 0, 0, True);
    XSync(peer, False);
    test::SendClick(peer, 0, 150, 120);
    ASSERT_TRUE(read_until(2));

    const auto first = [&](Type type, int from = 0) -> const InputEvent* {
        for (std::size_t i = static_cast<std::size_t>(from); i < read.size(); ++i) {
            if (read[i].type == type && (type != Type::MouseMove || read[i].pos == gfx::Point{150, 120})) return &read[i];
        }
        return nullptr;
    };
    const InputEvent* motion = first(Type::MouseMove);
    const InputEvent* press = first(Type::MouseDown);
    const InputEvent* key_down = first(Type::KeyDown);
    const InputEvent* exposure = first(kExposure);
    ASSERT_TRUE(motion && press && key_down && exposure);
    ASSERT_TRUE(motion->display_ms && press->display_ms && key_down->display_ms);
    EXPECT_GE(static_cast<std::int32_t>(*press->display_ms - *motion->display_ms), 300);
    EXPECT_GE(static_cast<std::int32_t>(*key_down->display_ms - *press->display_ms), 200);
    EXPECT_EQ(exposure->display_ms, std::nullopt);
    const InputEvent* sent_press = first(Type::MouseDown, static_cast<int>(press - read.data()) + 1);
    ASSERT_NE(sent_press, nullptr);
    EXPECT_EQ(sent_press->display_ms, std::nullopt) << "sent by another program with no time";
    for (const InputEvent& e : read) EXPECT_TRUE(e.made_ms.has_value());
}

}  // namespace
}  // namespace vek::display
