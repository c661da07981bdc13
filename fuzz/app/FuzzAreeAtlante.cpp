// Outside vertex texts through the geographic atlas's areas: the text is read into twips
// (or refused with one of the known errors, leaving no vertex), and hit-tested at points
// taken from the rest of the input; on small outlines every answer must be the polygon
// region's.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "maps/PoligonoArea.h"
#include "platform/gfx/Gfx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) return 0;
    std::int32_t px = 0, py = 0;
    std::memcpy(&px, data, 4);
    std::memcpy(&py, data + 4, 4);
    const int twips = 1 + data[8] % 15;
    const std::string testo(reinterpret_cast<const char*>(data + 9), size - 9);
    const vek::LetturaVertici l = vek::LeggiVertici(testo, twips, twips);
    if (l.errore != vek::ErroreVertici::Nessuno) {
        if (!l.vertici.X.empty() || !l.vertici.Y.empty()) __builtin_trap();
        return 0;
    }
    const vek::VerticiArea& v = l.vertici;
    if (v.X.size() != v.Y.size() || v.X.empty()) __builtin_trap();
    bool piccolo = v.X.size() <= 64;
    std::vector<vek::gfx::Point> pts;
    for (std::size_t k = 0; k < v.X.size(); ++k) {
        if (v.X[k] < -600 || v.X[k] > 600 || v.Y[k] < -600 || v.Y[k] > 600) piccolo = false;
        pts.push_back({v.X[k], v.Y[k]});
    }
    const vek::gfx::Point punti[] = {{px, py}, {px % 601, py % 601}, {0, 0}};
    for (const vek::gfx::Point& p : punti) {
        const bool dentro = vek::PoligonoContiene(v, p.x, p.y);
        if (piccolo && dentro != vek::gfx::Region::FromPolygon(pts).Contains(p)) __builtin_trap();
    }
    return 0;
}
