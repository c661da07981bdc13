// A termination signal while the UI thread is in a call a drive holds: a FUSE drive of the
// test's own (support/HeldDrive.h), whose calls the kernel waits on however the caller is
// interrupted, as a scratched disc's or a silent network share's, each held 3 s. The signal
// comes from outside, sent by the drive as the first held call begins: the quick search
// reading the disc's database, the settings written to the drive. The program ends within
// 3.5 s of it: the held call's 3 s, which no program can shorten, and a moment. A settings
// write cut short that way leaves its temporary file at most until the next start.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FineNelFiglio.h"
#include "common/SystemHelpers.h"
#include "platform/registry/Registry.h"
#include "shell/FrmPrincipale.h"
#include "startup/FineSuSegnale.h"
#include "support/HeldDrive.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

// Each held call of the drive, and how long after the signal the program may take to end.
constexpr std::chrono::milliseconds kChiamataTrattenuta{3000};
constexpr std::chrono::milliseconds kFineEntroSulDrive{3500};
// The child's codes when it could not start or set the drive, and when the work ended with no
// end of the program.
constexpr int kCodiceSenzaAvvio = 99;
constexpr int kCodiceLavoroFinito = 98;

class FineSulDriveTrattenutoTest : public test::FineNelFiglio {
protected:
    // Shows `cartella` through the held drive, the settings named there from now on; false
    // (the row then skips) where FUSE cannot mount.
    bool SulDrive(const fs::path& cartella) {
        m_perche = m_drive.Mount(cartella, Drive(), Istante());
        if (!m_perche.empty()) return false;
        ::setenv("VEK2002_REGISTRY", (Drive() / "registry.ini").c_str(), 1);
        registry::ResetDefault();
        return true;
    }

    // Child side: the program up to its main window, its log on; then the drive holds each
    // call of `genere` from now on, the signal coming with the first on a file named with
    // `dove`, and `lavoro` runs.
    template <class Lavoro>
    [[noreturn]] void LavoroSulDrive(const char* genere, const std::string& dove, Lavoro lavoro) {
        if (!Main("vek2002 /nosigla /debug") || !test::FinoAllaFinestraPrincipale(driver, true)) {
            std::_Exit(kCodiceSenzaAvvio);
        }
        driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
        AnnotaPrima();
        if (!m_drive.Hold(genere, kChiamataTrattenuta, dove)) std::_Exit(kCodiceSenzaAvvio);
        lavoro();
        std::_Exit(kCodiceLavoroFinito);
    }

    fs::path Drive() const { return env.Root() / "drive"; }

    test::HeldDrive m_drive;
    std::string m_perche;
};

// The whole edition through the drive (its settings, the discs its links lead to, the log);
// the drive holds each read.
TEST_F(FineSulDriveTrattenutoTest, TheQuickSearchOnADriveThatHoldsItsReadsEndsWithinTheHeldCall) {
    DriveD(3);
    if (!SulDrive(copy.root)) GTEST_SKIP() << m_perche;
    EXPECT_EXIT(LavoroSulDrive("read", ".mdb",
                               [this] {
                                   driver.Click(*FrmPrincipale::Instance().TxtRicerca());
                                   driver.Type("roma");
                                   driver.AdvanceClock(1000);  // the full-text hits
                               }),
                ::testing::ExitedWithCode(kCodiceFineSuSegnale), "");
    FineEntroIlLimite(kFineEntroSulDrive);
    FinePulita();
}

// Only the settings on the drive, as a home folder on a network share: the edition, its discs
// and the log stay where they are. The drive holds each write; the settings' write is cut
// short, and the settings file stays as it was. The next start removes the write's temporary
// file, if the end could not.
TEST_F(FineSulDriveTrattenutoTest, SettingsWrittenToADriveThatHoldsItsWritesEndWithinTheHeldCall) {
    const fs::path impostazioni = env.Root() / "impostazioni";
    fs::create_directories(impostazioni);
    std::string testo = test::ReadText(copy.settings);
    const auto voce = [&](const std::string& da, const std::string& a) {
        const auto at = testo.find(da);
        ASSERT_NE(at, std::string::npos) << da;
        testo.replace(at, da.size(), a);
    };
    voce("\nC=.,", "\nC=" + copy.root.string() + ",");
    voce("\nD=CdImages/CD9,", "\nD=" + (copy.root / "CdImages" / "CD9").string() + ",");
    test::WriteText(impostazioni / "registry.ini", testo);
    if (!SulDrive(impostazioni)) GTEST_SKIP() << m_perche;
    EXPECT_EXIT(LavoroSulDrive("write", ".registry.ini.", [] { ChangeRes(800, 600); }),
                ::testing::ExitedWithCode(kCodiceFineSuSegnale), "");
    FineEntroIlLimite(kFineEntroSulDrive);
    FineSenzaErrori();
    EXPECT_EQ(test::ReadText(impostazioni / "registry.ini"), testo) << "the settings are as they were";

    // The next start, on the same settings.
    ::setenv("VEK2002_REGISTRY", (impostazioni / "registry.ini").c_str(), 1);
    registry::ResetDefault();
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    std::vector<std::string> accanto;
    for (const auto& e : fs::directory_iterator(impostazioni)) accanto.push_back(e.path().filename().string());
    EXPECT_EQ(accanto, std::vector<std::string>{"registry.ini"}) << "the write's temporary file is left";
}

}  // namespace
}  // namespace vek
