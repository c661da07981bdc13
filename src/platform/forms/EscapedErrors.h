// What becomes of an exception that escapes what the event loop runs (an input event's
// handlers, posted work, a timer, the painting of the windows): with a handler set, the
// handler is told and the loop goes on with the next; without one it leaves the loop, as
// it leaves any function. Work posted by another thread reports there too: the player's
// decoding threads hand their failures over so.
#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace vek::forms {

using EscapedErrorHandler = std::function<void(const std::exception&)>;

// The program sets it once at start; Application::Shutdown clears it.
void SetEscapedErrorHandler(EscapedErrorHandler handler);
const EscapedErrorHandler& GetEscapedErrorHandler();

template <class F>
void RunGuarded(F&& work) {
    if (!GetEscapedErrorHandler()) return std::forward<F>(work)();
    try {
        std::forward<F>(work)();
    } catch (const std::exception& e) {
        // A copy: the handler may be replaced while it runs (a program started again).
        const EscapedErrorHandler handler = GetEscapedErrorHandler();
        handler(e);
    }
}

}  // namespace vek::forms
