// The full-text engine's configuration files, byte for byte.
#include "startup/CfgFulcrum.h"

#include "StartupFixture.h"
#include "startup/CfgSettings.h"
#include "startup/StartupGlobals.h"

namespace vek {
namespace {

// Compares the full-text engine's configuration files with the exact text expected of them, built
// here from a data folder, a base name and a search path. Each test fills the two lists of found
// drives and discs, runs CFG_PrepareFulcrum and reads the files back from the installation's
// Fultext folder. One file is written per disc found, plus Vekcod, whose data lie on the last
// listed entry, and Vekupd, whose data lie in the program folder.
std::string Atteso(const std::string& cartella, const std::string& base, const std::string& pth) {
    return "CAT = " + cartella + base + ".cat\r\nCIX = " + cartella + base + ".cix\r\nDCT = " + cartella + base +
           ".dct\r\nREF = " + cartella + base + ".ref\r\nDUP = " + cartella + base + ".dup\r\nRUP = " + cartella +
           base + ".rup\r\nSRT = " + cartella + base + ".srt\r\nLOG = " + cartella + base + ".Log\r\nPTH = " + pth +
           "\r\n";
}

class CfgFulcrumTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        test::WriteText(dir / "Install" / "Vek2002.exe", "MZ");
        std::filesystem::create_directories(dir / "Install" / "Fultext");
        WriteSettings("C=Install,fixed\n", "");
        gBaseDir = "C:\\";
    }
    std::string File(const std::string& nome) { return test::ReadText(dir / "Install" / "Fultext" / nome); }
    // The two lists run in parallel: the disc at one index is in the drive at the same index.
    // Index 0 is a placeholder with an empty drive and disc 0, and real entries start at 1.
    void Lista(std::vector<std::string> drive, std::vector<std::int16_t> cd) {
        gDriveTrovati = std::move(drive);
        gCDTrovati = std::move(cd);
    }
};

TEST_F(CfgFulcrumTest, OneCdInDriveE) {
    Lista({"", "E:\\"}, {0, 3});
    CFG_PrepareFulcrum();
    EXPECT_EQ(File("Vekcd3.cfg"), Atteso("E:\\Dati\\Fulcrum\\", "Vekcd3", "E:\\Dati\\Fulcrum"));
    // Vekcod takes its data files from the disc but has the program folder as its PTH, unlike the
    // per-disc files, where both are on the disc.
    EXPECT_EQ(File("Vekcod.cfg"), Atteso("E:\\Dati\\Fulcrum\\", "Vekcod", "C:\\"));
    EXPECT_EQ(File("Vekupd.cfg"), Atteso("C:\\Fultext\\", "Vekupd", "C:\\"));
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(CfgFulcrumTest, TwoDiscsAndTheLastEntryForVekcod) {
    Lista({"", "D:\\", "E:\\"}, {0, 1, 4});
    CFG_PrepareFulcrum();
    EXPECT_EQ(File("Vekcd1.cfg"), Atteso("D:\\Dati\\Fulcrum\\", "Vekcd1", "D:\\Dati\\Fulcrum"));
    EXPECT_EQ(File("Vekcd4.cfg"), Atteso("E:\\Dati\\Fulcrum\\", "Vekcd4", "E:\\Dati\\Fulcrum"));
    EXPECT_EQ(File("Vekcod.cfg"), Atteso("E:\\Dati\\Fulcrum\\", "Vekcod", "C:\\"));
}

TEST_F(CfgFulcrumTest, EntryForms) {
    // A bare letter, a folder without a colon, the DVD.
    Lista({"", "E", "\\\\server\\cd\\", "F:"}, {0, 2, 5, 9});
    CFG_PrepareFulcrum();
    EXPECT_EQ(File("Vekcd2.cfg"), Atteso("E:\\Dati\\Fulcrum\\", "Vekcd2", "E:\\Dati\\Fulcrum"));
    EXPECT_EQ(File("Vekcd5.cfg"),
              Atteso("\\\\server\\cd\\\\Dati\\Fulcrum\\", "Vekcd5", "\\\\server\\cd\\Dati\\Fulcrum"));
    EXPECT_EQ(File("Vekcd9.cfg"), Atteso("F:\\Dati\\Fulcrum\\", "Vekcd9", "F:\\Dati\\Fulcrum"));
}

TEST_F(CfgFulcrumTest, EmptyListWritesTheTwoFixedFilesOnly) {
    Lista({""}, {0});
    test::WriteText(dir / "Install" / "Fultext" / "Vekcd7.cfg", "vecchio");
    CFG_PrepareFulcrum();
    // With no disc listed the folder part is empty, so the lines hold bare file names.
    EXPECT_EQ(File("Vekcod.cfg"), Atteso("", "Vekcod", "C:\\"));
    EXPECT_EQ(File("Vekupd.cfg"), Atteso("C:\\Fultext\\", "Vekupd", "C:\\"));
    EXPECT_EQ(File("Vekcd7.cfg"), "vecchio");  // a disc no longer found keeps its old file
    // Three files: the two fixed ones and the old Vekcd7, which was neither rewritten nor deleted.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "Install" / "Fultext"), {}), 3);
}

TEST_F(CfgFulcrumTest, EmptyEntryGetsNoFile) {
    // Disc 5 is listed with no drive. It gets no file of its own, and as the last entry it leaves
    // Vekcod with an empty folder.
    Lista({"", ""}, {0, 5});
    CFG_PrepareFulcrum();
    EXPECT_FALSE(std::filesystem::exists(dir / "Install" / "Fultext" / "Vekcd5.cfg"));
    EXPECT_EQ(File("Vekcod.cfg"), Atteso("", "Vekcod", "C:\\"));
}

TEST_F(CfgFulcrumTest, CdSuHdWritesNineFilesAndRefillsTheLists) {
    gCDSuHD = true;
    // The lists passed in hold no disc, so the nine entries checked below can only come from the
    // call itself, which builds them from the program folder: disc 4 becomes C:\CdImages\CD4.
    Lista({""}, {0});
    CFG_PrepareFulcrum();
    for (int n = 1; n <= 9; ++n) {
        const std::string disco = "C:\\CdImages\\CD" + std::to_string(n);
        EXPECT_EQ(File("Vekcd" + std::to_string(n) + ".cfg"),
                  Atteso(disco + "\\Dati\\Fulcrum\\", "Vekcd" + std::to_string(n), disco + "\\Dati\\Fulcrum"));
    }
    EXPECT_EQ(File("Vekcod.cfg"), Atteso("C:\\CdImages\\CD9\\Dati\\Fulcrum\\", "Vekcod", "C:\\"));
    // The placeholder at index 0 plus nine discs, so index and disc number agree.
    ASSERT_EQ(gDriveTrovati.size(), 10u);
    EXPECT_EQ(gDriveTrovati[4], "C:\\CdImages\\CD4");
    EXPECT_EQ(gCDTrovati[9], 9);
}

TEST_F(CfgFulcrumTest, RunningTwiceGivesTheSameBytes) {
    Lista({"", "D:\\"}, {0, 6});
    CFG_PrepareFulcrum();
    // Joining the three files into one string shows up a second run that appends instead of
    // replacing.
    const std::string prima = File("Vekcd6.cfg") + File("Vekcod.cfg") + File("Vekupd.cfg");
    CFG_PrepareFulcrum();
    EXPECT_EQ(File("Vekcd6.cfg") + File("Vekcod.cfg") + File("Vekupd.cfg"), prima);
}

TEST_F(CfgFulcrumTest, PathsAreWrittenInWindows1252) {
    test::WriteText(dir / "Install" / "Città" / "Vek2002.exe", "MZ");
    std::filesystem::create_directories(dir / "Install" / "Città" / "Fultext");
    gBaseDir = "C:\\Città\\";
    Lista({""}, {0});
    CFG_PrepareFulcrum();
    // In Windows-1252 the accented letter is the single byte E0; UTF-8 would need two bytes and
    // the comparison would fail.
    EXPECT_EQ(test::ReadText(dir / "Install" / "Città" / "Fultext" / "Vekupd.cfg"),
              Atteso("C:\\Citt\xE0\\Fultext\\", "Vekupd", "C:\\Citt\xE0\\"));
}

TEST_F(CfgFulcrumTest, MissingFolderGoesToTheFailureProtocol) {
    std::filesystem::remove_all(dir / "Install" / "Fultext");
    Lista({"", "D:\\"}, {0, 1});
    // Continue after each failure: three files, three reports.
    for (int i = 0; i < 3; ++i) user.Answer(6);
    CFG_PrepareFulcrum();
    EXPECT_EQ(user.showings.size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(dir / "Install" / "Fultext"));
}

}  // namespace
}  // namespace vek
