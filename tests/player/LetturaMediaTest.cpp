// Sounds, Flash movies and panoramas read through a slow drive: each file is read on a
// thread of its own while the window goes on answering (posted work and clicks are
// handled during the read), a sound plays before its file is read whole, a movie and a
// panorama show once read, and a file that is missing, damaged or fails half-way is
// reported once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <new>
#include <random>

#include "ErrorOf.h"
#include "HeadlessDriver.h"
#include "LongestWait.h"
#include "SlowDrive.h"
#include "SoundFixture.h"
#include "TempDir.h"
#include "platform/base/VbError.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/EscapedErrors.h"
#include "platform/forms/Form.h"
#include "platform/player/FlashPlayer.h"
#include "platform/player/OpensUnderWay.h"
#include "platform/player/PanoramaPlayer.h"
#include "platform/player/SoundPlayer.h"
#include "platform/player/detail/LoneThread.h"
#include "platform/player/detail/MediaRead.h"
#include "platform/player/detail/MpegAudioFrames.h"
#include "platform/player/detail/SoundDecoder.h"
#include "platform/player/detail/WorkerFailure.h"
#include "platform/player/flash/SwfMovie.h"
#include "platform/player/flash/SwfSounds.h"
#include "platform/player/sound/detail/MpegAudioRead.h"
#include "player/OpenWait.h"
#include "player/flash/SwfWriter.h"
#include "player/panorama/PanoramaFiles.h"

namespace vek::player::test {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::vector<std::uint8_t> Noise(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(count);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// The sample tone's frames `copies` times over: one longer sound.
std::vector<std::uint8_t> LongTone(int copies) {
    const auto tone = ReadBytes(SampleTone());
    std::vector<std::uint8_t> out;
    for (int i = 0; i < copies; ++i) out.insert(out.end(), tone.begin(), tone.end());
    return out;
}

std::size_t FramesOf(const std::vector<std::uint8_t>& bytes) {
    auto source = IndexMpegAudio(std::make_shared<const std::vector<std::uint8_t>>(bytes), 0, bytes.size());
    return source ? source->packets.size() : 0;
}

// A movie of two frames showing a red square on blue, made large by a picture of noise
// it defines and never shows.
std::vector<std::uint8_t> LargeMovie() {
    SwfWriter w(400, 300, 12);
    w.Background(kBlue);
    const int side = 256;
    std::vector<std::uint32_t> pixels(side * side);
    std::mt19937 random(7);
    for (auto& p : pixels) p = 0xFF000000 | (random() & 0xFFFFFF);
    w.LosslessBitmap(9, side, side, pixels, false);
    w.RectShape(1, {50, 50, 150, 150}, kRed);
    w.Place(1, 1);
    w.ShowFrame();
    w.ShowFrame();
    return w.Bytes();
}

struct LetturaMediaTest : ::testing::Test {
    testsupport::HeadlessDriver driver{{640, 480}};
    vek::test::TempDir dir;
    std::shared_ptr<forms::Form> form = std::make_shared<forms::Form>("FrmMedia");
    std::shared_ptr<forms::CommandButton> button = std::make_shared<forms::CommandButton>();
    int clicks = 0;
    DriveLog log;

    void SetUp() override {
        // The drives are slow or stall on purpose: the loop never waits for their opens.
        driver.SetWaitsForOpens(false);
        form->Load();
        form->SetBounds({0, 0, 640, 480});
        button->SetName("Pulsante");
        form->AddChild(button);
        button->SetBounds({450, 20, 550, 60});
        button->Click = [this] { ++clicks; };
        form->Show();
        driver.Pump();
    }
    // A read given up ends on its own thread: it has ended before the drives' log goes.
    void TearDown() override {
        held->Release();
        EXPECT_TRUE(detail::WaitForLoneThreads(kLongestWait)) << "a reading thread did not end";
    }

    std::string Path(const std::string& name) const { return (dir.Path() / name).string(); }

    // Queues a click on the button: it reaches the button only when the UI thread handles
    // input.
    void Click() {
        const gfx::Point at = testsupport::HeadlessDriver::CenterOf(*button);
        forms::Application::Get().Post([this, at] {
            display::InputEvent e;
            e.pos = at;
            e.button = forms::vbLeftButton;
            e.type = display::InputEvent::Type::MouseMove;
            driver.Backend().Inject(e);
            e.type = display::InputEvent::Type::MouseDown;
            driver.Backend().Inject(e);
            e.type = display::InputEvent::Type::MouseUp;
            driver.Backend().Inject(e);
        });
    }

    // A drive that holds its read number kHeldRead, mid-file, until the window answered.
    static constexpr int kHeldRead = 10;
    std::shared_ptr<Stall> held = std::make_shared<Stall>(kHeldRead);
    detail::ReaderOpener HeldOpener(std::size_t most) {
        return SlowOpener(log, most, 1ms, std::nullopt, Failure::Answers, held);
    }

    // Runs the loop while the drive holds the read mid-file, until a click reached the
    // button and every beat of the reads so far was handled; then lets the drive go on.
    void AnswerWhileTheReadIsHeld() {
        Click();
        ASSERT_TRUE(held->WaitStalled()) << "the read never came half-way";
        PumpUntil(driver, [&] { return clicks == 1 && log.handled.load() >= log.reads.load(); });
        EXPECT_EQ(log.reads.load(), kHeldRead);
        held->Release();
    }
};

TEST_F(LetturaMediaTest, ASoundPlaysWhileItsFileIsStillRead) {
    const auto bytes = LongTone(4);
    const auto path = WriteBytes(dir.Path() / "tono.mp3", bytes);
    const std::size_t frames = FramesOf(bytes);
    ASSERT_GT(frames, 400u);
    constexpr std::size_t kMost = 2048;
    constexpr int kHeldRead = 8;  // the drive holds its ninth read until the sound plays
    ASSERT_GT(bytes.size() / 4, kHeldRead * kMost);
    auto stall = std::make_shared<Stall>(kHeldRead);
    auto sound = detail::MakeSoundPlayerOver(SlowOpener(log, kMost, 10ms, std::nullopt, Failure::Answers, stall));
    form->AddChild(sound);
    std::vector<std::int32_t> acts;
    std::vector<std::int64_t> given_at_act;
    int ended = 0;
    sound->ActFrame = [&](std::int32_t frame) {
        acts.push_back(frame);
        given_at_act.push_back(log.given);
    };
    sound->ThreadEnded = [&] { ++ended; };

    ASSERT_EQ(OpenSound(driver, *sound, path.string()), SoundPlayer::kOpened);
    // The open waited for the first frames only; the length is what the first frame
    // says the file holds.
    EXPECT_LT(log.given.load(), static_cast<std::int64_t>(bytes.size() / 4));
    EXPECT_NEAR(sound->Length(), static_cast<double>(frames), frames / 100.0);

    ASSERT_TRUE(stall->WaitStalled());
    ASSERT_EQ(sound->Play(), SoundPlayer::kOpened);
    for (int step = 0; step < 50 && acts.empty(); ++step) driver.AdvanceClock(100);
    ASSERT_FALSE(acts.empty());
    // It played while the drive still held the rest of the file.
    EXPECT_TRUE(stall->Holding());
    EXPECT_LT(given_at_act.front(), static_cast<std::int64_t>(bytes.size()));
    stall->Release();
    // Then to the last frame of the file, once it is read: on the test clock, within
    // twice the sound's length (frames of 576 samples at 22050 Hz).
    const double seconds = static_cast<double>(frames) * 576 / 22050;
    for (int step = 0; step < static_cast<int>(2 * seconds * 10) && ended == 0; ++step) driver.AdvanceClock(100);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(acts.back(), static_cast<std::int32_t>(frames));
    EXPECT_TRUE(std::is_sorted(acts.begin(), acts.end()));
    EXPECT_EQ(log.given.load(), static_cast<std::int64_t>(bytes.size()));
}

TEST_F(LetturaMediaTest, ASoundKnowsItsExactLengthOnceRead) {
    // Zeros after the frames: until the file is read, its size says it holds more frames
    // than it does.
    auto bytes = LongTone(3);
    const auto exact = static_cast<std::int32_t>(FramesOf(bytes));
    bytes.resize(bytes.size() * 2, 0);
    ASSERT_EQ(FramesOf(bytes), static_cast<std::size_t>(exact));
    const auto path = WriteBytes(dir.Path() / "tono.mp3", bytes);
    auto stall = std::make_shared<Stall>(2);
    auto sound = detail::MakeSoundPlayerOver(SlowOpener(log, 4096, 2ms, std::nullopt, Failure::Answers, stall));
    ASSERT_EQ(OpenSound(driver, *sound, path.string()), SoundPlayer::kOpened);
    ASSERT_TRUE(stall->WaitStalled());
    EXPECT_GT(sound->Length(), exact) << "what the file's size says, while it is read";
    stall->Release();
    // The length becomes exact when the read's end is indexed, on the reading thread
    // before it ends: that end is waited for, not a time guessed for it.
    ASSERT_TRUE(detail::WaitForLoneThreads(kLongestWait)) << "the read did not end";
    EXPECT_EQ(sound->Length(), exact);
    EXPECT_EQ(log.given.load(), static_cast<std::int64_t>(bytes.size()));
}

TEST_F(LetturaMediaTest, AFlashMovieShowsWhenReadAndTheWindowAnswersMeanwhile) {
    const auto bytes = LargeMovie();
    const auto path = WriteBytes(dir.Path() / "grande.swf", bytes);
    ASSERT_GT(bytes.size(), 2 * kHeldRead * 8192u);
    auto flash = detail::MakeFlashPlayerOver(HeldOpener(8192));
    std::vector<int> ready;
    flash->OnReadyStateChange = [&](int state) { ready.push_back(state); };
    form->AddChild(flash);
    flash->SetBounds({0, 0, 400, 300});
    driver.Pump();

    OpenAndWait(driver, *flash, [&] {
        flash->SetMovie(path.string());
        AnswerWhileTheReadIsHeld();
    });
    // What the host reads at the load's end is the movie's.
    EXPECT_EQ(flash->TotalFrames(), 2);
    EXPECT_EQ(log.given.load(), static_cast<std::int64_t>(bytes.size()));
    driver.Pump();
    EXPECT_EQ(ready, std::vector<int>{FlashPlayer::kReadyStateComplete});
    EXPECT_EQ(driver.PixelAt(100, 100) & 0xFFFFFF, gfx::Rgb(255, 0, 0));
    EXPECT_EQ(driver.PixelAt(300, 250) & 0xFFFFFF, gfx::Rgb(0, 0, 255));
}

TEST_F(LetturaMediaTest, APanoramaShowsWhenReadAndTheWindowAnswersMeanwhile) {
    const auto& files = PanoramaFiles::Get();
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(files.with_hot_spots));
    auto pano = detail::MakePanoramaPlayerOver(HeldOpener(std::max<std::size_t>(size / 40, 256)));
    form->AddChild(pano);
    pano->SetBounds({0, 0, 400, 300});
    pano->SetBackColor(gfx::Rgb(0, 0, 0));
    driver.Pump();

    OpenAndWait(driver, *pano, [&] {
        pano->SetFile(files.with_hot_spots.string());
        AnswerWhileTheReadIsHeld();
    });
    pano->RaiseOpenError();
    EXPECT_EQ(pano->MovieWidth(), files.layout.display_width);
    EXPECT_EQ(pano->MovieHeight(), files.layout.display_height);
    driver.Pump();
    EXPECT_NE(driver.PixelAt(20, 20) & 0xFFFFFF, gfx::Rgb(0, 0, 0)) << "the panorama is drawn";
}

// What goes wrong with a file, for each kind of medium.
enum class Fault { Missing, Damaged, FailsHalfWay, ThrowsHalfWay };
struct FaultCase {
    Fault fault;
    const char* name;
};
constexpr FaultCase kFaults[] = {
    {Fault::Missing, "missing"},
    {Fault::Damaged, "damaged"},
    {Fault::FailsHalfWay, "fails half-way"},
    {Fault::ThrowsHalfWay, "throws half-way"},
};
bool HalfRead(Fault f) { return f == Fault::FailsHalfWay || f == Fault::ThrowsHalfWay; }

struct Faulty {
    std::string path;
    detail::ReaderOpener opener;
};

struct LetturaMediaFaultTest : LetturaMediaTest {
    // The file `good` turned into the fault's case.
    Faulty Make(Fault fault, const std::vector<std::uint8_t>& good, const std::string& name) {
        switch (fault) {
            case Fault::Missing: return {Path("nessuno-" + name), SlowOpener(log, 4096, 1ms)};
            case Fault::Damaged: {
                auto bad = Noise(good.size(), 3);
                return {WriteBytes(dir.Path() / name, bad).string(), SlowOpener(log, 4096, 1ms)};
            }
            case Fault::FailsHalfWay:
            case Fault::ThrowsHalfWay:
                return {WriteBytes(dir.Path() / name, good).string(),
                        SlowOpener(log, 4096, 1ms, static_cast<std::int64_t>(good.size() / 2),
                                   fault == Fault::ThrowsHalfWay ? Failure::Throws : Failure::Answers)};
        }
        return {};
    }
};

TEST_F(LetturaMediaFaultTest, ASoundThatCannotBeReadIsRefusedOrEndsOnce) {
    const auto tone = LongTone(2);
    std::vector<VbError> reported;
    forms::SetEscapedErrorHandler([&](const std::exception& e) {
        if (const auto* error = dynamic_cast<const VbError*>(&e)) reported.push_back(*error);
    });
    for (const auto& c : kFaults) {
        SCOPED_TRACE(c.name);
        reported.clear();
        const Faulty file = Make(c.fault, tone, "tono.mp3");
        auto sound = detail::MakeSoundPlayerOver(file.opener);
        form->AddChild(sound);
        int ended = 0;
        std::int32_t last_frame = -1;
        sound->ThreadEnded = [&] { ++ended; };
        sound->ActFrame = [&](std::int32_t frame) { last_frame = frame; };
        const int answer = OpenSound(driver, *sound, file.path);
        if (!HalfRead(c.fault)) {
            EXPECT_EQ(answer, SoundPlayer::kNotDecoded);
            EXPECT_EQ(sound->Length(), 0);
            EXPECT_EQ(sound->Play(), SoundPlayer::kNotOpen);
        } else {
            // The first half plays, and the sound ends where the drive failed: its last
            // frame is the last one read.
            ASSERT_EQ(answer, SoundPlayer::kOpened);
            ASSERT_EQ(sound->Play(), SoundPlayer::kOpened);
            for (int step = 0; step < 400 && ended == 0; ++step) driver.AdvanceClock(100);
            const std::size_t half = FramesOf({tone.begin(), tone.begin() + tone.size() / 2});
            EXPECT_NEAR(last_frame, static_cast<double>(half), 2.0);
        }
        for (int step = 0; step < 10; ++step) driver.AdvanceClock(100);
        EXPECT_EQ(ended, HalfRead(c.fault) ? 1 : 0);
        // A file refused at the open is told by the answer; one that fails while it
        // plays, by one damaged-medium error.
        if (HalfRead(c.fault)) {
            ASSERT_EQ(reported.size(), 1u);
            EXPECT_EQ(reported[0].number, detail::kDamagedMedium);
            EXPECT_EQ(reported[0].source, "Mp3Play");
            EXPECT_NE(reported[0].description.find("sound"), std::string::npos) << reported[0].description;
        } else {
            EXPECT_TRUE(reported.empty());
        }
        form->RemoveChild(*sound);
    }
}

// Holds the first reading thread whose sound read ends once the test armed it, where
// the decoder waiting for the frames already sees the end and the failure is still to be
// told, until the test opens it (or for kLongestWait).
class ReadEndGate {
public:
    void Arm() {
        std::lock_guard lock(m_mutex);
        m_armed = true;
        m_taken = m_open = false;
    }
    void Open() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    bool WaitHeld() {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kLongestWait, [this] { return m_taken; });
    }
    void Before() {
        std::unique_lock lock(m_mutex);
        if (!m_armed || m_taken || m_open) return;
        m_taken = true;
        m_changed.notify_all();
        m_changed.wait_for(lock, kLongestWait, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_armed = false, m_taken = false, m_open = false;
};

ReadEndGate& TheReadEndGate() {
    static ReadEndGate gate;
    return gate;
}

// What becomes of the engine once its sound ended, while its read has not told its failure.
enum class AfterTheEnd { Kept, LetGo };
constexpr struct {
    AfterTheEnd after;
    const char* name;
} kAfterTheEnd[] = {{AfterTheEnd::Kept, "kept"}, {AfterTheEnd::LetGo, "let go"}};

TEST_F(LetturaMediaFaultTest, ASoundThatEndsBeforeItsReadToldTheFailureIsReportedOnce) {
    const auto tone = LongTone(2);
    constexpr std::size_t kMost = 4096;
    // The drive fails from this read on, and holds it until the open answered.
    const int failing_read = static_cast<int>(tone.size() / 2 / kMost);
    ASSERT_GT(FramesOf({tone.begin(), tone.begin() + failing_read * kMost}), 2 * detail::MpegAudioRead::kHeadFrames);
    const auto path = WriteBytes(dir.Path() / "tono.mp3", tone).string();
    std::vector<VbError> reported;
    forms::SetEscapedErrorHandler([&](const std::exception& e) {
        if (const auto* error = dynamic_cast<const VbError*>(&e)) reported.push_back(*error);
    });
    detail::SetReadEndObserver([] { TheReadEndGate().Before(); });
    struct GateGone {
        ~GateGone() {
            detail::SetReadEndObserver(nullptr);
            TheReadEndGate().Open();
        }
    } gate_gone;
    for (const auto& c : kAfterTheEnd) {
        SCOPED_TRACE(c.name);
        reported.clear();
        TheReadEndGate().Arm();
        auto stall = std::make_shared<Stall>(failing_read);
        auto sound = detail::MakeSoundPlayerOver(
            SlowOpener(log, kMost, 0ms, static_cast<std::int64_t>(failing_read * kMost), Failure::Answers, stall));
        form->AddChild(sound);
        int ended = 0;
        sound->ThreadEnded = [&] { ++ended; };
        // The open answered before the read failed: the failure is the sound's to report.
        ASSERT_EQ(OpenSound(driver, *sound, path), SoundPlayer::kOpened);
        ASSERT_TRUE(stall->WaitStalled());
        ASSERT_EQ(sound->Play(), SoundPlayer::kOpened);
        stall->Release();
        ASSERT_TRUE(TheReadEndGate().WaitHeld()) << "the read did not end";
        // The sound plays to where the read failed, its read still to tell the failure.
        for (int step = 0; step < 400 && ended == 0; ++step) driver.AdvanceClock(100);
        ASSERT_EQ(ended, 1);
        driver.AdvanceClock(100);
        EXPECT_EQ(reported.size(), 1u) << "the end came without the report";
        if (c.after == AfterTheEnd::LetGo) {
            form->RemoveChild(*sound);
            sound.reset();
        }
        TheReadEndGate().Open();
        ASSERT_TRUE(detail::WaitForLoneThreads(kLongestWait)) << "the read did not end";
        driver.AdvanceClock(100);
        ASSERT_EQ(reported.size(), 1u) << "one damaged sound, one report";
        EXPECT_EQ(reported[0].number, detail::kDamagedMedium);
        EXPECT_EQ(reported[0].source, "Mp3Play");
        EXPECT_NE(reported[0].description.find("sound"), std::string::npos) << reported[0].description;
        if (sound) form->RemoveChild(*sound);
    }
}

// The decoding workers of the test below: a decoding fails at its kFailingPacket-th packet,
// as one that runs out of memory does; its thread is then held where its stream has ended
// and its failure is still to be posted, until the sound's end lets the worker go.
constexpr int kFailingPacket = 3;
std::atomic<int> g_packets_decoded{0};

void FailingDecoding(detail::WorkerStep step, const SoundStream& stream) {
    if (step == detail::WorkerStep::Packet) {
        if (++g_packets_decoded == kFailingPacket) throw std::bad_alloc();
        return;
    }
    PollUntil([&stream] { return stream.Aborted(); });
}

struct LetturaMediaDecodificaTest : LetturaMediaFaultTest {
    std::vector<VbError> reported;
    std::function<void()> put_away;  // lets go of what a row kept

    void SetUp() override {
        LetturaMediaFaultTest::SetUp();
        forms::SetEscapedErrorHandler([this](const std::exception& e) {
            if (const auto* error = dynamic_cast<const VbError*>(&e)) reported.push_back(*error);
        });
        detail::SetWorkerObserver(FailingDecoding);
    }
    void TearDown() override {
        detail::SetWorkerObserver(nullptr);
        LetturaMediaFaultTest::TearDown();
    }

    // A pass of the program's own loop, `ms` after the last: what the pass unloaded is freed
    // before the next one.
    void Pass(int ms = 100) {
        forms::Application::Get().Sleep(ms);
        driver.Pump();
    }

    // The sound engine plays a file to where its decoding fails; the handler of its end
    // unloads it, or not.
    void PlayTheSoundEngine(AfterTheEnd after) {
        const auto tone = LongTone(1);
        ASSERT_GT(FramesOf(tone), 2u * kFailingPacket);
        const auto path = WriteBytes(dir.Path() / "tono.mp3", tone).string();
        auto sound = detail::MakeSoundPlayerOver(SlowOpener(log, 4096, 0ms));
        form->AddChild(sound);
        int ended = 0;
        sound->ThreadEnded = [&] {
            ++ended;
            if (after == AfterTheEnd::LetGo) {
                form->RemoveChild(*sound);
                forms::Application::Get().ReleaseControl(std::exchange(sound, nullptr));
            }
        };
        ASSERT_EQ(OpenSound(driver, *sound, path), SoundPlayer::kOpened);
        ASSERT_EQ(sound->Play(), SoundPlayer::kOpened);
        for (int pass = 0; pass < 400 && ended == 0; ++pass) Pass();
        ASSERT_EQ(ended, 1);
        put_away = [this, sound] {
            if (!sound) return;
            sound->ThreadEnded = nullptr;
            form->RemoveChild(*sound);
        };
    }

    // A Flash movie's event sound plays to where its decoding fails; the engine's sounds
    // are let go once its end was heard, or not.
    void PlayAFlashSound(AfterTheEnd after) {
        SwfWriter w(100, 100, 12);
        w.ToneSound(1, 440, 2);
        w.ShowFrame();
        const auto bytes = w.Bytes();
        NullReporter reporter;
        auto sounds = std::make_shared<SwfSounds>(ReadSwf(bytes.data(), bytes.size(), reporter));
        ASSERT_EQ(sounds->EventSounds(), 1u);
        SwfSoundStart start;
        start.id = 1;
        start.token = 1;
        sounds->Update({start}, {}, true);
        std::vector<std::pair<int, bool>> ended;
        for (int pass = 0; pass < 400 && ended.empty(); ++pass) {
            Pass();
            sounds->VoicesPlaying();
            ended = sounds->TakeEnded();
        }
        ASSERT_EQ(ended.size(), 1u);
        if (after == AfterTheEnd::LetGo) sounds.reset();
        put_away = [sounds] {};
    }
};

// Each engine lets its worker go at the sound's end, after the worker ended the stream and
// before it posted the failure: the report must not wait for that post, which finds the
// engine gone when the end's handler let it go.
TEST_F(LetturaMediaDecodificaTest, ASoundWhoseDecodingFailsIsReportedOnceByItsEnd) {
    constexpr struct {
        void (LetturaMediaDecodificaTest::*play)(AfterTheEnd);
        const char* engine;
    } kEngines[] = {{&LetturaMediaDecodificaTest::PlayTheSoundEngine, "Mp3Play"},
                    {&LetturaMediaDecodificaTest::PlayAFlashSound, "ShockwaveFlash"}};
    for (const auto& e : kEngines) {
        for (const auto& c : kAfterTheEnd) {
            SCOPED_TRACE(std::string(e.engine) + ", " + c.name);
            reported.clear();
            g_packets_decoded = 0;
            ASSERT_NO_FATAL_FAILURE((this->*e.play)(c.after));
            // The report follows the end at once, and only once.
            Pass();
            EXPECT_EQ(reported.size(), 1u) << "the end came without the report";
            for (int pass = 0; pass < 3; ++pass) Pass();
            ASSERT_EQ(reported.size(), 1u) << "one damaged sound, one report";
            EXPECT_EQ(reported[0].number, detail::kDamagedMedium);
            EXPECT_EQ(reported[0].source, e.engine);
            EXPECT_EQ(reported[0].description, "Invalid file format: sound (std::bad_alloc)");
            std::exchange(put_away, nullptr)();
        }
    }
}

TEST_F(LetturaMediaFaultTest, AFlashMovieThatCannotBeReadShowsNothing) {
    const auto movie = LargeMovie();
    for (const auto& c : kFaults) {
        SCOPED_TRACE(c.name);
        const Faulty file = Make(c.fault, movie, "film.swf");
        auto flash = detail::MakeFlashPlayerOver(file.opener);
        std::vector<int> ready;
        flash->OnReadyStateChange = [&](int state) { ready.push_back(state); };
        form->AddChild(flash);
        flash->SetBounds({0, 0, 400, 300});
        flash->SetBackColor(gfx::Rgb(0, 255, 0));
        LoadMovie(driver, *flash, file.path);
        driver.Pump();
        // Never half a movie: a read that failed gives none.
        EXPECT_EQ(flash->TotalFrames(), 0);
        EXPECT_EQ(ready, std::vector<int>{FlashPlayer::kReadyStateComplete});
        EXPECT_EQ(driver.PixelAt(100, 100) & 0xFFFFFF, gfx::Rgb(0, 255, 0));
        form->RemoveChild(*flash);
    }
}

TEST_F(LetturaMediaFaultTest, APanoramaThatCannotBeReadRaisesOnce) {
    const auto movie = ReadBytes(PanoramaFiles::Get().with_hot_spots);
    const struct {
        Fault fault;
        int number;
        const char* why;
    } expected[] = {
        {Fault::Missing, vberr::kFileNotFound, "File not found"},
        {Fault::Damaged, PanoramaPlayer::kBadMovie, "Invalid file format"},
        {Fault::FailsHalfWay, PanoramaPlayer::kBadMovie, "a file that cannot be read"},
        {Fault::ThrowsHalfWay, PanoramaPlayer::kBadMovie, "a file that cannot be read"},
    };
    for (const auto& c : expected) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        const Faulty file = Make(c.fault, movie, "pano.mov");
        auto pano = detail::MakePanoramaPlayerOver(file.opener);
        form->AddChild(pano);
        std::string description;
        EXPECT_EQ(vek::test::ErrorOf([&] { OpenPanorama(driver, *pano, file.path); }, &description), c.number);
        EXPECT_NE(description.find(c.why), std::string::npos) << description;
        EXPECT_EQ(pano->MovieWidth(), 0);
        // Reported by the one call: closing it raises nothing more.
        EXPECT_EQ(vek::test::ErrorOf([&] { pano->SetFile(""); }), 0);
        form->RemoveChild(*pano);
    }
}

TEST_F(LetturaMediaTest, AnotherMovieAskedForDuringTheReadTakesThePlace) {
    const auto large = WriteBytes(dir.Path() / "grande.swf", LargeMovie());
    SwfWriter small(400, 300, 12);
    small.Background(0x00FF00);
    for (int i = 0; i < 5; ++i) small.ShowFrame();
    const auto other = WriteBytes(dir.Path() / "piccolo.swf", small.Bytes());
    auto flash = detail::MakeFlashPlayerOver(SlowOpener(log, 4096, 5ms));
    std::vector<int> ready;
    flash->OnReadyStateChange = [&](int state) { ready.push_back(state); };
    form->AddChild(flash);
    flash->SetBounds({0, 0, 400, 300});
    // A handler run while the large movie is read asks for the small one: one load ends.
    forms::Application::Get().Post([&] { flash->SetMovie(other.string()); });
    LoadMovie(driver, *flash, large.string());
    driver.Pump();
    EXPECT_EQ(flash->Movie(), other.string());
    EXPECT_EQ(flash->TotalFrames(), 5);
    EXPECT_EQ(ready, std::vector<int>{FlashPlayer::kReadyStateComplete});
    EXPECT_EQ(driver.PixelAt(100, 100) & 0xFFFFFF, gfx::Rgb(0, 255, 0));
    // The large movie's read was given up, not finished.
    EXPECT_LT(log.given.load(), static_cast<std::int64_t>(std::filesystem::file_size(large) / 2));
}

// Each engine's open given up, with the drive still reading, by a close or by the engine's
// end: the read stops, and nothing of it comes after, once its thread has ended.
TEST_F(LetturaMediaTest, AnOpenClosedOrLetGoDuringItsReadStopsTheReadAndTellsNothing) {
    const auto& files = PanoramaFiles::Get();
    const auto movie = WriteBytes(dir.Path() / "grande.swf", LargeMovie());
    const auto tone = WriteBytes(dir.Path() / "tono.mp3", LongTone(1));
    for (const bool let_go : {false, true}) {
        SCOPED_TRACE(let_go ? "let go" : "closed");
        // Each drive stalls on its second read, until the test lets it go.
        auto stall = std::make_shared<Stall>(1, kLongestWait, Stall::Holds::Every);
        auto sound = detail::MakeSoundPlayerOver(StallingOpener(log, stall, 64));
        auto flash = detail::MakeFlashPlayerOver(StallingOpener(log, stall, 512));
        auto pano = detail::MakePanoramaPlayerOver(StallingOpener(log, stall, 512));
        int ends = 0;
        sound->OpenEnded = [&](int) { ++ends; };
        flash->OpenEnded = [&] { ++ends; };
        pano->OpenEnded = [&] { ++ends; };
        std::vector<int> ready;
        flash->OnReadyStateChange = [&](int state) { ready.push_back(state); };
        for (const std::shared_ptr<forms::Control>& engine : {std::shared_ptr<forms::Control>(sound), std::shared_ptr<forms::Control>(flash),
                                                            std::shared_ptr<forms::Control>(pano)})
            form->AddChild(engine);
        const std::weak_ptr<forms::Control> watched[] = {sound, flash, pano};
        log.reads = 0;
        EXPECT_EQ(sound->Open(tone.string(), ""), SoundPlayer::kOpening);
        flash->SetMovie(movie.string());
        pano->SetFile(files.with_hot_spots.string());
        ASSERT_TRUE(stall->WaitHeld(3));
        driver.Pump();
        if (let_go) {
            form->RemoveChild(*sound);
            form->RemoveChild(*flash);
            form->RemoveChild(*pano);
            sound.reset();
            flash.reset();
            pano.reset();
            for (const auto& w : watched) EXPECT_TRUE(w.expired());
        } else {
            sound->Close();
            flash->SetMovie("");
            pano->SetFile("");
            EXPECT_FALSE(sound->Opening() || flash->Opening() || pano->Opening());
        }
        EXPECT_EQ(OpensUnderWay(), 0);
        // The reads were given up, not finished: each thread ends after the read it was in.
        stall->Release();
        EXPECT_TRUE(detail::WaitForLoneThreads(kLongestWait));
        EXPECT_EQ(log.reads.load(), 6);
        driver.AdvanceClock(100);
        EXPECT_EQ(ends, 0);
        EXPECT_TRUE(ready.empty());
        if (!let_go) {
            EXPECT_EQ(sound->Length(), 0);
            EXPECT_EQ(sound->Play(), SoundPlayer::kNotOpen);
            EXPECT_EQ(flash->TotalFrames(), 0);
            EXPECT_EQ(pano->File(), "");
            EXPECT_EQ(pano->MovieWidth(), 0);
            EXPECT_EQ(vek::test::ErrorOf([&] { pano->RaiseOpenError(); }), 0);
            form->RemoveChild(*sound);
            form->RemoveChild(*flash);
            form->RemoveChild(*pano);
        }
    }
}

// The frame index finds the same frames whatever pieces the file comes in, with a tag
// before them and rubbish between them.
TEST(MpegFrameIndexTest, ReadInPiecesFindsTheFramesItFindsWhole) {
    auto bytes = ReadBytes(SampleTone());
    ASSERT_GT(bytes.size(), 10000u);
    std::vector<std::uint8_t> tag = {'I', 'D', '3', 3, 0, 0, 0, 0, 1, 0};  // 128 bytes follow
    tag.resize(10 + 128, 0xFF);
    bytes.insert(bytes.begin(), tag.begin(), tag.end());
    const auto junk = Noise(300, 5);
    bytes.insert(bytes.begin() + 5000, junk.begin(), junk.end());
    bytes.insert(bytes.end(), {'T', 'A', 'G', 'x', 'y'});
    auto whole = IndexMpegAudio(std::make_shared<const std::vector<std::uint8_t>>(bytes), 0, bytes.size());
    ASSERT_TRUE(whole);
    for (const std::size_t piece : {1u, 3u, 100u, 209u, 4096u}) {
        SCOPED_TRACE(piece);
        detail::MpegFrameIndex index;
        std::vector<SoundSource::Packet> packets;
        for (std::size_t filled = 0; filled < bytes.size();) {
            filled = std::min(bytes.size(), filled + piece);
            index.Take(bytes.data(), filled, false, packets, kSoundMaxPackets);
        }
        index.Take(bytes.data(), bytes.size(), true, packets, kSoundMaxPackets);
        ASSERT_EQ(packets.size(), whole->packets.size());
        for (std::size_t i = 0; i < packets.size(); ++i) {
            ASSERT_EQ(packets[i].offset, whole->packets[i].offset) << i;
            ASSERT_EQ(packets[i].size, whole->packets[i].size) << i;
        }
    }
}

// What the first frame says a file holds: the stated count when it has a Xing or Info
// header, else what its bit rate gives for the file's bytes.
TEST(MpegFrameIndexTest, TheEstimateTakesAStatedCountOrTheBitRate) {
    // MPEG 1 layer III, 128 kbit/s at 44100 Hz, stereo: 417 bytes a frame, 32 bytes of
    // side information.
    std::vector<std::uint8_t> frame(417, 0);
    frame[0] = 0xFF, frame[1] = 0xFB, frame[2] = 0x90, frame[3] = 0x00;
    const auto header = detail::ReadMpegHeader(frame.data(), frame.size());
    ASSERT_TRUE(header);
    // 1152 samples at 128 kbit/s and 44100 Hz: 417.96 bytes a frame on average.
    EXPECT_EQ(detail::EstimatedMpegFrames(frame.data(), frame.size(), 0, *header, 417959), 1000u);
    EXPECT_EQ(detail::EstimatedMpegFrames(frame.data(), frame.size(), 100, *header, 100 + 4180), 10u);
    for (const char* name : {"Xing", "Info"}) {
        auto stated = frame;
        std::copy(name, name + 4, stated.begin() + 36);
        stated[43] = 1;             // the frame count is there
        stated[46] = 0x12, stated[47] = 0x34;  // 0x1234 frames
        EXPECT_EQ(detail::EstimatedMpegFrames(stated.data(), stated.size(), 0, *header, 417959), 0x1234u) << name;
    }
}

}  // namespace
}  // namespace vek::player::test
