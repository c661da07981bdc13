// How a stand-in engine ends its opens: at once, before the open returns (what a real
// engine does when nothing has to be read), or, while `hold_opens` is set, when the test
// ends it with EndOpen, as a slow drive would. A close or another open drops the open
// held: it tells nothing.
#pragma once

#include <functional>
#include <utility>

namespace vek::testsupport {

class FakeOpen {
public:
    bool hold_opens = false;

    bool OpenHeld() const { return static_cast<bool>(m_end); }
    // Ends the open held: it takes effect and its end is told.
    void EndOpen() {
        if (auto end = std::exchange(m_end, nullptr)) end();
    }

protected:
    // `end` makes the open take effect and tells its end.
    void BeginOpen(std::function<void()> end) {
        m_end = nullptr;
        if (hold_opens) m_end = std::move(end);
        else end();
    }
    void DropOpen() { m_end = nullptr; }

private:
    std::function<void()> m_end;
};

}  // namespace vek::testsupport
