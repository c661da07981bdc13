// MPEG audio frame headers, the frame index and the estimate of a file's frames.
#include "platform/player/detail/MpegAudioFrames.h"

#include <algorithm>
#include <cmath>

namespace vek::player::detail {

namespace {

constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kTagHeaderBytes = 10;

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The frame count a Xing or Info header (after the side information) or a VBRI header
// (32 bytes in) states, when the first frame holds one and it is read.
std::optional<std::size_t> StatedFrames(const std::uint8_t* frame, std::size_t left, const MpegHeader& h) {
    const std::size_t side = h.version == 1 ? (h.channels == 1 ? 17 : 32) : (h.channels == 1 ? 9 : 17);
    const std::size_t xing = kHeaderBytes + side;
    if (left >= xing + 12 && (std::equal(frame + xing, frame + xing + 4, "Xing") ||
                              std::equal(frame + xing, frame + xing + 4, "Info"))) {
        if (BigEndian32(frame + xing + 4) & 1) return BigEndian32(frame + xing + 8);
        return std::nullopt;
    }
    const std::size_t vbri = kHeaderBytes + 32;
    if (left >= vbri + 18 && std::equal(frame + vbri, frame + vbri + 4, "VBRI")) return BigEndian32(frame + vbri + 14);
    return std::nullopt;
}

}  // namespace

std::optional<MpegHeader> ReadMpegHeader(const std::uint8_t* p, std::size_t left) {
    if (left < kHeaderBytes || p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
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
    h.kbps = kBitrates[h.version == 1 ? 0 : 1][h.layer - 1][bitrate_index];
    if (h.layer == 1) {
        h.length = (12 * h.kbps * 1000 / h.rate + padding) * 4;
        h.samples = 384;
    } else if (h.layer == 2 || h.version == 1) {
        h.length = 144 * h.kbps * 1000 / h.rate + padding;
        h.samples = 1152;
    } else {
        h.length = 72 * h.kbps * 1000 / h.rate + padding;
        h.samples = 576;
    }
    if (h.length < 4) return std::nullopt;
    return h;
}

bool SameStream(const MpegHeader& a, const MpegHeader& b) {
    return a.version == b.version && a.layer == b.layer && a.rate == b.rate;
}

void MpegFrameIndex::Take(const std::uint8_t* data, std::size_t filled, bool whole,
                          std::vector<SoundSource::Packet>& packets, std::size_t most) {
    if (!m_tag_passed) {
        if (filled - std::min(m_pos, filled) < kTagHeaderBytes && !whole) return;
        const std::uint8_t* p = data + m_pos;
        if (filled - std::min(m_pos, filled) >= kTagHeaderBytes && p[0] == 'I' && p[1] == 'D' && p[2] == '3') {
            const std::size_t size = (std::size_t{p[6]} & 0x7F) << 21 | (std::size_t{p[7]} & 0x7F) << 14 |
                                     (std::size_t{p[8]} & 0x7F) << 7 | (std::size_t{p[9]} & 0x7F);
            m_pos += kTagHeaderBytes + size + ((p[5] & 0x10) ? kTagHeaderBytes : 0);
        }
        m_tag_passed = true;
    }
    // Whether a decision needs bytes past those read: then the index waits for them.
    const auto short_of = [&](std::size_t from, std::size_t bytes) { return !whole && filled - from < bytes; };
    while (m_pos < filled && packets.size() < most) {
        if (short_of(m_pos, kHeaderBytes)) return;
        const auto h = ReadMpegHeader(data + m_pos, filled - m_pos);
        if (!h || (m_first && !SameStream(*h, *m_first))) {
            ++m_pos;
            continue;
        }
        const std::size_t next = m_pos + static_cast<std::size_t>(h->length);
        if (next > filled) {
            if (!whole) return;
            ++m_pos;
            continue;
        }
        if (next == filled && !whole) return;  // whether a frame follows is not known yet
        if (next < filled) {
            if (short_of(next, kHeaderBytes)) return;
            const auto after = ReadMpegHeader(data + next, filled - next);
            if (!after || !SameStream(*after, *h)) {
                // A lone frame header is taken only once the stream is established and
                // what follows is not a frame at all (a trailing tag).
                if (!m_first || after) {
                    ++m_pos;
                    continue;
                }
            }
        }
        if (!m_first) {
            m_first = h;
            m_first_offset = m_pos;
        }
        packets.push_back({m_pos, static_cast<std::size_t>(h->length)});
        m_channels = std::max(m_channels, h->channels);
        m_pos = next;
    }
}

SoundSource MpegSourceOf(const MpegHeader& first, int channels) {
    SoundSource source;
    source.codec = first.layer == 1   ? SoundSource::Codec::Mpeg1
                   : first.layer == 2 ? SoundSource::Codec::Mpeg2
                                      : SoundSource::Codec::Mpeg3;
    source.rate = first.rate;
    source.channels = channels;
    source.samples_per_packet = first.samples;
    return source;
}

std::size_t EstimatedMpegFrames(const std::uint8_t* data, std::size_t filled, std::size_t offset,
                                const MpegHeader& header, std::size_t file_size) {
    if (offset < filled) {
        if (const auto stated = StatedFrames(data + offset, filled - offset, header)) return *stated;
    }
    const double bytes_per_frame = double(header.samples) * header.kbps * 125.0 / header.rate;
    if (bytes_per_frame <= 0 || file_size <= offset) return 0;
    return static_cast<std::size_t>(std::lround(double(file_size - offset) / bytes_per_frame));
}

}  // namespace vek::player::detail
