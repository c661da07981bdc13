// How long a 40 MB, 90 s AVI file takes to open through a CD drive read at 8x, from the
// open until its first picture is decoded ("open_ms"): 8-bit ones in RLE8 whose palette
// changes every 10 s, against 24-bit ones of the same size and length. The 8-bit file
// lists its changes in its index, as real writers put them ("listed"), or its stream's
// header says that its palette changes while the index lists none ("flagged"), or
// neither ("unflagged"), or it has no index at all ("no index"); the 24-bit ones have an
// index or none.
//
// "first_seek_ms" is what the first seek to the middle then takes until its picture is
// decoded, right after the open: the 8-bit file's changes before it are found then (by
// walking the chunk headers between the listed chunks, or, without an index, all of them
// up to it), while the reading, without an index, reads on to it.
// BM_AviFirstSeekAfterAWhileAt8x times the same first seek through the decoding worker
// once the video has stood held for a second after its open ("after_held_ms"), and once
// it has played its first three seconds ("after_playing_ms"), the worker looking ahead
// for the palette changes meanwhile; "late_frames" counts the frames of those three
// seconds not decoded when they fell due (the most of any iteration). The files are made
// once per run by the writer below.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <unistd.h>

#include "../RunFolder.h"
#include "platform/player/detail/AvByteReader.h"
#include "platform/player/video/detail/AvVideoFile.h"
#include "platform/player/video/detail/AvVideoWorker.h"
#include "player/video/RiffWriter.h"

namespace {

using namespace vek::player::detail;
using Clock = std::chrono::steady_clock;
using vek::player::test::Chunk;
using vek::player::test::List;
using vek::player::test::Put16;
using vek::player::test::Put32;

constexpr int kRate = 15;  // frames a second
constexpr int kFrames = 90 * kRate;

// A CD drive at `speed` times 150 KB a second: a read takes the time its bytes take to
// pass; a seek forward within the drive's read-ahead reads through what it skips, and any
// other seek costs the access time. The time is slept, so that the open's own work counts
// on top of it.
class CdDrive : public ByteReader {
public:
    CdDrive(std::unique_ptr<ByteReader> file, int speed) : m_file(std::move(file)), m_bytes_per_ms(153.6 * speed) {}
    ~CdDrive() override { Wait(0); }
    long Read(std::uint8_t* into, std::size_t size) override {
        const long n = m_file->Read(into, size);
        if (n > 0) {
            m_at += n;
            Wait(static_cast<double>(n) / m_bytes_per_ms);
        }
        return n;
    }
    bool SeekTo(std::int64_t offset) override {
        if (!m_file->SeekTo(offset)) return false;
        const std::int64_t ahead = offset - m_at;
        if (ahead != 0) Wait(ahead > 0 && ahead <= kReadAhead ? static_cast<double>(ahead) / m_bytes_per_ms : kAccessMs);
        m_at = offset;
        return true;
    }
    std::int64_t Size() const override { return m_file->Size(); }

private:
    static constexpr double kAccessMs = 100;
    static constexpr std::int64_t kReadAhead = 64 << 10;
    // Sleeps the time owed once it is worth a sleep (or at the end).
    void Wait(double ms) {
        m_owed += ms;
        if (m_owed < 2 && ms != 0) return;
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(m_owed));
        m_owed = 0;
    }
    std::unique_ptr<ByteReader> m_file;
    double m_bytes_per_ms;
    std::int64_t m_at = 0;
    double m_owed = 0;
};

// The run's own folder, removed at its end.
std::filesystem::path Folder() {
    static const vek::bench::RunFolder folder("vek-bench-avi");
    return folder.path;
}

// A picture of noise in RLE8: each row in runs of 128 pixels given as they are (absolute
// mode), then the end of the row; the end of the picture last.
std::string Rle8Noise(int width, int height, std::mt19937& noise) {
    std::string out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; x += 128) {
            const int run = std::min(128, width - x);
            out += {'\0', static_cast<char>(run)};
            for (int i = 0; i < run; ++i) out.push_back(static_cast<char>(noise()));
        }
        out += {'\0', '\0'};
    }
    out += {'\0', '\1'};
    return out;
}
std::string RawNoise(int bytes, std::mt19937& noise) {
    std::string out(static_cast<std::size_t>(bytes), '\0');
    for (char& c : out) c = static_cast<char>(noise());
    return out;
}

// What the bench's files are.
enum class Kind { Listed, Flagged, Unflagged, NoIndex, TrueColour, TrueColourNoIndex };
constexpr const char* kKindNames[] = {"8-bit listed", "8-bit flagged",  "8-bit unflagged",
                                      "8-bit no index", "24-bit", "24-bit no index"};
bool Paletted(Kind kind) { return kind < Kind::TrueColour; }
bool Indexed(Kind kind) { return kind != Kind::NoIndex && kind != Kind::TrueColourNoIndex; }

// An AVI file of kFrames frames of `width` x `height`, 8 bits a pixel in RLE8 with its
// palette changed every 10 s, or 24 uncompressed, as `kind` says.
std::filesystem::path MakeAvi(Kind kind, int width, int height) {
    const auto path = Folder() / ("film-" + std::to_string(static_cast<int>(kind)) + ".avi");
    const bool paletted = Paletted(kind);
    const int bits = paletted ? 8 : 24;
    const std::uint32_t frame_bytes = static_cast<std::uint32_t>(width * height * bits / 8);
    std::string avih;
    for (std::uint32_t v : {1000000u / kRate, frame_bytes * kRate, 0u, Indexed(kind) ? 0x10u : 0u,
                            static_cast<std::uint32_t>(kFrames), 0u, 1u, frame_bytes, static_cast<std::uint32_t>(width),
                            static_cast<std::uint32_t>(height), 0u, 0u, 0u, 0u}) {
        Put32(avih, v);
    }
    std::string strh = "vids";
    strh += paletted ? "mrle" : std::string(4, '\0');
    Put32(strh, paletted && kind != Kind::Unflagged ? 0x00010000 : 0);  // the palette changes
    for (std::uint32_t v : {0u, 0u, 1u, static_cast<std::uint32_t>(kRate), 0u, static_cast<std::uint32_t>(kFrames),
                            frame_bytes, 0xFFFFFFFFu, 0u}) {
        Put32(strh, v);
    }
    for (int v : {0, 0, width, height}) Put16(strh, static_cast<std::uint16_t>(v));
    std::string strf;
    for (std::uint32_t v : {40u, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)}) Put32(strf, v);
    Put16(strf, 1);
    Put16(strf, static_cast<std::uint16_t>(bits));
    for (std::uint32_t v : {paletted ? 1u /* RLE8 */ : 0u, frame_bytes, 0u, 0u, paletted ? 256u : 0u, 0u}) {
        Put32(strf, v);
    }
    if (paletted) {
        for (int i = 0; i < 256; ++i) strf += {static_cast<char>(i), static_cast<char>(255 - i), static_cast<char>(i / 2), '\0'};
    }
    const std::string hdrl = List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)));

    std::mt19937 noise(static_cast<unsigned>(bits));
    std::string movi, idx1;
    const auto add = [&](const std::string& code, const std::string& body, std::uint32_t flags, bool listed) {
        if (listed) {
            idx1 += code;
            Put32(idx1, flags);
            Put32(idx1, static_cast<std::uint32_t>(movi.size() + 4));
            Put32(idx1, static_cast<std::uint32_t>(body.size()));
        }
        movi += Chunk(code, body);
    };
    for (int f = 0; f < kFrames; ++f) {
        if (paletted && f > 0 && f % (10 * kRate) == 0) {
            std::string change = {'\0', '\0', '\0', '\0'};  // all 256 entries
            for (int i = 0; i < 256; ++i) change += {static_cast<char>(f + i), static_cast<char>(i), '\0', '\0'};
            add("00pc", change, 0x100, kind == Kind::Listed);
        }
        add("00dc", paletted ? Rle8Noise(width, height, noise) : RawNoise(static_cast<int>(frame_bytes), noise), 0x10,
            true);
    }
    const std::string index = Indexed(kind) ? Chunk("idx1", idx1) : std::string();
    const std::string file = Chunk("RIFF", "AVI " + hdrl + List("movi", movi) + index);
    std::ofstream(path, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
    return path;
}

// 256 x 120 in RLE8 (31,444 bytes a frame) and 128 x 82 in 24 bits (31,488): about 40 MB
// each.
const std::filesystem::path& FileOf(Kind kind) {
    static std::map<Kind, std::filesystem::path> made;
    std::filesystem::path& path = made[kind];
    if (path.empty()) path = Paletted(kind) ? MakeAvi(kind, 256, 120) : MakeAvi(kind, 128, 82);
    return path;
}

std::unique_ptr<AvVideoFile> OpenAt8x(const std::string& path) {
    return AvVideoFile::Open(std::make_unique<CdDrive>(OpenFileReader(path), 8), path);
}

double MsSince(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

constexpr std::int64_t kSeekTo = 45000;

void BM_AviOpenAt8x(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    const std::string path = FileOf(kind).string();
    state.SetLabel(kKindNames[static_cast<int>(kind)]);
    double open_ms = 0, seek_ms = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto file = OpenAt8x(path);
        if (!file->TakeDecodedFrame()) state.SkipWithError("no first picture");
        open_ms = std::max(open_ms, MsSince(start));
        const auto opened = Clock::now();
        file->Seek(kSeekTo);
        if (!file->NextFrame()) state.SkipWithError("no picture after the seek");
        seek_ms = std::max(seek_ms, MsSince(opened));
    }
    state.counters["open_ms"] = open_ms;
    state.counters["first_seek_ms"] = seek_ms;
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
}
// The files with an index, each timed three times.
void Indexed(benchmark::internal::Benchmark* b) {
    for (const Kind kind : {Kind::Listed, Kind::Flagged, Kind::Unflagged, Kind::TrueColour}) {
        b->Arg(static_cast<int>(kind));
    }
    b->ArgName("kind")->Iterations(3)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_AviOpenAt8x)->Apply(Indexed);
// Without an index a seek reads on to its target at the drive's pace: once is enough.
BENCHMARK(BM_AviOpenAt8x)
    ->Arg(static_cast<int>(Kind::NoIndex))
    ->Arg(static_cast<int>(Kind::TrueColourNoIndex))
    ->ArgName("kind")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The time from a seek to kSeekTo through `worker` until the picture there is decoded;
// -1 when none comes.
double SeekMs(AvVideoWorker& worker) {
    const auto start = Clock::now();
    worker.Seek(kSeekTo);
    const AvVideoWorker::Due due = worker.Take(kSeekTo, std::chrono::seconds(120));
    if (!due.frame || due.frame->pts_ms > kSeekTo) return -1;
    return MsSince(start);
}

void BM_AviFirstSeekAfterAWhileAt8x(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    const std::string path = FileOf(kind).string();
    state.SetLabel(kKindNames[static_cast<int>(kind)]);
    constexpr auto kHeld = std::chrono::seconds(1);
    constexpr int kPlayedFrames = 3 * kRate;
    double held_ms = 0, playing_ms = 0;
    int late_most = 0;
    for (auto _ : state) {
        double held = 0, playing = 0;
        int late = 0;
        {
            AvVideoWorker worker(OpenAt8x(path), nullptr);
            std::this_thread::sleep_for(kHeld);
            held = SeekMs(worker);
        }
        {
            AvVideoWorker worker(OpenAt8x(path), nullptr);
            const auto start = Clock::now();
            for (int frame = 0; frame < kPlayedFrames; ++frame) {
                // When the frame falls due: the next one is not due yet.
                const std::int64_t due = (frame * 1000 + kRate - 1) / kRate;
                std::this_thread::sleep_until(start + std::chrono::milliseconds(due));
                if (!worker.Take(due, std::nullopt).frame) ++late;
            }
            playing = SeekMs(worker);
        }
        if (held < 0 || playing < 0) state.SkipWithError("no picture after the seek");
        held_ms = std::max(held_ms, held);
        playing_ms = std::max(playing_ms, playing);
        late_most = std::max(late_most, late);
    }
    state.counters["after_held_ms"] = held_ms;
    state.counters["after_playing_ms"] = playing_ms;
    state.counters["late_frames"] = late_most;
}
BENCHMARK(BM_AviFirstSeekAfterAWhileAt8x)->Apply(Indexed);

}  // namespace
