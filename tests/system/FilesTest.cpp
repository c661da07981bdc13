#include "platform/system/Files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "SystemFixture.h"
#include "platform/base/VbError.h"

namespace vek::system {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class Files : public test::SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        for (const char* name : {"a.txt", "B.TXT", "c.doc", "noext", ".hidden", "Sub/inner.txt"})
            Touch(std::string("Install/Dati/") + name, name);
    }
};

using test::ErrorOf;

TEST_F(Files, DirListsWhatMatchesWithItsAttributes) {
    struct Case {
        const char* pattern;
        int attributes;
        Strings names;
    };
    const Case cases[] = {
        {"C:\\Dati\\*.txt", kAttrNormal, {"a.txt", "B.TXT"}},
        {"c:\\DATI\\*.*", kAttrNormal, {"a.txt", "B.TXT", "c.doc", "noext"}},
        {"C:\\Dati\\*", kAttrNormal, {"a.txt", "B.TXT", "c.doc", "noext"}},
        {"C:\\Dati\\*.", kAttrNormal, {"noext"}},
        {"C:\\Dati\\?.TXT", kAttrNormal, {"a.txt", "B.TXT"}},
        {"C:\\Dati\\NOEXT.*", kAttrNormal, {"noext"}},
        {"C:\\Dati\\b.txt", kAttrNormal, {"B.TXT"}},
        {"C:\\Dati\\*", kAttrDirectory, {"a.txt", "B.TXT", "c.doc", "noext", "Sub"}},
        {"C:\\Dati\\*", kAttrHidden, {".hidden", "a.txt", "B.TXT", "c.doc", "noext"}},
        {"C:\\Dati\\sub\\*.TXT", kAttrNormal, {"inner.txt"}},
        {"C:\\Dati\\Missing\\*.*", kAttrNormal, {}},
        {"C:\\Dati\\", kAttrNormal, {"a.txt", "B.TXT", "c.doc", "noext"}},
        {"C:\\Dati\\*.bmp", kAttrNormal, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Dir(c.pattern, c.attributes), c.names) << c.pattern;
    EXPECT_EQ(ErrorOf([] { Dir("Q:\\*.*"); }), vberr::kPathNotFound);
}

TEST(Pattern, WindowsWildcardRules) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        {"VEK2002_3.ICO", "VEK2002_*.ICO", true},  {"vek2002_dvd.ico", "VEK2002_*.ICO", true},
        {"VEK2002_.ICO", "VEK2002_*.ICO", true},   {"VEK2002_3.ICO.bak", "VEK2002_*.ICO", false},
        {"abc", "*.*", true},                      {"abc", "a?c", true},
        {"ac", "a?c", false},                      {"àbc", "?BC", true},
        {"a.b.c", "*.c", true},                    {"abc", "abc.*", true},
        {"abc.", "*.", false},                     {"x", "*x*", true},
        {"aaa", "*a*a*a*a", false},                {"", "*", true},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST_F(Files, LengthAndTime) {
    EXPECT_EQ(FileLen("C:\\dati\\A.TXT"), 5);
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (root / "Install/Dati/a.txt").c_str(), times, 0), 0);
    EXPECT_EQ(std::chrono::system_clock::to_time_t(FileDateTime("c:\\dati\\a.txt")), 1000000000);
    EXPECT_EQ(ErrorOf([] { FileLen("C:\\Dati\\none.txt"); }), vberr::kFileNotFound);
    EXPECT_EQ(ErrorOf([] { FileDateTime("C:\\Dati\\none.txt"); }), vberr::kFileNotFound);
    EXPECT_EQ(ErrorOf([] { FileLen("C:\\Dati\\Sub"); }), vberr::kFileNotFound);
}

TEST_F(Files, CopyReplacesTheTargetAndKeepsTheTime) {
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ::utimensat(AT_FDCWD, (root / "Install/Dati/c.doc").c_str(), times, 0);
    Touch("Install/Fonts/copy.doc", "old content, longer");
    FileCopy("C:\\DATI\\C.DOC", "C:\\fonts\\copy.doc");
    EXPECT_EQ(test::ReadText(root / "Install/Fonts/copy.doc"), "c.doc");
    EXPECT_EQ(std::chrono::system_clock::to_time_t(FileDateTime("C:\\Fonts\\copy.doc")), 1000000000);
    ::chmod((root / "Install/Dati/a.txt").c_str(), 0444);  // as on a disc
    FileCopy("C:\\Dati\\a.txt", "C:\\Fonts\\New.txt");
    struct stat copied {};
    ASSERT_EQ(::stat((root / "Install/Fonts/New.txt").c_str(), &copied), 0);
    EXPECT_EQ(copied.st_mode & 0777, 0644u);
    EXPECT_EQ(test::ReadText(root / "Install/Fonts/New.txt"), "a.txt");
    EXPECT_EQ(Dir("C:\\Fonts\\*", kAttrHidden), (Strings{"copy.doc", "New.txt"}));  // no temporary left

    EXPECT_EQ(ErrorOf([] { FileCopy("C:\\Dati\\none", "C:\\Fonts\\x"); }), vberr::kFileNotFound);
    EXPECT_EQ(ErrorOf([] { FileCopy("C:\\Dati\\a.txt", "C:\\NoFolder\\x"); }), vberr::kPathNotFound);
    EXPECT_EQ(ErrorOf([] { FileCopy("C:\\Dati\\a.txt", "C:\\Dati\\Sub"); }), vberr::kPathFileAccessError);
    EXPECT_EQ(ErrorOf([] { FileCopy("C:\\Dati\\Sub", "C:\\Fonts\\x"); }), vberr::kFileNotFound);
}

TEST_F(Files, KillDeletesOnlyWhatMatches) {
    Kill("C:\\Dati\\*.TXT");
    EXPECT_EQ(Dir("C:\\Dati\\*", kAttrHidden | kAttrDirectory), (Strings{".hidden", "c.doc", "noext", "Sub"}));
    Kill("c:\\dati\\C.DOC");
    EXPECT_FALSE(fs::exists(root / "Install/Dati/c.doc"));
    EXPECT_EQ(ErrorOf([] { Kill("C:\\Dati\\*.txt"); }), vberr::kFileNotFound);
    EXPECT_EQ(ErrorOf([] { Kill("C:\\Dati\\Sub"); }), vberr::kFileNotFound);  // never a folder
    EXPECT_TRUE(fs::exists(root / "Install/Dati/Sub/inner.txt"));
}

TEST_F(Files, MakeFolder) {
    MkDir("C:\\Dati\\Nuova");
    EXPECT_TRUE(fs::is_directory(root / "Install/Dati/Nuova"));
    EXPECT_EQ(ErrorOf([] { MkDir("C:\\dati\\nuova"); }), vberr::kPathFileAccessError);
    EXPECT_EQ(ErrorOf([] { MkDir("C:\\Dati\\a.txt"); }), vberr::kPathFileAccessError);
    EXPECT_EQ(ErrorOf([] { MkDir("C:\\None\\Nuova"); }), vberr::kPathNotFound);
}

TEST_F(Files, ReadTestAndOrdinaryFileTest) {
    struct Case {
        const char* path;
        bool readable;
        bool ordinary;
    };
    const Case cases[] = {
        {"C:\\Dati\\a.txt", true, true},  {"c:\\DATI\\SUB\\INNER.TXT", true, true},
        {"C:\\Dati\\Sub", false, false},  {"C:\\Dati\\none.txt", false, false},
        {"C:\\Dati\\.hidden", true, false}, {"C:\\Dati\\*.doc", false, true},
        {"C:\\Dati\\*.bmp", false, false}, {"Q:\\x.txt", false, false},
        {"", false, false},               {"D:\\..\\x", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CanOpenForRead(c.path), c.readable) << c.path;
        EXPECT_EQ(IsOrdinaryFile(c.path), c.ordinary) << c.path;
    }
}

TEST_F(Files, WindowsFoldersComeFromTheSettings) {
    EXPECT_EQ(WindowsDirectory(), "C:\\WINDOWS");
    EXPECT_EQ(SystemDirectory(), "C:\\WINDOWS\\SYSTEM");
    EXPECT_EQ(FontsDirectory(), "C:\\WINDOWS\\FONTS");
    WriteSettings(std::string(kSettings) + "WindowsDir=C:\\Win\\\nFontsDir=C:\\Caratteri\n");
    EXPECT_EQ(WindowsDirectory(), "C:\\Win");
    EXPECT_EQ(SystemDirectory(), "C:\\Win\\SYSTEM");
    EXPECT_EQ(FontsDirectory(), "C:\\Caratteri");
}

}  // namespace
}  // namespace vek::system
