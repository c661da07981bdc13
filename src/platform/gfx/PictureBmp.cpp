// Windows bitmap files: 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed, RLE4, RLE8
// and bit fields, bottom-up or top-down. Every offset and length is checked against the
// data before it is read.
#include <array>
#include <cstring>

#include "platform/gfx/detail/Codecs.h"

namespace vek::gfx::detail {

namespace {

// Decodes a BMP held in memory into a Bitmap with red in bits 16 to 23, green in 8 to 15 and blue
// in 0 to 7. DecodeBmp reads the header, checks the size, settles the colour masks and palette,
// and then follows one of two paths: run-length data is walked pair by pair, other data is read
// row by row at a fixed stride. Reader borrows the bytes and passes its reads through Need, which
// throws when they run past the end. The plain path checks its whole pixel block once and then
// uses raw pointers.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint32_t U8(std::size_t at) const {
        Need(at, 1);
        return m_data[at];
    }
    std::uint32_t U16(std::size_t at) const {
        Need(at, 2);
        return m_data[at] | (m_data[at + 1] << 8);
    }
    std::uint32_t U32(std::size_t at) const { return U16(at) | (U16(at + 2) << 16); }
    std::int32_t S32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
    const std::uint8_t* Bytes(std::size_t at, std::size_t n) const {
        Need(at, n);
        return m_data + at;
    }
    void Need(std::size_t at, std::size_t n) const {
        // Compares with what is left instead of adding, since at + n could wrap. With 100 bytes, 4
        // at offset 98 fail because only 2 remain.
        if (at > m_size || n > m_size - at) RefusePicture("file BMP troncato");
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// One channel of a bit-field pixel, scaled to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    explicit Channel(std::uint32_t m = 0) : mask(m) {
        // A zero mask has no set bit, so the search for the shift below would not end. The channel
        // keeps zero bits and Get returns 0.
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
    }
    std::uint32_t Get(std::uint32_t px) const {
        if (!bits) return 0;
        std::uint32_t v = (px & mask) >> shift;
        // Wider channels keep their top eight bits: 1023 in ten bits becomes 255.
        if (bits >= 8) return v >> (bits - 8);
        // Scales the full range to 0..255 with rounding: in five bits, 31 gives 255 and 16 gives
        // (4080 + 15) / 31 = 132.
        return (v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
    }
};

}  // namespace

Bitmap DecodeBmp(const std::uint8_t* data, std::size_t size) {
    Reader r(data, size);
    const std::uint32_t pixel_offset = r.U32(10);
    const std::uint32_t header = r.U32(14);
    long long width, height;
    std::uint32_t bpp, compression = kRgb, colours_used = 0;
    std::size_t palette_at = 14 + header;
    int palette_entry = 4;
    if (header == 12) {  // the OS/2 core header
        width = r.U16(18);
        height = static_cast<std::int16_t>(r.U16(20));
        bpp = r.U16(24);
        // Palette entries here are three bytes, without the unused fourth byte of the later
        // headers.
        palette_entry = 3;
    } else if (header >= 40 && header <= 124) {
        width = r.S32(18);
        height = r.S32(22);
        bpp = r.U16(28);
        compression = r.U32(30);
        colours_used = r.U32(46);
    } else {
        RefusePicture("intestazione BMP sconosciuta");
    }
    const bool top_down = height < 0;
    // A negative height means the first row in the file is the top one. The wide type lets even
    // the lowest 32-bit value be negated.
    if (top_down) height = -height;
    CheckPictureSize(width, height);
    const int w = static_cast<int>(width), h = static_cast<int>(height);

    // Colour masks: in the header from version 4 on, after a 40-byte header otherwise.
    Channel red(0x00FF0000), green(0x0000FF00), blue(0x000000FF);
    // Without masks in the file, 16-bit pixels are five bits per channel with the top bit unused.
    if (bpp == 16) {
        red = Channel(0x7C00);
        green = Channel(0x03E0);
        blue = Channel(0x001F);
    }
    if (compression == kBitFields) {
        if (bpp != 16 && bpp != 32) RefusePicture("campi di bit non validi");
        red = Channel(r.U32(54));
        green = Channel(r.U32(58));
        blue = Channel(r.U32(62));
        if (header == 40) palette_at += 12;
    }
    bool valid = (compression == kRgb && (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32)) ||
                 (compression == kRle8 && bpp == 8) || (compression == kRle4 && bpp == 4) ||
                 (compression == kBitFields && (bpp == 16 || bpp == 32));
    // Past this point a depth of 8 or less can only be 1, 4 or 8, which the palette code and the
    // pixel loop rely on.
    if (!valid) RefusePicture("formato BMP non gestito");

    // Entries the file does not supply stay 0, so pixels that use them come out black.
    std::array<std::uint32_t, 256> palette{};
    if (bpp <= 8) {
        std::uint32_t count = colours_used ? colours_used : (1u << bpp);
        // Keeps the index inside the table: a 4-bit file that claims 300 colours gets 16.
        if (count > (1u << bpp)) count = 1u << bpp;
        // Some writers leave the palette short of its count; what is there is used.
        for (std::uint32_t i = 0; i < count; ++i) {
            std::size_t at = palette_at + static_cast<std::size_t>(i) * palette_entry;
            // The palette ends where the pixels begin, even if its count says more.
            if (at + 3 > pixel_offset || at + 3 > size) break;
            palette[i] = (r.U8(at + 2) << 16) | (r.U8(at + 1) << 8) | r.U8(at);
        }
    }
    // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, which round up to four words,
    // or 16 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4;
    // Run-length data has no length known beforehand, so its reads are checked one at a time
    // instead.
    if (compression != kRle8 && compression != kRle4) r.Need(pixel_offset, stride * h);
    Bitmap bmp;
    auto row_of = [&](int y) { return bmp.Row(top_down ? y : h - 1 - y); };

    if (compression == kRle8 || compression == kRle4) {
        if (top_down) RefusePicture("BMP compresso dall'alto");
        // Two passes over the runs: the first only checks that they are whole, so a cut
        // or damaged file is refused before the picture is allocated; the second draws.
        for (bool draw : {false, true}) {
            if (draw) bmp = Bitmap(w, h);
            std::size_t at = pixel_offset;
            int x = 0, y = 0;
            auto put = [&](std::uint32_t index) {
                // Pixels past the right edge are dropped, but x still advances, so both passes
                // follow the same path.
                if (draw && x < w && y < h) row_of(y)[x] = palette[index];
                ++x;
            };
            for (;;) {
                std::uint32_t count = r.U8(at), value = r.U8(at + 1);
                at += 2;
                if (count > 0) {
                    // In RLE4 the byte holds two colours used in turn: a count of 3 with 0x3A
                    // draws 3, 10, 3.
                    for (std::uint32_t i = 0; i < count; ++i)
                        put(compression == kRle8 ? value : (i % 2 == 0 ? value >> 4 : value & 0x0F));
                } else if (value == 0) {  // end of line
                    x = 0;
                    ++y;
                } else if (value == 1) {  // end of picture
                    break;
                } else if (value == 2) {  // move
                    // The two bytes are steps right and on through the file's rows, which is
                    // upwards in the picture. The pixels skipped are not drawn.
                    x += r.U8(at);
                    y += r.U8(at + 1);
                    at += 2;
                } else {  // a run of literal pixels, padded to a whole word
                    std::uint32_t bytes = compression == kRle8 ? value : (value + 1) / 2;
                    const std::uint8_t* lit = r.Bytes(at, bytes);
                    for (std::uint32_t i = 0; i < value; ++i)
                        put(compression == kRle8 ? lit[i] : (i % 2 == 0 ? lit[i / 2] >> 4 : lit[i / 2] & 0x0F));
                    // Five RLE4 pixels take 3 bytes, and (3 + 1) & ~1 moves on by 4.
                    at += (bytes + 1) & ~1u;
                }
                // Data may stop after the last row without an end-of-picture mark.
                if (y >= h) break;
            }
        }
        return bmp;
    }

    bmp = Bitmap(w, h);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* in = data + pixel_offset + stride * y;
        std::uint32_t* out = row_of(y);
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
                // The leftmost pixel is in the highest bit, so x = 0 shifts by 7 and x = 7 by 0.
                case 1: out[x] = palette[(in[x / 8] >> (7 - x % 8)) & 1]; break;
                case 4: out[x] = palette[(in[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F]; break;
                case 8: out[x] = palette[in[x]]; break;
                case 24: out[x] = (in[3 * x + 2] << 16) | (in[3 * x + 1] << 8) | in[3 * x]; break;
                case 16:
                case 32: {
                    std::uint32_t px = bpp == 16 ? (in[2 * x] | (in[2 * x + 1] << 8))
                                                 : (in[4 * x] | (in[4 * x + 1] << 8) | (in[4 * x + 2] << 16) |
                                                    (static_cast<std::uint32_t>(in[4 * x + 3]) << 24));
                    out[x] = (red.Get(px) << 16) | (green.Get(px) << 8) | blue.Get(px);
                    break;
                }
            }
        }
    }
    return bmp;
}

}  // namespace vek::gfx::detail
