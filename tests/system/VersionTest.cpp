/*
 * Builds small program files, in memory or on disk, and reads their version back. ReadFileVersion
 * takes a path and gives the file version, while ParseVersionInfo takes raw bytes and gives the
 * text strings as well; both answer with nothing when no version can be read. The other tests
 * cover the ordering of versions and the program's own version.
 */
#include "platform/system/Version.h"

#include "SystemFixture.h"
#include "pe/PeWriter.h"

namespace vek::system {
namespace {

class Versions : public test::SystemFixture {};

pe::ProgramFile Program(pe::VersionParts v, bool wide = false) {
    pe::ProgramFile p;
    p.file_version = v;
    p.product_version = {1, 0, 0, 0};
    p.strings = {{"FileVersion", "x"}, {"ProductName", "Vek2002"}};
    p.pe32_plus = wide;
    return p;
}

TEST_F(Versions, ReadsTheFileVersionOfAProgramFileOnADrive) {
    std::filesystem::create_directories(root / "Install");
    pe::WriteProgramFile(root / "Install/Vek2002.exe", Program({1, 0, 0, 28}));
    auto v = ReadFileVersion(ResolvePath("c:\\VEK2002.EXE"));
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, (FileVersion{1, 0, 0, 28}));
    EXPECT_EQ(v->ToString(), "1.0.0.28");
}

TEST_F(Versions, SixtyFourBitProgramsToo) {
    // A 64-bit file (PE32+) has a longer optional header, so its data directories start at another
    // offset than in a 32-bit file.
    auto info = ParseVersionInfo(pe::BuildProgramFile(Program({2, 3, 4, 5}, true)));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->file, (FileVersion{2, 3, 4, 5}));
    EXPECT_EQ(info->strings.at("ProductName"), "Vek2002");
}

TEST_F(Versions, FilesWithoutAVersionHaveNone) {
    pe::ProgramFile bare = Program({1, 0, 0, 0});
    bare.with_version = false;
    pe::WriteProgramFile(root / "bare.exe", bare);
    test::WriteText(root / "text.exe", "MZ but nothing more");
    EXPECT_FALSE(ReadFileVersion(root / "bare.exe"));
    EXPECT_FALSE(ReadFileVersion(root / "text.exe"));
    EXPECT_FALSE(ReadFileVersion(root / "missing.exe"));
    EXPECT_FALSE(ReadFileVersion(root));  // a folder
    EXPECT_FALSE(ParseVersionInfo({}));
}

TEST(VersionOrder, ComparesAsNumbersPartByPart) {
    struct Case {
        FileVersion a, b;
        int order;
    };
    const Case cases[] = {
        {{1, 0, 0, 28}, {1, 0, 0, 30}, -1},
        {{1, 0, 0, 1000}, {1, 0, 0, 999}, 1},  // as numbers, not as twelve-digit texts
        {{2, 0, 0, 0}, {1, 9, 9, 9}, 1},
        {{1, 2, 3, 4}, {1, 2, 3, 4}, 0},
        {{0, 65535, 0, 0}, {1, 0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        auto o = c.a <=> c.b;
        // The result of <=> can be compared only with 0, so it is folded to -1, 0 or 1 to match
        // the table.
        EXPECT_EQ(o < 0 ? -1 : o > 0 ? 1 : 0, c.order) << c.a.ToString() << " vs " << c.b.ToString();
    }
}

TEST(ProgramVersion, IsTheBuiltVersion) {
    EXPECT_EQ(ProgramVersion(),
              (FileVersion{VEK_VERSION_MAJOR, VEK_VERSION_MINOR, VEK_VERSION_BUILD, VEK_VERSION_REVISION}));
}

TEST(VersionReader, DamagedFilesNeverReadOutOfBounds) {
    // Every truncation and every single-byte change of a good file: an answer or none,
    // never a crash (the sanitizer build checks the reads).
    const std::vector<std::uint8_t> good = pe::BuildProgramFile(Program({1, 0, 0, 28}));
    int answers = 0;
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        if (auto info = ParseVersionInfo(cut)) {
            ++answers;  // only once the whole resource is there (the rest is padding)
            EXPECT_EQ(info->file, (FileVersion{1, 0, 0, 28})) << n;
        }
    }
    // Cuts that lose nothing but padding still answer, and there must be fewer than 0x200 (512) of
    // them.
    EXPECT_LT(answers, 0x200);
    for (std::size_t i = 0; i < 0x600 && i < good.size(); ++i) {
        for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x7F}}) {
            std::vector<std::uint8_t> bad = good;
            bad[i] = value;
            auto info = ParseVersionInfo(bad);
            // Damage before 0x400 may cost the answer but must not alter it. From there on the
            // numbers read are not compared, and a normal return is all that is asked.
            if (info && i < 0x400) {
                EXPECT_EQ(info->file, (FileVersion{1, 0, 0, 28})) << i;
            }
        }
    }
}

}  // namespace
}  // namespace vek::system
