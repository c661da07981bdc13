// Feeds arbitrary bytes to the picture decoder: it must answer a picture or refuse with
// error 481, and never read out of bounds, leak or crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/base/VbError.h"
#include "platform/gfx/Gfx.h"
#include "platform/gfx/detail/Codecs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Damaged sizes would otherwise spend most runs allocating large pictures.
    vek::gfx::detail::SetMaxPicturePixels(1 << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        vek::gfx::Bitmap bmp = vek::gfx::DecodePicture(data, size);
        if (bmp.IsEmpty()) std::abort();  // a decoded picture always has pixels
    } catch (const vek::VbError& e) {
        if (e.number != vek::vberr::kInvalidPicture) std::abort();
    }
    return 0;
}
