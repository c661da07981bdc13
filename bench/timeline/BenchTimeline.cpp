// The timelines window with three strips (the history timeline, the art timeline compared and
// the year scale) on busy pictures 2000 px wide: a drag step that runs past the end of the
// pair, loads the next pair into every strip and repaints, against its floor, the decoding
// of the pictures it loads (six from nothing, three after the pair before); and a drag step
// inside the pair, to its repaint.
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

// The floors: gfx decoding the pictures of the three strips numbered `numeri`.
void Decodifica(benchmark::State& state, std::initializer_list<int> numeri) {
    Sessione& s = S();
    std::vector<std::string> file;
    for (const char* prefisso : {"TSTO", "TART", "TDAT"}) {
        for (int n : numeri) file.push_back((s.copia.root / "Bmp" / test::NomeImmagineDiProva(prefisso, n)).string());
    }
    for (auto _ : state) {
        for (const std::string& f : file) benchmark::DoNotOptimize(gfx::LoadPicture(f));
    }
}
// The six pictures of pair (6, 7).
void BM_DecodificaSeiImmagini(benchmark::State& state) { Decodifica(state, {6, 7}); }
// The three pictures that pair (6, 7) adds to pair (5, 6).
void BM_DecodificaTreImmaginiNuove(benchmark::State& state) { Decodifica(state, {7}); }
BENCHMARK(BM_DecodificaSeiImmagini)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodificaTreImmaginiNuove)->Unit(benchmark::kMillisecond);

// Which pictures the control's cache holds when the drag starts.
enum class Cache {
    Vuota,         // none: all six pictures of pair (6, 7) are decoded
    CoppiaPrima,   // those of pair (5, 6), as after the reader came to it: three are decoded
    Piena,         // all: the reader drags back and forth
};

// A drag of strip 0 past the right end of pair (5, 6): pair (6, 7) in the three strips, then
// the repaint.
void CambioCoppia(benchmark::State& state, Cache cache) {
    Sessione& s = S();
    FrmTimeline& f = FrmTimeline::Instance();
    std::size_t decodifiche = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (cache == Cache::CoppiaPrima) maps::CacheImmaginiCarta::Globale().Svuota();
        f.SetCodiceImmagineCorrente(5);
        Striscia(0).SetPosPanningLeft(Striscia(0).Width() - 4000 * px);
        s.driver.App().PaintNow();
        if (cache == Cache::Vuota) maps::CacheImmaginiCarta::Globale().Svuota();
        const std::size_t prima = maps::CacheImmaginiCarta::Globale().Decodifiche();
        state.ResumeTiming();
        if (!Striscia(0).ScrollTipo2(-600)) state.SkipWithError("the drag's road ended");
        s.driver.App().PaintNow();
        state.PauseTiming();
        decodifiche += maps::CacheImmaginiCarta::Globale().Decodifiche() - prima;
        if (f.CodiceImmagineCorrente() != 6) state.SkipWithError("the drag did not load the next pair");
        state.ResumeTiming();
    }
    state.counters["decodifiche"] =
        benchmark::Counter(static_cast<double>(decodifiche), benchmark::Counter::kAvgIterations);
}
void BM_CambioCoppiaTreStrisceAFreddo(benchmark::State& state) { CambioCoppia(state, Cache::Vuota); }
void BM_CambioCoppiaTreStrisceDopoLaCoppiaPrima(benchmark::State& state) { CambioCoppia(state, Cache::CoppiaPrima); }
void BM_CambioCoppiaTreStrisceDallaCache(benchmark::State& state) { CambioCoppia(state, Cache::Piena); }
BENCHMARK(BM_CambioCoppiaTreStrisceAFreddo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CambioCoppiaTreStrisceDopoLaCoppiaPrima)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CambioCoppiaTreStrisceDallaCache)->Unit(benchmark::kMillisecond);

// A drag step of 10 px inside the pair, the three strips moving together, then the repaint.
void BM_PassoTrascinamentoTreStrisce(benchmark::State& state) {
    Sessione& s = S();
    FrmTimeline::Instance().SetCodiceImmagineCorrente(3);
    for (int i = 0; i < 3; ++i) Striscia(i).SetPosPanningLeft(-30000);
    s.driver.App().PaintNow();
    int verso = 1;
    for (auto _ : state) {
        if (!Striscia(0).ScrollTipo2(static_cast<std::int16_t>(verso * 10 * px))) {
            state.SkipWithError("the drag's road ended");
        }
        s.driver.App().PaintNow();
        verso = -verso;
    }
    if (Striscia(2).PosPanningLeft() != Striscia(0).PosPanningLeft()) state.SkipWithError("the strips parted");
}
BENCHMARK(BM_PassoTrascinamentoTreStrisce)->Unit(benchmark::kMillisecond);

}  // namespace
