/*
 * Builds small Windows executables in memory from a ProgramFile and checks them in two ways: the
 * version goes back through the system's own version parser, and the headers are read byte by byte
 * at fixed offsets. One shared sample feeds most cases, which change a single field of it where
 * they need a difference. The last case takes the same path through a file on disc.
 */
#include "pe/PeWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/base/VbError.h"
#include "platform/system/Version.h"
#include "support/TempDir.h"

namespace vek::pe {
namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // Little-endian: bytes 50 45 00 00 give 0x4550. The top byte is widened to unsigned first,
    // since shifting an int of 0x80 or more by 24 would reach the sign bit. The caller must leave
    // four bytes from `at`.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

ProgramFile Sample() {
    ProgramFile p;
    p.file_version = {1, 0, 0, 28};
    p.product_version = {1, 0, 0, 0};
    // The last string leaves ASCII on purpose; its clef (U+1D11E) takes two UTF-16 units, D834
    // DD1E.
    p.strings = {{"CompanyName", "Quendar New Media"},
                 {"FileVersion", "1.0.0.28"},
                 {"ProductName", "Rozuvodazire Quendar Moravent 2002"},
                 {"Comments", "Età – ✓ 𝄞"}};
    return p;
}

TEST(PeWriter, WritesAVersionTheReaderGivesBack) {
    auto bytes = BuildProgramFile(Sample());
    auto info = system::ParseVersionInfo(bytes);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->file, (system::FileVersion{1, 0, 0, 28}));
    EXPECT_EQ(info->product, (system::FileVersion{1, 0, 0, 0}));
    EXPECT_EQ(info->strings.at("ProductName"), "Rozuvodazire Quendar Moravent 2002");
    EXPECT_EQ(info->strings.at("Comments"), "Età – ✓ 𝄞");
    EXPECT_EQ(info->strings.size(), 4u);
}

TEST(PeWriter, VersionPartsUseAllSixteenBits) {
    ProgramFile p;
    p.file_version = {65535, 1, 999, 1000};
    auto info = system::ParseVersionInfo(BuildProgramFile(p));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->file, (system::FileVersion{65535, 1, 999, 1000}));
    EXPECT_TRUE(info->strings.empty());
}

TEST(PeWriter, HeadersAreThoseOfAWindowsProgram) {
    auto b = BuildProgramFile(Sample());
    ASSERT_EQ(b.size() % 0x200, 0u);
    EXPECT_EQ(b[0], 'M');
    EXPECT_EQ(b[1], 'Z');
    std::uint32_t pe = U32(b, 0x3C);
    EXPECT_EQ(U32(b, pe), 0x4550u);
    EXPECT_EQ(b[pe + 4] | (b[pe + 5] << 8), 0x14C);         // i386
    EXPECT_EQ(b[pe + 24] | (b[pe + 25] << 8), 0x10B);       // PE32
    // 4 bytes of signature and 20 of file header precede the optional header, whose image size
    // lies at 56.
    std::uint32_t image_size = U32(b, pe + 24 + 56);
    EXPECT_EQ(image_size % 0x1000, 0u);
    EXPECT_EQ(U32(b, pe + 8), 0u);  // no time stamp
}

TEST(PeWriter, SameInputGivesTheSameBytes) {
    EXPECT_EQ(BuildProgramFile(Sample()), BuildProgramFile(Sample()));
    ProgramFile other = Sample();
    // Guards against a writer that passes the equality above by ignoring its input.
    other.file_version.revision = 29;
    EXPECT_NE(BuildProgramFile(Sample()), BuildProgramFile(other));
}

TEST(PeWriter, ProgramWithoutVersionHasNone) {
    ProgramFile p = Sample();
    // The numbers and strings stay filled in, so the flag alone must drop them.
    p.with_version = false;
    auto b = BuildProgramFile(p);
    EXPECT_EQ(b[0], 'M');
    EXPECT_FALSE(system::ParseVersionInfo(b));
}

TEST(PeWriter, WritesToDiscAndRefusesAMissingFolder) {
    test::TempDir dir;
    auto file = dir / "Vek2002.exe";
    WriteProgramFile(file, Sample());
    EXPECT_EQ(system::ReadFileVersion(file), (system::FileVersion{1, 0, 0, 28}));
    EXPECT_THROW(WriteProgramFile(dir / "no" / "x.exe", Sample()), VbError);
}

}  // namespace
}  // namespace vek::pe
