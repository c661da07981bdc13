// Exceptions that escape where no step of the program catches them: the painting of a
// window, a click handled while the program waits for a disc, the threads that decode
// video and sound, and the program's entry point. Each is reported through the error
// reporter, and what was going on goes on (or the program ends after the report).
#include "common/ErroreSfuggito.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

#include "Attese.h"
#include "HeadlessDriver.h"
#include "common/ErrorReporter.h"
#include "platform/base/VbError.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/forms/EscapedErrors.h"
#include "platform/forms/Form.h"
#include "platform/player/SoundOut.h"
#include "platform/player/VideoPlayer.h"
#include "platform/player/detail/SoundDecoder.h"
#include "platform/player/video/detail/AvSoundFeed.h"
#include "platform/player/video/detail/AvVideoEngine.h"
#include "player/OpenWait.h"
#include "player/video/ScriptedVideoSource.h"
#include "startup/CCDRom.h"
#include "startup/StartupFixture.h"

namespace vek {
namespace {

using namespace std::chrono_literals;

// Every test reports through the program's own handler, and the scripted user answers
// "Ignora l'errore" to each report.
class ErroriSfuggitiTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        forms::SetEscapedErrorHandler(SegnalaErroreSfuggito);
        for (int i = 0; i < 4; ++i) user.Answer(forms::vbIgnore);
    }
    void TearDown() override {
        forms::SetEscapedErrorHandler({});
        StartupFixture::TearDown();
    }

    std::vector<std::string> Reports() const {
        std::vector<std::string> texts;
        for (const auto& s : user.showings) texts.push_back(s.richiesta.messaggio);
        return texts;
    }
    // Runs the loop until a report was shown: the failing thread posts it on its own time.
    void PumpUntilReported(testsupport::HeadlessDriver& driver) {
        ASSERT_TRUE(test::PompaFinche(driver, [this] { return !user.showings.empty(); })) << "nothing was reported";
    }
};

// The dialog text of a report, up to its question.
std::string Dialog(std::string_view routine, int number, std::string_view description) {
    return TestoDialogoErrore(routine, number, description);
}

// ---- painting ----

// A control whose painting fails the first time it is asked.
class DisegnoCheFallisce : public forms::Control {
public:
    DisegnoCheFallisce() : Control("DisegnoCheFallisce") {}
    int painted = 0;
    void PaintEvent(gfx::Dc& dc) override {
        if (++painted == 1) throw std::runtime_error("disegno");
        dc.FillRect({0, 0, Bounds().Width(), Bounds().Height()}, gfx::Rgb(0, 0, 255));
    }
};

TEST_F(ErroriSfuggitiTest, APaintThatFailsIsReportedOnceAndTheOtherWindowsStillPaint) {
    testsupport::HeadlessDriver driver;
    auto sotto = std::make_shared<forms::Form>("FrmSotto");
    sotto->Load();
    sotto->SetBounds({0, 0, 200, 200});
    auto guasto = std::make_shared<DisegnoCheFallisce>();
    sotto->AddChild(guasto);
    guasto->SetBounds({10, 10, 50, 50});
    sotto->Show();
    auto sopra = std::make_shared<forms::Form>("FrmSopra");
    sopra->Load();
    sopra->SetBounds({300, 0, 400, 100});
    sopra->SetBackColor(gfx::Rgb(0, 200, 0));
    sopra->Show();
    std::vector<std::string> dopo;
    forms::Application::Get().Post([&] { dopo.push_back("posted"); });
    driver.Pump();
    EXPECT_EQ(Reports(), std::vector<std::string>{Dialog("Vek2002", 51, "Errore imprevisto: disegno")});
    EXPECT_EQ(driver.PixelAt(350, 50), (gfx::Rgb(0, 200, 0))) << "the window above was painted all the same";
    EXPECT_EQ(dopo, std::vector<std::string>{"posted"});
    // The window that failed paints again when asked to.
    guasto->Invalidate();
    driver.Pump();
    EXPECT_EQ(guasto->painted, 2);
    EXPECT_EQ(driver.PixelAt(20, 20), (gfx::Rgb(0, 0, 255)));
    EXPECT_EQ(user.showings.size(), 1u);
}

// A control whose painting fails every time, and asks to be painted again each time, as an
// animation does.
class DisegnoSempreGuasto : public forms::Control {
public:
    DisegnoSempreGuasto() : Control("DisegnoSempreGuasto") {}
    int painted = 0;
    void PaintEvent(gfx::Dc&) override {
        ++painted;
        Invalidate();
        throw std::runtime_error("disegno");
    }
};

// Its window's failure is reported once while it stays loaded, however often it paints;
// loaded again, it is reported again once. The other windows paint all along.
TEST_F(ErroriSfuggitiTest, AWindowWhosePaintAlwaysFailsIsReportedOnceALoad) {
    testsupport::HeadlessDriver driver;
    auto guasta = std::make_shared<forms::Form>("FrmGuasta");
    auto guasto = std::make_shared<DisegnoSempreGuasto>();
    auto carica = [&] {
        guasta->Load();
        guasta->SetBounds({0, 0, 200, 200});
        guasta->AddChild(guasto);
        guasto->SetBounds({10, 10, 50, 50});
        guasta->Show();
    };
    carica();
    auto sopra = std::make_shared<forms::Form>("FrmSopra");
    sopra->Load();
    sopra->SetBounds({300, 0, 400, 100});
    sopra->Show();
    for (int i = 0; i < 5; ++i) {
        sopra->SetBackColor(i % 2 ? gfx::Rgb(0, 200, 0) : gfx::Rgb(200, 0, 0));
        driver.Pump();
        EXPECT_EQ(driver.PixelAt(350, 50), (i % 2 ? gfx::Rgb(0, 200, 0) : gfx::Rgb(200, 0, 0)));
    }
    EXPECT_GE(guasto->painted, 5) << "it is asked to paint again";
    EXPECT_EQ(Reports(), std::vector<std::string>{Dialog("Vek2002", 51, "Errore imprevisto: disegno")});

    guasta->Unload();
    driver.Pump();
    carica();
    for (int i = 0; i < 3; ++i) driver.Pump();
    EXPECT_EQ(user.showings.size(), 2u) << "once more for the new load";
}

// ---- the wait for a disc ----

// A screen whose input comes only while the program waits for it, as a real display's
// does when the user clicks during a wait.
class SchermoInAttesa : public display::HeadlessBackend {
public:
    SchermoInAttesa() : HeadlessBackend({1024, 768}) {}
    bool IsHeadless() const override { return false; }
    std::optional<display::InputEvent> WaitEvent(int) override {
        if (m_attesa.empty()) return std::nullopt;
        display::InputEvent e = m_attesa.front();
        m_attesa.pop_front();
        return e;
    }
    void Arriva(display::InputEvent e) { m_attesa.push_back(e); }

private:
    std::deque<display::InputEvent> m_attesa;
};

TEST_F(ErroriSfuggitiTest, AnInputThatFailsWhileTheProgramWaitsForADiscIsReportedAndTheWaitGoesOn) {
    auto schermo = std::make_unique<SchermoInAttesa>();
    SchermoInAttesa& input = *schermo;
    forms::Application::Initialize(std::move(schermo), std::make_unique<forms::RealClock>());
    forms::SetEscapedErrorHandler(SegnalaErroreSfuggito);  // a new application starts without one
    WriteSettings("C=Install,fixed\n", "");
    SetAttesaTraScansioni({});  // the program's own wait
    auto cd = std::make_shared<CCDRom>();
    int chiusure = 0;
    forms::Application::Get().SetCloseHandler([&] {
        if (++chiusure == 1) throw std::runtime_error("chiusura");
        cd->Annulla();
    });
    display::InputEvent chiudi;
    chiudi.type = display::InputEvent::Type::Quit;
    input.Arriva(chiudi);
    input.Arriva(chiudi);
    EXPECT_EQ(cd->InserisciCD({3}), EsitoInserisciCD::Annullato);
    EXPECT_EQ(chiusure, 2) << "the wait took the input that came after the failure";
    EXPECT_EQ(Reports(), std::vector<std::string>{Dialog("Vek2002", 51, "Errore imprevisto: chiusura")});
    forms::Application::Shutdown();
}

// ---- the decoding threads ----

// Frames every 100 ms, the fourth of which cannot be held in memory.
class SorgenteSenzaMemoria : public player::detail::test::ScriptedSource {
public:
    SorgenteSenzaMemoria() : ScriptedSource(3000) {}
    std::optional<player::detail::VideoFrame> NextFrame() override {
        if (++chiesti == 4) throw std::bad_alloc();
        return ScriptedSource::NextFrame();
    }
    int chiesti = 0;
};

TEST_F(ErroriSfuggitiTest, AVideoWhoseDecodingThrowsEndsAsDamagedReportedOnce) {
    testsupport::HeadlessDriver driver{{640, 480}};
    auto form = std::make_shared<forms::Form>("FrmFilmato");
    form->Load();
    auto video = player::detail::MakeVideoPlayerOver(
        [](const std::string&, player::detail::StopFlag) { return std::make_unique<SorgenteSenzaMemoria>(); });
    form->AddChild(video);
    video->SetBounds({0, 0, 320, 240});
    int segnali = 0;
    video->Signal = [&] { ++segnali; };
    form->Show();
    player::test::OpenVideo(driver, *video, "guasto.avi");
    EXPECT_EQ(video->Length(), 3000);
    video->SetCommand(player::VideoPlayer::kPlay);
    driver.AdvanceClock(250);
    PumpUntilReported(driver);
    // The damaged video was closed as it was reported, its worker let go of its callbacks:
    // whatever else it reported is posted already.
    driver.Pump();
    EXPECT_EQ(Reports(), std::vector<std::string>{Dialog("FXVid", 321, "Invalid file format: guasto.avi (std::bad_alloc)")});
    EXPECT_EQ(video->Length(), 0) << "the damaged video is closed";
    EXPECT_FALSE(video->Playing());
    EXPECT_GT(segnali, 0);
    // Its commands do nothing now, and nothing more is reported.
    video->SetCommand(player::VideoPlayer::kPlay);
    driver.AdvanceClock(1000);
    EXPECT_EQ(user.showings.size(), 1u);
}

// A packet whose length (in frames) is past what a buffer can hold: the decoder's silence
// for it cannot be made. Any exception of the decoding does as this one.
constexpr std::int64_t kLunghezzaImpossibile = -1;

// Whether the engine that plays a failing sound is still there when its report comes:
// an engine gone (its window closed) shows nothing.
struct Presenza {
    bool there;
    const char* what;
};
constexpr Presenza kPresenze[] = {{true, "its engine still there"}, {false, "its engine gone"}};

// Pumps until the posted report has asked whether its engine is still there.
void PumpUntilAsked(testsupport::HeadlessDriver& driver, const std::atomic<bool>& asked) {
    ASSERT_TRUE(test::PompaFinche(driver, [&asked] { return asked.load(); })) << "the report never asked";
}

TEST_F(ErroriSfuggitiTest, AVideosSoundWhoseDecodingThrowsEndsItsSoundAndIsReportedOnce) {
    testsupport::HeadlessDriver driver;
    for (const Presenza& p : kPresenze) {
        SCOPED_TRACE(p.what);
        user.showings.clear();
        AVCodecParameters* parametri = avcodec_parameters_alloc();
        ASSERT_NE(parametri, nullptr);
        parametri->codec_type = AVMEDIA_TYPE_AUDIO;
        parametri->codec_id = AV_CODEC_ID_PCM_S16LE;
        parametri->sample_rate = 44100;
        av_channel_layout_default(&parametri->ch_layout, 2);
        auto feed = std::make_shared<player::detail::AvSoundFeed>(*parametri);
        avcodec_parameters_free(&parametri);
        auto stream = std::make_shared<player::SoundStream>(player::kSoundRate);
        std::atomic<bool> asked{false};
        {
            player::detail::AvSoundFeedDecoder decoder(feed, stream, 0, [&asked, there = p.there] {
                asked = true;
                return there;
            });
            feed->Follow();
            player::detail::AvSoundFeed::Packet packet;
            packet.bytes = {0x01};  // half a sample: it does not decode
            packet.at = 0;
            packet.length = kLunghezzaImpossibile;
            feed->Push(packet);
            PumpUntilAsked(driver, asked);
        }
        driver.Pump();  // whatever else the ended thread posted
        EXPECT_TRUE(asked);
        if (p.there) {
            EXPECT_EQ(Reports(), std::vector<std::string>{Dialog("FXVid", 321,
                                                                 "Invalid file format: the video's sound (cannot create "
                                                                 "std::vector larger than max_size())")});
        } else {
            EXPECT_TRUE(user.showings.empty());
        }
        EXPECT_TRUE(stream->Drained()) << "the sound ended where the decoding failed";
    }
}

TEST_F(ErroriSfuggitiTest, ASoundWhoseDecodingThrowsEndsAndIsReportedOnceUnderItsEngine) {
    testsupport::HeadlessDriver driver;
    // MPEG audio that does not decode, whose packets claim a length no buffer holds.
    auto source = std::make_shared<player::SoundSource>();
    source->codec = player::SoundSource::Codec::Mpeg3;
    source->rate = 44100;
    source->channels = 2;
    source->samples_per_packet = static_cast<int>(kLunghezzaImpossibile);
    source->bytes = player::FirstByteOf(std::make_shared<const std::vector<std::uint8_t>>(64, 0));
    source->packets = {{0, 64}};
    struct Case {
        const char* engine;
    };
    for (const Case c : {Case{"Mp3Play"}, Case{"ShockwaveFlash"}}) {
        SCOPED_TRACE(c.engine);
        user.showings.clear();
        auto stream = std::make_shared<player::SoundStream>(player::kSoundRate);
        {
            player::SoundWorker worker(source, stream, 0, 1, c.engine);
            PumpUntilReported(driver);
        }
        driver.Pump();  // whatever else the ended thread posted
        EXPECT_EQ(Reports(), std::vector<std::string>{Dialog(
                                 c.engine, 321, "Invalid file format: sound (cannot create std::vector larger than max_size())")});
        EXPECT_TRUE(stream->Drained());
    }
    // The same failure once its engine has gone: nothing is shown.
    user.showings.clear();
    auto stream = std::make_shared<player::SoundStream>(player::kSoundRate);
    std::atomic<bool> asked{false};
    {
        player::SoundWorker worker(source, stream, 0, 1, "Mp3Play", [&asked] {
            asked = true;
            return false;
        });
        PumpUntilAsked(driver, asked);
    }
    driver.Pump();  // whatever else the ended thread posted
    EXPECT_TRUE(asked);
    EXPECT_TRUE(user.showings.empty());
    EXPECT_TRUE(stream->Drained());
}

// ---- the entry point ----

struct Finale {
    const char* what;
    std::function<std::exception_ptr()> errore;
    std::string log;     // the report's line in the log
    std::string salida;  // the line on the standard error
};

const Finale kFinali[] = {
    {"a library's exception", [] { return std::make_exception_ptr(std::bad_alloc()); },
     "Routine: <Vek2002> - Errore: <51> - Errore imprevisto: std::bad_alloc",
     "vek2002: Errore imprevisto: std::bad_alloc (51)\n"},
    {"an error of the program's",
     [] { return std::make_exception_ptr(VbError(75, "CaricaLemma", "Path/File access error")); },
     "Routine: <CaricaLemma> - Errore: <75> - Path/File access error", "vek2002: Path/File access error (75)\n"},
    {"something that is no exception", [] { return std::make_exception_ptr(42); },
     "Routine: <Vek2002> - Errore: <51> - Errore imprevisto: eccezione sconosciuta",
     "vek2002: Errore imprevisto: eccezione sconosciuta (51)\n"},
};

TEST_F(ErroriSfuggitiTest, WhatEscapesTheProgramBeforeItsScreenIsLoggedAndEndsIt) {
    ASSERT_FALSE(forms::Application::IsInitialized());
    for (const Finale& f : kFinali) {
        SCOPED_TRACE(f.what);
        ::testing::internal::CaptureStderr();
        const int codice = SegnalaErroreFinale(f.errore());
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), f.salida);
        EXPECT_EQ(codice, kCodiceErroreFinale);
        EXPECT_NE(Log().find(f.log), std::string::npos) << Log();
    }
    EXPECT_TRUE(user.showings.empty()) << "no screen to ask on";
    EXPECT_FALSE(forms::Application::IsInitialized()) << "none was made to report";
}

TEST_F(ErroriSfuggitiTest, WhatEscapesTheProgramWhileItsScreenIsUpIsReportedAndLogged) {
    testsupport::HeadlessDriver driver;
    for (const Finale& f : kFinali) {
        SCOPED_TRACE(f.what);
        user.showings.clear();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(SegnalaErroreFinale(f.errore()), kCodiceErroreFinale);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), f.salida);
        EXPECT_EQ(user.showings.size(), 1u);
        EXPECT_NE(Log().find(f.log), std::string::npos) << Log();
    }
}

}  // namespace
}  // namespace vek
