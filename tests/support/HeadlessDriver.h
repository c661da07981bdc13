// The headless test driver: runs the forms layer on the in-memory screen with a virtual
// clock, and plays the user. It moves the pointer, clicks, double-clicks, drags, types,
// advances the clock (firing timers in order), answers modal forms and message boxes
// through a scripted-user callback while the code under test waits in its nested loop,
// reads the pixels on the screen and saves them as PNG.
//
// One driver per test; it replaces the Application on construction and shuts it down
// when destroyed. Points are screen pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Forms.h"

namespace vek::testsupport {

class HeadlessDriver {
public:
    // Called once for every modal form (message boxes included) when the code that
    // showed it starts waiting. It answers by clicking, typing or calling the form's
    // Done/Answer; if it leaves the form up, the clock runs on from timer to timer, and
    // with no timer left, or after ten virtual minutes, the driver raises
    // std::runtime_error instead of hanging.
    using ScriptedUser = std::function<void(HeadlessDriver& driver, forms::Form& modal)>;

    explicit HeadlessDriver(gfx::Size screen = {1024, 768});
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    forms::Application& App() { return forms::Application::Get(); }
    display::HeadlessBackend& Backend() { return *m_backend; }
    forms::VirtualClock& Clock() { return *m_clock; }

    // The pointer.
    void MoveTo(gfx::Point p);
    void Press(gfx::Point p, int button = forms::vbLeftButton, int shift = 0);
    void Release(gfx::Point p, int button = forms::vbLeftButton, int shift = 0);
    void Click(gfx::Point p, int button = forms::vbLeftButton, int shift = 0);
    void DoubleClick(gfx::Point p);
    // Press at `from`, move in `steps` steps, release at `to`.
    void Drag(gfx::Point from, gfx::Point to, int steps = 4, int button = forms::vbLeftButton);
    void Wheel(gfx::Point p, int delta);
    // The middle of a control on the screen, and a click there.
    static gfx::Point CenterOf(const forms::Control& control);
    void Click(const forms::Control& control) { Click(CenterOf(control)); }

    // Runs `input` (calls of the pointer and keys above) as input the user made `ms` before
    // the driver hands it to the loop: the program was busy meanwhile and handles it late.
    void MadeEarlier(std::int64_t ms, const std::function<void()>& input);

    // Keys: key codes (forms::vbKeyReturn ...), text as UTF-8.
    void KeyDown(int key_code, int shift = 0);
    void KeyUp(int key_code, int shift = 0);
    void PressKey(int key_code, int shift = 0);
    void Type(const std::string& text);

    // Time and the loop. Each waits, before it returns and before the clock moves on, for
    // the media opens under way to end (as a reader waits for a medium to show), up to
    // kOpenWaitSeconds of real time, past which it raises std::runtime_error. While it waits,
    // a pass of the loop runs only for what another thread posts (the open's end), so the
    // passes an open takes never follow the speed of its thread. Back at the test, outside
    // any pass and modal loop, what unloads released is freed.
    void AdvanceClock(std::int64_t ms);
    void Pump();
    // Off: nothing waits for opens (a test that holds a drive, or reads slowly on purpose).
    void SetWaitsForOpens(bool waits) { m_waits_for_opens = waits; }
    static constexpr int kOpenWaitSeconds = 60;

    // The scripted user, and the message boxes it was shown (title and prompt).
    void SetScriptedUser(ScriptedUser user) { m_user = std::move(user); }
    // A scripted user answering every message box with what `answer` picks and failing
    // on any other modal form.
    static ScriptedUser AnswerMessageBoxes(std::function<int(const forms::MessageBoxForm&)> answer);
    int ModalsPresented() const { return m_modals_presented; }

    // The screen as last presented.
    const gfx::Bitmap& Screen() const { return m_backend->Front(); }
    gfx::Color PixelAt(int x, int y) const { return m_backend->Front().GetPixel(x, y); }
    void SaveScreenshot(const std::string& path) const;
    // $VEK_BINARY_DIR/screenshots/<name>.png (the folder is made); the path written.
    std::string SaveScreenshotNamed(const std::string& name) const;

private:
    bool OnIdle();
    void Inject(display::InputEvent event);
    // Waits for the opens under way to end, handling what they post.
    void WaitForOpens();

    display::HeadlessBackend* m_backend = nullptr;
    forms::VirtualClock* m_clock = nullptr;
    ScriptedUser m_user;
    std::set<std::uint64_t> m_presented;
    std::int64_t m_presented_at = 0;
    int m_modals_presented = 0;
    bool m_waits_for_opens = true;
    bool m_waiting_for_opens = false;
    std::int64_t m_made_earlier_ms = 0;  // of what is injected now (MadeEarlier)
};

}  // namespace vek::testsupport
