// FFmpeg behind the video engine: opening with the layer's limits, reading once for the
// pictures and the sound, decoding in presentation order, seeking to the frame shown at a
// time, converting to 32-bit pictures.
#include "platform/player/video/detail/AvVideoFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <mutex>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include "platform/base/RegularFile.h"
#include "platform/base/VbError.h"
#include "platform/player/SoundOut.h"
#include "platform/player/detail/AvSoundDecoder.h"
#include "platform/player/video/detail/AvSoundFeed.h"
#include "platform/player/video/detail/AviPalettes.h"
#include "platform/player/video/detail/WholePictures.h"

namespace vek::player::detail {

namespace {

constexpr AVRational kMs{1, 1000};
constexpr AVRational kSoundFrames{1, kSoundRate};
constexpr int kOutOfMemory = 7;
// Packets the decoder may refuse in a row before the rest of the file counts as lost.
constexpr int kMaxRefusedPackets = 256;
// The pictures' packets read ahead for the sound's sake, at most; past that the sound
// of the reading ends (a file whose sound lies that far from its pictures).
constexpr std::size_t kMostPendingBytes = 64u << 20;
constexpr std::size_t kMostPendingPackets = 4096;
// A sound's times within a day, and a packet's length within 10 s, or they count as
// unknown.
constexpr std::int64_t kMostSoundFrames = std::int64_t{kSoundRate} * 86400;
constexpr std::int64_t kMostPacketFrames = std::int64_t{kSoundRate} * 10;
// FFmpeg reads through a buffer of this size.
constexpr int kIoBufferBytes = 64 << 10;
// A QuickTime movie whose reading ends more than this short of its stated length, at the
// end of its bytes, was cut.
constexpr std::int64_t kCutSlackMs = 100;
// The whole frames of a file without an index kept at most (see Impl::whole).
constexpr std::size_t kMostWholeFrames = 1u << 20;

// The codecs whose whole frames their bytes tell (see WholePictures.h).
std::optional<PictureCoding> CodingOf(const AVCodecParameters& par) {
    switch (par.codec_id) {
        case AV_CODEC_ID_CINEPAK: return PictureCoding::Cinepak;
        case AV_CODEC_ID_MSVIDEO1:
            return par.bits_per_coded_sample == 8 ? PictureCoding::MsVideo1Palette : PictureCoding::MsVideo1;
        case AV_CODEC_ID_MSRLE:
            if (par.bits_per_coded_sample == 8) return PictureCoding::MsRle8;
            return std::nullopt;
        default: return std::nullopt;
    }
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

// A QuickTime movie's length on its time line (which starts at `zero_ms`): what its
// header states, or its longest track (of `tracks`) when that reaches further.
std::int64_t MovieLength(const AVFormatContext& fmt, std::int64_t zero_ms, std::initializer_list<int> tracks) {
    std::int64_t length = 0;
    if (fmt.duration > 0 && fmt.duration != AV_NOPTS_VALUE) length = av_rescale_q(fmt.duration, AV_TIME_BASE_Q, kMs);
    for (int i : tracks) {
        if (i < 0) continue;
        const AVStream& track = *fmt.streams[i];
        if (track.duration <= 0 || track.duration == AV_NOPTS_VALUE) continue;
        const std::int64_t from = track.start_time != AV_NOPTS_VALUE ? track.start_time : 0;
        length = std::max(length, av_rescale_q(from + track.duration, track.time_base, kMs) - zero_ms);
    }
    return length;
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
    std::unique_ptr<ByteReader> reader;
    std::int64_t read_at = 0;  // the reader's place
    AVIOContext* io = nullptr;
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
    // The pictures' packets read and not yet decoded (read ahead for the sound).
    std::deque<AVPacket*> pending;
    std::size_t pending_bytes = 0;
    bool read_end = false;  // the reading found the end, or damage that stops it
    bool read_failed = false;  // the reader failed a read
    // A QuickTime movie: its time line starts at the movie's start, not at its pictures'.
    bool movie = false;
    std::int64_t length_ms = 0;   // the length the file states
    std::int64_t reached_ms = 0;  // how far the current reading got, by its packets' ends
    std::optional<std::int64_t> data_ends_at;
    // A QuickTime movie's last picture, by its decoding time, and whether the reading has
    // brought it: the sound that goes on after it is then read at the sound's own pace.
    std::optional<std::int64_t> last_picture_dts;
    bool pictures_read = false;
    // An 8-bit AVI file's palettes over its frames, and the one last given to the decoder
    // (its index in the timeline).
    std::optional<AviPalettes> palettes;
    std::size_t palette_given = SIZE_MAX;
    // The palettes' own reads moved the reader: FFmpeg's next read puts it back first.
    bool reader_aside = false;
    // An AVI file whose index does not list every picture (cut short, or written without
    // one): FFmpeg enters every picture it has read as a key frame, and a seek that
    // trusted it would draw a frame over the picture of another. Its seeks start from the
    // last frame known to paint its whole picture (its bytes tell, see WholePictures.h, or
    // the decoder says it is an intra frame), else from the first frame with a new
    // decoder, and decode forward to the target.
    bool keys_known = true;
    const AVCodec* codec = nullptr;
    std::optional<PictureCoding> coding;
    std::set<std::int64_t> whole;  // the numbers of the frames known whole
    // What the file's Cinepak decoders decide from the first frames they are given (see
    // CinepakHeaderSkip): the first decides from the file's first frames; a new one after
    // a seek starts from those too, or from a whole frame, which decides the same.
    std::optional<std::size_t> cinepak_skip;
    // After such a seek: the pictures' packets from `restart_from` on, kept back from
    // the last whole one until the target's (`hold_until`) comes or the reading ends, and
    // then decoded; those before it are never decoded.
    std::optional<std::int64_t> hold_until;
    std::int64_t restart_from = 0;
    std::deque<AVPacket*> held_packets;
    std::size_t held_bytes = 0;
    int sound = -1;         // the sound track's stream
    AVRational sound_base{1, 1};
    std::int64_t zero_frames = 0;  // the video's start, in frames of the sound device
    std::shared_ptr<AvSoundFeed> feed;
    StopFlag abort;
    std::shared_ptr<PicturePool> pictures = SharedPictures();
    gfx::Bitmap spare;  // for a width the scaler writes past

    ~Impl() {
        DropPending();
        DropHeld();
        sws_freeContext(sws);
        avcodec_free_context(&dec);
        avformat_close_input(&fmt);
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
        av_frame_free(&held);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }

    bool Stopped() const { return abort && abort->load(std::memory_order_relaxed); }

    // Only a stop ends FFmpeg's work: a slow reader is waited for.
    static int Interrupt(void* opaque) { return static_cast<Impl*>(opaque)->Stopped() ? 1 : 0; }

    // FFmpeg's reading and seeking, through the reader.
    static int ReadBytes(void* opaque, std::uint8_t* into, int size) {
        auto* m = static_cast<Impl*>(opaque);
        if (Interrupt(m)) return AVERROR_EXIT;
        if (m->reader_aside && !m->reader->SeekTo(m->read_at)) {
            m->read_failed = true;
            return AVERROR(EIO);
        }
        m->reader_aside = false;
        const long n = m->reader->Read(into, static_cast<std::size_t>(std::max(size, 0)));
        if (n < 0) {
            m->read_failed = true;
            return AVERROR(EIO);
        }
        if (n == 0) return AVERROR_EOF;
        m->read_at += n;
        return static_cast<int>(n);
    }
    static std::int64_t SeekBytes(void* opaque, std::int64_t offset, int whence) {
        auto* m = static_cast<Impl*>(opaque);
        const std::int64_t size = m->reader->Size();
        std::int64_t to = 0;
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE: return size >= 0 ? size : AVERROR(ENOSYS);
        case SEEK_SET: to = offset; break;
        case SEEK_CUR: to = m->read_at + offset; break;
        case SEEK_END:
            if (size < 0) return AVERROR(ENOSYS);
            to = size + offset;
            break;
        default: return AVERROR(EINVAL);
        }
        if (!m->reader->SeekTo(to)) return AVERROR(EIO);
        m->read_at = to;
        m->reader_aside = false;
        return to;
    }

    void DropPending() {
        for (AVPacket*& p : pending) av_packet_free(&p);
        pending.clear();
        pending_bytes = 0;
    }

    void DropHeld() {
        for (AVPacket*& p : held_packets) av_packet_free(&p);
        held_packets.clear();
        held_bytes = 0;
    }

    // A decoder of the video, opened; null when it cannot be.
    AVCodecContext* NewDecoder() const {
        AVCodecContext* c = avcodec_alloc_context3(codec);
        if (!c || avcodec_parameters_to_context(c, fmt->streams[stream]->codecpar) < 0) {
            avcodec_free_context(&c);
            return nullptr;
        }
        c->thread_count = 1;  // the worker is the thread; frames come out at once
        c->max_pixels = std::int64_t{kMaxPictureSide} * kMaxPictureSide;
        if (avcodec_open2(c, codec, nullptr) < 0) avcodec_free_context(&c);
        return c;
    }

    void NoteWhole(std::int64_t number) {
        if (whole.size() < kMostWholeFrames) whole.insert(number);
    }

    // The frame a decoding may start from to reach frame `number`: the last one known
    // whole up to it; nothing when none is.
    std::optional<std::int64_t> WholeUpTo(std::int64_t number) const {
        const auto after = whole.upper_bound(number);
        if (after == whole.begin()) return std::nullopt;
        return *std::prev(after);
    }

    // Notes whether the picture of `p` is whole and, after a seek, keeps it back until the
    // target's comes (drops one before the start, and those before a whole one): true when
    // it is not to be decoded now.
    bool Hold(AVPacket*& p) {
        const std::int64_t number = p->dts != AV_NOPTS_VALUE ? p->dts : p->pts;
        const bool is_whole = number != AV_NOPTS_VALUE && coding && p->size > 0 &&
                              PaintsWholePicture(*coding, {p->data, static_cast<std::size_t>(p->size)}, width, height,
                                                 cinepak_skip);
        if (is_whole) NoteWhole(number);
        if (!hold_until) return false;
        if (number != AV_NOPTS_VALUE && number < restart_from) {
            av_packet_free(&p);
            return true;
        }
        // A codec whose bytes do not tell has nothing to keep back for.
        if (!coding) return false;
        const bool target = number != AV_NOPTS_VALUE && number >= *hold_until;
        if (is_whole && !target) DropHeld();
        held_bytes += static_cast<std::size_t>(std::max(p->size, 0));
        held_packets.push_back(p);
        // The target's, or too far to keep: decoded from the start of what is held.
        if (target || held_bytes >= kMostPendingBytes || held_packets.size() >= kMostPendingPackets) ReleaseHeld();
        return true;
    }

    // Notes what the decoder decides from `p`, the packet it is given next.
    void NoteGiven(const AVPacket& p) {
        if (coding != PictureCoding::Cinepak || cinepak_skip || p.size <= 0) return;
        const bool palette = dec->bits_per_coded_sample == 8 && av_packet_get_side_data(&p, AV_PKT_DATA_PALETTE, nullptr);
        cinepak_skip = CinepakHeaderSkip({p.data, static_cast<std::size_t>(p.size)}, palette);
    }

    // The packets kept back go to the decoder next, and the packets after them are no
    // longer kept; false when none were kept.
    bool ReleaseHeld() {
        hold_until.reset();
        if (held_packets.empty()) return false;
        pending.insert(pending.begin(), held_packets.begin(), held_packets.end());
        pending_bytes += held_bytes;
        held_packets.clear();
        held_bytes = 0;
        return true;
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
        // The frame keeps a reference to the decoded planes (no copy) for scaling later;
        // not to a palette, which a decoder may change in place for the frames after.
        std::shared_ptr<const DecodedPicture> decoded;
        const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(f->format));
        const bool paletted = !desc || (desc->flags & AV_PIX_FMT_FLAG_PAL);
        if (AVFrame* ref = paletted ? nullptr : av_frame_clone(f)) decoded = std::make_shared<const DecodedPicture>(ref);
        return VideoFrame{ms, std::move(picture), std::move(decoded)};
    }

    std::int64_t TimeOf(const AVFrame* f) {
        const std::int64_t pts = f->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) return last_ms < 0 ? 0 : last_ms + frame_ms;
        std::int64_t ms = av_rescale_q(pts - start, time_base, kMs);
        // A frame whose packet had no time of its own (an AVI file times its frames by
        // their order in the file) takes the time of the packet that brought it out: a
        // decoder that holds frames back (MPEG-1's does, by one) gives it that many late.
        if (f->pts == AV_NOPTS_VALUE && pts == f->pkt_dts) ms -= dec->has_b_frames * frame_ms;
        return std::max<std::int64_t>(ms, 0);
    }

    // Where a packet's time ends on the video's time line, in milliseconds; nothing for a
    // packet without a time.
    std::optional<std::int64_t> EndOf(const AVPacket& p, AVRational base) const {
        const std::int64_t pts = p.pts != AV_NOPTS_VALUE ? p.pts : p.dts;
        if (pts == AV_NOPTS_VALUE) return std::nullopt;
        return av_rescale_q(pts, base, kMs) - av_rescale_q(start, time_base, kMs) +
               av_rescale_q(std::max<std::int64_t>(p.duration, 0), base, kMs);
    }

    // The reading has ended: a QuickTime movie whose bytes ran out (or failed) well short
    // of the length it states was cut there.
    void ReadingEnded() {
        read_end = true;
        if (feed) feed->End();
        const bool bytes_out = read_failed || (io && io->eof_reached);
        if (movie && bytes_out && length_ms - reached_ms > kCutSlackMs) data_ends_at = reached_ms;
    }

    // Reads one more packet of the file: the pictures' waits for their decoder, the
    // sound's goes to its feed. False once the reading has ended.
    bool ReadPacket() {
        if (read_end) return false;
        if (av_read_frame(fmt, packet) < 0) {
            // The end, or damage that stops the reading.
            ReadingEnded();
            return false;
        }
        if (packet->flags & AV_PKT_FLAG_CORRUPT) {
            // Short of its bytes: decoded, it would show (or sound) half.
            av_packet_unref(packet);
            return true;
        }
        if (packet->stream_index == stream || packet->stream_index == sound) {
            const AVRational base = packet->stream_index == stream ? time_base : sound_base;
            if (const auto end = EndOf(*packet, base)) reached_ms = std::max(reached_ms, *end);
        }
        if (packet->stream_index == stream && last_picture_dts && packet->dts != AV_NOPTS_VALUE &&
            packet->dts >= *last_picture_dts) {
            pictures_read = true;
        }
        if (packet->stream_index == stream && !flushing) {
            if (AVPacket* kept = av_packet_alloc()) {
                av_packet_move_ref(kept, packet);
                pending_bytes += static_cast<std::size_t>(std::max(kept->size, 0));
                pending.push_back(kept);
            }
        } else if (packet->stream_index == sound && feed && packet->size > 0) {
            AvSoundFeed::Packet p;
            p.bytes.assign(packet->data, packet->data + packet->size);
            const std::int64_t pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            // Times and lengths a damaged file gives beyond reason are taken as unknown.
            const std::int64_t at = pts != AV_NOPTS_VALUE ? av_rescale_q(pts, sound_base, kSoundFrames) : INT64_MIN;
            if (at > -kMostSoundFrames && at < kMostSoundFrames) p.at = at - zero_frames;
            const std::int64_t length = packet->duration > 0 ? av_rescale_q(packet->duration, sound_base, kSoundFrames) : 0;
            if (length > 0 && length <= kMostPacketFrames) p.length = length;
            feed->Push(std::move(p));
        }
        av_packet_unref(packet);
        return true;
    }

    bool WantsReading() const { return feed && !read_end && feed->Wants(); }

    void ReadForSound() {
        if (pending_bytes >= kMostPendingBytes || pending.size() >= kMostPendingPackets) {
            feed->End();  // the sound lies too far from the pictures: it ends here
            return;
        }
        ReadPacket();
    }

    // An 8-bit AVI file's palettes, when its video has one: found between the chunks of
    // the index when it lists every chunk, else over the whole movie list, which starts
    // at `movie_from` (see AviPalettes.h).
    void KeepPalettes(std::int64_t movie_from) {
        const AVCodecParameters* par = fmt->streams[stream]->codecpar;
        if (movie || par->bits_per_coded_sample <= 0 || par->bits_per_coded_sample > 8 || par->extradata_size <= 0) {
            return;
        }
        palettes = AviPalettes::Of({par->extradata, static_cast<std::size_t>(par->extradata_size)},
                                   par->bits_per_coded_sample, stream, movie_from);
        if (!palettes) return;
        if (auto listed = ListedChunks()) palettes->UseIndex(std::move(*listed), movie_from);
    }

    // Whether the key frames FFmpeg's index gives are the file's own: those of a
    // QuickTime movie, of a codec whose every frame is one, or of an AVI index (the first
    // `listed` entries) that lists every picture. Otherwise those it lists are noted as
    // whole, and the rest are found as the reading goes.
    void KeepKeys(int listed) {
        AVStream* st = fmt->streams[stream];
        const AVCodecDescriptor* described = avcodec_descriptor_get(st->codecpar->codec_id);
        if (described && (described->props & AV_CODEC_PROP_INTRA_ONLY)) return;
        const bool length_known = st->duration > 0 && st->duration != AV_NOPTS_VALUE;
        const std::int64_t listed_end = listed > 0 ? avformat_index_get_entry(st, listed - 1)->timestamp + 1 : 0;
        if (listed > 0 && (!length_known || listed_end >= st->duration + start)) return;
        keys_known = false;
        coding = CodingOf(*st->codecpar);
        for (int i = 0; i < listed; ++i) {
            const AVIndexEntry* e = avformat_index_get_entry(st, i);
            if (e->flags & AVINDEX_KEYFRAME) NoteWhole(e->timestamp);
        }
    }

    // Every chunk FFmpeg's index holds, of every stream, when it holds every picture of
    // the video (it was read from the file's own index); nothing otherwise.
    std::optional<std::vector<ListedChunk>> ListedChunks() const {
        AVStream* st = fmt->streams[stream];
        const int pictures = avformat_index_get_entries_count(st);
        if (pictures <= 0 || st->duration <= 0 || st->duration == AV_NOPTS_VALUE ||
            avformat_index_get_entry(st, pictures - 1)->timestamp + 1 < st->duration) {
            return std::nullopt;
        }
        std::size_t chunks = 0;
        for (unsigned i = 0; i < fmt->nb_streams; ++i) {
            chunks += static_cast<std::size_t>(std::max(avformat_index_get_entries_count(fmt->streams[i]), 0));
        }
        if (chunks > kMostListedChunks) return std::nullopt;
        std::vector<ListedChunk> listed;
        listed.reserve(chunks);
        for (unsigned i = 0; i < fmt->nb_streams; ++i) {
            AVStream* s = fmt->streams[i];
            const int n = avformat_index_get_entries_count(s);
            for (int j = 0; j < n; ++j) {
                const AVIndexEntry* e = avformat_index_get_entry(s, j);
                listed.push_back({e->pos, e->size, static_cast<int>(i) == stream ? e->timestamp : -1});
            }
        }
        return listed;
    }

    // Finds the palettes as far as `frame`; the reader is put back at FFmpeg's next read.
    void FindPalettesUpTo(std::int64_t frame) {
        if (palettes->FindUpTo(frame, *reader, [this] { return Stopped(); })) reader_aside = true;
    }

    // Tells the decoder, with the packet of a frame, the palette in force at that frame
    // (found first, as far as that frame), when it is not the one it has, and always in
    // place of one the reading gave: the reading's follows where it has been, not the file.
    void GivePalette(AVPacket* p) {
        const std::int64_t number = p->dts != AV_NOPTS_VALUE ? p->dts : p->pts;
        if (number == AV_NOPTS_VALUE) return;
        FindPalettesUpTo(number);
        const PaletteTimeline& timeline = palettes->Timeline();
        const std::size_t index = PaletteIndexAt(timeline, number);
        std::size_t size = 0;
        std::uint8_t* given = av_packet_get_side_data(p, AV_PKT_DATA_PALETTE, &size);
        if (!given && index == palette_given) return;
        if (!given || size != AVPALETTE_SIZE) given = av_packet_new_side_data(p, AV_PKT_DATA_PALETTE, AVPALETTE_SIZE);
        if (!given) {
            palette_given = SIZE_MAX;  // given with the next packet, then
            return;
        }
        std::memcpy(given, timeline.palettes[index].colours.data(), AVPALETTE_SIZE);
        palette_given = index;
    }

    // Feeds the decoder one more packet of the video; false once there is nothing left.
    bool Feed() {
        if (flushing) return false;
        for (;;) {
            if (Stopped()) return false;
            if (pending.empty() && (pictures_read || !ReadPacket())) {
                // Sought past the last picture: decoded from the last whole one.
                if (ReleaseHeld()) continue;
                // The end of the reading, or of the pictures: the decoder gives what it holds.
                flushing = true;
                avcodec_send_packet(dec, nullptr);
                return true;
            }
            if (pending.empty()) continue;
            AVPacket* p = pending.front();
            pending.pop_front();
            pending_bytes -= static_cast<std::size_t>(std::max(p->size, 0));
            if (!keys_known && Hold(p)) continue;
            if (palettes) GivePalette(p);
            NoteGiven(*p);
            const int sent = avcodec_send_packet(dec, p);
            av_packet_free(&p);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                if (++refused > kMaxRefusedPackets) {
                    // The rest of the video counts as lost.
                    flushing = true;
                    DropPending();
                    avcodec_send_packet(dec, nullptr);
                    return true;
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
            if (Stopped()) return std::nullopt;
            const int r = avcodec_receive_frame(dec, frame);
            if (r == AVERROR(EAGAIN)) {
                if (!Feed()) finished = true;
                continue;
            }
            if (r < 0) {
                finished = true;
                break;
            }
            // A codec whose bytes do not tell: the decoder's word for its intra frames.
            if (!keys_known && !coding && dec->has_b_frames == 0 && frame->pict_type == AV_PICTURE_TYPE_I &&
                frame->pkt_dts != AV_NOPTS_VALUE) {
                NoteWhole(frame->pkt_dts);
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

std::unique_ptr<AvVideoFile> AvVideoFile::Open(const std::string& path, StopFlag stop) {
    // Opened without waiting, and only a regular file (AvByteReader.h): a FIFO, a device or
    // a folder in the movie's place is a read error, told at once.
    errno = 0;
    std::unique_ptr<ByteReader> reader = path.empty() ? nullptr : OpenFileReader(path);
    if (!reader && NotARegularFile(errno)) throw VbError(vberr::kDeviceIoError, "FXVid", "File not readable: " + path);
    if (!reader) throw VbError(vberr::kFileNotFound, "FXVid", "File not found: " + path);
    return Open(std::move(reader), path, std::move(stop));
}

std::unique_ptr<AvVideoFile> AvVideoFile::Open(std::unique_ptr<ByteReader> reader, const std::string& path,
                                               StopFlag stop) {
    // FFmpeg's own complaints about damaged files are not the user's business; what
    // fails reaches the caller as an error.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    auto m = std::make_unique<Impl>();
    if (!m->packet || !m->frame || !m->held) throw VbError(kOutOfMemory, "FXVid", "Out of memory");
    m->reader = std::move(reader);
    m->abort = std::move(stop);
    // What went wrong, told apart from a read that failed or a stop asked for.
    const auto bad = [&m, &path](const char* why) {
        if (m->Stopped()) Bad(path, "opening stopped");
        if (m->read_failed) Bad(path, "the file could not be read");
        Bad(path, why);
    };
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    if (buffer) m->io = avio_alloc_context(buffer, kIoBufferBytes, 0, m.get(), &Impl::ReadBytes, nullptr, &Impl::SeekBytes);
    if (!m->io) av_free(buffer);
    m->fmt = avformat_alloc_context();
    if (!m->io || !m->fmt) throw VbError(kOutOfMemory, "FXVid", "Out of memory");
    // FFmpeg reads the bytes through the reader alone: no name is ever opened as a
    // protocol or another resource.
    m->fmt->pb = m->io;
    m->fmt->interrupt_callback = {&Impl::Interrupt, m.get()};
    m->fmt->max_streams = kMaxStreams;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", "avi,mov", 0);
    const int opened = avformat_open_input(&m->fmt, "", nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) bad("not an AVI file or a QuickTime movie");
    // An AVI file's header is read up to its movie list's first chunk.
    const std::int64_t movie_from = avio_tell(m->fmt->pb);
    // What the file's own index lists, read with the header: the reading adds the rest.
    std::vector<int> listed(m->fmt->nb_streams);
    for (unsigned i = 0; i < m->fmt->nb_streams; ++i) listed[i] = avformat_index_get_entries_count(m->fmt->streams[i]);
    if (avformat_find_stream_info(m->fmt, nullptr) < 0) bad("unreadable streams");
    const AVCodec* codec = nullptr;
    m->stream = av_find_best_stream(m->fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (m->stream < 0 || !codec) bad("no video that can be decoded");
    AVStream* st = m->fmt->streams[m->stream];
    const AVCodecParameters* par = st->codecpar;
    if (par->width <= 0 || par->height <= 0 || par->width > kMaxPictureSide || par->height > kMaxPictureSide) {
        bad("picture size out of range");
    }
    m->codec = codec;
    m->dec = m->NewDecoder();
    if (!m->dec) bad("decoder refused the video");
    m->width = par->width;
    m->height = par->height;
    m->time_base = st->time_base.num > 0 && st->time_base.den > 0 ? st->time_base : AVRational{1, 1000};
    m->movie = std::string_view(m->fmt->iformat->name).find("mov") != std::string_view::npos;
    if (m->movie) {
        // The movie's time line: a track that starts later (an empty edit first) starts
        // later on it, while the others play from the start.
        m->start = m->fmt->start_time != AV_NOPTS_VALUE ? av_rescale_q(m->fmt->start_time, AV_TIME_BASE_Q, m->time_base) : 0;
    } else {
        m->start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    }
    const AVRational rate = av_guess_frame_rate(m->fmt, st, nullptr);
    if (rate.num > 0 && rate.den > 0) m->frame_ms = std::max<std::int64_t>(1, av_rescale_q(1, av_inv_q(rate), kMs));

    // The sound track: one that libavcodec cannot decode refuses the video, which would
    // otherwise play mute with nothing said.
    m->sound = av_find_best_stream(m->fmt, AVMEDIA_TYPE_AUDIO, -1, m->stream, nullptr, 0);
    for (unsigned i = 0; m->sound < 0 && i < m->fmt->nb_streams; ++i) {
        if (m->fmt->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) m->sound = static_cast<int>(i);
    }
    if (m->sound >= 0) {
        const AVStream* track = m->fmt->streams[m->sound];
        if (!AvSoundDecoder::ForStream(*track->codecpar)) bad("a sound that cannot be decoded");
        m->sound_base = track->time_base.num > 0 && track->time_base.den > 0 ? track->time_base : AVRational{1, 1000};
        m->zero_frames = std::clamp(av_rescale_q(m->start, m->time_base, kSoundFrames), -kMostSoundFrames, kMostSoundFrames);
        m->feed = std::make_shared<AvSoundFeed>(*track->codecpar);
    }
    for (unsigned i = 0; i < m->fmt->nb_streams; ++i) {
        if (static_cast<int>(i) != m->stream && static_cast<int>(i) != m->sound) {
            m->fmt->streams[i]->discard = AVDISCARD_ALL;
        }
    }

    AvVideoInfo info;
    info.width = m->width;
    info.height = m->height;
    if (m->movie) {
        if (const int samples = avformat_index_get_entries_count(st); samples > 0) {
            m->last_picture_dts = avformat_index_get_entry(st, samples - 1)->timestamp;
        }
        info.length_ms = MovieLength(*m->fmt, av_rescale_q(m->start, m->time_base, kMs), {m->stream, m->sound});
    } else if (st->duration > 0 && st->duration != AV_NOPTS_VALUE) {
        info.length_ms = av_rescale_q(st->duration, m->time_base, kMs);
    } else if (m->fmt->duration > 0 && m->fmt->duration != AV_NOPTS_VALUE) {
        info.length_ms = av_rescale_q(m->fmt->duration, AV_TIME_BASE_Q, kMs);
    }
    info.has_sound = m->feed != nullptr;
    m->KeepPalettes(movie_from);
    if (!m->movie) m->KeepKeys(listed[static_cast<std::size_t>(m->stream)]);
    // A video of which not one frame decodes is refused here, not shown as nothing.
    m->length_ms = info.length_ms;
    m->stash = m->Next();
    if (!m->stash || m->Stopped()) bad("no frame decodes");
    if (info.length_ms < m->stash->pts_ms) info.length_ms = m->stash->pts_ms + m->frame_ms;
    m->length_ms = info.length_ms;

    std::unique_ptr<AvVideoFile> file(new AvVideoFile(std::move(m)));
    file->m_info = info;
    return file;
}

std::optional<VideoFrame> AvVideoFile::NextFrame() { return m->Next(); }

std::optional<VideoFrame> AvVideoFile::TakeDecodedFrame() {
    std::optional<VideoFrame> out = std::move(m->stash);
    m->stash.reset();
    return out;
}

void AvVideoFile::Seek(std::int64_t ms) {
    // Rounded down: a time between two frames seeks to the earlier one, the frame shown
    // there, never to the later one.
    const std::int64_t ts =
        av_rescale_q_rnd(std::max<std::int64_t>(ms, 0), kMs, m->time_base, AV_ROUND_DOWN) + m->start;
    // A file whose key frames are not known is read from a whole frame, or from its first
    // with a new decoder, which decodes it as a reading from the start does.
    std::int64_t from = ts;
    bool anew = false;
    if (!m->keys_known) {
        const std::optional<std::int64_t> whole = m->WholeUpTo(ts);
        from = whole.value_or(m->start);
        anew = !whole;
    }
    // The palette changes up to the target (an AVI file's frames are numbered as its time
    // goes) are found first, in one pass, before the reading goes there: found as its
    // frames come, the walk and the reading would take turns over the same bytes, each
    // turn a seek of the drive's.
    if (m->palettes) m->FindPalettesUpTo(ts);
    if (avformat_seek_file(m->fmt, m->stream, INT64_MIN, from, from, 0) < 0 &&
        av_seek_frame(m->fmt, m->stream, from, AVSEEK_FLAG_BACKWARD) < 0) {
        // No index to seek by: read again from the first byte and skip up to the time.
        avformat_seek_file(m->fmt, -1, INT64_MIN, 0, 0, AVSEEK_FLAG_BYTE);
    }
    if (AVCodecContext* fresh = anew ? m->NewDecoder() : nullptr) {
        avcodec_free_context(&m->dec);
        m->dec = fresh;
    } else {
        avcodec_flush_buffers(m->dec);
    }
    av_frame_unref(m->held);
    m->DropPending();
    m->DropHeld();
    m->hold_until.reset();
    if (!m->keys_known) {
        m->hold_until = ts;
        m->restart_from = from;
    }
    m->read_end = false;
    m->read_failed = false;
    m->pictures_read = false;
    m->palette_given = SIZE_MAX;
    m->reached_ms = std::max<std::int64_t>(ms, 0);
    m->data_ends_at.reset();
    m->stash.reset();
    m->flushing = false;
    m->finished = false;
    m->refused = 0;
    m->last_ms = -1;
    m->skip_until = std::max<std::int64_t>(ms, 0);
}

std::shared_ptr<AvSoundFeed> AvVideoFile::SoundFeed() const { return m->feed; }
std::optional<std::int64_t> AvVideoFile::DataEndsAt() const { return m->data_ends_at; }
bool AvVideoFile::WantsReading() const { return m->WantsReading(); }
void AvVideoFile::ReadForSound() { m->ReadForSound(); }
bool AvVideoFile::WantsLookingAhead() const { return m->palettes && m->palettes->Finding() && !m->Stopped(); }
void AvVideoFile::LookAhead() {
    if (!WantsLookingAhead()) return;
    m->palettes->FindStep(*m->reader, [this] { return m->Stopped(); });
    m->reader_aside = true;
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
