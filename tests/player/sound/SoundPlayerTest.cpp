// The real sound engine on the sample edition's pure tone (3 s of 440 Hz, MPEG-2 layer
// III at 22050 Hz and 64 kbit/s: 576 samples, about 209 bytes, a frame), through the
// null sink under the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "CpuTime.h"
#include "ExternalTools.h"
#include "player/SoundFixture.h"

namespace vek::player::test {
namespace {

namespace fs = std::filesystem;

// 22050 / 576 is about 38.3 frames a second, so the 3 s tone has about 115.
constexpr double kFramesPerSecond = 22050.0 / 576;
// The CPU seconds (of every thread: the reading and decoding threads do the work) that an
// open may take, and a damaged sound's open and play on the test clock: ten times the
// most a quiet run of the sanitizer build took (0.065 s and 0.125 s; a fifth of that with
// g++), which a busy machine hardly changes.
constexpr double kOpenCpuSeconds = 1.0;
constexpr double kDamagedCpuSeconds = 1.5;

std::string Bytes(const fs::path& p) { return vek::test::ReadText(p); }

using SoundPlayerTest = SoundFixture;

TEST_F(SoundPlayerTest, LengthCountsTheFileFrames) {
    ASSERT_EQ(sound->Length(), 0) << "nothing open";
    ASSERT_EQ(Open(Tone()), SoundPlayer::kOpened);
    // A frame's 576 samples are 576 / 8 = 72 byte-seconds of bit rate over the sample rate: 72 *
    // 64000 / 22050 is about 209 bytes. Three seconds at 8000 bytes each, 24000 bytes, then give
    // about 115 frames.
    const double bytes_per_frame = 72.0 * 64000 / 22050;
    const auto size = static_cast<double>(fs::file_size(SampleTone()));
    EXPECT_NEAR(sound->Length(), size / bytes_per_frame, 1.0);
    EXPECT_GE(sound->Length(), static_cast<int>(3 * kFramesPerSecond));
    // The first half of the file holds about half the frames (the cut one is dropped).
    const std::string half = Bytes(SampleTone()).substr(0, static_cast<std::size_t>(size / 2));
    ASSERT_EQ(Open(Write("half.mp3", half)), SoundPlayer::kOpened);
    EXPECT_NEAR(sound->Length(), size / 2 / bytes_per_frame, 1.0);
    sound->Close();
    EXPECT_EQ(sound->Length(), 0);
}

TEST_F(SoundPlayerTest, OpenAnswersByFile) {
    // The seed is fixed, so the garbage is the same bytes in every run and a failure can be
    // repeated.
    std::mt19937 random(7);
    std::string garbage(40000, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    const struct {
        const char* name;
        std::string path;
        int answer;
    } cases[] = {
        {"the tone", Tone(), SoundPlayer::kOpened},
        {"a missing file", (dir / "missing.mp3").string(), SoundPlayer::kNotDecoded},
        {"an empty file", Write("empty.mp3", ""), SoundPlayer::kNotDecoded},
        {"text", Write("text.mp3", "this is not a sound\n"), SoundPlayer::kNotDecoded},
        {"garbage", Write("garbage.mp3", garbage), SoundPlayer::kNotDecoded},
        {"a folder", dir.Path().string(), SoundPlayer::kNotDecoded},
        {"zeros", Write("zeros.mp3", std::string(100000, '\0')), SoundPlayer::kNotDecoded},
        {"no name", "", SoundPlayer::kNotDecoded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double start = vek::test::ProcessCpuSeconds();
        EXPECT_EQ(Open(c.path), c.answer);
        const double cpu = vek::test::ProcessCpuSeconds() - start;
        EXPECT_LT(cpu, kOpenCpuSeconds) << "CPU seconds";
        // Play has to agree with what Open answered: 0 on an opened file, kNotOpen after a
        // refusal. The Close that follows keeps one case from reaching into the next.
        EXPECT_EQ(sound->Play(), c.answer == SoundPlayer::kOpened ? 0 : SoundPlayer::kNotOpen);
        sound->Close();
    }
}

TEST_F(SoundPlayerTest, PlaysToItsEndWithEventsAtMostTenASecond) {
    ASSERT_EQ(Open(Tone()), 0);
    const int length = sound->Length();
    ASSERT_EQ(sound->Play(), 0);
    Run(1000);
    ASSERT_FALSE(events.empty());
    EXPECT_NEAR(events.back().frame, kFramesPerSecond, 2) << "about a second's frames after a second";
    Run(3000);
    EXPECT_EQ(Ended(), 1);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.back().frame, -1) << "ThreadEnded comes last";
    EXPECT_EQ(events[events.size() - 2].frame, length) << "the last ActFrame gives the length";
    // 115 frames at 38.3 a second end at about 3004 ms. No start time is taken off, so the play
    // has to begin close to the clock's zero.
    EXPECT_NEAR(events.back().at_ms, length / kFramesPerSecond * 1000, 150);
    // At most one ActFrame a 100 ms, the frames rising.
    const auto frames = Frames();
    for (std::size_t i = 1; i < events.size(); ++i) {
        // Only two ActFrames in a row are held to the 100 ms. The end, kept as frame -1, may
        // follow the last of them sooner.
        if (events[i].frame >= 0 && events[i - 1].frame >= 0) {
            EXPECT_GE(events[i].at_ms - events[i - 1].at_ms, 100);
        }
    }
    for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_GT(frames[i], frames[i - 1]);
    // Three seconds at ten a second make about 30, and the last one, which gives the length, may
    // come on top.
    EXPECT_LE(frames.size(), 32u);
    // The end closed the file: Play answers 650, nothing more is raised.
    EXPECT_EQ(sound->Length(), 0);
    EXPECT_EQ(sound->Play(), SoundPlayer::kNotOpen);
    const auto before = events.size();
    Run(1000);
    EXPECT_EQ(events.size(), before);
}

TEST_F(SoundPlayerTest, TheSinkHearsTheToneWithinOnePercent) {
    ASSERT_EQ(Open(Tone()), 0);
    ASSERT_EQ(sound->Play(), 0);
    // Longer than the second the sink keeps, so that second holds tone from end to end and no
    // silence from before the start.
    Run(1500);
    const auto second = SoundOut::Get().LastSecond();
    ASSERT_EQ(second.size(), static_cast<std::size_t>(kSoundRate * kSoundChannels));
    EXPECT_NEAR(ToneFrequency(second, 1.0), 440.0, 4.4);
    float peak = 0;
    for (float s : second) peak = std::max(peak, std::abs(s));
    // A frequency could also be measured on something almost silent, so the tone must have some
    // strength too.
    EXPECT_GT(peak, 0.05f);
}

TEST_F(SoundPlayerTest, PlayBeforeOpenAndAfterCloseAnswer650) {
    EXPECT_EQ(sound->Play(), SoundPlayer::kNotOpen);
    ASSERT_EQ(Open(Tone()), 0);
    EXPECT_EQ(sound->Play(), 0);
    EXPECT_EQ(sound->Play(), 0) << "already playing";
    sound->Close();
    EXPECT_EQ(sound->Play(), SoundPlayer::kNotOpen);
    // Two empty names close what is open, as the sound player's reset does.
    ASSERT_EQ(Open(Tone()), 0);
    Open("");
    EXPECT_EQ(sound->Play(), SoundPlayer::kNotOpen);
}

TEST_F(SoundPlayerTest, PauseHoldsThePositionAndSilence) {
    ASSERT_EQ(Open(Tone()), 0);
    ASSERT_EQ(sound->Play(), 0);
    Run(500);
    sound->Pause();
    const auto held = events.size();
    const int frame = Frames().back();
    // The pause outlasts the one second the sink keeps, so nothing played before it is left in the
    // samples checked below.
    Run(1500);
    EXPECT_EQ(events.size(), held) << "no events while paused";
    for (float s : SoundOut::Get().LastSecond()) ASSERT_EQ(s, 0.0f) << "silent while paused";
    ASSERT_EQ(sound->Play(), 0) << "resumes";
    Run(500);
    ASSERT_GT(events.size(), held);
    // Half a second adds about 19 frames. A position that had run on through the pause would be
    // some 57 frames further, far outside the tolerance of 3.
    EXPECT_NEAR(Frames().back(), frame + kFramesPerSecond / 2, 3) << "on from where it paused";
}

TEST_F(SoundPlayerTest, GotoFrameMovesThePlaying) {
    ASSERT_EQ(Open(Tone()), 0);
    const int length = sound->Length();
    ASSERT_EQ(sound->Play(), 0);
    Run(300);
    sound->GotoFrame(length - 20);
    Run(200);
    ASSERT_FALSE(Frames().empty());
    // 200 ms are about 7.7 frames, so the last one told lies about 12 before the end.
    EXPECT_NEAR(Frames().back(), length - 20 + 0.2 * kFramesPerSecond, 3);
    Run(1000);
    EXPECT_EQ(Ended(), 1) << "20 frames last about half a second";
    // Past the length, held: the go-to lands on the end.
    ASSERT_EQ(Open(Tone()), 0);
    sound->GotoFrame(100000);
    // The end counted above is dropped, so Ended() below counts this play alone. Coming within 300
    // ms, it shows that the go-to made before Play was kept, as the whole tone takes 3 s.
    events.clear();
    ASSERT_EQ(sound->Play(), 0);
    Run(300);
    EXPECT_EQ(Ended(), 1);
}

TEST_F(SoundPlayerTest, StopGoesBackToTheStart) {
    ASSERT_EQ(Open(Tone()), 0);
    ASSERT_EQ(sound->Play(), 0);
    Run(1000);
    sound->Stop();
    // Cleared after Stop, so the check below sees only what is raised in the half second that
    // follows.
    events.clear();
    Run(500);
    EXPECT_TRUE(events.empty()) << "stopped";
    ASSERT_EQ(sound->Play(), 0) << "the file stays open";
    Run(100);
    ASSERT_EQ(Frames().size(), 1u);
    // 100 ms are about 3.8 frames. Had Stop kept the position as Pause does, the frame would be
    // about 42.
    EXPECT_NEAR(Frames().front(), 0.1 * kFramesPerSecond, 2);
}

TEST_F(SoundPlayerTest, AHandlerThatClosesEndsTheEvents) {
    ASSERT_EQ(Open(Tone()), 0);
    // This takes the place of the fixture's handler, so it records the event itself, with time 0
    // since only the count matters. It closes the sound from inside the sound's own event, and the
    // run of 4 s, longer than the tone, shows that neither another frame nor the end follows.
    sound->ActFrame = [this](std::int32_t frame) {
        events.push_back({0, frame});
        sound->Close();
    };
    ASSERT_EQ(sound->Play(), 0);
    Run(4000);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(Ended(), 0);
}

TEST_F(SoundPlayerTest, TwoRunsGiveTheSameEventsAndSound) {
    auto run = [&] {
        events.clear();
        EXPECT_EQ(Open(Tone()), 0);
        EXPECT_EQ(sound->Play(), 0);
        const std::int64_t start = driver.App().NowMs();
        std::vector<double> sums;
        // 35 steps of 100 ms make 3.5 s, which takes in the tone's end. The sum after each step
        // stands for the sound heard up to there, with absolute values so that the two halves of a
        // wave do not cancel out.
        for (int step = 0; step < 35; ++step) {
            driver.AdvanceClock(100);
            double sum = 0;
            for (float s : SoundOut::Get().LastSecond()) sum += std::abs(s);
            sums.push_back(sum);
        }
        // The second run starts later on the same clock, so times are compared from each run's own
        // start.
        for (auto& e : events) e.at_ms -= start;
        return std::make_pair(events, sums);
    };
    const auto first = run();
    const auto second = run();
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
    EXPECT_EQ(Ended(), 1);
}

TEST_F(SoundPlayerTest, DamagedSoundsPlayWhatTheyHoldAndEnd) {
    const std::string tone = Bytes(SampleTone());
    std::string holed = tone;
    std::mt19937 random(3);
    // Of about 24000 bytes, those from 8000 to 12000 are overwritten, some 19 frames' worth, with
    // good frames left on both sides.
    for (std::size_t i = tone.size() / 3; i < tone.size() / 2; ++i) holed[i] = static_cast<char>(random());
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut short", tone.substr(0, 3000)},
        {"garbage in the middle", holed},
        {"garbage after it", tone + std::string(5000, '\x55')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        const std::string path = Write("damaged.mp3", c.bytes);
        // Taken after the file is written, so the limit covers the open, the play and the end, not
        // the making of the file.
        const double start = vek::test::ProcessCpuSeconds();
        ASSERT_EQ(Open(path), SoundPlayer::kOpened);
        ASSERT_EQ(sound->Play(), 0);
        Run(4000);
        EXPECT_EQ(Ended(), 1);
        const double cpu = vek::test::ProcessCpuSeconds() - start;
        EXPECT_LT(cpu, kDamagedCpuSeconds) << "CPU seconds";
    }
}

TEST_F(SoundPlayerTest, OtherMpegLayersRatesAndTags) {
    // Written by the ffmpeg tool: layer II at 32 kHz, stereo layer III at 44.1 kHz behind
    // an ID3v2 tag; each a second of 300 Hz.
    const struct {
        const char* name;
        std::vector<std::string> codec;
        int rate;
        // Frames here have 1152 samples, twice those of the tone: 32000 / 1152 is about 27.8, and
        // 44100 / 1152 about 38.3.
        double frames;  // in the second
    } cases[] = {
        {"layer2.mp2", {"-c:a", "mp2", "-b:a", "64k", "-f", "mp2"}, 32000, 32000.0 / 1152},
        {"stereo.mp3", {"-ac", "2", "-c:a", "libmp3lame", "-b:a", "96k", "-metadata", "title=Prova",
                        "-id3v2_version", "3"}, 44100, 44100.0 / 1152},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sine is generated at the case's own rate, since none of the codec options sets one.
        std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi",
                                         "-i", "sine=frequency=300:duration=1:sample_rate=" + std::to_string(c.rate)};
        // ffmpeg applies options to the file named after them, so the codec's go behind the input
        // and the output path comes last.
        argv.insert(argv.end(), c.codec.begin(), c.codec.end());
        argv.push_back((dir / c.name).string());
        sample::RunTool(argv);
        events.clear();
        ASSERT_EQ(Open((dir / c.name).string()), SoundPlayer::kOpened);
        EXPECT_NEAR(sound->Length(), c.frames, 3);
        ASSERT_EQ(sound->Play(), 0);
        // Stops short of the sound's one second, so 0.9 s of the sink's last second is tone, the
        // length handed to ToneFrequency. The 600 ms after it go past the end.
        Run(900);
        EXPECT_NEAR(ToneFrequency(SoundOut::Get().LastSecond(), 0.9), 300.0, 3.0);
        Run(600);
        EXPECT_EQ(Ended(), 1);
    }
}

TEST_F(SoundPlayerTest, MembersByName) {
    forms::VariantList args{forms::Variant{Tone()}, forms::Variant{std::string()}};
    // -2 marks that no answer has come yet, and the wait below ends when it changes.
    int answer = -2;
    sound->OpenEnded = [&answer](int told) { answer = told; };
    // Open by name returns kOpening at once, and the real answer comes later through OpenEnded
    // while the driver pumps. The handler is therefore set before the call, and Length is asked
    // only after the wait.
    EXPECT_EQ(forms::CLng(sound->CallMethod("Open", args)), SoundPlayer::kOpening);
    PumpUntil(driver, [&] { return answer != -2; });
    EXPECT_EQ(answer, SoundPlayer::kOpened);
    EXPECT_GT(forms::CLng(sound->GetMember("Length")), 100);
    forms::VariantList none;
    EXPECT_EQ(forms::CLng(sound->CallMethod("Play", none)), 0);
    sound->CallMethod("Close", none);
    EXPECT_EQ(forms::CLng(sound->CallMethod("Play", none)), SoundPlayer::kNotOpen);
    EXPECT_FALSE(sound->Visible());
}

}  // namespace
}  // namespace vek::player::test
