// Cinepak's frame, strip and chunk headers, codebooks and vectors, written as the
// decoders of the time read them.
#include "player/video/CinepakFrames.h"

#include <algorithm>
#include <stdexcept>

namespace vek::player::test {

namespace {

constexpr int kKeyStrip = 0x10, kInterStrip = 0x11;
// kSelective is or-ed into either codebook id: a V1 book that loads chosen entries goes out as
// 0x22 | 0x01 = 0x23.
constexpr int kCodebookV4 = 0x20, kCodebookV1 = 0x22, kSelective = 0x01;
constexpr int kIntraVectors = 0x30, kInterVectors = 0x31, kV1Vectors = 0x32;
constexpr int kFlagBits = 32;

void PutBe(std::string& out, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}
// Gives just the id and the 24-bit size. The size counts the whole header, so a caller passing 12
// or 10 must append the other 8 or 6 bytes itself before the body.
std::string WithHeader(int id, const std::string& body, std::size_t header) {
    std::string out(1, static_cast<char>(id));
    PutBe(out, static_cast<std::uint32_t>(header + body.size()), 3);
    return out;
}

// Flag bits, a word of 32 wherever the next bit needs one, among the bytes they mark.
class FlagWriter {
public:
    explicit FlagWriter(std::string& out) : m_out(out) {}
    void Put(bool bit) {
        if (m_used == kFlagBits) {
            // The word is reserved when a bit needs it, so it lands after the bytes of the blocks
            // or entries already written. Its place is kept as an index because the string may
            // reallocate as it grows.
            m_word_at = m_out.size();
            m_out.append(4, '\0');
            m_used = 0;
        }
        // The highest bit comes first: bit 9 of a word is 0x40 in its second byte.
        if (bit) m_out[m_word_at + static_cast<std::size_t>(m_used / 8)] |= static_cast<char>(0x80 >> (m_used % 8));
        ++m_used;
    }

private:
    std::string& m_out;
    std::size_t m_word_at = 0;
    // Starts as if a word were full, so the first Put reserves one.
    int m_used = kFlagBits;
};

// A selective book has a flag for each of the 256 entries, 32 bytes in all, and six bytes per
// loaded entry. One without flags is numbered by position, so its entries must run from 0 without
// gaps.
std::string CodebookChunk(const CinepakCodebook& c) {
    std::string body;
    FlagWriter flags(body);
    for (int i = 0; i < 256; ++i) {
        const bool loaded = std::find(c.entries.begin(), c.entries.end(), i) != c.entries.end();
        if (c.selective) flags.Put(loaded);
        if (!loaded) {
            if (!c.selective && i >= static_cast<int>(c.entries.size())) break;
            continue;
        }
        // The mask keeps each byte within 0 to 127, and the seed changes the colours: entry 1,
        // byte 0, seed 5 gives 542 & 0x7F = 30.
        for (int k = 0; k < 6; ++k) body.push_back(static_cast<char>((i * 37 + k * 53 + c.seed * 101) & 0x7F));
    }
    const int id = (c.book == Book::V1 ? kCodebookV1 : kCodebookV4) | (c.selective ? kSelective : 0);
    return WithHeader(id, body, 4) + body;
}

std::string VectorsChunk(const std::vector<CinepakBlock>& blocks) {
    const bool kept = std::any_of(blocks.begin(), blocks.end(), [](const CinepakBlock& b) { return b.kind == CinepakBlock::Kept; });
    const bool v4 = std::any_of(blocks.begin(), blocks.end(), [](const CinepakBlock& b) { return b.kind == CinepakBlock::V4; });
    // Kept is tested first because only the inter chunk can leave blocks out, and it can hold V1
    // and V4 too. A chunk of V1 blocks alone needs no flags, just one byte a block.
    const int id = kept ? kInterVectors : v4 ? kIntraVectors : kV1Vectors;
    std::string body;
    FlagWriter flags(body);
    for (const CinepakBlock& b : blocks) {
        // A coded block's flags, first that it is coded and then whether it is V4, must precede
        // its entry bytes; a kept block is a single 0 bit.
        if (id == kInterVectors) flags.Put(b.kind != CinepakBlock::Kept);
        if (b.kind == CinepakBlock::Kept) continue;
        if (id != kV1Vectors) flags.Put(b.kind == CinepakBlock::V4);
        for (int k = 0; k < (b.kind == CinepakBlock::V4 ? 4 : 1); ++k) body.push_back(static_cast<char>(b.entries[static_cast<std::size_t>(k)]));
    }
    return WithHeader(id, body, 4) + body;
}

}  // namespace

CinepakCodebook FullCodebook(Book book, int count, int seed) {
    CinepakCodebook c{book, false, {}, seed};
    for (int i = 0; i < count; ++i) c.entries.push_back(i);
    return c;
}

std::string CinepakBytes(const CinepakFrame& frame, int width, int height) {
    std::string strips;
    for (const CinepakStrip& s : frame.strips) {
        // Blocks are 4x4 and partial ones count: a strip 64 wide and 24 high needs 16 * 6 = 96.
        if (s.blocks.size() != static_cast<std::size_t>((width + 3) / 4 * ((s.rows + 3) / 4))) {
            throw std::invalid_argument("CinepakBytes: a strip's blocks");
        }
        std::string body;
        // Codebooks go before the vectors, which are decoded with the entries loaded by then.
        for (const CinepakCodebook& c : s.codebooks) body += CodebookChunk(c);
        body += VectorsChunk(s.blocks);
        strips += WithHeader(frame.key ? kKeyStrip : kInterStrip, body, 12);
        PutBe(strips, 0, 2);  // from where the strip before ended
        PutBe(strips, 0, 2);
        PutBe(strips, static_cast<std::uint32_t>(s.rows), 2);
        PutBe(strips, static_cast<std::uint32_t>(width), 2);
        strips += body;
    }
    // With flag 0 a strip after the first starts from the codebooks of the strip before it.
    std::string out = WithHeader(frame.own_codebooks ? 1 : 0, strips, 10);
    PutBe(out, static_cast<std::uint32_t>(width), 2);
    PutBe(out, static_cast<std::uint32_t>(height), 2);
    PutBe(out, static_cast<std::uint32_t>(frame.strips.size()), 2);
    return out + strips;
}

namespace {

constexpr int kBlocksAcross = kCinepakWidth / 4;
constexpr int kGround = 0, kBoxV1 = 1;  // V1 entries
constexpr int kKeyEvery = 20;

// The box is one block wide and four high, moves a column each frame and wraps round at the right
// edge.
bool InBox(int bx, int by, int frame) { return bx == frame % kBlocksAcross && by >= 4 && by < 8; }

// The blocks of rows `from` to `to` (of blocks) of `frame`: the box from V4 entries (a key
// frame's) or V1's; with `before`, only what changed since that frame.
std::vector<CinepakBlock> BoxBlocks(int frame, int from, int to, int before = -1) {
    std::vector<CinepakBlock> blocks;
    for (int by = from; by < to; ++by) {
        for (int bx = 0; bx < kBlocksAcross; ++bx) {
            const bool box = InBox(bx, by, frame);
            if (before >= 0 && box == InBox(bx, by, before)) blocks.push_back({CinepakBlock::Kept, {}});
            else if (box && before < 0) blocks.push_back({CinepakBlock::V4, {0, 1, 2, 3}});
            else blocks.push_back({CinepakBlock::V1, {static_cast<std::uint8_t>(box ? kBoxV1 : kGround)}});
        }
    }
    return blocks;
}

}  // namespace

CodedVideo CinepakMovingBox() {
    CodedVideo video{"cvid", 24, kCinepakWidth, kCinepakHeight, {}};
    constexpr int kBlockRows = kCinepakHeight / 4;
    for (int f = 0; f < kCinepakFrames; ++f) {
        CinepakFrame frame;
        frame.key = f % kKeyEvery == 0;
        if (frame.key) {
            frame.own_codebooks = false;
            // The second strip loads no codebook and relies on the first one's, hence
            // own_codebooks false. The seed f gives each key frame its own ground: byte 0 of entry
            // 0 is 0 in frame 0 and 100 in frame 20.
            frame.strips = {{kCinepakHeight / 2, {FullCodebook(Book::V4, 4, f), FullCodebook(Book::V1, 2, f)},
                             BoxBlocks(f, 0, kBlockRows / 2)},
                            {kCinepakHeight / 2, {}, BoxBlocks(f, kBlockRows / 2, kBlockRows)}};
        } else {
            frame.own_codebooks = true;
            std::vector<CinepakCodebook> changed;
            // Reloads the box's entry alone, in frames 5, 10, 15, 25 and so on; the ground's entry
            // stays as the key frame loaded it.
            if (f % 5 == 0) changed.push_back({Book::V1, true, {kBoxV1}, f});
            // Only the column the box left and the one it entered are coded, so the picture is
            // right only over that of frame f - 1.
            frame.strips = {{kCinepakHeight, changed, BoxBlocks(f, 0, kBlockRows, f - 1)}};
        }
        video.frames.push_back({CinepakBytes(frame, kCinepakWidth, kCinepakHeight), frame.key});
    }
    return video;
}

}  // namespace vek::player::test
