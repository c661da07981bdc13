// The sensitive areas of the interactive picture control: rectangles and polygons over the
// full-size picture (pixels, origin at its top-left corner), each with the codes of its
// picture and of itself, a description (the tooltip) and a link, and the hit test that
// answers the first area holding a point. The test answers as a polygon region with the
// alternate fill rule does (a point on a left or top edge is inside, on a right or bottom
// edge outside), without building the region.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Gfx.h"

namespace vek::maps {

struct AreaSensibile {
    std::int32_t CodiceImmagine = 0;
    std::int32_t CodiceArea = 0;
    std::vector<gfx::Point> Vertici;  // the outline closes by itself, last to first
    std::string DescrizioneLink;
    std::int16_t LinkType = 0;
    std::string LinkTarget;
};

// The whole number a vertex text piece stands for: blanks around it allowed, a sign, a
// fraction rounded half to even. Empty when the piece is no number or lies beyond 32 bits.
std::optional<std::int32_t> NumeroVertice(const std::string& pezzo);

// The outline of "x1,y1,x2,y2,...": pairs taken in order (a last odd number is left out).
// With fewer than four numbers the outline is the single point (0, 0), which encloses
// nothing. Throws VbError 13 when a piece is no number, 6 when it lies beyond 32 bits.
std::vector<gfx::Point> VerticiDaTesto(const std::string& testo);

// The point in pixels of a point in twips: X \ h, Y \ v, the fraction dropped.
gfx::Point PuntoInPixel(std::int32_t x_twips, std::int32_t y_twips, int twips_per_pixel_x, int twips_per_pixel_y);

// The list of one control. It does not exist before the first Init (no area is ever found
// in it), which is not the same as empty: appending to it then fails (VbError 91).
class ListaAree {
public:
    bool Esiste() const { return m_esiste; }
    // Replaces the list with a fresh, existing, empty one.
    void Init();
    bool Vuota() const { return m_aree.empty(); }
    std::size_t Numero() const { return m_aree.size(); }
    // Area i, numbered from 1.
    const AreaSensibile& Area(std::size_t i) const { return m_aree.at(i - 1); }

    // The rectangle's four corners (X1, Y1), (X2, Y1), (X2, Y2), (X1, Y2).
    void AggiungiQuadrata(std::int32_t CodiceImmagine, std::int32_t CodiceArea, std::int32_t CoordX1,
                          std::int32_t CoordY1, std::int32_t CoordX2, std::int32_t CoordY2,
                          const std::string& DescrizioneLink, std::int16_t LinkType, const std::string& LinkTarget);
    // The outline from its vertex text (VerticiDaTesto); a bad text adds nothing.
    void AggiungiPoligonale(std::int32_t CodiceImmagine, std::int32_t CodiceArea, const std::string& sCoordinateVertici,
                            const std::string& DescrizioneLink, std::int16_t LinkType, const std::string& LinkTarget);

    // The number of the first area holding the pixel, 0 when none (or no list).
    std::size_t Trova(gfx::Point pixel) const;

private:
    void Aggiungi(AreaSensibile area);
    bool m_esiste = false;
    std::vector<AreaSensibile> m_aree;
    std::vector<gfx::Rect> m_contorni;  // each outline's bounding box, to pass over it at once
};

}  // namespace vek::maps
