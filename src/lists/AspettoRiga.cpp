// Row looks by item state.
#include "lists/AspettoRiga.h"

namespace vek::lists {

// Handles each state together with the one three above it, its disabled twin: the two share
// background and boldness, and the twin swaps text and outline for grey.
AspettoRiga AspettoRigaPerStato(std::int32_t stato, const ColoriRighe& c) {
    AspettoRiga a;
    switch (stato) {
        case 0:
        case 3:
            a.sfondo = c.sfondo;
            a.testo = stato == 0 ? c.testo : kGrigioDisabilitato;
            a.bold = c.bold_testo;
            break;
        case 1:
        case 4:
            a.sfondo = c.sfondo_highlight;
            a.testo = stato == 1 ? c.testo_highlight : kGrigioDisabilitato;
            a.bold = c.bold_highlight;
            a.contorno = stato == 1 ? c.evidenziazione : kGrigioDisabilitato;
            break;
        case 2:
        case 5:
            a.sfondo = c.sfondo_premuto;
            a.testo = stato == 2 ? c.testo_premuto : kGrigioDisabilitato;
            a.bold = c.bold_premuto;
            break;
        default:
            a.sfondo = c.sfondo;
            a.testo = 0;
            // Leaves early, so an unknown state such as 7 keeps strip row 0 instead of cutting its
            // icon from row 7.
            return a;
    }
    a.riga_striscia = stato;
    return a;
}

}  // namespace vek::lists
