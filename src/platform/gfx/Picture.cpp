// Pictures in files: recognising the format, reading and writing files.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/base/VbError.h"
#include "platform/base/WholeFile.h"
#include "platform/gfx/Gfx.h"
#include "platform/gfx/detail/Codecs.h"
#include "platform/gfx/detail/Pixels.h"

namespace vek::gfx {

// Every picture the decoders take can be read whole.
static_assert(kMaxPictureFileBytes >= 4u * static_cast<std::size_t>(detail::kMaxPixels));

namespace detail {

// Recognises a picture by its first bytes, passes it to the decoder for that format, and writes
// bitmaps back to files. LoadPicture reads the whole file into memory and calls DecodePicture; the
// Save functions encode the whole picture in memory and then call WriteFile, so an encoding
// failure leaves an existing file untouched. Decoders share the pixel limit kept here and report
// bad data through RefusePicture, which throws.
void RefusePicture(const std::string& why) {
    throw VbError(vberr::kInvalidPicture, "LoadPicture", "Immagine non valida (" + why + ")");
}

namespace {
long long g_max_picture_pixels = kMaxPixels;
}  // namespace

// The limit can be lowered but not raised above kMaxPixels. Zero or a negative value makes every
// size refused.
void SetMaxPicturePixels(long long pixels) { g_max_picture_pixels = std::min<long long>(pixels, kMaxPixels); }

bool PictureSizeAllowed(long long width, long long height) {
    // The sides are compared before they are multiplied, which keeps the product small. With a
    // limit of 1000, 50 x 20 passes, 50 x 21 fails on its product and 2000 x 1 on its width.
    return width > 0 && height > 0 && width <= g_max_picture_pixels && height <= g_max_picture_pixels &&
           width * height <= g_max_picture_pixels;
}

void CheckPictureSize(long long width, long long height) {
    if (!PictureSizeAllowed(width, height)) RefusePicture("dimensioni non valide");
}

}  // namespace detail

namespace {

bool StartsWith(const std::uint8_t* data, std::size_t size, const char* magic, std::size_t n) {
    // The length is tested first, so data shorter than the signature is not read past its end.
    return size >= n && std::memcmp(data, magic, n) == 0;
}

// JPEG quality of every JPEG the program writes; fixed so files are the same on each run.
constexpr int kJpegQuality = 90;

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw VbError(vberr::kPathFileAccessError, "SavePicture", "Impossibile scrivere il file " + path);
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only on closing, so a failed fclose counts as a failed
    // write. It stands first in the expression so the file is closed even when fwrite fell short.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) throw VbError(vberr::kDeviceIoError, "SavePicture", "Errore di scrittura nel file " + path);
}

}  // namespace

Bitmap DecodePicture(const std::uint8_t* data, std::size_t size) {
    if (!data || size == 0) detail::RefusePicture("file vuoto");
    if (StartsWith(data, size, "BM", 2)) return detail::DecodeBmp(data, size);
    if (StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8)) return detail::DecodePng(data, size);
    if (StartsWith(data, size, "\xFF\xD8\xFF", 3)) return detail::DecodeJpeg(data, size);
    if (StartsWith(data, size, "GIF87a", 6) || StartsWith(data, size, "GIF89a", 6)) return detail::DecodeGif(data, size);
    detail::RefusePicture("formato sconosciuto");
}

bool DecodePictureInto(const std::uint8_t* data, std::size_t size, const PixelPlace& place) {
    // JPEG rows go straight into the caller's memory; the other formats are decoded to a Bitmap
    // first and then copied.
    if (data && StartsWith(data, size, "\xFF\xD8\xFF", 3)) return detail::DecodeJpeg(data, size, place);
    const Bitmap bmp = DecodePicture(data, size);
    // The caller must give room for width x height 32-bit pixels with no gaps between rows, or
    // null to decline, which returns false and is not an error.
    std::uint32_t* to = place(bmp.Width(), bmp.Height());
    if (!to) return false;
    std::copy_n(bmp.Data(), static_cast<std::size_t>(bmp.Width()) * bmp.Height(), to);
    return true;
}

Bitmap LoadPicture(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    switch (ReadWholeFile(path, bytes, kMaxPictureFileBytes)) {
        case WholeFile::Read: break;
        case WholeFile::NotOpened: throw VbError(vberr::kFileNotFound, "LoadPicture", "File non trovato: " + path);
        case WholeFile::TooLarge:
            throw VbError(vberr::kDeviceIoError, "LoadPicture",
                          "Errore di lettura del file " + path + " (file troppo grande)");
        case WholeFile::Failed:
            throw VbError(vberr::kDeviceIoError, "LoadPicture", "Errore di lettura del file " + path);
    }
    return DecodePicture(bytes.data(), bytes.size());
}

std::vector<std::uint8_t> EncodeBmp(const Bitmap& bmp) {
    // 24 bits per pixel, rows bottom-up and padded to four bytes, as Windows writes them.
    const std::uint32_t w = bmp.Width(), h = bmp.Height();
    // Rounds up to a multiple of four: 5 pixels take 15 bytes, and (15 + 3) & ~3 gives 16.
    const std::uint32_t row = (w * 3 + 3) & ~3u;
    const std::uint32_t image = row * h;
    // The file header takes 14 bytes and the information header 40; the pixels follow at once, as
    // there is no palette.
    const std::uint32_t offset = 14 + 40;
    // Zero filling covers the row padding and the header fields not set below.
    std::vector<std::uint8_t> out(offset + image, 0);
    auto put16 = [&](std::size_t at, std::uint32_t v) {
        out[at] = v & 0xFF;
        out[at + 1] = (v >> 8) & 0xFF;
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, offset + image);
    put32(10, offset);
    put32(14, 40);
    put32(18, w);
    // A positive height marks the rows as bottom-up, which the copy loop must match.
    put32(22, h);
    put16(26, 1);   // planes
    put16(28, 24);  // bits per pixel
    put32(30, 0);   // no compression
    put32(34, image);
    for (std::uint32_t y = 0; y < h; ++y) {
        // With three rows, the first one written is row 2, the last of the picture.
        const std::uint32_t* src = bmp.Row(static_cast<int>(h - 1 - y));
        std::uint8_t* dst = out.data() + offset + static_cast<std::size_t>(y) * row;
        for (std::uint32_t x = 0; x < w; ++x) {
            dst[3 * x] = src[x] & 0xFF;              // blue
            dst[3 * x + 1] = (src[x] >> 8) & 0xFF;   // green
            dst[3 * x + 2] = (src[x] >> 16) & 0xFF;  // red
        }
    }
    return out;
}

void SaveBmp(const Bitmap& bmp, const std::string& path) { WriteFile(path, EncodeBmp(bmp)); }
void SavePng(const Bitmap& bmp, const std::string& path) { WriteFile(path, EncodePng(bmp)); }
void SaveJpeg(const Bitmap& bmp, const std::string& path) { WriteFile(path, detail::EncodeJpeg(bmp, kJpegQuality)); }

}  // namespace vek::gfx
