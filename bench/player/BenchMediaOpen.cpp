// How long the UI thread stops answering while a sound, a Flash movie or a panorama of
// about 1 MB and of about 50 MB opens: a thread posts a beat to the UI thread every
// millisecond, and the longest a beat waited to be handled, from the open until the
// medium plays or shows and its file is read whole, is the longest stall
// ("longest_stall_ms", the largest over the iterations). "shown_ms" is the time from the
// open until the medium plays or shows. The files are made once per run: the sample
// edition's tone repeated, movies of one picture of noise a frame, and cylinders of
// noise; the first read of each comes from the page cache, as every later one does.
// BM_LoadStall times the same while a playing movie loads a movie of 50 MB into a level.
// BM_GivenUpOpens counts what 200 opens given up on a stalled drive leave in the process,
// and BM_CloseDuringParse times a close while a movie of a 58 MB picture is parsed.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include <unistd.h>

#include "../NoisePicture.h"
#include "../RunFolder.h"
#include "OpenEnd.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Forms.h"
#include "platform/player/FlashPlayer.h"
#include "platform/player/PanoramaPlayer.h"
#include "platform/player/SoundPlayer.h"
#include "platform/player/VideoPlayer.h"
#include "platform/player/detail/LoneThread.h"
#include "platform/player/detail/MediaRead.h"
#include "platform/player/video/detail/AvVideoEngine.h"
#include "player/SlowDrive.h"
#include "player/flash/SwfWriter.h"
#include "sample/Panorama.h"
#include "sample/SampleEdition.h"

namespace {

using namespace vek;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kMegabyte = 1u << 20;

// The run's own folder, removed at its end.
std::filesystem::path Folder() {
    static const bench::RunFolder folder("vek-bench-media");
    return folder.path;
}

void Save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path MakeSound(std::size_t bytes) {
    const auto path = Folder() / ("tono-" + std::to_string(bytes / kMegabyte) + ".mp3");
    std::ifstream in(sample::SharedSampleEdition(VEK_BINARY_DIR) / "Suoni" / "TONO440.MP3", std::ios::binary);
    const std::vector<std::uint8_t> tone{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::uint8_t> out;
    out.reserve(bytes + tone.size());
    while (out.size() < bytes) out.insert(out.end(), tone.begin(), tone.end());
    Save(path, out);
    return path;
}

// Appends `frames` frames, each showing a 256 x 256 picture of noise (about 214 KB
// packed) in place of the last one.
void AddNoiseFrames(player::test::SwfWriter& w, int frames) {
    constexpr int kSide = 256;
    for (int i = 0; i < frames; ++i) {
        const gfx::Bitmap noise = bench::Noise(kSide + i % 7, kSide);  // no two alike
        std::vector<std::uint32_t> argb(kSide * kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) argb[std::size_t(y) * kSide + x] = 0xFF000000 | noise.Row(y)[x + i % 7];
        w.LosslessBitmap(1000 + i, kSide, kSide, argb, false);
        w.BitmapRectShape(1 + i, {100, 100, 100 + kSide, 100 + kSide}, 1000 + i);
        if (i > 0) w.Remove(1);
        w.Place(1, 1 + i);
        w.ShowFrame();
    }
}

// Frames each showing a 256 x 256 picture of noise (about 214 KB each, packed).
std::filesystem::path MakeMovie(std::size_t bytes) {
    const auto path = Folder() / ("film-" + std::to_string(bytes / kMegabyte) + ".swf");
    constexpr int kSide = 256;
    constexpr double kPackedBytesPerPixel = 3.27;
    const int frames = static_cast<int>(std::ceil(bytes / (kSide * kSide * kPackedBytesPerPixel)));
    player::test::SwfWriter w(640, 480, 12);
    w.Background(0x000040);
    AddNoiseFrames(w, frames);
    Save(path, w.Bytes());
    return path;
}

// A cylinder of noise stored as it is, its JPEG tiles about `bytes` in all.
std::filesystem::path MakePanorama(std::size_t bytes) {
    const auto path = Folder() / ("pano-" + std::to_string(bytes / kMegabyte) + ".mov");
    sample::PanoramaPicture picture;
    constexpr double kJpegBytesPerPixel = 0.876;  // gfx's JPEG, on this noise
    const int width = bytes > 8 * kMegabyte ? 8192 : 1024;
    const int height = static_cast<int>(bytes / kJpegBytesPerPixel / width) / 8 * 8;
    picture.image = bench::Noise(width, height);
    picture.display_width = 640;
    picture.display_height = 480;
    picture.tiles = 8;
    picture.horizontal = true;
    Save(path, sample::WriteQtvr(sample::LayoutPanorama(picture, Folder() / "lavoro")));
    return path;
}

enum class Kind { Sound, Movie, Panorama };

std::filesystem::path FileOf(Kind kind, std::size_t megabytes) {
    static std::map<std::pair<Kind, std::size_t>, std::filesystem::path> made;
    auto& path = made[{kind, megabytes}];
    if (path.empty()) {
        const std::size_t bytes = megabytes * kMegabyte;
        path = kind == Kind::Sound ? MakeSound(bytes) : kind == Kind::Movie ? MakeMovie(bytes) : MakePanorama(bytes);
    }
    return path;
}

// Beats posted to the UI thread every millisecond; the longest any waited.
class Heartbeat {
public:
    explicit Heartbeat(forms::Application& app) : m_app(app) {
        m_thread = std::thread([this] {
            while (!m_stop) {
                const auto posted = Clock::now();
                m_app.PostFromAnyThread([this, posted] {
                    const auto waited = std::chrono::duration<double, std::milli>(Clock::now() - posted).count();
                    if (waited > m_longest) m_longest = waited;
                });
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~Heartbeat() {
        m_stop = true;
        m_thread.join();
        m_app.DoEvents();  // the beats still queued
    }
    double Longest() const { return m_longest; }
    void Reset() { m_longest = 0; }

private:
    forms::Application& m_app;
    std::atomic<bool> m_stop{false};
    double m_longest = 0;  // UI thread only
    std::thread m_thread;
};

// A headless application on the real clock and with no sound device, with one shown form
// of 800 x 600 to site the engines on; the application is shut down with it.
struct BenchStage {
    BenchStage() : app(Started()), form(std::make_shared<forms::Form>("FrmBench")) {
        form->Load();
        form->SetBounds({0, 0, 800, 600});
        form->Show();
    }
    ~BenchStage() {
        form.reset();
        forms::Application::Shutdown();
    }
    BenchStage(const BenchStage&) = delete;
    BenchStage& operator=(const BenchStage&) = delete;

    forms::Application& app;
    std::shared_ptr<forms::Form> form;

private:
    static forms::Application& Started() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        forms::Application::Initialize(display::MakeHeadlessBackend({800, 600}), std::make_unique<forms::RealClock>());
        return forms::Application::Get();
    }
};

// Runs the loop, as a program waiting for input does, for `ms`.
void PumpFor(forms::Application& app, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        app.DoEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void BM_OpenStall(benchmark::State& state) {
    const auto kind = static_cast<Kind>(state.range(0));
    const auto megabytes = static_cast<std::size_t>(state.range(1));
    const std::string path = FileOf(kind, megabytes).string();
    double longest = 0, shown = 0;
    {
        const BenchStage stage;
        forms::Application& app = stage.app;
        const std::shared_ptr<forms::Form>& form = stage.form;
        auto sound = player::MakeSoundPlayer();
        auto flash = player::MakeFlashPlayer();
        auto pano = player::MakePanoramaPlayer();
        const std::shared_ptr<forms::Control> engines[] = {sound, flash, pano};
        for (const auto& c : engines) {
            form->AddChild(c);
            c->SetBounds({0, 0, 640, 480});
        }
        app.DoEvents();
        Heartbeat beat(app);
        for (auto _ : state) {
            PumpFor(app, 20);
            beat.Reset();
            const auto start = Clock::now();
            switch (kind) {
                case Kind::Sound: {
                    int answer = -2;
                    sound->OpenEnded = [&answer](int told) { answer = told; };
                    sound->Open(path, "");
                    bench::PumpWhileOpening(app, [&] { return sound->Opening(); });
                    if (answer != player::SoundPlayer::kOpened || sound->Play() != 0)
                        state.SkipWithError("the sound does not open");
                    shown = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                    // Playing while the rest of the file is read (from the page cache,
                    // well within this).
                    PumpFor(app, 1000);
                    break;
                }
                case Kind::Movie:
                    flash->SetMovie(path);
                    bench::PumpWhileOpening(app, [&] { return flash->Opening(); });
                    flash->Play();
                    if (flash->TotalFrames() == 0) state.SkipWithError("the movie does not load");
                    break;
                case Kind::Panorama:
                    pano->SetFile(path);
                    bench::PumpWhileOpening(app, [&] { return pano->Opening(); });
                    break;
            }
            if (kind != Kind::Sound) {
                app.PaintNow();
                shown = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
            PumpFor(app, 50);
            longest = std::max(longest, beat.Longest());
            sound->Close();
            flash->SetMovie("");
            pano->SetFile("");
        }
    }
    state.counters["longest_stall_ms"] = longest;
    state.counters["shown_ms"] = shown;
    state.counters["file_mb"] =
        static_cast<double>(std::filesystem::file_size(path)) / static_cast<double>(kMegabyte);
}

// GetURL's action bytes: a movie loaded into a level, or an FSCommand.
std::vector<std::uint8_t> GetUrl(const std::string& url, const std::string& target) {
    std::vector<std::uint8_t> field(url.begin(), url.end());
    field.push_back(0);
    field.insert(field.end(), target.begin(), target.end());
    field.push_back(0);
    std::vector<std::uint8_t> out;
    out.reserve(3 + field.size());
    out.push_back(0x83);
    out.push_back(static_cast<std::uint8_t>(field.size() & 0xFF));
    out.push_back(static_cast<std::uint8_t>(field.size() >> 8));
    out.insert(out.end(), field.begin(), field.end());
    return out;
}

// The movie a movie loads: about half its bytes pictures of noise, one a frame, and half
// an event sound of noise; its first frame says it arrived. What it holds in memory stays
// within what a movie may load.
std::filesystem::path MakeLoadedMovie(std::size_t bytes) {
    const auto path = Folder() / ("caricato-" + std::to_string(bytes / kMegabyte) + ".swf");
    constexpr int kSide = 256;
    constexpr double kPackedBytesPerPixel = 3.27;
    const int frames = static_cast<int>(std::ceil(bytes / 2 / (kSide * kSide * kPackedBytesPerPixel)));
    player::test::SwfWriter w(640, 480, 12);
    player::SwfSound sound;
    sound.format = 0;  // stored as it is
    sound.rate = 3;
    sound.bits = 16;
    sound.channels = 1;
    sound.data.resize(bytes / 2);
    std::uint32_t seed = 2002;
    for (auto& b : sound.data) b = static_cast<std::uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
    sound.samples = static_cast<std::uint32_t>(sound.data.size() / 2);
    w.RawTag(14, player::test::SwfWriter::SoundTag(sound, 2000));
    w.Actions(GetUrl("FSCommand:arrivato", ""));
    AddNoiseFrames(w, frames);
    Save(path, w.Bytes());
    return path;
}

// A movie whose first frame loads `loaded` into level 1, and whose next two frames loop.
std::filesystem::path MakeLoadingMovie(const std::filesystem::path& loaded) {
    const auto path = Folder() / ("carica-" + loaded.filename().string());
    player::test::SwfWriter w(640, 480, 12);
    w.RectShape(1, {0, 0, 20, 20}, 0xFFFF0000);
    w.Actions(GetUrl(loaded.filename().string(), "_level1"));
    w.Place(1, 1);
    w.ShowFrame();
    w.Move(1, 10, 0);
    w.ShowFrame();
    w.Move(1, 20, 0);
    w.Actions(player::test::SwfWriter::GotoFrame(1));
    w.ShowFrame();
    Save(path, w.Bytes());
    return path;
}

// How long the UI thread stops answering while a playing movie loads a movie of 50 MB
// into a level (loadMovieNum): "longest_stall_ms" from the open of the movie until a
// while after the loaded movie's first frame ran, "arrived_ms" until that frame ran.
void BM_LoadStall(benchmark::State& state) {
    const auto megabytes = static_cast<std::size_t>(state.range(0));
    const auto loaded = MakeLoadedMovie(megabytes * kMegabyte);
    const std::string path = MakeLoadingMovie(loaded).string();
    double longest = 0, arrived_ms = 0;
    {
        const BenchStage stage;
        forms::Application& app = stage.app;
        const std::shared_ptr<forms::Form>& form = stage.form;
        auto flash = player::MakeFlashPlayer();
        form->AddChild(flash);
        flash->SetBounds({0, 0, 640, 480});
        bool arrived = false;
        flash->OnFSCommand = [&arrived](const std::string& command, const std::string&) {
            if (command == "arrivato") arrived = true;
        };
        app.DoEvents();
        Heartbeat beat(app);
        for (auto _ : state) {
            PumpFor(app, 20);
            beat.Reset();
            arrived = false;
            const auto start = Clock::now();
            flash->SetMovie(path);
            flash->Play();
            const auto give_up = start + std::chrono::seconds(60);
            while (!arrived && Clock::now() < give_up) {
                app.DoEvents();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            if (!arrived) state.SkipWithError("the loaded movie does not arrive");
            arrived_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            PumpFor(app, 200);  // the loaded movie plays
            longest = std::max(longest, beat.Longest());
            flash->SetMovie("");
        }
    }
    state.counters["longest_stall_ms"] = longest;
    state.counters["arrived_ms"] = arrived_ms;
    state.counters["file_mb"] =
        static_cast<double>(std::filesystem::file_size(loaded)) / static_cast<double>(kMegabyte);
}
BENCHMARK(BM_LoadStall)->Arg(50)->ArgName("mb")->Iterations(3)->Unit(benchmark::kMillisecond);

// The process's resident memory, in megabytes.
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / kMegabyte;
}

int Descriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// An engine over a drive and its open and close of `path`; `kind` as BM_GivenUpOpens's.
struct Driven {
    std::shared_ptr<forms::Control> engine;
    std::function<void()> open, close;
};
Driven StalledEngine(std::int64_t kind, const player::detail::ReaderOpener& drive, const std::string& path) {
    switch (kind) {
        case 0: {
            auto sound = player::detail::MakeSoundPlayerOver(drive);
            return {sound, [raw = sound.get(), path] { raw->Open(path, ""); }, [raw = sound.get()] { raw->Close(); }};
        }
        case 1: {
            auto flash = player::detail::MakeFlashPlayerOver(drive);
            return {flash, [raw = flash.get(), path] { raw->SetMovie(path); }, [raw = flash.get()] { raw->SetMovie(""); }};
        }
        case 2: {
            auto pano = player::detail::MakePanoramaPlayerOver(drive);
            return {pano, [raw = pano.get(), path] { raw->SetFile(path); }, [raw = pano.get()] { raw->SetFile(""); }};
        }
        default: {
            auto video = player::detail::MakeVideoPlayerOver([drive](const std::string& file, player::detail::StopFlag stop) {
                return player::detail::AvVideoFile::Open(drive(file), file, std::move(stop));
            });
            return {video,
                    [raw = video.get(), path] {
                        raw->SetFileName(path);
                        raw->SetCommand(player::VideoPlayer::kOpen);
                    },
                    [raw = video.get()] { raw->SetCommand(player::VideoPlayer::kClose); }};
        }
    }
}

// Opens given up, one after the other, while their drive stalls on each file's second
// read (the first gives 4 KB), as on a disc whose sectors are read again and again; then
// the drive lets go and their threads end. "start_mb" is the resident memory before the
// opens, "stalled_mb" while the drive holds them all, "end_mb" once their threads ended,
// "kept_mb" the difference of the end and the start (aim: under 50), with the threads and
// descriptors left ("threads_left", "descriptors_left": aim 0). The files are the 50 MB
// ones of BM_OpenStall, a sound of 9.6 MB and the sample edition's video (kind 3).
void BM_GivenUpOpens(benchmark::State& state) {
    constexpr int kOpens = 200;
    // Range 0: a sound, a movie, a panorama, or (3) the sample edition's video.
    const bool video = state.range(0) == 3;
    const auto kind = static_cast<Kind>(state.range(0));
    const auto megabytes = static_cast<std::size_t>(state.range(1));
    const auto sample_video = sample::SharedSampleEdition(VEK_BINARY_DIR) / "CdImages" / "CD9" / "Dati" / "Media" /
                              "Filmati" / "30302.AVI";
    // The sound: 96 % of the megabytes asked (9.6 MB for 10, as the long sound measured).
    const std::string path = video                 ? sample_video.string()
                             : kind == Kind::Sound ? MakeSound(megabytes * kMegabyte * 96 / 100).string()
                                                   : FileOf(kind, megabytes).string();
    double start = 0, stalled = 0, end = 0;
    int threads_left = 0, descriptors_left = 0;
    {
        player::test::DriveLog log;
        const BenchStage stage;
        forms::Application& app = stage.app;
        const std::shared_ptr<forms::Form>& form = stage.form;
        for (auto _ : state) {
            auto stall = std::make_shared<player::test::Stall>(1, std::chrono::minutes(5),
                                                               player::test::Stall::Holds::Every);
            const auto drive = player::test::StallingOpener(log, stall);
            auto [engine, open, close] = StalledEngine(state.range(0), drive, path);
            form->AddChild(engine);
            app.DoEvents();
            const int threads = player::detail::LoneThreadsRunning();
            const int descriptors = Descriptors();
            start = ResidentMb();
            for (int i = 0; i < kOpens; ++i) {
                open();
                if (!stall->WaitHeld(i + 1, std::chrono::seconds(30))) state.SkipWithError("a read did not stall");
            }
            close();
            stalled = ResidentMb();
            stall->Release();
            if (!player::detail::WaitForLoneThreads(std::chrono::seconds(60))) state.SkipWithError("threads still run");
            app.DoEvents();
            end = ResidentMb();
            threads_left = player::detail::LoneThreadsRunning() - threads;
            descriptors_left = Descriptors() - descriptors;
            form->RemoveChild(*engine);
        }
    }
    state.counters["start_mb"] = start;
    state.counters["stalled_mb"] = stalled;
    state.counters["end_mb"] = end;
    state.counters["kept_mb"] = end - start;
    state.counters["threads_left"] = threads_left;
    state.counters["descriptors_left"] = descriptors_left;
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(path)) / kMegabyte;
}
BENCHMARK(BM_GivenUpOpens)
    ->Args({0, 10})
    ->Args({1, 50})
    ->Args({2, 50})
    ->Args({3, 0})
    ->ArgNames({"kind", "mb"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A movie of one picture of 3,800 x 3,800 pixels of noise: 58 MB once read.
std::filesystem::path MakePictureMovie() {
    static const std::filesystem::path path = [] {
        const auto p = Folder() / "quadro-3800.swf";
        constexpr int kSide = 3800;
        const gfx::Bitmap noise = bench::Noise(kSide, kSide);
        std::vector<std::uint32_t> argb(std::size_t{kSide} * kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) argb[std::size_t(y) * kSide + x] = 0xFF000000 | noise.Row(y)[x];
        player::test::SwfWriter w(640, 480, 12);
        w.LosslessBitmap(1, kSide, kSide, argb, false);
        w.ShowFrame();
        Save(p, w.Bytes());
        return p;
    }();
    return path;
}

// The time a close of the Flash engine takes (range 0: the movie unloaded; 1: the engine
// destroyed) while its movie, of one picture of 58 MB, is parsed: the close
// comes as the drive gives the file's last byte. "close_ms" is the longest of the
// iterations (aim: under 50); "parse_ms" how long the parse went on after the close.
void BM_CloseDuringParse(benchmark::State& state) {
    const bool destroyed = state.range(0) == 1;
    const std::string path = MakePictureMovie().string();
    double longest = 0, parse = 0;
    {
        player::test::DriveLog log;
        const BenchStage stage;
        forms::Application& app = stage.app;
        const std::shared_ptr<forms::Form>& form = stage.form;
        for (auto _ : state) {
            auto flash = player::detail::MakeFlashPlayerOver(player::test::SlowOpener(log, 1 << 20, std::chrono::milliseconds(0)));
            form->AddChild(flash);
            const int read = log.FilesRead();
            flash->SetMovie(path);
            const auto give_up = Clock::now() + std::chrono::seconds(30);
            while (log.FilesRead() <= read && Clock::now() < give_up) std::this_thread::yield();
            if (log.FilesRead() <= read) state.SkipWithError("the file was not read");
            const auto start = Clock::now();
            if (destroyed) {
                form->RemoveChild(*flash);
                flash.reset();
            } else {
                flash->SetMovie("");
            }
            const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            longest = std::max(longest, took);
            player::detail::WaitForLoneThreads(std::chrono::seconds(60));
            parse = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            app.DoEvents();
            if (flash) form->RemoveChild(*flash);
        }
    }
    state.counters["close_ms"] = longest;
    state.counters["parse_ms"] = parse;
}
BENCHMARK(BM_CloseDuringParse)->Arg(0)->Arg(1)->ArgName("destroyed")->Iterations(3)->Unit(benchmark::kMillisecond);

void Sizes(benchmark::internal::Benchmark* b) {
    for (const int kind : {0, 1, 2})
        for (const int megabytes : {1, 50}) b->Args({kind, megabytes});
    b->ArgNames({"kind", "mb"})->Iterations(3)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_OpenStall)->Apply(Sizes);

}  // namespace
