// A form on a real X display: SDL's window on the process's private Xvfb, on the real clock,
// the whole window one picture box that counts what reaches it. The window lies in the middle
// of the screen, which it fills but for a strip either side: the pointer waits on the left one
// as the window comes, so that nothing the server timed is read with the window's coming. A second connection, the
// peer, stands for the user and the other programs (XTest input, a window manager's focus).
// The fixture reads none of the program's input: each test says when the program reads. The
// server's own times of the presses made are there to read (m_press_times).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/display/Display.h"
#include "platform/forms/Forms.h"
#include "platform/forms/detail/InputRouter.h"
#include "support/Attese.h"
#include "support/PrivateXServer.h"

// Last: Xlib's macros (None, Bool, Expose...) would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "support/XPeer.h"

namespace vek::forms::prova {

class FormOnXTest : public ::testing::Test {
protected:
    static constexpr gfx::Size kWindow{240, 240};  // on the private server's 320 by 240
    static constexpr int kLeft = 1;                // the X server's first button

    void SetUp() override {
        VEK_TAKE_SDLS_X_SERVER();
        m_peer = test::OpenUser(test::SdlsXServer::Name(), m_press_times);
        ASSERT_NE(m_peer, nullptr) << "no connection to the server that makes input and hears its times";
        // The focus follows the pointer, as on a server no window manager runs on.
        XSetInputFocus(m_peer, PointerRoot, RevertToPointerRoot, CurrentTime);
        XTestFakeMotionEvent(m_peer, -1, 10, 120, 0);
        XSync(m_peer, False);

        display::Settings settings;
        settings.size = kWindow;
        Application::Shutdown();
        Application::Initialize(display::MakeSdlBackend(settings), std::make_unique<RealClock>());
        m_form = std::make_shared<Form>("F");
        m_form->Load();
        m_form->SetBounds({0, 0, kWindow.cx, kWindow.cy});
        m_picture = m_form->Add<PictureBox>("pic");
        m_picture->SetBounds({0, 0, kWindow.cx, kWindow.cy});
        m_picture->MouseDown = [this](int, int, double, double) { ++m_presses; };
        m_picture->DblClick = [this] {
            ++m_presses;
            ++m_double_clicks;
        };
        m_picture->MouseUp = [this](int, int, double, double) { ++m_releases; };
        m_picture->MouseMove = [this](int, int, double, double) { ++m_moves; };
        m_form->KeyUp = [this](int&, int) { ++m_keys; };
        m_picture->KeyUp = [this](int&, int) { ++m_keys; };
        m_form->Show();
        // SDL maps its window as it makes it.
        const auto guard = std::chrono::steady_clock::now() + test::kGuardiaAttesa;
        while ((m_window = test::WindowAt(m_peer, 150, 120)) == 0 && std::chrono::steady_clock::now() < guard) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_NE(m_window, 0u) << "the window was never mapped";
        ASSERT_EQ(test::WindowAt(m_peer, 10, 120), 0u) << "the window covers the pointer";
    }

    void TearDown() override {
        m_form.reset();
        m_picture.reset();
        Application::Shutdown();
        if (m_peer) {
            XSetInputFocus(m_peer, PointerRoot, RevertToPointerRoot, CurrentTime);
            XCloseDisplay(m_peer);
        }
    }

    // The program reads its input until `done`, up to the tests' guard against a hang.
    bool ReadUntil(const std::function<bool()>& done) {
        const auto guard = std::chrono::steady_clock::now() + test::kGuardiaAttesa;
        for (;;) {
            Application::Get().DoEvents();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > guard) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The user moves the pointer to (150, 120) of the screen or a pixel from there, and the
    // program reads until it has seen that move, and so all the server handed on before it.
    bool ReadAllMadeSoFar() {
        ::Window root = 0, child = 0;
        int x = 0, y = 0, window_x = 0, window_y = 0;
        unsigned int mask = 0;
        XQueryPointer(m_peer, DefaultRootWindow(m_peer), &root, &child, &x, &y, &window_x, &window_y, &mask);
        XTestFakeMotionEvent(m_peer, -1, x == 150 && y == 120 ? 151 : 150, 120, 0);
        XSync(m_peer, False);
        const int moves = m_moves;
        return ReadUntil([&] { return m_moves > moves; });
    }

    // Whether two presses the server made at `first` and `second` (its milliseconds) are a
    // double click by their times.
    static bool PairedByTheirTimes(unsigned long first, unsigned long second) {
        return static_cast<long>(second - first) <= detail::InputRouter::kDoubleClickMs;
    }

    ::Display* m_peer = nullptr;
    test::ServerPressTimes m_press_times;
    ::Window m_window = 0;  // the program's
    std::shared_ptr<Form> m_form;
    std::shared_ptr<PictureBox> m_picture;
    int m_presses = 0;  // MouseDown or DblClick
    int m_double_clicks = 0;
    int m_releases = 0;
    int m_moves = 0;
    int m_keys = 0;
};

}  // namespace vek::forms::prova
