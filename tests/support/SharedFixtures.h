// Finds the fixture files made outside the project. VEK2002_FIXTURES names their
// folder; else it is ../shared/fixtures beside the source tree. A clone on its own has
// no such folder: tests that read it skip, naming the folder they looked for.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace vek::test {

inline std::filesystem::path SharedFixturesDir() {
    if (const char* named = std::getenv("VEK2002_FIXTURES"); named && *named) return named;
    return std::filesystem::path(VEK_SOURCE_DIR) / ".." / "shared" / "fixtures";
}

inline bool HaveSharedFixtures() { return std::filesystem::is_directory(SharedFixturesDir()); }

// A file of the fixtures folder: SharedFixture("jet/DateTestDatabase.mdb").
inline std::string SharedFixture(const std::string& relative) {
    return (SharedFixturesDir() / relative).string();
}

inline std::string MissingFixturesMessage() {
    return "shared fixtures folder not found: " + SharedFixturesDir().string() +
           " (set VEK2002_FIXTURES to name it)";
}

}  // namespace vek::test

// Skips the running test when the fixtures folder is absent.
#define VEK_SKIP_WITHOUT_SHARED_FIXTURES()                                              \
    do {                                                                               \
        if (!::vek::test::HaveSharedFixtures())                                        \
            GTEST_SKIP() << ::vek::test::MissingFixturesMessage();                     \
    } while (0)
