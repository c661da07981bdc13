// Videos whose sound is in the codecs discs of that time carry, made by the ffmpeg
// program: Microsoft and IMA ADPCM in AVI files, IMA ADPCM in a QuickTime movie, 8-bit and
// µ-law PCM. Each plays its tone for its whole length, at its frequency, in step with its
// pictures; one whose sound no decoder reads is refused at its open, once, and plays
// nothing rather than a mute picture.
#include <gtest/gtest.h>

#include <ostream>

#include "player/video/MadeMedia.h"
#include "player/video/VideoFixture.h"

namespace vek::player::test {
namespace {

struct Sonoro {
    const char* file;
    const char* encoder;
    int rate;
    int channels;
};

// Names the case by its file in test listings.
void PrintTo(const Sonoro& c, std::ostream* out) { *out << c.file; }


const Sonoro kSonori[] = {
    {"suono-adpcm_ms.avi", "adpcm_ms", 22050, 1},
    {"suono-adpcm_ima_wav.avi", "adpcm_ima_wav", 22050, 2},
    {"suono-pcm_u8.avi", "pcm_u8", 11025, 1},
    {"suono-pcm_mulaw.avi", "pcm_mulaw", 8000, 1},
    {"suono-adpcm_ima_qt.mov", "adpcm_ima_qt", 22050, 1},
};

MadeMedia MakeSonoro(const Sonoro& s) {
    return MakeMedia(s.file, {"mjpeg", s.encoder},
                     MarkedMovie({"-c:v", "mjpeg", "-q:v", "3"}, {"-c:a", s.encoder}, s.rate, s.channels));
}

class CodecSonoroTest : public VideoFixture, public ::testing::WithParamInterface<Sonoro> {
protected:
    void TearDown() override { video->SetCommand(VideoPlayer::kClose); }
};

TEST_P(CodecSonoroTest, PlaysItsToneForItsWholeLengthInStepWithItsPictures) {
    const MadeMedia made = MakeSonoro(GetParam());
    VEK_SKIP_UNLESS_MADE(made);
    Open(made.path);
    ExpectPlaysTheMarkedMovie(driver, *video, 160, 120);
}

INSTANTIATE_TEST_SUITE_P(Codecs, CodecSonoroTest, ::testing::ValuesIn(kSonori),
                         [](const auto& info) { return std::string(info.param.encoder); });

TEST_F(CodecSonoroTest, ASoundNoDecoderReadsRefusesTheVideoOnce) {
    const MadeMedia made = MakeSonoro(kSonori[0]);
    VEK_SKIP_UNLESS_MADE(made);
    // The same movie with its sound's format tag (Microsoft ADPCM, 2) made one nobody knows.
    std::string bytes = vek::test::ReadText(made.path);
    const std::size_t strf = bytes.find("strf", bytes.find("auds"));
    ASSERT_NE(strf, std::string::npos);
    ASSERT_EQ(bytes[strf + 8], '\x02');
    bytes[strf + 8] = '\x7A';
    bytes[strf + 9] = '\x7A';
    ExpectRefused(bytes, "sound");
}

}  // namespace
}  // namespace vek::player::test
