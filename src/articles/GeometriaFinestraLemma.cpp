// The article window's layout arithmetic.
#include "articles/GeometriaFinestraLemma.h"

#include "common/TextHelpers.h"

namespace vek {

// Works out the whole layout from the measures alone and keeps no state: the split is settled
// first, then the tree, the bar and the text are derived from it so that they abut.
LayoutFinestraLemma CalcolaLayoutFinestraLemma(const MisureFinestraLemma& m) {
    LayoutFinestraLemma l;
    if (m.albero_visibile) {
        const std::int32_t massimo = (m.sw - 2 * m.sl) / 2;
        l.split = Limita(m.sinistra_splitter + m.sl, kSplitMinimoPixel * m.pixel, massimo);
        l.splitter_visibile = true;
        // With sl 60 and split 3000 the tree is 2880 wide from 60, the bar 60 wide at 2940, and
        // the text starts at 3000, the split itself.
        l.albero = {m.sl, m.st, l.split - 2 * m.sl, m.sh};
        l.splitter = {l.albero.left + l.albero.width, m.st, l.albero.left, m.sh};
        l.testo = {2 * l.albero.left + l.albero.width, m.st, m.sw - 2 * l.albero.left - l.albero.width, m.sh};
    } else {
        l.split = m.sinistra_splitter + m.sl;
        l.splitter = {m.sinistra_splitter, m.st, 0, m.sh};
        l.testo = {m.sl, m.st, m.sw, m.sh};
    }
    l.sinistra_pulsante_link = m.sl + m.sinistra_toolbar - m.larghezza_pulsante - m.pixel;
    l.alto_pulsante_link = 7 * m.pixel;
    return l;
}

}  // namespace vek
