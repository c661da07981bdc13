// Formula references: a formula's object file goes into the text centred, in place of the
// reference, when its RTF is sound; a missing or unsound file leaves only the blank.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ReadCalls.h"
#include "TempDir.h"
#include "TestEnvironment.h"
#include "articles/CLemma.h"
#include "articles/VekTextCtrl.h"
#include "platform/registry/Registry.h"
#include "platform/richtext/RichTextEngine.h"
#include "platform/system/Drives.h"
#include "startup/CfgSettings.h"
#include "startup/StartupGlobals.h"

namespace vek::test {
namespace {

// An installation whose current disc is the DVD in drive D:, holding the formulas.
class FormulaTagTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteText(dir / "Install" / "Vek2002.exe", "MZ");
        WriteText(dir / "DVD" / "Ico" / "VEK2002_DVD.ICO", "");
        WriteText(dir / "registry.ini", "[Drives]\nC=Install,fixed\nD=DVD,cdrom\n[Settings]\n");
        WriteText(dir / "mounts", "");
        ::setenv("VEK2002_REGISTRY", (dir / "registry.ini").c_str(), 1);
        registry::ResetDefault();
        system::SetDrives(system::DriveMap::OverDefaultSettings(dir / "mounts"));
        gBaseDir = "C:\\";
        gNumeroCDCorrente = 9;
        vista->Move(0, 0, 6000, 3000);
    }
    void TearDown() override {
        system::SetDrives(nullptr);
        registry::ResetDefault();
    }

    void ScriviFormula(const std::string& codice, const std::string& contenuto) {
        WriteText(dir / "DVD" / "Dati" / "Media" / "Formule" / (codice + ".obj"), contenuto);
    }
    // "prima dopo" with the reference to formula `codice` standing before " dopo".
    std::string Inserisci(const std::string& codice) {
        vista->SetTestoRTF("{\\rtf1\\ansi prima dopo}");
        vista->alltext().SetSelStart(5);
        std::int32_t inizio = 0, fine = 0;
        EXPECT_TRUE(lemma.TrovatoTagFormula(*vista, "", {"F2", codice}, inizio, fine));
        return vista->alltext().Text();
    }

    testsupport::TestEnvironment env;
    TempDir dir;
    std::shared_ptr<VekTextCtrl> vista = std::make_shared<VekTextCtrl>();
    CLemma lemma;
};

TEST_F(FormulaTagTest, ObjectFileTakesThePlaceOfTheReferenceCentred) {
    ScriviFormula("0042", "{\\b x = y}");
    const std::string testo = Inserisci("0042");
    EXPECT_EQ(testo, "prima x = y  dopo");
    richtext::RichTextEngine& e = vista->alltext();
    e.SetSelStart(static_cast<int>(testo.find('x')));
    e.SetSelLength(1);
    EXPECT_TRUE(e.SelBold());
    EXPECT_EQ(e.SelAlignment(), richtext::Alignment::Center);
}

TEST_F(FormulaTagTest, MissingOrUnsoundObjectFileLeavesOnlyTheBlank) {
    ScriviFormula("0043", "{\\b x = y");  // a group left open
    ScriviFormula("0044", "x}} = {{y");   // closes more than it opened
    for (const char* codice : {"0043", "0044", "0099"}) EXPECT_EQ(Inserisci(codice), "prima  dopo") << codice;
}

// Whatever size the drive tells of a formula's file, the file is read whole; one larger than
// any formula (a sparse file of a tebibyte) leaves only the blank, as an unsound one does.
TEST_F(FormulaTagTest, TheSizeTheDriveTellsIsAHintAndAHugeFileLeavesOnlyTheBlank) {
    ScriviFormula("0045", "{\\b x = y}");
    {
        ReadCalls calls({dir.Path()});
        calls.TellSizeWhere([](const std::string& percorso) { return percorso.ends_with(".obj"); },
                            std::int64_t{1} << 40);
        EXPECT_EQ(Inserisci("0045"), "prima x = y  dopo");
    }
    WriteSparse(dir / "DVD" / "Dati" / "Media" / "Formule" / "0046.obj", std::uintmax_t{1} << 40);
    EXPECT_EQ(Inserisci("0046"), "prima  dopo");
}

}  // namespace
}  // namespace vek::test
