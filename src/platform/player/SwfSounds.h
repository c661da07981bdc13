// A Flash movie's sounds: its streamed sound (SoundStreamHead and the SoundStreamBlocks
// of the main timeline) plays from the frame shown while the timeline plays, and stops
// when it halts; a jump to another frame starts it again from there. Its event sounds
// (DefineSound) start, or stop, as the frames holding their StartSound are entered, and
// play to their end whatever the timeline does. MP3, ADPCM and PCM are decoded by
// libavcodec on workers and played through sound out.
//
// No window here: the Flash engine tells it how the timeline moved. UI thread only.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "platform/player/SoundDecoder.h"
#include "platform/player/SwfMovie.h"

namespace vek::player {

class SwfSounds {
public:
    static constexpr std::size_t kMaxVoices = 16;  // event sounds playing at once

    explicit SwfSounds(std::shared_ptr<const SwfMovie> movie);
    ~SwfSounds();
    SwfSounds(const SwfSounds&) = delete;
    SwfSounds& operator=(const SwfSounds&) = delete;

    // After the timeline moved from `previous` (-1 after a load): the frames entered in
    // order, the frame shown and whether the timeline plays.
    void Update(const std::vector<int>& entered, int previous, int frame, bool playing);
    // Silences everything at once.
    void StopAll();

    bool HasStream() const { return m_stream_source != nullptr; }
    bool StreamPlaying() const { return m_stream_on; }
    // The packet the streamed sound starts from at `frame` (MPEG frames for MP3).
    std::size_t StreamPacketAt(int frame) const;
    std::size_t EventSounds() const { return m_events.size(); }  // the ones that decode
    std::size_t VoicesPlaying();

private:
    struct Voice {
        int id = 0;
        std::shared_ptr<SoundStream> stream;
        std::unique_ptr<SoundWorker> worker;
    };
    void StartStream(int frame);
    void StopStream();
    void Start(const SwfSoundStart& start);
    void Reap();

    std::shared_ptr<const SwfMovie> m_movie;
    std::shared_ptr<const SoundSource> m_stream_source;
    std::vector<std::size_t> m_first_packet;  // per frame
    std::map<int, std::shared_ptr<const SoundSource>> m_events;
    std::shared_ptr<SoundStream> m_stream;
    std::unique_ptr<SoundWorker> m_stream_worker;
    bool m_stream_on = false;
    std::vector<Voice> m_voices;
};

}  // namespace vek::player
