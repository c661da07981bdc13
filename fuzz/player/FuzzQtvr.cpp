// Feeds arbitrary bytes to the QTVR panorama reader: it must answer a panorama, or nothing
// and why, and never read out of bounds, leak, crash or hang. A panorama read is also
// viewed once at its default view and once at angles the input asks for, kept within its
// limits (which leave no pixel of the view beyond the picture), its centre hot spot
// looked up.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/player/panorama/PanoramaView.h"
#include "platform/player/panorama/QtvrPanorama.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    const auto pano = vek::player::ReadQtvr({data, size}, &why);
    if (!pano) {
        if (why.empty()) std::abort();  // a refusal says why
        return 0;
    }
    if (pano->image.IsEmpty() || pano->display_width <= 0) std::abort();  // a read panorama has a picture
    const vek::player::PanoramaView view(*pano);
    vek::gfx::Bitmap out(64, 48);
    constexpr vek::gfx::Color kBack = 0x00FF00FF;
    auto look = [&](vek::player::PanoramaAngles asked) {
        const auto angles = vek::player::KeepInRange(*pano, asked, 64.0 / 48);
        view.Draw(out, angles, kBack);
        const int id = view.HotSpotAt(32, 24, 64, 48, angles);
        if (id < 0 || id > 255) std::abort();
    };
    look({pano->default_pan, pano->default_tilt, pano->default_fov});
    // The last bytes as the angles a user asks for.
    if (size >= 12) {
        float asked[3];
        std::memcpy(asked, data + size - 12, sizeof asked);
        look({asked[0], asked[1], asked[2]});
    }
    return 0;
}
