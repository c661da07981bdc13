// A termination signal while the UI thread is in a call a drive holds: a FUSE drive of the
// test's own (support/HeldDrive.h), whose calls the kernel waits on however the caller is
// interrupted, as a scratched disc's or a silent network share's, each held 3 s. The signal
// comes from outside, sent by the drive as the first held call begins: the quick search
// reading the disc's database, the settings written to the drive. The program ends within
// 3.5 s of it: the held call's 3 s, which no program can shorten, and a moment. A settings
// write cut short that way leaves its temporary file at most until the next start.
//
// And the signal at each moment of a held call (as it begins, in its middle, just before it
// returns), on the three roads that meet a held drive: the settings written by the prize
// screen's Ok, the quick search, the main window's skin read ahead while the intro plays. The
// drive itself sends the signal at that moment of the call; the end waits for no call begun
// after it, and so comes within the same 3.5 s however late in the call the signal came.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>

#include "FineNelFiglio.h"
#include "common/SystemHelpers.h"
#include "platform/registry/Registry.h"
#include "shell/FrmPrincipale.h"
#include "startup/FineSuSegnale.h"
#include "startup/FrmSiglaIniziale.h"
#include "support/Attese.h"
#include "support/HeldDrive.h"
#include "update/FrmVintoOPerso.h"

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

using HeldDriveCome = test::HeldDrive::Come;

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
    [[noreturn]] void LavoroSulDrive(const char* genere, const std::string& dove, Lavoro lavoro,
                                     HeldDriveCome come = {}) {
        if (!Main("vek2002 /nosigla /debug") || !test::FinoAllaFinestraPrincipale(driver, true)) {
            std::_Exit(kCodiceSenzaAvvio);
        }
        driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
        AnnotaPrima();
        if (!m_drive.Hold(genere, kChiamataTrattenuta, dove, come)) std::_Exit(kCodiceSenzaAvvio);
        lavoro();
        std::_Exit(kCodiceLavoroFinito);
    }

    fs::path Drive() const { return env.Root() / "drive"; }

    // The settings of the copy in a folder of their own, their discs named by full paths so
    // that the settings can be read from anywhere: the copy's root as C:, the disc in the
    // drive as D:. Returns the folder.
    fs::path ImpostazioniAParte(int disco) {
        const fs::path impostazioni = env.Root() / "impostazioni";
        fs::create_directories(impostazioni);
        std::string testo = test::ReadText(copy.settings);
        const std::string d = "CdImages/CD" + std::to_string(disco);
        const auto voce = [&](const std::string& da, const std::string& a) {
            const auto at = testo.find(da);
            ASSERT_NE(at, std::string::npos) << da;
            testo.replace(at, da.size(), a);
        };
        voce("\nC=.,", "\nC=" + copy.root.string() + ",");
        voce("\nD=" + d + ",", "\nD=" + (copy.root / d).string() + ",");
        test::WriteText(impostazioni / "registry.ini", testo);
        m_impostazioni = testo;
        return impostazioni;
    }

    test::HeldDrive m_drive;
    std::string m_perche;
    std::string m_impostazioni;  // the settings' text, once ImpostazioniAParte made them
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
    const fs::path impostazioni = ImpostazioniAParte(9);
    const std::string testo = m_impostazioni;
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

// ---- The signal at each moment of a held call ----

// How far into the held call the drive sends the signal. Just before the call returns is still
// before the end's own first bound (the loop's second, TerminationSignals.h): a call the
// program began when this one returned would be under way as the process ends.
struct Fase {
    const char* nome;
    std::chrono::milliseconds dentro;
};
constexpr Fase kFasi[] = {
    {"AsTheCallBegins", std::chrono::milliseconds(0)},
    {"InItsMiddle", kChiamataTrattenuta / 2},
    {"JustBeforeItReturns", kChiamataTrattenuta - std::chrono::milliseconds(600)},
};

void PrintTo(const Fase& fase, std::ostream* os) { *os << fase.nome; }

enum class Strada { Impostazioni, RicercaRapida, PelleDuranteLaSigla };
constexpr Strada kStrade[] = {Strada::Impostazioni, Strada::RicercaRapida, Strada::PelleDuranteLaSigla};
const char* NomeDi(Strada strada) {
    switch (strada) {
    case Strada::Impostazioni: return "SettingsWritten";
    case Strada::RicercaRapida: return "QuickSearch";
    case Strada::PelleDuranteLaSigla: return "SkinReadDuringTheIntro";
    }
    return "";
}
void PrintTo(Strada strada, std::ostream* os) { *os << NomeDi(strada); }

// How many times each row tries: the moments of the program's own threads around the call
// differ from one try to the next. A try costs up to 7 s: the suite makes a few, and
// VEK_PROVE_SUL_DRIVE asks for more (10 before a change to the end or to these rows).
constexpr int kProvePerDifetto = 3;
int Prove() {
    const char* chieste = std::getenv("VEK_PROVE_SUL_DRIVE");
    const int n = chieste ? std::atoi(chieste) : 0;
    return n > 0 ? n : kProvePerDifetto;
}

// The skin file read ahead whose reads the drive holds: 4 reads of the reading thread's size
// and a piece.
constexpr const char* kPelleTrattenuta = "4_menun.bmp";
// How long the intro may take to come up on the screen, program time.
constexpr int kSiglaEntroMs = 3000;
// Longer than any end: a child still there by then did not end on the signal.
constexpr std::chrono::seconds kOltreOgniFine{20};

class FineInOgniFaseTest : public FineSulDriveTrattenutoTest,
                           public ::testing::WithParamInterface<std::tuple<Strada, Fase>> {
protected:
    Strada LaStrada() const { return std::get<0>(GetParam()); }
    HeldDriveCome ComeLaFase() const { return {std::get<1>(GetParam()).dentro, false}; }

    // Child side: the settings written to the drive by the prize screen's Ok, its check box
    // cleared: the drive holds each write and each sync.
    [[noreturn]] void ImpostazioniScritte() {
        if (!Main("vek2002 /nosigla /debug") || !test::FinoAllaFinestraPrincipale(driver, false) ||
            !FrmVintoOPerso::HasInstance() || !FrmVintoOPerso::Instance().IsLoaded()) {
            std::_Exit(kCodiceSenzaAvvio);
        }
        FrmVintoOPerso& concorso = FrmVintoOPerso::Instance();
        driver.Click(concorso.ChkMostraLaSchermata());
        driver.AdvanceClock(100);
        if (concorso.ChkMostraLaSchermata().Value() != forms::vbUnchecked) std::_Exit(kCodiceSenzaAvvio);
        AnnotaPrima();
        if (!m_drive.Hold("fsync", kChiamataTrattenuta, ".registry.ini.", {std::nullopt, false}) ||
            !m_drive.Hold("write", kChiamataTrattenuta, ".registry.ini.", ComeLaFase())) {
            std::_Exit(kCodiceSenzaAvvio);
        }
        driver.Click(concorso.PulsanteZel());
        driver.AdvanceClock(300);
        std::_Exit(kCodiceLavoroFinito);
    }

    // Child side: the quick search looking "roma" up, the drive holding each read.
    [[noreturn]] void RicercaRapida() {
        LavoroSulDrive("read", ".mdb", [this] {
            driver.Click(*FrmPrincipale::Instance().TxtRicerca());
            driver.Type("roma");
            driver.AdvanceClock(1000);  // the full-text hits
        }, ComeLaFase());
    }

    // Child side: the program with its intro; the drive holds each read of one of the skin's
    // files, which the main window reads ahead on a thread of its own as the intro comes. Once
    // the intro is on the screen the UI thread is busy with work of its own, no pass of the
    // loop, and the signal comes with the next read of that file.
    [[noreturn]] void PelleDuranteLaSigla() {
        // The intro comes while the skin is read, as on the reader's screen: the test's clock
        // does not wait for the reads under way.
        driver.SetWaitsForOpens(false);
        if (!m_drive.Hold("read", kChiamataTrattenuta, kPelleTrattenuta, {std::nullopt, true}) ||
            !Main("vek2002 /debug")) {
            std::_Exit(kCodiceSenzaAvvio);
        }
        for (int ms = 0; ms < kSiglaEntroMs && !SiglaSulloSchermo(); ms += 10) driver.AdvanceClock(10);
        if (!SiglaSulloSchermo()) std::_Exit(kCodiceSenzaAvvio);
        AnnotaPrima();
        HeldDriveCome come = ComeLaFase();
        come.solo_sul_percorso = true;
        if (!m_drive.Hold("read", kChiamataTrattenuta, kPelleTrattenuta, come)) std::_Exit(kCodiceSenzaAvvio);
        std::this_thread::sleep_for(kOltreOgniFine);
        std::_Exit(kCodiceLavoroFinito);
    }

    static bool SiglaSulloSchermo() {
        return FrmSiglaIniziale::HasInstance() && FrmSiglaIniziale::Instance().IsLoaded() &&
               FrmSiglaIniziale::Instance().Visible();
    }
};

TEST_P(FineInOgniFaseTest, TheEndComesWithinTheHeldCallAndAMoment) {
    const Strada strada = LaStrada();
    fs::path cartella = copy.root;
    if (strada == Strada::Impostazioni) {
        DriveD(2);  // its prize screen has the check box
        cartella = ImpostazioniAParte(2);
    } else {
        DriveD(strada == Strada::RicercaRapida ? 3 : 4);
    }
    if (!SulDrive(cartella)) GTEST_SKIP() << m_perche;
    for (int prova = 1, prove = Prove(); prova <= prove; ++prova) {
        SCOPED_TRACE("try " + std::to_string(prova));
        ASSERT_TRUE(m_drive.Free());
        fs::remove(Istante());
        if (strada == Strada::Impostazioni) test::WriteText(cartella / "registry.ini", m_impostazioni);
        EXPECT_EXIT(
            {
                switch (strada) {
                case Strada::Impostazioni: ImpostazioniScritte();
                case Strada::RicercaRapida: RicercaRapida();
                case Strada::PelleDuranteLaSigla: PelleDuranteLaSigla();
                }
            },
            ::testing::ExitedWithCode(kCodiceFineSuSegnale), "");
        FineEntroIlLimite(kFineEntroSulDrive);
        if (strada == Strada::Impostazioni) {
            FineSenzaErrori();
            EXPECT_EQ(test::ReadText(cartella / "registry.ini"), m_impostazioni) << "the settings are as they were";
        } else {
            FinePulita();
        }
        if (HasFailure()) break;
    }
}

INSTANTIATE_TEST_SUITE_P(FineSulDrive, FineInOgniFaseTest, ::testing::Combine(::testing::ValuesIn(kStrade),
                                                                               ::testing::ValuesIn(kFasi)),
                         [](const ::testing::TestParamInfo<std::tuple<Strada, Fase>>& info) {
                             return std::string(NomeDi(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).nome;
                         });

}  // namespace
}  // namespace vek
