// Small databases built in code for the database layer's tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/jet/Database.h"
#include "platform/jet/JetErrors.h"

namespace vek::jet::testing {

// A fresh temporary folder per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = std::filesystem::temp_directory_path() /
                 ("vek-jet-" + std::string(info ? info->name() : "x") + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempDir() { std::filesystem::remove_all(m_path); }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline const char* kConnect = "MS Access;pwd=prova";

// Expects `f` to throw a VbError with `number`.
template <typename F>
void ExpectVbError(int number, F&& f) {
    try {
        f();
        ADD_FAILURE() << "no error, expected " << number;
    } catch (const VbError& e) {
        EXPECT_EQ(e.number, number) << e.description;
    }
}

}  // namespace vek::jet::testing
