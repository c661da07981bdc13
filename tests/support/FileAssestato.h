// A wait of the tests for a file just written to settle: until its times are past its last
// change far enough that a further change would show in them (platform/base/FileIdentity.h),
// so that what the program made of it may be kept. A gate, not a race: a test that counts the
// reads of a file unchanged since holds it before it counts.
#pragma once

#include <chrono>
#include <filesystem>
#include <thread>

#include "Attese.h"
#include "platform/base/FileIdentity.h"

namespace vek::test {

// False only past the guard (Attese.h).
inline bool AttendiFileAssestato(const std::filesystem::path& file) {
    const auto guardia = std::chrono::steady_clock::now() + kGuardiaAttesa;
    while (!FileIdentity::At(file).settled) {
        if (std::chrono::steady_clock::now() > guardia) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace vek::test
