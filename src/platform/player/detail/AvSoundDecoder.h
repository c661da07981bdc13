// One sound's decoder (libavcodec) and the conversion of what it gives (libswresample) to
// the sound device's format: kSoundRate frames a second, two channels, float,
// interleaved. Every sound the layer plays goes through one: MP3 files, Flash sounds and
// the sound tracks of videos, in whatever codec the stream names. One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/player/detail/SoundDecoder.h"

struct AVCodecParameters;

namespace vek::player::detail {

class AvSoundDecoder {
public:
    // For a stream's own parameters (a container's sound track); null when libavcodec has
    // no decoder for them, or its decoder refuses them.
    static std::unique_ptr<AvSoundDecoder> ForStream(const AVCodecParameters& parameters);
    // For the packets of `source`, as its codec, rate and channels say; null as above.
    static std::unique_ptr<AvSoundDecoder> ForSource(const SoundSource& source);
    ~AvSoundDecoder();
    AvSoundDecoder(const AvSoundDecoder&) = delete;
    AvSoundDecoder& operator=(const AvSoundDecoder&) = delete;

    // Decodes one packet and appends the converted frames to `out`; false when the
    // packet gave nothing.
    bool Decode(const std::uint8_t* data, std::size_t size, std::vector<float>& out);
    // Forgets what the decoder holds, before packets from another place.
    void Flush();
    // Appends what the decoder and the converter still hold, at the end of the sound.
    void Drain(std::vector<float>& out);

private:
    struct Impl;
    explicit AvSoundDecoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m;
};

}  // namespace vek::player::detail
