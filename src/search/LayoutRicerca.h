// Where the search window's controls go for a given inner size: the two lists share the
// height left by the captions and the buttons, and every control but the first caption
// takes the width between equal margins. Lengths in twips.
#pragma once

#include <cstdint>

namespace vek {

struct MisureRicerca {
    std::int32_t larghezza_interna = 0;
    std::int32_t altezza_interna = 0;
    std::int32_t margine = 0;             // the first caption's left
    std::int32_t top_lista = 0;           // the index list's top, kept
    std::int32_t altezza_etichetta0 = 0;  // "Risultato della ricerca"
    std::int32_t altezza_etichetta1 = 0;  // "Si trova anche in..."
    std::int32_t altezza_vai = 0;         // "Vai all'elemento selezionato"
    std::int32_t altezza_avanzata = 0;    // "Ricerca Avanzata"
    std::int32_t tpp_x = 15;
    std::int32_t tpp_y = 15;
};

struct LayoutRicerca {
    std::int32_t larghezza = 0;         // of both lists and both buttons
    std::int32_t altezza_lista = 0;     // of each list
    std::int32_t top_etichetta1 = 0;
    std::int32_t top_lista_fulcrum = 0;
    std::int32_t top_vai = 0;
    std::int32_t top_avanzata = 0;
    std::int32_t larghezza_pulsanti_px = 0;
};

// `altezza_lista_effettiva`: the height the index list really took after being given
// `altezza_lista` (a list may round it); the controls below follow that one.
LayoutRicerca CalcolaLayoutRicerca(const MisureRicerca& m);
LayoutRicerca CalcolaLayoutRicerca(const MisureRicerca& m, std::int32_t altezza_lista_effettiva);

}  // namespace vek
