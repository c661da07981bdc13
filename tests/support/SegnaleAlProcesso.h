// A termination signal sent to this process as the system sends it: to the process, not to
// one thread. Only the thread made to take it receives it, so it comes some time after the
// send; the wait below is for its handler to have noted it. Header-only.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/forms/TerminationSignals.h"
#include "support/Attese.h"

namespace vek::test {

// Sends `segnale` and waits until the request is noted. False when it cannot be sent, or past
// kGuardiaAttesa.
inline bool SegnalaAlProcesso(int segnale) {
    if (::kill(::getpid(), segnale) != 0) return false;
    const auto guardia = std::chrono::steady_clock::now() + kGuardiaAttesa;
    while (!forms::TerminationRequested()) {
        if (std::chrono::steady_clock::now() > guardia) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace vek::test
