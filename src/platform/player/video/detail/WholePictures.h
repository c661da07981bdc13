// Whether a frame of a video paints its whole picture by itself, told from its bytes
// alone, for the codecs of old discs whose decoders keep the last picture and draw each
// frame over it: Cinepak, Microsoft Video 1 (8 and 16 bits a pixel) and Microsoft RLE
// (8 bits). Such a frame can start a decoding anywhere (after a seek, say), whatever
// picture the decoder held; any other frame is drawn over the picture before it.
//
// Each check follows the bytes as libavcodec's decoder reads them, and answers true only
// when the decoder would write every pixel from this frame's bytes alone: Cinepak's
// strips cover the picture, each with its blocks coded whole (no blocks left as they
// were), every block naming codebook entries loaded in this frame (none kept from the
// frame before); Microsoft Video 1 codes every block (no skips); an RLE frame codes
// every row to its end (no moves over pixels, no row or picture ended early), or is
// stored uncompressed. A frame cut short, or one the decoder would refuse all or part
// of (a Cinepak frame whose first strip states more bytes than the frame, say), is not
// whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vek::player::detail {

enum class PictureCoding { Cinepak, MsVideo1Palette, MsVideo1, MsRle8 };

// The bytes a Cinepak decoder passes over after every frame's 10-byte header: none, or
// the 2 or 6 some writers put there. It decides once, from the first frame it reads that
// has strips (or, in 8 bits, brings a palette: `brings_palette`) and that it does not
// refuse at once, and keeps that for its life, across a seek's flush too: none when the
// frame's stated size is its bytes' or divides them, else 6 when those bytes are the
// known six, else 2. Nothing when `frame` decides nothing.
std::optional<std::size_t> CinepakHeaderSkip(std::span<const std::uint8_t> frame, bool brings_palette);

// `frame` is one frame's bytes (a packet), of a picture `width` x `height`.
// `cinepak_skip` is what the decoder has decided (above); nothing while it has decided
// nothing, and the frame then decides. A Cinepak frame is read with it, and is whole only
// when it would decide the same itself: a new decoder may start from it.
bool PaintsWholePicture(PictureCoding coding, std::span<const std::uint8_t> frame, int width, int height,
                        std::optional<std::size_t> cinepak_skip = std::nullopt);

}  // namespace vek::player::detail
