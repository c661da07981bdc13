// The benches' wait for an engine's open: the loop runs, woken by what the reading
// threads post, until the open has ended.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Application.h"

namespace vek::bench {

inline void PumpWhileOpening(forms::Application& app, const std::function<bool()>& opening) {
    auto* screen = dynamic_cast<display::HeadlessBackend*>(&app.Backend());
    app.DoEvents();
    while (opening()) {
        if (screen) screen->WaitForWake(5);
        else std::this_thread::sleep_for(std::chrono::microseconds(200));
        app.DoEvents();
    }
}

}  // namespace vek::bench
