// Timings of the drawing paths a screen redraw leans on: blits of whole screens and of
// form-sized pictures, stretching, colour-keyed copies, text measurement and output.
#include <benchmark/benchmark.h>

#include <string>

#include "../NoisePicture.h"
#include "platform/gfx/Gfx.h"

namespace vek::gfx {
namespace {

using bench::Noise;

void BM_FullScreenBitBlt(benchmark::State& state) {
    Bitmap screen(1024, 768), picture = Noise(1024, 768);
    Dc dc(screen);
    for (auto _ : state) {
        dc.BitBlt(0, 0, 1024, 768, picture, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullScreenBitBlt)->Unit(benchmark::kMillisecond);

void BM_FullScreenStretchBlt(benchmark::State& state) {
    Bitmap screen(1024, 768), picture = Noise(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Dc dc(screen);
    for (auto _ : state) {
        dc.StretchBlt({0, 0, 1024, 768}, picture, picture.Bounds());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullScreenStretchBlt)->Args({800, 600})->Args({640, 480})->Args({1280, 1024})->Unit(benchmark::kMillisecond);

// A screen holding 20 forms, each with an AutoRedraw picture, redrawn back to front.
void BM_RedrawTwentyForms(benchmark::State& state) {
    Bitmap screen(1024, 768);
    std::vector<Bitmap> forms;
    for (int i = 0; i < 20; ++i) forms.push_back(Noise(320 + 10 * i, 240 + 8 * i));
    Dc dc(screen);
    for (auto _ : state) {
        dc.FillRect(screen.Bounds(), Rgb(0, 128, 128));
        for (int i = 0; i < 20; ++i) {
            dc.SetClip({0, 0, 1024, 768});
            dc.BitBlt(30 * i, 20 * i, forms[i].Width(), forms[i].Height(), forms[i], 0, 0);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RedrawTwentyForms)->Unit(benchmark::kMillisecond);

void BM_TransparentBlt(benchmark::State& state) {
    Bitmap screen(1024, 768), sprite = Noise(256, 256);
    Dc dc(screen);
    for (auto _ : state) {
        dc.TransparentBlt(100, 100, 256, 256, sprite, 0, 0, Rgb(255, 0, 255));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TransparentBlt)->Unit(benchmark::kMicrosecond);

const std::string kParagraph =
    "L'enciclopedia raccoglie voci, immagini, filmati e carte geografiche; ogni voce può "
    "rimandare ad altre voci, e il testo si adatta alla larghezza della finestra.";

// The font of the text benches.
Font Arial10() {
    Font f;
    f.name = "Arial";
    f.size = 10;
    return f;
}

void BM_MeasureText(benchmark::State& state) {
    Bitmap screen(8, 8);
    Dc dc(screen);
    dc.SetFont(Arial10());
    for (auto _ : state) benchmark::DoNotOptimize(dc.MeasureText(kParagraph));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kParagraph.size()));
}
BENCHMARK(BM_MeasureText);

void BM_TextOutLine(benchmark::State& state) {
    Bitmap screen(1024, 100, Rgb(255, 255, 255));
    Dc dc(screen);
    dc.SetFont(Arial10());
    for (auto _ : state) dc.TextOut(0, 0, kParagraph, Rgb(0, 0, 0));
}
BENCHMARK(BM_TextOutLine)->Unit(benchmark::kMicrosecond);

// One short text, as a grid cell or a word of an article is drawn: the cost per call
// rather than per glyph.
void BM_TextOutShort(benchmark::State& state) {
    Bitmap screen(1024, 100, Rgb(255, 255, 255));
    Dc dc(screen);
    dc.SetFont(Arial10());
    dc.SetClip({0, 0, 1024, 100});
    for (auto _ : state) dc.TextOut(7, 5, "Lemma 2002", Rgb(0, 0, 0));
}
BENCHMARK(BM_TextOutShort)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace vek::gfx
