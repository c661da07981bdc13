// The SDL window: a software surface the size of the screen setting, updated only in
// the rectangles that changed; SDL's events translated to the old key and button codes and
// timed when the user made them.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

#include "platform/base/VbError.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Display.h"
#include "platform/display/EventTimes.h"
#include "platform/display/SdlServerTime.h"

namespace vek::display {
namespace {

// The most events whose server time is kept before SDL's queue gives them: as many as the
// queue holds.
constexpr std::size_t kMostQueuedEvents = 65535;
// The X server is asked its time up to this many times in a row while its answers come slowly
// (the UI thread preempted between asking and reading the answer), the quickest answer kept.
constexpr int kMostClockQuestions = 3;
// An answer this quick links the clocks as closely as the program's clock tells.
constexpr std::int64_t kQuickAnswerMs = 2;

int ShiftOf(Uint16 mod) {
    int s = 0;
    if (mod & KMOD_SHIFT) s |= shift::kShift;
    if (mod & KMOD_CTRL) s |= shift::kCtrl;
    if (mod & KMOD_ALT) s |= shift::kAlt;
    return s;
}

int ButtonOf(Uint8 sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT: return button::kLeft;
        case SDL_BUTTON_RIGHT: return button::kRight;
        case SDL_BUTTON_MIDDLE: return button::kMiddle;
        default: return 0;
    }
}

int ButtonsOf(Uint32 state) {
    int b = 0;
    if (state & SDL_BUTTON_LMASK) b |= button::kLeft;
    if (state & SDL_BUTTON_RMASK) b |= button::kRight;
    if (state & SDL_BUTTON_MMASK) b |= button::kMiddle;
    return b;
}

// SDL key symbols to the old virtual-key numbers; 0 for keys the program never sees.
int VirtualKeyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + (k - SDLK_F1);
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 97 + (k - SDLK_KP_1);
    switch (k) {
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
        case SDLK_LCTRL: case SDLK_RCTRL: return 17;
        case SDLK_LALT: case SDLK_RALT: return 18;
        case SDLK_PAUSE: return 19;
        case SDLK_ESCAPE: return 27;
        case SDLK_SPACE: return 32;
        case SDLK_PAGEUP: return 33;
        case SDLK_PAGEDOWN: return 34;
        case SDLK_END: return 35;
        case SDLK_HOME: return 36;
        case SDLK_LEFT: return 37;
        case SDLK_UP: return 38;
        case SDLK_RIGHT: return 39;
        case SDLK_DOWN: return 40;
        case SDLK_INSERT: return 45;
        case SDLK_DELETE: return 46;
        case SDLK_KP_0: return 96;
        case SDLK_KP_MULTIPLY: return 106;
        case SDLK_KP_PLUS: return 107;
        case SDLK_KP_MINUS: return 109;
        case SDLK_KP_PERIOD: return 110;
        case SDLK_KP_DIVIDE: return 111;
        default: return 0;
    }
}

// Whether `a` and `b` are one event of SDL's queue: the kinds the program reads compared by
// what they carry, every kind by its type and SDL's stamp.
bool SameEvent(const SDL_Event& a, const SDL_Event& b) {
    if (a.type != b.type || a.common.timestamp != b.common.timestamp) return false;
    switch (a.type) {
        case SDL_MOUSEMOTION:
            return a.motion.x == b.motion.x && a.motion.y == b.motion.y && a.motion.state == b.motion.state;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return a.button.button == b.button.button && a.button.x == b.button.x && a.button.y == b.button.y;
        case SDL_MOUSEWHEEL: return a.wheel.y == b.wheel.y && a.wheel.preciseY == b.wheel.preciseY;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return a.key.keysym.scancode == b.key.keysym.scancode && a.key.keysym.sym == b.key.keysym.sym &&
                   a.key.repeat == b.key.repeat;
        case SDL_TEXTINPUT: return std::strncmp(a.text.text, b.text.text, sizeof a.text.text) == 0;
        case SDL_WINDOWEVENT: return a.window.event == b.window.event;
        default: return true;
    }
}

// The kind of input `e` is (made::), as what SDL made of a window-system event; 0 for any
// other event.
unsigned KindOf(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION: return made::kMotion;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return made::kButton;
        case SDL_MOUSEWHEEL: return made::kWheel;
        case SDL_KEYDOWN:
        case SDL_KEYUP: return made::kKey;
        case SDL_TEXTINPUT: return made::kText;
        default: return 0;
    }
}

// The X server's time of each event SDL queues, taken as SDL queues it (an event watch, on the
// thread that queues it), from the window system's event SDL made it of: SDL hands each such
// event on (SDL_SYSWMEVENT) just before the input it makes of it (a core event) or just after
// it (an XInput2 event, whose data SDL frees once it has handed it on). So an event is paired
// with its window system's event by their order and its kind alone, however long the thread
// that queues them is kept between the two. The program reads the events later, in the order
// they were queued.
class ServerTimes {
public:
    ServerTimes() { SDL_AddEventWatch(&ServerTimes::Watch, this); }
    ~ServerTimes() { SDL_DelEventWatch(&ServerTimes::Watch, this); }
    ServerTimes(const ServerTimes&) = delete;
    ServerTimes& operator=(const ServerTimes&) = delete;

    // The server's time of `e`, just read from SDL's queue; what was queued before it is
    // forgotten (SDL dropped it, or it was read as well).
    std::optional<std::uint32_t> TimeOf(const SDL_Event& e) {
        std::lock_guard lock(m_mutex);
        for (std::size_t i = 0; i < m_queued.size(); ++i) {
            if (!SameEvent(m_queued[i].event, e)) continue;
            const std::optional<std::uint32_t> time = m_queued[i].time;
            m_queued.erase(m_queued.begin(), m_queued.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            m_since_server_event = m_since_server_event > i ? m_since_server_event - i - 1 : 0;
            return time;
        }
        return std::nullopt;
    }

private:
    static int Watch(void* self, SDL_Event* e) {
        static_cast<ServerTimes*>(self)->Queued(*e);
        return 1;
    }

    void Queued(const SDL_Event& e) {
        std::lock_guard lock(m_mutex);
        if (e.type == SDL_SYSWMEVENT) {
            const ServerEvent server = ServerEventOf(e.syswm.msg);
            m_core.reset();
            if (server.after_what_sdl_made) {
                if (server.time) TimeWhatWasMade(server);
            } else {
                m_core = CoreEvent{server.time, server.makes};
            }
            m_since_server_event = m_queued.size();
            return;
        }
        // Input of a kind the last core event makes, the first of its kind since that event.
        std::optional<std::uint32_t> time;
        const unsigned kind = KindOf(e);
        if (m_core && (m_core->makes & kind) != 0) {
            time = m_core->time;
            m_core->makes &= ~kind;
        }
        m_queued.push_back({e, time});
        if (m_queued.size() > kMostQueuedEvents) {
            m_queued.pop_front();
            if (m_since_server_event > 0) --m_since_server_event;
        }
    }

    // An XInput2 event `server` was handed on after what SDL made of it: each kind it makes is
    // the last event of that kind queued since the window system's event before it, if that
    // event has no time of its own.
    void TimeWhatWasMade(const ServerEvent& server) {
        unsigned kinds = server.makes;
        for (std::size_t i = m_queued.size(); i-- > m_since_server_event && kinds != 0;) {
            const unsigned kind = KindOf(m_queued[i].event) & kinds;
            if (kind == 0) continue;
            kinds &= ~kind;
            if (!m_queued[i].time) m_queued[i].time = server.time;
        }
    }

    struct Entry {
        SDL_Event event;
        std::optional<std::uint32_t> time;
    };
    // The window system's last core event: its time, and the kinds of input it makes that
    // have not come yet.
    struct CoreEvent {
        std::optional<std::uint32_t> time;
        unsigned makes = 0;
    };
    std::mutex m_mutex;
    std::deque<Entry> m_queued;
    std::size_t m_since_server_event = 0;  // in m_queued, the first event queued after it
    std::optional<CoreEvent> m_core;
};

class SdlBackend : public Backend {
public:
    explicit SdlBackend(const Settings& settings) {
        // The program draws in software and sends changed rectangles, so SDL's plain
        // framebuffer serves: its presenting through a GL texture maps far more memory under
        // a software GL driver. At default priority, so the environment still decides.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        // SDL would turn SIGINT and SIGTERM into the close of the window, which the reader's
        // question drops: the program handles the termination signals itself.
        SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
        // A press is handed on to the control under it whether or not it gives the window the
        // focus: SDL would drop the first press it reads within moments of the focus coming,
        // which a program busy when the focus came reads together with it.
        SDL_SetHintWithPriority(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            throw VbError(vberr::kDeviceIoError, "Display", std::string("Cannot open the display: ") + SDL_GetError());
        }
        Uint32 flags = settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
        m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    settings.size.cx, settings.size.cy, flags);
        if (!m_window) {
            std::string why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw VbError(vberr::kDeviceIoError, "Display", "Cannot open the window: " + why);
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(m_window, &w, &h);
        m_size = {w, h};
        SDL_StartTextInput();
        // The window system's own events, for the time it gives each input event.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        m_server_times = std::make_unique<ServerTimes>();
        m_server_clock = std::make_unique<ServerClock>(m_window);
        m_wake_event = SDL_RegisterEvents(1);
        // The program's clipboard is an X selection owner when there is an X display.
        m_clipboard = MakeX11Clipboard();
        if (!m_clipboard) m_clipboard = MakeMemoryClipboard();
    }

    ~SdlBackend() override {
        m_server_clock.reset();
        for (auto& [kind, cursor] : m_system_cursors) SDL_FreeCursor(cursor);
        if (m_custom_cursor) SDL_FreeCursor(m_custom_cursor);
        SDL_DestroyWindow(m_window);
        // The video subsystem stays up until the process ends: quitting it unloads the
        // libraries SDL opened at run time, and their few lasting allocations could then
        // no longer be told apart from ours.
    }

    gfx::Size ScreenSize() const override { return m_size; }

    void PresentPieces(const std::vector<ScreenPiece>& pieces) override {
        SDL_Surface* surface = SDL_GetWindowSurface(m_window);
        if (!surface) return;
        const gfx::Rect bounds{0, 0, surface->w, surface->h};
        std::vector<SDL_Rect> updated;
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        for (const ScreenPiece& piece : pieces) {
            const gfx::Rect r = piece.Visible(bounds);
            if (r.IsEmpty()) continue;
            CopyRect(piece, surface, r);
            updated.push_back({r.left, r.top, r.Width(), r.Height()});
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        if (!updated.empty()) SDL_UpdateWindowSurfaceRects(m_window, updated.data(), static_cast<int>(updated.size()));
    }

    std::optional<InputEvent> PollEvent() override {
        if (m_clipboard) m_clipboard->ProcessEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (auto event = Translate(e)) return event;
        }
        return std::nullopt;
    }

    std::optional<InputEvent> WaitEvent(int timeout_ms) override {
        SDL_Event e;
        if (timeout_ms < 0) timeout_ms = 0;
        // Waits in short slices so other programs' clipboard requests are answered.
        constexpr int kSliceMs = 20;
        for (int waited = 0;;) {
            if (m_clipboard) m_clipboard->ProcessEvents();
            int slice = std::min(kSliceMs, timeout_ms - waited);
            if (SDL_WaitEventTimeout(&e, std::max(slice, 0))) {
                if (auto event = Translate(e)) return event;
                return PollEvent();
            }
            waited += slice;
            if (waited >= timeout_ms) return std::nullopt;
        }
    }

    void Wake() override {
        // One wake event in the queue at a time: a burst of posts needs one return.
        if (m_wake_event == static_cast<Uint32>(-1) || m_wake_pending.exchange(true)) return;
        SDL_Event e{};
        e.type = m_wake_event;
        if (SDL_PushEvent(&e) != 1) m_wake_pending = false;
    }

    void Raise() override {
        SDL_RestoreWindow(m_window);
        SDL_RaiseWindow(m_window);
    }

    void SetCursor(const CursorShape& shape) override {
        if (shape == m_cursor) return;
        m_cursor = shape;
        if (shape.kind == CursorKind::Custom && shape.picture && !shape.picture->IsEmpty()) {
            const gfx::Bitmap& pic = *shape.picture;
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pic.Width(), pic.Height(), 32, SDL_PIXELFORMAT_ARGB8888);
            if (!s) return;
            // The picture's corner colour is the clear part, as the old icon masks had it.
            std::uint32_t key = pic.Row(0)[0];
            for (int y = 0; y < pic.Height(); ++y) {
                auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
                const std::uint32_t* src = pic.Row(y);
                for (int x = 0; x < pic.Width(); ++x) dst[x] = src[x] == key ? 0 : (0xFF000000u | src[x]);
            }
            SDL_Cursor* cursor = SDL_CreateColorCursor(s, shape.hotspot.x, shape.hotspot.y);
            SDL_FreeSurface(s);
            if (!cursor) return;
            SDL_SetCursor(cursor);
            if (m_custom_cursor) SDL_FreeCursor(m_custom_cursor);
            m_custom_cursor = cursor;
            return;
        }
        SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
        switch (shape.kind) {
            case CursorKind::Hourglass: id = SDL_SYSTEM_CURSOR_WAIT; break;
            case CursorKind::SizeNS: id = SDL_SYSTEM_CURSOR_SIZENS; break;
            case CursorKind::SizeWE: id = SDL_SYSTEM_CURSOR_SIZEWE; break;
            case CursorKind::Cross: id = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
            case CursorKind::IBeam: id = SDL_SYSTEM_CURSOR_IBEAM; break;
            case CursorKind::Hand: id = SDL_SYSTEM_CURSOR_HAND; break;
            default: break;
        }
        SDL_Cursor*& cursor = m_system_cursors[id];
        if (!cursor) cursor = SDL_CreateSystemCursor(id);
        if (cursor) SDL_SetCursor(cursor);
    }

    bool IsHeadless() const override { return false; }
    void SetTimeSource(TimeSource now_ms) override {
        m_now_ms = std::move(now_ms);
        // Before any input is read.
        LinkClocks();
    }

    Clipboard& GetClipboard() override {
        if (!m_clipboard) throw VbError(521, "Clipboard", "Can't open Clipboard");
        return *m_clipboard;
    }
    void SetClipboard(std::shared_ptr<Clipboard> clipboard) override { m_clipboard = std::move(clipboard); }

private:
    static void CopyRect(const ScreenPiece& piece, SDL_Surface* surface, const gfx::Rect& r) {
        const SDL_PixelFormat* fmt = surface->format;
        bool same_layout = fmt->BytesPerPixel == 4 && fmt->Rmask == 0x00FF0000 && fmt->Gmask == 0x0000FF00 &&
                           fmt->Bmask == 0x000000FF;
        for (int y = r.top; y < r.bottom; ++y) {
            auto* dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch) + r.left;
            const std::uint32_t* src = piece.At(r.left, y);
            if (same_layout) {
                std::memcpy(dst, src, static_cast<std::size_t>(r.Width()) * 4);
            } else {
                for (int x = 0; x < r.Width(); ++x) {
                    std::uint32_t p = src[x];
                    dst[x] = SDL_MapRGB(fmt, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
                }
            }
        }
    }

    // The vertical turn in whole notches, away from the user positive. A fine-grained wheel
    // or a touchpad reports fractions of a notch: they add up until they make one, and a
    // turn the other way starts afresh. A sideways turn alone is no notch.
    int WholeNotches(const SDL_MouseWheelEvent& wheel) {
        float turn = wheel.preciseY != 0.0f ? wheel.preciseY : static_cast<float>(wheel.y);
        if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) turn = -turn;
        if (turn == 0) return 0;
        if (m_wheel_rest != 0 && (turn > 0) != (m_wheel_rest > 0)) m_wheel_rest = 0;
        m_wheel_rest += turn;
        const int notches = static_cast<int>(m_wheel_rest);  // toward zero
        m_wheel_rest -= static_cast<float>(notches);
        return notches;
    }

    std::optional<InputEvent> Translate(const SDL_Event& e) {
        if (e.type == SDL_SYSWMEVENT) return std::nullopt;  // its time went with what SDL made of it
        const std::optional<std::uint32_t> server_time = m_server_times->TimeOf(e);
        std::optional<InputEvent> ev = TranslateInput(e);
        if (!ev) return ev;
        ev->display_ms = server_time;
        if (m_now_ms) ev->made_ms = MadeAt(e, server_time);
        return ev;
    }

    // When the user made `e`, on the program's clock: at the X server's time of the event SDL
    // made it of, placed by the clocks' link (asked afresh once it is old), else at SDL's own.
    std::int64_t MadeAt(const SDL_Event& e, std::optional<std::uint32_t> server_time) {
        if (server_time) {
            if (m_times.NeedsLink(m_now_ms())) LinkClocks();
            if (auto made = m_times.FromServerTime(*server_time, m_now_ms())) return *made;
        }
        return m_times.FromDisplayTicks(e.common.timestamp, SDL_GetTicks(), m_now_ms());
    }

    // Links the X server's clock to the program's by asking the server its time. The server
    // answered between the question and the reading of its answer; its time stands for the
    // program's time at the question, so an event is placed no later than it was made, and
    // earlier by no more than the answer took.
    void LinkClocks() {
        if (!m_now_ms) return;
        struct Answer {
            std::uint32_t server = 0;
            std::int64_t asked = 0;
            std::int64_t took = 0;
        };
        std::optional<Answer> quickest;
        for (int i = 0; i < kMostClockQuestions; ++i) {
            const std::int64_t asked = m_now_ms();
            const std::optional<std::uint32_t> server = m_server_clock->Now();
            if (!server) return;
            const Answer answer{*server, asked, m_now_ms() - asked};
            if (!quickest || answer.took < quickest->took) quickest = answer;
            if (answer.took <= kQuickAnswerMs) break;
        }
        m_times.Link(quickest->server, quickest->asked);
    }

    std::optional<InputEvent> TranslateInput(const SDL_Event& e) {
        if (e.type == m_wake_event) {
            m_wake_pending = false;
            return std::nullopt;
        }
        InputEvent ev;
        switch (e.type) {
            case SDL_QUIT:
                ev.type = InputEvent::Type::Quit;
                return ev;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    ev.type = InputEvent::Type::Expose;
                    return ev;
                }
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    ev.type = InputEvent::Type::Quit;
                    return ev;
                }
                return std::nullopt;
            case SDL_MOUSEMOTION:
                ev.type = InputEvent::Type::MouseMove;
                ev.pos = {e.motion.x, e.motion.y};
                ev.button = ButtonsOf(e.motion.state);
                ev.shift = ShiftOf(SDL_GetModState());
                return ev;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
                ev.pos = {e.button.x, e.button.y};
                ev.button = ButtonOf(e.button.button);
                ev.shift = ShiftOf(SDL_GetModState());
                if (ev.button == 0) return std::nullopt;
                return ev;
            case SDL_MOUSEWHEEL: {
                const int notches = WholeNotches(e.wheel);
                if (notches == 0) return std::nullopt;
                ev.type = InputEvent::Type::MouseWheel;
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                ev.pos = {x, y};
                ev.wheel = notches;
                ev.shift = ShiftOf(SDL_GetModState());
                return ev;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                ev.key = VirtualKeyOf(e.key.keysym.sym);
                ev.shift = ShiftOf(e.key.keysym.mod);
                if (ev.key == 0) return std::nullopt;
                return ev;
            case SDL_TEXTINPUT:
                ev.type = InputEvent::Type::Text;
                ev.text = e.text.text;
                return ev;
            default:
                return std::nullopt;
        }
    }

    SDL_Window* m_window = nullptr;
    Uint32 m_wake_event = static_cast<Uint32>(-1);  // SDL's answer when no type is left
    std::atomic<bool> m_wake_pending{false};
    float m_wheel_rest = 0;  // a part of a wheel notch not yet handed on
    gfx::Size m_size;
    CursorShape m_cursor;
    std::map<SDL_SystemCursor, SDL_Cursor*> m_system_cursors;
    SDL_Cursor* m_custom_cursor = nullptr;
    std::shared_ptr<Clipboard> m_clipboard;
    TimeSource m_now_ms;
    EventTimes m_times;
    std::unique_ptr<ServerTimes> m_server_times;
    std::unique_ptr<ServerClock> m_server_clock;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const Settings& settings) { return std::make_unique<SdlBackend>(settings); }

}  // namespace vek::display
