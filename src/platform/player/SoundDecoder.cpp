// The MPEG audio frame index and the decoding worker.
#include "platform/player/SoundDecoder.h"

#include <algorithm>

#include "platform/player/detail/AvSoundDecoder.h"
#include "platform/player/detail/WorkerFailure.h"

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

bool IsMpeg(SoundSource::Codec codec) {
    return codec == SoundSource::Codec::Mpeg1 || codec == SoundSource::Codec::Mpeg2 ||
           codec == SoundSource::Codec::Mpeg3;
}

// Decodes packet `index` of `source`, appending what it gives to `out`.
bool DecodePacket(detail::AvSoundDecoder& decoder, const SoundSource& source, std::size_t index,
                  std::vector<float>& out) {
    const auto& p = source.packets[index];
    return decoder.Decode(source.bytes->data() + p.offset, p.size, out);
}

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
    auto decoder = detail::AvSoundDecoder::ForSource(source);
    if (!decoder) return false;
    std::vector<float> out;
    const std::size_t count = std::min<std::size_t>(source.packets.size(), 8);
    for (std::size_t i = 0; i < count; ++i) DecodePacket(*decoder, source, i, out);
    return !out.empty();
}

SoundWorker::SoundWorker(std::shared_ptr<const SoundSource> source, std::shared_ptr<SoundStream> stream,
                         std::size_t first_packet, int loops, std::string engine)
    : m_source(std::move(source)), m_stream(std::move(stream)) {
    // A decoding that fails ends the sound where it stands, as if its data ended there.
    m_thread = std::thread([this, first_packet, loops, report = detail::DamagedMediumReport(std::move(engine))] {
        detail::RunWorkerBody([&] { Run(first_packet, loops); }, [&](const std::string& what) {
            m_stream->EndOfData();
            report.Post(detail::DamagedMediumText("sound", what));
        });
    });
}

SoundWorker::~SoundWorker() {
    m_stream->Abort();
    if (m_thread.joinable()) m_thread.join();
}

void SoundWorker::Run(std::size_t first_packet, int loops) {
    const SoundSource& source = *m_source;
    auto decoder = detail::AvSoundDecoder::ForSource(source);
    std::vector<float> out;
    const std::size_t count = source.packets.size();
    for (int loop = 0; decoder && loop < std::max(loops, 1); ++loop) {
        const std::size_t start = loop == 0 ? std::min(first_packet, count) : 0;
        decoder->Flush();
        // MPEG layer III frames may borrow bits from the frames before: decode a few of
        // those first and drop what they give.
        if (IsMpeg(source.codec)) {
            for (std::size_t i = start - std::min<std::size_t>(start, 10); i < start; ++i) {
                out.clear();
                DecodePacket(*decoder, source, i, out);
            }
        }
        for (std::size_t i = start; i < count; ++i) {
            out.clear();
            if (!DecodePacket(*decoder, source, i, out) && out.empty()) out.assign(SilenceFrames(source, i) * kSoundChannels, 0.0f);
            if (!out.empty() && !m_stream->Write(out.data(), out.size() / kSoundChannels)) return;
        }
    }
    out.clear();
    if (decoder) decoder->Drain(out);
    if (!out.empty() && !m_stream->Write(out.data(), out.size() / kSoundChannels)) return;
    m_stream->EndOfData();
}

}  // namespace vek::player
