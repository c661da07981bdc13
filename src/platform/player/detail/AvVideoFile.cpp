// FFmpeg behind the video engine: opening with the layer's limits, decoding in
// presentation order, seeking to the frame shown at a time, converting to 32-bit pictures.
#include "platform/player/detail/AvVideoFile.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "platform/base/VbError.h"

namespace vek::player::detail {

namespace {

constexpr AVRational kMs{1, 1000};
constexpr int kOutOfMemory = 7;
// Packets the decoder may refuse in a row before the rest of the file counts as lost.
constexpr int kMaxRefusedPackets = 256;

std::int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

[[noreturn]] void Bad(const std::string& path, const char* why) {
    throw VbError(AvVideoFile::kBadVideo, "FXVid", "Invalid file format: " + path + " (" + why + ")");
}

// Pictures given back when their last user lets go (on whatever thread), so that a
// playing video does not allocate and fault in a new picture for every frame, nor a
// video opened after another for its first ones.
class PicturePool : public std::enable_shared_from_this<PicturePool> {
public:
    std::shared_ptr<gfx::Bitmap> Get(int width, int height) {
        std::unique_ptr<gfx::Bitmap> picture;
        {
            std::lock_guard lock(m_mutex);
            while (!m_free.empty() && !picture) {
                picture = std::move(m_free.back());
                m_free.pop_back();
                if (picture->Width() != width || picture->Height() != height) picture.reset();
            }
        }
        if (!picture) picture = std::make_unique<gfx::Bitmap>(width, height);
        std::weak_ptr<PicturePool> pool = weak_from_this();
        return {picture.release(), [pool](gfx::Bitmap* b) {
                    std::unique_ptr<gfx::Bitmap> owned(b);
                    if (auto p = pool.lock()) p->Put(std::move(owned));
                }};
    }

private:
    static constexpr std::size_t kKept = 8;
    static constexpr std::size_t kKeptBytes = 32u << 20;  // huge pictures are not kept
    void Put(std::unique_ptr<gfx::Bitmap> picture) {
        const std::size_t bytes = static_cast<std::size_t>(picture->StrideBytes()) * picture->Height();
        std::lock_guard lock(m_mutex);
        if (m_free.size() < kKept && (m_free.size() + 1) * bytes <= kKeptBytes) m_free.push_back(std::move(picture));
    }
    std::mutex m_mutex;
    std::vector<std::unique_ptr<gfx::Bitmap>> m_free;
};

// One pool for every file: the pictures of a closed video serve the next.
std::shared_ptr<PicturePool> SharedPictures() {
    static const std::shared_ptr<PicturePool> pool = std::make_shared<PicturePool>();
    return pool;
}


// The first sound track of the file at `url`, read whole through a reader of its own
// (the video's reader keeps its place), within a budget of its own; null on any failure.
std::shared_ptr<const SoundSource> ReadSound(const std::string& url, const std::atomic<bool>* abort,
                                             std::int64_t deadline) {
    struct Budget {
        const std::atomic<bool>* abort;
        std::int64_t deadline;
        static int Interrupt(void* opaque) {
            auto* b = static_cast<Budget*>(opaque);
            if (b->abort && b->abort->load(std::memory_order_relaxed)) return 1;
            return SteadyMs() > b->deadline ? 1 : 0;
        }
    } budget{abort, deadline};
    AVFormatContext* fmt = avformat_alloc_context();
    if (!fmt) return nullptr;
    fmt->interrupt_callback = {&Budget::Interrupt, &budget};
    fmt->max_streams = kMaxStreams;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", "avi,mov", 0);
    const int opened = avformat_open_input(&fmt, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) return nullptr;  // the context is freed on failure
    struct Closer {
        AVFormatContext** fmt;
        ~Closer() { avformat_close_input(fmt); }
    } closer{&fmt};
    if (avformat_find_stream_info(fmt, nullptr) < 0) return nullptr;
    const int track = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (track < 0) return nullptr;
    const AVCodecParameters* par = fmt->streams[track]->codecpar;
    const bool mpeg = par->codec_id == AV_CODEC_ID_MP1 || par->codec_id == AV_CODEC_ID_MP2 ||
                      par->codec_id == AV_CODEC_ID_MP3;
    const bool pcm = par->codec_id == AV_CODEC_ID_PCM_S16LE || par->codec_id == AV_CODEC_ID_PCM_U8;
    const int channels = par->ch_layout.nb_channels;
    if (!mpeg && !(pcm && par->sample_rate > 0 && par->sample_rate <= 192000 && channels >= 1 && channels <= 8)) {
        return nullptr;
    }
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
        if (static_cast<int>(i) != track) fmt->streams[i]->discard = AVDISCARD_ALL;
    }
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    std::vector<SoundSource::Packet> packets;
    AVPacket* packet = av_packet_alloc();
    if (!packet) return nullptr;
    int read = 0;
    while ((read = av_read_frame(fmt, packet)) >= 0) {
        const auto size = static_cast<std::size_t>(std::max(packet->size, 0));
        const bool ours = packet->stream_index == track && size > 0;
        if (ours && (bytes->size() + size > kSoundMaxBytes || packets.size() >= kSoundMaxPackets)) {
            av_packet_unref(packet);
            break;
        }
        if (ours) {
            packets.push_back({bytes->size(), size});
            bytes->insert(bytes->end(), packet->data, packet->data + size);
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    if (packets.empty() || read == AVERROR_EXIT) return nullptr;  // out of time: no sound rather than part of it
    if (mpeg) {
        // A container's packet may hold several frames, or part of one: frame them again.
        const std::size_t end = bytes->size();
        return IndexMpegAudio(std::move(bytes), 0, end);
    }
    auto source = std::make_shared<SoundSource>();
    source->codec = par->codec_id == AV_CODEC_ID_PCM_U8 ? SoundSource::Codec::PcmU8 : SoundSource::Codec::PcmS16;
    source->rate = par->sample_rate;
    source->channels = channels;
    source->bytes = std::move(bytes);
    source->packets = std::move(packets);
    return source;
}

}  // namespace

struct DecodedPicture {
    explicit DecodedPicture(AVFrame* f) : frame(f) {}
    ~DecodedPicture() { av_frame_free(&frame); }
    DecodedPicture(const DecodedPicture&) = delete;
    DecodedPicture& operator=(const DecodedPicture&) = delete;
    AVFrame* frame;  // a reference to the decoder's buffers, never written
};

namespace {

// A rectangle of a 32-bit picture that a scaler writes: its first pixel, the bytes from
// one row to the next, its size.
struct Destination {
    std::uint8_t* pixels = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
    static Destination Of(gfx::Bitmap& target, const gfx::Rect& into) {
        return {reinterpret_cast<std::uint8_t*>(target.Row(into.top) + into.left), target.StrideBytes(),
                into.Width(), into.Height()};
    }
    std::size_t Bytes() const {
        return static_cast<std::size_t>(stride) * (height - 1) + static_cast<std::size_t>(width) * 4;
    }
};

// Converts the whole of `src` (planes of `format`) onto `dst` through `sws`, the cached
// context for that pair of sizes and formats; false when no context could be made.
bool ScaleOnto(SwsContext*& sws, const std::uint8_t* const src[], const int src_strides[], int width, int height,
               AVPixelFormat format, const Destination& dst) {
    sws = sws_getCachedContext(sws, width, height, format, dst.width, dst.height, AV_PIX_FMT_BGR0, SWS_BILINEAR,
                               nullptr, nullptr, nullptr);
    if (!sws) return false;
    std::uint8_t* out[4] = {dst.pixels, nullptr, nullptr, nullptr};
    int out_strides[4] = {dst.stride, 0, 0, 0};
    return sws_scale(sws, src, src_strides, 0, height, out, out_strides) > 0;
}

// The same from a 32-bit picture.
bool ScalePictureOnto(SwsContext*& sws, const gfx::Bitmap& src, const Destination& dst) {
    if (src.IsEmpty()) return false;
    const std::uint8_t* in[4] = {reinterpret_cast<const std::uint8_t*>(src.Data()), nullptr, nullptr, nullptr};
    const int in_strides[4] = {src.StrideBytes(), 0, 0, 0};
    return ScaleOnto(sws, in, in_strides, src.Width(), src.Height(), AV_PIX_FMT_BGR0, dst);
}

// The scaler writes a row in groups of pixels, and for some widths past the row's end
// (16 bytes for a width of 500, say). A rectangle whose width is a multiple of the group
// is written in place; any other is written into `spare`, a picture with room to the
// right of every row, and copied from there. `write` fills a destination, false when
// it cannot.
constexpr int kScalerGroup = 16;

template <class Write>
bool WriteInto(gfx::Bitmap& target, const gfx::Rect& into, gfx::Bitmap& spare, Write write) {
    if (into.IsEmpty() || target.Bounds().Intersect(into) != into) return false;
    if (into.Width() % kScalerGroup == 0) return write(Destination::Of(target, into));
    const int padded = (into.Width() / kScalerGroup + 2) * kScalerGroup;
    if (spare.Width() != padded || spare.Height() < into.Height()) spare = gfx::Bitmap(padded, into.Height());
    if (!write(Destination{reinterpret_cast<std::uint8_t*>(spare.Data()), spare.StrideBytes(), into.Width(),
                           into.Height()})) {
        return false;
    }
    gfx::Dc(target).BitBlt(into.left, into.top, into.Width(), into.Height(), spare, 0, 0);
    return true;
}

}  // namespace

struct AvVideoFile::Impl {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* dec = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    AVFrame* held = av_frame_alloc();  // while seeking: the last frame before the target
    std::int64_t held_ms = 0;
    int stream = -1;
    AVRational time_base{1, 1};
    std::int64_t start = 0;
    int width = 0;
    int height = 0;
    std::int64_t frame_ms = 40;
    std::int64_t last_ms = -1;
    bool flushing = false;
    bool finished = false;
    int refused = 0;
    std::optional<std::int64_t> skip_until;
    std::optional<VideoFrame> stash;
    const std::atomic<bool>* abort = nullptr;
    std::int64_t deadline = 0;  // while opening: when to give up
    std::shared_ptr<PicturePool> pictures = SharedPictures();
    gfx::Bitmap spare;  // for a width the scaler writes past

    ~Impl() {
        sws_freeContext(sws);
        avcodec_free_context(&dec);
        avformat_close_input(&fmt);
        av_frame_free(&held);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }

    static int Interrupt(void* opaque) {
        auto* m = static_cast<Impl*>(opaque);
        if (m->abort && m->abort->load(std::memory_order_relaxed)) return 1;
        return m->deadline != 0 && SteadyMs() > m->deadline ? 1 : 0;
    }

    std::optional<VideoFrame> Convert(AVFrame* f, std::int64_t ms) {
        if (f->width <= 0 || f->height <= 0 || f->width > kMaxPictureSide || f->height > kMaxPictureSide) {
            return std::nullopt;
        }
        std::shared_ptr<gfx::Bitmap> picture = pictures->Get(width, height);
        if (!WriteInto(*picture, picture->Bounds(), spare, [&](const Destination& d) {
                return ScaleOnto(sws, f->data, f->linesize, f->width, f->height, static_cast<AVPixelFormat>(f->format),
                                 d);
            })) {
            return std::nullopt;
        }
        // The frame keeps a reference to the decoded planes (no copy) for scaling later.
        std::shared_ptr<const DecodedPicture> decoded;
        if (AVFrame* ref = av_frame_clone(f)) decoded = std::make_shared<const DecodedPicture>(ref);
        return VideoFrame{ms, std::move(picture), std::move(decoded)};
    }

    std::int64_t TimeOf(const AVFrame* f) {
        const std::int64_t pts = f->best_effort_timestamp;
        std::int64_t ms = pts == AV_NOPTS_VALUE ? (last_ms < 0 ? 0 : last_ms + frame_ms)
                                                : av_rescale_q(pts - start, time_base, kMs);
        if (ms < 0) ms = 0;
        return ms;
    }

    // Feeds the decoder one more packet of the video; false once there is nothing left.
    bool Feed() {
        if (flushing) return false;
        for (;;) {
            if (abort && abort->load(std::memory_order_relaxed)) return false;
            const int r = av_read_frame(fmt, packet);
            if (r < 0) {
                // The end, or damage that stops the reading: the decoder gives what it holds.
                flushing = true;
                avcodec_send_packet(dec, nullptr);
                return true;
            }
            if (packet->stream_index != stream) {
                av_packet_unref(packet);
                continue;
            }
            const int sent = avcodec_send_packet(dec, packet);
            av_packet_unref(packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                if (++refused > kMaxRefusedPackets) {
                    flushing = true;
                    avcodec_send_packet(dec, nullptr);
                }
                continue;
            }
            refused = 0;
            return true;
        }
    }

    std::optional<VideoFrame> Next() {
        if (stash) {
            std::optional<VideoFrame> out = std::move(stash);
            stash.reset();
            return out;
        }
        while (!finished) {
            if (abort && abort->load(std::memory_order_relaxed)) return std::nullopt;
            const int r = avcodec_receive_frame(dec, frame);
            if (r == AVERROR(EAGAIN)) {
                if (!Feed()) finished = true;
                continue;
            }
            if (r < 0) {
                finished = true;
                break;
            }
            const std::int64_t ms = TimeOf(frame);
            last_ms = ms;
            if (skip_until) {
                if (ms < *skip_until) {
                    av_frame_unref(held);
                    av_frame_move_ref(held, frame);
                    held_ms = ms;
                    continue;
                }
                const bool beyond = ms > *skip_until;
                skip_until.reset();
                if (beyond && held->buf[0]) {
                    // The target lies between two frames: the earlier one is shown first.
                    stash = Convert(frame, ms);
                    av_frame_unref(frame);
                    auto out = Convert(held, held_ms);
                    av_frame_unref(held);
                    if (out) return out;
                    continue;
                }
                av_frame_unref(held);
            }
            auto out = Convert(frame, ms);
            av_frame_unref(frame);
            if (out) return out;
        }
        if (skip_until && held->buf[0]) {
            // Sought past the last frame: that frame is the one shown.
            skip_until.reset();
            auto out = Convert(held, held_ms);
            av_frame_unref(held);
            return out;
        }
        return std::nullopt;
    }
};

AvVideoFile::AvVideoFile(std::unique_ptr<Impl> impl) : m(std::move(impl)) {}
AvVideoFile::~AvVideoFile() = default;

std::unique_ptr<AvVideoFile> AvVideoFile::Open(const std::string& path, const std::atomic<bool>* abort) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        throw VbError(vberr::kFileNotFound, "FXVid", "File not found: " + path);
    }
    // FFmpeg's own complaints about damaged files are not the user's business; what
    // fails reaches the caller as an error.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    auto m = std::make_unique<Impl>();
    if (!m->packet || !m->frame || !m->held) throw VbError(kOutOfMemory, "FXVid", "Out of memory");
    m->abort = abort;
    m->deadline = SteadyMs() + kOpenBudgetMs;
    m->fmt = avformat_alloc_context();
    if (!m->fmt) throw VbError(kOutOfMemory, "FXVid", "Out of memory");
    m->fmt->interrupt_callback = {&Impl::Interrupt, m.get()};
    m->fmt->max_streams = kMaxStreams;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", "avi,mov", 0);
    // Named through the file protocol, so a colon in the path never selects another.
    const std::string url = "file:" + path;
    const int opened = avformat_open_input(&m->fmt, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) Bad(path, "not an AVI file or a QuickTime movie");
    if (avformat_find_stream_info(m->fmt, nullptr) < 0) Bad(path, "unreadable streams");
    const AVCodec* codec = nullptr;
    m->stream = av_find_best_stream(m->fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (m->stream < 0 || !codec) Bad(path, "no video that can be decoded");
    AVStream* st = m->fmt->streams[m->stream];
    const AVCodecParameters* par = st->codecpar;
    if (par->width <= 0 || par->height <= 0 || par->width > kMaxPictureSide || par->height > kMaxPictureSide) {
        Bad(path, "picture size out of range");
    }
    m->dec = avcodec_alloc_context3(codec);
    if (!m->dec || avcodec_parameters_to_context(m->dec, par) < 0) Bad(path, "decoder");
    m->dec->thread_count = 1;  // the worker is the thread; frames come out at once
    m->dec->max_pixels = std::int64_t{kMaxPictureSide} * kMaxPictureSide;
    if (avcodec_open2(m->dec, codec, nullptr) < 0) Bad(path, "decoder refused the video");
    m->width = par->width;
    m->height = par->height;
    m->time_base = st->time_base.num > 0 && st->time_base.den > 0 ? st->time_base : AVRational{1, 1000};
    m->start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    const AVRational rate = av_guess_frame_rate(m->fmt, st, nullptr);
    if (rate.num > 0 && rate.den > 0) m->frame_ms = std::max<std::int64_t>(1, av_rescale_q(1, av_inv_q(rate), kMs));

    AvVideoInfo info;
    info.width = m->width;
    info.height = m->height;
    if (st->duration > 0 && st->duration != AV_NOPTS_VALUE) {
        info.length_ms = av_rescale_q(st->duration, m->time_base, kMs);
    } else if (m->fmt->duration > 0 && m->fmt->duration != AV_NOPTS_VALUE) {
        info.length_ms = av_rescale_q(m->fmt->duration, AV_TIME_BASE_Q, kMs);
    }
    for (unsigned i = 0; i < m->fmt->nb_streams; ++i) {
        if (m->fmt->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) info.has_sound = true;
    }
    // A video of which not one frame decodes is refused here, not shown as nothing.
    m->stash = m->Next();
    if (!m->stash) Bad(path, "no frame decodes");
    m->deadline = 0;
    if (info.length_ms < m->stash->pts_ms) info.length_ms = m->stash->pts_ms + m->frame_ms;
    std::shared_ptr<const SoundSource> sound = info.has_sound ? ReadSound(url, abort, SteadyMs() + kOpenBudgetMs) : nullptr;

    std::unique_ptr<AvVideoFile> file(new AvVideoFile(std::move(m)));
    file->m_info = info;
    file->m_sound = std::move(sound);
    return file;
}

std::optional<VideoFrame> AvVideoFile::NextFrame() { return m->Next(); }

std::optional<VideoFrame> AvVideoFile::TakeDecodedFrame() {
    std::optional<VideoFrame> out = std::move(m->stash);
    m->stash.reset();
    return out;
}

void AvVideoFile::Seek(std::int64_t ms) {
    const std::int64_t ts = av_rescale_q(std::max<std::int64_t>(ms, 0), kMs, m->time_base) + m->start;
    if (avformat_seek_file(m->fmt, m->stream, INT64_MIN, ts, ts, 0) < 0 &&
        av_seek_frame(m->fmt, m->stream, ts, AVSEEK_FLAG_BACKWARD) < 0) {
        // No index to seek by: read again from the first byte and skip up to the time.
        avformat_seek_file(m->fmt, -1, INT64_MIN, 0, 0, AVSEEK_FLAG_BYTE);
    }
    avcodec_flush_buffers(m->dec);
    av_frame_unref(m->held);
    m->stash.reset();
    m->flushing = false;
    m->finished = false;
    m->refused = 0;
    m->last_ms = -1;
    m->skip_until = std::max<std::int64_t>(ms, 0);
}

namespace {

// A buffer reference to pixels the caller owns: nothing to free.
void KeepPixels(void*, std::uint8_t*) {}

}  // namespace

struct AvScaler::Impl {
    int threads = 1;
    SwsContext* sws = nullptr;  // for 32-bit pictures, and when no sliced context can be made
    // For decoded pictures, its slices scaled on `threads` threads; remade when a size or
    // the format changes.
    SwsContext* sliced = nullptr;
    gfx::Bitmap spare;  // for a width the scaler writes past
    int src_w = 0, src_h = 0, src_format = AV_PIX_FMT_NONE, dst_w = 0, dst_h = 0;

    ~Impl() {
        sws_freeContext(sws);
        sws_freeContext(sliced);
    }

    SwsContext* Sliced(const AVFrame& f, const Destination& dst) {
        if (sliced && f.width == src_w && f.height == src_h && f.format == src_format && dst.width == dst_w &&
            dst.height == dst_h) {
            return sliced;
        }
        sws_freeContext(sliced);
        sliced = sws_alloc_context();
        if (!sliced) return nullptr;
        const bool set = av_opt_set_int(sliced, "srcw", f.width, 0) >= 0 &&
                         av_opt_set_int(sliced, "srch", f.height, 0) >= 0 &&
                         av_opt_set_int(sliced, "src_format", f.format, 0) >= 0 &&
                         av_opt_set_int(sliced, "dstw", dst.width, 0) >= 0 &&
                         av_opt_set_int(sliced, "dsth", dst.height, 0) >= 0 &&
                         av_opt_set_int(sliced, "dst_format", AV_PIX_FMT_BGR0, 0) >= 0 &&
                         av_opt_set_int(sliced, "sws_flags", SWS_BILINEAR, 0) >= 0 &&
                         av_opt_set_int(sliced, "threads", threads, 0) >= 0;
        if (!set || sws_init_context(sliced, nullptr, nullptr) < 0) {
            sws_freeContext(sliced);
            sliced = nullptr;
            return nullptr;
        }
        src_w = f.width;
        src_h = f.height;
        src_format = f.format;
        dst_w = dst.width;
        dst_h = dst.height;
        return sliced;
    }

    // Scales `f` onto `dst` through the sliced context; false when that cannot be done.
    bool ScaleSliced(const AVFrame& f, const Destination& dst) {
        SwsContext* c = Sliced(f, dst);
        if (!c) return false;
        AVFrame* out = av_frame_alloc();
        if (!out) return false;
        // The scaler writes into a frame that refers to dst's own pixels.
        out->buf[0] = av_buffer_create(dst.pixels, dst.Bytes(), KeepPixels, nullptr, 0);
        out->data[0] = dst.pixels;
        out->linesize[0] = dst.stride;
        out->width = dst.width;
        out->height = dst.height;
        out->format = AV_PIX_FMT_BGR0;
        const bool done = out->buf[0] && sws_scale_frame(c, out, &f) >= 0;
        av_frame_free(&out);
        return done;
    }
};

AvScaler::AvScaler(int threads) : m(std::make_unique<Impl>()) { m->threads = std::max(threads, 1); }
AvScaler::~AvScaler() = default;

void AvScaler::Scale(const gfx::Bitmap& src, gfx::Bitmap& dst) {
    WriteInto(dst, dst.Bounds(), m->spare, [&](const Destination& d) { return ScalePictureOnto(m->sws, src, d); });
}

void AvScaler::Scale(const VideoFrame& frame, gfx::Bitmap& dst) { Scale(frame, dst, dst.Bounds()); }

void AvScaler::Scale(const VideoFrame& frame, gfx::Bitmap& target, const gfx::Rect& into) {
    const AVFrame* f = frame.decoded ? frame.decoded->frame : nullptr;
    WriteInto(target, into, m->spare, [&](const Destination& d) {
        if (!f) return frame.picture && ScalePictureOnto(m->sws, *frame.picture, d);
        // The planes' own conversion to 32 bits and the scaling, in one pass.
        if (m->threads > 1 && m->ScaleSliced(*f, d)) return true;
        return ScaleOnto(m->sws, f->data, f->linesize, f->width, f->height, static_cast<AVPixelFormat>(f->format), d);
    });
}

}  // namespace vek::player::detail
