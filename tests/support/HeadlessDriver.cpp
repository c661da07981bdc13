// The headless test driver.
#include "HeadlessDriver.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "UscitaProva.h"
#include "platform/forms/detail/TimerQueue.h"
#include "platform/player/OpensUnderWay.h"

namespace vek::testsupport {

namespace {

// Every test renders with the program's own font table, so text looks alike everywhere.
void InitializeFontsOnce() {
    // Once per process, not per driver; set before the work, so a failed attempt is not repeated.
    static bool done = false;
    if (done) return;
    done = true;
    // The environment's folder wins over the one compiled in; an empty value counts as unset.
    const char* source = std::getenv("VEK_SOURCE_DIR");
    std::filesystem::path conf = std::filesystem::path(source && *source ? source : VEK_SOURCE_DIR) / "data" / "fonts" /
                                 "vek2002-fonts.conf";
    if (std::filesystem::exists(conf)) gfx::InitializeFonts(conf.string());
}

}  // namespace

HeadlessDriver::HeadlessDriver(gfx::Size screen) {
    InitializeFontsOnce();
    // Whatever application an earlier test left goes first, so Initialize starts from nothing.
    forms::Application::Shutdown();
    auto backend = display::MakeHeadlessBackend(screen);
    auto clock = std::make_unique<forms::VirtualClock>();
    // Plain pointers are taken before the moves below; the Application owns both objects from then
    // on, so they must not be used after its shutdown.
    m_backend = backend.get();
    m_clock = clock.get();
    forms::Application::Initialize(std::move(backend), std::move(clock));
    forms::Application::Get().SetIdleHook([this] { return OnIdle(); });
    forms::Application::Get().SetSettleHook([this] { WaitForOpens(); });
}

// The hooks hold a pointer to this driver, so the Application is shut down before the driver's
// members go.
HeadlessDriver::~HeadlessDriver() { forms::Application::Shutdown(); }

void HeadlessDriver::Inject(display::InputEvent event) {
    // With the clock at 5000 and MadeEarlier(300), the event is stamped 4700; outside MadeEarlier
    // the stamp is left alone.
    if (m_made_earlier_ms > 0) event.made_ms = m_clock->NowMs() - m_made_earlier_ms;
    m_backend->Inject(std::move(event));
    Pump();
}

void HeadlessDriver::MadeEarlier(std::int64_t ms, const std::function<void()>& input) {
    // Puts the old value back even when the input throws; a nested call replaces the outer delay
    // for its own input and does not add to it.
    struct Restore {
        std::int64_t& made_earlier;
        std::int64_t was;
        ~Restore() { made_earlier = was; }
    } restore{m_made_earlier_ms, m_made_earlier_ms};
    m_made_earlier_ms = ms;
    input();
}

void HeadlessDriver::Pump() {
    App().DoEvents();
    WaitForOpens();
    // Back at the test: the loop is at its outermost level.
    App().FreeReleasedAtTop();
}

void HeadlessDriver::WaitForOpens() {
    // The passes run below can come back here through the idle and settle hooks; the flag makes
    // such a nested call return at once.
    if (!m_waits_for_opens || m_waiting_for_opens || player::OpensUnderWay() == 0) return;
    m_waiting_for_opens = true;
    // Real time, since the virtual clock stands still during this wait and could never reach a
    // bound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kOpenWaitSeconds);
    constexpr int kSliceMs = 20;
    while (player::OpensUnderWay() > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            // Cleared before the throw, or later waits would return without waiting.
            m_waiting_for_opens = false;
            throw std::runtime_error("a medium's open did not end within the driver's bound");
        }
        // A pass runs when another thread posted (an open's end), never because time went
        // by: an open takes as many passes on a crowded machine as on an idle one, and a
        // test that counts them counts the same on both.
        if (m_backend->WaitForWake(kSliceMs)) App().DoEvents();
    }
    m_waiting_for_opens = false;
}

void HeadlessDriver::MoveTo(gfx::Point p) {
    display::InputEvent e;
    e.type = display::InputEvent::Type::MouseMove;
    e.pos = p;
    e.button = App().ButtonState();
    Inject(e);
}

void HeadlessDriver::Press(gfx::Point p, int button, int shift) {
    // A press elsewhere is preceded by a move, as with a real pointer, so the program sees the
    // pointer arrive first.
    if (App().PointerPos() != p) MoveTo(p);
    display::InputEvent e;
    e.type = display::InputEvent::Type::MouseDown;
    e.pos = p;
    e.button = button;
    e.shift = shift;
    Inject(e);
}

void HeadlessDriver::Release(gfx::Point p, int button, int shift) {
    if (App().PointerPos() != p) MoveTo(p);
    display::InputEvent e;
    e.type = display::InputEvent::Type::MouseUp;
    e.pos = p;
    e.button = button;
    e.shift = shift;
    Inject(e);
}

void HeadlessDriver::Click(gfx::Point p, int button, int shift) {
    Press(p, button, shift);
    Release(p, button, shift);
}

void HeadlessDriver::DoubleClick(gfx::Point p) {
    Click(p);
    // Virtual time, so timers due within these 50 ms fire between the two clicks.
    AdvanceClock(50);
    Click(p);
}

void HeadlessDriver::Drag(gfx::Point from, gfx::Point to, int steps, int button) {
    Press(from, button);
    // At least one step, which also keeps the division below from dividing by zero.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        display::InputEvent e;
        e.type = display::InputEvent::Type::MouseMove;
        // Multiplied before dividing, so the last step lands exactly on `to`: from 0 to 10 in 4
        // steps gives 2, 5, 7, 10.
        e.pos = {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
        e.button = App().ButtonState();
        Inject(e);
    }
    Release(to, button);
}

void HeadlessDriver::Wheel(gfx::Point p, int delta) {
    display::InputEvent e;
    e.type = display::InputEvent::Type::MouseWheel;
    e.pos = p;
    e.wheel = delta;
    Inject(e);
}

gfx::Point HeadlessDriver::CenterOf(const forms::Control& control) {
    gfx::Rect r = control.ScreenRect();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void HeadlessDriver::KeyDown(int key_code, int shift) {
    display::InputEvent e;
    e.type = display::InputEvent::Type::KeyDown;
    e.key = key_code;
    e.shift = shift;
    Inject(e);
}

void HeadlessDriver::KeyUp(int key_code, int shift) {
    display::InputEvent e;
    e.type = display::InputEvent::Type::KeyUp;
    e.key = key_code;
    e.shift = shift;
    Inject(e);
}

void HeadlessDriver::PressKey(int key_code, int shift) {
    KeyDown(key_code, shift);
    KeyUp(key_code, shift);
}

void HeadlessDriver::Type(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        // Counts the bytes of one UTF-8 character: continuation bytes have 10 as their top bits,
        // so they join the byte before them.
        std::size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        std::string ch = text.substr(i, n);
        int key = 0;
        // Zero for a character of several bytes, which then gets no key code and, like
        // punctuation, arrives as a Text event without KeyDown or KeyUp.
        char c = ch.size() == 1 ? ch[0] : 0;
        if (c >= 'a' && c <= 'z') key = c - 'a' + 'A';
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') key = c;
        int shift = (c >= 'A' && c <= 'Z') ? forms::vbShiftMask : 0;
        if (key) KeyDown(key, shift);
        display::InputEvent e;
        e.type = display::InputEvent::Type::Text;
        e.text = ch;
        Inject(e);
        if (key) KeyUp(key, shift);
        i += n;
    }
}

void HeadlessDriver::AdvanceClock(std::int64_t ms) {
    App().AdvanceClock(ms);
    App().FreeReleasedAtTop();
}

HeadlessDriver::ScriptedUser HeadlessDriver::AnswerMessageBoxes(std::function<int(const forms::MessageBoxForm&)> answer) {
    return [answer](HeadlessDriver& driver, forms::Form& modal) {
        auto* box = dynamic_cast<forms::MessageBoxForm*>(&modal);
        if (!box) throw std::runtime_error("unexpected modal form " + modal.Name());
        int pick = answer(*box);
        // A real click where the box has that button, so the pointer's path is exercised too;
        // otherwise the answer is given directly.
        if (forms::CommandButton* button = box->ButtonFor(pick)) driver.Click(*button);
        else box->Answer(pick);
    };
}

// True says something was done and the loop should look again; false lets the clock run on. A wait
// that nothing can end throws instead of hanging.
bool HeadlessDriver::OnIdle() {
    forms::Application& app = App();
    // A medium still opening: its end comes before time moves on.
    if (m_waits_for_opens && !m_waiting_for_opens && player::OpensUnderWay() > 0) {
        WaitForOpens();
        return true;
    }
    forms::Form* modal = app.TopModalForm();
    if (modal) {
        std::uint64_t serial = app.TopModalSerial();
        if (!m_presented.count(serial)) {
            // Marked before the callback runs, because its clicks and keys pump the loop and may
            // bring it back here for the same form.
            m_presented.insert(serial);
            m_presented_at = m_clock->NowMs();
            ++m_modals_presented;
            if (!m_user) throw std::runtime_error("modal form " + modal->Name() + " shown with no scripted user");
            // The scripted user may close the form and drop its last other owner; this keeps it
            // alive until the callback returns.
            std::shared_ptr<forms::Control> keep = modal->shared_from_this();
            // Painted first, so a callback that reads pixels finds the form on the screen.
            app.PaintNow();
            m_user(*this, *modal);
            return true;
        }
    }
    constexpr std::int64_t kLongestWaitMs = 10 * 60 * 1000;
    // Counted in virtual time from the latest presentation; without this bound a repeating timer
    // would keep an unanswered form waiting for ever.
    bool waited_too_long = modal && m_clock->NowMs() - m_presented_at > kLongestWaitMs;
    if (app.NextTimerDue() && !waited_too_long) return false;  // the clock runs on to the next timer
    if (modal) {
        throw std::runtime_error("modal form " + modal->Name() + " still waits after the scripted user acted");
    }
    throw std::runtime_error("the event loop waits for input that will never come");
}

void HeadlessDriver::SaveScreenshot(const std::string& path) const { gfx::SavePng(m_backend->Front(), path); }

std::string HeadlessDriver::SaveScreenshotNamed(const std::string& name) const {
    std::string path = (CartellaScreenshot() / (name + ".png")).string();
    SaveScreenshot(path);
    return path;
}

}  // namespace vek::testsupport
