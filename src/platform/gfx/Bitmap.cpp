// Bitmap storage and single-pixel access.
#include <malloc.h>

#include <algorithm>
#include <cstring>

#include "platform/base/VbError.h"
#include "platform/gfx/Gfx.h"
#include "platform/gfx/detail/Pixels.h"

namespace vek::gfx {
namespace {

// Pictures of several megabytes come and go with every page shown and every strip dragged.
// By default the C library maps each one afresh and hands it back on release, so its
// pages fault in again every time; keeping them in the heap lets the next picture reuse
// them. Set once, when the program loads.
constexpr int kBigAllocation = 32 * 1024 * 1024;   // the most the library accepts
constexpr int kKeptFree = 128 * 1024 * 1024;
struct HeapForPictures {
    HeapForPictures() {
        mallopt(M_MMAP_THRESHOLD, kBigAllocation);
        mallopt(M_TRIM_THRESHOLD, kKeptFree);
    }
};
const HeapForPictures kHeapForPictures;

}  // namespace

Bitmap::Bitmap(int width, int height, Color fill) {
    if (width < 0 || height < 0 || (width > 0 && height > detail::kMaxPixels / width)) {
        throw VbError(vberr::kInvalidPropertyValue, "Bitmap", "Dimensioni dell'immagine non valide");
    }
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<std::size_t>(width) * height, detail::ToPixel(fill));
}

// One row filled, the others copied from it, as the device context's fills do: the copy
// runs far faster than a store per pixel.
void Bitmap::Fill(Color c) {
    if (m_pixels.empty()) return;
    std::fill_n(Row(0), m_width, detail::ToPixel(c));
    const std::size_t bytes = static_cast<std::size_t>(m_width) * sizeof(std::uint32_t);
    for (int y = 1; y < m_height; ++y) std::memcpy(Row(y), Row(0), bytes);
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
