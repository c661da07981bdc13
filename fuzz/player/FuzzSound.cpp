// Feeds arbitrary bytes to the sound engine's reading of an MP3 file: the frame index and
// the decoding of its first frames. Nothing may crash, leak, read out of bounds or hang.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/player/detail/SoundDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
    const auto source = vek::player::IndexMpegAudio(bytes, 0, bytes->size());
    if (source) vek::player::DecodesAtStart(*source);
    return 0;
}
