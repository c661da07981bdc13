/*
 * Covers the system helpers: the kept answers about the environment, version texts, the system
 * folder and the stored screen size. Two answers live in global strings where empty means not yet
 * asked, so tests that fill them must empty them again. The folder and screen tests run on a
 * fixture with its own settings file and drives.
 */
#include "common/SystemHelpers.h"

#include "DrivesFixture.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(SystemHelpersTest, IsVbRunningAsksOnceAndKeepsTheAnswer) {
    EXPECT_EQ(gIsVbRunning, "");
    EXPECT_FALSE(IsVbRunning());
    EXPECT_EQ(gIsVbRunning, "FALSE");
    gIsVbRunning = "TRUE";  // a kept answer is not asked again
    EXPECT_TRUE(IsVbRunning());
    // Emptied so that the forced answer does not reach later tests in the same process.
    gIsVbRunning.clear();
}

TEST(SystemHelpersTest, WindowsVersionTextFromTheVersionWord) {
    const struct {
        std::uint16_t word;
        const char* text;
    } cases[] = {{0x0A04, "4.10"}, {0x0005, "5.0"}, {0x0105, "5.1"}, {0x0004, "4.0"}};
    // The low byte is the major number and the high byte the minor, written in decimal: 0x0A04
    // gives 4 and 10, so "4.10".
    for (const auto& c : cases) EXPECT_EQ(TestoVersioneDiWindows(c.word), c.text);
    EXPECT_EQ(VersioneDiWindows(), "5.1");
    gVersioneDiWindows = "4.10";
    EXPECT_EQ(VersioneDiWindows(), "4.10");  // the kept text
    gVersioneDiWindows.clear();
}

TEST(SystemHelpersTest, FileVersionTexts) {
    const struct {
        std::uint16_t a, b, c, d;
        const char* full;
        const char* compact;
    } cases[] = {
        {1, 0, 0, 28, "1.0.0.28", "001000000028"},
        {1, 2, 3, 4, "1.2.3.4", "001002003004"},
        {1000, 0, 65535, 7, "1000.0.65535.7", "100000065535007"},
    };
    // Three digits are a minimum, not a limit: 1000, 0, 65535, 7 becomes 1000 000 65535 007,
    // longer than the usual twelve.
    for (const auto& c : cases) {
        EXPECT_EQ(TestoVersioneFile(c.a, c.b, c.c, c.d, true), c.full);
        EXPECT_EQ(TestoVersioneFile(c.a, c.b, c.c, c.d, false), c.compact);
    }
}

TEST(SystemHelpersTest, FileInfoOfAMissingFileIsMinusOne) {
    EXPECT_EQ(FileInfo("/no/such/file.exe", true), "-1");
    EXPECT_EQ(FileInfo("/no/such/file.exe", false), "-1");
    // An empty path gives the same "-1" text as a missing file, not an error.
    EXPECT_EQ(FileInfo("", false), "-1");
}

using WindowsFoldersTest = test::DrivesFixture;

TEST_F(WindowsFoldersTest, TheSystemFolderComesFromTheSettings) {
    EXPECT_EQ(GetWindowsSystemDir(), "C:\\WINDOWS\\SYSTEM");
    // The folder is written with a closing backslash, which the result must not carry.
    test::WriteText(dir / "registry.ini", "[Drives]\nC=Install,fixed\n[Settings]\nSystemDir=C:\\WIN\\SYS32\\\n");
    // The settings must be read again before the drive map is rebuilt from them, or the new text
    // would not be seen.
    registry::ResetDefault();
    system::SetDrives(std::make_unique<system::DriveMap>(registry::Default(), dir / "mounts"));
    EXPECT_EQ(GetWindowsSystemDir(), "C:\\WIN\\SYS32");
}

using ChangeResTest = test::DrivesFixture;

TEST_F(ChangeResTest, TheNewScreenSizeIsStoredForTheNextStart) {
    const struct {
        float width, height;
        float result;
        const char* stored;
    } cases[] = {
        {800, 600, 0, "800x600"},
        {799.5f, 600.5f, 0, "800x600"},  // halves to the even neighbour
        {1024, 768, 0, "1024x768"},
        {0, 600, -2, "1024x768"},        // refused: the setting stays
        {800, -1, -2, "1024x768"},
    };
    // The order of the cases matters: each refused size expects the value stored by the case
    // before it. 799.5 goes up to 800 while 600.5 goes down to 600.
    for (const auto& c : cases) {
        EXPECT_EQ(ChangeRes(c.width, c.height), c.result) << c.width << "x" << c.height;
        EXPECT_EQ(registry::Default().Setting(registry::setting::kScreenSize).value_or(""), c.stored);
    }
}

}  // namespace
}  // namespace vek
