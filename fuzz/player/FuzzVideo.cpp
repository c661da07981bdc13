// Feeds arbitrary bytes, as a file, to the video engine's FFmpeg reading: it must open
// a video or raise the layer's error, then decode, read ahead for the sound, look ahead
// (an 8-bit AVI file's palette changes), seek and decode again, and decode the sound it
// read, without reading out of bounds, leaking, crashing or hanging.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/VbError.h"
#include "platform/player/detail/AvSoundDecoder.h"
#include "platform/player/video/detail/AvSoundFeed.h"
#include "platform/player/video/detail/AvVideoFile.h"

namespace {

const std::string& Scratch() {
    static const std::string path = "/tmp/vek-fuzz-video-" + std::to_string(getpid()) + ".avi";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vek::player::detail::AvVideoFile;
    std::FILE* f = std::fopen(Scratch().c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        auto file = AvVideoFile::Open(Scratch());
        const auto& info = file->Info();
        if (info.width <= 0 || info.height <= 0 || info.width > vek::player::detail::kMaxPictureSide ||
            info.height > vek::player::detail::kMaxPictureSide) {
            std::abort();
        }
        for (int i = 0; i < 16; ++i) {
            auto frame = file->NextFrame();
            if (!frame) break;
            if (frame->picture->Width() != info.width || frame->picture->Height() != info.height) std::abort();
        }
        for (int i = 0; i < 64 && file->WantsReading(); ++i) file->ReadForSound();
        for (int i = 0; i < 64 && file->WantsLookingAhead(); ++i) file->LookAhead();
        file->Seek(info.length_ms / 2);
        for (int i = 0; i < 4 && file->NextFrame(); ++i) {
        }
        if (const auto feed = file->SoundFeed()) {
            // The open refuses a sound no decoder takes.
            auto decoder = vek::player::detail::AvSoundDecoder::ForStream(feed->Parameters());
            if (!decoder) std::abort();
            vek::player::detail::AvSoundFeed::Packet packet;
            std::vector<float> out;
            while (feed->TryTake(feed->Reading(), packet) == vek::player::detail::AvSoundFeed::Took::Packet) {
                out.clear();
                decoder->Decode(packet.bytes.data(), packet.bytes.size(), out);
            }
            decoder->Drain(out);
        }
    } catch (const vek::VbError& e) {
        if (e.number != 53 && e.number != AvVideoFile::kBadVideo && e.number != 7) std::abort();
    }
    return 0;
}
