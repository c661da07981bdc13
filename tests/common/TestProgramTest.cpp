// The starting point of the program's tests: the log and the message boxes go to the
// test's own folder and scripted user while it lives, and nowhere of the test's after.
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdint>
#include <string>

#include "common/ErrorReporter.h"
#include "common/LogFile.h"
#include "common/MessagePresenter.h"
#include "support/ScopedVariable.h"
#include "support/TempDir.h"

namespace vek {
namespace {

TEST(TestProgramTest, TheLogAndTheBoxesAreTheTestsOwnAndArePutBackAfterwards) {
    test::TempDir outside;
    const test::ScopedVariable state("XDG_STATE_HOME", outside.Path().string());
    std::filesystem::path program;
    {
        test::TestProgram p;
        program = p.program;
        EXPECT_EQ(&Presenter(), &p.user);
        EXPECT_EQ(ScriviLogFile("dentro"), kLogScritto);
        EXPECT_NE(p.Log().find("dentro"), std::string::npos);
        EXPECT_NE(CartellaLogDiRiserva(), outside.Path() / "vek2002");  // the fallback log is the test's too
        p.user.Answer(vbIgnore);
        std::int32_t numero = 5;
        std::string descrizione = "x";
        EXPECT_EQ(GestisciErrore("Prova", numero, descrizione), kRispostaContinua);
        EXPECT_EQ(p.user.showings.size(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(program));
    EXPECT_EQ(dynamic_cast<ScriptedMessagePresenter*>(&Presenter()), nullptr);  // the default again
    EXPECT_EQ(CartellaLogDiRiserva(), outside.Path() / "vek2002");
    EXPECT_EQ(ScriviLogFile("fuori"), kLogScritto);  // no program folder: the fallback log
    EXPECT_NE(test::ReadText(outside / "vek2002/Vek2002.LOG").find("fuori"), std::string::npos);
}

}  // namespace
}  // namespace vek
