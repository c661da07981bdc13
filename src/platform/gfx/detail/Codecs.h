// The picture codecs behind LoadPicture and the Save functions. Decoders refuse damaged
// or truncated data by throwing VbError 481; encoders write deterministic bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Gfx.h"

namespace vek::gfx::detail {

[[noreturn]] void RefusePicture(const std::string& why);
// Refuses sizes that are zero, negative or larger than a bitmap may be.
void CheckPictureSize(long long width, long long height);
bool PictureSizeAllowed(long long width, long long height);
// Lowers the largest picture decoded (never above what a Bitmap may hold). The fuzz
// target uses it so that damaged sizes do not spend its time allocating.
void SetMaxPicturePixels(long long pixels);

Bitmap DecodeBmp(const std::uint8_t* data, std::size_t size);
Bitmap DecodePng(const std::uint8_t* data, std::size_t size);
Bitmap DecodeJpeg(const std::uint8_t* data, std::size_t size);
// The JPEG decoded into the caller's storage, as DecodePictureInto.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, const PixelPlace& place);
Bitmap DecodeGif(const std::uint8_t* data, std::size_t size);

std::vector<std::uint8_t> EncodeJpeg(const Bitmap& bmp, int quality);

}  // namespace vek::gfx::detail
