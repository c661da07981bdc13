/*
 * Checks the helpers that trim, complete and cut Windows paths as plain text, and IsFile, which
 * looks at a real folder tree. The text helpers run through tables of input and expected output
 * and touch no disk. IsFile runs on a fixture whose drive C is a host folder, so drive letters,
 * backslashes, letter case and wildcards all have to be mapped.
 */
#include "common/PathHelpers.h"

#include "DrivesFixture.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

struct Case {
    const char* input;
    const char* expected;
};

// Only one trailing backslash goes, so a doubled one leaves one behind. Spaces are trimmed both
// around the text and before the removed backslash: "C:\dir \" becomes "C:\dir".
TEST(PathHelpersTest, EliminaSlash) {
    const Case cases[] = {
        {"", ""}, {"\\", ""}, {"C:\\", "C:"}, {"C:\\dir\\\\", "C:\\dir\\"}, {"C:\\dir \\", "C:\\dir"},
        {"  C:\\dir\\  ", "C:\\dir"}, {"C:\\dir", "C:\\dir"},
    };
    for (const auto& c : cases) EXPECT_EQ(EliminaSlash(c.input), c.expected) << c.input;
}

// The result ends in exactly one backslash, and empty input becomes a lone backslash instead of
// staying empty.
TEST(PathHelpersTest, NormalizzaPath) {
    const Case cases[] = {
        {"", "\\"}, {"C:\\dir", "C:\\dir\\"}, {"  C:\\dir\\  ", "C:\\dir\\"}, {"\\", "\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizzaPath(c.input), c.expected) << c.input;
}

// The last dot of the whole text counts, even one in a folder name: "C:\x.y\file" is cut to
// "C:\x". Callers should pass a bare file name if folders may contain dots.
TEST(PathHelpersTest, EstraiNomeFileSenzaEstensioneCutsAtTheLastDot) {
    const Case cases[] = {
        {"a.b.c", "a.b"}, {"abc.", "abc"}, {".abc", ""}, {"C:\\x.y\\file", "C:\\x"}, {"abc", "abc"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(EstraiNomeFileSenzaEstensione(c.input), c.expected) << c.input;
}

TEST(PathHelpersTest, EstraiNomeFileDaPathNameCompleto) {
    const Case cases[] = {
        {"C:\\dir\\ file.bmp ", "file.bmp"},
        {"file.bmp ", "file.bmp "},  // without a backslash the text comes back untouched
        {"C:\\dir\\", ""},
        {"", ""},
        {"\\\\server\\share\\x.txt", "x.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(EstraiNomeFileDaPathNameCompleto(c.input), c.expected) << c.input;
}

// A network path loses both server and share, as a local one loses its drive. Input too short to
// hold a path, such as "ab" or empty text, gives a single backslash, while a bare drive or share
// gives empty text.
TEST(PathHelpersTest, EstraiSoloPathSenzaDisco) {
    const Case cases[] = {
        {"C:\\Dati\\Bmp\\Comuni\\", "Dati\\Bmp\\Comuni\\"},
        {"\\Dati\\Bmp\\", "Dati\\Bmp\\"},
        {"C:\\", ""},
        {"ab", "\\"},
        {"", "\\"},
        {"C:x", ""},
        {"  d:\\Dati\\  ", "Dati\\"},
        {"Dati\\Bmp\\", "Dati\\Bmp\\"},
        {"\\\\server\\share\\Dati\\Bmp\\Comuni\\", "Dati\\Bmp\\Comuni\\"},
        {"\\\\server", ""},
        {"\\\\server\\share", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(EstraiSoloPathSenzaDisco(c.input), c.expected) << c.input;
}

class IsFileTest : public test::DrivesFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, because the files below are written under the folder that
        // C() answers.
        DrivesFixture::SetUp();
        test::WriteText(C() / "Vek2002/Mdb/0_VEK2002.mdb", "x");
        test::WriteText(C() / "Vek2002/Mdb/.hidden", "x");
        // A folder with a file-like name shows that the kind of entry is tested and not just its
        // extension.
        std::filesystem::create_directories(C() / "Vek2002/Mdb/Folder.mdb");
    }
};

TEST_F(IsFileTest, FindsOrdinaryFilesOnly) {
    const struct {
        const char* path;
        bool expected;
    } cases[] = {
        {"C:\\Vek2002\\Mdb\\0_VEK2002.mdb", true},
        {"c:\\VEK2002\\mdb\\0_vek2002.MDB", true},  // letter case does not matter
        {"", false},
        {"C:\\Vek2002\\Mdb\\Folder.mdb", false},
        {"C:\\Vek2002\\Mdb\\.hidden", false},
        {"C:\\Vek2002\\Mdb\\missing.mdb", false},
        {"C:\\Missing\\x", false},
        {"C:\\Vek2002\\Mdb\\0_VEK2002.mdb\\below", false},
        {"Q:\\Vek2002\\Mdb\\0_VEK2002.mdb", false},  // no such drive
        {"C:\\Vek2002\\..\\..\\etc\\passwd", false},  // never above the drive
        {"C:\\Vek2002\\Mdb\\*.MDB", true},            // wildcards match any ordinary file
        {"C:\\Vek2002\\Mdb\\0_vek????.mdb", true},
        {"C:\\Vek2002\\Mdb\\*.txt", false},
        {"C:\\Vek2002\\Mdb\\.h*", false},             // hidden files never count
        {"C:\\Vek2002\\Mdb\\Folder.*", false},        // nor folders
    };
    for (const auto& c : cases) EXPECT_EQ(IsFile(c.path), c.expected) << c.path;
}

}  // namespace
}  // namespace vek
