// The art atlas opened from the round menu of disc 3 on the sample edition, each read call
// on the disc's files slowed to 0.3 s, as a network share or a scratched disc answers: the
// time from the click until the atlas is on the screen. One opening per run (the program
// keeps what it read), so each run starts the program afresh.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../tests/e2e/FinestraPrincipaleE2e.h"
#include "../UtenteSilenzioso.h"
#include "EdizioneCampione.h"
#include "HeadlessDriver.h"
#include "ProgramFixture.h"
#include "ReadCalls.h"
#include "atlases/FrmAtlanteStandard.h"
#include "common/MessagePresenter.h"
#include "controls/ZELMenu2001.h"
#include "sample/SampleEdition.h"
#include "shell/FrmPrincipale.h"
#include "startup/AvvioProgramma.h"
#include "startup/StartupGlobals.h"

namespace {

using namespace vek;

constexpr auto kRitardo = std::chrono::milliseconds(300);  // each read call on the disc
constexpr int kVoceAtlanteArte = 0;                         // of disc 3's round menu

using bench::UtenteSilenzioso;

void BM_AperturaAtlanteArteSuDiscoLento(benchmark::State& state) {
    test::TestProgram programma;
    UtenteSilenzioso utente;
    testsupport::HeadlessDriver driver;
    const sample::SampleCopy copia = testsupport::CopiaEdizioneCampione(programma.env);
    testsupport::ImpostaDrive(copia, 'D', "CdImages/CD3");
    if (!Main("vek2002 /nosigla") || !test::FinoAllaFinestraPrincipale(driver, true) || gNumeroCDCorrente != 3) {
        state.SkipWithError("the program did not start on disc 3");
        return;
    }
    SetMessagePresenter(&utente);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    test::ReadCalls letture({copia.root / "CdImages" / "CD3"});
    letture.SlowEachBy(kRitardo);
    for (auto _ : state) {
        controls::ZELMenu2001& menu = *FrmPrincipale::Instance().ZELMnuElementoCentrale();
        const gfx::Point centro = testsupport::HeadlessDriver::CenterOf(menu);
        const auto& voce = menu.Items()[kVoceAtlanteArte];
        driver.Click({centro.x, centro.y - menu.Height() / 15 / 2 + (voce.Inizio + voce.Fine) / 2 / 15});
        driver.Pump();
    }
    if (!FrmAtlanteStandard::Instance().IsLoaded() || !FrmAtlanteStandard::Instance().Visible())
        state.SkipWithError("the art atlas did not open");
    state.counters["chiamate"] = letture.Total();
    SetMessagePresenter(nullptr);
}
BENCHMARK(BM_AperturaAtlanteArteSuDiscoLento)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
