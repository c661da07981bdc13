// The art atlas and the anthology opened from the round menu, the whole program headless on a
// private copy of the sample edition, every read call on the edition's files counted as the
// system sees it: each file the opening reads whole (the atlas's skins, its texts) comes in a
// call or two, whatever its size, and once, so a drive that answers each call late keeps the
// reader waiting as little as it can; the settings file, written just before, is read once.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "ProgrammaSuDisco.h"
#include "atlases/FrmAtlanteStandard.h"
#include "sample/SampleEdition.h"
#include "shell/FrmPrincipale.h"
#include "support/FileAssestato.h"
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

bool Immagine(const std::string& percorso) {
    const std::string estensione = std::filesystem::path(percorso).extension().string();
    return estensione == ".bmp" || estensione == ".BMP" || estensione == ".jpg" || estensione == ".JPG";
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
        if (Immagine(percorso)) ++immagini;
        EXPECT_LE(lette.most_in_one_read, kChiamatePerFile)
            << percorso << " (" << std::filesystem::file_size(percorso) << " bytes) read in " << lette.most_in_one_read
            << " calls";
    }
    EXPECT_GE(immagini, 3) << "the atlas's skins were read from the edition";
}

// An opening from the round menu: the disc and the item.
struct Apertura {
    const char* nome;
    int disco;
    int voce;
};
void PrintTo(const Apertura& a, std::ostream* os) { *os << a.nome; }

class LetturaUnicaTest : public LettureInUnaVoltaTest, public ::testing::WithParamInterface<Apertura> {};

TEST_P(LetturaUnicaTest, EachFileOfTheOpeningIsReadOnce) {
    const Apertura& a = GetParam();
    AvviaSulDisco(a.disco);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    // The drive table written again, as when a disc is changed: the opening's first look at
    // the settings reads them, and no other look does while they stay as they are.
    DriveD(a.disco);
    ASSERT_TRUE(test::AttendiFileAssestato(copy.settings));
    test::ReadCalls letture({copy.root, sample::SharedSampleEdition(VEK_BINARY_DIR)});
    ClickMenuCentrale(a.voce);
    driver.AdvanceClock(500);
    ASSERT_TRUE(FrmAtlanteStandard::Instance().IsLoaded() && FrmAtlanteStandard::Instance().Visible());
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();

    const std::string impostazioni = std::filesystem::canonical(copy.settings).string();
    const std::map<std::string, test::ReadCalls::Counted> per_file = letture.PerFile();
    int immagini = 0;
    for (const auto& [percorso, lette] : per_file) {
        if (DiUnDatabase(percorso)) continue;
        if (Immagine(percorso)) ++immagini;
        if (percorso == impostazioni) continue;
        EXPECT_EQ(lette.reads, 1) << percorso << " read " << lette.reads << " times";
    }
    EXPECT_GE(immagini, 2) << "the opening's skins were read from the edition";
    const auto it = per_file.find(impostazioni);
    EXPECT_EQ(it == per_file.end() ? 0 : it->second.reads, 1) << "the settings file, changed once";
}

INSTANTIATE_TEST_SUITE_P(LetturaUnica, LetturaUnicaTest,
                         ::testing::Values(Apertura{"atlante_arte", 3, kVoceAtlanteArte},
                                           Apertura{"antologia_poesia", 4, 0}),
                         [](const ::testing::TestParamInfo<Apertura>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
