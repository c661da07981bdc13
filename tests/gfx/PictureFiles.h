// Small picture files built in code for the tests and the fuzz corpus: GIF (through an
// uncompressed LZW stream) and BMP variants the encoder does not write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Gfx.h"

namespace vek::gfx::test {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, unsigned v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
inline void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A GIF of `indices` (w x h, row by row) over `palette` (0x00RRGGBB, up to 256 colours).
// Every pixel is written as its own 9-bit code, with a clear code before the table
// would grow, which every decoder must read.
inline Bytes MakeGif(int w, int h, const std::vector<std::uint32_t>& palette, const std::vector<int>& indices,
                     bool interlaced = false) {
    Bytes b{'G', 'I', 'F', '8', '9', 'a'};
    Put16(b, w);
    Put16(b, h);
    b.push_back(0xF7);  // global table of 256 colours
    b.push_back(0);     // background index
    b.push_back(0);
    for (int i = 0; i < 256; ++i) {
        std::uint32_t c = i < static_cast<int>(palette.size()) ? palette[i] : 0;
        b.insert(b.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                           static_cast<std::uint8_t>(c)});
    }
    b.push_back(',');
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, w);
    Put16(b, h);
    b.push_back(interlaced ? 0x40 : 0);
    b.push_back(8);  // minimum code size
    std::vector<int> order;
    if (interlaced) {
        const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        for (int p = 0; p < 4; ++p)
            for (int y = start[p]; y < h; y += step[p]) order.push_back(y);
    } else {
        for (int y = 0; y < h; ++y) order.push_back(y);
    }
    Bytes stream;
    std::uint32_t acc = 0;
    int bits = 0;
    auto code = [&](int c) {
        acc |= static_cast<std::uint32_t>(c) << bits;
        bits += 9;
        while (bits >= 8) {
            stream.push_back(acc & 0xFF);
            acc >>= 8;
            bits -= 8;
        }
    };
    int since_clear = 0;
    code(256);
    for (int y : order) {
        for (int x = 0; x < w; ++x) {
            if (since_clear == 254) {
                code(256);
                since_clear = 0;
            }
            code(indices[static_cast<std::size_t>(y) * w + x]);
            ++since_clear;
        }
    }
    code(257);
    if (bits > 0) stream.push_back(acc & 0xFF);
    for (std::size_t at = 0; at < stream.size(); at += 255) {
        std::size_t n = std::min<std::size_t>(255, stream.size() - at);
        b.push_back(static_cast<std::uint8_t>(n));
        b.insert(b.end(), stream.begin() + at, stream.begin() + at + n);
    }
    b.push_back(0);
    b.push_back(';');
    return b;
}

// A BMP with a palette: bpp 1, 4 or 8, rows given as palette indices; `rle8` stores the
// 8-bit rows run-length encoded; `top_down` stores them from the top.
inline Bytes MakePaletteBmp(int w, int h, int bpp, const std::vector<std::uint32_t>& palette,
                            const std::vector<int>& indices, bool rle8 = false, bool top_down = false) {
    Bytes pixels;
    if (rle8) {
        for (int yy = 0; yy < h; ++yy) {
            int y = h - 1 - yy;
            for (int x = 0; x < w;) {
                int run = 1;
                while (x + run < w && run < 255 && indices[y * w + x + run] == indices[y * w + x]) ++run;
                pixels.push_back(static_cast<std::uint8_t>(run));
                pixels.push_back(static_cast<std::uint8_t>(indices[y * w + x]));
                x += run;
            }
            pixels.insert(pixels.end(), {0, 0});
        }
        pixels.insert(pixels.end(), {0, 1});
    } else {
        int stride = ((w * bpp + 31) / 32) * 4;
        for (int yy = 0; yy < h; ++yy) {
            int y = top_down ? yy : h - 1 - yy;
            Bytes row(stride, 0);
            for (int x = 0; x < w; ++x) {
                int v = indices[y * w + x];
                int bit = x * bpp;
                row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - bpp - bit % 8));
            }
            pixels.insert(pixels.end(), row.begin(), row.end());
        }
    }
    int colours = 1 << bpp;
    std::uint32_t offset = 14 + 40 + 4 * colours;
    Bytes b{'B', 'M'};
    Put32(b, offset + static_cast<std::uint32_t>(pixels.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, w);
    Put32(b, top_down ? static_cast<std::uint32_t>(-h) : h);
    Put16(b, 1);
    Put16(b, bpp);
    Put32(b, rle8 ? 1 : 0);
    Put32(b, static_cast<std::uint32_t>(pixels.size()));
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, colours);
    Put32(b, 0);
    for (int i = 0; i < colours; ++i) Put32(b, i < static_cast<int>(palette.size()) ? palette[i] : 0);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// A 16- or 32-bit BMP of raw pixel values (already packed as the file stores them), with
// bit-field masks when `masks` holds three.
inline Bytes MakeTrueColourBmp(int w, int h, int bpp, const std::vector<std::uint32_t>& values,
                               const std::vector<std::uint32_t>& masks = {}) {
    int stride = ((w * bpp + 31) / 32) * 4;
    Bytes pixels;
    for (int yy = 0; yy < h; ++yy) {
        int y = h - 1 - yy;
        Bytes row;
        for (int x = 0; x < w; ++x) {
            if (bpp == 16) {
                Put16(row, values[y * w + x]);
            } else {
                Put32(row, values[y * w + x]);
            }
        }
        row.resize(stride, 0);
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(masks.size());
    Bytes b{'B', 'M'};
    Put32(b, offset + static_cast<std::uint32_t>(pixels.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, w);
    Put32(b, h);
    Put16(b, 1);
    Put16(b, bpp);
    Put32(b, masks.empty() ? 0 : 3);
    Put32(b, static_cast<std::uint32_t>(pixels.size()));
    for (int i = 0; i < 4; ++i) Put32(b, 0);
    for (std::uint32_t m : masks) Put32(b, m);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

}  // namespace vek::gfx::test
