// The forms layer's one event loop: the input, the posted-event queue, the timers, the
// loaded forms in load order and their z-order, the active form and focus, the pointer
// capture, and the compositor that puts the forms on the screen.
//
// One thread (other threads reach it only through PostFromAnyThread). DoEvents handles
// what is pending and returns; Run loops until the last
// form unloads; a modal Show runs a nested loop until its form hides. Time comes from
// the Clock given at Initialize: with a virtual clock nothing waits on real time, and
// AdvanceClock fires the timers that fall due, in order.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/display/Display.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Control.h"

namespace vek::forms {

class Form;
class Timer;
namespace detail {
class Compositor;
class HeldInput;
class InputRouter;
struct InputAim;
struct PendingInput;
class TimerQueue;
}  // namespace detail

class Application {
public:
    // Replaces the application (and unloads nothing: call it before any form exists,
    // or after Shutdown). The backend's screen size is the screen.
    static void Initialize(std::unique_ptr<display::Backend> backend, std::unique_ptr<Clock> clock);
    // The current application; on first use without Initialize, an in-memory screen of
    // 1024x768 and the real clock.
    static Application& Get();
    static bool IsInitialized();
    // Drops every form and the backend (tests and the end of the program).
    static void Shutdown();

    ~Application();

    display::Backend& Backend() { return *m_backend; }
    Clock& GetClock() { return *m_clock; }
    std::int64_t NowMs() const { return m_clock->NowMs(); }
    gfx::Size ScreenSize() const;
    int TwipsPerPixel() const { return m_twips_per_pixel; }
    void SetTwipsPerPixel(int twips) { m_twips_per_pixel = twips > 0 ? twips : 15; }

    // The loop.
    int DoEvents();  // answers the number of loaded forms
    // Loops until the last form unloads; what unloads released is freed after each pass.
    void Run();
    void Quit() { m_quit = true; }
    bool QuitRequested() const { return m_quit; }
    // A program started again in the same process (the tests' sessions) begins with no end
    // asked.
    void CancelQuit() { m_quit = false; }
    // How many passes of the loop are under way on the stack: 0 outside any, 1 in a handler
    // the main loop called, more in a handler that a pump inside a handler called. Code
    // that pumps can tell what its pump let in by the depth it ran at.
    int PumpDepth() const { return m_pump_depth; }
    // Queues `work` to run at a later pass, on behalf of what is running now: it waits while
    // a question waits over the level that posted it (see QuestionLevel).
    void Post(std::function<void()> work);
    // Any thread: queues `work` to run on the UI thread at the next pump, in the order
    // each thread posted, and wakes a loop that is waiting for input or a timer. The
    // application must outlive the call: a thread that posts is ended before Shutdown.
    void PostFromAnyThread(std::function<void()> work);
    // Any thread, and `app` may be gone: PostFromAnyThread on `app` while it is the
    // running application; after its Shutdown (or another's Initialize) `work` is
    // dropped. For threads nobody waits for, which may outlive the application.
    static void PostIfRunning(const Application* app, std::function<void()> work);
    // Virtual clock only: moves time on by `ms`, firing every timer that falls due at its
    // own instant and handling what those handlers post.
    void AdvanceClock(std::int64_t ms);
    // Sleep without pumping (real sleep, or the virtual clock moves on).
    void Sleep(int ms);
    // Called when a loop has nothing to do. Answers whether it made progress; the test
    // driver answers modal forms here. Without a hook, a virtual clock jumps to the next
    // timer, a real one waits for input or the next timer.
    void SetIdleHook(std::function<bool()> hook) { m_idle_hook = std::move(hook); }
    // Virtual clock only: called after each pass AdvanceClock makes, before time moves on,
    // so that a test can wait there for work other threads still owe the loop (a medium
    // being opened), as a user waits for it.
    void SetSettleHook(std::function<void()> hook) { m_settle_hook = std::move(hook); }
    // What to do when the user closes the window; by default every form is unloaded
    // (last loaded first) with UnloadMode vbFormControlMenu.
    void SetCloseHandler(std::function<void()> handler) { m_close_handler = std::move(handler); }
    // What a termination signal asks for (TerminationSignals.h): run once, at the first pass
    // of the loop after the signal came, at any depth and whatever waits (a question too,
    // whose close of the window the reader makes is dropped). By default the end is asked
    // (Quit), which ends every loop. A handler that ends the process never returns. From then
    // on no window's Activate or Deactivate runs: a window coming to the top is only marked
    // active.
    void SetTerminationHandler(std::function<void()> handler) { m_termination_handler = std::move(handler); }
    // Any thread, a signal's waking thread among them: wakes the running application's loop
    // from a wait for input or a timer; nothing when none runs.
    static void WakeIfRunning();

    // Forms.
    const std::vector<std::shared_ptr<Form>>& Forms() const { return m_forms; }
    Form* FindForm(std::string_view name) const;
    Form* ActiveForm() const;
    // Visible top-level forms, bottom first.
    std::vector<Form*> ZOrder() const;
    int ModalDepth() const { return static_cast<int>(m_modal_stack.size()); }
    Form* TopModalForm() const;
    // A number that changes with every modal Show (the driver answers each one once).
    std::uint64_t TopModalSerial() const { return m_modal_serials.empty() ? 0 : m_modal_serials.back(); }
    // Whether input may reach `form` (enabled, and not below a modal form).
    bool AcceptsInput(const Form& form) const;
    // The window on top: the topmost shown, not minimised window that input may reach now and
    // that takes the activation (Form::TakesActivation: never a tool tip); null when none.
    Form* WindowOnTop() const;

    // Questions. While a form shown by QuestionForm::ShowQuestion waits for the reader's
    // answer, whatever the windows below it would run on their own waits: their timers (but a
    // medium's presentation, Timer::RunsUnderAQuestion), the work posted on their behalf,
    // what their media raise to the program (RaiseFor), and the reads whose end a control
    // below asked for (player::FileRead). It runs, in order, once the question is answered and
    // the loop goes on; a form shown from below a question meanwhile would stay under it. So
    // nothing changes the windows under the code that waits for the answer, and nothing covers
    // the question. A close of the program's window made meanwhile is dropped: the reader's
    // answer stands.
    // The modal depth of the topmost question waiting, 0 when none waits.
    int QuestionLevel() const;
    // A modal form that is no question holds the same (Form::HoldsWorkBelow; all but the pumps'
    // guard, PumpGuardForm): the timers, posted work and media events of the windows below it
    // wait as under a question, but the timer the forms layer lets through (the unload
    // queue's under the wait for a disc: Form::UnloadQueuePass). The modal depth of the
    // topmost form waiting that holds the work below it, 0 when none; given a timer, of the
    // topmost one that holds that timer.
    int HoldingLevel(const Timer* timer = nullptr) const;
    // The modal level of the window `control` sits in: the depth of the modal loop it was
    // shown in (0 for a window shown outside any), or its own depth for a modal form.
    static int LevelOf(const Control& control);
    // Whether a question, or a form that holds like one, waits over the window `control` sits
    // in.
    bool UnderAQuestion(const Control& control) const { return LevelOf(control) < HoldingLevel(); }
    // Raises `event` now, unless a question waits over `control`'s window: it then runs once
    // the question is answered, if `control` is still in a window (else it is dropped).
    void RaiseFor(const Control& control, std::function<void()> event);
    // The level of what runs now: of the timer or posted work running, else the modal depth.
    // What it posts waits at that level, and a window it shows takes that level, until the
    // modal form of that level goes: both then follow the loop below it.
    int LevelOfWhatRuns() const { return m_context_level.value_or(ModalDepth()); }
    // When the next timer that may fire now falls due (clock milliseconds).
    std::optional<std::int64_t> NextTimerDue() const;
    // Whether the input a pass of the loop run now reads waits (the topmost modal form holds it,
    // see Form::HoldsInputWhileModal, or a window that holds it while up covers the pass, see
    // Form::HoldsInputWhileUp), and how many events wait. What waits goes, oldest first, once no
    // form that holds is on the modal stack nor over the pass, each event only to the window
    // it was made on (the one under the pointer, or the one that took the keys, as it was
    // read) if that window is still loaded, shown and takes input; else it is dropped. A modal
    // form that a held event opens (but one that holds the input) reads what waits after that
    // event in its own loop, as the reader's input read at once would have met it; and the keys
    // held behind an event that brought a window up active (a click that opened a box) go where
    // the keys go as each is handled, as they would have, read at once.
    bool InputHeld() const;
    std::size_t HeldInputCount() const;

    // The pointer and keys.
    gfx::Point PointerPos() const;
    int ButtonState() const;            // mask 1/2/4
    bool IsKeyDown(int key_code) const;  // key codes, and 1/2/4 for the buttons
    Control* ControlAt(gfx::Point screen_px) const;  // deepest control that takes the mouse
    Control* WindowAt(gfx::Point screen_px) const;   // deepest windowed, enabled, visible one
    Control* Capture() const;
    void SetCapture(Control* control);
    Control* FocusedControl() const;

    // The screen. The pointer shape in force everywhere when not vbDefault.
    int ScreenMousePointer() const { return m_screen_pointer; }
    void SetScreenMousePointer(int pointer);
    const gfx::Bitmap& ScreenBitmap() const;
    // Paints every window that needs it and presents the changed rectangles now. A window
    // whose painting throws does not keep the others from painting: the first exception
    // is raised again once the screen is composed (the loop hands it to the escaped-error
    // handler).
    void PaintNow();
    // Paints `form_rect` of `form` now (a control's Refresh) and presents it; what else
    // waits to be painted waits for the next full paint.
    void PaintNow(Form& form, const gfx::Rect& form_rect);
    // Redraw of one window held back until Unlock (LockWindowUpdate); null unlocks.
    void LockWindowUpdate(Control* window);
    // Dotted outline drawn over everything; drawing the same rectangle twice removes it.
    void DrawFocusRect(const gfx::Rect& screen_rect);
    const std::vector<gfx::Rect>& FocusRects() const;
    gfx::Color DesktopColor() const { return m_desktop_color; }

    // Raw input from the backend (the in-memory one included goes through here).
    void HandleInput(const display::InputEvent& event);
    // Waits up to `timeout_ms` for one input event and handles it as the loop does, an
    // exception that escapes it going to the escaped-error handler. Answers whether one came.
    bool WaitInput(int timeout_ms);

    // What an unload takes away. A control taken out of its window is released at once
    // (Released(): its timers and media stop, its reads are given up, nothing more is drawn
    // on it or delivered to it), but its memory, and that of a form whose last owner let go
    // of it, is freed only once the loop is back at its outermost level: code below a pump
    // that still holds it by a plain pointer or reference finds it released, never freed.
    // Takes `control` (already out of its container) out of its window as an unload does.
    void ReleaseControl(std::shared_ptr<Control> control);
    // Keeps `object` until the loop is back at its outermost level (a form, or a control
    // already released).
    void FreeLater(std::shared_ptr<Control> object);
    // Frees what waits, when no pass of the loop and no modal loop is on the stack. Run calls
    // it after each pass; a test driver calls it as it returns to the test. A DoEvents run
    // outside any pass does not: the code that called it may hold what its pass unloaded.
    void FreeReleasedAtTop();
    std::size_t ReleasedWaiting() const { return m_released.size(); }

    // For the layer's own classes.
    void FormLoaded(const std::shared_ptr<Form>& form);
    void FormUnloaded(Form& form);
    void TopLevelChanged(Form& form);  // embedded into a picture box or back
    // A top-level form is about to come on the screen: the input still waiting in the
    // backend was made before it, so it is held with the window it was made on, as input
    // read while held is, and never reaches the form that comes.
    void FormShowing();
    void FormShown(Form& form, bool activate);
    void FormHidden(Form& form);
    void FormMovedOrResized(Form& form, const gfx::Rect& old_screen_rect);
    void BringToFront(Form& form);
    void SendToBack(Form& form);
    // Makes `form` the active window, unless it never takes the activation (Form::
    // TakesActivation): then nothing changes. Each activation makes the window the one the
    // reader used last (see ActivateNextAfter).
    void Activate(Form& form);
    // The reader's press on `form` activates it. Until the reader's next press or key, the first
    // window shown with the activation meanwhile (a box or the help the press opened; not the
    // wait window nor the pumps' guard) puts `form` after the window used before the press: the
    // press only asked for that window, and when it goes the keys go back to the window the
    // reader was using.
    void ActivateByPress(Form& form);
    void SetFocusTo(Control& control);
    void ControlRemoved(Control& control);
    void InvalidateScreen(const gfx::Rect& screen_rect);
    int RunModal(Form& form);
    detail::TimerQueue& Timers() { return *m_timers; }
    void UpdateCursor();

private:
    Application(std::unique_ptr<display::Backend> backend, std::unique_ptr<Clock> clock);
    bool PumpOnce();  // handles what is pending; answers whether anything was
    // Runs the termination handler once a termination signal came, the first time only;
    // answers whether it ran.
    bool EndOnTermination();
    bool RunPosted();  // runs what was posted before this pass and may run now
    bool FireDueTimers();
    bool MayFire(const Timer& timer) const;
    // The next input to handle: what waited first, once nothing holds it any more, then the
    // backend's. Input that comes while it is held joins what waits.
    std::optional<detail::PendingInput> NextInput();
    // Keeps `event`, read by a pass at `pass_depth` while input is held, with the window it was
    // made on.
    void Hold(display::InputEvent event, int pass_depth);
    // Where `event`, read now, was made: the window and control under its point, or the
    // form that takes the keys (see KeyAim).
    detail::InputAim AimOf(const display::InputEvent& event) const;
    // The form the user's keys are for: the active one, or, while a form that holds the
    // input is active, the one that was active as it came.
    detail::InputAim KeyAim() const;
    void HandleInput(const detail::PendingInput& input);
    // Whether a pass at `pass_depth` (PumpDepth with the pass on the stack) holds the input it
    // reads.
    bool HoldsInputAt(int pass_depth) const;
    // Whether input waits that a pass at `pass_depth` may now let go: no form that holds is left
    // on the modal stack, nor up over the pass.
    bool HeldInputFreeAt(int pass_depth) const;
    // The window up that holds the input read by a pass at `pass_depth` (Form::HoldsInputWhileUp):
    // one shown from a pass below it. Null when none.
    const Form* WindowOverThePass(int pass_depth) const;
    void FreeReleasedNow();
    void Idle();
    void NormalizeZOrder();
    // `leaving` goes while active: the activation goes back to the window the reader used last
    // that is still up and may take it (LastUsed), in the control that had the keys there; a
    // window that only passed over the reader's work, or one the reader never used, gives it
    // back as its flags tell; else the window on top takes it.
    void ActivateNextAfter(Form& leaving);
    // Whether `f` (not `leaving`) is shown, not minimised, takes the activation and may take
    // input at modal depth `depth`.
    bool MayTakeTheKeys(const Form& f, const Form* leaving, std::size_t depth) const;
    // The topmost window that MayTakeTheKeys; null when none.
    Form* TopmostTakingInput(const Form* leaving, std::size_t depth) const;
    // The window most recently activated or brought forward that MayTakeTheKeys (as desktop
    // window managers keep the order of the windows used); null when none.
    Form* LastUsed(const Form* leaving, std::size_t depth) const;
    // A road brought `form` forward over others: the reader turns to it and the windows it owns
    // that rose with it, which come first in the order of use, in their order among themselves.
    void BroughtForward(Form& form);
    // Whether the reader never uses `form`: a window that only passes over the reader's work
    // (Form::GivesActivationBack) or holds the input while modal (the pumps' guard).
    static bool NeverUsed(const Form& form);
    // `form` is activated or brought forward: the first in the order of use (but a window
    // NeverUsed).
    void Used(Form& form);
    // The window `form` waits for: a disabled form's topmost shown, enabled window among those
    // it owns; null for an enabled form or when none is up.
    Form* AwaitedBy(const Form& form) const;
    // For a window that gives the activation back (Form::GivesActivationBack) as it goes: the
    // window that was active as it came, if it may take the input at `depth`, no window that
    // came on the screen after the leaving one is still up and none brought forward since
    // stands above it; else null.
    Form* ActiveBefore(const Form& leaving, std::size_t depth) const;
    // The control of `form` that takes the focus when the form does: the one that had it last
    // in that form, if it still may, else the first that takes it; the form itself when it had
    // the focus and none may; else null.
    static Control* OwnFocus(Form& form);
    // The modal form of `level` is gone: the windows shown and the work posted under it live
    // in the loop below it now, and a later question over that loop holds them.
    void LevelEnded(int level);
    // Raises `form`'s Activate, never inside itself: an activation of the form while its
    // handler runs waits for the handler to return, and then raises it once more.
    void RunActivateHandler(Form& form);
    Form* ActiveFormRaw() const;
    bool AcceptsInputAtDepth(const Form& form, std::size_t depth) const;

    std::unique_ptr<display::Backend> m_backend;
    std::unique_ptr<Clock> m_clock;
    std::unique_ptr<detail::TimerQueue> m_timers;
    std::unique_ptr<detail::Compositor> m_compositor;
    std::unique_ptr<detail::InputRouter> m_input;
    int m_twips_per_pixel = 15;
    bool m_quit = false;
    int m_pump_depth = 0;
    // The loaded windows whose painting failure has gone on to the escaped-error handler:
    // only the first of a load goes on, so that a window that fails at every paint is
    // reported once, not with one report over another. A window leaves it as it unloads.
    std::set<const Form*> m_paint_failures_reported;
    struct PostedWork {
        std::function<void()> work;
        int level = 0;           // waits while a question waits over this level
        bool any_level = false;  // another thread's: runs whatever waits
    };
    std::deque<PostedWork> m_posted;
    // The level of what runs now: of the timer or posted work running, or the modal depth of
    // the input in hand; none outside the loop.
    std::optional<int> m_context_level;
    std::unique_ptr<detail::HeldInput> m_held_input;  // came while held, oldest first
    // While a held event is handled: the depth of the pass that reads it.
    std::optional<int> m_held_in_hand;
    std::mutex m_cross_mutex;
    std::deque<std::function<void()>> m_cross_posted;  // guarded by m_cross_mutex
    std::function<bool()> m_idle_hook;
    std::function<void()> m_settle_hook;
    std::function<void()> m_close_handler;
    std::function<void()> m_termination_handler;
    bool m_termination_handled = false;
    std::vector<std::shared_ptr<Form>> m_forms;  // load order
    std::vector<std::shared_ptr<Control>> m_released;  // freed at the outermost level
    std::vector<Form*> m_zorder;                 // loaded top-level forms, bottom first
    std::vector<Form*> m_modal_stack;
    std::vector<std::uint64_t> m_modal_serials;
    std::vector<detail::InputAim> m_modal_key_aims;  // of each modal level: KeyAim as it began
    std::uint64_t m_next_modal_serial = 1;
    std::weak_ptr<Control> m_active_form;
    // The windows activated or brought forward over others, the last one first; a window leaves
    // it as it unloads.
    std::vector<std::weak_ptr<Control>> m_used;
    // The window the reader's last press activated, until the reader's next press or key.
    std::weak_ptr<Control> m_activated_by_press;
    // The forms whose Activate runs now, innermost last, and whether each was activated
    // again meanwhile.
    struct Activating {
        const Form* form;
        bool again;
    };
    std::vector<Activating> m_activating;
    std::weak_ptr<Control> m_focus;
    int m_screen_pointer = vbDefault;
    gfx::Color m_desktop_color = gfx::Rgb(0, 0, 0);
    bool m_in_paint = false;
};

// Shorthands for the program's code.
inline int DoEvents() { return Application::Get().DoEvents(); }
inline double TimerSeconds() { return Application::Get().GetClock().SecondsSinceMidnight(); }

}  // namespace vek::forms
