// How long a test waits, at most, for an event it is sure of (a read reaching its stall,
// a reading thread's end), and how long a gate holds a read unless the test opens it; and
// a wait for what another thread brings about that tells no one (PollUntil).
// What is waited for takes milliseconds, and a machine busy at seven times its cores
// stretches that some times over, never to this; it stays short of the 300 s ctest gives
// a case, so that a wait in vain fails with its own message. A gate lets go by itself
// only in a test whose action waited for it, and that test then says so.
#pragma once

#include <gtest/gtest.h>

#include "support/Attese.h"

#include <chrono>
#include <functional>
#include <thread>

namespace vek::player::test {

// The one guard of every test's waits.
inline constexpr std::chrono::seconds kLongestWait = vek::test::kGuardiaAttesa;

// Asks `done` again and again, letting the other threads run between, until it answers
// true; false, with the test failed, past kLongestWait.
inline bool PollUntil(const std::function<bool()>& done) {
    const auto give_up = std::chrono::steady_clock::now() + kLongestWait;
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) {
            ADD_FAILURE() << "waited " << kLongestWait.count() << " s in vain";
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

}  // namespace vek::player::test
