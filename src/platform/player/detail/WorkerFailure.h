// What becomes of an exception that escapes a decoding thread (std::bad_alloc for a
// picture too large to hold, a library's own): it must not end the process through
// std::terminate. The thread ends its medium as damaged, and the failure is reported once
// on the interface thread as a medium that does not play (VbError kDamagedMedium under the
// engine's name), raised from posted work, so the loop's escaped-error handler reports it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/forms/Control.h"

namespace vek::forms {
class Application;
}

namespace vek::player::detail {

inline constexpr int kDamagedMedium = 321;  // "Invalid file format"

// Runs a worker thread's `body`. What escapes it is caught and `failed` runs on the same
// thread with the exception's text; nothing leaves this function, `failed` included.
void RunWorkerBody(const std::function<void()>& body,
                   const std::function<void(const std::string& what)>& failed) noexcept;

// The report's text: "Invalid file format: <medium> (<what>)".
std::string DamagedMediumText(std::string_view medium, std::string_view what);

// Made on the interface thread, where it takes the application to report to; made while
// the forms layer is not running, it reports nothing, nor once that application has shut
// down (a worker that nobody waits for may outlive it).
class DamagedMediumReport {
public:
    explicit DamagedMediumReport(std::string engine);

    // Any thread: posts to the interface thread `end`, which ends the medium there and
    // answers whether it was still the one playing (none given: it was), and then, when
    // it was, raises the report of `description`.
    void Post(std::string description, std::function<bool()> end = nullptr) const;

private:
    forms::Application* m_app;
    std::string m_engine;
};

// A failure reported once on the UI thread by whichever comes first: the failing thread's
// post, or the medium's end (a worker let go, a read seen to have failed). UI thread only.
struct FailureClaim {
    bool opened = false;  // the medium opened: the failure is its to report
    bool told = false;    // the report went out

    // Whether the report is still to go out: then it goes now.
    bool Claim() {
        if (!opened || told) return false;
        told = true;
        return true;
    }
};

// Answers, on the UI thread, whether `engine` is still there: what a worker reports for an
// engine that has gone (its window closed) shows nothing.
inline std::function<bool()> StillThere(const forms::Control& engine) {
    return [self = engine.weak_from_this()] { return !self.expired(); };
}

}  // namespace vek::player::detail
