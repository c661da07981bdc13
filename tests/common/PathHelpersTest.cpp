#include "common/PathHelpers.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

struct Case {
    const char* input;
    const char* expected;
};

TEST(PathHelpersTest, EliminaSlash) {
    const Case cases[] = {
        {"", ""}, {"\\", ""}, {"C:\\", "C:"}, {"C:\\dir\\\\", "C:\\dir\\"}, {"C:\\dir \\", "C:\\dir"},
        {"  C:\\dir\\  ", "C:\\dir"}, {"C:\\dir", "C:\\dir"},
    };
    for (const auto& c : cases) EXPECT_EQ(EliminaSlash(c.input), c.expected) << c.input;
}

TEST(PathHelpersTest, NormalizzaPath) {
    const Case cases[] = {
        {"", "\\"}, {"C:\\dir", "C:\\dir\\"}, {"  C:\\dir\\  ", "C:\\dir\\"}, {"\\", "\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizzaPath(c.input), c.expected) << c.input;
}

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

class IsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteText(dir / "Mdb/0_VEK2002.mdb", "x");
        test::WriteText(dir / "Mdb/.hidden", "x");
        std::filesystem::create_directories(dir / "Mdb/Folder.mdb");
    }
    std::string P(const std::string& rel) const { return (dir.Path() / rel).string(); }
    test::TempDir dir;
};

TEST_F(IsFileTest, FindsOrdinaryFilesOnly) {
    EXPECT_TRUE(IsFile(P("Mdb/0_VEK2002.mdb")));
    EXPECT_FALSE(IsFile(""));
    EXPECT_FALSE(IsFile(P("Mdb/Folder.mdb")));
    EXPECT_FALSE(IsFile(P("Mdb/.hidden")));
    EXPECT_FALSE(IsFile(P("Mdb/missing.mdb")));
    EXPECT_FALSE(IsFile(P("Missing/x")));
    EXPECT_FALSE(IsFile(P("Mdb/0_VEK2002.mdb/below")));
}

TEST_F(IsFileTest, WildcardsMatchAnyOrdinaryFileIgnoringCase) {
    EXPECT_TRUE(IsFile(P("Mdb/*.MDB")));
    EXPECT_TRUE(IsFile(P("Mdb/0_vek????.mdb")));
    EXPECT_FALSE(IsFile(P("Mdb/*.txt")));
    EXPECT_FALSE(IsFile(P("Mdb/.h*")));       // hidden files never count
    EXPECT_FALSE(IsFile(P("Mdb/Folder.*")));  // nor folders
}

TEST_F(IsFileTest, BackslashPathsGoThroughTheResolver) {
    EXPECT_FALSE(IsFile("C:\\Vek2002\\Mdb\\0_VEK2002.mdb"));  // no drive table yet
    SetPathResolver([this](std::string_view p) -> std::optional<std::filesystem::path> {
        std::string rest(p.substr(std::string_view("C:\\Vek2002\\").size()));
        for (char& c : rest) {
            if (c == '\\') c = '/';
        }
        return dir.Path() / rest;
    });
    EXPECT_TRUE(IsFile("C:\\Vek2002\\Mdb\\0_VEK2002.mdb"));
    EXPECT_TRUE(IsFile("C:\\Vek2002\\Mdb\\*.mdb"));
    SetPathResolver(nullptr);
    EXPECT_FALSE(IsFile("C:\\Vek2002\\Mdb\\0_VEK2002.mdb"));
}

}  // namespace
}  // namespace vek
