// The AVI file of one compressed video stream and its index.
#include "player/video/CodecAvi.h"

#include <cstdint>

#include "player/video/RiffWriter.h"

namespace vek::player::test {

namespace {
constexpr std::uint32_t kHasIndex = 0x10;
constexpr std::uint32_t kKeyFrame = 0x10;
// Microseconds a frame lasts, ten frames a second; it must agree with the scale of 1 and rate of
// 10 in the stream header.
constexpr std::uint32_t kFrameUs = 100000;
}  // namespace

std::string CodecAvi(const CodedVideo& video) {
    const auto width = static_cast<std::uint32_t>(video.width);
    const auto height = static_cast<std::uint32_t>(video.height);
    const auto frames = static_cast<std::uint32_t>(video.frames.size());
    std::string avih;
    for (std::uint32_t v : {kFrameUs, 0u, 0u, kHasIndex, frames, 0u, 1u, 0u, width, height, 0u, 0u, 0u, 0u}) {
        Put32(avih, v);
    }
    // The fourcc is appended unchecked here and in the format: other than four letters would shift
    // every field after it.
    std::string strh = std::string("vids") + video.fourcc;
    for (std::uint32_t v : {0u, 0u, 0u, 1u, 10u, 0u, frames, 0u, 0xFFFFFFFFu, 0u}) Put32(strh, v);
    for (std::uint32_t v : {0u, 0u, width, height}) Put16(strh, static_cast<std::uint16_t>(v));
    std::string strf;
    for (std::uint32_t v : {40u, width, height}) Put32(strf, v);
    Put16(strf, 1);  // planes
    Put16(strf, static_cast<std::uint16_t>(video.bits));
    strf += video.fourcc;
    // Five zero fields bring the format to the 40 bytes its first field states.
    for (int i = 0; i < 5; ++i) Put32(strf, 0);
    const std::string hdrl = List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)));

    std::string movi;
    std::string idx1;
    for (const CodedFrame& f : video.frames) {
        idx1 += "00dc";
        Put32(idx1, f.key ? kKeyFrame : 0u);
        // Taken before the frame's chunk is appended, so it points at that chunk's header: 4 for
        // the first frame, and 22 for the second if the first holds 10 bytes (8 of header and 10
        // of data).
        Put32(idx1, static_cast<std::uint32_t>(4 + movi.size()));  // from the movie list's type
        Put32(idx1, static_cast<std::uint32_t>(f.bytes.size()));
        movi += Chunk("00dc", f.bytes);
    }
    return Chunk("RIFF", "AVI " + hdrl + List("movi", movi) + Chunk("idx1", idx1));
}

}  // namespace vek::player::test
