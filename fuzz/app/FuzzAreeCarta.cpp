// Outside vertex texts through the picture control's areas: the text is read as an
// outline (or refused with a clear error), appended, and hit-tested at points taken from
// the rest of the input; on small outlines every answer must be the polygon region's.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "maps/AreeCarta.h"
#include "platform/base/VbError.h"
#include "platform/gfx/Gfx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    std::int32_t px = 0, py = 0;
    std::memcpy(&px, data, 4);
    std::memcpy(&py, data + 4, 4);
    const std::string testo(reinterpret_cast<const char*>(data + 8), size - 8);
    vek::maps::ListaAree lista;
    lista.Init();
    try {
        lista.AggiungiPoligonale(1, 1, testo, "area", 1, "0");
    } catch (const vek::VbError& e) {
        if (e.number != 13 && e.number != 6) __builtin_trap();  // no number, or beyond 32 bits
        return 0;
    }
    const auto& pts = lista.Area(1).Vertici;
    bool piccolo = true;
    for (const vek::gfx::Point& p : pts) {
        if (p.x < -300 || p.x > 300 || p.y < -300 || p.y > 300) piccolo = false;
    }
    const vek::gfx::Point punti[] = {{px, py}, {px % 301, py % 301}, {0, 0}};
    for (const vek::gfx::Point& p : punti) {
        const std::size_t i = lista.Trova(p);
        if (i > 1) __builtin_trap();
        if (piccolo && pts.size() <= 64 && (i == 1) != vek::gfx::Region::FromPolygon(pts).Contains(p)) __builtin_trap();
    }
    return 0;
}
