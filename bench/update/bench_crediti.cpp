// One frame of the hidden credits with the longest phrase on screen (58 characters, so 59
// letters): the background handed to the hidden surface, every letter moved, measured and
// printed, the surfaces swapped and the window composed on the in-memory screen.
#include "EdizioneCampione.h"
#include "HeadlessDriver.h"
#include "ProgramFixture.h"
#include "platform/system/Drives.h"
#include "sample/SampleEdition.h"
#include "startup/AvvioProgramma.h"
#include "startup/CfgDatabase.h"
#include "update/FrmFinestraCreditsNascosti.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_FotogrammaCrediti(benchmark::State& state) {
    vek::test::TestProgram program;
    auto driver = std::make_unique<vek::testsupport::HeadlessDriver>();
    vek::sample::SampleCopy copy = vek::testsupport::CopiaEdizioneCampione(program.env);
    vek::testsupport::ImpostaDrive(copy, 'D', "CdImages/CD9");
    if (!vek::AvvioFinoAllaFinestraPrincipale()) {
        state.SkipWithError("the start did not reach the main window");
        return;
    }
    auto& crediti = vek::FrmFinestraCreditsNascosti::Instance();
    crediti.Show();
    driver->Pump();
    while (crediti.IndiceFrase() != 3) driver->AdvanceClock(100);
    if (crediti.LunghezzaFrase() + 1 != 59) state.SkipWithError("the phrase on screen is not the longest");
    for (auto _ : state) {
        driver->AdvanceClock(100);
        driver->Pump();
    }
    state.counters["lettere"] = crediti.LunghezzaFrase() + 1;
    crediti.Unload();
    vek::ChiudiDatabaseSulCD();
    vek::ChiudiDatabaseSuHD();
    vek::system::SetDrives(nullptr);
}
// The phrase stays on screen for about 260 frames.
BENCHMARK(BM_FotogrammaCrediti)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
