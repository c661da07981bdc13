// The video engine's cost per frame: the sample edition's 640x480 opening video played
// frame by frame on the virtual clock (decoded and converted on the worker, taken and
// painted on the UI thread, the screen composed), against the floor measured in the same
// run: libavcodec decoding those frames and libswscale converting them, nothing else.
// And the time from the open to the first frame on the screen, for a file of about 1 MB
// and one of about 100 MB of the same length: the open reads only what the first frame
// needs, so the two should take the same.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "OpenEnd.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Forms.h"
#include "platform/player/VideoPlayer.h"
#include "sample/ExternalTools.h"
#include "sample/SampleEdition.h"

namespace {

using namespace vek;

std::string OpeningVideo() {
    return (sample::SharedSampleEdition(VEK_BINARY_DIR) / "CdImages" / "CD9" / "Dati" / "9_Sigla.avi").string();
}

void BM_EngineFrame640x480(benchmark::State& state) {
    auto clock = std::make_unique<forms::VirtualClock>();
    forms::Application::Initialize(display::MakeHeadlessBackend({640, 480}), std::move(clock));
    forms::Application& app = forms::Application::Get();
    {
        auto form = std::make_shared<forms::Form>("FrmBench");
        form->Load();
        form->SetBounds({0, 0, 640, 480});
        auto video = player::MakeVideoPlayer();
        form->AddChild(video);
        video->SetBounds({0, 0, 640, 480});
        form->Show();
        video->SetFileName(OpeningVideo());
        video->SetCommand(player::VideoPlayer::kOpen);
        bench::PumpWhileOpening(app, [&] { return video->Opening(); });
        video->SetCommand(player::VideoPlayer::kPlay);
        app.DoEvents();
        for (auto _ : state) {
            if (video->Position() >= video->Length() - 100) {
                state.PauseTiming();
                video->SetCommand(player::VideoPlayer::kRewind);
                video->SetCommand(player::VideoPlayer::kPlay);
                app.DoEvents();
                state.ResumeTiming();
            }
            app.AdvanceClock(100);  // one frame at ten a second: taken, painted, composed
        }
        video->SetCommand(player::VideoPlayer::kClose);
    }
    forms::Application::Shutdown();
}
BENCHMARK(BM_EngineFrame640x480)->Unit(benchmark::kMillisecond);

void BM_FloorDecodeAndConvert640x480(benchmark::State& state) {
    const std::string path = OpeningVideo();
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0 || avformat_find_stream_info(fmt, nullptr) < 0) {
        state.SkipWithError("cannot open the video");
        return;
    }
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    AVCodecContext* dec = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(dec, fmt->streams[stream]->codecpar);
    dec->thread_count = 1;
    avcodec_open2(dec, codec, nullptr);
    std::vector<AVPacket*> packets;  // read beforehand: the floor leaves the file out
    for (AVPacket* p = av_packet_alloc(); av_read_frame(fmt, p) >= 0; p = av_packet_alloc()) {
        if (p->stream_index == stream) packets.push_back(p);
        else av_packet_free(&p);
    }
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(dec->width) * dec->height);
    std::size_t next = 0;
    for (auto _ : state) {
        bool got = false;
        while (!got) {
            if (next == packets.size()) {
                avcodec_flush_buffers(dec);
                next = 0;
            }
            avcodec_send_packet(dec, packets[next++]);
            while (avcodec_receive_frame(dec, frame) == 0) {
                sws = sws_getCachedContext(sws, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                           dec->width, dec->height, AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr,
                                           nullptr);
                std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(out.data()), nullptr, nullptr, nullptr};
                int strides[4] = {dec->width * 4, 0, 0, 0};
                sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
                benchmark::DoNotOptimize(out.data());
                got = true;
            }
        }
    }
    sws_freeContext(sws);
    av_frame_free(&frame);
    for (AVPacket* p : packets) av_packet_free(&p);
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
}
BENCHMARK(BM_FloorDecodeAndConvert640x480)->Unit(benchmark::kMillisecond);

// 12 s of 640x480 MPEG-4 pictures at 25 a second with 16-bit 44.1 kHz sound, made
// by the ffmpeg program into the build folder (once): the first second a grey title card,
// then the card again (about 1 MB in all) or a grain at the best quality (about 100 MB).
std::string SameLengthFile(bool large) {
    const auto path = std::filesystem::path(VEK_BINARY_DIR) / (large ? "bench-video-100mb.avi" : "bench-video-1mb.avi");
    if (std::filesystem::exists(path)) return path.string();
    const std::string picture =
        std::string("color=c=gray:s=640x480:r=25:d=12") + (large ? ",noise=alls=100:allf=t+u:enable='gte(t,1)'" : "");
    const auto fresh = path.string() + ".new.avi";
    sample::RunTool({"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", picture,
                     "-f", "lavfi", "-i", "sine=f=440:r=44100:d=12", "-c:v", "mpeg4", "-q:v", "1", "-g", "25", "-c:a",
                     "pcm_s16le", fresh});
    std::filesystem::rename(fresh, path);
    return path.string();
}

void BM_OpenToFirstFrame(benchmark::State& state) {
    const std::string path = SameLengthFile(state.range(0) != 0);
    const auto kb = std::filesystem::file_size(path) >> 10;
    state.SetLabel(std::to_string(kb / 1024) + "." + std::to_string(kb % 1024 * 10 / 1024) + " MB");
    forms::Application::Initialize(display::MakeHeadlessBackend({640, 480}), std::make_unique<forms::VirtualClock>());
    forms::Application& app = forms::Application::Get();
    {
        auto form = std::make_shared<forms::Form>("FrmBench");
        form->Load();
        form->SetBounds({0, 0, 640, 480});
        form->Show();
        app.DoEvents();
        for (auto _ : state) {
            state.PauseTiming();
            // A new engine each time: one keeps a video closed as it was opened for the
            // next open of the same file.
            auto video = player::MakeVideoPlayer();
            form->AddChild(video);
            video->SetBounds({0, 0, 640, 480});
            video->SetFileName(path);
            state.ResumeTiming();
            video->SetCommand(player::VideoPlayer::kOpen);
            bench::PumpWhileOpening(app, [&] { return video->Opening(); });
            app.PaintNow();
            state.PauseTiming();
            video->SetCommand(player::VideoPlayer::kClose);
            form->RemoveChild(*video);
            video.reset();
            state.ResumeTiming();
        }
    }
    forms::Application::Shutdown();
}
BENCHMARK(BM_OpenToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
