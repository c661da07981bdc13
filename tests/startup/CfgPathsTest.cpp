// Configuration path helpers.
#include "startup/CfgPaths.h"

#include "StartupFixture.h"

namespace vek {
namespace {

// Checks the small string helpers for paths with tables of input and expected output, then the
// file test against a drive table. The helpers work on text alone and need no fixture, whereas
// CFG_FileExists resolves drive letters and so needs an installation on drive C.
TEST(CfgPaths, DividePathSplitsAtTheLastBackslash) {
    const struct {
        const char* path;
        const char* nome;
        const char* cartella;
    } casi[] = {
        {"C:\\a\\b.bmp", "b.bmp", "C:\\a\\"},
        {"b.bmp", "b.bmp", ""},
        {"C:\\a\\", "", "C:\\a\\"},
        {"", "", ""},
    };
    for (const auto& c : casi) {
        // Both start with text, so the rows expecting an empty part prove that the output is
        // overwritten.
        std::string nome = "x", cartella = "y";
        CFG_DividePath(c.path, nome, &cartella);
        EXPECT_EQ(nome, c.nome) << c.path;
        EXPECT_EQ(cartella, c.cartella) << c.path;
    }
}

TEST(CfgPaths, AddDirSepAddsOneBackslashAfterTrailingBlanksGo) {
    const struct {
        const char* prima;
        const char* dopo;
    } casi[] = {
        {"C:\\x", "C:\\x\\"}, {"C:\\x  ", "C:\\x\\"}, {"C:\\x\\", "C:\\x\\"}, {"C:\\x\\ ", "C:\\x\\ "}, {"", "\\"},
    };
    for (const auto& c : casi) {
        std::string path = c.prima;
        AddDirSep(path);
        EXPECT_EQ(path, c.dopo) << '"' << c.prima << '"';
    }
}

TEST(CfgPaths, UnQuoteRemovesOnePairOfOuterQuotes) {
    const struct {
        const char* testo;
        const char* atteso;
    } casi[] = {
        {"\"", "\""}, {"\"\"", ""}, {"  \"C:\\a b\"  ", "C:\\a b"}, {"\"a", "\"a"}, {"\"\"x\"\"", "\"x\""},
    };
    // A lone quote has no partner and stays, and of two nested pairs only the outer one goes.
    for (const auto& c : casi) EXPECT_EQ(strUnQuoteString(c.testo), c.atteso) << c.testo;
}

class FileExistsTest : public test::StartupFixture {};

TEST_F(FileExistsTest, QuotedPathWithTrailingBackslashIsTheFileAndAFolderIsNot) {
    WriteSettings("C=Install,fixed\n", "");
    test::WriteText(dir / "Install" / "Vek2002.exe", "MZ");
    std::filesystem::create_directories(dir / "Install" / "Cartella");
    // Both the quotes and the backslash after the file name must be stripped before the file can
    // be found.
    EXPECT_TRUE(CFG_FileExists("\"C:\\Vek2002.exe\\\""));
    EXPECT_TRUE(CFG_FileExists("c:\\VEK2002.EXE"));
    EXPECT_FALSE(CFG_FileExists("C:\\Cartella"));
    EXPECT_FALSE(CFG_FileExists("C:\\Manca.exe"));
    EXPECT_FALSE(CFG_FileExists(""));
    // Q is not in the drive table, so the file's existence on C does not help.
    EXPECT_FALSE(CFG_FileExists("Q:\\Vek2002.exe"));
}

}  // namespace
}  // namespace vek
