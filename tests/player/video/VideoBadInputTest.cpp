// Damaged videos: truncated, garbage, flipped bytes. Each one fails at open or plays
// what it can, shows nothing more, and comes to its end; none takes more than 2 s.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>

#include "player/OpenWait.h"
#include "CpuTime.h"
#include "FifoSenzaScrittore.h"
#include "TempDir.h"
#include "platform/base/VbError.h"
#include "player/video/VideoFixture.h"

namespace vek::player::test {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Damage {
    const char* name;
    std::function<std::string(const std::string&)> apply;
};

std::string Garbage(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

const Damage kDamages[] = {
    {"empty", [](const std::string&) { return std::string(); }},
    {"header only", [](const std::string& s) { return s.substr(0, 64); }},
    {"first tenth", [](const std::string& s) { return s.substr(0, s.size() / 10); }},
    {"first half", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
    {"all but the last bytes", [](const std::string& s) { return s.substr(0, s.size() - 300); }},
    {"garbage", [](const std::string& s) { return Garbage(s.size(), 7); }},
    {"the header, then garbage", [](const std::string& s) { return s.substr(0, 512) + Garbage(s.size() - 512, 9); }},
    {"garbage, then the rest",
     [](const std::string& s) { return Garbage(2048, 11) + s.substr(2048); }},
    {"every 97th byte flipped",
     [](const std::string& s) {
         std::string d = s;
         for (std::size_t i = 700; i < d.size(); i += 97) d[i] = static_cast<char>(d[i] ^ 0x5A);
         return d;
     }},
    {"sizes blown up",
     [](const std::string& s) {
         std::string d = s;
         for (std::size_t i = 4; i + 4 < std::min<std::size_t>(d.size(), 4096); i += 8) d[i + 3] = '\x7F';
         return d;
     }},
};

class VideoBadInputTest : public VideoFixture, public ::testing::WithParamInterface<std::tuple<const char*, int>> {};

TEST_P(VideoBadInputTest, FailsAtOpenOrPlaysToAnEndWithinTwoSeconds) {
    const auto [file, damage_index] = GetParam();
    const Damage& damage = kDamages[damage_index];
    SCOPED_TRACE(std::string(file) + ", " + damage.name);
    vek::test::TempDir dir;
    const auto path = dir.Path() / (std::string("rotto") + (std::string(file).find(".MOV") != std::string::npos ? ".mov" : ".avi"));
    {
        std::ofstream out(path, std::ios::binary);
        const std::string bytes = damage.apply(ReadAll(SampleVideo(file)));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // What the damage costs is CPU time, the decoder's threads' included; the wall clock
    // only guards against waiting, ten times over, as a busy machine stretches it.
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = vek::test::ProcessCpuSeconds();
    bool opened = true;
    try {
        Open(path.string());
    } catch (const VbError& e) {
        opened = false;
        EXPECT_TRUE(e.number == 53 || e.number == 321) << e.number;
    }
    if (opened) {
        EXPECT_GT(video->Length(), 0);
        video->SetCommand(VideoPlayer::kPlay);
        driver.AdvanceClock(video->Length() + 500);
        // It came to an end, or gave up on a decoder that could not keep up.
        EXPECT_FALSE(video->Playing());
        EXPECT_FALSE(signals.empty());
        EXPECT_EQ(video->Position(), video->Length());
        video->SetCommand(VideoPlayer::kClose);
    } else {
        EXPECT_EQ(video->Length(), 0);
    }
    const double cpu = vek::test::ProcessCpuSeconds() - cpu_start;
    EXPECT_LT(cpu, 2.0) << "CPU seconds";
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 20000);
}

INSTANTIATE_TEST_SUITE_P(Damaged, VideoBadInputTest,
                         ::testing::Combine(::testing::Values("30302.AVI", "40407.MOV"),
                                            ::testing::Range(0, static_cast<int>(std::size(kDamages)))));

TEST(VideoFileLimitsTest, AFileOfAnotherKindIsRefusedAtOpen) {
    // A readable file that FFmpeg knows but the engine does not play (a picture).
    testsupport::HeadlessDriver driver;
    vek::test::TempDir dir;
    const auto bmp = dir.Path() / "quadro.avi";
    gfx::SaveBmp(gfx::Bitmap(64, 48, gfx::Rgb(200, 10, 10)), bmp.string());
    auto video = MakeVideoPlayer();
    video->SetFileName(bmp.string());
    try {
        OpenCommand(driver, *video);
        FAIL() << "opened a picture as a video";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number, 321);
    }
    EXPECT_EQ(video->Length(), 0);
}

TEST(VideoFileLimitsTest, APathIsAlwaysAFileWhateverItsColonsSay) {
    testsupport::HeadlessDriver driver;
    vek::test::TempDir dir;
    // A name FFmpeg would otherwise read as a protocol and a resource.
    const auto odd = dir.Path() / "pipe:0.avi";
    std::filesystem::copy_file(SampleVideo("30302.AVI"), odd);
    auto video = MakeVideoPlayer();
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());  // a relative name, as FFmpeg would see it
    video->SetFileName("pipe:0.avi");
    try {
        OpenCommand(driver, *video);
    } catch (const VbError& e) {
        ADD_FAILURE() << e.description;
    }
    std::filesystem::current_path(cwd);
    EXPECT_EQ(video->Length(), 3100);
    video->SetFileName("pipe:0");  // not a file here: refused as missing, nothing read
    try {
        OpenCommand(driver, *video);
        FAIL() << "opened a pipe";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number, 53);
    }
}

// A FIFO nobody writes to in a movie's place: a read error, told at once.
TEST(VideoFileLimitsTest, AFifoInPlaceOfAMovieIsAReadErrorAtOnce) {
    testsupport::HeadlessDriver driver;
    vek::test::TempDir dir;
    vek::test::FifoSenzaScrittore fifo(dir.Path() / "40407.AVI");
    auto video = MakeVideoPlayer();
    video->SetFileName(fifo.Percorso().string());
    int numero = 0;
    EXPECT_TRUE(fifo.Ritorna([&] {
        try {
            OpenCommand(driver, *video);
        } catch (const VbError& e) {
            numero = e.number;
        }
    })) << "the open waited for a writer";
    EXPECT_EQ(numero, vberr::kDeviceIoError);
    EXPECT_EQ(video->Length(), 0);
}

}  // namespace
}  // namespace vek::player::test
