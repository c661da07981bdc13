// The event loop, the forms' order and activation, and the glue to the backend.
#include "platform/forms/Application.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <thread>

#include "platform/display/HeadlessBackend.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/EscapedErrors.h"
#include "platform/forms/Form.h"
#include "platform/forms/TerminationSignals.h"
#include "platform/forms/Timer.h"
#include "platform/forms/detail/Compositor.h"
#include "platform/forms/detail/HeldInput.h"
#include "platform/forms/detail/InputRouter.h"
#include "platform/forms/detail/Painter.h"
#include "platform/forms/detail/ScreenHistory.h"
#include "platform/forms/detail/TimerQueue.h"

namespace vek::forms {
namespace {

// The holder itself is never destroyed: windows kept in static storage go after main
// returns, and their controls still reach the application as they go.
std::unique_ptr<Application>& Instance() {
    static auto* app = new std::unique_ptr<Application>();
    return *app;
}

// Guards the holder against the threads that post to it (PostIfRunning): only the UI
// thread changes it, under this lock; never freed, as the holder.
std::mutex& InstanceMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

// Takes the application out of the holder under the lock; it is destroyed by the caller,
// outside the lock, since what its destruction runs may post.
std::unique_ptr<Application> TakeInstance() {
    std::lock_guard lock(InstanceMutex());
    return std::move(Instance());
}

bool Inside(const Control& ancestor, const Control* c) {
    for (; c; c = c->Parent()) {
        if (c == &ancestor) return true;
    }
    return false;
}

Control* DeepestAt(Control& c, gfx::Point local, bool windowed_only) {
    int inset = c.ClientInset();
    gfx::Point inner{local.x - inset, local.y - inset};
    std::vector<Control*> order = detail::PaintOrder(c);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Control* child = *it;
        if (!child->Visible() || !child->ReceivesMouse() || !child->Enabled()) continue;
        if (windowed_only && !child->IsWindowed()) continue;
        if (!child->Bounds().Contains(inner)) continue;
        return DeepestAt(*child, {inner.x - child->Bounds().left, inner.y - child->Bounds().top}, windowed_only);
    }
    return &c;
}

// `control` in its top-level window.
detail::InputAim AimAtControl(Control* control) {
    if (!control) return {};
    return detail::AimAt(dynamic_cast<const Form*>(control->Root()), control);
}

// When the window under the point of pointer event `event` is not the one the user saw there
// as it was made (by its time on the program's clock, which the display's own time of it sets):
// the window and control it was made on, which take it only while still loaded, shown and
// under the point; else nothing, and it goes where the screen sends it.
std::optional<detail::InputAim> MadeOnAnotherWindow(const Application& app, const detail::ScreenHistory& screens,
                                                    const display::InputEvent& event) {
    if (!event.made_ms) return std::nullopt;
    std::optional<detail::InputAim> then = screens.WindowAt(event.pos, *event.made_ms);
    if (!then) return std::nullopt;
    Control* now = app.ControlAt(event.pos);
    Form* then_form = then->LiveForm();
    if (now ? now->Root() == then_form : then->form.expired()) return std::nullopt;
    if (!then_form) return then;  // gone, hidden or loaded anew: the event goes nowhere
    const gfx::Rect r = then_form->Bounds();
    return AimAtControl(DeepestAt(*then_form, {event.pos.x - r.left, event.pos.y - r.top}, false));
}

// `event`, read now and not held, on its way to the router. A new press or a turn of the
// wheel goes only where it was made (MadeOnAnotherWindow); what follows a press under way
// (its moves, its release, another button) goes with that press, wherever it went.
detail::PendingInput ReadNow(const Application& app, const detail::ScreenHistory& screens,
                             display::InputEvent event) {
    using T = display::InputEvent::Type;
    const bool starts = (event.type == T::MouseDown && app.ButtonState() == 0) || event.type == T::MouseWheel;
    std::optional<detail::InputAim> aim = starts ? MadeOnAnotherWindow(app, screens, event) : std::nullopt;
    return detail::PendingInput{std::move(event), std::move(aim), app.NowMs()};
}

// The top-level windows have changed (shown, hidden, raised, lowered, moved): the screen joins
// its history once it is presented.
void RecordScreen(const Application& app, const detail::Compositor& compositor, detail::ScreenHistory& screens) {
    detail::ScreenShown shown = compositor.Shown(app.ZOrder());
    std::vector<detail::ScreenWindow> windows;
    for (Form* f : shown.forms) windows.push_back({detail::AimAt(f), f->Bounds()});
    screens.Changed(std::move(windows), std::move(shown.held));
}

}  // namespace

void Application::Initialize(std::unique_ptr<display::Backend> backend, std::unique_ptr<Clock> clock) {
    TakeInstance().reset();
    ForgetTerminationRequest();
    std::unique_ptr<Application> app(new Application(std::move(backend), std::move(clock)));
    std::lock_guard lock(InstanceMutex());
    Instance() = std::move(app);
}

Application& Application::Get() {
    if (!Instance()) Initialize(display::MakeHeadlessBackend({1024, 768}), std::make_unique<RealClock>());
    return *Instance();
}

bool Application::IsInitialized() { return Instance() != nullptr; }

void Application::Shutdown() {
    if (!Instance()) return;
    // Forms hold controls that call back into the application as they go; drop them
    // while it still exists.
    std::vector<std::shared_ptr<Form>> forms = Instance()->m_forms;
    Instance()->m_forms.clear();
    Instance()->m_zorder.clear();
    // Embedded forms first leave their hosts, then every form forgets its window: one that
    // outlives the application (a default instance) is not left loaded for the next.
    for (const auto& form : forms) {
        if (!form->IsTopLevel()) form->ForgetWindow();
    }
    for (const auto& form : forms) form->ForgetWindow();
    forms.clear();
    // What unloads released goes while the application its destructors reach is there.
    Instance()->FreeReleasedNow();
    TakeInstance().reset();
    SetEscapedErrorHandler({});
    // An application made next in this process starts from windows as a fresh run has them.
    RenewDefaultInstances();
}

Application::Application(std::unique_ptr<display::Backend> backend, std::unique_ptr<Clock> clock)
    : m_backend(std::move(backend)),
      m_clock(std::move(clock)),
      m_timers(std::make_unique<detail::TimerQueue>()),
      m_compositor(std::make_unique<detail::Compositor>(*m_backend, m_backend->ScreenSize())),
      m_input(std::make_unique<detail::InputRouter>(*this)),
      m_held_input(std::make_unique<detail::HeldInput>()) {
    // Input is timed when the user made it, on the clock the loop runs by.
    m_backend->SetTimeSource([clock = m_clock.get()] { return clock->NowMs(); });
}

Application::~Application() = default;

gfx::Size Application::ScreenSize() const { return m_backend->ScreenSize(); }

// ---- The loop ----

int Application::DoEvents() {
    PumpOnce();
    return static_cast<int>(m_forms.size());
}

namespace {

// One more pass of the loop on the stack while it lives.
class LoopPass {
public:
    explicit LoopPass(int& depth) : m_depth(depth) { ++m_depth; }
    ~LoopPass() { --m_depth; }
    LoopPass(const LoopPass&) = delete;
    LoopPass& operator=(const LoopPass&) = delete;

private:
    int& m_depth;
};

// The level what runs now posts at, while it lives.
class RunsAtLevel {
public:
    RunsAtLevel(std::optional<int>& current, int level) : m_current(current), m_before(current) { current = level; }
    ~RunsAtLevel() { m_current = m_before; }
    RunsAtLevel(const RunsAtLevel&) = delete;
    RunsAtLevel& operator=(const RunsAtLevel&) = delete;

private:
    std::optional<int>& m_current;
    std::optional<int> m_before;
};

}  // namespace

bool Application::PumpOnce() {
    const LoopPass pass(m_pump_depth);
    bool did = EndOnTermination();
    while (auto input = NextInput()) {
        const RunsAtLevel level(m_context_level, ModalDepth());
        RunGuarded([&] { HandleInput(*input); });
        did = true;
    }
    did = RunPosted() || did;
    did = FireDueTimers() || did;
    RunGuarded([&] { PaintNow(); });
    return did;
}

bool Application::EndOnTermination() {
    if (m_termination_handled || !TerminationRequested()) return false;
    m_termination_handled = true;
    // The signal's thread is ending the process already: nothing of the program's runs beside it.
    if (!LoopTakesTheEnd()) {
        for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
    if (!m_termination_handler) {
        Quit();
        return true;
    }
    RunGuarded(m_termination_handler);
    return true;
}

bool Application::RunPosted() {
    {
        // Other threads' work joins the queue here, in the order it came.
        std::lock_guard lock(m_cross_mutex);
        while (!m_cross_posted.empty()) {
            m_posted.push_back({std::move(m_cross_posted.front()), 0, true});
            m_cross_posted.pop_front();
        }
    }
    // Only what was posted before this pass: work that posts more waits for the next. What a
    // question keeps waiting stays at the front, in its order.
    bool did = false;
    std::size_t budget = m_posted.size();
    std::size_t waiting = 0;
    for (; budget > 0 && m_posted.size() > waiting; --budget) {
        auto it = m_posted.begin() + static_cast<std::ptrdiff_t>(waiting);
        if (!it->any_level && it->level < HoldingLevel()) {
            ++waiting;
            continue;
        }
        PostedWork posted = std::move(*it);
        m_posted.erase(it);
        // Another thread's work belongs to no window: what it posts waits for every question.
        const RunsAtLevel level(m_context_level, posted.any_level ? 0 : posted.level);
        RunGuarded(posted.work);
        did = true;
    }
    return did;
}

bool Application::FireDueTimers() {
    bool did = false;
    std::int64_t now = m_clock->NowMs();
    for (const auto& due : m_timers->CollectDue(now)) {
        Timer* timer = due.timer;
        auto current = m_timers->DueOf(timer);
        if (!current || *current != due.due) continue;  // stopped or restarted meanwhile
        // A timer a question keeps waiting stays due, and fires once the question is answered.
        if (!MayFire(*timer)) continue;
        // The next period counts from this one; a late real clock skips missed ones.
        std::int64_t next = due.due + timer->Interval();
        if (next <= now) next = now + timer->Interval();
        m_timers->Schedule(timer, next);
        if (!timer->IsRunning()) {
            const RunsAtLevel level(m_context_level, LevelOf(*timer));
            RunGuarded([&] { timer->Fire(); });
            did = true;
        }
    }
    return did;
}

bool Application::MayFire(const Timer& timer) const {
    return timer.RunsUnderAQuestion() || LevelOf(timer) >= HoldingLevel(&timer);
}

std::optional<std::int64_t> Application::NextTimerDue() const {
    if (HoldingLevel() == 0) return m_timers->NextDue();
    return m_timers->NextDue([this](const Timer& timer) { return MayFire(timer); });
}

int Application::QuestionLevel() const {
    for (std::size_t i = m_modal_stack.size(); i-- > 0;) {
        if (m_modal_stack[i]->IsQuestion()) return static_cast<int>(i) + 1;
    }
    return 0;
}

int Application::HoldingLevel(const Timer* timer) const {
    for (std::size_t i = m_modal_stack.size(); i-- > 0;) {
        const Form& form = *m_modal_stack[i];
        if (form.HoldsWorkBelow() && !(timer && form.LetsThrough(*timer))) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

int Application::LevelOf(const Control& control) {
    const auto* form = dynamic_cast<const Form*>(const_cast<Control&>(control).Root());
    return form ? form->ModalLevel() : 0;
}

void Application::RaiseFor(const Control& control, std::function<void()> event) {
    if (!event) return;
    if (!UnderAQuestion(control)) {
        event();
        return;
    }
    m_posted.push_back({[target = const_cast<Control&>(control).weak_from_this(), event = std::move(event)] {
                            std::shared_ptr<Control> alive = target.lock();
                            if (alive && !alive->Released()) event();
                        },
                        LevelOf(control), false});
}

std::optional<detail::PendingInput> Application::NextInput() {
    // Once per event: a handler may end the hold (its modal form gone) or begin one.
    for (;;) {
        if (HeldInputFreeAt(m_pump_depth)) return m_held_input->Pop();
        std::optional<display::InputEvent> event = m_backend->PollEvent();
        if (!event) return std::nullopt;
        if (!HoldsInputAt(m_pump_depth)) return ReadNow(*this, m_input->Screens(), std::move(*event));
        Hold(std::move(*event), m_pump_depth);
    }
}

void Application::Hold(display::InputEvent event, int pass_depth) {
    detail::InputAim aim = AimOf(event);
    const Form* over = WindowOverThePass(pass_depth);
    using T = display::InputEvent::Type;
    if (over && (event.type == T::KeyDown || event.type == T::KeyUp || event.type == T::Text)) {
        // The windows the work activates meanwhile are none the reader chose: the keys are for
        // the one the reader was using as the wait window came.
        if (const auto* before = dynamic_cast<const Form*>(over->m_active_as_shown.lock().get())) {
            aim = detail::AimAt(before);
        }
    }
    detail::PointerHeld router;
    router.buttons = m_input->Buttons();
    if (Control* capture = m_input->Capture()) router.capture = AimAtControl(capture);
    m_held_input->Push(std::move(event), std::move(aim), router, NowMs());
    // Made while the wait window was up: it waits for the work it covers to end, which a pass
    // of the loop that work was called from tells (the outermost loop for work called outside
    // any pass), though the work may take the window down and show it again meanwhile.
    if (over) {
        m_held_input->HoldUntil({std::max(over->m_shown_pump_depth, 1), over->ModalLevel()});
    }
}


std::size_t Application::HeldInputCount() const { return m_held_input->Size(); }

detail::InputAim Application::AimOf(const display::InputEvent& event) const {
    using T = display::InputEvent::Type;
    switch (event.type) {
        case T::MouseMove:
        case T::MouseDown:
        case T::MouseUp:
        case T::MouseWheel: {
            std::optional<detail::InputAim> then = MadeOnAnotherWindow(*this, m_input->Screens(), event);
            return then ? *then : AimAtControl(ControlAt(event.pos));
        }
        case T::KeyDown:
        case T::KeyUp:
        case T::Text: return KeyAim();
        default: return {};
    }
}

detail::InputAim Application::KeyAim() const {
    detail::InputAim aim = detail::AimAt(ActiveForm());
    // Walking down the modal levels: a form that holds the input is one the user does not
    // see, so the keys go to the form that was active as it came.
    for (std::size_t i = m_modal_stack.size(); i-- > 0;) {
        const Form* form = aim.LiveForm();
        if (!form || !form->HoldsInputWhileModal()) break;
        if (m_modal_stack[i] == form) aim = m_modal_key_aims[i];
    }
    // The wait window takes no keys: they are for the window the reader was using as it came.
    if (const Form* form = aim.LiveForm(); form && form->HoldsInputWhileUp()) {
        aim = detail::AimAt(dynamic_cast<const Form*>(form->m_active_as_shown.lock().get()));
    }
    return aim;
}

bool Application::InputHeld() const { return HoldsInputAt(m_pump_depth + 1); }

const Form* Application::WindowOverThePass(int pass_depth) const {
    for (const Form* f : m_zorder) {
        if (f->HoldsInputWhileUp() && f->Visible() && pass_depth > f->m_shown_pump_depth) return f;
    }
    return nullptr;
}

bool Application::HoldsInputAt(int pass_depth) const {
    const Form* top = TopModalForm();
    if (top != nullptr && top->HoldsInputWhileModal()) return true;
    // A box shown over the wait window (a modal form of a deeper level) takes the new input.
    if (const Form* over = WindowOverThePass(pass_depth)) return ModalDepth() <= over->ModalLevel();
    // New input waits behind what waits for the work the wait window covered to end.
    const std::optional<detail::HeldInput::Until>& until = m_held_input->HeldUntil();
    return until && pass_depth > until->depth && ModalDepth() <= until->level;
}

bool Application::HeldInputFreeAt(int pass_depth) const {
    // A form shown over the one that holds (a box a pass raised) takes the user's new input;
    // what waited was meant for the forms below them both.
    if (m_held_input->Empty() || WindowOverThePass(pass_depth)) return false;
    const std::optional<detail::HeldInput::Until>& until = m_held_input->HeldUntil();
    if (until && pass_depth > until->depth) return false;
    return std::none_of(m_modal_stack.begin(), m_modal_stack.end(),
                        [](const Form* f) { return f->HoldsInputWhileModal(); });
}

void Application::Idle() {
    // Input that waited for a hold now ended, or a termination signal came: the next pass
    // handles it.
    if (HeldInputFreeAt(m_pump_depth + 1)) return;
    if (!m_termination_handled && TerminationRequested()) return;
    {
        // Posted by another thread since the last pump: handle it before waiting.
        std::lock_guard lock(m_cross_mutex);
        if (!m_cross_posted.empty()) return;
    }
    if (m_idle_hook && m_idle_hook()) return;
    std::optional<std::int64_t> next = NextTimerDue();
    std::int64_t now = m_clock->NowMs();
    if (m_clock->IsVirtual()) {
        if (next) {
            AdvanceClock(std::max<std::int64_t>(*next - now, 0));
            return;
        }
        if (m_backend->IsHeadless()) {
            std::fprintf(stderr, "vek2002: the event loop waits for input that cannot come (no display, no timer)\n");
            std::abort();
        }
        WaitInput(50);
        return;
    }
    int timeout = 100;
    if (next) timeout = static_cast<int>(std::clamp<std::int64_t>(*next - now, 0, 100));
    if (m_backend->IsHeadless()) {
        if (!next) {
            std::fprintf(stderr, "vek2002: the event loop waits for input that cannot come (no display, no timer)\n");
            std::abort();
        }
        // Nothing can be typed: sleep until the timer, unless another thread posts first.
        const int until_timer = static_cast<int>(std::clamp<std::int64_t>(*next - now, 0, 60000));
        if (auto* headless = dynamic_cast<display::HeadlessBackend*>(m_backend.get())) {
            headless->WaitForWake(until_timer);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
        }
        return;
    }
    WaitInput(timeout);
}

bool Application::WaitInput(int timeout_ms) {
    const LoopPass pass(m_pump_depth);
    std::optional<detail::PendingInput> input;
    if (HeldInputFreeAt(m_pump_depth)) {
        // What waited comes first.
        input = m_held_input->Pop();
    } else {
        std::optional<display::InputEvent> event = m_backend->WaitEvent(timeout_ms);
        if (!event) return false;
        if (HoldsInputAt(m_pump_depth)) {
            Hold(std::move(*event), m_pump_depth);
            return true;
        }
        input = ReadNow(*this, m_input->Screens(), std::move(*event));
    }
    const RunsAtLevel level(m_context_level, ModalDepth());
    RunGuarded([&] { HandleInput(*input); });
    return true;
}

void Application::Run() {
    while (!m_quit && !m_forms.empty()) {
        const bool did = PumpOnce();
        FreeReleasedAtTop();
        if (did) continue;
        if (m_clock->IsVirtual() && m_backend->IsHeadless() && !m_idle_hook && !NextTimerDue()) return;
        Idle();
        FreeReleasedAtTop();
    }
    FreeReleasedAtTop();
}

void Application::ReleaseControl(std::shared_ptr<Control> control) {
    if (!control) return;
    control->DetachTree();
    control->m_parent = nullptr;
    ControlRemoved(*control);
    FreeLater(std::move(control));
}

void Application::FreeLater(std::shared_ptr<Control> object) {
    if (object) m_released.push_back(std::move(object));
}

void Application::FreeReleasedAtTop() {
    if (m_pump_depth == 0 && m_modal_stack.empty()) FreeReleasedNow();
}

void Application::FreeReleasedNow() {
    // A destructor may release more (a form that owned another window): until none is left.
    while (!m_released.empty()) {
        std::vector<std::shared_ptr<Control>> batch = std::move(m_released);
        m_released.clear();
        batch.clear();
    }
}

int Application::RunModal(Form& form) {
    std::shared_ptr<Control> keep = form.shared_from_this();
    m_modal_key_aims.push_back(KeyAim());
    m_modal_stack.push_back(&form);
    m_modal_serials.push_back(m_next_modal_serial++);
    // Opened by a held event: what was made after it is read in this form's loop, under its
    // hold, as it would have been had the reader's input been read at once; it does not wait
    // for the form to go (a second click that asked the same question would ask it again). A
    // form that holds the input itself (the pumps' guard) keeps it waiting, as ever.
    if (m_held_in_hand == m_pump_depth && !form.HoldsInputWhileModal() && !m_held_input->Empty()) {
        m_held_input->ReadUnder({m_pump_depth + 1, ModalDepth()});
    }
    struct Pop {
        Application& app;
        Form* form;
        ~Pop() {
            auto it = std::find(app.m_modal_stack.begin(), app.m_modal_stack.end(), form);
            if (it == app.m_modal_stack.end()) return;
            const auto level = it - app.m_modal_stack.begin();
            app.m_modal_serials.erase(app.m_modal_serials.begin() + level);
            app.m_modal_key_aims.erase(app.m_modal_key_aims.begin() + level);
            app.m_modal_stack.erase(it);
            app.LevelEnded(static_cast<int>(level) + 1);
        }
    } pop{*this, &form};
    form.ShowCore(true);
    while (form.IsLoaded() && form.Visible() && !m_quit) {
        if (!PumpOnce()) Idle();
    }
    return form.ModalResult();
}

void Application::LevelEnded(int level) {
    for (const auto& form : m_forms) {
        if (!form->IsModal() && form->ModalLevel() >= level) form->SetModalLevel(level - 1);
    }
    for (PostedWork& posted : m_posted) {
        if (!posted.any_level && posted.level >= level) posted.level = level - 1;
    }
}

Form* Application::TopModalForm() const { return m_modal_stack.empty() ? nullptr : m_modal_stack.back(); }

void Application::Post(std::function<void()> work) { m_posted.push_back({std::move(work), LevelOfWhatRuns(), false}); }

void Application::PostFromAnyThread(std::function<void()> work) {
    {
        std::lock_guard lock(m_cross_mutex);
        m_cross_posted.push_back(std::move(work));
    }
    m_backend->Wake();
}

void Application::WakeIfRunning() {
    std::lock_guard lock(InstanceMutex());
    if (Instance()) Instance()->m_backend->Wake();
}

void Application::PostIfRunning(const Application* app, std::function<void()> work) {
    std::lock_guard lock(InstanceMutex());
    if (app && Instance().get() == app) Instance()->PostFromAnyThread(std::move(work));
}

void Application::AdvanceClock(std::int64_t ms) {
    auto* clock = dynamic_cast<VirtualClock*>(m_clock.get());
    if (!clock) return;
    std::int64_t target = clock->NowMs() + std::max<std::int64_t>(ms, 0);
    for (;;) {
        std::optional<std::int64_t> next = NextTimerDue();
        if (!next || *next > target) break;
        if (*next > clock->NowMs()) clock->SetNowMs(*next);
        PumpOnce();
        if (m_settle_hook) m_settle_hook();
    }
    clock->SetNowMs(std::max(target, clock->NowMs()));
    PumpOnce();
    if (m_settle_hook) m_settle_hook();
}

void Application::Sleep(int ms) {
    if (auto* clock = dynamic_cast<VirtualClock*>(m_clock.get())) {
        clock->SetNowMs(clock->NowMs() + std::max(ms, 0));
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(ms, 0)));
}

void Application::HandleInput(const display::InputEvent& event) {
    HandleInput(detail::PendingInput{event, std::nullopt, 0});
}

void Application::HandleInput(const detail::PendingInput& input) {
    // A modal form that a held event opens reads what waits after it (RunModal): the event is
    // in hand at the depth of the pass that reads it, its handlers' own passes are deeper.
    struct InHand {
        std::optional<int>& held;
        std::optional<int> before;
        ~InHand() { held = before; }
    } in_hand{m_held_in_hand, m_held_in_hand};
    m_held_in_hand = input.held ? std::optional<int>(m_pump_depth) : std::nullopt;
    const display::InputEvent& event = input.event;
    using T = display::InputEvent::Type;
    if (event.type == T::Quit) {
        // A close made while a question waits is dropped: the windows under the question take
        // no input, the program's window among them, and only the reader's own answer ends
        // the question. The reader closes the window again once it is answered.
        if (QuestionLevel() > 0) return;
        if (m_close_handler) {
            m_close_handler();
            return;
        }
        std::vector<std::shared_ptr<Form>> forms = m_forms;
        for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
            if (!(*it)->Unload(vbFormControlMenu)) return;
        }
        return;
    }
    if (event.type == T::Expose) {
        m_compositor->Invalidate({0, 0, ScreenSize().cx, ScreenSize().cy});
        return;
    }
    if (event.type == T::MouseDown || event.type == T::KeyDown || event.type == T::Text) m_activated_by_press.reset();
    m_input->Handle(input);
}

// ---- Forms ----

Form* Application::FindForm(std::string_view name) const {
    for (const auto& f : m_forms) {
        if (SameName(f->Name(), name)) return f.get();
    }
    return nullptr;
}

Form* Application::ActiveForm() const {
    auto form = std::dynamic_pointer_cast<Form>(m_active_form.lock());
    if (!form || !form->IsLoaded() || !form->Visible()) return nullptr;
    return form.get();
}

std::vector<Form*> Application::ZOrder() const {
    std::vector<Form*> visible;
    for (Form* f : m_zorder) {
        if (f->Visible() && f->WindowState() != 1) visible.push_back(f);
    }
    return visible;
}

bool Application::AcceptsInput(const Form& form) const { return AcceptsInputAtDepth(form, m_modal_stack.size()); }

bool Application::AcceptsInputAtDepth(const Form& form, std::size_t depth) const {
    const Control* root = const_cast<Form&>(form).Root();
    auto* top = dynamic_cast<const Form*>(root);
    if (!top || !top->IsLoaded() || !form.IsEnabledInTree()) return false;
    return top->ModalLevel() >= static_cast<int>(depth);
}

void Application::FormLoaded(const std::shared_ptr<Form>& form) {
    if (std::find(m_forms.begin(), m_forms.end(), form) == m_forms.end()) m_forms.push_back(form);
    TopLevelChanged(*form);
}

namespace {
// Takes `form` out of the order of use, and the windows gone.
void LeaveTheOrderOfUse(std::vector<std::weak_ptr<Control>>& used, const Form& form) {
    std::erase_if(used, [&](const std::weak_ptr<Control>& u) {
        const std::shared_ptr<Control> c = u.lock();
        return !c || c.get() == &form;
    });
}
}  // namespace

void Application::FormUnloaded(Form& form) {
    m_paint_failures_reported.erase(&form);
    m_compositor->Forget(form);
    // Its window is gone: the form loaded again is another window, whose activation is not
    // one that waits for the handler still running for this one.
    for (Activating& a : m_activating) {
        if (a.form == &form) a.form = nullptr;
    }
    m_zorder.erase(std::remove(m_zorder.begin(), m_zorder.end(), &form), m_zorder.end());
    LeaveTheOrderOfUse(m_used, form);
    // The collection may hold the last reference to the form, whose code may still be on
    // the stack below this unload: it waits for the outermost level.
    auto it = std::find_if(m_forms.begin(), m_forms.end(), [&](const auto& f) { return f.get() == &form; });
    if (it == m_forms.end()) return;
    FreeLater(*it);
    m_forms.erase(it);
}

void Application::TopLevelChanged(Form& form) {
    auto it = std::find(m_zorder.begin(), m_zorder.end(), &form);
    bool listed = it != m_zorder.end();
    bool should = form.IsLoaded() && form.IsTopLevel();
    if (listed && !should) m_zorder.erase(it);
    if (!listed && should) {
        m_zorder.push_back(&form);
        NormalizeZOrder();
    }
}

void Application::NormalizeZOrder() {
    // An owned form sits above its owner. The forms found below their owner go just above
    // it, the highest first, so that the forms an owner takes along keep their order among
    // themselves: raising the main window must not put a window the user brought up last
    // under another one it owns. A form may move again when its owner moves above its own
    // owner; the bound on passes only guards against an owner cycle.
    for (std::size_t pass = 0; pass < m_zorder.size() * m_zorder.size() + 1; ++pass) {
        bool moved = false;
        for (std::size_t i = m_zorder.size(); i-- > 0 && !moved;) {
            Form* owner = m_zorder[i]->Owner();
            if (!owner) continue;
            auto o = std::find(m_zorder.begin(), m_zorder.end(), owner);
            if (o == m_zorder.end()) continue;
            std::size_t j = static_cast<std::size_t>(o - m_zorder.begin());
            if (j > i) {
                Form* f = m_zorder[i];
                m_zorder.erase(m_zorder.begin() + static_cast<std::ptrdiff_t>(i));
                m_zorder.insert(m_zorder.begin() + static_cast<std::ptrdiff_t>(j), f);
                moved = true;
            }
        }
        if (!moved) break;
    }
    // A form counts as floating, modal or always on top with the form that owns it.
    auto by_chain = [](Form* f, bool (Form::*flag)() const) {
        for (Form* c = f; c; c = c->Owner()) {
            if ((c->*flag)()) return true;
        }
        return false;
    };
    // Floating forms above the others, in their order, but under the lowest form that waits
    // in a modal loop, so that a box waiting for an answer is never covered.
    std::vector<Form*> floating;
    for (Form* f : m_zorder) {
        if (by_chain(f, &Form::Floating) && !by_chain(f, &Form::IsModal)) floating.push_back(f);
    }
    if (!floating.empty()) {
        std::erase_if(m_zorder, [&](Form* f) { return std::find(floating.begin(), floating.end(), f) != floating.end(); });
        const auto modal = std::find_if(m_zorder.begin(), m_zorder.end(), [&](Form* f) { return by_chain(f, &Form::IsModal); });
        m_zorder.insert(modal, floating.begin(), floating.end());
    }
    // Always-on-top forms above every other one (an owned form of one rises with it).
    std::stable_partition(m_zorder.begin(), m_zorder.end(), [&](Form* f) { return !by_chain(f, &Form::TopMost); });
    // A question waiting stays above every window of a lower level, however that one came up
    // (always on top, or shown from below the question): nothing covers it.
    for (std::size_t i = 0; i < m_modal_stack.size(); ++i) {
        Form* question = m_modal_stack[i];
        if (!question->IsQuestion()) continue;
        const int level = static_cast<int>(i) + 1;
        const auto q = std::find(m_zorder.begin(), m_zorder.end(), question);
        if (q == m_zorder.end()) continue;
        std::vector<Form*> lower;
        std::copy_if(q + 1, m_zorder.end(), std::back_inserter(lower), [&](Form* f) { return f->ModalLevel() < level; });
        if (lower.empty()) continue;
        std::erase_if(m_zorder, [&](Form* f) { return std::find(lower.begin(), lower.end(), f) != lower.end(); });
        m_zorder.insert(std::find(m_zorder.begin(), m_zorder.end(), question), lower.begin(), lower.end());
    }
}

void Application::BringToFront(Form& form) {
    auto it = std::find(m_zorder.begin(), m_zorder.end(), &form);
    if (it == m_zorder.end()) return;
    std::vector<Form*> before = m_zorder;
    m_zorder.erase(it);
    m_zorder.push_back(&form);
    NormalizeZOrder();
    if (before != m_zorder) {
        form.CameForward();
        BroughtForward(form);
        for (Form* f : m_zorder) {
            if (f->Visible()) InvalidateScreen(f->Bounds());
        }
    }
    InvalidateScreen(form.Bounds());
    RecordScreen(*this, *m_compositor, m_input->Screens());
    m_input->RefreshHover();
}

void Application::SendToBack(Form& form) {
    auto it = std::find(m_zorder.begin(), m_zorder.end(), &form);
    if (it == m_zorder.end()) return;
    m_zorder.erase(it);
    m_zorder.insert(m_zorder.begin(), &form);
    NormalizeZOrder();
    InvalidateScreen(form.Bounds());
    RecordScreen(*this, *m_compositor, m_input->Screens());
    m_input->RefreshHover();
}

void Application::FormShowing() {
    // The window that comes holds its area on the screen until it is drawn whole, while the
    // windows under it may go: what they presented straight from their own pixels goes into the
    // screen's picture first.
    m_compositor->Screen(m_compositor->Shown(ZOrder()), m_desktop_color);
    while (std::optional<display::InputEvent> event = m_backend->PollEvent()) Hold(std::move(*event), m_pump_depth + 1);
}

void Application::FormShown(Form& form, bool activate) {
    m_compositor->Showing(form, form.m_shown_serial);
    BringToFront(form);
    InvalidateScreen(form.Bounds());
    // A window shown from below a question waiting does not take the keys from it.
    if (activate && form.ModalLevel() >= QuestionLevel()) {
        // The window the reader's press activated only asked for this one (the wait window and
        // the pumps' guard on the way are none the reader uses): the window used before that
        // press stays the one the reader was using.
        if (!NeverUsed(form)) {
            const Form* pressed = dynamic_cast<const Form*>(m_activated_by_press.lock().get());
            m_activated_by_press.reset();
            const auto at = std::find_if(m_used.begin(), m_used.end(),
                                         [&](const std::weak_ptr<Control>& u) { return u.lock().get() == pressed; });
            if (pressed && pressed != &form && at != m_used.end() && at + 1 != m_used.end()) std::iter_swap(at, at + 1);
        }
        Activate(form);
        // Brought up active by a held event: the keys held behind that event reach it, as they
        // would have, read at once.
        if (ActiveFormRaw() == &form && m_held_in_hand == m_pump_depth) m_held_input->KeysFollowTheActivation();
    }
    m_input->RefreshHover();
    UpdateCursor();
}

void Application::FormHidden(Form& form) {
    m_compositor->Forget(form);
    InvalidateScreen(form.Bounds());
    RecordScreen(*this, *m_compositor, m_input->Screens());
    m_input->Forget(form);
    if (ActiveFormRaw() == &form) ActivateNextAfter(form);
    m_input->RefreshHover();
    UpdateCursor();
}

Form* Application::ActiveFormRaw() const {
    return dynamic_cast<Form*>(m_active_form.lock().get());
}

void Application::FormMovedOrResized(Form& form, const gfx::Rect& old_screen_rect) {
    if (!form.IsLoaded() || !form.Visible() || !form.IsTopLevel()) return;
    InvalidateScreen(old_screen_rect);
    InvalidateScreen(form.Bounds());
    RecordScreen(*this, *m_compositor, m_input->Screens());
}

Form* Application::AwaitedBy(const Form& form) const {
    if (form.Enabled()) return nullptr;
    for (auto it = m_zorder.rbegin(); it != m_zorder.rend(); ++it) {
        Form* f = *it;
        if (f == &form || !f->Visible() || f->WindowState() == 1 || !f->Enabled() || !f->TakesActivation()) continue;
        for (const Form* o = f->Owner(); o; o = o->Owner()) {
            if (o == &form) return f;
        }
    }
    return nullptr;
}

void Application::Activate(Form& form) {
    if (!form.TakesActivation()) return;
    // The end a termination signal asked for runs no window's code on the way: a window that
    // comes to the top as the others unload is only marked active, no handler or focus event
    // runs (an activation may read from a disc that no longer answers).
    if (m_termination_handled) {
        m_active_form = form.weak_from_this();
        Used(form);
        BringToFront(form);
        return;
    }
    // A window disabled while a window it owns is up waits for that one (a box it showed and
    // then disabled itself for): it comes forward with that window, which keeps the activation.
    if (Form* awaited = AwaitedBy(form)) {
        BringToFront(form);
        if (ActiveFormRaw() != awaited) Activate(*awaited);
        return;
    }
    Form* old = ActiveFormRaw();
    if (old == &form) {
        BringToFront(form);
        return;
    }
    std::shared_ptr<Control> keep = form.shared_from_this();
    std::shared_ptr<Control> keep_old = old ? old->weak_from_this().lock() : nullptr;
    m_active_form = form.weak_from_this();
    Used(form);
    BringToFront(form);
    if (std::shared_ptr<Control> focus = m_focus.lock()) {
        m_focus.reset();
        ControlEvent lost;
        lost.type = ControlEvent::Type::LostFocus;
        focus->Dispatch(lost);
    }
    if (old && old->IsLoaded() && !old->IsUnloading() && old->Deactivate) old->Deactivate();
    if (ActiveFormRaw() != &form) return;  // a handler moved the activation on
    RunActivateHandler(form);
    if (ActiveFormRaw() != &form || m_focus.lock()) return;
    if (Control* target = OwnFocus(form)) {
        form.SetActiveControl(target);
        m_focus = target->weak_from_this();
        ControlEvent got;
        got.type = ControlEvent::Type::GotFocus;
        target->Dispatch(got);
        if (target->PaintsFocus()) target->Invalidate();
    }
}

void Application::RunActivateHandler(Form& form) {
    if (!form.Activate) return;
    // A handler that runs the loop (a pump, a wait window, a window it shows and hides) may
    // have its window activated again before it returns: that activation waits for it. The
    // form unloaded meanwhile and loaded again is another window, whose activation runs.
    const auto running = std::find_if(m_activating.begin(), m_activating.end(),
                                      [&](const Activating& a) { return a.form == &form; });
    if (running != m_activating.end()) {
        running->again = true;
        return;
    }
    m_activating.push_back({&form, false});
    struct Ended {
        std::vector<Activating>& activating;
        ~Ended() { activating.pop_back(); }
    } ended{m_activating};
    form.Activate();
    // The activation that waited runs once the form's first one has ended, if the form is
    // still the active one; any that came during it finds the form active at its end.
    const Activating& ended_run = m_activating.back();
    if (!ended_run.again || ended_run.form != &form || ActiveFormRaw() != &form || form.IsUnloading()) return;
    form.Activate();
}

void Application::ActivateByPress(Form& form) {
    Activate(form);
    if (ActiveFormRaw() == &form) m_activated_by_press = form.weak_from_this();
}

bool Application::NeverUsed(const Form& form) { return form.GivesActivationBack() || form.HoldsInputWhileModal(); }

void Application::Used(Form& form) {
    if (NeverUsed(form)) return;
    LeaveTheOrderOfUse(m_used, form);
    m_used.insert(m_used.begin(), form.weak_from_this());
}

void Application::BroughtForward(Form& form) {
    if (NeverUsed(form) || !form.TakesActivation()) return;
    if (std::none_of(m_used.begin(), m_used.end(), [&](const std::weak_ptr<Control>& u) { return u.lock().get() == &form; })) {
        m_used.insert(m_used.begin(), form.weak_from_this());
    }
    std::stable_partition(m_used.begin(), m_used.end(), [&](const std::weak_ptr<Control>& u) {
        for (const Form* f = dynamic_cast<const Form*>(u.lock().get()); f; f = f->Owner()) {
            if (f == &form) return true;
        }
        return false;
    });
}

bool Application::MayTakeTheKeys(const Form& f, const Form* leaving, std::size_t depth) const {
    return &f != leaving && f.IsLoaded() && f.IsTopLevel() && f.Visible() && f.WindowState() != 1 &&
           f.TakesActivation() && AcceptsInputAtDepth(f, depth);
}

Form* Application::TopmostTakingInput(const Form* leaving, std::size_t depth) const {
    for (auto it = m_zorder.rbegin(); it != m_zorder.rend(); ++it) {
        if (MayTakeTheKeys(**it, leaving, depth)) return *it;
    }
    return nullptr;
}

Form* Application::LastUsed(const Form* leaving, std::size_t depth) const {
    for (const std::weak_ptr<Control>& u : m_used) {
        auto* f = dynamic_cast<Form*>(u.lock().get());
        if (f && MayTakeTheKeys(*f, leaving, depth)) return f;
    }
    return nullptr;
}

Form* Application::WindowOnTop() const { return TopmostTakingInput(nullptr, m_modal_stack.size()); }

void Application::ActivateNextAfter(Form& leaving) {
    // A modal form that goes away gives the input back to the level below it.
    std::size_t depth = m_modal_stack.size();
    if (depth > 0 && m_modal_stack.back() == &leaving) --depth;
    // However the window goes (closed by the reader, at its movie's end, by a timer or the
    // deferred-unload queue), the reader's keys go back to the window the reader used last that
    // is still up, to the control that had them there: not to the leaving window's owner, which
    // may lie under the windows the reader was using (the main window owns nearly every window),
    // nor to a window on top the reader never used (one always on top) or that never takes the
    // activation (a tool tip). Only a window the reader never used gives the activation back
    // its own way: a modal one the reader neither sees nor answers (the pumps' guard, owned by
    // the window that was active) to its owner, and one that passed over the reader's work to
    // its owner or to the window active as it came, else to the window the work left on top.
    Form* next = nullptr;
    if (leaving.GivesActivationBack() || leaving.HoldsInputWhileModal()) {
        Form* owner = leaving.Owner();
        if (owner && owner->IsLoaded() && owner->Visible() && owner->IsTopLevel() &&
            AcceptsInputAtDepth(*owner, depth)) {
            next = owner;
        }
    }
    if (!next && leaving.GivesActivationBack()) next = ActiveBefore(leaving, depth);
    if (!next && !leaving.GivesActivationBack()) next = LastUsed(&leaving, depth);
    if (!next) next = TopmostTakingInput(&leaving, depth);
    if (next) {
        Activate(*next);
        return;
    }
    if (std::shared_ptr<Control> focus = m_focus.lock()) {
        m_focus.reset();
        ControlEvent lost;
        lost.type = ControlEvent::Type::LostFocus;
        focus->Dispatch(lost);
    }
    m_active_form.reset();
    if (leaving.IsLoaded() && !leaving.IsUnloading() && leaving.Deactivate) leaving.Deactivate();
}

Form* Application::ActiveBefore(const Form& leaving, std::size_t depth) const {
    auto* before = dynamic_cast<Form*>(leaving.m_active_as_shown.lock().get());
    if (!before || !MayTakeTheKeys(*before, &leaving, depth)) return nullptr;
    // A window that came on the screen after the leaving one and is still up is one the work
    // opened meanwhile, and one it brought forward over the window that was active is the one
    // it turned to: either keeps the top, and the activation goes as for any other window.
    const auto at = std::find(m_zorder.begin(), m_zorder.end(), before);
    for (auto it = m_zorder.begin(); it != m_zorder.end(); ++it) {
        const Form* f = *it;
        if (f == &leaving || !f->Visible() || !f->TakesActivation()) continue;
        if (f->m_shown_serial > leaving.m_shown_serial) return nullptr;
        if (it > at && f->WindowState() != 1 && f->m_forward_serial > leaving.m_shown_serial) return nullptr;
    }
    return before;
}

Control* Application::OwnFocus(Form& form) {
    Control* last = form.ActiveControl();
    if (last && last != &form && last->IsShown() && last->IsEnabledInTree() && Inside(form, last)) return last;
    Control* first = nullptr;
    form.ForEachControl([&](Control& c) {
        if (!first && c.CanTakeFocus()) first = &c;
    });
    // A form that had the focus itself keeps it while none of its controls may take it.
    if (!first && last == &form) return &form;
    return first;
}

void Application::SetFocusTo(Control& control) {
    std::shared_ptr<Control> keep = control.shared_from_this();
    auto* root = dynamic_cast<Form*>(control.Root());
    if (!root || !root->TakesActivation()) return;
    // A window given the focus passes it on to its own control, as the old toolkit does: the
    // keys then reach that control (the form itself sees them only through its key preview).
    // Only a window without a control that takes the focus keeps it itself.
    if (&control == root) {
        if (Control* own = OwnFocus(*root); own && own != root) {
            SetFocusTo(*own);
            return;
        }
    }
    if (ActiveFormRaw() != root) {
        // Activation restores the form's own focus; point it here first.
        if (Form* f = control.ParentForm(); f && f != &control) root->SetActiveControl(&control);
        Activate(*root);
        if (m_focus.lock().get() == &control) return;
    }
    std::shared_ptr<Control> old = m_focus.lock();
    if (old.get() == &control) return;
    m_focus = control.weak_from_this();
    root->SetActiveControl(&control);
    if (old) {
        ControlEvent lost;
        lost.type = ControlEvent::Type::LostFocus;
        old->Dispatch(lost);
        if (old->PaintsFocus()) old->Invalidate();
    }
    if (m_focus.lock().get() != &control) return;
    ControlEvent got;
    got.type = ControlEvent::Type::GotFocus;
    control.Dispatch(got);
    if (control.PaintsFocus()) control.Invalidate();
}

Control* Application::FocusedControl() const {
    Control* focus = m_focus.lock().get();
    if (!focus) return nullptr;
    Form* active = ActiveForm();
    if (!active || focus->Root() != active) return nullptr;
    return focus;
}

void Application::ControlRemoved(Control& control) {
    m_input->Forget(control);
    if (Inside(control, m_focus.lock().get())) m_focus.reset();
}

// ---- Pointer and keys ----

gfx::Point Application::PointerPos() const { return m_input->Pointer(); }
int Application::ButtonState() const { return m_input->Buttons(); }
bool Application::IsKeyDown(int key_code) const { return m_input->IsKeyDown(key_code); }
Control* Application::Capture() const { return m_input->Capture(); }
void Application::SetCapture(Control* control) { m_input->SetCapture(control); }

Control* Application::ControlAt(gfx::Point p) const {
    std::vector<Form*> z = ZOrder();
    for (auto it = z.rbegin(); it != z.rend(); ++it) {
        Form* f = *it;
        if (!f->Bounds().Contains(p)) continue;
        return DeepestAt(*f, {p.x - f->Bounds().left, p.y - f->Bounds().top}, false);
    }
    return nullptr;
}

Control* Application::WindowAt(gfx::Point p) const {
    std::vector<Form*> z = ZOrder();
    for (auto it = z.rbegin(); it != z.rend(); ++it) {
        Form* f = *it;
        if (!f->Bounds().Contains(p)) continue;
        if (!f->Enabled()) return nullptr;
        return DeepestAt(*f, {p.x - f->Bounds().left, p.y - f->Bounds().top}, true);
    }
    return nullptr;
}

// ---- Screen ----

void Application::SetScreenMousePointer(int pointer) {
    m_screen_pointer = pointer;
    UpdateCursor();
}

void Application::UpdateCursor() {
    int pointer = m_screen_pointer;
    const Control* source = nullptr;
    if (pointer == vbDefault) {
        source = m_input->Capture();
        if (!source) source = m_input->Hover();
        if (source) pointer = source->MousePointer();
    }
    display::CursorShape shape;
    switch (pointer) {
        case vbArrow: shape.kind = display::CursorKind::Arrow; break;
        case vbCrosshair: shape.kind = display::CursorKind::Cross; break;
        case vbIbeam: shape.kind = display::CursorKind::IBeam; break;
        case vbSizeNS: shape.kind = display::CursorKind::SizeNS; break;
        case vbSizeWE: shape.kind = display::CursorKind::SizeWE; break;
        case vbHourglass: shape.kind = display::CursorKind::Hourglass; break;
        case vbCustom:
            if (source && source->MouseIcon()) {
                shape.kind = display::CursorKind::Custom;
                shape.picture = source->MouseIcon();
                shape.hotspot = source->MouseIconHotspot();
            }
            break;
        default: break;
    }
    m_backend->SetCursor(shape);
}

const gfx::Bitmap& Application::ScreenBitmap() const {
    return m_compositor->Screen(m_compositor->Shown(ZOrder()), m_desktop_color);
}

void Application::PaintNow() {
    if (m_in_paint) return;
    m_in_paint = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_in_paint};
    // A window whose painting fails leaves the others painted and the screen composed;
    // the first failure goes on to the caller once the paint is over, so that a report
    // it leads to can paint its own window. A window's failure goes on once a load: one
    // that fails at every paint would otherwise raise a report at each paint, the next
    // over the one still on the screen.
    std::exception_ptr failure;
    std::vector<Form*> forms = m_zorder;
    bool drawn_whole = false;
    for (Form* f : forms) {
        if (!f->Visible() || f->RedrawLocked()) continue;
        try {
            f->PaintPending();
        } catch (...) {
            if (!failure && m_paint_failures_reported.insert(f).second) failure = std::current_exception();
        }
        // All it had to paint is painted (what failed included): it takes its place on the screen.
        if (f->IsLoaded() && f->Visible() && !m_compositor->DrawnSinceShown(*f)) {
            m_compositor->Drawn(*f);
            InvalidateScreen(f->Bounds());
            drawn_whole = true;
        }
    }
    if (drawn_whole) RecordScreen(*this, *m_compositor, m_input->Screens());
    m_compositor->Compose(m_compositor->Shown(ZOrder()), m_desktop_color);
    m_input->Screens().Presented(NowMs());
    if (failure) std::rethrow_exception(failure);
}

void Application::PaintNow(Form& form, const gfx::Rect& form_rect) {
    if (m_in_paint || !form.Visible() || form.RedrawLocked()) return;
    m_in_paint = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_in_paint};
    if (m_compositor->DrawnSinceShown(form)) {
        form.PaintPendingWithin(form_rect);
    } else {
        // A window not yet drawn whole since it came shows no part of itself alone: it is
        // drawn whole, and takes its place on the screen.
        form.PaintPending();
        m_compositor->Drawn(form);
        InvalidateScreen(form.Bounds());
        RecordScreen(*this, *m_compositor, m_input->Screens());
    }
    m_compositor->Compose(m_compositor->Shown(ZOrder()), m_desktop_color);
    m_input->Screens().Presented(NowMs());
}

void Application::LockWindowUpdate(Control* window) {
    for (Form* f : m_zorder) {
        if (f->RedrawLocked()) {
            f->SetRedrawLocked(false);
            f->Invalidate();
        }
    }
    if (!window) return;
    if (auto* root = dynamic_cast<Form*>(window->Root())) root->SetRedrawLocked(true);
}

void Application::DrawFocusRect(const gfx::Rect& screen_rect) { m_compositor->ToggleFocusRect(screen_rect); }
const std::vector<gfx::Rect>& Application::FocusRects() const { return m_compositor->FocusRects(); }
void Application::InvalidateScreen(const gfx::Rect& screen_rect) { m_compositor->Invalidate(screen_rect); }

}  // namespace vek::forms
