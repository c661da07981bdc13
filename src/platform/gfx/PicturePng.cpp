// PNG through libpng: any colour type decoded to 8-bit RGB (alpha dropped), and written
// as 8-bit RGB with fixed settings so the same picture always gives the same bytes.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "platform/base/VbError.h"
#include "platform/gfx/detail/Codecs.h"
#include "platform/gfx/detail/Pixels.h"

namespace vek::gfx {

namespace detail {

namespace {

// Converts PNG data to a Bitmap and back, with libpng reading from and writing to memory through
// callbacks. DecodePng has libpng turn the input into three bytes per pixel and then packs them
// into 32-bit pixels; EncodePng unpacks each row and lets WriteToVector collect the output. Errors
// inside libpng go through QuietError, which jumps back to the setjmp of the running function;
// that branch frees the libpng structures and throws.
struct MemoryInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
    // The position never passes the size, so the subtraction cannot wrap. png_error does not
    // return, so a short read copies nothing.
    if (n > in->size - in->at) png_error(png, "truncated");
    std::memcpy(out, in->data + in->at, n);
    in->at += n;
}

void QuietWarning(png_structp, png_const_charp) {}
// libpng requires that its error handler never return; the message text is dropped.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

}  // namespace

Bitmap DecodePng(const std::uint8_t* data, std::size_t size) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, QuietError, QuietWarning);
    if (!png) RefusePicture("memoria insufficiente");
    png_infop info = png_create_info_struct(png);
    MemoryInput input{data, size};
    // Everything libpng touches between setjmp and the end must not need destructors:
    // the bitmap and row pointers live outside, in storage set up before the jump point.
    Bitmap bmp;
    std::vector<png_bytep> rows;
    std::vector<std::uint8_t> rgb;
    // A missing info structure takes the same way out, and setjmp is then not reached.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        RefusePicture("file PNG danneggiato");
    }
    // libpng itself refuses a side above 32768 while reading the header.
    png_set_user_limits(png, 1 << 15, 1 << 15);
    png_set_chunk_malloc_max(png, 16 * 1024 * 1024);
    png_set_read_fn(png, &input, ReadFromMemory);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
    // Uses png_error where a direct throw would skip freeing the libpng structures. It comes
    // before the pixel buffer is sized.
    if (!PictureSizeAllowed(w, h)) png_error(png, "too large");
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    // Grey of 1, 2 or 4 bits is widened to a whole byte before it is spread over three channels.
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Requested for every colour type, since expanding a palette can turn its transparency into an
    // alpha channel.
    png_set_strip_alpha(png);
    png_set_interlace_handling(png);
    // The conversions must be set before this call, which works out the row size they lead to.
    png_read_update_info(png, info);
    // The row pointers below are spaced w * 3 bytes apart, so a longer row would overrun the next
    // one.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 3) png_error(png, "unexpected layout");
    rgb.resize(static_cast<std::size_t>(w) * h * 3);
    rows.resize(h);
    // These point into rgb, which must not be resized from here on.
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgb.data() + static_cast<std::size_t>(y) * w * 3;
    png_read_image(png, rows.data());
    // Reads on to the closing chunk, so a file cut off after its pixels is refused too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    // libpng's structures are already freed, so an exception from here on leaks nothing.
    bmp = Bitmap(static_cast<int>(w), static_cast<int>(h));
    for (png_uint_32 y = 0; y < h; ++y) {
        std::uint32_t* out = bmp.Row(static_cast<int>(y));
        const std::uint8_t* in = rows[y];
        for (png_uint_32 x = 0; x < w; ++x) out[x] = (in[3 * x] << 16) | (in[3 * x + 1] << 8) | in[3 * x + 2];
    }
    return bmp;
}

}  // namespace detail

namespace {

void WriteToVector(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// The output is already in memory. With a null flush callback libpng would use its own, which
// expects a FILE.
void FlushNothing(png_structp) {}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Bitmap& bmp) {
    if (bmp.IsEmpty()) detail::RefusePicture("immagine vuota");
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(bmp.Width()) * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, detail::QuietError, detail::QuietWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The tests run in order, so setjmp is reached only when both structures exist.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        throw VbError(vberr::kDeviceIoError, "SavePicture", "Impossibile scrivere l'immagine PNG");
    }
    png_set_write_fn(png, &out, WriteToVector, FlushNothing);
    // The highest level trades time for a smaller file.
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, bmp.Width(), bmp.Height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < bmp.Height(); ++y) {
        const std::uint32_t* in = bmp.Row(y);
        for (int x = 0; x < bmp.Width(); ++x) {
            row[3 * x] = (in[x] >> 16) & 0xFF;
            row[3 * x + 1] = (in[x] >> 8) & 0xFF;
            row[3 * x + 2] = in[x] & 0xFF;
        }
        // One buffer serves all rows, as libpng is done with it when the call returns.
        png_write_row(png, row.data());
    }
    // Writes the closing chunk, without which the collected bytes are not a complete PNG.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace vek::gfx
