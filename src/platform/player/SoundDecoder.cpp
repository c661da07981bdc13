// The MPEG audio frame index and the decoding worker (libavcodec, libswresample).
#include "platform/player/SoundDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>

namespace vek::player {

namespace {

struct MpegHeader {
    int version = 0;  // 1, 2, or 25 for MPEG 2.5
    int layer = 0;
    int rate = 0;
    int channels = 0;
    int length = 0;   // bytes
    int samples = 0;  // per frame
};

std::optional<MpegHeader> ReadMpegHeader(const std::uint8_t* p, std::size_t left) {
    if (left < 4 || p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
    const int version_bits = (p[1] >> 3) & 3, layer_bits = (p[1] >> 1) & 3;
    const int bitrate_index = p[2] >> 4, rate_index = (p[2] >> 2) & 3, padding = (p[2] >> 1) & 1;
    if (version_bits == 1 || layer_bits == 0 || bitrate_index == 0 || bitrate_index == 15 || rate_index == 3) {
        return std::nullopt;
    }
    static const int kBitrates[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int kRates[3] = {44100, 48000, 32000};
    MpegHeader h;
    h.version = version_bits == 3 ? 1 : version_bits == 2 ? 2 : 25;
    h.layer = 4 - layer_bits;
    h.rate = kRates[rate_index] / (h.version == 1 ? 1 : h.version == 2 ? 2 : 4);
    h.channels = (p[3] >> 6) == 3 ? 1 : 2;
    const int kbps = kBitrates[h.version == 1 ? 0 : 1][h.layer - 1][bitrate_index];
    if (h.layer == 1) {
        h.length = (12 * kbps * 1000 / h.rate + padding) * 4;
        h.samples = 384;
    } else if (h.layer == 2 || h.version == 1) {
        h.length = 144 * kbps * 1000 / h.rate + padding;
        h.samples = 1152;
    } else {
        h.length = 72 * kbps * 1000 / h.rate + padding;
        h.samples = 576;
    }
    if (h.length < 4) return std::nullopt;
    return h;
}

bool SameStream(const MpegHeader& a, const MpegHeader& b) {
    return a.version == b.version && a.layer == b.layer && a.rate == b.rate;
}

AVCodecID CodecId(SoundSource::Codec codec) {
    switch (codec) {
    case SoundSource::Codec::Mpeg1: return AV_CODEC_ID_MP1;
    case SoundSource::Codec::Mpeg2: return AV_CODEC_ID_MP2;
    case SoundSource::Codec::Mpeg3: return AV_CODEC_ID_MP3;
    case SoundSource::Codec::AdpcmSwf: return AV_CODEC_ID_ADPCM_SWF;
    case SoundSource::Codec::PcmU8: return AV_CODEC_ID_PCM_U8;
    case SoundSource::Codec::PcmS16: return AV_CODEC_ID_PCM_S16LE;
    }
    return AV_CODEC_ID_NONE;
}

bool IsMpeg(SoundSource::Codec codec) {
    return codec == SoundSource::Codec::Mpeg1 || codec == SoundSource::Codec::Mpeg2 ||
           codec == SoundSource::Codec::Mpeg3;
}

// A decoder and a converter to the device's format, on one thread.
class Decoder {
public:
    explicit Decoder(const SoundSource& source) : m_source(source) {
        const AVCodec* codec = avcodec_find_decoder(CodecId(source.codec));
        if (!codec || source.rate <= 0 || source.channels < 1 || source.channels > 2) return;
        m_ctx = avcodec_alloc_context3(codec);
        if (!m_ctx) return;
        m_ctx->sample_rate = source.rate;
        av_channel_layout_default(&m_ctx->ch_layout, source.channels);
        m_ctx->thread_count = 1;
        if (avcodec_open2(m_ctx, codec, nullptr) < 0) avcodec_free_context(&m_ctx);
        m_packet = av_packet_alloc();
        m_frame = av_frame_alloc();
    }
    ~Decoder() {
        swr_free(&m_swr);
        av_frame_free(&m_frame);
        av_packet_free(&m_packet);
        avcodec_free_context(&m_ctx);
    }
    bool Ready() const { return m_ctx && m_packet && m_frame; }
    void Flush() {
        if (m_ctx) avcodec_flush_buffers(m_ctx);
    }

    // Decodes packet `index`; the converted samples are appended to `out`. Answers
    // whether it decoded; a packet that does not gives nothing.
    bool Decode(std::size_t index, std::vector<float>& out) {
        const auto& p = m_source.packets[index];
        const auto& bytes = *m_source.bytes;
        if (av_new_packet(m_packet, static_cast<int>(p.size)) < 0) return false;
        std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(p.offset),
                  bytes.begin() + static_cast<std::ptrdiff_t>(p.offset + p.size), m_packet->data);
        const int sent = avcodec_send_packet(m_ctx, m_packet);
        av_packet_unref(m_packet);
        if (sent < 0) return false;
        bool any = false;
        while (avcodec_receive_frame(m_ctx, m_frame) == 0) {
            if (Convert(m_frame, out)) any = true;
            av_frame_unref(m_frame);
        }
        return any;
    }
    // What the resampler still holds, at the end.
    void Drain(std::vector<float>& out) {
        if (m_swr) Convert(nullptr, out);
    }

private:
    bool Convert(const AVFrame* frame, std::vector<float>& out) {
        if (frame) {
            if (frame->nb_samples <= 0 || frame->sample_rate <= 0) return false;
            if (!m_swr || frame->format != m_in_format || frame->sample_rate != m_in_rate ||
                av_channel_layout_compare(&frame->ch_layout, &m_in_layout) != 0) {
                swr_free(&m_swr);
                AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
                AVChannelLayout in{};
                if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
                    av_channel_layout_default(&in, frame->ch_layout.nb_channels);
                } else {
                    av_channel_layout_copy(&in, &frame->ch_layout);
                }
                const int made = swr_alloc_set_opts2(&m_swr, &stereo, AV_SAMPLE_FMT_FLT, kSoundRate, &in,
                                                     static_cast<AVSampleFormat>(frame->format), frame->sample_rate,
                                                     0, nullptr);
                av_channel_layout_uninit(&in);
                if (made < 0 || swr_init(m_swr) < 0) {
                    swr_free(&m_swr);
                    return false;
                }
                m_in_format = frame->format;
                m_in_rate = frame->sample_rate;
                av_channel_layout_uninit(&m_in_layout);
                av_channel_layout_copy(&m_in_layout, &frame->ch_layout);
            }
        }
        const int in_samples = frame ? frame->nb_samples : 0;
        const int room = swr_get_out_samples(m_swr, in_samples);
        if (room <= 0) return false;
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(room) * kSoundChannels);
        std::uint8_t* dest = reinterpret_cast<std::uint8_t*>(out.data() + at);
        const int made = swr_convert(m_swr, &dest, room, frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr,
                                     in_samples);
        out.resize(at + static_cast<std::size_t>(std::max(made, 0)) * kSoundChannels);
        return made >= 0;
    }

    const SoundSource& m_source;
    AVCodecContext* m_ctx = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    SwrContext* m_swr = nullptr;
    int m_in_format = -1, m_in_rate = 0;
    AVChannelLayout m_in_layout{};
};

// Frames of the device's rate that one packet of `source` lasts.
std::size_t SilenceFrames(const SoundSource& source, std::size_t index) {
    std::int64_t samples = source.samples_per_packet;
    if (samples == 0) {
        const std::int64_t size = static_cast<std::int64_t>(source.packets[index].size);
        samples = source.codec == SoundSource::Codec::PcmS16 ? size / (2 * source.channels)
                  : source.codec == SoundSource::Codec::PcmU8 ? size / source.channels
                                                              : size * 2 / source.channels;  // ADPCM, near enough
    }
    return static_cast<std::size_t>(samples * kSoundRate / std::max(source.rate, 1));
}

}  // namespace

std::shared_ptr<SoundSource> IndexMpegAudio(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                            std::size_t begin, std::size_t end) {
    if (!bytes) return nullptr;
    end = std::min(end, bytes->size());
    const std::uint8_t* data = bytes->data();
    std::size_t pos = begin;
    if (end - std::min(pos, end) >= 10 && data[pos] == 'I' && data[pos + 1] == 'D' && data[pos + 2] == '3') {
        const std::size_t size = (std::size_t{data[pos + 6]} & 0x7F) << 21 | (std::size_t{data[pos + 7]} & 0x7F) << 14 |
                                 (std::size_t{data[pos + 8]} & 0x7F) << 7 | (std::size_t{data[pos + 9]} & 0x7F);
        pos += 10 + size + ((data[pos + 5] & 0x10) ? 10 : 0);
    }
    auto source = std::make_shared<SoundSource>();
    std::optional<MpegHeader> first;
    while (pos < end && source->packets.size() < kSoundMaxPackets) {
        const auto h = ReadMpegHeader(data + pos, end - pos);
        if (!h || (first && !SameStream(*h, *first)) || pos + static_cast<std::size_t>(h->length) > end) {
            ++pos;
            continue;
        }
        const std::size_t next = pos + static_cast<std::size_t>(h->length);
        if (next < end) {
            const auto after = ReadMpegHeader(data + next, end - next);
            if (!after || !SameStream(*after, *h)) {
                // A lone frame header is taken only once the stream is established and
                // what follows is not a frame at all (a trailing tag).
                if (!first || after) {
                    ++pos;
                    continue;
                }
            }
        }
        if (!first) first = h;
        source->packets.push_back({pos, static_cast<std::size_t>(h->length)});
        source->channels = std::max(source->channels, h->channels);
        pos = next;
    }
    if (!first) return nullptr;
    source->codec = first->layer == 1 ? SoundSource::Codec::Mpeg1
                    : first->layer == 2 ? SoundSource::Codec::Mpeg2
                                        : SoundSource::Codec::Mpeg3;
    source->rate = first->rate;
    source->samples_per_packet = first->samples;
    source->bytes = std::move(bytes);
    return source;
}

bool DecodesAtStart(const SoundSource& source) {
    Decoder decoder(source);
    if (!decoder.Ready()) return false;
    std::vector<float> out;
    const std::size_t count = std::min<std::size_t>(source.packets.size(), 8);
    for (std::size_t i = 0; i < count; ++i) decoder.Decode(i, out);
    return !out.empty();
}

SoundWorker::SoundWorker(std::shared_ptr<const SoundSource> source, std::shared_ptr<SoundStream> stream,
                         std::size_t first_packet, int loops)
    : m_source(std::move(source)), m_stream(std::move(stream)) {
    m_thread = std::thread([this, first_packet, loops] { Run(first_packet, loops); });
}

SoundWorker::~SoundWorker() {
    m_stream->Abort();
    if (m_thread.joinable()) m_thread.join();
}

void SoundWorker::Run(std::size_t first_packet, int loops) {
    const SoundSource& source = *m_source;
    Decoder decoder(source);
    std::vector<float> out;
    const std::size_t count = source.packets.size();
    for (int loop = 0; decoder.Ready() && loop < std::max(loops, 1); ++loop) {
        const std::size_t start = loop == 0 ? std::min(first_packet, count) : 0;
        decoder.Flush();
        // MPEG layer III frames may borrow bits from the frames before: decode a few of
        // those first and drop what they give.
        if (IsMpeg(source.codec)) {
            for (std::size_t i = start - std::min<std::size_t>(start, 10); i < start; ++i) {
                out.clear();
                decoder.Decode(i, out);
            }
        }
        for (std::size_t i = start; i < count; ++i) {
            out.clear();
            if (!decoder.Decode(i, out) && out.empty()) out.assign(SilenceFrames(source, i) * kSoundChannels, 0.0f);
            if (!out.empty() && !m_stream->Write(out.data(), out.size() / kSoundChannels)) return;
        }
    }
    out.clear();
    decoder.Drain(out);
    if (!out.empty() && !m_stream->Write(out.data(), out.size() / kSoundChannels)) return;
    m_stream->EndOfData();
}

}  // namespace vek::player
