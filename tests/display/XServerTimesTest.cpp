// The SDL window on a private X server: each input event carries the server's time of it,
// pointer motion (which SDL takes from XInput2) as much as presses and keys; what the server
// did not time (an exposure) or another program sent with no time carries none. An event is
// paired with the server's event SDL made it of by their order and kind, however long the
// thread that reads them is kept between the two.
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
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "support/XPeer.h"

namespace vek::display {
namespace {

using Type = InputEvent::Type;

class XServerTimesTest : public ::testing::Test {
protected:
    void SetUp() override {
        VEK_TAKE_SDLS_X_SERVER();
        m_peer = test::OpenUser(test::SdlsXServer::Name(), m_press_times);
        ASSERT_NE(m_peer, nullptr) << "no connection to the server that makes input and hears its times";
        Settings settings;
        settings.size = {320, 240};  // the whole screen: the window lies at its top left
        m_backend = MakeSdlBackend(settings);
        m_backend->SetTimeSource([] { return std::int64_t{50000}; });
        const auto guard = std::chrono::steady_clock::now() + test::kGuardiaAttesa;
        while (test::WindowUnderThePointer(m_peer) == 0 && std::chrono::steady_clock::now() < guard) {
            m_backend->WaitEvent(20);
        }
        ASSERT_NE(test::WindowUnderThePointer(m_peer), 0u) << "the window was never mapped";
        while (m_backend->PollEvent()) {
        }
    }
    void TearDown() override {
        m_backend.reset();
        if (m_peer) XCloseDisplay(m_peer);
    }

    // Reads until `mouse_ups` releases have come, up to the tests' guard.
    bool ReadUntil(int mouse_ups) {
        const auto guard = std::chrono::steady_clock::now() + test::kGuardiaAttesa;
        int seen = 0;
        while (seen < mouse_ups && std::chrono::steady_clock::now() < guard) {
            if (auto e = m_backend->WaitEvent(20)) {
                if (e->type == Type::MouseUp) ++seen;
                m_read.push_back(*e);
            }
        }
        return seen == mouse_ups;
    }
    // The first event read of `type` from the `from`th on (pointer motion: to (150, 120)).
    const InputEvent* First(Type type, std::size_t from = 0) const {
        for (std::size_t i = from; i < m_read.size(); ++i) {
            if (m_read[i].type == type && (type != Type::MouseMove || m_read[i].pos == gfx::Point{150, 120})) {
                return &m_read[i];
            }
        }
        return nullptr;
    }

    ::Display* m_peer = nullptr;
    test::ServerPressTimes m_press_times;
    std::unique_ptr<Backend> m_backend;
    std::vector<InputEvent> m_read;
};

TEST_F(XServerTimesTest, EveryEventTheServerTimedCarriesItsTimeAndNoOtherDoes) {
    // Made while the program reads nothing, each at least the delay after the one before.
    const unsigned int key = XKeysymToKeycode(m_peer, XK_a);
    XTestFakeMotionEvent(m_peer, -1, 150, 120, 0);
    XTestFakeButtonEvent(m_peer, 1, True, 300);
    XTestFakeButtonEvent(m_peer, 1, False, 0);
    XTestFakeKeyEvent(m_peer, key, True, 200);
    XTestFakeKeyEvent(m_peer, key, False, 0);
    XClearArea(m_peer, test::WindowUnderThePointer(m_peer), 0, 0, 0, 0, True);
    const std::vector<unsigned long> made = m_press_times.Made();
    ASSERT_EQ(made.size(), 1u);
    test::SendClick(m_peer, 0, 150, 120);
    ASSERT_TRUE(ReadUntil(2));

    const InputEvent* motion = First(Type::MouseMove);
    const InputEvent* press = First(Type::MouseDown);
    const InputEvent* key_down = First(Type::KeyDown);
    const InputEvent* exposure = First(kExposure);
    ASSERT_TRUE(motion && press && key_down && exposure);
    ASSERT_TRUE(motion->display_ms && press->display_ms && key_down->display_ms);
    EXPECT_EQ(*press->display_ms, static_cast<std::uint32_t>(made[0])) << "the server's own time of the press";
    EXPECT_GE(static_cast<std::int32_t>(*press->display_ms - *motion->display_ms), 300);
    EXPECT_GE(static_cast<std::int32_t>(*key_down->display_ms - *press->display_ms), 200);
    EXPECT_EQ(exposure->display_ms, std::nullopt);
    const InputEvent* sent_press = First(Type::MouseDown, static_cast<std::size_t>(press - m_read.data()) + 1);
    ASSERT_NE(sent_press, nullptr);
    EXPECT_EQ(sent_press->display_ms, std::nullopt) << "sent by another program with no time";
    for (const InputEvent& e : m_read) EXPECT_TRUE(e.made_ms.has_value());
}

// SDL hands a core press on, then makes its own press of it; the thread that does both is
// kept between the two (an event watch added after the backend's holds it) until SDL's clock
// has gone on by kKeptMs, as a busy machine may keep it.
constexpr Uint32 kKeptMs = 20;

int KeepTheThreadAfterAPress(void* kept, SDL_Event* e) {
    if (e->type != SDL_SYSWMEVENT || e->syswm.msg->subsystem != SDL_SYSWM_X11) return 1;
    if (e->syswm.msg->msg.x11.event.type != ButtonPress) return 1;
    const Uint32 handed_on = e->common.timestamp;
    while (!SDL_TICKS_PASSED(SDL_GetTicks(), handed_on + kKeptMs)) SDL_Delay(1);
    ++*static_cast<int*>(kept);
    return 1;
}

TEST_F(XServerTimesTest, APressKeepsItsServerTimeWhenTheThreadIsKeptBetweenItsTwoEvents) {
    int kept = 0;
    SDL_AddEventWatch(&KeepTheThreadAfterAPress, &kept);
    struct Unwatch {
        int* kept;
        ~Unwatch() { SDL_DelEventWatch(&KeepTheThreadAfterAPress, kept); }
    } unwatch{&kept};
    XTestFakeMotionEvent(m_peer, -1, 150, 120, 0);
    XTestFakeButtonEvent(m_peer, 1, True, 0);
    XTestFakeButtonEvent(m_peer, 1, False, 0);
    const std::vector<unsigned long> made = m_press_times.Made();
    ASSERT_EQ(made.size(), 1u);
    ASSERT_TRUE(ReadUntil(1));

    ASSERT_EQ(kept, 1) << "the thread was kept after the press";
    const InputEvent* press = First(Type::MouseDown);
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->display_ms, std::optional<std::uint32_t>(static_cast<std::uint32_t>(made[0])));
}

}  // namespace
}  // namespace vek::display
