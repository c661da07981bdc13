// The root of a disc while the DVD is the current disc: the disc's own drive when it is
// in one, else the DVD's drive, and never a question.
#include "startup/ModGloMoravent.h"

#include "StartupFixture.h"
#include "startup/CambioCD.h"
#include "startup/CfgSettings.h"
#include "startup/StartupGlobals.h"

namespace vek {
namespace {

class PathCdDvdTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        test::WriteText(dir / "Install" / "Vek2002.exe", "MZ");
        MakeDisc("CD2", 2);
        MakeDisc("CD4", 4);
        MakeDisc("DVD", 9);
        gBaseDir = "C:\\";
        gNumeroCDCorrente = 9;
    }
};

TEST_F(PathCdDvdTest, TheDiscsOwnDriveComesBeforeTheDvd) {
    struct Caso {
        const char* unita;  // the drive table after C:
        std::int16_t disco;
        const char* radice;
    } casi[] = {
        {"D=CD4,cdrom\n", 4, "D:"},              // the DVD out, the disc in a drive
        {"E=DVD,cdrom\n", 4, "E:"},              // the DVD holds every disc
        {"E=DVD,cdrom\n", 9, "E:"},
        {"D=CD2,cdrom\n", 4, ""},                // neither: no root of another disc
    };
    int domande = 0;
    SetRichiestaInserimentoCD([&](const std::vector<std::int32_t>&) {
        ++domande;
        return true;
    });
    for (const Caso& c : casi) {
        WriteSettings(std::string("C=Install,fixed\n") + c.unita, "");
        gPrimoDriveCD.clear();  // each row stands for a fresh run
        EXPECT_EQ(PathCd(c.disco), c.radice) << c.unita << " disc " << c.disco;
        EXPECT_EQ(gNumeroCDCorrente, 9) << c.unita;
    }
    EXPECT_EQ(domande, 0) << "the DVD being current, no disc is asked for";
    SetRichiestaInserimentoCD({});
}

}  // namespace
}  // namespace vek
