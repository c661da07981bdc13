// The geographic atlas of the sample edition: a click on an area that leads to another map,
// up to that map presented (the 2400 x 1800 planisphere and the map of Africa in turn),
// beside gfx's decode of the two maps' pictures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "../../tests/e2e/FinestraPrincipaleE2e.h"
#include "EdizioneCampione.h"
#include "HeadlessDriver.h"
#include "ProgramFixture.h"
#include "maps/FrmAtlanteGeografico.h"
#include "platform/gfx/Gfx.h"
#include "shell/ModAmbienti.h"
#include "startup/AvvioProgramma.h"

namespace {

using namespace vek;

constexpr float kTpp = 15;

struct Programma {
    test::TestProgram programma;
    testsupport::HeadlessDriver driver;
    sample::SampleCopy copia;

    Programma() {
        copia = testsupport::CopiaEdizioneCampione(programma.env);
        if (!Main("vek2002 /nosigla") || !test::FinoAllaFinestraPrincipale(driver, true)) {
            std::fprintf(stderr, "the program did not start\n");
            std::abort();
        }
        AMBIENTE_ApriAmbiente(6, "1", true, -99, nullptr, "", "", "");
        driver.AdvanceClock(200);
    }
    std::string Immagine(const char* nome) const {
        return (copia.root / "CdImages" / "CD9" / "Dati" / "Atlanti" / "Geografico" / nome).string();
    }
    // A release on the area at that pixel of the map on screen, up to the screen presented.
    void Clic(int x, int y) {
        std::int32_t tipo = 0;
        FrmAtlanteGeografico::Instance().OCXCartaInterattiva_MouseUpSuCarta(1, 0, x * kTpp, y * kTpp, tipo);
        driver.Pump();
    }
};

Programma& P() {
    static Programma p;
    return p;
}

// Africa on the planisphere, then the planisphere on the map of Africa: two maps shown.
void BM_ClicSuAreaFinoAllaMappaSeguente(benchmark::State& state) {
    Programma& p = P();
    for (auto _ : state) {
        p.Clic(1400, 1100);
        p.Clic(570, 420);
    }
    if (FrmAtlanteGeografico::Instance().CodiceImmagineCorrente() != 1) state.SkipWithError("the links were not followed");
}
BENCHMARK(BM_ClicSuAreaFinoAllaMappaSeguente)->Unit(benchmark::kMillisecond);

// The floor: decoding the two pictures.
void BM_DecodificaDelleDueMappe(benchmark::State& state) {
    Programma& p = P();
    const std::string planisfero = p.Immagine("AGEO0001.jpg"), africa = p.Immagine("AGEO0005.jpg");
    for (auto _ : state) {
        benchmark::DoNotOptimize(gfx::LoadPicture(planisfero));
        benchmark::DoNotOptimize(gfx::LoadPicture(africa));
    }
}
BENCHMARK(BM_DecodificaDelleDueMappe)->Unit(benchmark::kMillisecond);

}  // namespace
