// A termination signal while the UI thread itself reads from a slow drive, each read call on
// the edition's files answering only after 3 s, the signal coming as the first of them waits:
// the art atlas of disc 3 opening from the round menu, and the quick search looking the typed
// word up in the database. The UI thread makes no pass of its loop until that work ends, many
// seconds later; the program still ends within 3 s of the signal, as the close of its window
// ends it (FineNelFiglio.h).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "FineNelFiglio.h"
#include "platform/forms/TextBox.h"
#include "sample/SampleEdition.h"
#include "shell/FrmPrincipale.h"
#include "startup/FineSuSegnale.h"
#include "support/ReadCalls.h"

namespace vek {
namespace {

// Each read call of the slow drive: the work's reads take far longer than the end may.
constexpr std::chrono::milliseconds kLetturaLenta{3000};
constexpr int kVoceAtlanteArte = 0;  // of disc 3's round menu
// The child's codes when it could not start, and when the work ended with no end of the
// program.
constexpr int kCodiceSenzaAvvio = 99;
constexpr int kCodiceLavoroFinito = 98;

bool DiUnDatabase(const std::string& percorso) {
    const std::string estensione = std::filesystem::path(percorso).extension().string();
    return estensione == ".mdb" || estensione == ".MDB";
}

class FineDuranteLetturaLentaTest : public test::FineNelFiglio {
protected:
    // Child side: the program on disc 3 up to its main window, with its log on; then `lavoro`
    // runs with every read call on the edition's files slowed, the signal sent as the first
    // call that `segnala_a` picks waits.
    [[noreturn]] void LavoroSulDriveLento(const std::function<bool(const std::string&)>& segnala_a,
                                          const std::function<void()>& lavoro) {
        DriveD(3);
        if (!Main("vek2002 /nosigla /debug") || !test::FinoAllaFinestraPrincipale(driver, true)) {
            std::_Exit(kCodiceSenzaAvvio);
        }
        driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
        test::ReadCalls letture({copy.root, sample::SharedSampleEdition(VEK_BINARY_DIR)});
        letture.SlowEachBy(kLetturaLenta);
        std::atomic<bool> segnalato{false};
        letture.BeforeEach([&](const std::string& percorso) {
            if (segnala_a(percorso) && !segnalato.exchange(true)) Segnala();
        });
        lavoro();
        std::_Exit(kCodiceLavoroFinito);
    }
};

TEST_F(FineDuranteLetturaLentaTest, TheArtAtlasOpeningOnASlowDriveEndsWithinThreeSecondsOfTheSignal) {
    EXPECT_EXIT(LavoroSulDriveLento([](const std::string&) { return true; },
                                    [this] { ClickMenuCentrale(kVoceAtlanteArte); }),
                ::testing::ExitedWithCode(kCodiceFineSuSegnale), "");
    FineEntroIlLimite();
    FinePulita();
}

TEST_F(FineDuranteLetturaLentaTest, TheQuickSearchOnASlowDriveEndsWithinThreeSecondsOfTheSignal) {
    EXPECT_EXIT(LavoroSulDriveLento(DiUnDatabase,
                                    [this] {
                                        driver.Click(*FrmPrincipale::Instance().TxtRicerca());
                                        driver.Type("roma");
                                        driver.AdvanceClock(1000);  // the full-text hits
                                    }),
                ::testing::ExitedWithCode(kCodiceFineSuSegnale), "");
    FineEntroIlLimite();
    FinePulita();
}

}  // namespace
}  // namespace vek
