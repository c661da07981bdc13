// How long a 40 MB, 90 s AVI file takes to open through a CD drive read at 8x, from the
// open until its first picture is decoded ("open_ms"): an 8-bit one in RLE8 whose palette
// changes every 10 s (a change chunk listed in the index, as real writers put it),
// against a 24-bit one of the same size and length. "first_seek_ms" is what the first
// seek to the middle then takes until its picture is decoded: the 8-bit file's palette
// changes are found then, through the index. The files are made once per run by the
// writer below.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <unistd.h>

#include "../RunFolder.h"
#include "platform/player/detail/AvByteReader.h"
#include "platform/player/video/detail/AvVideoFile.h"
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

// An AVI file of kFrames frames of `width` x `height`, `bits` a pixel (8: RLE8, its
// palette changed every 10 s; 24: uncompressed), with its index.
std::filesystem::path MakeAvi(int bits, int width, int height) {
    const auto path = Folder() / ("film-" + std::to_string(bits) + ".avi");
    const bool paletted = bits == 8;
    const std::uint32_t frame_bytes = static_cast<std::uint32_t>(width * height * bits / 8);
    std::string avih;
    for (std::uint32_t v : {1000000u / kRate, frame_bytes * kRate, 0u, 0x10u, static_cast<std::uint32_t>(kFrames), 0u,
                            1u, frame_bytes, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0u,
                            0u, 0u, 0u}) {
        Put32(avih, v);
    }
    std::string strh = "vids";
    strh += paletted ? "mrle" : std::string(4, '\0');
    Put32(strh, paletted ? 0x00010000 : 0);  // the palette changes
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

    std::mt19937 noise(bits);
    std::string movi, idx1;
    const auto add = [&](const std::string& code, const std::string& body, std::uint32_t flags) {
        idx1 += code;
        Put32(idx1, flags);
        Put32(idx1, static_cast<std::uint32_t>(movi.size() + 4));
        Put32(idx1, static_cast<std::uint32_t>(body.size()));
        movi += Chunk(code, body);
    };
    for (int f = 0; f < kFrames; ++f) {
        if (paletted && f > 0 && f % (10 * kRate) == 0) {
            std::string change = {'\0', '\0', '\0', '\0'};  // all 256 entries
            for (int i = 0; i < 256; ++i) change += {static_cast<char>(f + i), static_cast<char>(i), '\0', '\0'};
            add("00pc", change, 0x100);
        }
        add("00dc", paletted ? Rle8Noise(width, height, noise) : RawNoise(static_cast<int>(frame_bytes), noise), 0x10);
    }
    const std::string file = Chunk("RIFF", "AVI " + hdrl + List("movi", movi) + Chunk("idx1", idx1));
    std::ofstream(path, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));
    return path;
}

// 256 x 120 in RLE8 (31,444 bytes a frame) and 128 x 82 in 24 bits (31,488): about 40 MB
// each.
const std::filesystem::path& FileOf(int bits) {
    static const std::filesystem::path eight = MakeAvi(8, 256, 120);
    static const std::filesystem::path twenty_four = MakeAvi(24, 128, 82);
    return bits == 8 ? eight : twenty_four;
}

void BM_AviOpenAt8x(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    const std::string path = FileOf(bits).string();
    double open_ms = 0, seek_ms = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto file = AvVideoFile::Open(std::make_unique<CdDrive>(OpenFileReader(path), 8), path);
        if (!file->TakeDecodedFrame()) state.SkipWithError("no first picture");
        const auto opened = Clock::now();
        file->Seek(45000);
        if (!file->NextFrame()) state.SkipWithError("no picture after the seek");
        const auto sought = Clock::now();
        open_ms = std::max(open_ms, std::chrono::duration<double, std::milli>(opened - start).count());
        seek_ms = std::max(seek_ms, std::chrono::duration<double, std::milli>(sought - opened).count());
    }
    state.counters["open_ms"] = open_ms;
    state.counters["first_seek_ms"] = seek_ms;
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
}
BENCHMARK(BM_AviOpenAt8x)->Arg(8)->Arg(24)->ArgName("bits")->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
