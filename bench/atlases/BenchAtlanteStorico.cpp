// The historical atlas window on the sample edition, showing a 1200 x 900 map of eight
// visible layers (an opaque base and seven colour-keyed layers): a layer press that
// recomposes the whole map, up to the presented screen, beside gfx's blits of the same
// eight pictures alone (the floor); and one layer switched on at the top, drawn alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "../../tests/e2e/FinestraPrincipaleE2e.h"
#include "../NoisePicture.h"
#include "EdizioneCampione.h"
#include "HeadlessDriver.h"
#include "ProgramFixture.h"
#include "TempDir.h"
#include "atlases/FrmAtlanteStorico.h"
#include "maps/CartaInterattivaZEL2.h"
#include "platform/gfx/Gfx.h"
#include "shell/ModAmbienti.h"
#include "startup/AvvioProgramma.h"

namespace {

using namespace vek;

constexpr int kW = 1200, kH = 900;
constexpr int kTrasparenti = 7;

// A keyed layer: white, with a few hundred strokes of its own colour.
gfx::Bitmap Livello(int n) {
    gfx::Bitmap b(kW, kH, gfx::Rgb(255, 255, 255));
    gfx::Dc dc(b);
    std::mt19937 caso(static_cast<unsigned>(n));
    const gfx::Color inchiostro = gfx::Rgb(30 * n, 200 - 20 * n, 40 + 25 * n);
    for (int k = 0; k < 300; ++k) {
        const int x = static_cast<int>(caso() % kW), y = static_cast<int>(caso() % kH);
        dc.Line(x, y, x + 60, y + 25, inchiostro, 3);
    }
    return b;
}

struct Programma {
    test::TestProgram programma;
    testsupport::HeadlessDriver driver;
    sample::SampleCopy copia;
    test::TempDir cartella;
    gfx::Bitmap base = bench::Noise(kW, kH);
    std::vector<gfx::Bitmap> livelli;

    Programma() {
        copia = testsupport::CopiaEdizioneCampione(programma.env);
        if (!Main("vek2002 /nosigla") || !test::FinoAllaFinestraPrincipale(driver, true)) {
            std::fprintf(stderr, "the program did not start\n");
            std::abort();
        }
        if (AMBIENTE_ApriAmbiente(10, "CR203", true, -99, nullptr, "", "", "") != EsitoApertura::Aperto) {
            std::fprintf(stderr, "the atlas did not open\n");
            std::abort();
        }
        driver.AdvanceClock(200);
        // The eight pictures replace the sample map's: the base at position 0, the keyed
        // layers at positions 1 to 7.
        FrmAtlanteStorico& a = FrmAtlanteStorico::Instance();
        LayerAtlante& m = a.Layer();
        std::vector<DescrizioneLayerRiga> righe;
        for (int i = 1; i <= kTrasparenti; ++i) righe.push_back({"Livello " + std::to_string(i), i});
        m.ImpostaPulsanti(righe);
        const std::string percorso_base = (cartella.Path() / "base.bmp").string();
        gfx::SaveBmp(base, percorso_base);
        *m.Voce(0) = {true, false, percorso_base, "", ""};
        for (int i = 1; i <= kTrasparenti; ++i) {
            livelli.push_back(Livello(i));
            const std::string p = (cartella.Path() / ("livello" + std::to_string(i) + ".bmp")).string();
            gfx::SaveBmp(livelli.back(), p);
            *m.Voce(i) = {true, true, p, "", ""};
        }
        Componi(true, 1);
    }
    void Componi(bool tutto, std::int16_t indice) {
        FrmAtlanteStorico::Instance().MostraLayerCorrenti(tutto, indice);
        driver.Pump();
    }
};

Programma& P() {
    static Programma p;
    return p;
}

// A press on a layer that lies under others: the whole map again, eight pictures and one
// redraw, presented.
void BM_PressioneLayerRicomponeOttoLivelli(benchmark::State& state) {
    Programma& p = P();
    CartaInterattivaZEL2& carta = *FrmAtlanteStorico::Instance().OCXCartaInterattiva();
    for (auto _ : state) p.Componi(false, 3);
    if (carta.LarghezzaImmagine() != kW * 15) state.SkipWithError("the map is not the bench's");
}
BENCHMARK(BM_PressioneLayerRicomponeOttoLivelli)->Unit(benchmark::kMillisecond);

// The floor: the base copied and the seven keyed layers blitted over it by gfx alone.
void BM_PavimentoBlitOttoLivelli(benchmark::State& state) {
    Programma& p = P();
    gfx::Bitmap composta(kW, kH);
    gfx::Dc dc(composta);
    for (auto _ : state) {
        dc.BitBlt(0, 0, kW, kH, p.base, 0, 0);
        for (const gfx::Bitmap& l : p.livelli) dc.TransparentBlt(0, 0, kW, kH, l, 0, 0, gfx::Rgb(255, 255, 255));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PavimentoBlitOttoLivelli)->Unit(benchmark::kMillisecond);

// The top layer switched on with nothing above it: drawn alone over the map, presented.
void BM_LayerInCimaDisegnatoDaSolo(benchmark::State& state) {
    Programma& p = P();
    for (auto _ : state) p.Componi(false, kTrasparenti);
}
BENCHMARK(BM_LayerInCimaDisegnatoDaSolo)->Unit(benchmark::kMillisecond);

}  // namespace
