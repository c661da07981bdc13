// The media control on the real engines and the real clock, each beside its floor measured
// in the same run: a 640x480 video from Refresh to its first frame on the screen (the video
// engine's own open and first frame: at the video's own size, and on the rectangle the
// control gives it), a 1024x768 JPEG picture from Refresh to the screen
// (gfx's decode of the file), and the switch from a playing video to a sound (the stop, the
// walk across the windows and the sound's opening).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "../NoisePicture.h"
#include "ProgramFixture.h"
#include "media/MediaZEL2001.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/gfx/Gfx.h"
#include "platform/player/VideoPlayer.h"
#include "platform/player/video/detail/AvVideoFile.h"
#include "sample/SampleEdition.h"

namespace {

using namespace vek;
namespace fs = std::filesystem;

constexpr int kTpp = 15;
constexpr int kLarghezza = 1024;
constexpr int kAltezza = 768;

fs::path Edizione() { return sample::SharedSampleEdition(VEK_BINARY_DIR); }
std::string Video640x480() { return (Edizione() / "CdImages" / "CD9" / "Dati" / "9_Sigla.avi").string(); }
std::string Suono() { return (Edizione() / "CdImages" / "CD7" / "Dati" / "Media" / "Audio" / "70702.MP3").string(); }

// A window filling the in-memory screen, on the real clock, with the program's scripted user.
struct Banco {
    Banco() {
        auto b = display::MakeHeadlessBackend({kLarghezza, kAltezza});
        schermo = b.get();
        forms::Application::Initialize(std::move(b), std::make_unique<forms::RealClock>());
        form = std::make_shared<forms::Form>("FrmBenchMedia");
        form->SetName("FrmBenchMedia");
        form->Load();
        form->SetBorderStyle(0);
        form->Move(0, 0, kLarghezza * kTpp, kAltezza * kTpp);
        form->SetBackColor(gfx::Rgb(0, 0, 0));  // what the samplers count as unpainted
        form->Show();
        forms::DoEvents();
    }
    ~Banco() {
        form->Unload();
        form.reset();
        forms::Application::Shutdown();
    }
    // Sampled points of the screen that are neither black nor `fondo`.
    int PuntiDipinti(gfx::Color fondo) const {
        const gfx::Bitmap& s = schermo->Front();
        int n = 0;
        for (int y = 10; y < kAltezza; y += 16)
            for (int x = 10; x < kLarghezza; x += 16) {
                const gfx::Color c = s.GetPixel(x, y) & 0xFFFFFF;
                if (c != gfx::Rgb(0, 0, 0) && c != (fondo & 0xFFFFFF)) ++n;
            }
        return n;
    }
    // Pumps until more than `soglia` points are painted, or two seconds pass.
    bool AttendiDipinto(gfx::Color fondo, int soglia) {
        const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < fine) {
            forms::DoEvents();
            if (PuntiDipinti(fondo) > soglia) return true;
        }
        return false;
    }
    // Pumps until at most `soglia` points are painted.
    void AttendiVuoto(gfx::Color fondo, int soglia) {
        const auto fine = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < fine && PuntiDipinti(fondo) > soglia) forms::DoEvents();
    }

    test::TestProgram programma;
    display::HeadlessBackend* schermo = nullptr;
    std::shared_ptr<forms::Form> form;
};

constexpr gfx::Color kFondo = gfx::Rgb(0, 0, 78);

std::shared_ptr<MediaZEL2001> NuovoControllo(forms::Form& form) {
    auto m = form.Add<MediaZEL2001>("MediaZEL");
    m->Move(0, 0, kLarghezza * kTpp, kAltezza * kTpp);
    m->SetBackColor(kFondo);
    m->SetVisible(true);
    return m;
}

// The host's steps: settings with AutoRefresh off, then one Refresh.
void Mostra(MediaZEL2001& m, const std::string& tipo, const std::string& sotto_tipo, const std::string& file1,
            const std::string& file2 = "") {
    m.SetAutoRefresh(false);
    m.SetAutoPlay(true);
    m.SetTipoOggetto(tipo);
    m.SetSottoTipoOggetto(sotto_tipo);
    m.SetMostraBarraAvanzamento(false);
    m.SetNomeFile1(file1);
    m.SetNomeFile2(file2);
    m.SetAutoRefresh(true);
    m.Refresh();
}

constexpr int kSogliaFotogramma = 400;  // of about 3000 sampled points: a 640x480 picture shows

void BM_MediaVideoFinoAlPrimoFotogramma(benchmark::State& state) {
    Banco banco;
    auto media = NuovoControllo(*banco.form);
    const std::string file = Video640x480();  // the sample is made (once) outside the timing
    for (auto _ : state) {
        Mostra(*media, "4", "1", file);
        if (!banco.AttendiDipinto(kFondo, kSogliaFotogramma)) state.SkipWithError("no frame on the screen");
        state.PauseTiming();
        media->SpegniMediaAttivoSulCD(true);
        media->SetVisible(false);
        banco.AttendiVuoto(kFondo, 10);
        media->SetVisible(true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MediaVideoFinoAlPrimoFotogramma)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorMotoreVideoApertoEPrimoFotogramma(benchmark::State& state) {
    Banco banco;
    const std::string file = Video640x480();
    for (auto _ : state) {
        auto video = player::MakeVideoPlayer();
        banco.form->AddChild(video);
        video->SetBounds({192, 144, 192 + 640, 144 + 480});
        video->SetBackColor(kFondo);
        video->SetFileName(file);
        // The engine opens without waiting: it plays once its open has ended.
        video->OpenEnded = [v = video.get()] { v->SetCommand(player::VideoPlayer::kPlay); };
        video->SetCommand(player::VideoPlayer::kOpen);
        if (!banco.AttendiDipinto(kFondo, kSogliaFotogramma)) state.SkipWithError("no frame on the screen");
        state.PauseTiming();
        video->SetCommand(player::VideoPlayer::kClose);
        banco.form->RemoveChild(*video);
        banco.AttendiVuoto(kFondo, 10);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FloorMotoreVideoApertoEPrimoFotogramma)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same floor on the rectangle the control gives a 640x480 video on this screen (the
// whole of it): the engine's open and its first frame scaled there. The engine is made
// once and kept, as the control keeps its own, so each open finds its scaler set up.
void BM_FloorMotoreVideoStessoRettangolo(benchmark::State& state) {
    Banco banco;
    const std::string file = Video640x480();
    auto video = player::MakeVideoPlayer();
    banco.form->AddChild(video);
    video->SetBounds({0, 0, kLarghezza, kAltezza});
    video->SetBackColor(kFondo);
    // The engine opens without waiting: it plays once its open has ended.
    video->OpenEnded = [v = video.get()] { v->SetCommand(player::VideoPlayer::kPlay); };
    for (auto _ : state) {
        video->SetFileName(file);
        video->SetCommand(player::VideoPlayer::kOpen);
        if (!banco.AttendiDipinto(kFondo, kSogliaFotogramma)) state.SkipWithError("no frame on the screen");
        state.PauseTiming();
        video->SetCommand(player::VideoPlayer::kClose);  // played: not kept for the next open
        video->SetVisible(false);
        banco.AttendiVuoto(kFondo, 10);
        video->SetVisible(true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FloorMotoreVideoStessoRettangolo)->Unit(benchmark::kMillisecond)->UseRealTime();

// A part of the control's first frame, to see where its time goes: the engine's smooth
// scaling of one 640x480 picture onto the 1024x768 rectangle the control gives the video
// (what the floor, shown at its own size, does not do).
void BM_ParteScalaturaFotogramma640x480Su1024x768(benchmark::State& state) {
    const gfx::Bitmap fotogramma = bench::Noise(640, 480);
    gfx::Bitmap schermo(kLarghezza, kAltezza);
    player::detail::AvScaler scaler;
    scaler.Scale(fotogramma, schermo);  // the scaler's set-up, once per size, is left out
    for (auto _ : state) {
        scaler.Scale(fotogramma, schermo);
        benchmark::DoNotOptimize(schermo.Data());
    }
}
BENCHMARK(BM_ParteScalaturaFotogramma640x480Su1024x768)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same scaling as the engine does it for a decoded frame of the sample video: from the
// decoder's own picture straight onto the rectangle, in one pass.
void BM_ParteScalaturaFotogrammaDecodificato640x480Su1024x768(benchmark::State& state) {
    auto file = player::detail::AvVideoFile::Open(Video640x480());
    const std::optional<player::detail::VideoFrame> fotogramma = file->TakeDecodedFrame();
    if (!fotogramma) {
        state.SkipWithError("no frame");
        return;
    }
    gfx::Bitmap schermo(kLarghezza, kAltezza);
    player::detail::AvScaler scaler;
    scaler.Scale(*fotogramma, schermo);  // the scaler's set-up, once per size, is left out
    for (auto _ : state) {
        scaler.Scale(*fotogramma, schermo);
        benchmark::DoNotOptimize(schermo.Data());
    }
}
BENCHMARK(BM_ParteScalaturaFotogrammaDecodificato640x480Su1024x768)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string Jpeg1024x768() {
    static const std::string path = [] {
        const fs::path p = fs::temp_directory_path() / "vek2002-bench-media-1024x768.jpg";
        gfx::SaveJpeg(bench::Noise(kLarghezza, kAltezza), p.string());
        return p.string();
    }();
    return path;
}

void BM_MediaImmagineJpeg1024x768(benchmark::State& state) {
    Banco banco;
    auto media = NuovoControllo(*banco.form);
    const std::string file = Jpeg1024x768();
    for (auto _ : state) {
        state.PauseTiming();
        // A file the control has not seen as it is now: no cached picture serves it.
        fs::last_write_time(file, fs::file_time_type::clock::now());
        state.ResumeTiming();
        Mostra(*media, "2", "32", file);
        forms::DoEvents();  // painted and presented
        state.PauseTiming();
        if (banco.PuntiDipinti(kFondo) < kSogliaFotogramma) state.SkipWithError("no picture on the screen");
        media->SpegniMediaAttivoSulCD(true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MediaImmagineJpeg1024x768)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorDecodificaJpeg1024x768(benchmark::State& state) {
    const std::string file = Jpeg1024x768();
    for (auto _ : state) benchmark::DoNotOptimize(gfx::LoadPicture(file));
}
BENCHMARK(BM_FloorDecodificaJpeg1024x768)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MediaDaVideoInCorsoASuono(benchmark::State& state) {
    Banco banco;
    auto media = NuovoControllo(*banco.form);
    const std::string video = Video640x480();
    const std::string suono = Suono();
    const std::string immagine = Jpeg1024x768();
    for (auto _ : state) {
        state.PauseTiming();
        Mostra(*media, "4", "1", video);
        if (!banco.AttendiDipinto(kFondo, kSogliaFotogramma)) state.SkipWithError("no frame on the screen");
        state.ResumeTiming();
        Mostra(*media, "3", "32", suono, immagine);
        state.PauseTiming();
        media->SpegniMediaAttivoSulCD(true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MediaDaVideoInCorsoASuono)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
