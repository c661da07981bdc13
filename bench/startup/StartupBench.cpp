// Start-up on a copy of the sample edition, up to the loading of the main window (and, as
// a figure of its own, up to the intro video's first frame):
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
#include "startup/FrmSiglaIniziale.h"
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

// Runs `fino_a` in a new process (forked before anything of the program is loaded) that
// starts the program with `riga` on the in-memory screen with the real clock, pumping
// events until `fino_a` answers true for the screen as last presented.
template <typename Condizione>
void InNuovoProcesso(benchmark::State& state, const char* riga, Condizione fino_a) {
    Ed();
    for (auto _ : state) {
        const pid_t figlio = ::fork();
        if (figlio == 0) {
            auto backend = vek::display::MakeHeadlessBackend({1024, 768});
            const vek::display::HeadlessBackend* schermo = backend.get();
            vek::forms::Application::Initialize(std::move(backend), std::make_unique<vek::forms::RealClock>());
            if (!vek::Main(riga)) ::_exit(2);
            for (;;) {
                vek::forms::DoEvents();
                if (fino_a(*schermo)) ::_exit(0);
            }
        }
        int stato = 0;
        ::waitpid(figlio, &stato, 0);
        if (!WIFEXITED(stato) || WEXITSTATUS(stato) != 0) state.SkipWithError("the start did not get there");
    }
}

// From a new process to the main window on the screen, with NOSIGLA: the splash, the
// settings, the disc scan, the display checks, the databases and corrections and the main
// window's loading.
void BM_ProcessoFinoAllaFinestraPrincipale(benchmark::State& state) {
    InNuovoProcesso(state, "/nosigla", [](const vek::display::HeadlessBackend&) {
        return vek::FrmPrincipale::HasInstance() && vek::FrmPrincipale::Instance().Visible();
    });
}
BENCHMARK(BM_ProcessoFinoAllaFinestraPrincipale)->Unit(benchmark::kMillisecond)->UseRealTime();

// From a new process, without switches, to the first frame of the DVD's intro video on the
// screen: the intro window centred on black, and the video's picture in it (more than a
// few of its sampled points neither black nor the control's blue).
void BM_ProcessoFinoAlPrimoFotogrammaDellaSigla(benchmark::State& state) {
    InNuovoProcesso(state, "", [](const vek::display::HeadlessBackend& schermo) {
        if (!vek::FrmSiglaIniziale::HasInstance() || !vek::FrmSiglaIniziale::Instance().Visible()) return false;
        const vek::gfx::Bitmap& s = schermo.Front();
        int dipinti = 0;
        for (int y = 150; y < 620; y += 20) {
            for (int x = 200; x < 820; x += 20) {
                const vek::gfx::Color c = s.GetPixel(x, y);
                if (c != vek::gfx::Rgb(0, 0, 0) && c != vek::gfx::Rgb(0, 0, 78)) ++dipinti;
            }
        }
        return dipinti > 50;
    });
}
BENCHMARK(BM_ProcessoFinoAlPrimoFotogrammaDellaSigla)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AvvioFinoAllaFinestraPrincipale(benchmark::State& state) {
    Ed();
    for (auto _ : state) {
        vek::ChiudiDatabaseSulCD();
        vek::ChiudiDatabaseSuHD();
        if (!vek::AvvioFinoAllaFinestraPrincipale()) {
            state.SkipWithError("the start did not reach the main window");
            break;
        }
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
    if (!vek::AvvioFinoAllaFinestraPrincipale()) {
        state.SkipWithError("the start did not reach the main window");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(vek::RitornaPathNameCompletoDaNomeFile("10234.JPG"));
    }
}
BENCHMARK(BM_LocatoreMedia)->Unit(benchmark::kMicrosecond);

}  // namespace
