// The palettes of an 8-bit AVI file's pictures over its frames: the one its header gives
// and those its palette-change chunks put in force, each from the frame it comes before.
// A decoder told the palette in force at every frame it is given shows each frame in its
// own colours, also after a seek skipped the changes before it (which FFmpeg's reading
// by the index does).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/player/detail/AvByteReader.h"

namespace vek::player::detail {

// 256 colours as FFmpeg's palettes hold them: 0xAARRGGBB, opaque.
using Palette = std::array<std::uint32_t, 256>;
struct PaletteFrom {
    std::int64_t frame = 0;  // the number of the first frame in this palette
    Palette colours{};
};
struct PaletteTimeline {
    std::vector<PaletteFrom> palettes;  // in the order of their frames; the first from frame 0
    std::int64_t frames = 0;            // the frames walked: the palettes of later ones are not known
};

// Walks the chunk headers of the AVI file in `reader` (from its first byte; its place
// is left anywhere) for the palette changes of stream number `stream`, whose header's
// palette ends the stream's codec data `header` (`bits` bits a pixel). At most
// kMostAviChunks chunks are walked, in the file's first RIFF list only; the changes
// after them are not known. Without palettes when the stream has none.
inline constexpr int kMostAviChunks = 1 << 20;
PaletteTimeline ReadAviPalettes(ByteReader& reader, int stream, std::span<const std::uint8_t> header, int bits);

// The index in `timeline.palettes` of the palette in force at `frame`, of the frames
// walked.
std::size_t PaletteIndexAt(const PaletteTimeline& timeline, std::int64_t frame);

}  // namespace vek::player::detail
