// How long a test waits, at most, for an event it is sure of (a read reaching its stall,
// a reading thread's end), and how long a gate holds a read unless the test opens it.
// What is waited for takes milliseconds, and a machine busy at seven times its cores
// stretches that some times over, never to this; it stays short of the 300 s ctest gives
// a case, so that a wait in vain fails with its own message. A gate lets go by itself
// only in a test whose action waited for it, and that test then says so.
#pragma once

#include <chrono>

namespace vek::player::test {

inline constexpr std::chrono::seconds kLongestWait{120};

}  // namespace vek::player::test
