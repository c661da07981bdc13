// JPEG through libjpeg: decoded to RGB (grey and CMYK converted), written at a fixed
// quality with fixed settings so the same picture always gives the same bytes.
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstdlib>
#include <vector>

#include "platform/base/VbError.h"
#include "platform/gfx/detail/Codecs.h"
#include "platform/gfx/detail/Pixels.h"

namespace vek::gfx::detail {

namespace {

struct ErrorManager {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Warnings that mean the data is damaged or cut short (libjpeg would carry on and fill
// the rest with grey) end the decoding as errors do; the others are ignored.
void EmitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace messages
    switch (cinfo->err->msg_code) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_MUST_RESYNC:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_BOGUS_PROGRESSION:
            ErrorExit(cinfo);
        default:
            ++cinfo->err->num_warnings;
    }
}

}  // namespace

Bitmap DecodeJpeg(const std::uint8_t* data, std::size_t size) {
    Bitmap bmp;
    DecodeJpeg(data, size, [&bmp](int width, int height) {
        bmp = Bitmap(width, height);
        return bmp.Data();
    });
    return bmp;
}

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, const PixelPlace& place) {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = ErrorExit;
    err.mgr.emit_message = EmitMessage;
    std::uint32_t* pixels = nullptr;
    std::vector<std::uint8_t> line;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        RefusePicture("file JPEG danneggiato");
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    if (!PictureSizeAllowed(cinfo.image_width, cinfo.image_height)) ErrorExit(reinterpret_cast<j_common_ptr>(&cinfo));
    // A progressive picture keeps every coefficient in memory; bound it as well.
    cinfo.mem->max_memory_to_use = 512L * 1024 * 1024;
    jpeg_start_decompress(&cinfo);
    const int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
    line.resize(static_cast<std::size_t>(w) * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
        int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW row = line.data();
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) ErrorExit(reinterpret_cast<j_common_ptr>(&cinfo));
        // The room is asked for once the first row has decoded: a damaged size in a short
        // file is refused before a large picture is allocated for it.
        if (y == 0) {
            try {
                pixels = place(w, h);
            } catch (...) {
                jpeg_destroy_decompress(&cinfo);
                throw;
            }
            if (!pixels) {
                jpeg_destroy_decompress(&cinfo);
                return false;
            }
        }
        std::uint32_t* out = pixels + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = line.data() + static_cast<std::size_t>(x) * cinfo.output_components;
            if (cmyk) {
                // Adobe writes CMYK inverted: the stored values are 255 - ink.
                std::uint32_t k = p[3];
                out[x] = ((p[0] * k / 255) << 16) | ((p[1] * k / 255) << 8) | (p[2] * k / 255);
            } else {
                out[x] = (p[0] << 16) | (p[1] << 8) | p[2];
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

std::vector<std::uint8_t> EncodeJpeg(const Bitmap& bmp, int quality) {
    if (bmp.IsEmpty()) RefusePicture("immagine vuota");
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = ErrorExit;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(bmp.Width()) * 3);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        throw VbError(vberr::kDeviceIoError, "SavePicture", "Impossibile scrivere l'immagine JPEG");
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &length);
    cinfo.image_width = bmp.Width();
    cinfo.image_height = bmp.Height();
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.dct_method = JDCT_ISLOW;  // the same bytes on every machine
    cinfo.optimize_coding = FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const std::uint32_t* in = bmp.Row(static_cast<int>(cinfo.next_scanline));
        for (int x = 0; x < bmp.Width(); ++x) {
            line[3 * x] = (in[x] >> 16) & 0xFF;
            line[3 * x + 1] = (in[x] >> 8) & 0xFF;
            line[3 * x + 2] = in[x] & 0xFF;
        }
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<std::uint8_t> out(buffer, buffer + length);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

}  // namespace vek::gfx::detail
