// The bytes of a frame that paints its whole picture, codec by codec.
#include "platform/player/video/detail/WholePictures.h"

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <iterator>

namespace vek::player::detail {

namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t Be16(Bytes b, std::size_t at) { return std::uint32_t{b[at]} << 8 | b[at + 1]; }
std::uint32_t Be24(Bytes b, std::size_t at) { return std::uint32_t{b[at]} << 16 | Be16(b, at + 1); }
std::uint32_t Be32(Bytes b, std::size_t at) { return std::uint32_t{b[at]} << 24 | Be24(b, at + 1); }

// Cinepak: a frame header, then strips of rows, each a header and chunks: codebooks, then
// the vectors that end the strip. Each strip has two codebooks of 256 entries, V1 (one
// entry a block) and V4 (four a block), kept from the frame before but for the entries a
// codebook chunk loads.
constexpr std::size_t kCinepakFrameHeader = 10;
constexpr std::size_t kStripHeader = 12;
constexpr std::size_t kChunkHeader = 4;
constexpr int kOwnCodebooks = 0x01;     // frame flag: no strip starts from the codebooks of the one before
constexpr int kMostCinepakStrips = 32;  // the decoder reads no more
constexpr int kDamagedPercent = 95;     // of its stated size a frame may lack before the decoder refuses it
constexpr int kFirstCodebook = 0x20, kLastCodebook = 0x27;
constexpr int kSelectiveEntries = 0x01;  // codebook: only the entries its flags name
constexpr int kV1Codebook = 0x02;        // codebook: V1's, else V4's
constexpr int kFourByteEntries = 0x04;   // codebook: entries of four bytes, else six
constexpr int kIntraVectors = 0x30;      // every block, from either codebook
constexpr int kInterVectors = 0x31;      // some blocks left as they were
constexpr int kV1Vectors = 0x32;         // every block, from the V1 codebook
constexpr int kFlagBits = 32;            // a flag word's, one an entry or a block

using Entries = std::bitset<256>;
// The entries of a strip's codebooks loaded in this frame.
struct Loaded {
    Entries v1, v4;
};

std::uint32_t FlagBit(long n) { return 0x80000000u >> (n % kFlagBits); }

// Marks the entries a codebook chunk loads: from the first on, as many as its bytes hold;
// or, selectively, those its flag words name (a word before every 32 entries).
void LoadEntries(Bytes chunk, int id, Loaded& loaded) {
    Entries& entries = (id & kV1Codebook) ? loaded.v1 : loaded.v4;
    const std::size_t entry_bytes = (id & kFourByteEntries) ? 4 : 6;
    std::size_t at = 0;
    std::uint32_t flags = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (id & kSelectiveEntries) {
            if (i % kFlagBits == 0) {
                if (at + 4 > chunk.size()) return;
                flags = Be32(chunk, at);
                at += 4;
            }
            if (!(flags & FlagBit(static_cast<long>(i)))) continue;
        }
        if (at + entry_bytes > chunk.size()) return;
        at += entry_bytes;
        entries.set(i);
    }
}

// Whether the vectors of a strip of `blocks` blocks are all there, each naming an entry
// loaded in this frame: one byte a block, of V1, in a chunk of V1 vectors; else a flag
// word before every 32 blocks, and four bytes of V4 for a block whose flag says so, one
// of V1 for any other.
bool VectorsWhole(Bytes vectors, int chunk, long blocks, const Loaded& loaded) {
    std::size_t at = 0;
    std::uint32_t flags = 0;
    for (long block = 0; block < blocks; ++block) {
        if (chunk == kIntraVectors && block % kFlagBits == 0) {
            if (at + 4 > vectors.size()) return false;
            flags = Be32(vectors, at);
            at += 4;
        }
        const bool v4 = chunk == kIntraVectors && (flags & FlagBit(block));
        const Entries& entries = v4 ? loaded.v4 : loaded.v1;
        const std::size_t count = v4 ? 4 : 1;
        if (at + count > vectors.size()) return false;
        for (std::size_t k = 0; k < count; ++k) {
            if (!entries.test(vectors[at + k])) return false;
        }
        at += count;
    }
    return true;
}

// Whether a frame lacks more of its stated size than the decoder allows.
bool CinepakDamaged(Bytes b, std::uint32_t encoded) {
    return b.size() < std::uint64_t{encoded} * (100 - kDamagedPercent) / 100;
}

// Whether the decoder refuses the frame before it draws anything (the picture before it
// stays): it lacks more than it may of its stated size, it has no room for the headers of
// the strips it states, or its first strip is smaller than a strip's header or states
// more bytes than the frame holds.
bool CinepakRefused(Bytes b, std::uint32_t encoded, std::size_t first_strip) {
    const std::uint64_t strips = Be16(b, 8);
    if (CinepakDamaged(b, encoded)) return true;
    if (b.size() < first_strip + strips * kStripHeader) return true;
    if (strips == 0) return false;
    const std::uint32_t stated = Be24(b, first_strip + 1);
    return stated < kStripHeader || stated > encoded;
}

// The bytes after the header of a frame that states `encoded` bytes, as the decoder takes
// them when it decides from this frame: a frame whose stated size neither is nor divides
// its bytes carries six after its header when they are these six, else two.
std::size_t OwnHeaderSkip(Bytes b, std::uint32_t encoded) {
    if (encoded == b.size() || b.size() % encoded == 0) return 0;
    const std::uint8_t kSix[] = {0xFE, 0x00, 0x00, 0x06, 0x00, 0x00};
    const bool six = b.size() >= kCinepakFrameHeader + std::size(kSix) &&
                     std::equal(std::begin(kSix), std::end(kSix), b.begin() + kCinepakFrameHeader);
    return six ? std::size(kSix) : 2;
}

bool CinepakWhole(Bytes b, int width, int height, std::optional<std::size_t> decided) {
    if (b.size() < kCinepakFrameHeader) return false;
    const int frame_flags = b[0];
    const std::uint32_t encoded = Be24(b, 1);
    if (encoded == 0) return false;
    // Read past the bytes the decoder has decided to pass over after the header; a frame
    // that would decide otherwise is not whole, as a new decoder started from it would
    // read it otherwise.
    const std::size_t skip = OwnHeaderSkip(b, encoded);
    if (decided && *decided != skip) return false;
    std::size_t at = kCinepakFrameHeader + skip;
    if (CinepakRefused(b, encoded, at)) return false;
    const int strips = std::min<int>(static_cast<int>(Be16(b, 8)), kMostCinepakStrips);
    const std::uint32_t padded_w = static_cast<std::uint32_t>((width + 3) & ~3);
    const std::uint32_t padded_h = static_cast<std::uint32_t>((height + 3) & ~3);
    std::uint32_t y0 = 0;        // where the strip before ended
    std::uint32_t covered = 0;   // rows painted from the top
    Loaded before;               // by the strip before, in this frame
    for (int i = 0; i < strips; ++i) {
        if (at + kStripHeader > b.size()) return false;
        std::uint32_t y1 = Be16(b, at + 4);
        const std::uint32_t x1 = Be16(b, at + 6);
        std::uint32_t y2 = Be16(b, at + 8);
        const std::uint32_t x2 = Be16(b, at + 10);
        if (y1 == 0) {  // from where the strip before ended
            y1 = y0;
            y2 += y0;
        }
        const std::uint32_t stated = Be24(b, at + 1);
        if (stated < kStripHeader) return false;
        at += kStripHeader;
        const std::size_t end = std::min<std::size_t>(at + (stated - kStripHeader), b.size());
        if (x2 > padded_w || y2 > padded_h || x1 >= x2 || y1 >= y2) return false;
        // A strip after the first starts with the codebooks of the one before, unless the
        // frame says each has its own (those of the frame before, none loaded in this one).
        Loaded loaded = i > 0 && !(frame_flags & kOwnCodebooks) ? before : Loaded{};
        bool painted = false;
        for (std::size_t c = at; c + kChunkHeader <= end;) {
            const int id = b[c];
            const std::uint32_t size = Be24(b, c + 1);
            if (size < kChunkHeader) return false;
            c += kChunkHeader;
            const std::size_t chunk_end = std::min<std::size_t>(c + (size - kChunkHeader), end);
            const Bytes chunk = b.subspan(c, chunk_end - c);
            if (id >= kFirstCodebook && id <= kLastCodebook) LoadEntries(chunk, id, loaded);
            if (id == kIntraVectors || id == kV1Vectors || id == kInterVectors) {
                // The vectors end the strip; inter vectors leave blocks as they were.
                const long blocks = static_cast<long>((x2 - x1 + 3) / 4) * static_cast<long>((y2 - y1 + 3) / 4);
                painted = id != kInterVectors && VectorsWhole(chunk, id, blocks, loaded);
                break;
            }
            c = chunk_end;
        }
        if (!painted || x1 != 0 || x2 < static_cast<std::uint32_t>(width) || y1 > covered) return false;
        covered = std::max(covered, y2);
        before = loaded;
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

std::optional<std::size_t> CinepakHeaderSkip(std::span<const std::uint8_t> frame, bool brings_palette) {
    // An empty frame is passed over; one lacking more than it may, or stating no size, is
    // refused first.
    if (frame.size() < kCinepakFrameHeader || (Be16(frame, 8) == 0 && !brings_palette)) return std::nullopt;
    const std::uint32_t encoded = Be24(frame, 1);
    if (encoded == 0 || CinepakDamaged(frame, encoded)) return std::nullopt;
    return OwnHeaderSkip(frame, encoded);
}

bool PaintsWholePicture(PictureCoding coding, std::span<const std::uint8_t> frame, int width, int height,
                        std::optional<std::size_t> cinepak_skip) {
    if (width <= 0 || height <= 0) return false;
    switch (coding) {
        case PictureCoding::Cinepak: return CinepakWhole(frame, width, height, cinepak_skip);
        case PictureCoding::MsVideo1Palette: return MsVideo1Whole(frame, width, height, true);
        case PictureCoding::MsVideo1: return MsVideo1Whole(frame, width, height, false);
        case PictureCoding::MsRle8: return MsRle8Whole(frame, width, height);
    }
    return false;
}

}  // namespace vek::player::detail
