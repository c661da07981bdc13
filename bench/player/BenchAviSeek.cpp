// A seek near the end (to 2:55) of a 3-minute AVI file right after its open, until the
// picture there is decoded: the file without an index ("no_index_ms") beside its indexed
// twin ("indexed_ms"), read from the disk at full speed. The files are 8-bit RLE of
// 160x120 at 15 frames a second, a key frame every 10 s and inter frames that code a
// moving bar's rows alone (as the discs' animations do). Without an index the seek reads
// every chunk header up to its target (nothing tells where the frames lie), and decodes
// from the last key frame it met, which the frames' own bytes tell (the frames before it
// are read, never decoded); with one it goes to the key frame the index lists. "ratio" is
// no_index_ms / indexed_ms: about 35 where this was written (9.4 ms against 0.27 ms, a
// shared machine of 8 cores), the reading through the file being what the file without
// an index pays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "../RunFolder.h"
#include "platform/player/video/detail/AvVideoFile.h"
#include "player/video/RiffWriter.h"

namespace {

using namespace vek::player::detail;
using Clock = std::chrono::steady_clock;
using vek::player::test::Chunk;
using vek::player::test::List;
using vek::player::test::Put16;
using vek::player::test::Put32;

constexpr int kRate = 15;
constexpr int kFrames = 180 * kRate;
constexpr int kKeyEvery = 10 * kRate;
constexpr int kWidth = 160, kHeight = 120;
constexpr int kBarTop = 50, kBarRows = 20, kBarWidth = 12;
constexpr std::int64_t kSeekTo = 175000;

std::filesystem::path Folder() {
    static const vek::bench::RunFolder folder("vek-bench-avi-seek");
    return folder.path;
}

// Row `y` of frame `f`: a ground whose colour follows the row, the bar over it.
std::string Row(int y, int f) {
    const int left = f % (kWidth - kBarWidth);
    const bool bar = y >= kBarTop && y < kBarTop + kBarRows;
    std::string out;
    const auto run = [&out](int length, int colour) {
        for (; length > 0; length -= 255) out += {static_cast<char>(std::min(length, 255)), static_cast<char>(colour)};
    };
    if (!bar) {
        run(kWidth, 16 + y);
    } else {
        run(left, 16 + y);
        run(kBarWidth, 2);
        run(kWidth - left - kBarWidth, 16 + y);
    }
    return out + std::string{'\0', '\0'};
}

// A key frame codes every row, bottom up; an inter frame moves to the bar's lowest row
// and codes the bar's rows alone.
std::string Picture(int f) {
    std::string out;
    int top = 0, bottom = kHeight - 1;
    if (f % kKeyEvery != 0) {
        top = kBarTop;
        bottom = kBarTop + kBarRows - 1;
        out += {'\0', '\2', '\0', static_cast<char>(kHeight - 1 - bottom)};
    }
    for (int y = bottom; y >= top; --y) out += Row(y, f);
    return out + std::string{'\0', '\1'};
}

std::filesystem::path MakeAvi(bool indexed) {
    const auto path = Folder() / (indexed ? "indicizzato.avi" : "senza-indice.avi");
    std::string avih;
    for (std::uint32_t v : {1000000u / kRate, 0u, 0u, indexed ? 0x10u : 0u, static_cast<std::uint32_t>(kFrames), 0u,
                            1u, 0u, static_cast<std::uint32_t>(kWidth), static_cast<std::uint32_t>(kHeight), 0u, 0u,
                            0u, 0u}) {
        Put32(avih, v);
    }
    std::string strh = "vidsmrle";
    for (std::uint32_t v : {0u, 0u, 0u, 1u, static_cast<std::uint32_t>(kRate), 0u, static_cast<std::uint32_t>(kFrames),
                            0u, 0xFFFFFFFFu, 0u}) {
        Put32(strh, v);
    }
    for (int v : {0, 0, kWidth, kHeight}) Put16(strh, static_cast<std::uint16_t>(v));
    std::string strf;
    for (std::uint32_t v : {40u, static_cast<std::uint32_t>(kWidth), static_cast<std::uint32_t>(kHeight)}) Put32(strf, v);
    Put16(strf, 1);
    Put16(strf, 8);
    for (std::uint32_t v : {1u /* RLE8 */, 0u, 0u, 0u, 256u, 0u}) Put32(strf, v);
    for (int i = 0; i < 256; ++i) strf += {static_cast<char>(i), static_cast<char>(255 - i), static_cast<char>(i / 2), '\0'};
    const std::string hdrl = List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)));
    std::string movi, idx1;
    for (int f = 0; f < kFrames; ++f) {
        const std::string body = Picture(f);
        idx1 += "00dc";
        Put32(idx1, f % kKeyEvery == 0 ? 0x10 : 0);
        Put32(idx1, static_cast<std::uint32_t>(movi.size() + 4));
        Put32(idx1, static_cast<std::uint32_t>(body.size()));
        movi += Chunk("00dc", body);
    }
    const std::string file = Chunk("RIFF", "AVI " + hdrl + List("movi", movi) + (indexed ? Chunk("idx1", idx1) : ""));
    std::ofstream(path, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
    return path;
}

// The time from the seek to the picture at kSeekTo, right after the open; -1 when none
// comes.
double SeekMs(const std::string& path) {
    auto file = AvVideoFile::Open(path);
    const auto start = Clock::now();
    file->Seek(kSeekTo);
    const std::optional<VideoFrame> frame = file->NextFrame();
    if (!frame || frame->pts_ms > kSeekTo) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_AviSeekNearTheEndWithoutIndex(benchmark::State& state) {
    static const std::string indexed = MakeAvi(true).string();
    static const std::string without = MakeAvi(false).string();
    double indexed_ms = 1e9, without_ms = 1e9;
    for (auto _ : state) {
        const double with = SeekMs(indexed), none = SeekMs(without);
        if (with < 0 || none < 0) state.SkipWithError("no picture after the seek");
        indexed_ms = std::min(indexed_ms, with);
        without_ms = std::min(without_ms, none);
        state.SetIterationTime(none / 1e3);
    }
    state.counters["indexed_ms"] = indexed_ms;
    state.counters["no_index_ms"] = without_ms;
    state.counters["ratio"] = indexed_ms > 0 ? without_ms / indexed_ms : 0;
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(without)) / (1 << 20);
}
BENCHMARK(BM_AviSeekNearTheEndWithoutIndex)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
