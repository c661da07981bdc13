// The art atlas opened from the round menu of disc 3, the whole program headless on a private
// copy of the sample edition, every read call on the edition's files counted as the system
// sees it: each file the opening reads whole (the atlas's skins, its texts) comes in a call
// or two, whatever its size, so a drive that answers each call late keeps the reader waiting
// as little as it can.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "ProgrammaSuDisco.h"
#include "atlases/FrmAtlanteStandard.h"
#include "sample/SampleEdition.h"
#include "shell/FrmPrincipale.h"
#include "support/ReadCalls.h"

namespace vek {
namespace {

// The most calls one read of a whole file may take: its bytes, and at most one call that
// finds the end.
constexpr int kChiamatePerFile = 2;
constexpr int kVoceAtlanteArte = 0;  // of disc 3's round menu

bool DiUnDatabase(const std::string& percorso) {
    const std::string estensione = std::filesystem::path(percorso).extension().string();
    return estensione == ".mdb" || estensione == ".MDB" || percorso.ends_with("-journal");
}

class LettureInUnaVoltaTest : public test::ProgrammaSuDisco {};

TEST_F(LettureInUnaVoltaTest, TheArtAtlasReadsEachFileInAFewCalls) {
    AvviaSulDisco(3);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    test::ReadCalls letture({copy.root, sample::SharedSampleEdition(VEK_BINARY_DIR)});
    ClickMenuCentrale(kVoceAtlanteArte);
    driver.AdvanceClock(500);
    ASSERT_TRUE(FrmAtlanteStandard::Instance().IsLoaded() && FrmAtlanteStandard::Instance().Visible());
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();

    int immagini = 0;
    for (const auto& [percorso, lette] : letture.PerFile()) {
        if (DiUnDatabase(percorso)) continue;
        const std::string estensione = std::filesystem::path(percorso).extension().string();
        if (estensione == ".bmp" || estensione == ".BMP" || estensione == ".jpg" || estensione == ".JPG") ++immagini;
        EXPECT_LE(lette.most_in_one_read, kChiamatePerFile)
            << percorso << " (" << std::filesystem::file_size(percorso) << " bytes) read in " << lette.most_in_one_read
            << " calls";
    }
    EXPECT_GE(immagini, 3) << "the atlas's skins were read from the edition";
}

}  // namespace
}  // namespace vek
