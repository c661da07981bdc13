// Disc detection over drive tables made by the tests.
#include "startup/CCDRom.h"

#include "HeadlessDriver.h"
#include "StartupFixture.h"
#include "startup/StartupGlobals.h"

namespace vek {
namespace {

class CCDRomTest : public test::StartupFixture {
protected:
    std::shared_ptr<CCDRom> Nuovo() {
        auto cd = std::make_shared<CCDRom>();
        return cd;
    }
};

TEST_F(CCDRomTest, DiscThreeInDriveD) {
    MakeDisc("CD3", 3);
    WriteSettings("C=Install,fixed\nD=CD3,cdrom\n", "");
    auto cd = Nuovo();
    EXPECT_EQ(cd->PathCDNumero(3), "D:\\");
    EXPECT_NE(cd->PathCDNumero(99), "");
    EXPECT_EQ(cd->LastCD(), 3);
    EXPECT_EQ(cd->PathCDNumero(5), "");
    EXPECT_EQ(cd->PathCDNumero(0), "");
    EXPECT_EQ(cd->CDCorrente(), 3);
    EXPECT_EQ(cd->StringaCDInseriti(), "NN3NNNNNN");
    ASSERT_EQ(gDriveTrovati.size(), 2u);
    EXPECT_EQ(gDriveTrovati[1], "D:\\");
    EXPECT_EQ(gCDTrovati[1], 3);
    EXPECT_EQ(gPrimoDriveCD, "D:");
}

TEST_F(CCDRomTest, TheDvdAnswersOnlyAsDiscNine) {
    MakeDisc("DVD", 9);
    WriteSettings("C=Install,fixed\nE=DVD,cdrom\n", "");
    auto cd = Nuovo();
    EXPECT_EQ(cd->CDCorrente(), 9);
    EXPECT_EQ(cd->StringaCDInseriti(), "123456789");
    EXPECT_EQ(cd->PathCDNumero(9), "E:\\");
    EXPECT_NE(cd->PathCDNumero(99), "");
    EXPECT_EQ(cd->PathCDNumero(4), "");
    EXPECT_EQ(gCDTrovati[1], 9);
}

TEST_F(CCDRomTest, IdentityNamesAreMatchedWithoutRegardToCase) {
    test::WriteText(dir / "CD4" / "ICO" / "vek2002_4.ico", "");
    test::WriteText(dir / "DVD" / "iCo" / "Vek2002_dvd.Ico", "");
    WriteSettings("C=Install,fixed\nD=CD4,cdrom\n", "");
    EXPECT_EQ(Nuovo()->CDCorrente(), 4);
    // A new run (no primary drive yet) with the DVD in the drive.
    gPrimoDriveCD.clear();
    WriteSettings("C=Install,fixed\nD=DVD,cdrom\n", "");
    EXPECT_EQ(Nuovo()->CDCorrente(), 9);
}

TEST_F(CCDRomTest, DrivesThatNeverCount) {
    // A zero or a letter in ninth place, a removable drive, drive A, a network drive
    // without "CDINRETE".
    test::WriteText(dir / "Zero" / "Ico" / "VEK2002_0.ICO", "");
    test::WriteText(dir / "Lettera" / "Ico" / "VEK2002_X.ICO", "");
    MakeDisc("Chiavetta", 2);
    MakeDisc("Floppy", 1);
    MakeDisc("Rete", 5);
    WriteSettings("A=Floppy,removable\nC=Install,fixed\nD=Zero,cdrom\nE=Lettera,cdrom\nF=Chiavetta,removable\n"
                  "G=Rete,remote\n",
                  "");
    EXPECT_EQ(Nuovo()->CDCorrente(), 0);
    EXPECT_EQ(Nuovo()->StringaCDInseriti(), "NNNNNNNNN");
    EXPECT_TRUE(gPrimoDriveCD.empty());
    gCDInRete = true;
    EXPECT_EQ(Nuovo()->CDCorrente(), 5);
}

TEST_F(CCDRomTest, WithoutMultiCdOnlyThePrimaryDriveCounts) {
    MakeDisc("CD1", 1);
    MakeDisc("CD5", 5);
    test::WriteText(dir / "Vuoto" / "nulla.txt", "");
    WriteSettings("C=Install,fixed\nD=CD1,cdrom\n", "");
    EXPECT_EQ(Nuovo()->CDCorrente(), 1);
    // Disc 1 taken out of D, disc 5 put into E: nothing counts until a disc is in D.
    WriteSettings("C=Install,fixed\nD=Vuoto,cdrom\nE=CD5,cdrom\n", "");
    EXPECT_EQ(Nuovo()->CDCorrente(), 0);
    EXPECT_FALSE(Nuovo()->IsCDInserito(5));
    EXPECT_FALSE(Nuovo()->IsCDInserito(99));
    // Moved into D, it counts.
    WriteSettings("C=Install,fixed\nD=CD5,cdrom\nE=Vuoto,cdrom\n", "");
    EXPECT_EQ(Nuovo()->CDCorrente(), 5);
}

TEST_F(CCDRomTest, WithMultiCdEveryDriveCounts) {
    gMultiCD = true;
    MakeDisc("CD2", 2);
    MakeDisc("CD6", 6);
    WriteSettings("C=Install,fixed\nD=CD2,cdrom\nF=CD6,cdrom\n", "");
    auto cd = Nuovo();
    EXPECT_EQ(cd->CDCorrente(), 6);
    EXPECT_EQ(cd->PathCd(), "F:\\");
    EXPECT_EQ(cd->PathCDNumero(2), "D:\\");
    EXPECT_EQ(cd->StringaCDInseriti(), "N2NNN6NNN");
}

TEST_F(CCDRomTest, AssigningThePathRunsADetection) {
    WriteSettings("C=Install,fixed\n", "");
    auto cd = Nuovo();
    cd->SetPathCd("  E:\\ ");
    EXPECT_EQ(cd->PathCd(), "E:");
    MakeDisc("CD7", 7);
    WriteSettings("C=Install,fixed\nD=CD7,cdrom\n", "");
    cd->SetPathCd("E:\\");
    EXPECT_EQ(cd->PathCd(), "D:\\");
    EXPECT_EQ(cd->LastCD(), 7);
}

TEST_F(CCDRomTest, ModuleQuestionsAndNames) {
    WriteSettings("C=Install,fixed\n", "");
    gNumeroCDCorrente = 9;
    EXPECT_TRUE(IsCDInserito(1));
    EXPECT_TRUE(IsCDInserito(99));
    EXPECT_EQ(NomeFilePerControlloCDCorrente(), "VEK2002_DVD.ICO");
    gNumeroCDCorrente = 4;
    EXPECT_FALSE(IsCDInserito(4));
    EXPECT_EQ(NomeFilePerControlloCDCorrente(), "VEK2002_4.ICO");
    MakeDisc("CD6", 6);
    WriteSettings("C=Install,fixed\nD=CD6,cdrom\n", "");
    EXPECT_EQ(Nuovo()->CDCorrenteVerboso(), "");
    EXPECT_EQ(CCDRom::StringaVerbosaSpiegazioneCD(0), "Non è inserito nessun CD dell'Rozuvodazire Quendar Moravent");
    EXPECT_EQ(CCDRom::StringaVerbosaSpiegazioneCD(99), "CD qualsiasi");
}

TEST_F(CCDRomTest, CdSuHdTestsTheDiscUnderTheObjectsOwnPath) {
    gCDSuHD = true;
    MakeDisc("CD3", 3);
    WriteSettings("C=Install,fixed\nD=CD3,cdrom\n", "");
    auto cd = Nuovo();
    EXPECT_EQ(cd->PathCDNumero(3), "");  // the fresh object's empty path is no disc
    ASSERT_EQ(gDriveTrovati.size(), 2u);
    EXPECT_EQ(gDriveTrovati[1], "");
    EXPECT_EQ(gCDTrovati[1], 3);
}

// The wait: every test puts in what happens between two scans, so nothing sleeps.
TEST_F(CCDRomTest, WaitForAnyDiscEndsWhenOneIsInserted) {
    MakeDisc("CD8", 8);
    WriteSettings("C=Install,fixed\nD=Vuoto,cdrom\n", "");
    int passate = 0;
    SetAttesaTraScansioni([&] {
        if (++passate == 3) WriteSettings("C=Install,fixed\nD=CD8,cdrom\n", "");
    });
    auto cd = Nuovo();
    EXPECT_EQ(cd->InserisciCD({99}), EsitoInserisciCD::Inserito);
    EXPECT_EQ(passate, 3);
    EXPECT_EQ(cd->CDCorrente(), 8);
}

TEST_F(CCDRomTest, AnyDiscLaterInTheListNeedsARealDisc) {
    WriteSettings("C=Install,fixed\n", "");
    auto cd = Nuovo();
    int passate = 0;
    SetAttesaTraScansioni([&] {
        if (++passate == 2) cd->Annulla();
    });
    // With no disc present, (4, 99) keeps waiting until it is cancelled.
    EXPECT_EQ(cd->InserisciCD({4, 99}), EsitoInserisciCD::Annullato);
    EXPECT_EQ(passate, 2);
}

TEST_F(CCDRomTest, WaitForEitherOfTwoDiscsAndCancel) {
    MakeDisc("CD5", 5);
    WriteSettings("C=Install,fixed\nD=CD5,cdrom\n", "");
    EXPECT_EQ(Nuovo()->InserisciCD({2, 5}), EsitoInserisciCD::Inserito);

    gPrimoDriveCD.clear();
    WriteSettings("C=Install,fixed\n", "");
    auto attesa = std::make_shared<CCDRom>();
    std::weak_ptr<CCDRom> debole = attesa;
    SetAttesaTraScansioni([&] {
        if (auto vivo = debole.lock()) vivo->Annulla();
        attesa.reset();  // the window drops the object while the wait still runs on it
    });
    EXPECT_EQ(debole.lock()->InserisciCD({2, 5}), EsitoInserisciCD::Annullato);
}

TEST_F(CCDRomTest, FiftyStandsForTheCurrentDisc) {
    MakeDisc("CD3", 3);
    WriteSettings("C=Install,fixed\nD=CD3,cdrom\n", "");
    gNumeroCDCorrente = 3;
    EXPECT_EQ(Nuovo()->InserisciCD({50}), EsitoInserisciCD::Inserito);
}

// The program's own wait gives the disc up once the program's end has begun, and says so
// apart from a cancel: the caller then touches nothing more.
TEST_F(CCDRomTest, TheWaitEndsAsInterruptedWhenTheProgramIsEnding) {
    testsupport::HeadlessDriver driver;
    WriteSettings("C=Install,fixed\n", "");
    SetAttesaTraScansioni({});
    driver.App().Quit();
    EXPECT_EQ(Nuovo()->InserisciCD({3}), EsitoInserisciCD::Interrotto);
}

}  // namespace
}  // namespace vek
