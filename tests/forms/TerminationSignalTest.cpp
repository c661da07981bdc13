// A termination signal (SIGTERM, SIGINT, SIGHUP), sent for real to this process: the loop runs
// the termination handler at its next pass whatever waits, a question included, and once only
// however many signals come; by default it asks for the end, which ends every loop. On the SDL
// window (SDL's window-less driver, and a private Xvfb) a signal sent from another thread while
// a question waits for input ends it within the 3 s a system shutting down gives a program.
// When the UI thread makes no pass in time, or the end it began does not finish, the signal's
// own thread ends the process within those 3 s, and a step of that end that never finishes (a
// file on a drive that holds its calls) keeps neither the end nor its other steps; an end the
// loop began and finishes in time is the loop's alone. The signals are sent to the process, as
// the system sends them: only the thread that takes them receives them.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "HeadlessDriver.h"
#include "platform/base/TemporaryFiles.h"
#include "platform/base/VbError.h"
#include "platform/display/Display.h"
#include "platform/forms/Forms.h"
#include "platform/forms/TerminationSignals.h"
#include "support/Attese.h"
#include "support/PrivateXServer.h"
#include "support/SegnaleAlProcesso.h"
#include "support/TempDir.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;
using SteadyClock = std::chrono::steady_clock;

constexpr char kDomanda[] = "Si desidera uscire?";
// How long the end may take once the signal is sent, and how long a question the signal did
// not end is left before the case fails.
constexpr std::chrono::seconds kFineEntro{3};
constexpr std::chrono::seconds kGuardia{30};

struct Segnale {
    const char* nome;
    int numero;
};
const Segnale kSegnali[] = {{"Term", SIGTERM}, {"Int", SIGINT}, {"Hup", SIGHUP}};

void PrintTo(const Segnale& s, std::ostream* os) { *os << "SIG" << s.nome; }

struct NomeDelSegnale {
    std::string operator()(const ::testing::TestParamInfo<Segnale>& info) const { return info.param.nome; }
};

class TerminationSignalTest : public ::testing::TestWithParam<Segnale> {
protected:
    void SetUp() override { InstallTerminationSignals(); }
};

TEST_P(TerminationSignalTest, TwoSignalsWhileAQuestionWaitsRunTheHandlerOnceInsideIt) {
    HeadlessDriver driver;
    Application& app = driver.App();
    int corse = 0;
    int livello_domanda = -1;
    app.SetTerminationHandler([&] {
        ++corse;
        livello_domanda = app.QuestionLevel();
        app.Quit();
    });
    int mostrate = 0;
    driver.SetScriptedUser([&](HeadlessDriver&, Form&) {
        ++mostrate;
        // The reader leaves the question up; the system asks twice for the end.
        ASSERT_TRUE(test::SegnalaAlProcesso(GetParam().numero));
        ASSERT_EQ(kill(getpid(), GetParam().numero), 0);
        EXPECT_EQ(corse, 0) << "the handler runs in the loop, not in the signal";
    });
    EXPECT_EQ(MsgBox(kDomanda, vbYesNo), 0) << "no answer: the question was not answered";
    EXPECT_EQ(mostrate, 1);
    EXPECT_EQ(corse, 1);
    EXPECT_EQ(livello_domanda, 1) << "it ran while the question waited";
    EXPECT_TRUE(TerminationRequested());
    driver.Pump();
    EXPECT_EQ(corse, 1) << "once for the process, however many signals";
}

TEST_P(TerminationSignalTest, WithNoHandlerTheEndIsAskedAndTheMainLoopReturns) {
    HeadlessDriver driver;
    Application& app = driver.App();
    auto finestra = std::make_shared<Form>("finestra");
    finestra->Show();
    auto tmr = finestra->Add<Timer>("tmr");
    tmr->SetInterval(100);
    int scatti = 0;
    constexpr int kScattiDiGuardia = 50;
    tmr->Tick = [&] {
        if (++scatti == 3) {
            ASSERT_TRUE(test::SegnalaAlProcesso(GetParam().numero));
        }
        if (scatti == kScattiDiGuardia) finestra->Unload();  // a loop the signal did not end fails the case
    };
    tmr->SetEnabled(true);
    app.Run();
    EXPECT_TRUE(app.QuitRequested());
    EXPECT_EQ(scatti, 3) << "the loop ended at the pass after the signal";
    EXPECT_TRUE(finestra->IsLoaded()) << "the loop ends; what ends the program is the program's";
}

INSTANTIATE_TEST_SUITE_P(Segnali, TerminationSignalTest, ::testing::ValuesIn(kSegnali), NomeDelSegnale());

// ---- The end without the loop ----

// What the UI thread does once the signal has come.
enum class DopoIlSegnale {
    NessunPassaggio,     // busy in work of its own, no pass of the loop for long
    FineDelCicloInTempo, // the loop begins the end and takes longer than the first bound
    FineDelCicloFerma,   // the loop begins the end, which never finishes
};

struct CasoFine {
    const char* nome;
    DopoIlSegnale dopo;
    int codice;  // the process's exit code
    bool senza_ciclo;  // whether the end without the loop ran
    bool passo_fermo;  // whether a step of that end never finishes (a drive that holds its call)
};

void PrintTo(const CasoFine& c, std::ostream* os) { *os << c.nome; }

constexpr int kCodiceSenzaCiclo = 0;
constexpr int kCodiceDelCiclo = 41;
constexpr int kCodiceSeNessunoFinisce = 43;
constexpr auto kLavoroLungo = std::chrono::seconds(20);

const CasoFine kCasiFine[] = {
    {"NoPass", DopoIlSegnale::NessunPassaggio, kCodiceSenzaCiclo, true, false},
    {"LoopEndInTime", DopoIlSegnale::FineDelCicloInTempo, kCodiceDelCiclo, false, false},
    {"LoopEndStalls", DopoIlSegnale::FineDelCicloFerma, kCodiceSenzaCiclo, true, false},
    {"NoPassAStepHeld", DopoIlSegnale::NessunPassaggio, kCodiceSenzaCiclo, true, true},
    {"LoopEndStallsAStepHeld", DopoIlSegnale::FineDelCicloFerma, kCodiceSenzaCiclo, true, true},
};

class FineSenzaCicloTest : public ::testing::TestWithParam<CasoFine> {
protected:
    // Child side.
    [[noreturn]] void Figlio() {
        InstallTerminationSignals();
        HeadlessDriver driver;
        Application& app = driver.App();
        const std::string temporaneo = (m_dir / "documento.pdf").string();
        const std::string segno = (m_dir / "senza-ciclo").string();
        std::ofstream(temporaneo) << "%PDF-1.4 a half-written document";
        RegisterTemporaryFile(temporaneo);
        const bool passo_fermo = GetParam().passo_fermo;
        SetEndWithoutLoop([segno, passo_fermo] {
            EndWithoutLoop fine;
            fine.exit_code = kCodiceSenzaCiclo;
            // The held step comes first: the others run all the same.
            if (passo_fermo) fine.steps.push_back([] { std::this_thread::sleep_for(kLavoroLungo); });
            fine.steps.push_back([segno] { std::ofstream(segno) << "ended\n"; });
            for (auto& rimozione : TemporaryFileRemovals()) fine.steps.push_back(std::move(rimozione));
            return fine;
        });
        const DopoIlSegnale dopo = GetParam().dopo;
        app.SetTerminationHandler([dopo] {
            // Past the first bound: the loop's end is under way all the same.
            if (dopo == DopoIlSegnale::FineDelCicloInTempo) {
                std::this_thread::sleep_for(kTerminationLoopBound + std::chrono::milliseconds(300));
                std::_Exit(kCodiceDelCiclo);
            }
            std::this_thread::sleep_for(kLavoroLungo);
            std::_Exit(kCodiceSeNessunoFinisce);
        });
        std::ofstream(Istante()) << SteadyClock::now().time_since_epoch().count() << '\n';
        if (!test::SegnalaAlProcesso(SIGTERM)) std::_Exit(kCodiceSeNessunoFinisce);
        if (dopo != DopoIlSegnale::NessunPassaggio) driver.Pump();
        std::this_thread::sleep_for(kLavoroLungo);
        std::_Exit(kCodiceSeNessunoFinisce);
    }

    std::filesystem::path Istante() const { return m_dir / "segnale-inviato"; }

    test::TempDir m_dir;
};

TEST_P(FineSenzaCicloTest, TheProgramEndsWithinThreeSecondsAndTheLoopsOwnEndIsNeverCutShort) {
    const CasoFine& caso = GetParam();
    EXPECT_EXIT(Figlio(), ::testing::ExitedWithCode(caso.codice), "");
    const auto adesso = SteadyClock::now();
    std::ifstream in(Istante());
    SteadyClock::rep inviato = 0;
    ASSERT_TRUE(in >> inviato) << "the child sent no signal";
    EXPECT_LT(adesso - SteadyClock::time_point(SteadyClock::duration(inviato)), kFineEntro);
    EXPECT_EQ(std::filesystem::exists(m_dir / "senza-ciclo"), caso.senza_ciclo);
    if (caso.senza_ciclo) {
        EXPECT_FALSE(std::filesystem::exists(m_dir / "documento.pdf")) << "the temporary file is left";
    }
}

INSTANTIATE_TEST_SUITE_P(Casi, FineSenzaCicloTest, ::testing::ValuesIn(kCasiFine),
                         [](const ::testing::TestParamInfo<CasoFine>& info) { return std::string(info.param.nome); });

// ---- No window's activation during the end ----

// The end unloads the window on top; the one under it comes to the top, but its activation,
// which may read from a disc that no longer answers, never runs.
TEST(TerminationEndTest, AWindowComingToTheTopDuringTheEndIsNotActivated) {
    HeadlessDriver driver;
    Application& app = driver.App();
    auto sotto = std::make_shared<Form>("sotto");
    auto sopra = std::make_shared<Form>("sopra");
    sotto->Show();
    sopra->Show();
    driver.Pump();
    int attivazioni = 0;
    int disattivazioni = 0;
    sotto->Activate = [&] { ++attivazioni; };
    sopra->Deactivate = [&] { ++disattivazioni; };
    ASSERT_EQ(app.ActiveForm(), sopra.get());
    app.SetTerminationHandler([&] {
        sopra->Unload();
        app.Quit();
    });
    InstallTerminationSignals();
    ASSERT_TRUE(test::SegnalaAlProcesso(SIGTERM));
    driver.Pump();
    EXPECT_FALSE(sopra->IsLoaded());
    EXPECT_EQ(app.ActiveForm(), sotto.get()) << "the window left on top is the active one";
    EXPECT_EQ(attivazioni, 0);
    EXPECT_EQ(disattivazioni, 0);
}

// The SDL window, on the real clock: the question waits for input that never comes, and the
// signal `segnale` is sent to the process from another thread once it waits. The loop ends
// within kFineEntro of it; the question is left unanswered.
void SegnaleDaUnAltroFiloDuranteLaDomanda(int segnale) {
    display::Settings settings;
    settings.size = {320, 240};
    std::unique_ptr<display::Backend> backend;
    try {
        backend = display::MakeSdlBackend(settings);
    } catch (const VbError& e) {
        FAIL() << e.description;
    }
    Application::Initialize(std::move(backend), std::make_unique<RealClock>());
    InstallTerminationSignals();
    Application& app = Application::Get();

    std::promise<void> domanda_su;
    bool aperta = false;                         // the UI thread's
    std::atomic<SteadyClock::rep> inviato_a{0};  // when the signal went, 0 before
    app.SetIdleHook([&] {
        if (app.QuestionLevel() > 0 && !aperta) {
            aperta = true;
            domanda_su.set_value();
        }
        // A question that never ends fails the case rather than hangs it.
        const auto inviato = inviato_a.load();
        if (inviato != 0 && SteadyClock::now().time_since_epoch().count() - inviato >
                                std::chrono::duration_cast<SteadyClock::duration>(kGuardia).count()) {
            app.Quit();
        }
        return false;
    });
    std::thread mittente([&, su = domanda_su.get_future()] {
        if (su.wait_for(test::kGuardiaAttesa) != std::future_status::ready) return;
        inviato_a = SteadyClock::now().time_since_epoch().count();
        kill(getpid(), segnale);
    });
    const int risposta = MsgBox(kDomanda, vbYesNo);
    const SteadyClock::time_point fine = SteadyClock::now();
    mittente.join();

    ASSERT_NE(inviato_a.load(), 0) << "the question never waited";
    const SteadyClock::time_point inviato{SteadyClock::duration(inviato_a.load())};
    EXPECT_LT(fine - inviato, kFineEntro);
    EXPECT_EQ(risposta, 0);
    EXPECT_TRUE(app.QuitRequested());
}

// On SDL's window-less driver.
class TerminationSignalOnSdlTest : public ::testing::TestWithParam<Segnale> {
protected:
    void TearDown() override { Application::Shutdown(); }
};

TEST_P(TerminationSignalOnSdlTest, ASignalFromAnotherThreadEndsAQuestionWaitingForInputWithinThreeSeconds) {
    SegnaleDaUnAltroFiloDuranteLaDomanda(GetParam().numero);
}

INSTANTIATE_TEST_SUITE_P(Segnali, TerminationSignalOnSdlTest, ::testing::ValuesIn(kSegnali), NomeDelSegnale());

// On a real X server, SDL's window on the process's private Xvfb.
class TerminationSignalOnXvfbTest : public ::testing::Test {
protected:
    void TearDown() override { Application::Shutdown(); }
};

TEST_F(TerminationSignalOnXvfbTest, ASigtermFromAnotherThreadEndsAQuestionWaitingForInputWithinThreeSeconds) {
    VEK_TAKE_SDLS_X_SERVER();
    SegnaleDaUnAltroFiloDuranteLaDomanda(SIGTERM);
}

}  // namespace
}  // namespace vek::forms
