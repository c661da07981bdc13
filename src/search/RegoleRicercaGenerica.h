// The generic search window's rules that need no window: the text of a row (an atlas
// page shows its parent page's title after its own), the parent of an atlas page, and the
// layout of the window inside its frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "windows/GeometriaFinestra.h"

namespace vek::jet {
class Recordset;
}

namespace vek {

// The sub-types that show atlas pages: their rows read "title - parent title".
constexpr bool IsSottoTipoPagineAtlante(std::int32_t sottotipo) { return sottotipo >= 14 && sottotipo <= 18; }

// The `Livello` of a page's parent: the last group of two characters that is not "00"
// becomes "00". Nothing when every group is "00" or the level is shorter than 2.
std::optional<std::string> LivelloPadre(std::string_view livello);

// The parent page's title of the current record of `rs`, read through the resident pages
// and catalogue recordsets: nothing when `rs` has no `Prefisso` or it does not begin with
// "A" (the row is not an atlas page); empty when the page, its parent or the parent's
// catalogue row is missing. Leaves the pages' recordset on the index it last set.
std::optional<std::string> TitoloPaginaPadre(jet::Recordset& rs);

// The text of the current record's row: the shown field, and for an atlas page " - " and
// its parent's title.
std::string TestoRigaRicercaGenerica(jet::Recordset& rs, const std::string& campo, std::int32_t sottotipo);

// What the layout depends on, twips.
struct MisureRicercaGenerica {
    std::int32_t sl = 0, st = 0, sw = 0, sh = 0;  // the frame's ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight
    std::int32_t pixel = 15;                        // twips per pixel
    std::int32_t sinistra_toolbar = 0;              // the frame's title-bar toolbar's left edge
    std::int32_t larghezza_pulsante = 0;            // the title-bar button's width
    std::int32_t bordo_px = 0;                      // the frame's SpessoreBordoInPixel
    std::int32_t altezza_banda = 0;                 // the search band's height
    std::int32_t altezza_casella = 0;               // the search box's height
};

struct LayoutRicercaGenerica {
    std::int32_t sinistra_pulsante = 0;
    std::int32_t alto_pulsante = 0;
    RettangoloTwips banda;    // the band behind the search box
    RettangoloTwips casella;  // the search box
    RettangoloTwips lista;    // the list: all the room under the band
};

// The button ends one pixel before the frame's toolbar; its top is 7 pixels plus the
// border number as twips. The band spans the client width at its top, the box sits in it
// 2 pixels from the left and 5 short of the right, the list fills what is left.
LayoutRicercaGenerica CalcolaLayoutRicercaGenerica(const MisureRicercaGenerica& m);

}  // namespace vek
