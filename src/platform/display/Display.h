// Display layer: the screen the forms layer draws on. A backend presents a finished
// screen surface (only the rectangles that changed), delivers raw input (pointer, keys,
// text, the request to close), each event timed when the user made it, and holds the
// clipboard. Two backends: the SDL window (the window is the whole screen; no system
// decorations are drawn for forms) and an in-memory screen for tests and machines with
// no display.
//
// The backend knows nothing of forms: routing input to windows, the event queue, the
// clocks and modal loops belong to the forms layer above.
// Units: screen pixels. Threading: every call comes from the UI thread, but for Wake,
// which any thread may call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Gfx.h"

namespace vek::display {

// Clipboard.h: text, rich text and pictures, in memory or owned as an X11 selection.
class Clipboard;

// Mouse buttons as a bit mask (1 left, 2 right, 4 middle); shift state as a bit mask
// (1 Shift, 2 Ctrl, 4 Alt). Key codes are the old virtual-key numbers (13 Enter,
// 27 Escape, 37..40 arrows, 65..90 letters, 112.. F1...).
namespace button {
inline constexpr int kLeft = 1;
inline constexpr int kRight = 2;
inline constexpr int kMiddle = 4;
}  // namespace button
namespace shift {
inline constexpr int kShift = 1;
inline constexpr int kCtrl = 2;
inline constexpr int kAlt = 4;
}  // namespace shift

struct InputEvent {
    enum class Type {
        MouseMove,   // pos, buttons held in `button`
        MouseDown,   // pos, the one button pressed in `button`
        MouseUp,     // pos, the one button released in `button`
        MouseWheel,  // pos, `wheel` > 0 away from the user
        KeyDown,     // key, shift
        KeyUp,       // key, shift
        Text,        // text typed (UTF-8), after its KeyDown
        Expose,      // the window's contents were lost: present the whole screen again
        Quit,        // the user asked to close the window
    };
    Type type = Type::MouseMove;
    gfx::Point pos;
    int button = 0;
    int wheel = 0;
    int key = 0;
    int shift = 0;
    std::string text;
    // When the user made it, in milliseconds of the program's clock (Backend::SetTimeSource);
    // none: made as it is handled.
    std::optional<std::int64_t> made_ms;
    // When the user made it on the display's own clock (the X server's milliseconds, wrapping
    // at 32 bits), when the display gave it a time; none for an event it did not time, nor
    // one it timed 0 (sent by another program).
    std::optional<std::uint32_t> display_ms;
};

// When an event was made: on the program's clock, and on the display's own clock if it has
// a time there.
struct MadeAt {
    std::int64_t program_ms = 0;
    std::optional<std::uint32_t> display_ms;
};

// Milliseconds from `earlier` being made to `later` (negative: `later` came first). Two events
// the display timed are as far apart as the display says, however late each was read (a
// batch read after the program was busy lands on one instant of the program's clock);
// otherwise they are as far apart as on the program's clock.
inline std::int64_t MsBetween(const MadeAt& earlier, const MadeAt& later) {
    if (earlier.display_ms && later.display_ms) {
        return static_cast<std::int32_t>(*later.display_ms - *earlier.display_ms);
    }
    return later.program_ms - earlier.program_ms;
}

// Pointer shapes the program uses. A custom shape carries its picture and hot spot.
enum class CursorKind { Default, Arrow, Hourglass, SizeNS, SizeWE, Cross, IBeam, Hand, Custom };
struct CursorShape {
    CursorKind kind = CursorKind::Default;
    std::shared_ptr<const gfx::Bitmap> picture;  // Custom only; pixels equal to key are clear
    gfx::Point hotspot;
    friend bool operator==(const CursorShape&, const CursorShape&) = default;
};

struct Settings {
    gfx::Size size{1024, 768};  // the screen; 800x600 also allowed
    bool fullscreen = false;    // the screen takes the monitor's size
    std::string title = "Vek2002";
};

// One changed rectangle of the screen and the picture it shows: the pixels of `rect`
// (screen pixels) are those of `source`, whose top left lies at `origin` on the screen.
// A window alone in a rectangle is presented from its own picture this way, with no
// copy of the whole screen in between.
struct ScreenPiece {
    const gfx::Bitmap* source = nullptr;
    gfx::Point origin;
    gfx::Rect rect;
    // The part of `rect` that lies on `screen` and on the source.
    gfx::Rect Visible(const gfx::Rect& screen) const {
        if (!source) return {};
        return rect.Intersect(screen).Intersect(source->Bounds().Offset(origin.x, origin.y));
    }
    // The source's pixel shown at (`x`, `y`) of the screen.
    const std::uint32_t* At(int x, int y) const { return source->Row(y - origin.y) + (x - origin.x); }
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual gfx::Size ScreenSize() const = 0;
    // Copies each piece to the user's eyes; what lies off the screen or off its source
    // is left out.
    virtual void PresentPieces(const std::vector<ScreenPiece>& pieces) = 0;
    // Copies `rects` of `screen` (which has ScreenSize()) to the user's eyes.
    void Present(const gfx::Bitmap& screen, const std::vector<gfx::Rect>& rects);
    // The next raw input event, if one is waiting.
    virtual std::optional<InputEvent> PollEvent() = 0;
    // Waits up to `timeout_ms` for input. The in-memory backend never blocks.
    virtual std::optional<InputEvent> WaitEvent(int timeout_ms) = 0;
    // Any thread: ends a wait for input in progress (WaitEvent answers nothing, or the
    // input already there), or else the next one to begin, at once. The forms layer calls
    // it when another thread posts work for the UI thread.
    virtual void Wake() = 0;
    virtual void SetCursor(const CursorShape& shape) = 0;
    // Restores the program's window when minimised and raises it above other programs'
    // windows (another start of the program asks for it). Nothing on the in-memory screen.
    virtual void Raise() {}
    // True for the in-memory screen: nobody can type, so loops must not wait for input.
    virtual bool IsHeadless() const = 0;
    // The program's clock (milliseconds), on which the backend times each event as it is
    // read (InputEvent::made_ms): from the display's own time of the event where it has one,
    // placed by asking the display its time (now, before any input is read, and again once
    // that answer is old), else as read (see EventTimes). Until it is given, input carries no
    // time.
    using TimeSource = std::function<std::int64_t()>;
    virtual void SetTimeSource(TimeSource now_ms) = 0;

    // The clipboard the program's Clipboard object forwards to. The backend holds the
    // one it was given (the X11 selection owner on a display, else an in-memory one);
    // asking before one was given raises VbError 521 ("Can't open Clipboard").
    virtual Clipboard& GetClipboard() = 0;
    virtual void SetClipboard(std::shared_ptr<Clipboard> clipboard) = 0;
};

inline void Backend::Present(const gfx::Bitmap& screen, const std::vector<gfx::Rect>& rects) {
    std::vector<ScreenPiece> pieces;
    pieces.reserve(rects.size());
    for (const gfx::Rect& r : rects) pieces.push_back({&screen, {0, 0}, r});
    PresentPieces(pieces);
}

// The SDL window of `settings`. Throws VbError when no display can be opened.
std::unique_ptr<Backend> MakeSdlBackend(const Settings& settings);

}  // namespace vek::display
