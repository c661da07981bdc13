// Start-up on a copy of the sample edition, up to the loading of the main window:
// settings, disc scan, databases and resident tables, full-text files, private fonts and
// the (already applied) data corrections. Also the disc scan and the file locator alone.
#include "common/MessagePresenter.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "sample/SampleEdition.h"
#include "startup/AvvioProgramma.h"
#include "startup/CCDRom.h"
#include "startup/CfgDatabase.h"
#include "startup/ModGloMoravent.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

struct Edizione {
    Edizione() {
        root = fs::temp_directory_path() / ("vek-bench-startup-" + std::to_string(::getpid()));
        fs::remove_all(root);
        const auto copy = vek::sample::CopySampleEdition(VEK_BINARY_DIR, root / "edition");
        std::ofstream(root / "mounts");
        ::setenv("VEK2002_REGISTRY", copy.settings.c_str(), 1);
        ::setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        vek::registry::ResetDefault();
        vek::system::SetDrives(vek::system::DriveMap::OverDefaultSettings(root / "mounts"));
        vek::SetMessagePresenter(&user);
    }
    ~Edizione() {
        vek::ChiudiDatabaseSulCD();
        vek::ChiudiDatabaseSuHD();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
    vek::ScriptedMessagePresenter user;
};

Edizione& Ed() {
    static Edizione e;
    return e;
}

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
