// A Flash movie's sounds: each streamed sound (SoundStreamHead and the SoundStreamBlocks
// of the main timeline or of a sprite, for each of the sprite's clips) plays from the
// frame shown while its timeline plays, and stops when it halts or its clip goes; a jump
// to another frame starts it again from there. Event sounds (DefineSound) start, or
// stop, as the frames holding their StartSound are entered and as buttons ask, and play
// to their end whatever the timelines do. MP3, ADPCM and PCM are decoded by libavcodec
// on workers and played through sound out.
//
// No window here: the Flash engine tells it what the clips did. UI thread only.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <utility>
#include <map>
#include <memory>
#include <vector>

#include "platform/player/detail/SoundDecoder.h"
#include "platform/player/flash/SwfPlayback.h"

namespace vek::player {

class SwfSounds {
public:
    static constexpr std::size_t kMaxVoices = 16;  // event sounds playing at once

    explicit SwfSounds(std::shared_ptr<const SwfMovie> movie);
    ~SwfSounds();
    SwfSounds(const SwfSounds&) = delete;
    SwfSounds& operator=(const SwfSounds&) = delete;

    // After the clips moved: the event sounds started (or stopped) in order, and every
    // streamed sound's timeline as it stands; `audible` is false while the movie may not
    // sound (halted, or its control gone), which silences the streams.
    void Update(const std::vector<SwfSoundStart>& starts, const std::vector<SwfStreamState>& streams, bool audible);
    // How each sound is heard, by its owner (SwfSoundStart::owner, SwfStreamState::key):
    // applied at every Update.
    void SetGain(std::function<std::array<float, 4>(const void* owner)> gain) { m_gain = std::move(gain); }
    // The sounds with tokens that ended since the last call, and whether each played to
    // its end (rather than being stopped or never starting).
    std::vector<std::pair<int, bool>> TakeEnded() { return std::exchange(m_ended, {}); }
    // Silences everything at once.
    void StopAll();
    // Silences the event sounds (a script's stopAllSounds).
    void StopEvents();

    bool HasStream() const { return Stream(m_movie.get()) != nullptr; }
    bool StreamPlaying() const { return !m_playing.empty(); }
    std::size_t StreamsPlaying() const { return m_playing.size(); }
    // The packet the main timeline's streamed sound starts from at `frame` (MPEG frames
    // for MP3).
    std::size_t StreamPacketAt(int frame) const;
    std::size_t EventSounds() const { return m_events.size(); }  // the ones that decode
    std::size_t VoicesPlaying();

private:
    struct Voice {
        int id = 0;
        const void* owner = nullptr;
        int token = 0;
        std::shared_ptr<SoundStream> stream;
        std::unique_ptr<SoundWorker> worker;
    };
    // A timeline's streamed sound, read once: its source and where each frame begins.
    struct StreamSource {
        std::shared_ptr<const SoundSource> source;
        std::vector<std::size_t> first_packet;  // per frame
    };
    const StreamSource* Stream(const SwfTimeline* timeline) const;
    void StartStream(const SwfStreamState& state);
    void StopStream(const void* key);
    void Start(const SwfSoundStart& start);
    // The source from `seconds` in; null when that is past its end.
    static std::shared_ptr<const SoundSource> From(const std::shared_ptr<const SoundSource>& source, double seconds);
    void Reap();
    void Close(Voice& voice);

    std::shared_ptr<const SwfMovie> m_movie;
    std::map<const SwfTimeline*, StreamSource> m_streams;
    std::map<int, std::shared_ptr<const SoundSource>> m_events;
    std::map<const void*, Voice> m_playing;  // the streams that play, by clip
    std::vector<Voice> m_voices;
    std::function<std::array<float, 4>(const void*)> m_gain;
    std::vector<std::pair<int, bool>> m_ended;
};

}  // namespace vek::player
