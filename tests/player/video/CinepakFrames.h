// Cinepak frames our own writer codes, from a description: strips of rows, each with the
// codebook entries it loads and what each of its 4x4 blocks is painted from; and a
// video of a box moving over a ground, its key frames and the inter frames between.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "player/video/CodecAvi.h"

namespace vek::player::test {

// A codebook chunk: V4's or V1's entries, of six bytes, all from the first up to a count
// or (selectively) those listed; the entries' bytes follow from `seed`.
enum class Book { V4, V1 };
struct CinepakCodebook {
    Book book;
    bool selective;
    std::vector<int> entries;  // full: 0 up to entries.size() - 1
    int seed;
};
CinepakCodebook FullCodebook(Book book, int count, int seed);

// A block left as it was, painted from one V1 entry, or from four V4 entries.
struct CinepakBlock {
    enum Kind { Kept, V1, V4 } kind;
    std::array<std::uint8_t, 4> entries;
};
// A strip across the picture, `rows` high from where the one before ended. Its vectors
// are intra (each block V1 or V4), inter (blocks may be kept) or V1 only, as its blocks
// need.
struct CinepakStrip {
    int rows;
    std::vector<CinepakCodebook> codebooks;
    std::vector<CinepakBlock> blocks;  // left to right, top to bottom
};
struct CinepakFrame {
    bool own_codebooks;  // no strip starts from the codebooks of the strip before it
    bool key;
    std::vector<CinepakStrip> strips;
};
std::string CinepakBytes(const CinepakFrame& frame, int width, int height);

// Eighty frames of 64x48 in 24 bits: a box of 4x4 blocks, one block further right in
// each frame, over a ground; a key frame every 20th (two strips, the second taking the
// first's codebooks), the others coding the blocks that changed (one strip), some of them
// changing an entry of the V1 codebook.
inline constexpr int kCinepakWidth = 64, kCinepakHeight = 48, kCinepakFrames = 80;
CodedVideo CinepakMovingBox();

}  // namespace vek::player::test
