// The media control on the real engines and the real clock, each beside its floor measured
// in the same run: a 640x480 video from Refresh to its first frame on the screen (the video
// engine's own open and first frame: at the video's own size, and on the rectangle the
// control gives it), a 1024x768 JPEG picture from Refresh to the screen
// (gfx's decode of the file), and the switch from a playing video to a sound (the stop, the
// walk across the windows and the sound's opening). Then the interface's longest wait
// while a large medium arrives: a 2400x1800 BMP, a 4000x3000 JPEG, a sound's 4000x3000
// picture and a 60,000-row table (also with each row's height, as writers save a sheet),
// each read off the UI thread, from the host's Refresh until it is on the screen.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../NoisePicture.h"
#include "../RunFolder.h"
#include "ProgramFixture.h"
#include "grid/BiffWriter.h"
#include "maps/CartaInterattivaZEL2.h"
#include "media/MediaZEL2001.h"
#include "media/SonoroZEL2001.h"
#include "mediawindows/SpreadZEL2001.h"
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

// A step whose road ended (the bench's window closed under it) leaves nothing to measure.
void Prosegue(benchmark::State& state, Avanti avanti) {
    if (!avanti) state.SkipWithError("the bench's window closed under a step");
}

std::shared_ptr<MediaZEL2001> NuovoControllo(benchmark::State& state, forms::Form& form) {
    auto m = form.Add<MediaZEL2001>("MediaZEL");
    m->Move(0, 0, kLarghezza * kTpp, kAltezza * kTpp);
    Prosegue(state, m->SetBackColor(kFondo));
    m->SetVisible(true);
    return m;
}

// The host's steps: settings with AutoRefresh off, then one Refresh; whether the bench may go
// on.
Avanti Mostra(MediaZEL2001& m, const std::string& tipo, const std::string& sotto_tipo, const std::string& file1,
              const std::string& file2 = "") {
    m.SetAutoRefresh(false);
    m.SetAutoPlay(true);
    if (!m.SetTipoOggetto(tipo) || !m.SetSottoTipoOggetto(sotto_tipo)) return false;
    m.SetMostraBarraAvanzamento(false);
    if (!m.SetNomeFile1(file1) || !m.SetNomeFile2(file2)) return false;
    m.SetAutoRefresh(true);
    m.Refresh();
    return true;
}

constexpr int kSogliaFotogramma = 400;  // of about 3000 sampled points: a 640x480 picture shows

void BM_MediaVideoFinoAlPrimoFotogramma(benchmark::State& state) {
    Banco banco;
    auto media = NuovoControllo(state, *banco.form);
    const std::string file = Video640x480();  // the sample is made (once) outside the timing
    for (auto _ : state) {
        Prosegue(state, Mostra(*media, "4", "1", file));
        if (!banco.AttendiDipinto(kFondo, kSogliaFotogramma)) state.SkipWithError("no frame on the screen");
        state.PauseTiming();
        Prosegue(state, media->SpegniMediaAttivoSulCD(true));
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
    auto media = NuovoControllo(state, *banco.form);
    const std::string file = Jpeg1024x768();
    for (auto _ : state) {
        state.PauseTiming();
        // A file the control has not seen as it is now: no cached picture serves it.
        fs::last_write_time(file, fs::file_time_type::clock::now());
        state.ResumeTiming();
        Prosegue(state, Mostra(*media, "2", "32", file));
        forms::DoEvents();  // painted and presented
        state.PauseTiming();
        if (banco.PuntiDipinti(kFondo) < kSogliaFotogramma) state.SkipWithError("no picture on the screen");
        Prosegue(state, media->SpegniMediaAttivoSulCD(true));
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
    auto media = NuovoControllo(state, *banco.form);
    const std::string video = Video640x480();
    const std::string suono = Suono();
    const std::string immagine = Jpeg1024x768();
    for (auto _ : state) {
        state.PauseTiming();
        Prosegue(state, Mostra(*media, "4", "1", video));
        if (!banco.AttendiDipinto(kFondo, kSogliaFotogramma)) state.SkipWithError("no frame on the screen");
        state.ResumeTiming();
        Prosegue(state, Mostra(*media, "3", "32", suono, immagine));
        state.PauseTiming();
        Prosegue(state, media->SpegniMediaAttivoSulCD(true));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MediaDaVideoInCorsoASuono)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- The arrival of a large medium ---------------------------------------------------

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The UI thread's stretches from the host's Refresh (the first) through every loop pass
// until `pronto` holds and one more pass has painted it: the longest, in wall and in CPU
// time.
struct Attesa {
    double piu_lunga_ms = 0;
    double piu_lunga_cpu_ms = 0;
    bool arrivato = false;
};

Attesa MisuraArrivo(const std::function<void()>& avvia, const std::function<bool()>& pronto) {
    using Orologio = std::chrono::steady_clock;
    Attesa a;
    auto tratto = [&a](const std::function<void()>& fa) {
        const auto t0 = Orologio::now();
        const double c0 = CpuMs();
        fa();
        const double cpu = CpuMs() - c0;
        a.piu_lunga_ms = std::max(a.piu_lunga_ms, std::chrono::duration<double, std::milli>(Orologio::now() - t0).count());
        a.piu_lunga_cpu_ms = std::max(a.piu_lunga_cpu_ms, cpu);
    };
    tratto(avvia);
    const auto fine = Orologio::now() + std::chrono::seconds(30);
    while (!pronto() && Orologio::now() < fine) tratto([] { forms::DoEvents(); });
    a.arrivato = pronto();
    tratto([] { forms::DoEvents(); });  // painted and presented
    return a;
}

// The longest stretch is the iteration's time; the rest are counters.
void Riporta(benchmark::State& state, const std::vector<Attesa>& attese) {
    double cpu_max = 0;
    for (const Attesa& a : attese) cpu_max = std::max(cpu_max, a.piu_lunga_cpu_ms);
    state.counters["cpu_piu_lunga_ms"] = cpu_max;
}

// Pictures made once per run, in the run's folder; each iteration shows the other of two
// files of the same size and touches it first, so no cached picture serves it.
struct FileGrandi {
    bench::RunFolder cartella{"vek2002-bench-arrivo"};
    std::string Bmp(int i) { return Fatto("grande" + std::to_string(i) + ".bmp", 2400, 1800, &gfx::SaveBmp); }
    std::string Jpeg(int i) { return Fatto("grande" + std::to_string(i) + ".jpg", 4000, 3000, &gfx::SaveJpeg); }
    std::string Tabella();
    std::string TabellaAlteUnaAUna();

    static std::string Toccato(const std::string& p) {
        fs::last_write_time(p, fs::file_time_type::clock::now());
        return p;
    }

private:
    std::string Fatto(const std::string& nome, int w, int h, void (*salva)(const gfx::Bitmap&, const std::string&)) {
        const fs::path p = cartella.path / nome;
        if (!fs::exists(p)) salva(bench::Noise(w, h), p.string());
        return Toccato(p.string());
    }
};

// 60,000 rows under a title row, made once at `p`.
std::string TabellaLunga(const fs::path& p, grid::testing::RowRecords righe) {
    if (!fs::exists(p)) {
        const grid::testing::Bytes bytes = grid::testing::LongTable(60000, righe);
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return FileGrandi::Toccato(p.string());
}

std::string FileGrandi::Tabella() { return TabellaLunga(cartella.path / "tabella.ZEL", grid::testing::RowRecords::None); }

// The same with each row's height, as writers save a sheet.
std::string FileGrandi::TabellaAlteUnaAUna() {
    return TabellaLunga(cartella.path / "tabella-alte.ZEL", grid::testing::RowRecords::EveryRow);
}

FileGrandi& Grandi() {
    static FileGrandi file;
    return file;
}

// One kind of arrival: the control's type and sub-type, its files for the iteration `i`,
// and what says it is shown.
struct Arrivo {
    const char* tipo;
    const char* sotto_tipo;
    std::function<std::string(int)> file1;
    std::function<std::string(int)> file2;
    std::function<bool(MediaZEL2001&)> pronto;
};

void MisuraArrivi(benchmark::State& state, const Arrivo& arrivo) {
    Banco banco;
    std::vector<Attesa> attese;
    int i = 0;
    for (auto _ : state) {
        // A new control each time, as the media window's first medium finds it.
        auto media = NuovoControllo(state, *banco.form);
        const std::string f1 = arrivo.file1(i % 2), f2 = arrivo.file2 ? arrivo.file2(i % 2) : std::string();
        ++i;
        const Attesa a = MisuraArrivo([&] { Prosegue(state, Mostra(*media, arrivo.tipo, arrivo.sotto_tipo, f1, f2)); },
                                      [&] { return arrivo.pronto(*media); });
        if (!a.arrivato) state.SkipWithError("the medium did not come");
        attese.push_back(a);
        state.SetIterationTime(a.piu_lunga_ms / 1e3);
        Prosegue(state, media->SpegniMediaAttivoSulCD(true));
        banco.form->RemoveChild(*media);
        forms::DoEvents();
    }
    Riporta(state, attese);
}

bool ImmagineMostrata(MediaZEL2001& m) {
    const CartaInterattivaZEL2* c = m.CartaInterattivaZEL();
    return c != nullptr && c->Visible() && !c->AperturaInCorso();
}

bool SonoroMostrato(MediaZEL2001& m) {
    SonoroZEL2001* s = m.SonoroZEL();
    return s != nullptr && s->Visible() && !s->CartaInterattiva().AperturaInCorso();
}

bool TabellaMostrata(MediaZEL2001& m) {
    SpreadZEL2001* s = m.SpreadZEL();
    return s != nullptr && s->Visible() && !s->AperturaInCorso() && s->Griglia().Visible();
}

void BM_ArrivoImmagineBmp2400x1800(benchmark::State& state) {
    MisuraArrivi(state, {"2", "32", [](int i) { return Grandi().Bmp(i); }, nullptr, ImmagineMostrata});
}
BENCHMARK(BM_ArrivoImmagineBmp2400x1800)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

void BM_ArrivoImmagineJpeg4000x3000(benchmark::State& state) {
    MisuraArrivi(state, {"2", "32", [](int i) { return Grandi().Jpeg(i); }, nullptr, ImmagineMostrata});
}
BENCHMARK(BM_ArrivoImmagineJpeg4000x3000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

void BM_ArrivoImmagineDelSuonoJpeg4000x3000(benchmark::State& state) {
    MisuraArrivi(state, {"3", "32", [](int) { return Suono(); }, [](int i) { return Grandi().Jpeg(i); }, SonoroMostrato});
}
BENCHMARK(BM_ArrivoImmagineDelSuonoJpeg4000x3000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

void BM_ArrivoTabella60000Righe(benchmark::State& state) {
    MisuraArrivi(state, {"6", "32", [](int) { return Grandi().Tabella(); }, nullptr, TabellaMostrata});
}
BENCHMARK(BM_ArrivoTabella60000Righe)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

void BM_ArrivoTabella60000RigheAlteUnaAUna(benchmark::State& state) {
    MisuraArrivi(state, {"6", "32", [](int) { return Grandi().TabellaAlteUnaAUna(); }, nullptr, TabellaMostrata});
}
BENCHMARK(BM_ArrivoTabella60000RigheAlteUnaAUna)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

}  // namespace
