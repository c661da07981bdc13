// The root of a disc asked for again and again in one run: each question sees the drives
// as they are at that moment (a disc swapped in a drive, a disc moved to another drive),
// and leaves the drive lists of its own scan behind.
#include "startup/ModGloMoravent.h"

#include "StartupFixture.h"
#include "startup/CambioCD.h"
#include "startup/StartupGlobals.h"

#include <vector>

namespace vek {
namespace {

namespace fs = std::filesystem;

class PathCdTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        test::WriteText(dir / "Install" / "Vek2002.exe", "MZ");
        gBaseDir = "C:\\";
        gNumeroCDCorrente = 3;
        gPrimoDriveCD.clear();
        SetRichiestaInserimentoCD([&](const std::vector<std::int32_t>&) {
            ++domande;
            return true;
        });
    }
    void TearDown() override {
        SetRichiestaInserimentoCD({});
        StartupFixture::TearDown();
    }

    // The reader's folder holds disc n (0: nothing) and nothing else.
    void Inserisci(const char* lettore, int n) {
        fs::remove_all(dir / lettore);
        fs::create_directories(dir / lettore);
        if (n != 0) MakeDisc(lettore, n);
    }

    int domande = 0;
};

struct Passo {
    bool multi_cd;
    int disco_d, disco_e;  // the disc in each reader, 0 for none
    std::int16_t chiesto;
    const char* radice;
    std::vector<std::string> drive;  // the drive list of the last scan, entry 0 empty
    std::vector<std::int16_t> dischi;
    const char* primo;
};

TEST_F(PathCdTest, EachQuestionSeesTheDrivesOfThatMoment) {
    WriteSettings("C=Install,fixed\nD=LettoreD,cdrom\nE=LettoreE,cdrom\n", "");
    const Passo passi[] = {
        // One reader counts: the first that held a disc.
        {false, 3, 0, 3, "D:", {"", "D:\\"}, {0, 3}, "D:"},
        {false, 5, 0, 5, "D:", {"", "D:\\"}, {0, 5}, "D:"},       // disc 5 in place of 3
        {false, 3, 5, 3, "D:", {"", "D:\\"}, {0, 3}, "D:"},     // 3 back, 5 in the other reader
        // Every reader counts.
        {true, 3, 5, 5, "E:", {"", "D:\\", "E:\\"}, {0, 3, 5}, "D:"},
        {true, 5, 3, 5, "D:", {"", "D:\\", "E:\\"}, {0, 5, 3}, "D:"},  // the two swapped
        {true, 9, 3, 3, "E:", {"", "D:\\", "E:\\"}, {0, 9, 3}, "D:"},  // the DVD in D:
        {true, 0, 5, 5, "E:", {"", "E:\\"}, {0, 5}, "D:"},               // D: emptied
    };
    for (const Passo& p : passi) {
        gMultiCD = p.multi_cd;
        Inserisci("LettoreD", p.disco_d);
        Inserisci("LettoreE", p.disco_e);
        const std::string riga = std::to_string(p.disco_d) + "/" + std::to_string(p.disco_e) + " asked " +
                                 std::to_string(p.chiesto) + (p.multi_cd ? " multi" : "");
        EXPECT_EQ(PathCd(p.chiesto), p.radice) << riga;
        EXPECT_EQ(gDriveTrovati, p.drive) << riga;
        EXPECT_EQ(gCDTrovati, p.dischi) << riga;
        EXPECT_EQ(gPrimoDriveCD, p.primo) << riga;
    }
    EXPECT_EQ(domande, 0) << "every disc asked for was in a reader";
}

}  // namespace
}  // namespace vek
