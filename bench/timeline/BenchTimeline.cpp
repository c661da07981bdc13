// The timelines window with three strips (the history timeline, the art timeline compared and
// the year scale) on busy pictures 2000 px wide: a drag step that runs past the end of the
// pair, loads the next pair into every strip and repaints, against its floor, the decoding
// of the six pictures it loads; and a drag step inside the pair, to its repaint.
#include <benchmark/benchmark.h>

#include <string>

#include "LineeDiProva.h"
#include "SessioneCampione.h"
#include "maps/CacheImmaginiCarta.h"
#include "maps/CartaInterattivaZEL2.h"
#include "support/ProgramFixture.h"
#include "timeline/FrmTimeline.h"

namespace {

using namespace vek;

constexpr std::int32_t px = 15;

// The program on a private copy of the sample edition with the tests' timelines, started up
// to its main window, the history timeline open with the art comparison.
struct Sessione {
    Sessione() {
        copia = test::PreparaCopiaCampione(programma.env, utente);
        test::AvviaFinoAllaPrincipale(utente, driver);
        test::InstallaLineeDiProva(copia.root / "Bmp", true);
        FrmTimeline::Instance().Init(5, 35, 30, 0);
        FrmTimeline::Instance().Show();
        driver.Pump();
        driver.App().PaintNow();
    }
    ~Sessione() {
        test::ScaricaFinestre();
        test::RipristinaProgramma();
    }
    test::TestProgram programma;
    testsupport::HeadlessDriver driver;
    test::UtenteCheIgnora utente;
    sample::SampleCopy copia;
};

Sessione& S() {
    static Sessione s;
    return s;
}

CartaInterattivaZEL2& Striscia(int i) { return *FrmTimeline::Instance().OCXCartaInterattiva(i); }

// The floor: gfx decoding the six pictures of pair (6, 7) of the three strips.
void BM_DecodificaSeiImmagini(benchmark::State& state) {
    Sessione& s = S();
    std::vector<std::string> file;
    for (const char* prefisso : {"TSTO", "TART", "TDAT"}) {
        for (int n : {6, 7}) file.push_back((s.copia.root / "Bmp" / test::NomeImmagineDiProva(prefisso, n)).string());
    }
    for (auto _ : state) {
        for (const std::string& f : file) benchmark::DoNotOptimize(gfx::LoadPicture(f));
    }
}
BENCHMARK(BM_DecodificaSeiImmagini)->Unit(benchmark::kMillisecond);

// A drag of strip 0 past the right end of pair (5, 6): pair (6, 7) in the three strips, then
// the repaint. Cold: the six pictures are decoded (the control's cache emptied first); warm:
// they come from that cache, as when the reader drags back and forth.
void CambioCoppia(benchmark::State& state, bool a_freddo) {
    Sessione& s = S();
    FrmTimeline& f = FrmTimeline::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        f.SetCodiceImmagineCorrente(5);
        Striscia(0).SetPosPanningLeft(Striscia(0).Width() - 4000 * px);
        s.driver.App().PaintNow();
        if (a_freddo) maps::CacheImmaginiCarta::Globale().Svuota();
        state.ResumeTiming();
        Striscia(0).ScrollTipo2(-600);
        s.driver.App().PaintNow();
        state.PauseTiming();
        if (f.CodiceImmagineCorrente() != 6) state.SkipWithError("the drag did not load the next pair");
        state.ResumeTiming();
    }
}
void BM_CambioCoppiaTreStrisceAFreddo(benchmark::State& state) { CambioCoppia(state, true); }
void BM_CambioCoppiaTreStrisceDallaCache(benchmark::State& state) { CambioCoppia(state, false); }
BENCHMARK(BM_CambioCoppiaTreStrisceAFreddo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CambioCoppiaTreStrisceDallaCache)->Unit(benchmark::kMillisecond);

// A drag step of 10 px inside the pair, the three strips moving together, then the repaint.
void BM_PassoTrascinamentoTreStrisce(benchmark::State& state) {
    Sessione& s = S();
    FrmTimeline::Instance().SetCodiceImmagineCorrente(3);
    for (int i = 0; i < 3; ++i) Striscia(i).SetPosPanningLeft(-30000);
    s.driver.App().PaintNow();
    int verso = 1;
    for (auto _ : state) {
        Striscia(0).ScrollTipo2(static_cast<std::int16_t>(verso * 10 * px));
        s.driver.App().PaintNow();
        verso = -verso;
    }
    if (Striscia(2).PosPanningLeft() != Striscia(0).PosPanningLeft()) state.SkipWithError("the strips parted");
}
BENCHMARK(BM_PassoTrascinamentoTreStrisce)->Unit(benchmark::kMillisecond);

}  // namespace
