// The bytes of a frame that paints its whole picture, codec by codec.
#include "platform/player/video/detail/WholePictures.h"

#include <algorithm>
#include <cstddef>

namespace vek::player::detail {

namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t Be16(Bytes b, std::size_t at) { return std::uint32_t{b[at]} << 8 | b[at + 1]; }
std::uint32_t Be24(Bytes b, std::size_t at) { return std::uint32_t{b[at]} << 16 | Be16(b, at + 1); }

// Cinepak's chunks within a strip.
constexpr int kFullV4[] = {0x20, 0x24};
constexpr int kFullV1[] = {0x22, 0x26};
constexpr int kIntraVectors = 0x30;   // every block, from either codebook
constexpr int kV1Vectors = 0x32;      // every block, from the V1 codebook
constexpr int kMostCinepakStrips = 32;  // the decoder reads no more

bool OneOf(int id, const int (&ids)[2]) { return id == ids[0] || id == ids[1]; }

// The bytes the vectors of a strip of `blocks` blocks take, whole: one a block of the V1
// codebook; with both codebooks a flag word before every 32 blocks, and four for a block
// whose flag says V4. Nothing when they run past `vectors`.
bool VectorsComplete(Bytes vectors, int chunk, long blocks) {
    if (chunk == kV1Vectors) return static_cast<long>(vectors.size()) >= blocks;
    std::size_t at = 0;
    std::uint32_t flags = 0;
    for (long block = 0; block < blocks; ++block) {
        if (block % 32 == 0) {
            if (at + 4 > vectors.size()) return false;
            flags = std::uint32_t{vectors[at]} << 24 | Be24(vectors, at + 1);
            at += 4;
        }
        at += (flags & (0x80000000u >> (block % 32))) ? 4 : 1;
        if (at > vectors.size()) return false;
    }
    return true;
}

bool CinepakWhole(Bytes b, int width, int height) {
    if (b.size() < 10) return false;
    const int frame_flags = b[0];
    const std::uint32_t encoded = Be24(b, 1);
    if (encoded == 0) return false;
    std::size_t at = 10;
    // A frame whose stated size neither is nor divides its bytes carries bytes after its
    // header, as the decoder takes it: six after these, else two.
    if (encoded != b.size() && b.size() % encoded != 0) {
        const std::uint8_t kSix[] = {0xFE, 0x00, 0x00, 0x06, 0x00, 0x00};
        at += b.size() >= 16 && std::equal(std::begin(kSix), std::end(kSix), b.begin() + 10) ? 6 : 2;
    }
    const int strips = std::min<int>(static_cast<int>(Be16(b, 8)), kMostCinepakStrips);
    const std::uint32_t padded_w = static_cast<std::uint32_t>((width + 3) & ~3);
    const std::uint32_t padded_h = static_cast<std::uint32_t>((height + 3) & ~3);
    std::uint32_t y0 = 0;        // where the strip before ended
    std::uint32_t covered = 0;   // rows painted from the top
    bool v1_before = false, v4_before = false;
    for (int i = 0; i < strips; ++i) {
        if (at + 12 > b.size()) return false;
        std::uint32_t y1 = Be16(b, at + 4);
        const std::uint32_t x1 = Be16(b, at + 6);
        std::uint32_t y2 = Be16(b, at + 8);
        const std::uint32_t x2 = Be16(b, at + 10);
        if (y1 == 0) {  // from where the strip before ended
            y1 = y0;
            y2 += y0;
        }
        const std::uint32_t stated = Be24(b, at + 1);
        if (stated < 12) return false;
        at += 12;
        const std::size_t end = std::min<std::size_t>(at + (stated - 12), b.size());
        if (x2 > padded_w || y2 > padded_h || x1 >= x2 || y1 >= y2) return false;
        // A strip after the first starts with the codebooks of the one before, unless the
        // frame says each has its own.
        const bool inherits = i > 0 && !(frame_flags & 0x01);
        bool v1 = inherits && v1_before, v4 = inherits && v4_before;
        bool painted = false;
        for (std::size_t c = at; c + 4 <= end;) {
            const int id = b[c];
            const std::uint32_t size = Be24(b, c + 1);
            if (size < 4) return false;
            c += 4;
            const std::size_t chunk_end = std::min<std::size_t>(c + (size - 4), end);
            if (OneOf(id, kFullV4)) v4 = true;
            if (OneOf(id, kFullV1)) v1 = true;
            if (id == kIntraVectors || id == kV1Vectors || id == kIntraVectors + 1) {
                // The vectors end the strip; inter vectors leave blocks as they were.
                const long blocks = static_cast<long>((x2 - x1 + 3) / 4) * static_cast<long>((y2 - y1 + 3) / 4);
                painted = id != kIntraVectors + 1 && v1 && (id == kV1Vectors || v4) &&
                          VectorsComplete(b.subspan(c, chunk_end - c), id, blocks);
                break;
            }
            c = chunk_end;
        }
        if (!painted || x1 != 0 || x2 < static_cast<std::uint32_t>(width) || y1 > covered) return false;
        covered = std::max(covered, y2);
        v1_before = v1;
        v4_before = v4;
        at = end;
        y0 = y2;
    }
    return covered >= static_cast<std::uint32_t>(height);
}

// Microsoft Video 1 codes the picture in blocks of 4x4, each given or skipped.
bool MsVideo1Whole(Bytes b, int width, int height, bool palette) {
    const long blocks = static_cast<long>(width / 4) * (height / 4);
    std::size_t at = 0;
    for (long block = 0; block < blocks; ++block) {
        if (at + 2 > b.size()) return false;
        const std::uint8_t byte_b = b[at + 1];
        at += 2;
        if ((byte_b & 0xFC) == 0x84) return false;  // skips blocks, this one among them
        std::size_t colours = 0;
        if (palette) {
            if (byte_b < 0x80) colours = 2;
            else if (byte_b >= 0x90) colours = 8;
        } else if (byte_b < 0x80) {
            if (at + 2 > b.size()) return false;
            colours = (std::uint32_t{b[at + 1]} << 8 | b[at]) & 0x8000 ? 16 : 4;
        }
        at += colours;
        if (at > b.size()) return false;
    }
    return true;
}

// Microsoft RLE in 8 bits: rows from the bottom up, each in runs and copies of pixels
// ended by an escape; or the picture stored as it is.
bool MsRle8Whole(Bytes b, int width, int height) {
    const std::size_t stride = static_cast<std::size_t>((width + 3) & ~3);
    if (b.size() == stride * static_cast<std::size_t>(height)) return true;
    // Pixels may run into a row's padding, no further.
    const long row_room = static_cast<long>(stride);
    long line = height - 1;
    long pos = 0;
    std::size_t at = 0;
    const auto last_row_done = [&] { return line == 0 && pos >= width; };
    while (at < b.size()) {
        const int p1 = b[at++];
        if (p1 != 0) {  // a run of one pixel
            if (at >= b.size() || pos + p1 > row_room) return false;
            ++at;
            pos += p1;
            continue;
        }
        if (at >= b.size()) return false;
        const int p2 = b[at++];
        if (p2 == 0) {  // the end of a row
            if (pos < width) return false;
            if (--line < 0) return true;
            pos = 0;
        } else if (p2 == 1) {  // the end of the picture
            return last_row_done();
        } else if (p2 == 2) {  // a move over pixels left as they were
            return false;
        } else {  // pixels as they are, padded to an even length
            if (pos + p2 > row_room || at + static_cast<std::size_t>(p2) > b.size()) return false;
            at += static_cast<std::size_t>(p2 + (p2 & 1));
            pos += p2;
        }
    }
    return last_row_done();
}

}  // namespace

bool PaintsWholePicture(PictureCoding coding, std::span<const std::uint8_t> frame, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    switch (coding) {
        case PictureCoding::Cinepak: return CinepakWhole(frame, width, height);
        case PictureCoding::MsVideo1Palette: return MsVideo1Whole(frame, width, height, true);
        case PictureCoding::MsVideo1: return MsVideo1Whole(frame, width, height, false);
        case PictureCoding::MsRle8: return MsRle8Whole(frame, width, height);
    }
    return false;
}

}  // namespace vek::player::detail
