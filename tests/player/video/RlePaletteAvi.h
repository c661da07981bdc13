// 8-bit AVI files in RLE8 whose palette changes while they play, without an index (as a
// writer that never wrote one leaves them), and the picture each of their frames shows.
//
// Eighty frames of 64x48, ten a second: a band of colour 3 over the top rows, a bar of
// colour 2, eight pixels wide, that moves on with every frame across a ground of colour 1,
// and a stamp under it whose colour changes every 20 frames. Every tenth frame (unless
// told otherwise) is a key frame, which codes the whole picture; the others code only the
// bar's rows, or (told so) only what changed since the frame before, which shows right
// only over the picture of that frame. The palette changes before frames 20 (a key frame:
// the change comes just before it), 33 and 50 (a key frame every tenth): all 256 entries
// each time, or a few (the first change in two chunks, of entries 1 and 3; the second of
// entry 1 again; the third of entry 2), each on the palette before it. The stream's header says that the palette
// changes, or not; the video is the file's only stream, or its second, behind a sound
// whose chunk comes first in every frame's share of the file.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gfx/Gfx.h"

namespace vek::player::test {

enum class RleChanges { Whole, Partial };
enum class RleFlag { Said, NotSaid };
enum class RleStream { Alone, BehindSound };
struct RleFile {
    const char* name;
    RleChanges changes;
    RleFlag flag;
    RleStream stream;
};
// A test's parameter is named by its file.
inline void PrintTo(const RleFile& file, std::ostream* out) { *out << file.name; }
inline constexpr RleFile kRleFiles[] = {
    {"rle-intera.avi", RleChanges::Whole, RleFlag::Said, RleStream::Alone},
    {"rle-parziale-non-detta.avi", RleChanges::Partial, RleFlag::NotSaid, RleStream::Alone},
    {"rle-parziale-dietro-al-suono.avi", RleChanges::Partial, RleFlag::Said, RleStream::BehindSound},
    {"rle-intera-non-detta-dietro-al-suono.avi", RleChanges::Whole, RleFlag::NotSaid, RleStream::BehindSound},
};
inline constexpr int kRleWidth = 64;
inline constexpr int kRleHeight = 48;
inline constexpr int kRleFrames = 80;
inline constexpr std::int64_t kRleFrameMs = 100;
inline constexpr int kRleChangedFrames[] = {20, 33, 50};

// The file's bytes, a key frame every `key_every` frames.
enum class RleInter { BarRows, Changes };
std::string RlePaletteAvi(const RleFile& file, int key_every = 10, RleInter inter = RleInter::BarRows);

// The picture of frame `frame` (0 to kRleFrames - 1), row after row from the top.
std::vector<gfx::Color> RleFramePicture(const RleFile& file, int frame);

}  // namespace vek::player::test
