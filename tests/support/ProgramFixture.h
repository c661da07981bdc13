// What a test of the program's own code starts from: its own settings, state, cache and
// lock folders (TestEnvironment), a program folder where the log is written, and the
// scripted user who answers every message box. Everything is put back when the object
// goes: the variables, the log's folder and the presenter. Header-only: the tests that
// use it link the program's library.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "TestEnvironment.h"
#include "common/LogFile.h"
#include "common/MessagePresenter.h"

namespace vek::test {

class TestProgram {
public:
    TestProgram() {
        std::filesystem::create_directories(program);
        ImpostaCartellaProgrammaPerLog(program);
        SetMessagePresenter(&user);
    }
    ~TestProgram() {
        SetMessagePresenter(nullptr);
        ImpostaCartellaProgrammaPerLog({});
    }
    TestProgram(const TestProgram&) = delete;
    TestProgram& operator=(const TestProgram&) = delete;

    // The log in the program folder, and the one used while that folder is unknown.
    std::filesystem::path LogFile() const { return program / std::string(kNomeFileLog); }
    std::filesystem::path FallbackLogFile() const { return CartellaLogDiRiserva() / std::string(kNomeFileLog); }
    std::string Log() const { return ReadText(LogFile()); }

    testsupport::TestEnvironment env;
    const std::filesystem::path program = env.Root() / "program";
    ScriptedMessagePresenter user;
};

// The same as a GoogleTest fixture.
class ProgramFixture : public ::testing::Test, public TestProgram {};

}  // namespace vek::test
