// libavcodec and libswresample behind the layer's sound decoding.
#include "platform/player/detail/AvSoundDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>

namespace vek::player::detail {

namespace {

// What a file may ask of a decoder.
constexpr int kMaxRate = 384000;
constexpr int kMaxChannels = 8;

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

}  // namespace

struct AvSoundDecoder::Impl {
    AVCodecContext* ctx = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwrContext* swr = nullptr;
    int in_format = -1, in_rate = 0;
    AVChannelLayout in_layout{};

    ~Impl() {
        swr_free(&swr);
        av_channel_layout_uninit(&in_layout);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&ctx);
    }

    // Opens the decoder `ctx` was made for; false when it refuses.
    bool Open(const AVCodec* codec) {
        if (!ctx || !packet || !frame) return false;
        ctx->thread_count = 1;
        return avcodec_open2(ctx, codec, nullptr) >= 0;
    }

    // Takes every frame the decoder has ready; true when one gave frames.
    bool Receive(std::vector<float>& out) {
        bool any = false;
        while (avcodec_receive_frame(ctx, frame) == 0) {
            if (Convert(frame, out)) any = true;
            av_frame_unref(frame);
        }
        return any;
    }

    // Converts `f` (or, with null, what the converter holds) and appends it to `out`.
    bool Convert(const AVFrame* f, std::vector<float>& out) {
        if (f) {
            if (f->nb_samples <= 0 || f->sample_rate <= 0 || f->sample_rate > kMaxRate ||
                f->ch_layout.nb_channels < 1 || f->ch_layout.nb_channels > kMaxChannels) {
                return false;
            }
            if (!swr || f->format != in_format || f->sample_rate != in_rate ||
                av_channel_layout_compare(&f->ch_layout, &in_layout) != 0) {
                swr_free(&swr);
                AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
                AVChannelLayout in{};
                if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
                    av_channel_layout_default(&in, f->ch_layout.nb_channels);
                } else {
                    av_channel_layout_copy(&in, &f->ch_layout);
                }
                const int made = swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, kSoundRate, &in,
                                                     static_cast<AVSampleFormat>(f->format), f->sample_rate, 0,
                                                     nullptr);
                av_channel_layout_uninit(&in);
                if (made < 0 || swr_init(swr) < 0) {
                    swr_free(&swr);
                    return false;
                }
                in_format = f->format;
                in_rate = f->sample_rate;
                av_channel_layout_uninit(&in_layout);
                av_channel_layout_copy(&in_layout, &f->ch_layout);
            }
        }
        if (!swr) return false;
        const int in_samples = f ? f->nb_samples : 0;
        const int room = swr_get_out_samples(swr, in_samples);
        if (room <= 0) return false;
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(room) * kSoundChannels);
        std::uint8_t* dest = reinterpret_cast<std::uint8_t*>(out.data() + at);
        const int made = swr_convert(swr, &dest, room, f ? const_cast<const std::uint8_t**>(f->extended_data) : nullptr,
                                     in_samples);
        out.resize(at + static_cast<std::size_t>(std::max(made, 0)) * kSoundChannels);
        // A frame the converter keeps back (its filter's delay) was still converted.
        return made >= 0;
    }
};

AvSoundDecoder::AvSoundDecoder(std::unique_ptr<Impl> impl) : m(std::move(impl)) {}
AvSoundDecoder::~AvSoundDecoder() = default;

std::unique_ptr<AvSoundDecoder> AvSoundDecoder::ForStream(const AVCodecParameters& parameters) {
    if (parameters.codec_type != AVMEDIA_TYPE_AUDIO || parameters.sample_rate <= 0 ||
        parameters.sample_rate > kMaxRate || parameters.ch_layout.nb_channels < 1 ||
        parameters.ch_layout.nb_channels > kMaxChannels) {
        return nullptr;
    }
    const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
    if (!codec) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->ctx = avcodec_alloc_context3(codec);
    if (!impl->ctx || avcodec_parameters_to_context(impl->ctx, &parameters) < 0 || !impl->Open(codec)) return nullptr;
    return std::unique_ptr<AvSoundDecoder>(new AvSoundDecoder(std::move(impl)));
}

std::unique_ptr<AvSoundDecoder> AvSoundDecoder::ForSource(const SoundSource& source) {
    const AVCodec* codec = avcodec_find_decoder(CodecId(source.codec));
    if (!codec || source.rate <= 0 || source.rate > kMaxRate || source.channels < 1 || source.channels > 2) {
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->ctx = avcodec_alloc_context3(codec);
    if (!impl->ctx) return nullptr;
    impl->ctx->sample_rate = source.rate;
    av_channel_layout_default(&impl->ctx->ch_layout, source.channels);
    if (!impl->Open(codec)) return nullptr;
    return std::unique_ptr<AvSoundDecoder>(new AvSoundDecoder(std::move(impl)));
}

bool AvSoundDecoder::Decode(const std::uint8_t* data, std::size_t size, std::vector<float>& out) {
    if (size == 0 || size > static_cast<std::size_t>(INT32_MAX - AV_INPUT_BUFFER_PADDING_SIZE)) return false;
    if (av_new_packet(m->packet, static_cast<int>(size)) < 0) return false;
    std::copy(data, data + size, m->packet->data);
    const int sent = avcodec_send_packet(m->ctx, m->packet);
    av_packet_unref(m->packet);
    if (sent < 0 && sent != AVERROR(EAGAIN)) return false;
    return m->Receive(out);
}

void AvSoundDecoder::Flush() {
    avcodec_flush_buffers(m->ctx);
    swr_free(&m->swr);  // and what the converter held: it is made again for the next frame
    m->in_format = -1;
}

void AvSoundDecoder::Drain(std::vector<float>& out) {
    if (avcodec_send_packet(m->ctx, nullptr) >= 0) m->Receive(out);
    m->Convert(nullptr, out);
    avcodec_flush_buffers(m->ctx);  // ready for packets again
}

}  // namespace vek::player::detail
