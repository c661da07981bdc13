// SWF version 6, uncompressed. Coordinates in twips (20 per pixel).
#include "Swf.h"

#include <algorithm>
#include <cstdlib>

namespace vek::sample {

namespace {

// Turns a SwfMovie into the bytes of an uncompressed SWF 6 file. BuildSwf collects the tags in one
// buffer: the background, a definition for each polygon, then the placements of each frame. It
// then writes the header in front and fills in the total length last. Tag contents are packed by a
// BitWriter, where bit fields gather in one pending byte and a byte write first pads that byte
// out. A polygon's index plus one serves as both its id and its depth, which ties its definition
// to its placements.
class BitWriter {
public:
    void Bits(std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            m_current = static_cast<std::uint8_t>((m_current << 1) | ((value >> i) & 1));
            if (++m_used == 8) Flush();
        }
    }
    // The mask keeps the low bits of the two's complement: -20 in 6 bits is written as 44. The
    // count must stay below 32 for the shift to be defined.
    void Signed(int value, int count) { Bits(static_cast<std::uint32_t>(value) & ((1u << count) - 1), count); }
    void Align() {
        if (m_used > 0) {
            m_current = static_cast<std::uint8_t>(m_current << (8 - m_used));
            Flush();
        }
    }
    void U8(int v) { Align(); m_bytes.push_back(static_cast<std::uint8_t>(v)); }
    void U16(int v) { U8(v & 0xFF); U8((v >> 8) & 0xFF); }
    void U32(std::uint32_t v) { U16(static_cast<int>(v & 0xFFFF)); U16(static_cast<int>(v >> 16)); }
    // Hands out the writer's own buffer, padded to a whole byte; a caller that moves from it must
    // not use the writer again.
    std::vector<std::uint8_t>& Bytes() { Align(); return m_bytes; }

private:
    void Flush() { m_bytes.push_back(m_current); m_current = 0; m_used = 0; }
    std::vector<std::uint8_t> m_bytes;
    std::uint8_t m_current = 0;
    int m_used = 0;
};

// Finds the smallest n with -2^(n-1) <= v < 2^(n-1): 0 and -1 need 1 bit, 20 needs 6.
int SignedBits(int v) {
    int n = 1;
    while (v >= (1 << (n - 1)) || v < -(1 << (n - 1))) ++n;
    return n;
}

void Rect(BitWriter& w, int xmin, int xmax, int ymin, int ymax) {
    // The four fields share one width, so the widest value sets it: a side of 6400 twips needs 14
    // bits.
    const int n = std::max({SignedBits(xmin), SignedBits(xmax), SignedBits(ymin), SignedBits(ymax)});
    w.Bits(static_cast<std::uint32_t>(n), 5);
    w.Signed(xmin, n);
    w.Signed(xmax, n);
    w.Signed(ymin, n);
    w.Signed(ymax, n);
    w.Align();
}

void Tag(std::vector<std::uint8_t>& out, int code, const std::vector<std::uint8_t>& body) {
    const auto len = body.size();
    // The low six bits carry the length, and 63 there announces a four-byte length instead, so the
    // short form ends at 62 bytes.
    if (len < 63) {
        const int h = (code << 6) | static_cast<int>(len);
        out.push_back(static_cast<std::uint8_t>(h & 0xFF));
        out.push_back(static_cast<std::uint8_t>(h >> 8));
    } else {
        const int h = (code << 6) | 0x3F;
        out.push_back(static_cast<std::uint8_t>(h & 0xFF));
        out.push_back(static_cast<std::uint8_t>(h >> 8));
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>((len >> (8 * k)) & 0xFF));
    }
    out.insert(out.end(), body.begin(), body.end());
}

void Rgb(BitWriter& w, std::uint32_t rgb) {
    w.U8((rgb >> 16) & 0xFF);
    w.U8((rgb >> 8) & 0xFF);
    w.U8(rgb & 0xFF);
}

// The polygon must have at least one point, since the outline starts from the first.
std::vector<std::uint8_t> DefineShape(int id, const SwfPolygon& p) {
    BitWriter w;
    w.U16(id);
    // The bounds start inverted so that the first point replaces them; this holds for coordinates
    // within 2^20 twips of zero.
    int xmin = 1 << 20, xmax = -(1 << 20), ymin = 1 << 20, ymax = -(1 << 20);
    for (const auto& [x, y] : p.points) {
        xmin = std::min(xmin, x * 20); xmax = std::max(xmax, x * 20);
        ymin = std::min(ymin, y * 20); ymax = std::max(ymax, y * 20);
    }
    Rect(w, xmin, xmax, ymin, ymax);
    w.U8(1);  // one fill style: solid
    w.U8(0x00);
    Rgb(w, p.rgb);
    w.U8(1);  // one line style
    w.U16(20);
    Rgb(w, 0x000000);
    w.Bits(1, 4);  // fill index bits
    w.Bits(1, 4);  // line index bits
    // Style change: move to the first point, fill style 1 on the left... use fill0.
    const int x0 = p.points.front().first * 20, y0 = p.points.front().second * 20;
    const int mb = std::max(SignedBits(x0), SignedBits(y0));
    // After the type bit come five flags; the data then follows in another order: the move, fill
    // style 1, the line style.
    w.Bits(0, 1);  // non-edge
    w.Bits(0, 1);  // new styles
    w.Bits(1, 1);  // line style
    w.Bits(1, 1);  // fill style 1
    w.Bits(0, 1);  // fill style 0
    w.Bits(1, 1);  // move to
    w.Bits(static_cast<std::uint32_t>(mb), 5);
    w.Signed(x0, mb);
    w.Signed(y0, mb);
    w.Bits(1, 1);  // fill style 1 index
    w.Bits(1, 1);  // line style index
    // Running up to the size itself, with the modulo, adds the closing edge: for three points, i =
    // 3 leads back to point 0.
    for (std::size_t i = 1; i <= p.points.size(); ++i) {
        const auto& a = p.points[i - 1];
        const auto& b = p.points[i % p.points.size()];
        const int dx = (b.first - a.first) * 20, dy = (b.second - a.second) * 20;
        // The width is stored less two in four bits, so it lies between 2 and 17, and an edge may
        // span at most 65535 twips each way.
        const int nb = std::max({SignedBits(dx), SignedBits(dy), 2});
        w.Bits(1, 1);  // edge
        w.Bits(1, 1);  // straight
        w.Bits(static_cast<std::uint32_t>(nb - 2), 4);
        w.Bits(1, 1);  // general line
        w.Signed(dx, nb);
        w.Signed(dy, nb);
    }
    w.Bits(0, 6);  // end of shape
    return std::move(w.Bytes());
}

// With `move` the id is left out and the object already at that depth gets the new matrix. The
// translation is a full offset from the shape's own coordinates, not a step from the last frame.
std::vector<std::uint8_t> PlaceObject(int depth, int id, bool move, int tx, int ty) {
    BitWriter w;
    w.U8(0x04 | (move ? 0x01 : 0x02));
    w.U16(depth);
    if (!move) w.U16(id);
    w.Bits(0, 1);  // no scale
    w.Bits(0, 1);  // no rotate
    const int nb = std::max(SignedBits(tx), SignedBits(ty));
    w.Bits(static_cast<std::uint32_t>(nb), 5);
    w.Signed(tx, nb);
    w.Signed(ty, nb);
    return std::move(w.Bytes());
}

}  // namespace

std::vector<std::uint8_t> BuildSwf(const SwfMovie& movie) {
    std::vector<std::uint8_t> tags;
    {
        BitWriter w;
        Rgb(w, movie.background);
        Tag(tags, 9, w.Bytes());
    }
    for (std::size_t i = 0; i < movie.shapes.size(); ++i) {
        Tag(tags, 2, DefineShape(static_cast<int>(i + 1), movie.shapes[i]));
    }
    for (int f = 0; f < movie.frames; ++f) {
        for (std::size_t i = 0; i < movie.shapes.size(); ++i) {
            const auto& s = movie.shapes[i];
            // A placed shape stays on stage until changed, so one that does not move needs no tag
            // after the first frame.
            if (f > 0 && s.dx_per_frame == 0 && s.dy_per_frame == 0) continue;
            Tag(tags, 26, PlaceObject(static_cast<int>(i + 1), static_cast<int>(i + 1), f > 0,
                                      s.dx_per_frame * f * 20, s.dy_per_frame * f * 20));
        }
        Tag(tags, 1, {});
    }
    Tag(tags, 0, {});

    BitWriter header;
    Rect(header, 0, movie.width * 20, 0, movie.height * 20);
    // The rate is 8.8 fixed point, low byte first, so the fraction comes before the whole frames.
    header.U8(0);
    header.U8(movie.frame_rate);
    header.U16(movie.frames);
    auto& head = header.Bytes();
    std::vector<std::uint8_t> out = {'F', 'W', 'S', 6, 0, 0, 0, 0};
    out.insert(out.end(), head.begin(), head.end());
    out.insert(out.end(), tags.begin(), tags.end());
    const auto size = static_cast<std::uint32_t>(out.size());
    // The length covers the whole file, these eight bytes included, so it is known only now; it
    // replaces the four zeros.
    for (int k = 0; k < 4; ++k) out[4 + k] = static_cast<std::uint8_t>((size >> (8 * k)) & 0xFF);
    return out;
}

}  // namespace vek::sample
