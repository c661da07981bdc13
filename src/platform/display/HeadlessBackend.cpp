// The in-memory screen.
#include "platform/display/HeadlessBackend.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/base/VbError.h"
#include "platform/display/Clipboard.h"

namespace vek::display {

// Keeps the screen in plain memory: presented pieces are copied into a front picture, and injected
// events queue until polled, oldest first. Waiting for input returns at once; an idle loop sleeps
// in WaitForWake instead, sharing one mutex-guarded flag with Wake.
HeadlessBackend::HeadlessBackend(gfx::Size size)
    : m_size(size), m_front(size.cx, size.cy, gfx::Rgb(0, 0, 0)), m_clipboard(MakeMemoryClipboard()) {}

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::PresentPieces(const std::vector<ScreenPiece>& pieces) {
    ++m_present_count;
    for (const ScreenPiece& piece : pieces) {
        // Clipped to screen and source, so the row copies stay inside both: at 1024 wide, a piece
        // spanning 1000 to 1100 copies at most 24 pixels a row.
        const gfx::Rect r = piece.Visible(m_front.Bounds());
        if (r.IsEmpty()) continue;
        for (int y = r.top; y < r.bottom; ++y) {
            std::memcpy(m_front.Row(y) + r.left, piece.At(r.left, y), static_cast<std::size_t>(r.Width()) * 4);
        }
    }
}

void HeadlessBackend::Inject(InputEvent event) {
    if (m_now_ms) event.made_ms = m_times.FromProgramTime(event.made_ms, m_now_ms());
    m_input.push_back(std::move(event));
}

std::optional<InputEvent> HeadlessBackend::PollEvent() {
    if (m_input.empty()) return std::nullopt;
    InputEvent event = std::move(m_input.front());
    m_input.pop_front();
    return event;
}

std::optional<InputEvent> HeadlessBackend::WaitEvent(int) {
    std::lock_guard lock(m_wake_mutex);
    // Uses up an earlier Wake even when no input is queued.
    m_woken = false;
    return PollEvent();
}

void HeadlessBackend::Wake() {
    {
        // Without the lock, a waiter that just found the flag false could miss the notify.
        std::lock_guard lock(m_wake_mutex);
        m_woken = true;
    }
    m_wake_cv.notify_all();
}

bool HeadlessBackend::WaitForWake(int timeout_ms) {
    std::unique_lock lock(m_wake_mutex);
    const bool woken = m_wake_cv.wait_for(lock, std::chrono::milliseconds(std::max(timeout_ms, 0)),
                                          [this] { return m_woken; });
    m_woken = false;
    return woken;
}

Clipboard& HeadlessBackend::GetClipboard() {
    // Null only after SetClipboard was given null.
    if (!m_clipboard) throw VbError(521, "Clipboard", "Can't open Clipboard");
    return *m_clipboard;
}

std::unique_ptr<HeadlessBackend> MakeHeadlessBackend(gfx::Size size) {
    return std::make_unique<HeadlessBackend>(size);
}

}  // namespace vek::display
