// Small databases built in code for the database layer's tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "platform/jet/Database.h"
#include "platform/jet/JetErrors.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

namespace vek::jet::testing {

// A fresh temporary folder per test, removed afterwards.
class TempDir : public test::TempDir {
public:
    std::string File(const std::string& name) const { return (Path() / name).string(); }
    const std::filesystem::path& path() const { return Path(); }
};

inline const char* kConnect = "MS Access;pwd=prova";

// Expects `f` to throw a VbError with `number`.
template <typename F>
void ExpectVbError(int number, F&& f) {
    std::string description;
    EXPECT_EQ(test::ErrorOf(std::forward<F>(f), &description), number) << description;
}

}  // namespace vek::jet::testing
