// A Flash movie's streamed and event sounds, on sound out.
#include "platform/player/flash/SwfSounds.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/player/flash/detail/SwfInteger.h"

namespace vek::player {

namespace {

// Turns the streamed and event sounds of a movie into decodable sources when it is constructed,
// then plays them as voices. Update drives playback: it reaps finished event voices, carries out
// the starts and stops it is given, matches the running streams to the clips' states, and applies
// gains last. A voice pairs a sound-out stream with the worker feeding it, and Close takes both
// down. Event sounds with a token report their end through m_ended, which TakeEnded empties.
constexpr int kRates[4] = {5512, 11025, 22050, 44100};
constexpr std::size_t kPcmPacket = 4096;  // sample frames a packet
constexpr const char* kFlashEngine = "ShockwaveFlash";  // the name its damaged sounds are reported under

// A source of raw (not MPEG) sound: ADPCM as one packet a block, PCM in packets.
std::shared_ptr<SoundSource> RawSource(int format, int rate, int bits, int channels,
                                       std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                       const std::vector<SoundSource::Packet>& blocks) {
    auto source = std::make_shared<SoundSource>();
    // The mask keeps the index inside the table, so rate code 2 gives 22050.
    source->rate = kRates[rate & 3];
    source->channels = channels;
    if (format == 1) {
        source->codec = SoundSource::Codec::AdpcmSwf;
        source->packets = blocks;
    } else if (format == 0 || format == 3) {
        source->codec = bits == 16 ? SoundSource::Codec::PcmS16 : SoundSource::Codec::PcmU8;
        const std::size_t frame_bytes = static_cast<std::size_t>(channels) * (bits == 16 ? 2 : 1);
        for (const auto& b : blocks) {
            // Packets hold whole sample frames, so a block's odd tail is dropped. With 16-bit
            // stereo a frame is 4 bytes: a 20002-byte block gives packets of 16384 and 3616 bytes,
            // and the last 2 bytes are left out.
            for (std::size_t at = 0; at + frame_bytes <= b.size; at += kPcmPacket * frame_bytes) {
                const std::size_t size = std::min(kPcmPacket * frame_bytes, (b.size - at) / frame_bytes * frame_bytes);
                source->packets.push_back({b.offset + at, size});
            }
        }
    } else {
        return nullptr;  // Nellymoser, Speex: not played
    }
    source->bytes = FirstByteOf(std::move(bytes));
    // Callers take null as a sound that cannot be played and leave it out of their maps.
    if (source->packets.empty() || source->packets.size() > kSoundMaxPackets) return nullptr;
    return source;
}

}  // namespace

namespace {

// A timeline's streamed sound: the blocks end to end, and where each frame's begin.
std::optional<std::pair<std::shared_ptr<const SoundSource>, std::vector<std::size_t>>> ReadStream(const SwfTimeline& t) {
    if (!t.stream) return std::nullopt;
    const auto& head = *t.stream;
    const bool mp3 = head.format == 2;
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    std::vector<SoundSource::Packet> blocks;
    std::vector<std::size_t> frame_offset;
    for (const auto& frame : t.frames) {
        // Noted before the frame's own blocks are added, so a frame without any gets the place
        // where the next block will begin.
        frame_offset.push_back(bytes->size());
        for (const auto& block : frame.stream_data) {
            // An MP3 stream block opens with two 16-bit counts, which must not end up between the
            // joined MPEG data. A block shorter than that adds nothing.
            const std::size_t skip = mp3 ? std::min<std::size_t>(4, block.size()) : 0;
            blocks.push_back({bytes->size(), block.size() - skip});
            bytes->insert(bytes->end(), block.begin() + static_cast<std::ptrdiff_t>(skip), block.end());
        }
    }
    std::shared_ptr<SoundSource> source =
        mp3 ? IndexMpegAudio(bytes, 0, bytes->size())
            : blocks.empty() ? nullptr : RawSource(head.format, head.rate, head.bits, head.channels, bytes, blocks);
    if (!source || !DecodesAtStart(*source)) return std::nullopt;
    // A frame's sound begins with the first packet at or after its first block.
    std::vector<std::size_t> first;
    for (std::size_t offset : frame_offset) {
        // The search relies on packets in ascending offset order. With packets at 0, 417 and 834,
        // a frame at 400 starts from packet 1; a frame beyond the last packet's offset gets the
        // packet count itself.
        const auto it = std::lower_bound(source->packets.begin(), source->packets.end(), offset,
                                         [](const SoundSource::Packet& p, std::size_t at) { return p.offset < at; });
        first.push_back(static_cast<std::size_t>(it - source->packets.begin()));
    }
    return std::make_pair(std::shared_ptr<const SoundSource>(std::move(source)), std::move(first));
}

}  // namespace

SwfSounds::SwfSounds(std::shared_ptr<const SwfMovie> movie) : m_movie(std::move(movie)) {
    const SwfMovie& m = *m_movie;
    // The streamed sounds: the main timeline's and each sprite's.
    auto add = [&](const SwfTimeline& t) {
        // The key is the timeline's address inside the movie, which stays valid because m_movie
        // shares ownership of it.
        if (auto read = ReadStream(t)) m_streams[&t] = StreamSource{std::move(read->first), std::move(read->second)};
    };
    add(m);
    for (const auto& [id, character] : m.characters) {
        if (const auto* sprite = std::get_if<SwfSprite>(character.get())) add(*sprite);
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
        // A sound left out here is not found by Start, which then reports its token as not played.
        if (source && DecodesAtStart(*source)) m_events[id] = std::move(source);
    }
}

SwfSounds::~SwfSounds() { StopAll(); }

const SwfSounds::StreamSource* SwfSounds::Stream(const SwfTimeline* timeline) const {
    auto it = m_streams.find(timeline);
    return it == m_streams.end() ? nullptr : &it->second;
}

// Frames outside the timeline are clamped to its first or last one; 0 also stands for a movie
// without a streamed sound.
std::size_t SwfSounds::StreamPacketAt(int frame) const {
    const StreamSource* s = Stream(m_movie.get());
    if (!s || s->first_packet.empty()) return 0;
    return s->first_packet[static_cast<std::size_t>(
        std::clamp<int>(frame, 0, static_cast<int>(s->first_packet.size()) - 1))];
}

void SwfSounds::Update(const std::vector<SwfSoundStart>& starts, const std::vector<SwfStreamState>& streams,
                       bool audible) {
    // Reaping comes first so that voices which have ended free their places, under kMaxVoices, for
    // the starts below.
    Reap();
    for (const auto& start : starts) Start(start);
    // Streams of clips that are gone, or halted, stop; the others start where they stand
    // when they were silent or jumped.
    std::vector<const void*> gone;
    // The keys are collected first because StopStream erases from m_playing, which must not happen
    // while this loop walks it.
    for (const auto& entry : m_playing) {
        const void* key = entry.first;
        const bool stands = std::any_of(streams.begin(), streams.end(), [&](const SwfStreamState& s) {
            return s.key == key && s.playing && audible;
        });
        if (!stands) gone.push_back(key);
    }
    for (const void* key : gone) StopStream(key);
    for (const auto& state : streams) {
        // StartStream uses the result of Stream unchecked, so a timeline without a readable sound
        // has to be passed over here.
        if (!audible || !state.playing || !Stream(state.timeline)) continue;
        // A stream that has run out keeps its entry in m_playing, so it does not begin again until
        // it jumps or has been stopped.
        if (!m_playing.count(state.key) || state.jumped) StartStream(state);
    }
    // Gains come after the starts, so voices opened in this call get theirs too.
    if (!m_gain) return;
    auto apply = [&](const void* owner, Voice& voice) {
        const auto g = m_gain(owner);
        if (voice.stream) voice.stream->SetGain(g[0], g[1], g[2], g[3]);
    };
    for (auto& [key, voice] : m_playing) apply(key, voice);
    for (auto& voice : m_voices) apply(voice.owner, voice);
}

void SwfSounds::StartStream(const SwfStreamState& state) {
    StopStream(state.key);
    const StreamSource* s = Stream(state.timeline);
    Voice voice;
    voice.stream = SoundOut::Get().Open();
    // Nothing is stored in m_playing, so the next Update that finds the clip playing tries again.
    if (!voice.stream) return;  // the device refuses: the movie plays without its sound
    const std::size_t first = s->first_packet.empty()
                                  ? 0
                                  : s->first_packet[static_cast<std::size_t>(std::clamp<int>(
                                        state.frame, 0, static_cast<int>(s->first_packet.size()) - 1))];
    voice.worker = std::make_unique<SoundWorker>(s->source, voice.stream, first, 1, kFlashEngine);
    voice.stream->SetPaused(false);
    m_playing[state.key] = std::move(voice);
}

void SwfSounds::StopStream(const void* key) {
    auto it = m_playing.find(key);
    if (it == m_playing.end()) return;
    Close(it->second);
    m_playing.erase(it);
}

void SwfSounds::Close(Voice& voice) {
    // Cutting a sound short reports its token as false. Clearing the token afterwards keeps a
    // second Close from reporting it again.
    if (voice.token && voice.stream && !voice.stream->Drained()) m_ended.emplace_back(voice.token, false);
    voice.token = 0;
    // The worker goes first, while the stream it was given is still open.
    voice.worker.reset();
    if (voice.stream) SoundOut::Get().Close(voice.stream);
    voice.stream.reset();
}

void SwfSounds::Start(const SwfSoundStart& start) {
    if (start.stop) {
        // A sound by its id wherever it plays, or every sound of a clip (of the movie).
        std::erase_if(m_voices, [&](Voice& v) {
            // An id takes precedence over the owner: id 7 stops that sound for all owners, id 0
            // with an owner stops that owner's sounds, and neither stops every event voice.
            if (start.id ? v.id != start.id : start.owner && v.owner != start.owner) return false;
            Close(v);
            return true;
        });
        return;
    }
    const auto it = m_events.find(start.id);
    const bool playing = std::any_of(m_voices.begin(), m_voices.end(), [&](const Voice& v) { return v.id == start.id; });
    auto source = it == m_events.end() ? nullptr : From(it->second, start.offset);
    Voice voice;
    voice.id = start.id;
    voice.owner = start.owner;
    voice.token = start.token;
    // A stream is opened only when there is something to play, a voice is free, and a no_multiple
    // sound is not already playing, whoever owns it. Each refusal leaves voice.stream null and
    // ends in the branch below.
    if (source && m_voices.size() < kMaxVoices && !(start.no_multiple && playing)) voice.stream = SoundOut::Get().Open();
    if (!voice.stream) {
        if (start.token) m_ended.emplace_back(start.token, false);
        return;
    }
    // Loops are capped, so a request for 5000 plays 1000.
    voice.worker = std::make_unique<SoundWorker>(source, voice.stream, 0, std::min(start.loops, 1000), kFlashEngine);
    voice.stream->SetPaused(false);
    m_voices.push_back(std::move(voice));
}

std::shared_ptr<const SoundSource> SwfSounds::From(const std::shared_ptr<const SoundSource>& source, double seconds) {
    // Written as a negation so that NaN, like zero and negative offsets, gives the whole sound.
    if (!(seconds > 0) || source->packets.empty()) return source;
    // Whole packets of MPEG audio; raw sound from the sample itself, its packet cut.
    auto cut = std::make_shared<SoundSource>(*source);
    const double samples = seconds * source->rate;
    // A count of samples or packets, however far past the sound's end the offset lies.
    auto count = [](double v) { return static_cast<std::size_t>(*detail::SwfInteger(v, detail::SwfIntegerUse::Count)); };
    if (source->samples_per_packet > 0) {
        // Rounding down starts at or before the offset: one second at 44100 Hz with 1152 samples a
        // packet is 38.28 packets, so 38 are skipped and play begins at sample 43776.
        const std::size_t skip = count(samples / source->samples_per_packet);
        if (skip >= cut->packets.size()) return nullptr;
        cut->packets.erase(cut->packets.begin(), cut->packets.begin() + static_cast<std::ptrdiff_t>(skip));
        return cut;
    }
    // Other codecs without a fixed packet length come back uncut and play from their beginning.
    if (source->codec != SoundSource::Codec::PcmS16 && source->codec != SoundSource::Codec::PcmU8) return source;
    const std::size_t frame_bytes =
        static_cast<std::size_t>(source->channels) * (source->codec == SoundSource::Codec::PcmS16 ? 2 : 1);
    const std::size_t frames = count(samples);
    // Without this check the product below could wrap around and land back inside the sound.
    if (frames > SIZE_MAX / frame_bytes) return nullptr;
    std::size_t skip = frames * frame_bytes;
    // The packets wholly before the offset go at once.
    std::size_t whole = 0;
    while (whole < cut->packets.size() && skip >= cut->packets[whole].size) skip -= cut->packets[whole++].size;
    if (whole == cut->packets.size()) return nullptr;
    cut->packets.erase(cut->packets.begin(), cut->packets.begin() + static_cast<std::ptrdiff_t>(whole));
    // The remaining skip is smaller than this packet, so its size stays above zero. For 16-bit
    // mono at 11025 Hz, 0.5 seconds is 5512 frames or 11024 bytes: one 8192-byte packet goes, and
    // 2832 bytes are cut from the next.
    cut->packets.front().offset += skip;
    cut->packets.front().size -= skip;
    return cut;
}

void SwfSounds::Reap() {
    std::erase_if(m_voices, [this](Voice& v) {
        // The stream needs no null check, since Start stores a voice only once its stream is open.
        if (!v.stream->Drained() && !v.stream->Failed()) return false;
        // The token is taken out before Close so that it is reported once, as true when the sound
        // drained and false when the stream failed without draining.
        if (v.token) m_ended.emplace_back(std::exchange(v.token, 0), v.stream->Drained());
        Close(v);
        return true;
    });
}

std::size_t SwfSounds::VoicesPlaying() {
    // Finished voices leave the list only by reaping, so the count would otherwise include them.
    Reap();
    return m_voices.size();
}

void SwfSounds::StopEvents() {
    for (auto& v : m_voices) Close(v);
    m_voices.clear();
}

void SwfSounds::StopAll() {
    // Closing does not clear m_ended, so tokens cut short here can still be collected with
    // TakeEnded.
    for (auto& [key, voice] : m_playing) Close(voice);
    m_playing.clear();
    StopEvents();
}

}  // namespace vek::player
