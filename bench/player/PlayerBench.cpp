// The Flash engine's drawing: the sample edition's opening movie, its busiest frame
// (the one whose display list holds the most outline records) drawn at 640x480, and
// the same frame read from the file and drawn, for the whole cost of a first frame.
#include <benchmark/benchmark.h>

#include "platform/player/flash/SwfPlayback.h"
#include "platform/player/flash/SwfRenderer.h"
#include "sample/SampleEdition.h"

namespace {

using namespace vek::player;

std::string OpeningMovie() {
    return (vek::sample::SharedSampleEdition(VEK_BINARY_DIR) / "CdImages" / "CD1" / "Dati" / "1_Sigla.swf").string();
}

std::size_t Records(const SwfMovie& movie, const SwfClip& clip) {
    std::size_t n = 0;
    for (const auto& [depth, inst] : clip.List()) {
        auto it = movie.characters.find(inst->character);
        if (it == movie.characters.end()) continue;
        if (const auto* shape = std::get_if<SwfShape>(it->second.get())) n += shape->records.size();
    }
    return n;
}

int BusiestFrame(const std::shared_ptr<const SwfMovie>& movie) {
    SwfPlayback playback;
    playback.Load(movie);
    int best = 0;
    std::size_t most = 0;
    for (int f = 0; f < playback.TotalFrames(); ++f) {
        playback.Goto(f);
        if (const std::size_t n = Records(*movie, *playback.MainClip()); n > most) {
            most = n;
            best = f;
        }
    }
    return best;
}

void BM_DrawBusiestFrame640x480(benchmark::State& state) {
    vek::NullReporter reporter;
    const auto movie = ReadSwfFile(OpeningMovie(), reporter);
    SwfPlayback playback;
    playback.Load(movie);
    playback.Goto(BusiestFrame(movie));
    const SwfRenderer renderer(movie);
    vek::gfx::Bitmap target(640, 480);
    for (auto _ : state) {
        renderer.Draw(target, playback.MainClip().get());
        benchmark::DoNotOptimize(target.Data());
    }
}
BENCHMARK(BM_DrawBusiestFrame640x480)->Unit(benchmark::kMillisecond);

void BM_ReadAndDrawFirstFrame640x480(benchmark::State& state) {
    const std::string path = OpeningMovie();
    vek::gfx::Bitmap target(640, 480);
    for (auto _ : state) {
        vek::NullReporter reporter;
        const auto movie = ReadSwfFile(path, reporter);
        SwfPlayback playback;
        playback.Load(movie);
        SwfRenderer(movie).Draw(target, playback.MainClip().get());
        benchmark::DoNotOptimize(target.Data());
    }
}
BENCHMARK(BM_ReadAndDrawFirstFrame640x480)->Unit(benchmark::kMillisecond);

}  // namespace
