// The Flash engine's sounds, and the sample edition's showcase movie (every tag kind the
// reader takes, a streamed 330 Hz MP3, event sounds in ADPCM at 523 Hz, PCM at 880 Hz
// and MP3 at 660 Hz, a button and a stop on its last frame), heard through the null sink.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "player/flash/FlashFixture.h"
#include "player/SoundFixture.h"
#include "player/flash/SwfWriter.h"
#include "platform/player/flash/SwfSounds.h"
#include "platform/player/flash/detail/SwfParse.h"
#include "sample/SampleEdition.h"
#include "sample/SwfShowcase.h"

namespace vek::player::test {
namespace {

namespace fs = std::filesystem;

// Plays movies on the fixture's hand-driven clock and judges their sound by measurement: the last
// second kept by the sound output is cut with Tail, then checked for loudness with Peak and for
// pitch with ToneFrequency. The first test walks the showcase file's raw tags before handing it to
// the reader; later ones play that file, or lift single sounds out of it into small movies built
// by SwfWriter. The kept second outlives a movie, so a test that loads several clears the movie
// and advances the clock by more than a second in between.
fs::path Showcase() { return ShowcaseMovie(); }

std::vector<std::uint8_t> FileBytes(const fs::path& p) {
    const std::string s = vek::test::ReadText(p);
    return {s.begin(), s.end()};
}

// The last `seconds` of the kept second.
std::vector<float> Tail(const std::vector<float>& second, double seconds) {
    // Cut to whole frames before the channel count comes in, so a frame's channels stay together.
    // `second` must hold at least this many samples.
    const auto n = static_cast<std::size_t>(seconds * kSoundRate) * kSoundChannels;
    return {second.end() - static_cast<std::ptrdiff_t>(n), second.end()};
}

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// Tag codes of a movie body, sprites' tags included.
void CollectTags(const std::uint8_t* data, std::size_t size, std::set<int>& codes) {
    std::size_t at = 0;
    while (at + 2 <= size) {
        // The low six bits are the length and the ten above them the code: the bytes 0x40 0x00
        // give 0x0040, which is code 1 with length 0.
        const int header = data[at] | (data[at + 1] << 8);
        at += 2;
        std::size_t length = header & 0x3F;
        if (length == 0x3F) {
            if (at + 4 > size) return;
            length = data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) | (std::size_t{data[at + 3]} << 24);
            at += 4;
        }
        const int code = header >> 6;
        codes.insert(code);
        // A sprite's body opens with its id and frame count, two bytes each, and then holds tags
        // in the same form, so the walk enters past those four bytes.
        if (code == 39 && length >= 4) CollectTags(data + at + 4, length - 4, codes);
        at += length;
    }
}

TEST(SwfShowcase, HoldsEveryTagKindAndReadsClean) {
    const auto bytes = FileBytes(Showcase());
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "CWS");
    EXPECT_EQ(bytes[3], 6);
    const auto body = detail::Inflate(bytes.data() + 8, bytes.size() - 8, 1u << 24);
    ASSERT_TRUE(body);
    std::set<int> codes;
    // The frame rectangle gives its field width in its top five bits, then four fields of that
    // width. At 15 bits a field that is 65 bits, so 9 bytes; the frame rate and count add 4, and
    // the tags would start at byte 13.
    const std::size_t rect_bits = 5 + 4 * ((*body)[0] >> 3);
    const std::size_t header = (rect_bits + 7) / 8 + 4;
    CollectTags(body->data() + header, body->size() - header, codes);
    for (int code : {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 26, 28, 32, 33, 34, 35, 36,
                     37, 39, 43, 45, 46, 48, 62, 83}) {
        EXPECT_TRUE(codes.count(code)) << "tag " << code;
    }
    CollectingReporter reporter;
    const auto movie = ReadSwf(bytes.data(), bytes.size(), reporter);
    for (const auto& e : reporter.entries) ADD_FAILURE() << e.what << " at " << e.where;
    EXPECT_EQ(static_cast<int>(movie->frames.size()), sample::kShowcaseFrames);
    EXPECT_EQ(movie->header_frames, sample::kShowcaseFrames);
    EXPECT_DOUBLE_EQ(movie->frame_rate, sample::kShowcaseRate);
    EXPECT_EQ(movie->frames.front().label, "inizio");
    EXPECT_EQ(movie->frames.back().label, "fine");
    ASSERT_TRUE(movie->stream);
    EXPECT_EQ(movie->stream->format, 2);
    // The streamed sound and the three event sounds all decode.
    SwfSounds sounds(movie);
    EXPECT_TRUE(sounds.HasStream());
    EXPECT_EQ(sounds.EventSounds(), 3u);
    EXPECT_EQ(sounds.StreamPacketAt(0), 0u);
    // Twelve frames at 12 a second are 22050 samples, and 22050 / 576 is 38.28, so packet 38 or 39
    // passes.
    EXPECT_NEAR(static_cast<double>(sounds.StreamPacketAt(12)), 12 * 22050.0 / 12 / 576, 1.0)
        << "a second in, a second of MPEG frames";
}

struct ShowcaseTest : FlashFixture {
    void LoadShowcase() {
        LoadFile(Showcase().string());
    }
    void Run(std::int64_t ms) {
        // Steps of 50 ms, with the time rounded up to a whole step: Run(120) advances 150 ms.
        for (std::int64_t t = 0; t < ms; t += 50) driver.AdvanceClock(50);
    }
    std::vector<float> Heard() { return SoundOut::Get().LastSecond(); }
};

TEST_F(ShowcaseTest, PlaysToTheStopOnItsLastFrameWithItsSound) {
    LoadShowcase();
    ASSERT_EQ(flash->TotalFrames(), sample::kShowcaseFrames);
    EXPECT_EQ(At(35, 35), gfx::Rgb(0xC0, 0x30, 0x20)) << "DefineShape";
    EXPECT_EQ(At(95, 35), gfx::Rgb(0x20, 0xA0, 0x40)) << "DefineShape2";
    EXPECT_EQ(At(265, 35), gfx::Rgb(0x80, 0x30, 0xA0)) << "DefineShape4";
    EXPECT_EQ(At(2, 2), gfx::Rgb(0xF4, 0xF0, 0xE8)) << "the background";
    EXPECT_EQ(At(160 + 8, 80 + 24), gfx::Rgb(0xE0, 0xA0, 0x20)) << "the lossless picture";
    Run(1900);
    // [1.25 s, 1.9 s) holds the streamed sound alone.
    const auto stream = Tail(Heard(), 0.6);
    EXPECT_GT(Peak(stream), 0.02f);
    EXPECT_NEAR(ToneFrequency(stream, 0.6), 330.0, 3.3);
    driver.SaveScreenshotNamed("player-showcase-swf");
    // 4.5 s in all, so the second checked for silence below starts at 3.5 s: the stream and the
    // event sounds must be over by then.
    Run(2600);
    EXPECT_EQ(flash->FrameNum(), sample::kShowcaseFrames - 1);
    EXPECT_FALSE(flash->Playing());
    EXPECT_EQ(Peak(Heard()), 0.0f) << "stopped, and the event sounds over";
}

TEST_F(ShowcaseTest, HaltingSilencesTheStreamAndPlayGoesOnFromTheFrame) {
    LoadShowcase();
    Run(1500);
    flash->Stop();
    const int frame = flash->FrameNum();
    Run(1000);
    // The window starts 0.1 s after the halt, so sound still running out just after Stop does not
    // count.
    EXPECT_EQ(Peak(Tail(Heard(), 0.9)), 0.0f) << "no stream while halted, and no new event sound";
    flash->Play();
    Run(500);
    EXPECT_GT(flash->FrameNum(), frame);
    EXPECT_NEAR(ToneFrequency(Tail(Heard(), 0.4), 0.4), 330.0, 3.3) << "the stream from the frame shown";
}

TEST_F(ShowcaseTest, TheLastFramesButtonStartsAgainWithTheSound) {
    LoadShowcase();
    Run(4500);
    ASSERT_FALSE(flash->Playing());
    ASSERT_EQ(Peak(Heard()), 0.0f);
    driver.Click({150, 235});
    driver.Pump();
    EXPECT_TRUE(flash->Playing());
    EXPECT_LT(flash->FrameNum(), 3);
    Run(600);
    EXPECT_GT(Peak(Tail(Heard(), 0.2)), 0.02f) << "the streamed sound plays again";
}

TEST_F(ShowcaseTest, TwoRunsSoundTheSame) {
    // Each step sums the magnitudes of the whole kept second, so neighbouring sums share 0.9 s of
    // sound. They are compared without a tolerance, since the test's own clock sets the pace of
    // both runs.
    auto run = [&] {
        LoadShowcase();
        std::vector<double> sums;
        for (int step = 0; step < 40; ++step) {
            driver.AdvanceClock(100);
            double sum = 0;
            for (float s : Heard()) sum += std::abs(s);
            sums.push_back(sum);
        }
        flash->SetMovie("");
        driver.AdvanceClock(1500);  // the last second empties
        return sums;
    };
    const auto first = run();
    const auto second = run();
    EXPECT_EQ(first, second);
}

// Event sounds of each format, in a movie of their own: the showcase's own sound data
// under a DefineSound and a StartSound.
struct EventSoundTest : FlashFixture {
    std::shared_ptr<const SwfMovie> showcase = [] {
        NullReporter reporter;
        return ReadSwfFile(Showcase().string(), reporter);
    }();

    std::vector<std::uint8_t> DefineSound(int showcase_id, int new_id) {
        // A missing id makes at() throw, and a character that is not a sound makes std::get throw,
        // so a wrong id can't pass for silence.
        return SwfWriter::SoundTag(std::get<SwfSound>(*showcase->characters.at(showcase_id)), new_id);
    }
};

TEST_F(EventSoundTest, EachFormatIsHeard) {
    for (const auto& c : kShowcaseEventSounds) {
        SCOPED_TRACE(c.format);
        SwfWriter w(100, 100, 12);
        w.RawTag(14, DefineSound(c.id, 1));
        w.RawTag(15, {1, 0, 0});
        w.ShowFrame();
        // Stopping on the second frame keeps the movie from coming round to the first, where
        // StartSound would play the sound again.
        w.Actions(SwfWriter::Stop());
        w.ShowFrame();
        Load(w.Bytes());
        driver.AdvanceClock(250);
        const auto heard = Tail(SoundOut::Get().LastSecond(), 0.2);
        EXPECT_GT(Peak(heard), 0.02f);
        EXPECT_NEAR(ToneFrequency(heard, 0.2), c.frequency, c.frequency * 0.02);
        flash->SetMovie("");
        driver.AdvanceClock(1100);
    }
}

TEST_F(EventSoundTest, LoopsRepeatAndSyncStopSilences) {
    // 0.25 s of PCM looped three times, stopped by a later frame when that frame comes.
    for (const bool stop_later : {false, true}) {
        SCOPED_TRACE(stop_later ? "stopped at 0.5 s" : "three loops");
        SwfWriter w(100, 100, 2);  // a frame each half second
        w.RawTag(14, DefineSound(25, 1));
        w.RawTag(15, {1, 0, 0x04, 3, 0});  // three loops
        w.ShowFrame();
        if (stop_later) w.RawTag(15, {1, 0, 0x20});
        w.ShowFrame();
        w.Actions(SwfWriter::Stop());
        w.ShowFrame();
        Load(w.Bytes());
        driver.AdvanceClock(700);
        // At 0.7 s the last 0.15 s starts at 0.55 s. The third loop runs from 0.5 s to 0.75 s, so
        // it sounds there unless the second frame stopped it.
        const float tail = Peak(Tail(SoundOut::Get().LastSecond(), 0.15));
        if (stop_later) {
            EXPECT_EQ(tail, 0.0f);
        } else {
            EXPECT_GT(tail, 0.02f) << "the third loop";
        }
        // At 1.0 s the window from 0.8 s lies past the third loop, so both cases are silent.
        driver.AdvanceClock(300);
        EXPECT_EQ(Peak(Tail(SoundOut::Get().LastSecond(), 0.2)), 0.0f) << "0.75 s in all";
        flash->SetMovie("");
        driver.AdvanceClock(1100);
    }
}

TEST_F(EventSoundTest, AMovieAndAnMp3SoundTogether) {
    SwfWriter w(100, 100, 12);
    w.RawTag(14, DefineSound(25, 1));
    w.RawTag(15, {1, 0, 0x04, 8, 0});  // two seconds of 880 Hz
    w.ShowFrame();
    w.Actions(SwfWriter::Stop());
    w.ShowFrame();
    auto mp3 = MakeSoundPlayer();
    ASSERT_EQ(OpenSound(driver, *mp3, SampleTone().string()), SoundPlayer::kOpened);
    ASSERT_EQ(mp3->Play(), 0);
    driver.AdvanceClock(1000);
    // The MP3 alone, measured before the movie loads, is the level that both later peaks are held
    // against.
    const float tone = Peak(SoundOut::Get().LastSecond());
    Load(w.Bytes());
    driver.AdvanceClock(1000);
    const float both = Peak(SoundOut::Get().LastSecond());
    EXPECT_GT(tone, 0.05f);
    EXPECT_GT(both, tone + 0.1f) << "the movie's sound adds to the MP3's";
    // The form unloads: the movie is silent, the MP3 plays on.
    form->Unload();
    // A full second pushes the mixed sound out of the window before the MP3 is measured again.
    driver.AdvanceClock(1000);
    EXPECT_NEAR(Peak(SoundOut::Get().LastSecond()), tone, 0.01f);
    mp3->Close();
}

TEST_F(EventSoundTest, UndecodableSoundsAreSkipped) {
    SwfWriter w(100, 100, 12);
    // The bytes are the id, the format byte, a 32-bit sample count (256 here) and the data, which
    // for MP3 begins with two bytes of seek count.
    w.RawTag(14, {1, 0, 0x2A, 0, 1, 0, 0, 0, 0, 'x', 'y', 'z'});      // MP3 without a frame
    w.RawTag(14, {2, 0, 0x6A, 0, 1, 0, 0, 1, 2, 3, 4});               // Nellymoser: not played
    w.RawTag(14, {3, 0, 0x16, 0, 1, 0, 0});                            // ADPCM without data
    w.RawTag(18, {0x0A, 0x2A, 0x2D, 0x07});                            // a stream head, no blocks
    w.RawTag(15, {1, 0, 0});
    w.RawTag(15, {2, 0, 0});
    w.RawTag(15, {9, 0, 0});                                           // no such sound
    w.ShowFrame();
    w.ShowFrame();
    Load(w.Bytes());
    driver.AdvanceClock(300);
    EXPECT_EQ(Peak(SoundOut::Get().LastSecond()), 0.0f);
    // Both frames are there, so the bad sounds did not end the reading of the tags after them.
    EXPECT_EQ(flash->TotalFrames(), 2);
}

}  // namespace
}  // namespace vek::player::test
