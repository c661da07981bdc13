// Bitmap storage and single-pixel access.
#include "platform/base/VbError.h"
#include "platform/gfx/Gfx.h"
#include "platform/gfx/detail/Pixels.h"

namespace vek::gfx {

Bitmap::Bitmap(int width, int height, Color fill) {
    if (width < 0 || height < 0 || (width > 0 && height > detail::kMaxPixels / width)) {
        throw VbError(vberr::kInvalidPropertyValue, "Bitmap", "Dimensioni dell'immagine non valide");
    }
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<std::size_t>(width) * height, detail::ToPixel(fill));
}

Color Bitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0xFFFFFFFFu;
    return detail::ToColor(m_pixels[static_cast<std::size_t>(y) * m_width + x]);
}

void Bitmap::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[static_cast<std::size_t>(y) * m_width + x] = detail::ToPixel(c);
}

}  // namespace vek::gfx
