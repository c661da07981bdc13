// Videos in the codecs discs of that time carry, made by the ffmpeg program where it has
// the encoder (Cinepak, Microsoft Video 1, Sorenson 1, Apple Video, Motion JPEG, MPEG-1):
// each decodes every frame at its size, with the known picture in the frame it belongs
// to, and plays on the screen. A picture in a codec nobody decodes refuses the video at
// its open, once. A file read through a slow reader plays with its sound: the open reads
// the headers and the first frame only, and the rest is read as it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <thread>

#include "player/OpenWait.h"
#include "support/PassThroughReader.h"
#include "platform/player/detail/AvByteReader.h"
#include "platform/player/video/detail/AvVideoEngine.h"
#include "player/video/MadeMedia.h"
#include "player/video/VideoFixture.h"

namespace vek::player::test {
namespace {

using namespace std::chrono_literals;

struct CodecVideo {
    const char* file;
    const char* encoder;
    std::vector<std::string> options;
};

// Names the case by its file in test listings.
void PrintTo(const CodecVideo& c, std::ostream* out) { *out << c.file; }


const CodecVideo kVideos[] = {
    {"video-cinepak.avi", "cinepak", {}},
    {"video-msvideo1.avi", "msvideo1", {}},
    {"video-svq1.mov", "svq1", {}},
    {"video-rpza.mov", "rpza", {}},
    {"video-mjpeg.avi", "mjpeg", {"-q:v", "3"}},
    {"video-mpeg1video.avi", "mpeg1video", {"-q:v", "3"}},
};

// 2 s of 176x144 pictures at 25 a second: blue, a lime band at the bottom (rows 112 to
// 135), and a red square of 32 pixels whose left edge is at 2 x the frame's number, rows
// 44 to 75.
constexpr int kWidth = 176, kHeight = 144, kFrames = 50;
constexpr int kKnownFrame = 30;

MadeMedia MakeVideo(const CodecVideo& v) {
    std::vector<std::string> args = {
        "-f", "lavfi", "-i",
        "color=c=blue:s=176x144:r=25:d=2[bg];color=c=red:s=32x32:r=25:d=2[box];[bg][box]overlay=x=2*n:y=44,"
        "drawbox=x=0:y=112:w=176:h=24:color=lime:t=fill",
        "-c:v", v.encoder};
    args.insert(args.end(), v.options.begin(), v.options.end());
    return MakeMedia(v.file, {v.encoder}, args);
}

enum class Hue { Red, Blue, Lime };
bool Is(gfx::Color c, Hue hue) {
    const int r = gfx::RedOf(c), g = gfx::GreenOf(c), b = gfx::BlueOf(c);
    switch (hue) {
    case Hue::Red: return r > 180 && g < 80 && b < 80;
    case Hue::Blue: return b > 180 && r < 80 && g < 80;
    case Hue::Lime: return g > 180 && r < 80 && b < 80;
    }
    return false;
}

// Points of the known frame, well inside their areas (lossy codecs blur the edges).
struct Known {
    int x, y;
    Hue hue;
};
const Known kKnown[] = {
    {76, 60, Hue::Red}, {68, 52, Hue::Red}, {84, 68, Hue::Red},
    {20, 60, Hue::Blue}, {150, 60, Hue::Blue}, {76, 20, Hue::Blue}, {76, 96, Hue::Blue},
    {30, 124, Hue::Lime}, {150, 124, Hue::Lime},
};

class CodecVideoTest : public VideoFixture, public ::testing::WithParamInterface<CodecVideo> {
protected:
    void TearDown() override { video->SetCommand(VideoPlayer::kClose); }
};

TEST_P(CodecVideoTest, DecodesEveryFrameAtItsSizeWithTheKnownPictureInItsFrame) {
    const MadeMedia made = MakeVideo(GetParam());
    VEK_SKIP_UNLESS_MADE(made);
    auto file = detail::AvVideoFile::Open(made.path);
    EXPECT_EQ(file->Info().width, kWidth);
    EXPECT_EQ(file->Info().height, kHeight);
    EXPECT_EQ(file->Info().length_ms, 2000);
    int frames = 0;
    bool checked = false;
    while (auto frame = file->NextFrame()) {
        EXPECT_EQ(frame->pts_ms, frames * 40);
        ASSERT_EQ(frame->picture->Width(), kWidth);
        ASSERT_EQ(frame->picture->Height(), kHeight);
        if (frames == kKnownFrame) {
            checked = true;
            for (const Known& k : kKnown) {
                EXPECT_TRUE(Is(frame->picture->GetPixel(k.x, k.y), k.hue))
                    << k.x << "," << k.y << ": " << std::hex << frame->picture->GetPixel(k.x, k.y);
            }
        }
        ++frames;
    }
    EXPECT_EQ(frames, kFrames);
    EXPECT_TRUE(checked);
}

TEST_P(CodecVideoTest, ShowsTheFrameDueOnTheScreenAndPlaysToItsEnd) {
    const MadeMedia made = MakeVideo(GetParam());
    VEK_SKIP_UNLESS_MADE(made);
    video->SetBounds({0, 0, kWidth, kHeight});  // the video's own size: pixels compare one to one
    Open(made.path);
    // Played from the start, not sought: some encoders mark every frame of these as a key
    // frame, though a frame only updates the one before.
    video->SetCommand(VideoPlayer::kPlay);
    driver.AdvanceClock(kKnownFrame * 40);
    EXPECT_EQ(video->Position(), kKnownFrame * 40);
    for (const Known& k : kKnown) {
        EXPECT_TRUE(Is(At(k.x, k.y), k.hue)) << k.x << "," << k.y << ": " << std::hex << At(k.x, k.y);
    }
    driver.AdvanceClock(800);
    EXPECT_FALSE(video->Playing());
    ASSERT_FALSE(signals.empty());
    EXPECT_EQ(signals.back(), 2000);
    // The last frame: the square's left edge at 98.
    EXPECT_TRUE(Is(At(114, 60), Hue::Red));
    EXPECT_TRUE(Is(At(76, 60), Hue::Blue));
}

INSTANTIATE_TEST_SUITE_P(Codecs, CodecVideoTest, ::testing::ValuesIn(kVideos),
                         [](const auto& info) { return std::string(info.param.encoder); });

TEST_F(CodecVideoTest, APictureNoDecoderReadsRefusesTheVideoOnce) {
    const MadeMedia made = MakeVideo(kVideos[4]);  // Motion JPEG, "MJPG"
    VEK_SKIP_UNLESS_MADE(made);
    // The same video with its codec's name made one nobody knows.
    std::string bytes = vek::test::ReadText(made.path);
    const std::size_t movi = bytes.find("movi");
    ASSERT_NE(movi, std::string::npos);
    int renamed = 0;
    for (std::size_t at = bytes.find("MJPG"); at < movi; at = bytes.find("MJPG", at + 4), ++renamed) {
        bytes.replace(at, 4, "ZZZZ");
    }
    ASSERT_GT(renamed, 0);
    ExpectRefused(bytes, "no video that can be decoded");
}

// A reader that gives at most `most` bytes a read and takes `pause` over each, as a slow
// drive would; it counts what it gave.
class SlowReader : public vek::test::PassThroughReader {
public:
    SlowReader(std::unique_ptr<detail::ByteReader> file, std::size_t most, std::chrono::microseconds pause)
        : PassThroughReader(std::move(file)), m_most(most), m_pause(pause) {}
    long Read(std::uint8_t* into, std::size_t size) override {
        std::this_thread::sleep_for(m_pause);
        const long n = PassThroughReader::Read(into, std::min(size, m_most));
        if (n > 0) given += n;
        return n;
    }

    std::atomic<std::int64_t> given{0};

private:
    std::size_t m_most;
    std::chrono::microseconds m_pause;
};

// The pause of each read of `most` bytes that makes a whole file of `size` bytes take 2 s.
std::chrono::microseconds SlowPause(std::int64_t size, std::size_t most) {
    constexpr std::chrono::microseconds kWholeFile = 2s;
    return std::max(std::chrono::microseconds(1), kWholeFile * static_cast<std::int64_t>(most) / std::max<std::int64_t>(size, 1));
}

TEST(CodecVideoSlowReaderTest, TheSlowReaderStaysSlowForEveryFileSize) {
    for (const std::int64_t size : {std::int64_t{1} << 10, std::int64_t{2} << 20, std::int64_t{3} << 20, std::int64_t{64} << 20,
                                    std::int64_t{1} << 40}) {
        SCOPED_TRACE(size);
        const auto pause = SlowPause(size, 1024);
        EXPECT_GT(pause.count(), 0);
        // Whole, the file takes 2 s give or take a read's rounding (or longer, for the largest).
        const auto whole = pause * ((size + 1023) / 1024);
        EXPECT_GE(whole, 2s - std::chrono::microseconds((size + 1023) / 1024));
    }
}

TEST_F(CodecVideoTest, AFileReadThroughASlowReaderPlaysWithItsSoundAndItsOpenReadsLittle) {
    // Grained, so that the pictures fill most of the file.
    const MadeMedia made = MakeMedia("lento-adpcm_ms.avi", {"mjpeg", "adpcm_ms"},
                                     MarkedMovie({"-c:v", "mjpeg", "-q:v", "2"}, {"-c:a", "adpcm_ms"}, 22050, 1, Grain::Yes));
    VEK_SKIP_UNLESS_MADE(made);
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(made.path));
    // Read whole, the file would take about 2 s, whatever its size: more than the open may
    // take. Counted in microseconds, the pause a read stays above nothing up to 2 GB.
    const std::size_t most = 1024;
    const std::chrono::microseconds pause = SlowPause(size, most);
    ASSERT_GT(pause.count(), 0);
    std::int64_t read_by_open = -1;
    auto slow = detail::MakeVideoPlayerOver([&](const std::string& path, detail::StopFlag) {
        auto reader = std::make_unique<SlowReader>(detail::OpenFileReader(path), most, pause);
        SlowReader& counted = *reader;
        auto file = detail::AvVideoFile::Open(std::move(reader), path);
        read_by_open = counted.given;
        return file;
    });
    form->AddChild(slow);
    slow->SetBounds({0, 0, 320, 240});
    slow->SetFileName(made.path);
    // What the open read, not how long it took (a busy machine stretches any read): a
    // quarter of the file at most.
    OpenCommand(driver, *slow);
    EXPECT_GT(read_by_open, 0);
    EXPECT_LT(read_by_open, size / 4) << "of " << size << " bytes";
    ExpectPlaysTheMarkedMovie(driver, *slow, 160, 120);
    slow->SetCommand(VideoPlayer::kClose);
}

}  // namespace
}  // namespace vek::player::test
