// Pictures in files: decoding and writing.
#include "platform/base/VbError.h"
#include "platform/gfx/Gfx.h"

namespace vek::gfx {

namespace {
[[noreturn]] void NotYet() { throw VbError(vberr::kInvalidPicture, "LoadPicture", "Immagine non valida"); }
}  // namespace

Bitmap LoadPicture(const std::string&) { NotYet(); }
Bitmap DecodePicture(const std::uint8_t*, std::size_t) { NotYet(); }
void SaveBmp(const Bitmap&, const std::string&) { NotYet(); }
void SaveJpeg(const Bitmap&, const std::string&) { NotYet(); }
void SavePng(const Bitmap&, const std::string&) { NotYet(); }
std::vector<std::uint8_t> EncodePng(const Bitmap&) { NotYet(); }
std::vector<std::uint8_t> EncodeBmp(const Bitmap&) { NotYet(); }

}  // namespace vek::gfx
