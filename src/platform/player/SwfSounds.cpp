// A Flash movie's streamed and event sounds, on sound out.
#include "platform/player/SwfSounds.h"

#include <algorithm>

namespace vek::player {

namespace {

constexpr int kRates[4] = {5512, 11025, 22050, 44100};
constexpr std::size_t kPcmPacket = 4096;  // sample frames a packet

// A source of raw (not MPEG) sound: ADPCM as one packet a block, PCM in packets.
std::shared_ptr<SoundSource> RawSource(int format, int rate, int bits, int channels,
                                       std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                       const std::vector<SoundSource::Packet>& blocks) {
    auto source = std::make_shared<SoundSource>();
    source->rate = kRates[rate & 3];
    source->channels = channels;
    if (format == 1) {
        source->codec = SoundSource::Codec::AdpcmSwf;
        source->packets = blocks;
    } else if (format == 0 || format == 3) {
        source->codec = bits == 16 ? SoundSource::Codec::PcmS16 : SoundSource::Codec::PcmU8;
        const std::size_t frame_bytes = static_cast<std::size_t>(channels) * (bits == 16 ? 2 : 1);
        for (const auto& b : blocks) {
            for (std::size_t at = 0; at + frame_bytes <= b.size; at += kPcmPacket * frame_bytes) {
                const std::size_t size = std::min(kPcmPacket * frame_bytes, (b.size - at) / frame_bytes * frame_bytes);
                source->packets.push_back({b.offset + at, size});
            }
        }
    } else {
        return nullptr;  // Nellymoser, Speex: not played
    }
    source->bytes = std::move(bytes);
    if (source->packets.empty() || source->packets.size() > kSoundMaxPackets) return nullptr;
    return source;
}

}  // namespace

SwfSounds::SwfSounds(std::shared_ptr<const SwfMovie> movie) : m_movie(std::move(movie)) {
    const SwfMovie& m = *m_movie;
    // The streamed sound: the blocks end to end, and where each frame's begin.
    if (m.stream) {
        const auto& head = *m.stream;
        const bool mp3 = head.format == 2;
        auto bytes = std::make_shared<std::vector<std::uint8_t>>();
        std::vector<SoundSource::Packet> blocks;
        std::vector<std::size_t> frame_offset;
        for (const auto& frame : m.frames) {
            frame_offset.push_back(bytes->size());
            for (const auto& block : frame.stream_data) {
                const std::size_t skip = mp3 ? std::min<std::size_t>(4, block.size()) : 0;
                blocks.push_back({bytes->size(), block.size() - skip});
                bytes->insert(bytes->end(), block.begin() + static_cast<std::ptrdiff_t>(skip), block.end());
            }
        }
        std::shared_ptr<SoundSource> source =
            mp3 ? IndexMpegAudio(bytes, 0, bytes->size())
                : blocks.empty() ? nullptr : RawSource(head.format, head.rate, head.bits, head.channels, bytes, blocks);
        if (source) {
            // A frame's sound begins with the first packet at or after its first block.
            for (std::size_t offset : frame_offset) {
                const auto it = std::lower_bound(source->packets.begin(), source->packets.end(), offset,
                                                 [](const SoundSource::Packet& p, std::size_t at) { return p.offset < at; });
                m_first_packet.push_back(static_cast<std::size_t>(it - source->packets.begin()));
            }
        }
        if (source && DecodesAtStart(*source)) m_stream_source = std::move(source);
    }
    // The event sounds.
    for (const auto& [id, character] : m.characters) {
        const auto* sound = std::get_if<SwfSound>(character.get());
        if (!sound || sound->data.empty()) continue;
        auto bytes = std::make_shared<const std::vector<std::uint8_t>>(sound->data);
        std::shared_ptr<SoundSource> source;
        if (sound->format == 2) {
            source = IndexMpegAudio(bytes, 2, bytes->size());  // after the seek samples
        } else {
            source = RawSource(sound->format, sound->rate, sound->bits, sound->channels, bytes,
                               {{0, bytes->size()}});
        }
        if (source && DecodesAtStart(*source)) m_events[id] = std::move(source);
    }
}

SwfSounds::~SwfSounds() { StopAll(); }

std::size_t SwfSounds::StreamPacketAt(int frame) const {
    if (m_first_packet.empty()) return 0;
    return m_first_packet[static_cast<std::size_t>(std::clamp<int>(frame, 0, static_cast<int>(m_first_packet.size()) - 1))];
}

void SwfSounds::Update(const std::vector<int>& entered, int previous, int frame, bool playing) {
    Reap();
    for (int f : entered) {
        if (f < 0 || f >= static_cast<int>(m_movie->frames.size())) continue;
        for (const auto& start : m_movie->frames[static_cast<std::size_t>(f)].starts) Start(start);
    }
    const bool jumped = !entered.empty() && !(entered.size() == 1 && entered.front() == previous + 1 && previous >= 0);
    if (!playing) {
        StopStream();
    } else if (m_stream_source && (!m_stream_on || jumped)) {
        StartStream(frame);
    }
}

void SwfSounds::StartStream(int frame) {
    StopStream();
    m_stream = SoundOut::Get().Open();
    if (!m_stream) return;  // the device refuses: the movie plays without its sound
    m_stream_worker = std::make_unique<SoundWorker>(m_stream_source, m_stream, StreamPacketAt(frame));
    m_stream->SetPaused(false);
    m_stream_on = true;
}

void SwfSounds::StopStream() {
    m_stream_on = false;
    m_stream_worker.reset();
    if (m_stream) SoundOut::Get().Close(m_stream);
    m_stream.reset();
}

void SwfSounds::Start(const SwfSoundStart& start) {
    if (start.stop) {
        std::erase_if(m_voices, [&](Voice& v) {
            if (v.id != start.id) return false;
            v.worker.reset();
            SoundOut::Get().Close(v.stream);
            return true;
        });
        return;
    }
    const auto it = m_events.find(start.id);
    if (it == m_events.end() || m_voices.size() >= kMaxVoices) return;
    if (start.no_multiple && std::any_of(m_voices.begin(), m_voices.end(), [&](const Voice& v) { return v.id == start.id; })) {
        return;
    }
    Voice voice;
    voice.id = start.id;
    voice.stream = SoundOut::Get().Open();
    if (!voice.stream) return;
    voice.worker = std::make_unique<SoundWorker>(it->second, voice.stream, 0, std::min(start.loops, 1000));
    voice.stream->SetPaused(false);
    m_voices.push_back(std::move(voice));
}

void SwfSounds::Reap() {
    std::erase_if(m_voices, [](Voice& v) {
        if (!v.stream->Drained() && !v.stream->Failed()) return false;
        v.worker.reset();
        SoundOut::Get().Close(v.stream);
        return true;
    });
}

std::size_t SwfSounds::VoicesPlaying() {
    Reap();
    return m_voices.size();
}

void SwfSounds::StopAll() {
    StopStream();
    for (auto& v : m_voices) {
        v.worker.reset();
        SoundOut::Get().Close(v.stream);
    }
    m_voices.clear();
}

}  // namespace vek::player
