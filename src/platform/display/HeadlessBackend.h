// The in-memory screen: what tests and machines with no display run on. It keeps the
// last presented picture of the screen, a queue of input that tests inject, and the
// pointer shape last asked for, so all of them can be checked.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/display/Display.h"
#include "platform/display/EventTimes.h"

namespace vek::display {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(gfx::Size size);
    ~HeadlessBackend() override;

    gfx::Size ScreenSize() const override { return m_size; }
    void PresentPieces(const std::vector<ScreenPiece>& pieces) override;
    std::optional<InputEvent> PollEvent() override;
    std::optional<InputEvent> WaitEvent(int timeout_ms) override;
    void Wake() override;
    // Nobody can type here, so an idle loop waits for another thread's Wake instead of
    // input: up to `timeout_ms`, or not at all when a Wake came since the last wait.
    // Answers whether it was woken.
    bool WaitForWake(int timeout_ms);
    void SetCursor(const CursorShape& shape) override { m_cursor = shape; }
    bool IsHeadless() const override { return true; }
    Clipboard& GetClipboard() override;
    void SetClipboard(std::shared_ptr<Clipboard> clipboard) override { m_clipboard = std::move(clipboard); }

    void SetTimeSource(TimeSource now_ms) override { m_now_ms = std::move(now_ms); }

    // Queues raw input; the forms layer takes it at its next pump. The event is timed now,
    // on the time source's clock, unless it says it was made earlier (made_ms: a test plays
    // input the program handles late); never later than now nor before the event injected
    // before it.
    void Inject(InputEvent event);
    bool HasPendingInput() const { return !m_input.empty(); }
    // What the user would see: the screen as of the last Present.
    const gfx::Bitmap& Front() const { return m_front; }
    const CursorShape& Cursor() const { return m_cursor; }
    int PresentCount() const { return m_present_count; }

private:
    gfx::Size m_size;
    gfx::Bitmap m_front;
    std::deque<InputEvent> m_input;
    TimeSource m_now_ms;
    EventTimes m_times;
    CursorShape m_cursor;
    int m_present_count = 0;
    std::shared_ptr<Clipboard> m_clipboard;
    std::mutex m_wake_mutex;
    std::condition_variable m_wake_cv;
    bool m_woken = false;  // guarded by m_wake_mutex
};

std::unique_ptr<HeadlessBackend> MakeHeadlessBackend(gfx::Size size = {1024, 768});

}  // namespace vek::display
