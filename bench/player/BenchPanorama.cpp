// The panorama engine's view: a 640 x 480 perspective view of a 2560 x 768 cylinder,
// against the floor of gfx's StretchBlt filling as many pixels, measured in the same run.
#include <benchmark/benchmark.h>

#include "../NoisePicture.h"
#include "platform/gfx/Gfx.h"
#include "platform/player/panorama/PanoramaView.h"

namespace vek::player {
namespace {

using bench::Noise;

void BM_PanoramaView640x480(benchmark::State& state) {
    QtvrPanorama pano;
    pano.image = Noise(2560, 768);
    pano.display_width = 640;
    pano.display_height = 480;
    pano.min_tilt = -40;
    pano.max_tilt = 40;
    const PanoramaView view(pano);
    gfx::Bitmap out(640, 480);
    double pan = 0;
    for (auto _ : state) {
        view.Draw(out, {pan, 10, 60}, 0);
        pan += 1;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PanoramaView640x480)->Unit(benchmark::kMillisecond);

// The floor: a 640 x 480 area stretched from a part of the same cylinder.
void BM_StretchBltFloor640x480(benchmark::State& state) {
    const gfx::Bitmap picture = Noise(2560, 768);
    gfx::Bitmap screen(640, 480);
    gfx::Dc dc(screen);
    for (auto _ : state) {
        dc.StretchBlt({0, 0, 640, 480}, picture, {0, 100, 853, 740});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StretchBltFloor640x480)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vek::player
