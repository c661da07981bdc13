// The display backends: the in-memory screen and the SDL window (on SDL's dummy video
// driver, which the tests run with).
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/Clipboard.h"
#include "platform/base/VbError.h"
#include "platform/display/HeadlessBackend.h"
#include "support/Attese.h"

// SDL's video start-up leaves a few allocations in the system libraries it loads; the
// leak checker can only match them to those libraries (and the checked-in suppressions)
// with full stacks, which the fast unwinder does not give through them.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace vek::display {
namespace {

// An SDL window on SDL's window-less video driver, unless the run names another; null, with
// the reason in `why`, when there is no video driver here.
std::unique_ptr<Backend> SdlOnDummyDriver(gfx::Size size, std::string& why) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Settings settings;
    settings.size = size;
    try {
        return MakeSdlBackend(settings);
    } catch (const VbError& e) {
        why = e.description;
        return nullptr;
    }
}

TEST(HeadlessBackendTest, PresentCopiesOnlyTheChangedRectangles) {
    auto backend = MakeHeadlessBackend({40, 30});
    gfx::Bitmap screen(40, 30, gfx::Rgb(255, 0, 0));
    backend->Present(screen, {gfx::Rect{10, 10, 20, 15}});
    EXPECT_EQ(backend->Front().GetPixel(10, 10), gfx::Rgb(255, 0, 0));
    EXPECT_EQ(backend->Front().GetPixel(19, 14), gfx::Rgb(255, 0, 0));
    EXPECT_EQ(backend->Front().GetPixel(20, 14), gfx::Rgb(0, 0, 0));
    EXPECT_EQ(backend->Front().GetPixel(9, 10), gfx::Rgb(0, 0, 0));
    backend->Present(screen, {gfx::Rect{-5, -5, 100, 100}});  // clipped, not a crash
    EXPECT_EQ(backend->Front().GetPixel(39, 29), gfx::Rgb(255, 0, 0));
    EXPECT_EQ(backend->PresentCount(), 2);
}

TEST(HeadlessBackendTest, APieceShowsItsSourceFromItsOriginAndNothingOffTheSource) {
    auto backend = MakeHeadlessBackend({40, 30});
    gfx::Bitmap window(10, 8, gfx::Rgb(0, 0, 255));
    window.SetPixel(0, 0, gfx::Rgb(255, 255, 0));
    // The window's top left lies at (5, 4); the rectangle reaches past its right edge.
    backend->PresentPieces({ScreenPiece{&window, {5, 4}, gfx::Rect{5, 4, 25, 8}}});
    EXPECT_EQ(backend->Front().GetPixel(5, 4), gfx::Rgb(255, 255, 0));
    EXPECT_EQ(backend->Front().GetPixel(14, 7), gfx::Rgb(0, 0, 255));
    EXPECT_EQ(backend->Front().GetPixel(15, 7), gfx::Rgb(0, 0, 0));  // off the window
    EXPECT_EQ(backend->Front().GetPixel(5, 8), gfx::Rgb(0, 0, 0));   // outside the rectangle
    // Partly off the screen, and with no picture at all: clipped, not a crash.
    backend->PresentPieces({ScreenPiece{&window, {35, 25}, gfx::Rect{35, 25, 45, 33}}, ScreenPiece{}});
    EXPECT_EQ(backend->Front().GetPixel(39, 29), gfx::Rgb(0, 0, 255));
    EXPECT_EQ(backend->Front().GetPixel(35, 25), gfx::Rgb(255, 255, 0));
}

TEST(HeadlessBackendTest, InjectedInputComesBackInOrderAndNeverBlocks) {
    auto backend = MakeHeadlessBackend({40, 30});
    InputEvent a;
    a.type = InputEvent::Type::MouseDown;
    a.pos = {1, 2};
    InputEvent b;
    b.type = InputEvent::Type::KeyDown;
    b.key = 27;
    backend->Inject(a);
    backend->Inject(b);
    EXPECT_EQ(backend->PollEvent()->type, InputEvent::Type::MouseDown);
    EXPECT_EQ(backend->WaitEvent(10000)->key, 27);
    EXPECT_FALSE(backend->WaitEvent(10000).has_value());
}

// Injected input is timed when injected on the clock it was given, or when the test says it
// was made: never later than it is injected, nor before what was injected before it.
TEST(HeadlessBackendTest, InjectedInputIsTimedOnTheClockItWasGiven) {
    auto backend = MakeHeadlessBackend({40, 30});
    const auto made_at = [&](std::optional<std::int64_t> made) {
        InputEvent e;
        e.made_ms = made;
        backend->Inject(e);
        return backend->PollEvent()->made_ms;
    };
    EXPECT_EQ(made_at(std::nullopt), std::nullopt) << "no clock given: no time";
    std::int64_t now = 1000;
    backend->SetTimeSource([&] { return now; });
    EXPECT_EQ(made_at(std::nullopt), 1000);
    now = 1200;
    EXPECT_EQ(made_at(1100), 1100) << "made earlier";
    EXPECT_EQ(made_at(1050), 1100) << "not before the one before";
    EXPECT_EQ(made_at(5000), 1200) << "not after now";
}

TEST(HeadlessBackendTest, KeepsTheCursorAndAnInMemoryClipboard) {
    auto backend = MakeHeadlessBackend({40, 30});
    CursorShape shape;
    shape.kind = CursorKind::SizeWE;
    backend->SetCursor(shape);
    EXPECT_EQ(backend->Cursor().kind, CursorKind::SizeWE);
    backend->GetClipboard().SetText("voce");
    EXPECT_EQ(backend->GetClipboard().GetText(), "voce");
    EXPECT_TRUE(backend->IsHeadless());
}

TEST(SdlBackendTest, OpensTheScreenPresentsAndPolls) {
    std::string why;
    std::unique_ptr<Backend> backend = SdlOnDummyDriver({320, 200}, why);
    if (!backend) GTEST_SKIP() << "no SDL video driver here: " << why;
    EXPECT_EQ(backend->ScreenSize(), (gfx::Size{320, 200}));
    EXPECT_FALSE(backend->IsHeadless());
    gfx::Bitmap screen(320, 200, gfx::Rgb(0, 128, 255));
    backend->Present(screen, {gfx::Rect{0, 0, 320, 200}, gfx::Rect{300, 190, 400, 300}});
    CursorShape hourglass;
    hourglass.kind = CursorKind::Hourglass;
    backend->SetCursor(hourglass);
    CursorShape custom;
    custom.kind = CursorKind::Custom;
    custom.picture = std::make_shared<gfx::Bitmap>(16, 16, gfx::Rgb(255, 255, 255));
    custom.hotspot = {8, 8};
    backend->SetCursor(custom);
    for (int i = 0; i < 5 && backend->PollEvent(); ++i) {
    }
    backend->GetClipboard().SetText("x");
    EXPECT_EQ(backend->GetClipboard().GetText(), "x");
}

// A wait as long as the tests' guard against a hang: one that a wake ended, ended in a
// fraction of it however busy the machine.
constexpr int kLongWaitMs = static_cast<int>(std::chrono::milliseconds(test::kGuardiaAttesa).count());
constexpr auto kWokenLongBeforeTheWaitsEnd = test::kGuardiaAttesa / 2;

TEST(SdlBackendTest, AWakeFromAnotherThreadEndsAWaitForInput) {
    std::string why;
    std::unique_ptr<Backend> backend = SdlOnDummyDriver({64, 48}, why);
    if (!backend) GTEST_SKIP() << "no SDL video driver here: " << why;
    while (backend->PollEvent()) {
    }
    const pid_t waiting = gettid();
    std::thread waker([&] {
        test::AttendiCheDorma(waiting);  // the wake comes while the wait goes on
        backend->Wake();
        backend->Wake();  // a second wake before the first is seen costs nothing more
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(backend->WaitEvent(kLongWaitMs).has_value());  // the wake is no input
    const auto waited = std::chrono::steady_clock::now() - start;
    waker.join();
    EXPECT_LT(waited, kWokenLongBeforeTheWaitsEnd);
    EXPECT_FALSE(backend->PollEvent().has_value());
}

// The wheel reaches the program in whole notches: fractions of a fine-grained wheel add up,
// a flipped wheel turns the other way, and a sideways turn alone is no input.
TEST(SdlBackendTest, TheWheelComesInWholeNotches) {
    std::string why;
    std::unique_ptr<Backend> backend = SdlOnDummyDriver({64, 48}, why);
    if (!backend) GTEST_SKIP() << "no SDL video driver here: " << why;
    while (backend->PollEvent()) {
    }
    auto turn = [&](int y, float precise, int x = 0, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.x = x;
        e.wheel.y = y;
        e.wheel.preciseX = static_cast<float>(x);
        e.wheel.preciseY = precise;
        e.wheel.direction = direction;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    auto notches = [&] {
        std::vector<int> out;
        while (auto ev = backend->PollEvent()) {
            if (ev->type == InputEvent::Type::MouseWheel) out.push_back(ev->wheel);
        }
        return out;
    };
    turn(1, 1.0f);
    turn(-2, -2.0f);
    turn(1, 1.0f, 0, SDL_MOUSEWHEEL_FLIPPED);
    EXPECT_EQ(notches(), (std::vector<int>{1, -2, -1}));
    turn(0, 0.0f, 3);  // sideways only
    EXPECT_TRUE(notches().empty());
    turn(0, 0.5f);
    EXPECT_TRUE(notches().empty()) << "half a notch is not one yet";
    turn(0, 0.5f);
    EXPECT_EQ(notches(), (std::vector<int>{1}));
    turn(0, 0.75f);
    turn(0, -0.5f);  // the other way: what was gathered the first way is dropped
    turn(0, -0.5f);
    EXPECT_EQ(notches(), (std::vector<int>{-1}));
}

TEST(HeadlessBackendTest, AWakeFromAnotherThreadEndsAWaitForIt) {
    auto backend = MakeHeadlessBackend({40, 30});
    const pid_t waiting = gettid();
    std::thread waker([&] {
        test::AttendiCheDorma(waiting);  // the wake comes while the wait goes on
        backend->Wake();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(backend->WaitForWake(kLongWaitMs));
    const auto waited = std::chrono::steady_clock::now() - start;
    waker.join();
    EXPECT_LT(waited, kWokenLongBeforeTheWaitsEnd);
    EXPECT_FALSE(backend->WaitForWake(5));
}

}  // namespace
}  // namespace vek::display
