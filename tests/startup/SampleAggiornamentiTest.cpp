// The check for a newer program on the current disc, with program files of our own making.
#include "startup/ControlloAggiornamenti.h"

#include "Attese.h"
#include "HeadlessDriver.h"
#include "StartupFixture.h"
#include "pe/PeWriter.h"
#include "platform/forms/Form.h"
#include "startup/CfgSettings.h"
#include "startup/EsciDalProgramma.h"
#include "startup/StartupGlobals.h"

#include <sys/stat.h>

namespace vek {
namespace {

// Runs ControlloAggiornamentiSuCD with one program file in the installation and another on disc 4,
// and checks what follows from their versions. A newer program on the disc brings up this notice
// and then leads to the disc's updater, which may be missing, start and end the program, or fail
// to start. In the other cases nothing is shown. The text is compared whole, line break included.
constexpr const char* kAvviso =
    "Sul CD corrente è presente una versione più aggiornata dell'enciclopedia.\r\n"
    "E' necessario uscire dal programma ed eseguire l'aggiornamento.";

class AggiornamentiTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        MakeDisc("CD4", 4);
        Programma(dir / "Install" / "Vek2002.exe", 28);
        WriteSettings("C=Install,fixed\nD=CD4,cdrom\n", "");
        gBaseDir = "C:\\";
        gNumeroCDCorrente = 4;
    }
    // File and product version are kept equal, so the outcome does not depend on which of them is
    // read.
    static void Programma(const std::filesystem::path& file, std::uint16_t revisione) {
        pe::ProgramFile p;
        p.file_version = {1, 0, 0, revisione};
        p.product_version = p.file_version;
        std::filesystem::create_directories(file.parent_path());
        pe::WriteProgramFile(file, p);
    }
    void ProgrammaSulDisco(std::uint16_t revisione) {
        Programma(dir / "CD4" / "Setup" / "Program Files" / "Quendar New Media" / "Vek2002" / "Vek2002.exe", revisione);
    }

    testsupport::HeadlessDriver driver;
};

TEST_F(AggiornamentiTest, AnEqualOlderOrMissingDiscProgramChangesNothing) {
    // The first call comes before any program is on the disc, which covers the missing case.
    ControlloAggiornamentiSuCD();
    for (std::uint16_t revisione : {28, 27}) {
        ProgrammaSulDisco(revisione);
        ControlloAggiornamentiSuCD();
    }
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(AggiornamentiTest, VersionPartsAboveNineHundredAndNinetyNineCompareAsNumbers) {
    // Compared as text, 999 would come after 1000 because 9 sorts above 1.
    Programma(dir / "Install" / "Vek2002.exe", 1000);
    ProgrammaSulDisco(999);
    ControlloAggiornamentiSuCD();
    EXPECT_TRUE(user.showings.empty()) << "1.0.0.999 is older than 1.0.0.1000";
}

TEST_F(AggiornamentiTest, ANewerProgramWithoutItsUpdaterIsSaidAndTheProgramGoesOn) {
    ProgrammaSulDisco(30);
    ControlloAggiornamentiSuCD();
    // Reaching this line shows that the call returned instead of ending the program.
    ASSERT_EQ(user.showings.size(), 2u);
    EXPECT_EQ(user.showings[0].richiesta.messaggio, kAvviso);
    EXPECT_EQ(user.showings[0].richiesta.tipo_msg_box, 0);
    EXPECT_EQ(user.showings[1].richiesta.messaggio, "Non trovato il file D:\\Upd\\SetupUpd.exe !!");
}

TEST_F(AggiornamentiTest, ANewerProgramStartsTheDiscsUpdaterAndEnds) {
    ProgrammaSulDisco(30);
    Programma(dir / "CD4" / "Upd" / "SetupUpd.exe", 1);
    const auto segno = dir / "updater-ran.txt";
    const auto script = dir / "runner.sh";
    // The script stands in for the runner and leaves a mark file. A file is needed because the
    // call below runs in a child process, whose memory is lost to this one.
    test::EsecutoreCheSegna(script, segno);
    WriteSettings("C=Install,fixed\nD=CD4,cdrom\n", "", true, "ExeRunner=" + script.string() + "\n");
    auto altra = std::make_shared<forms::Form>("FrmAltra");
    altra->SetName("FrmAltra");
    altra->Show();
    EXPECT_EXIT(ControlloAggiornamentiSuCD(), ::testing::ExitedWithCode(kCodiceUscitaImmediata), "");
    // The runner was given the disc's updater (it runs on by itself, after the program's end).
    ASSERT_TRUE(test::AttendiFile(segno)) << "the runner never ran";
    EXPECT_NE(test::ReadText(segno).find("CD4/Upd/SetupUpd.exe"), std::string::npos);
}

TEST_F(AggiornamentiTest, AnUpdaterThatCannotStartLeavesTheProgramRunning) {
    ProgrammaSulDisco(30);
    Programma(dir / "CD4" / "Upd" / "SetupUpd.exe", 1);
    // The answers are queued in the order of the messages: first the notice, then the failure to
    // start.
    user.Answer(vbOK);
    user.Answer(6);  // the failure: go on
    ControlloAggiornamentiSuCD();
    ASSERT_EQ(user.showings.size(), 2u);
    EXPECT_EQ(user.showings[0].richiesta.messaggio, kAvviso);
    // Only the routine's name is looked for, so the rest of the failure text is left open.
    EXPECT_NE(user.showings[1].richiesta.messaggio.find("ControlloAggiornamentiSuCD"), std::string::npos);
}

}  // namespace
}  // namespace vek
