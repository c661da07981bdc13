/*
 * Checks what ScriviLogFile writes, where it writes it and what it answers, and that
 * ScriviLogDebug obeys gDebug. A fixed clock lets the tests compare whole files byte for byte.
 * Records go to the log in the program folder, or to the state folder when the program folder is
 * unset, missing or read-only. A file named by the caller has no such fallback: if it can't be
 * opened, the error number comes back.
 */
#include "common/LogFile.h"

#include "platform/base/VbError.h"
#include "startup/StartupGlobals.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>


namespace vek {
namespace {

// Months count from 0 and years from 1900, so 11 and 101 mean December 2001.
std::tm At(int h, int m, int s) {
    std::tm t{};
    t.tm_mday = 31;
    t.tm_mon = 11;
    t.tm_year = 101;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    return t;
}

class LogFileTest : public test::ProgramFixture {
protected:
    void SetUp() override { SetLogClock([] { return At(9, 5, 7); }); }
    // The clock is global, so it is taken out again or later tests would get the fixed time.
    void TearDown() override { SetLogClock(nullptr); }
    std::string ProgramLog() const { return Log(); }
    std::string FallbackLog() const { return test::ReadText(FallbackLogFile()); }
};

TEST_F(LogFileTest, EachRecordIsQuotedWithItsTimeStampAndEndsWithCrLf) {
    EXPECT_EQ(ScriviLogFile("Inizio programma"), kLogScritto);
    EXPECT_EQ(ProgramLog(), "\"- 31-12-2001 09:05:07 Inizio programma\"\r\n");
}

TEST_F(LogFileTest, QuotesInsideTheTextAreWrittenAsTheyAre) {
    ScriviLogFile("file \"x.mdb\" aperto");
    EXPECT_EQ(ProgramLog(), "\"- 31-12-2001 09:05:07 file \"x.mdb\" aperto\"\r\n");
}

TEST_F(LogFileTest, RecordsAreAppendedInCallOrderAndShareASecond) {
    ScriviLogFile("uno");
    ScriviLogFile("due");
    EXPECT_EQ(ProgramLog(),
              "\"- 31-12-2001 09:05:07 uno\"\r\n"
              "\"- 31-12-2001 09:05:07 due\"\r\n");
}

TEST_F(LogFileTest, ANamedFileGetsTheRecordAndTheDefaultLogDoesNot) {
    const auto other = program / "altro.log";
    EXPECT_EQ(ScriviLogFile("riga", other), kLogScritto);
    EXPECT_EQ(test::ReadText(other), "\"- 31-12-2001 09:05:07 riga\"\r\n");
    EXPECT_FALSE(std::filesystem::exists(program / "Vek2002.LOG"));
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedLosesTheRecordAndAnswersTheErrorNumber) {
    EXPECT_EQ(ScriviLogFile("riga", program / "missing/folder/x.log"), vberr::kPathNotFound);
    // A folder bearing the log's name exists but can't be opened as a file, which gives a
    // different error from a missing path.
    std::filesystem::create_directories(program / "a-folder.log");
    EXPECT_EQ(ScriviLogFile("riga", program / "a-folder.log"), vberr::kPathFileAccessError);
}

TEST_F(LogFileTest, BeforeTheProgramFolderIsKnownTheStateFolderGetsTheLog) {
    ImpostaCartellaProgrammaPerLog({});
    ScriviLogFile("presto");
    EXPECT_EQ(FallbackLog(), "\"- 31-12-2001 09:05:07 presto\"\r\n");
}

TEST_F(LogFileTest, AProgramFolderThatIsNotWritableSendsTheLogToTheStateFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    std::filesystem::permissions(program, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_EQ(ScriviLogFile("riga"), kLogScritto);
    EXPECT_EQ(FallbackLog(), "\"- 31-12-2001 09:05:07 riga\"\r\n");
}

TEST_F(LogFileTest, AMissingProgramFolderSendsTheLogToTheStateFolder) {
    ImpostaCartellaProgrammaPerLog(program / "gone");
    EXPECT_EQ(ScriviLogFile("riga"), kLogScritto);
    EXPECT_EQ(FallbackLog(), "\"- 31-12-2001 09:05:07 riga\"\r\n");
}

TEST_F(LogFileTest, TraceLinesAreWrittenOnlyWithTheDebugSwitch) {
    gDebug = false;
    ScriviLogDebug("nascosta");
    gDebug = true;
    ScriviLogDebug("visibile");
    gDebug = false;
    EXPECT_EQ(ProgramLog(), "\"- 31-12-2001 09:05:07 visibile\"\r\n");
}

TEST_F(LogFileTest, WithoutAClockTheRecordCarriesTheLocalTime) {
    SetLogClock(nullptr);
    ScriviLogFile("adesso");
    const std::string line = ProgramLog();
    // The time is unknown here, so only the length and the separators are checked: the date starts
    // at index 3, putting its dashes at 5 and 8 and the first colon at 16.
    ASSERT_EQ(line.size(), std::string("\"- dd-mm-yyyy hh:mm:ss adesso\"\r\n").size());
    EXPECT_EQ(line[5], '-');
    EXPECT_EQ(line[8], '-');
    EXPECT_EQ(line[16], ':');
}

}  // namespace
}  // namespace vek
