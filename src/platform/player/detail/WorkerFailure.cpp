// The last line of the decoding threads and the hand-off of their failure to the interface.
#include "platform/player/detail/WorkerFailure.h"

#include <exception>
#include <utility>

#include "platform/base/VbError.h"
#include "platform/forms/Application.h"

namespace vek::player::detail {

void RunWorkerBody(const std::function<void()>& body,
                   const std::function<void(const std::string& what)>& failed) noexcept {
    // Made before anything fails, and empty: it holds no memory yet.
    std::string what;
    try {
        body();
        return;
    } catch (const std::exception& e) {
        // Copying the text needs memory, which may be what ran out: the failure is then
        // told without its text rather than ending the program.
        try {
            what = e.what();
        } catch (...) {
        }
    } catch (...) {
        try {
            what = "unknown exception";
        } catch (...) {
        }
    }
    try {
        if (failed) failed(what);
    } catch (...) {
        // Out of memory again while telling: the medium stays as the body left it, and the
        // thread still ends normally rather than taking the program with it.
    }
}

std::string DamagedMediumText(std::string_view medium, std::string_view what) {
    std::string text = "Invalid file format: ";
    text.append(medium).append(" (").append(what).append(")");
    return text;
}

DamagedMediumReport::DamagedMediumReport(std::string engine)
    : m_app(forms::Application::IsInitialized() ? &forms::Application::Get() : nullptr), m_engine(std::move(engine)) {}

void DamagedMediumReport::Post(std::string description, std::function<bool()> end) const {
    if (!m_app) return;
    auto tell = [engine = m_engine, description = std::move(description), end = std::move(end)] {
        if (end && !end()) return;
        throw VbError(kDamagedMedium, engine, description);
    };
    forms::Application::PostIfRunning(m_app, [tell = std::move(tell)] {
        // The report is a box: while a question, or a form that holds like one, waits over the
        // windows below, it comes once that form is gone, not over it.
        forms::Application& app = forms::Application::Get();
        if (app.HoldingLevel() > 0) app.Post(tell);
        else tell();
    });
}

}  // namespace vek::player::detail
