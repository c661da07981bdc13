// A termination signal while the UI thread itself reads from a slow drive: the art atlas of
// disc 3 opens from the round menu, each read call on the edition's files answering only after
// 3 s, and the signal comes as the first of them waits. The UI thread makes no pass of its loop
// until the opening ends, many seconds later; the program still ends within 3 s of the signal,
// as the close of its window ends it: the log's last line is the end's, the instance listener
// is gone, the code is the main window's end.
//
// The program runs in a child process, which the signal ends; the test looks at how it ended
// and at what it left.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProgrammaSuDisco.h"
#include "common/LogFile.h"
#include "sample/SampleEdition.h"
#include "startup/FineSuSegnale.h"
#include "startup/IstanzaUnica.h"
#include "support/ReadCalls.h"

namespace vek {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr std::chrono::seconds kFineEntro{3};
// Each read call of the slow drive: the opening's reads take far longer than the end may.
constexpr std::chrono::milliseconds kLetturaLenta{3000};
constexpr int kVoceAtlanteArte = 0;  // of disc 3's round menu
// The child's code when the opening ended with no end of the program.
constexpr int kCodiceAperturaFinita = 98;

class FineDuranteLetturaLentaTest : public test::ProgrammaSuDisco {
protected:
    fs::path Istante() const { return env.Root() / "segnale-inviato"; }
};

TEST_F(FineDuranteLetturaLentaTest, TheArtAtlasOpeningOnASlowDriveEndsWithinThreeSecondsOfTheSignal) {
    EXPECT_EXIT(
        {
            DriveD(3);
            if (!Main("vek2002 /nosigla /debug") || !test::FinoAllaFinestraPrincipale(driver, true)) {
                std::_Exit(kCodiceAperturaFinita + 1);
            }
            driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
            test::ReadCalls letture({copy.root, sample::SharedSampleEdition(VEK_BINARY_DIR)});
            letture.SlowEachBy(kLetturaLenta);
            std::atomic<bool> segnalato{false};
            const fs::path istante = Istante();
            letture.BeforeEach([&segnalato, istante](const std::string&) {
                if (segnalato.exchange(true)) return;
                std::ofstream(istante) << SteadyClock::now().time_since_epoch().count() << '\n';
                kill(getpid(), SIGTERM);
            });
            ClickMenuCentrale(kVoceAtlanteArte);
            std::_Exit(kCodiceAperturaFinita);
        },
        ::testing::ExitedWithCode(kCodiceFineSuSegnale), "");
    const auto adesso = SteadyClock::now();
    std::ifstream in(Istante());
    SteadyClock::rep inviato = 0;
    ASSERT_TRUE(in >> inviato) << "the child sent no signal";
    EXPECT_LT(adesso - SteadyClock::time_point(SteadyClock::duration(inviato)), kFineEntro);
    const std::string log = test::ReadText(copy.root / std::string(kNomeFileLog));
    const std::string righe = log.substr(0, log.find_last_not_of("\r\n") + 1);
    EXPECT_NE(righe.substr(righe.find_last_of('\n') + 1).find("Fine programma"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(CartellaIstanza() / "vek2002.sock")) << "the listener is closed";
}

}  // namespace
}  // namespace vek
