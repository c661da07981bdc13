// FileInfo on real program files, written by the PE writer of the tools.
#ifdef VEK_HAVE_PE_WRITER
#include "common/SystemHelpers.h"

#include "TempDir.h"
#include "pe/PeWriter.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(FileInfoTest, ReadsTheFileVersionOfAProgramFile) {
    test::TempDir dir;
    pe::ProgramFile program;
    program.file_version = {1, 0, 0, 28};
    program.product_version = {9, 9, 9, 9};
    pe::WriteProgramFile(dir / "Vek2002.exe", program);
    EXPECT_EQ(FileInfo((dir / "Vek2002.exe").string(), true), "1.0.0.28");
    EXPECT_EQ(FileInfo((dir / "Vek2002.exe").string(), false), "001000000028");

    program.with_version = false;
    pe::WriteProgramFile(dir / "Senza.exe", program);
    EXPECT_EQ(FileInfo((dir / "Senza.exe").string(), true), "-1");
    EXPECT_EQ(FileInfo((dir / "Senza.exe").string(), false), "-1");

    test::WriteText(dir / "testo.exe", "MZ not really");
    EXPECT_EQ(FileInfo((dir / "testo.exe").string(), true), "-1");
}

}  // namespace
}  // namespace vek
#endif
