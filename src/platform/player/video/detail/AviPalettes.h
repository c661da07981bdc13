// The palettes of an 8-bit AVI file's pictures over its frames: the one its header gives
// and those its palette-change chunks put in force, each from the frame it comes before.
// A decoder told the palette in force at every frame it is given shows each frame in its
// own colours, also after a seek skipped the changes before it (which FFmpeg's reading
// by the index does).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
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
    std::int64_t frames = 0;            // the frames whose palettes are known; not those of later ones
};

// Reads the palette changes of stream number `stream` of the AVI file in `reader` (its
// place is left anywhere), whose header's palette ends the stream's codec data `header`
// (`bits` bits a pixel). Without palettes when the stream has none.
//
// The changes are found through the file's index, which lists them as writers put them
// (the ffmpeg program among them, as taking no time): a few reads near the start, the
// index, and each change's own chunk, never the whole file. Only a stream whose
// header says that its palette changes while its index lists no change has its chunk
// headers walked, at most kMostAviChunks of them, in the file's first RIFF list only.
//
// At most kMostPalettes palettes are kept (the one of the header among them), so that a
// hostile file cannot hold the memory: the frames from the first change past them on are
// not known, nor are those after a change that cannot be read. `stopped` (may be empty),
// asked between reads, ends the reading early, with the frames read so far known.
inline constexpr int kMostAviChunks = 1 << 20;
inline constexpr std::size_t kMostPalettes = 4096;
PaletteTimeline ReadAviPalettes(ByteReader& reader, int stream, std::span<const std::uint8_t> header, int bits,
                                const std::function<bool()>& stopped = {});

// The index in `timeline.palettes` of the palette in force at `frame`, of the frames
// known.
std::size_t PaletteIndexAt(const PaletteTimeline& timeline, std::int64_t frame);

}  // namespace vek::player::detail
