// A termination signal sent for real to the whole program, headless on a private copy of the
// sample edition, while something waits: the exit question, a failure's box, the insert-disc
// window at the start, a medium's read held at the drive. Each time the program ends as the
// close of its window ends it with nothing up: once the main window is there, every window
// unloads (the log's last line is the end's), the instance listener closes and the code is the
// main window's end; before it, at once with the fixed code. No box comes after the signal,
// and the end comes within 3 s of it, also while the program waits for the print command
// without a pass of its loop: the command keeps its PDF until it ends, and then the PDF goes. A
// failure in a window's unload during the end is logged and passed over.
//
// Each case runs the program in a child process, which the signal ends; the test looks at how
// it ended and at what it left.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "LetturaSulDisco.h"
#include "articles/ModCopiaeStampa.h"
#include "common/FailureProtocol.h"
#include "common/FrmMessaggio.h"
#include "common/LogFile.h"
#include "articles/FrmFinestraLemma2002.h"
#include "platform/base/VbError.h"
#include "platform/forms/Application.h"
#include "platform/forms/Printer.h"
#include "platform/player/OpensUnderWay.h"
#include "platform/richtext/RichTextEngine.h"
#include "shell/FrmPrincipale.h"
#include "startup/CCDRom.h"
#include "startup/EsciDalProgramma.h"
#include "startup/FineSuSegnale.h"
#include "startup/FrmInsCD.h"
#include "startup/IstanzaUnica.h"
#include "support/SegnaleAlProcesso.h"

namespace vek {
namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

// The child's exit codes when a box comes after the signal, and when the case could not set
// up what waits (a check in the child reaches the test only through its end).
constexpr int kCodiceBoxDopoIlSegnale = 97;
constexpr int kCodiceSenzaAttesa = 98;

// Child side: the case could not set up what should wait.
[[noreturn]] void SenzaAttesa(const std::string& perche) {
    std::fprintf(stderr, "not set up: %s\n", perche.c_str());
    std::_Exit(kCodiceSenzaAttesa);
}
// How long the end may take once the signal is sent: what a system shutting down gives.
constexpr std::chrono::seconds kFineEntro{3};
// How long after it starts the print command reads its PDF: long after the program's end.
constexpr std::chrono::seconds kLetturaDelComando{8};
// An article of the DVD that shows media, and a picture it shows.
constexpr const char* kArticolo = "301501000000000";
constexpr const char* kImmagine = "50503";

class FineSuSegnaleTest : public test::LetturaSulDisco {
protected:
    // The program started on the DVD, with its log on, up to its main window; every box from
    // now on is the program's own, shown on the screen.
    void AvviaConLog() {
        DriveD(9);
        if (!Main("vek2002 /nosigla /debug") || !test::FinoAllaFinestraPrincipale(driver, true)) {
            SenzaAttesa("no main window");
        }
        SetMessagePresenter(nullptr);
    }

    // Child side: the signal goes now to the process, as the system sends it, its time noted
    // for the parent; back once its handler has noted it.
    void Segnala() {
        std::ofstream(Istante()) << SteadyClock::now().time_since_epoch().count() << '\n';
        m_segnalato = true;
        if (!test::SegnalaAlProcesso(SIGTERM)) SenzaAttesa("no signal");
    }

    // Child side, another thread than the UI thread's: the signal goes now.
    void SegnalaDaAltroFilo() const {
        std::ofstream(Istante()) << SteadyClock::now().time_since_epoch().count() << '\n';
        kill(getpid(), SIGTERM);
    }

    // Child side: the scripted user sends the signal as the first box waits, the program's box
    // showing `testo` (any modal form when empty), and leaves it up; a box after the signal
    // ends the child with kCodiceBoxDopoIlSegnale.
    void SegnalaAlPrimoBox(const std::string& testo) {
        driver.SetScriptedUser([this, testo](testsupport::HeadlessDriver&, forms::Form& box) {
            if (m_segnalato) {
                std::fprintf(stderr, "box after the signal: %s\n", box.Name().c_str());
                std::_Exit(kCodiceBoxDopoIlSegnale);
            }
            if (!testo.empty() &&
                (&box != &FrmMessaggio::Instance() || FrmMessaggio::Instance().Messaggio().find(testo) == std::string::npos)) {
                SenzaAttesa("another box came first: " + box.Name());
            }
            Segnala();
        });
    }

    // Parent side, once the child has ended: the end came within kFineEntro of the signal.
    void FineEntroIlLimite() const {
        const auto adesso = SteadyClock::now();
        std::ifstream in(Istante());
        SteadyClock::rep inviato = 0;
        ASSERT_TRUE(in >> inviato) << "the child sent no signal";
        EXPECT_LT(adesso - SteadyClock::time_point(SteadyClock::duration(inviato)), kFineEntro);
    }

    // Parent side: the end of a program whose main window was there: the end's log line
    // last, and the instance listener closed, as when the main window unloads.
    void FinePulita() const {
        const std::string log = test::ReadText(copy.root / std::string(kNomeFileLog));
        std::string righe = log.substr(0, log.find_last_not_of("\r\n") + 1);
        const std::string ultima = righe.substr(righe.find_last_of('\n') + 1);
        EXPECT_NE(ultima.find("Fine programma"), std::string::npos) << log;
        EXPECT_FALSE(fs::exists(CartellaIstanza() / "vek2002.sock")) << "the listener is closed";
    }

    fs::path Istante() const { return env.Root() / "segnale-inviato"; }

    bool m_segnalato = false;
};

TEST_F(FineSuSegnaleTest, DuringTheExitQuestionTheProgramEndsAsWithNothingUp) {
    EXPECT_EXIT(
        {
            AvviaConLog();
            SegnalaAlPrimoBox("Si desidera uscire");
            // The menu bar's exit button asks the question.
            if (FrmPrincipale::Instance().PremutoPulsanteBarraMenu(5, false)) driver.AdvanceClock(1000);
        },
        ::testing::ExitedWithCode(kCodiceFineSuSegnale), "");
    FineEntroIlLimite();
    FinePulita();
}

TEST_F(FineSuSegnaleTest, DuringAFailuresBoxTheProgramEndsAsWithNothingUp) {
    EXPECT_EXIT(
        {
            AvviaConLog();
            SegnalaAlPrimoBox("guasto di prova");
            forms::Application::Get().Post([] {
                if (RunStep("Prova", [] { throw VbError(5, "Prova", "guasto di prova"); }) == Flow::Exit) return;
            });
            driver.AdvanceClock(1000);
        },
        ::testing::ExitedWithCode(kCodiceFineSuSegnale), "");
    FineEntroIlLimite();
    FinePulita();
}

TEST_F(FineSuSegnaleTest, WhileTheInsertDiscWindowWaitsAtTheStartTheProgramEndsAtOnce) {
    testsupport::ImpostaDrive(copy, 'D', "ZLemmi");
    EXPECT_EXIT(
        {
            SetAttesaTraScansioni([this] {
                if (m_segnalato) return;
                if (!FrmInsCD::Instance().Visible()) SenzaAttesa("no insert-disc window");
                Segnala();
                driver.Pump();  // the rest between two scans lets the loop run
            });
            SegnalaAlPrimoBox("");
            if (Main("vek2002 /nosigla")) test::FinoAllaFinestraPrincipale(driver, true);
            SenzaAttesa("the program went on");
        },
        ::testing::ExitedWithCode(kCodiceUscitaImmediata), "");
    FineEntroIlLimite();
}

TEST_F(FineSuSegnaleTest, DuringAHeldReadTheProgramEndsOnceTheReadIsLetGo) {
    auto disco = std::make_shared<test::DiscoTrattenuto>();
    EXPECT_EXIT(
        {
            MotoriSulDisco(disco);
            AvviaConLog();
            SegnalaAlPrimoBox("");
            ApriArticolo(kArticolo);
            disco->Trattieni();
            driver.SetWaitsForOpens(false);
            if (!FrmFinestraLemma2002::Instance().MostraMedia(kImmagine)) SenzaAttesa("no medium shown");
            if (player::OpensUnderWay() == 0) SenzaAttesa("no read held");
            Segnala();
            disco->Lascia();
            driver.AdvanceClock(1000);
        },
        ::testing::ExitedWithCode(kCodiceFineSuSegnale), "");
    FineEntroIlLimite();
    FinePulita();
}

// The print command takes its time, and the program waits for it without a pass of its loop:
// the signal's own thread ends the program. The command still has its PDF: reading it 8 s
// after the signal, it finds it whole, whether it kept the descriptor 3 it was given or closed
// it; once the command has ended, no temporary PDF is left.
struct ComandoDiStampa {
    const char* nome;
    const char* descrittori;  // shell redirections the command applies to itself first
};

void PrintTo(const ComandoDiStampa& comando, std::ostream* out) { *out << comando.nome; }

class FineDuranteLaStampaTest : public FineSuSegnaleTest, public ::testing::WithParamInterface<ComandoDiStampa> {};

TEST_P(FineDuranteLaStampaTest, WhileThePrintCommandRunsTheProgramEndsAndThePdfGoesWithTheCommand) {
    const fs::path temporanei = env.Root() / "tmp-stampa";
    fs::create_directories(temporanei);
    const fs::path pid_comando = env.Root() / "comando.pid";
    const fs::path letto = env.Root() / "letto.pdf";
    EXPECT_EXIT(
        {
            AvviaConLog();
            ::setenv("TMPDIR", temporanei.c_str(), 1);
            forms::PrinterSettings stampante;
            stampante.configured = true;
            // The command does what the row asks of its descriptors, notes its process, waits,
            // then copies its PDF (its last argument, $0 of the script); it is handed none of
            // the test's pipes, whatever their numbers, so the test does not wait for it.
            stampante.command = "/bin/sh -c \"exec 2>/dev/null" + std::string(GetParam().descrittori) + "; echo $$ > '" +
                                pid_comando.string() + "'; sleep " + std::to_string(kLetturaDelComando.count()) +
                                "; cat $0 > '" + letto.string() + "'\"";
            forms::GetPrinter().SetSettings(stampante);
            auto testo = std::make_shared<richtext::RichTextEngine>();
            testo->SetFText("{\\rtf1\\ansi Un testo da stampare.\\par}");
            CopiaeStampa_OggettoTesto(testo);
            std::thread mittente([this, pid_comando] {
                // Once the command runs, the program waits for it.
                const auto limite = SteadyClock::now() + test::kGuardiaAttesa;
                for (pid_t pid = 0; !(std::ifstream(pid_comando) >> pid) || pid <= 0;) {
                    if (SteadyClock::now() > limite) return;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                SegnalaDaAltroFilo();
            });
            mittente.detach();
            if (!CopiaeStampa_Stampa(kStampaTesto, false, "Titolo")) SenzaAttesa("the print stopped");
            SenzaAttesa("the print ended before the signal's end");
        },
        ::testing::ExitedWithCode(kCodiceFineSuSegnale), "");
    FineEntroIlLimite();
    FinePulita();
    pid_t comando = 0;
    ASSERT_TRUE(std::ifstream(pid_comando) >> comando) << "the command never ran";
    ASSERT_TRUE(test::AttendiFineDi(comando)) << "the command did not end";
    EXPECT_EQ(test::ReadText(letto).substr(0, 5), "%PDF-") << "the command found no printout";
    EXPECT_TRUE(test::AttendiCartellaVuota(temporanei)) << "a temporary PDF is left";
}

// The command keeps the descriptor 3 it was given (the printout's lock), or closes it.
INSTANTIATE_TEST_SUITE_P(FineSuSegnaleTest, FineDuranteLaStampaTest,
                         ::testing::Values(ComandoDiStampa{"tiene_il_descrittore_3", ""},
                                           ComandoDiStampa{"chiude_il_descrittore_3", " 3<&-"}),
                         [](const ::testing::TestParamInfo<ComandoDiStampa>& info) { return std::string(info.param.nome); });

// A window whose unload fails during the end: the failure is no failure of the program, no box
// comes, and the other windows unload, the main window's end last.
TEST_F(FineSuSegnaleTest, AFailureInAWindowsUnloadDuringTheEndLeavesTheOtherUnloadsToRun) {
    EXPECT_EXIT(
        {
            AvviaConLog();
            auto guasta = std::make_shared<forms::Form>("FinestraGuasta");
            guasta->OnUnload = [](int&) {
                if (RunStep("Form_Unload", [] { throw VbError(5, "Form_Unload", "guasto allo scaricamento"); }) ==
                    Flow::Exit) {
                    return;
                }
            };
            guasta->Show();
            SegnalaAlPrimoBox("Si desidera uscire");
            if (FrmPrincipale::Instance().PremutoPulsanteBarraMenu(5, false)) driver.AdvanceClock(1000);
        },
        ::testing::ExitedWithCode(kCodiceFineSuSegnale), "");
    FineEntroIlLimite();
    FinePulita();
}

}  // namespace
}  // namespace vek
