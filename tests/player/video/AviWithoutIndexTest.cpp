// AVI files without an index, whose frames are true inter frames (each drawn over the
// picture before it): after every seek, every picture shown is the one a straight decode
// of the file (from its first frame on) gives its frame, never an inter frame drawn over
// the picture of another. Cinepak and Microsoft Video 1 files the ffmpeg program makes,
// their index taken out; a Cinepak file cut at half (its index lost with its end); our
// own writer's Cinepak file whose key frames but the first carry two bytes after their
// header, which the decoder, deciding from the first frame, does not pass over (it
// refuses those frames); an 8-bit RLE file whose inter frames code what changed alone
// and whose palette changes. Each on the reader's roads: sought back to an inter frame, sought forward past
// what the reading had read, sought while paused; read at full speed and through a slow
// drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/player/detail/AvByteReader.h"
#include "platform/player/video/detail/AvVideoEngine.h"
#include "platform/player/video/detail/AvVideoFile.h"
#include "platform/player/video/detail/WholePictures.h"
#include "player/OpenWait.h"
#include "player/SlowDrive.h"
#include "player/video/CinepakFrames.h"
#include "player/video/CodecAvi.h"
#include "player/video/MadeMedia.h"
#include "player/video/MsVideo1Frames.h"
#include "player/video/PaletteFiles.h"
#include "player/video/RealeMedia.h"
#include "player/video/RlePaletteAvi.h"
#include "player/video/VideoFixture.h"

namespace vek::player::test {
namespace {

// Eight seconds of 64x48 at ten frames a second, a key frame every 20 (21 for Microsoft
// Video 1): a small test card moving right one pixel a frame over a blue ground.
constexpr int kWidth = 64, kHeight = 48;
constexpr std::int64_t kFrameMs = 100;
constexpr double kDriveBytesASecond = 600e3;

enum class Made { Cinepak, MsVideo1, CinepakCutAtHalf, CinepakKeysCarryingTwoBytes, Rle8 };
struct SenzaIndice {
    const char* name;
    Made made;
    std::size_t decoded;  // the frames a straight decode gives, at least
};
const SenzaIndice kFiles[] = {
    {"cinepak", Made::Cinepak, 80},
    {"msvideo1", Made::MsVideo1, 80},
    {"cinepak_tagliato_a_meta", Made::CinepakCutAtHalf, 20},
    {"cinepak_chiavi_con_due_byte_in_piu", Made::CinepakKeysCarryingTwoBytes, 77},
    {"rle8", Made::Rle8, 80},
};

enum class Reading { FullSpeed, SlowDrive };
enum class Strada { SoughtBack, SoughtForward, SoughtPaused };
constexpr const char* kStrade[] = {"indietro", "avanti_oltre_il_letto", "in_pausa"};
struct Case {
    SenzaIndice file;
    Reading reading;
    Strada road;
};
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.file.name << (c.reading == Reading::SlowDrive ? " from a slow drive, " : " at full speed, ")
         << kStrade[static_cast<int>(c.road)];
}

MadeMedia MakeCodecVideo(const char* name, std::vector<std::string> codec) {
    std::vector<std::string> args = {"-f", "lavfi", "-i",
                                     "color=c=blue:s=64x48:r=10:d=8[bg];testsrc=s=16x16:r=10:d=8[box];"
                                     "[bg][box]overlay=x=n:y=16",
                                     "-c:v"};
    args.insert(args.end(), codec.begin(), codec.end());
    return MakeMedia(name, {codec.front()}, args);
}

// The file's bytes without an index; empty (and `lacking` set) when the installed ffmpeg
// lacks the encoder.
std::string BytesOf(Made made, std::string& lacking) {
    if (made == Made::Rle8) return RlePaletteAvi(kRleFiles[0], 20, RleInter::Changes);
    if (made == Made::CinepakKeysCarryingTwoBytes) {
        CodedVideo video = CinepakMovingBox();
        for (std::size_t f = 1; f < video.frames.size(); ++f) {
            if (video.frames[f].key) video.frames[f].bytes.insert(10, std::string(2, '\0'));
        }
        return WithoutIndex(CodecAvi(video));
    }
    const MadeMedia m = made == Made::MsVideo1
                            ? MakeCodecVideo("senza-indice-msvideo1.avi", {"msvideo1", "-g", "20", "-keyint_min", "20"})
                            : MakeCodecVideo("senza-indice-cinepak.avi", {"cinepak", "-g", "20"});
    if (m.path.empty()) {
        lacking = m.lacking;
        return {};
    }
    const std::string bytes = ReadBytes(m.path);
    if (made == Made::CinepakCutAtHalf) return bytes.substr(0, bytes.size() / 2);
    return WithoutIndex(bytes);
}

// Every picture of the file, by its time, read from the first frame to the last.
std::map<std::int64_t, std::vector<gfx::Color>> StraightDecode(const std::string& path) {
    std::map<std::int64_t, std::vector<gfx::Color>> pictures;
    auto file = detail::AvVideoFile::Open(path);
    for (auto frame = file->TakeDecodedFrame(); frame; frame = file->NextFrame()) {
        const gfx::Bitmap& b = *frame->picture;
        std::vector<gfx::Color>& picture = pictures[frame->pts_ms];
        for (int y = 0; y < b.Height(); ++y) {
            for (int x = 0; x < b.Width(); ++x) picture.push_back(b.GetPixel(x, y) & 0xFFFFFF);
        }
    }
    return pictures;
}

enum class Move { Play, Pause, Seek, Run };
struct Step {
    Move move;
    std::int64_t ms = 0;  // Seek: where to; Run: how long, a frame at a time
};
struct Road {
    const char* name;
    std::vector<Step> steps;
};
// Key frames at 0, 2, 4 and 6 s (2.1, 4.2 and 6.3 s in Microsoft Video 1); each seek's
// target is an inter frame but the rewind, which leaves the decoder's picture far behind
// what was read (the last two lie past the data of the file cut at half, whose last frame
// is then the one shown).
const Road kRoads[] = {
    {"sought back", {{Move::Play}, {Move::Run, 2700}, {Move::Seek, 2400}, {Move::Run, 500}, {Move::Seek, 700},
                     {Move::Run, 300}}},
    {"sought forward past what was read",
     {{Move::Play}, {Move::Run, 2300}, {Move::Seek, 0}, {Move::Run, 200}, {Move::Seek, 3500}, {Move::Run, 300},
      {Move::Seek, 5700}, {Move::Run, 500}}},
    {"sought while paused",
     {{Move::Play}, {Move::Run, 1200}, {Move::Pause}, {Move::Seek, 500}, {Move::Seek, 2600}, {Move::Seek, 700},
      {Move::Play}, {Move::Run, 300}, {Move::Pause}, {Move::Seek, 1300}}},
};

struct AviWithoutIndexTest : VideoFixture, ::testing::WithParamInterface<Case> {
    std::shared_ptr<VideoPlayer> engine;
    std::map<std::int64_t, std::vector<gfx::Color>> expected;

    void TearDown() override {
        if (engine) engine->SetCommand(VideoPlayer::kClose);
    }

    // An engine of the video's own size that reads `path` as the case says, opened.
    void OpenEngine(const std::string& path, Reading reading) {
        video->SetCommand(VideoPlayer::kClose);
        if (engine) {
            engine->SetCommand(VideoPlayer::kClose);
            form->RemoveChild(*engine);
        }
        engine = reading == Reading::FullSpeed
                     ? detail::MakeVideoPlayerOver(nullptr)
                     : detail::MakeVideoPlayerOver([](const std::string& p, detail::StopFlag stop) {
                           return detail::AvVideoFile::Open(
                               std::make_unique<ThrottledDrive>(detail::OpenFileReader(p), kDriveBytesASecond), p,
                               std::move(stop));
                       });
        form->AddChild(engine);
        engine->SetBounds({0, 0, kWidth, kHeight});
        engine->SetFileName(path);
        OpenCommand(driver, *engine);
    }

    void Take(const Step& step) {
        switch (step.move) {
            case Move::Play: engine->SetCommand(VideoPlayer::kPlay); break;
            case Move::Pause: engine->SetCommand(VideoPlayer::kPause); break;
            case Move::Seek:
                engine->SetSeekTarget(step.ms);
                engine->SetCommand(VideoPlayer::kSeek);
                break;
            case Move::Run: break;
        }
    }

    // The picture on the screen is the straight decode's of the frame at the engine's
    // position (past the data of a cut file, its last frame's).
    ::testing::AssertionResult ShowsItsFrame() {
        driver.Pump();
        const std::int64_t at = engine->Position();
        auto due = expected.upper_bound(at);
        if (due == expected.begin()) return ::testing::AssertionFailure() << "no frame at " << at << " ms";
        --due;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const gfx::Color shown = driver.PixelAt(x, y) & 0xFFFFFF;
                const gfx::Color frame = due->second[static_cast<std::size_t>(y * kWidth + x)];
                if (shown != frame) {
                    return ::testing::AssertionFailure() << "the frame at " << due->first << " ms, shown at " << at
                                                         << " ms: (" << x << ", " << y << ") is " << std::hex << shown
                                                         << ", not " << frame;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_P(AviWithoutIndexTest, EveryPictureAfterASeekIsTheOneAStraightDecodeGivesItsFrame) {
    const Case& c = GetParam();
    std::string lacking;
    const std::string bytes = BytesOf(c.file.made, lacking);
    if (bytes.empty()) GTEST_SKIP() << "the installed ffmpeg has no encoder " << lacking;
    vek::test::TempDir dir;
    const std::string path = (dir / (std::string(c.file.name) + ".avi")).string();
    vek::test::WriteText(path, bytes);
    expected = StraightDecode(path);
    ASSERT_GE(expected.size(), c.file.decoded);
    const Road& road = kRoads[static_cast<int>(c.road)];
    SCOPED_TRACE(road.name);
    OpenEngine(path, c.reading);
    ASSERT_TRUE(ShowsItsFrame());
    for (const Step& step : road.steps) {
        if (step.move == Move::Run) {
            for (std::int64_t run = 0; run < step.ms; run += kFrameMs) {
                driver.AdvanceClock(kFrameMs);
                ASSERT_TRUE(ShowsItsFrame());
            }
            continue;
        }
        Take(step);
        if (step.move == Move::Seek) {
            ASSERT_EQ(engine->Position(), std::min(step.ms, engine->Length()));
        }
        ASSERT_TRUE(ShowsItsFrame()) << "after the seek to " << step.ms << " ms";
    }
}

// The pictures' chunks of an AVI file in their order, and the flags its index gives them
// (none without an index).
struct Pictures {
    std::vector<std::string> frames;
    std::vector<bool> listed_keys;
};
std::uint32_t Le32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
    return v;
}
bool IsPicture(const std::string& code) { return code == "00dc" || code == "00db"; }
Pictures PicturesOf(const std::string& avi) {
    Pictures out;
    const std::size_t movi = avi.find("movi");
    for (std::size_t at = movi + 4; at + 8 <= avi.size();) {
        const std::string code = avi.substr(at, 4);
        const std::uint32_t size = Le32(avi, at + 4);
        if (code == "idx1") {
            for (std::size_t e = at + 8; e + 16 <= at + 8 + size; e += 16) {
                if (IsPicture(avi.substr(e, 4))) out.listed_keys.push_back((Le32(avi, e + 4) & 0x10) != 0);
            }
            break;
        }
        if (IsPicture(code)) out.frames.push_back(avi.substr(at + 8, size));
        at += 8 + size + (size & 1);
    }
    return out;
}

// The frames whose bytes paint the whole picture are the key frames their writer made:
// those the ffmpeg program lists as such (a row that says so is skipped where the
// installed ffmpeg lacks the encoder), every twentieth of our own writers'.
enum class Writer { Ffmpeg, Ours };
struct Coding {
    const char* name;
    detail::PictureCoding coding;
    Writer writer;
};
void PrintTo(const Coding& c, std::ostream* out) { *out << c.name; }
const Coding kCodings[] = {
    {"cinepak_ffmpeg", detail::PictureCoding::Cinepak, Writer::Ffmpeg},
    {"msvideo1_ffmpeg", detail::PictureCoding::MsVideo1, Writer::Ffmpeg},
    {"cinepak_nostro", detail::PictureCoding::Cinepak, Writer::Ours},
    {"msvideo1_nostro", detail::PictureCoding::MsVideo1, Writer::Ours},
    {"rle8_nostro", detail::PictureCoding::MsRle8, Writer::Ours},
};
struct WholePicturesTest : ::testing::TestWithParam<Coding> {};

TEST_P(WholePicturesTest, TheFramesWholeByTheirBytesAreTheKeyFramesTheWriterMade) {
    const Coding& c = GetParam();
    std::vector<bool> keys;
    std::string bytes;
    if (c.writer == Writer::Ffmpeg) {
        const MadeMedia m = c.coding == detail::PictureCoding::MsVideo1
                                ? MakeCodecVideo("senza-indice-msvideo1.avi", {"msvideo1", "-g", "20", "-keyint_min", "20"})
                                : MakeCodecVideo("senza-indice-cinepak.avi", {"cinepak", "-g", "20"});
        VEK_SKIP_UNLESS_MADE(m);
        bytes = ReadBytes(m.path);
        keys = PicturesOf(bytes).listed_keys;
    } else if (c.coding == detail::PictureCoding::MsRle8) {
        bytes = RlePaletteAvi(kRleFiles[0], 20, RleInter::Changes);
        for (int f = 0; f < kRleFrames; ++f) keys.push_back(f % 20 == 0);
    } else {
        bytes = CodecAvi(c.coding == detail::PictureCoding::Cinepak ? CinepakMovingBox() : MsVideo1MovingBox());
        keys = PicturesOf(bytes).listed_keys;
    }
    const std::vector<std::string> frames = PicturesOf(bytes).frames;
    ASSERT_EQ(frames.size(), 80u);
    ASSERT_EQ(keys.size(), frames.size());
    ASSERT_GE(std::count(keys.begin(), keys.end(), true), 4);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(frames[f].data());
        EXPECT_EQ(detail::PaintsWholePicture(c.coding, {data, frames[f].size()}, kWidth, kHeight), keys[f])
            << "frame " << f;
        // Cut short, no frame is whole.
        EXPECT_FALSE(detail::PaintsWholePicture(c.coding, {data, frames[f].size() * 3 / 4}, kWidth, kHeight))
            << "frame " << f << " cut short";
    }
}
INSTANTIATE_TEST_SUITE_P(Writers, WholePicturesTest, ::testing::ValuesIn(kCodings),
                         [](const ::testing::TestParamInfo<Coding>& info) { return std::string(info.param.name); });

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const SenzaIndice& f : kFiles) {
        for (const Reading r : {Reading::FullSpeed, Reading::SlowDrive}) {
            for (const Strada road : {Strada::SoughtBack, Strada::SoughtForward, Strada::SoughtPaused}) {
                cases.push_back({f, r, road});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, AviWithoutIndexTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.file.name) +
                                    (info.param.reading == Reading::SlowDrive ? "_da_lettore_lento_" : "_a_piena_velocita_") +
                                    kStrade[static_cast<int>(info.param.road)];
                         });

}  // namespace
}  // namespace vek::player::test
