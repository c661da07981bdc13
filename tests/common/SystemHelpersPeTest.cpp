// FileInfo on real program files, written by the PE writer of the tools.
#include "common/SystemHelpers.h"

#include "DrivesFixture.h"
#include "pe/PeWriter.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

using FileInfoTest = test::DrivesFixture;

TEST_F(FileInfoTest, ReadsTheFileVersionOfAProgramFile) {
    pe::ProgramFile program;
    program.file_version = {1, 0, 0, 28};
    // Differs from the file version on purpose: reading the wrong field would give 9.9.9.9.
    program.product_version = {9, 9, 9, 9};
    std::filesystem::create_directories(C() / "Vek2002");
    pe::WriteProgramFile(C() / "Vek2002/Vek2002.exe", program);
    EXPECT_EQ(FileInfo("C:\\Vek2002\\Vek2002.exe", true), "1.0.0.28");
    // The compact form pads each part to three digits, 001 000 000 028. The path's letter case
    // differs from the file's on disk and must still find it.
    EXPECT_EQ(FileInfo("c:\\vek2002\\VEK2002.EXE", false), "001000000028");

    program.with_version = false;
    pe::WriteProgramFile(C() / "Senza.exe", program);
    EXPECT_EQ(FileInfo("C:\\Senza.exe", true), "-1");
    EXPECT_EQ(FileInfo("C:\\Senza.exe", false), "-1");

    // Starts with the MZ mark but has no valid program behind it, so the mark alone must not be
    // enough.
    test::WriteText(C() / "testo.exe", "MZ not really");
    EXPECT_EQ(FileInfo("C:\\testo.exe", true), "-1");
    EXPECT_EQ(FileInfo("C:\\missing.exe", true), "-1");
    EXPECT_EQ(FileInfo("Q:\\x.exe", true), "-1");
}

}  // namespace
}  // namespace vek
