// Reads the DefineBits family: JPEG pictures (with the movie's shared tables, or with an
// alpha plane) and zlib-packed lossless ones, into premultiplied ARGB.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/base/VbError.h"
#include "platform/gfx/Gfx.h"
#include "platform/player/flash/detail/SwfParse.h"

namespace vek::player::detail {

namespace {

// Takes a picture's pixels from the movie's allowance, and from its room the picture and
// what decoding it holds meanwhile; false when it is too large.
bool SizeAllowed(int w, int h, SwfReadState& state) {
    // Both sides are capped before they are multiplied, so the product stays at or below
    // kSwfMaxPixels and cannot overflow.
    if (w <= 0 || h <= 0 || w > kSwfMaxPicture || h > kSwfMaxPicture) return false;
    const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // Written as a subtraction so that nothing can wrap; it relies on state.pixels never passing
    // kSwfMaxPixels, which holds here because the sum below is made only after this test.
    if (pixels > kSwfMaxPixels - state.pixels) return false;
    if (state.room) {
        // The previous picture's decoding is over.
        state.room->Give(std::exchange(state.decoding, 0));
        const std::size_t bytes = pixels * sizeof(std::uint32_t);
        // One half is for the picture and stays taken; the other is for the decoder's work and is
        // remembered in state.decoding until the next call gives it back. A 100 by 100 picture
        // takes 80,000 bytes, of which 40,000 return later. On failure state.decoding is already
        // 0, so nothing is given back twice.
        if (!state.room->Take(2 * bytes)) {
            state.over_room = true;
            return false;
        }
        state.decoding = bytes;
    }
    state.pixels += pixels;
    return true;
}

}  // namespace

// Walks the marker segments from just past the two-byte start marker until a frame header gives
// the size, decoding nothing. The result is width first, though the file stores the height first.
// Data that ends or loses its markers before a frame header gives nullopt.
std::optional<std::pair<int, int>> JpegSize(const std::uint8_t* j, std::size_t size) {
    std::size_t at = 2;
    while (at + 9 < size) {
        if (j[at] != 0xFF) return std::nullopt;
        const int marker = j[at + 1];
        // A marker may be preceded by extra 0xFF fill bytes, so step one byte and look again.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // The length counts its own two bytes but not the marker's, hence the step of 2 + length
        // below; a length under 2 is malformed.
        const std::size_t length = (j[at + 2] << 8) | j[at + 3];
        // C4, C8 and CC lie in the same range but are not frame headers. After the length and a
        // precision byte come height and width, high byte first: 01 E0 02 80 reads as 640 by 480.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            return std::make_pair((j[at + 7] << 8) | j[at + 8], (j[at + 5] << 8) | j[at + 6]);
        }
        // After a start of scan comes compressed data, which has no segment lengths to step by.
        if (marker == 0xDA || length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

// Asks `fits` for consent before allocating, so a refused size costs no pixel memory. A decode
// that stops short gives nullopt, not a partial picture; a VbError from the decoder passes through
// to the caller.
std::optional<SwfImage> DecodeOpaqueJpeg(const std::uint8_t* data, std::size_t size,
                                         const std::function<bool(int, int)>& fits) {
    SwfImage image;
    const bool whole = gfx::DecodePictureInto(data, size, [&](int w, int h) -> std::uint32_t* {
        if (!fits(w, h)) return nullptr;
        image = SwfImage{w, h, {}};
        image.argb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        return image.argb.data();
    });
    if (!whole) return std::nullopt;
    for (std::uint32_t& pixel : image.argb) pixel |= 0xFF000000u;
    return image;
}

namespace {

// Takes channels of 0 to 255 and rounds to nearest. Alpha 255 leaves a colour unchanged, and
// colour 255 becomes the alpha itself, so no channel ends above its alpha.
std::uint32_t Premultiply(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

// Old writers put an end-of-image and a start-of-image marker before the real stream;
// the decoder wants one clean stream.
std::vector<std::uint8_t> CleanJpeg(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> out(data, data + size);
    static const std::uint8_t kBreak[4] = {0xFF, 0xD9, 0xFF, 0xD8};
    if (out.size() >= 4 && std::memcmp(out.data(), kBreak, 4) == 0) out.erase(out.begin(), out.begin() + 4);
    // Tables and picture may also be two streams back to back; dropping the end and start markers
    // between them joins them into one. Only the first such pair is removed.
    for (std::size_t i = 2; i + 4 <= out.size(); ++i) {
        if (std::memcmp(out.data() + i, kBreak, 4) == 0) {
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(i), out.begin() + static_cast<std::ptrdiff_t>(i) + 4);
            break;
        }
    }
    return out;
}

std::optional<SwfImage> DecodeJpeg(const std::vector<std::uint8_t>& jpeg, SwfReadState& state, std::size_t where) {
    const auto size = JpegSize(jpeg.data(), jpeg.size());
    if (!size || !SizeAllowed(size->first, size->second, state)) {
        state.reporter.Corruption(where, "picture without a size, or too large");
        return std::nullopt;
    }
    try {
        // The allowance was charged for the size in the header, so a decoder that reports another
        // size is turned down.
        return DecodeOpaqueJpeg(jpeg.data(), jpeg.size(),
                                [&](int w, int h) { return w == size->first && h == size->second; });
    } catch (const VbError&) {
        state.reporter.Corruption(where, "picture that does not decode");
        return std::nullopt;
    }
}

std::optional<SwfImage> ReadJpeg(int code, SwfBits& in, SwfReadState& state) {
    const std::size_t where = in.Pos();
    std::size_t jpeg_size = in.Left();
    // Here a 32-bit length precedes the JPEG, and what follows the JPEG is the packed alpha plane.
    if (code == 35) {
        jpeg_size = in.U32();
        if (jpeg_size > in.Left()) return std::nullopt;
    }
    std::vector<std::uint8_t> jpeg;
    if (code == 6) {
        // The shared tables without their end marker, then the picture without its start.
        const auto& t = state.jpeg_tables;
        std::vector<std::uint8_t> tables = CleanJpeg(t.data(), t.size());
        if (tables.size() >= 2) tables.resize(tables.size() - 2);
        std::vector<std::uint8_t> body = CleanJpeg(in.Here(), jpeg_size);
        jpeg = tables;
        if (body.size() >= 2) jpeg.insert(jpeg.end(), body.begin() + 2, body.end());
    } else {
        jpeg = CleanJpeg(in.Here(), jpeg_size);
    }
    // Moves on even when decoding fails, and leaves the reader at the alpha plane for code 35.
    in.Skip(jpeg_size);
    auto img = DecodeJpeg(jpeg, state, where);
    if (!img || code != 35 || in.Left() == 0) return img;
    const std::size_t pixels = static_cast<std::size_t>(img->width) * img->height;
    const auto alpha = Inflate(in.Here(), in.Left(), pixels);
    if (!alpha || alpha->size() < pixels) {
        state.reporter.Corruption(in.Pos(), "alpha plane cut short");
        // A short alpha plane loses only the transparency: the picture is still whole and opaque.
        return img;
    }
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint32_t p = img->argb[i];
        img->argb[i] = Premultiply((*alpha)[i], (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    return img;
}

std::optional<SwfImage> ReadLossless(int code, SwfBits& in, SwfReadState& state) {
    const bool alpha = code == 36;
    const int format = in.U8();
    const int w = in.U16(), h = in.U16();
    if (in.Failed() || !SizeAllowed(w, h, state)) return std::nullopt;
    const std::size_t width = static_cast<std::size_t>(w), height = static_cast<std::size_t>(h);
    std::size_t palette = 0, row = 0;
    if (format == 3) {
        palette = static_cast<std::size_t>(in.U8()) + 1;
        // Rows are padded to four bytes: 5 one-byte pixels take 8, and 3 two-byte pixels below
        // also take 8.
        row = (width + 3) & ~std::size_t{3};
    } else if (format == 4) {
        row = (width * 2 + 3) & ~std::size_t{3};
    } else if (format == 5) {
        row = width * 4;
    } else {
        state.reporter.Corruption(in.Pos(), "unknown lossless format");
        return std::nullopt;
    }
    const std::size_t entry = alpha ? 4 : 3;
    const std::size_t need = palette * entry + row * height;
    const auto data = Inflate(in.Here(), in.Left(), need);
    if (!data || data->size() < need) {
        state.reporter.Corruption(in.Pos(), "lossless picture cut short");
        return std::nullopt;
    }
    const std::uint8_t* d = data->data();
    SwfImage img{w, h, MappedVector<std::uint32_t>(width * height)};
    std::vector<std::uint32_t> colours(palette);
    for (std::size_t i = 0; i < palette; ++i) {
        const std::uint8_t* c = d + i * entry;
        colours[i] = Premultiply(alpha ? c[3] : 255, c[0], c[1], c[2]);
    }
    const std::uint8_t* pixels = d + palette * entry;
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* src = pixels + y * row;
        std::uint32_t* dst = img.argb.data() + y * width;
        for (std::size_t x = 0; x < width; ++x) {
            if (format == 3) {
                // An index past the palette becomes a transparent pixel instead of reading beyond
                // `colours`.
                dst[x] = src[x] < palette ? colours[src[x]] : 0;
            } else if (format == 4) {
                const std::uint32_t v = (src[2 * x] << 8) | src[2 * x + 1];
                // Five bits per channel, the top bit ignored, scaled so that 31 becomes 255 and 16
                // becomes 131.
                const std::uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                dst[x] = 0xFF000000u | ((r * 255 / 31) << 16) | ((g * 255 / 31) << 8) | (b * 255 / 31);
            } else {
                const std::uint8_t* p = src + 4 * x;
                // Lossless2 pixels are premultiplied already; keep them within their alpha.
                const std::uint32_t a = alpha ? p[0] : 255;
                dst[x] = (a << 24) | (std::min<std::uint32_t>(p[1], a) << 16) | (std::min<std::uint32_t>(p[2], a) << 8) |
                         std::min<std::uint32_t>(p[3], a);
            }
        }
    }
    return img;
}

}  // namespace

// Unpacks at most `limit` bytes and may return fewer, so callers compare the size with what they
// need.
std::optional<MappedVector<std::uint8_t>> Inflate(const std::uint8_t* data, std::size_t size, std::size_t limit) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    // Straight into the result, which grows by doubling up to the limit: a small file
    // that declares a large size costs no more than it holds.
    MappedVector<std::uint8_t> out(std::min<std::size_t>(limit, std::max<std::size_t>(size * 64, 4096)));
    std::size_t used = 0;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(size, 0x7FFFFFFF));
    int rc = Z_OK;
    while (rc == Z_OK && used < limit) {
        if (used == out.size()) out.resize(std::min(limit, out.size() * 2));
        const std::size_t room = std::min<std::size_t>(out.size() - used, 0x7FFFFFFF);
        // Set anew on each pass, since growing `out` may move its storage.
        z.next_out = out.data() + used;
        z.avail_out = static_cast<uInt>(room);
        rc = inflate(&z, Z_NO_FLUSH);
        const std::size_t got = room - z.avail_out;
        used += got;
        if (got == 0 && rc == Z_OK) break;  // no progress: the input ran out
    }
    inflateEnd(&z);
    out.resize(used);
    // A damaged stream keeps what was unpacked before the damage; it fails only when nothing came
    // out.
    if (rc != Z_OK && rc != Z_STREAM_END && out.empty()) return std::nullopt;
    return out;
}

std::optional<SwfImage> ReadImage(int code, SwfBits& in, SwfReadState& state) {
    if (code == 20 || code == 36) return ReadLossless(code, in, state);
    return ReadJpeg(code, in, state);
}

}  // namespace vek::player::detail
