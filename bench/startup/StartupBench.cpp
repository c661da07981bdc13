// Start-up on a copy of the sample edition, up to the loading of the main window:
// settings, disc scan, databases and resident tables, full-text files, private fonts and
// the (already applied) data corrections. Also the disc scan and the file locator alone.
#include "EdizioneCampione.h"
#include "ProgramFixture.h"
#include "common/MessagePresenter.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/forms/Clock.h"
#include "shell/FrmPrincipale.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "sample/SampleEdition.h"
#include "startup/AvvioProgramma.h"
#include "startup/CCDRom.h"
#include "startup/CfgDatabase.h"
#include "startup/ModGloMoravent.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The program's own folders and scripted user, and a private copy of the sample edition
// whose drive table start-up reads.
struct Edizione {
    Edizione() : copy(vek::testsupport::CopiaEdizioneCampione(program.env)) {}
    ~Edizione() {
        vek::ChiudiDatabaseSulCD();
        vek::ChiudiDatabaseSuHD();
    }
    vek::test::TestProgram program;
    vek::sample::SampleCopy copy;
};

Edizione& Ed() {
    static Edizione e;
    return e;
}

// From a new process (forked before anything of the program is loaded) to the main window
// on the screen, as the program starts without switches: the splash, the settings, the disc
// scan, the display checks, the databases and corrections, the intro window (the sample's
// DVD intro cannot be played yet, so it hands over at once) and the main window's loading,
// on the in-memory screen with the real clock.
void BM_ProcessoFinoAllaFinestraPrincipale(benchmark::State& state) {
    Ed();
    for (auto _ : state) {
        const pid_t figlio = ::fork();
        if (figlio == 0) {
            vek::forms::Application::Initialize(vek::display::MakeHeadlessBackend({1024, 768}),
                                                std::make_unique<vek::forms::RealClock>());
            if (!vek::Main("")) ::_exit(2);
            for (;;) {
                vek::forms::DoEvents();
                if (vek::FrmPrincipale::HasInstance() && vek::FrmPrincipale::Instance().Visible()) ::_exit(0);
            }
        }
        int stato = 0;
        ::waitpid(figlio, &stato, 0);
        if (!WIFEXITED(stato) || WEXITSTATUS(stato) != 0) state.SkipWithError("the start did not reach the main window");
    }
}
BENCHMARK(BM_ProcessoFinoAllaFinestraPrincipale)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AvvioFinoAllaFinestraPrincipale(benchmark::State& state) {
    Ed();
    for (auto _ : state) {
        vek::ChiudiDatabaseSulCD();
        vek::ChiudiDatabaseSuHD();
        vek::AvvioFinoAllaFinestraPrincipale();
        benchmark::DoNotOptimize(vek::gRsLemmario.get());
    }
}
BENCHMARK(BM_AvvioFinoAllaFinestraPrincipale)->Unit(benchmark::kMillisecond);

void BM_CDCorrente(benchmark::State& state) {
    Ed();
    for (auto _ : state) {
        auto cd = std::make_shared<vek::CCDRom>();
        benchmark::DoNotOptimize(cd->CDCorrente());
    }
}
BENCHMARK(BM_CDCorrente)->Unit(benchmark::kMicrosecond);

void BM_LocatoreMedia(benchmark::State& state) {
    Ed();
    vek::AvvioFinoAllaFinestraPrincipale();
    for (auto _ : state) {
        benchmark::DoNotOptimize(vek::RitornaPathNameCompletoDaNomeFile("10234.JPG"));
    }
}
BENCHMARK(BM_LocatoreMedia)->Unit(benchmark::kMicrosecond);

}  // namespace
