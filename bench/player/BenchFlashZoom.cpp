// Drawing a clip that holds a box outlined 2 pixels wide, grown by a fifth each frame:
// the whole of 250 frames (to about 4e21 %), and one frame at a single scale far past the
// stage. Aim: each row in milliseconds; an outline stroked point by point took tens of
// seconds and a gigabyte for one frame from about 4e13 % on.
#include <benchmark/benchmark.h>

#include <string>

#include "player/flash/ZoomMovies.h"

namespace {

using namespace vek::player;
using W = test::SwfActionWriter;

constexpr vek::sample::swf::Box kAroundOrigin{-20, -15, 20, 15};
// Its outline's inner border runs through the stage's centre at any scale.
constexpr vek::sample::swf::Box kBorderAtOrigin{-1, -30, 40, 30};

void BM_ZoomWithoutEnd(benchmark::State& state) {
    const auto bytes = test::ZoomMovie(test::BoxOutline(kAroundOrigin), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        test::Scena movie(bytes);
        for (int frame = 0; frame < 250; ++frame) {
            movie.Tick();
            benchmark::DoNotOptimize(movie.Frame());
        }
    }
    state.SetLabel("250 frames, Flash " + std::to_string(state.range(0)));
}
BENCHMARK(BM_ZoomWithoutEnd)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond);

// One frame with the clip at range(0) times 1e13 per cent.
void BM_OneFrameFarPastTheStage(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) * 1e13;
    W start;
    for (const int property : {2, 3}) start.Push({std::string("c"), property}).Push({scale}).Op(0x23);
    test::Scena movie(test::ZoomMovie(test::BoxOutline(kBorderAtOrigin), 6, start));
    for (auto _ : state) benchmark::DoNotOptimize(movie.Frame());
    state.SetLabel(std::to_string(state.range(0)) + "e13 %");
}
BENCHMARK(BM_OneFrameFarPastTheStage)->Arg(4)->Arg(50)->Arg(160)->Unit(benchmark::kMillisecond);

}  // namespace
