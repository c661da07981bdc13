// The two toolbars of the historical atlas window: the main toolbar with " TAVOLA SINOTTICA "
// and " LEGENDA ", and the vertical layer toolbar, one icon button per layer of the buttons'
// table (its order, description and drawing position); what a press on a layer button does
// to the layer model and the map; and where each frame command sits on the title bar of the
// historical atlas and of the thematic maps.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "atlases/LayerCarta.h"

namespace vek {

class FrmAtlanteStorico;

// The position on the current window's title bar of frame command `iPulsante` (1 text,
// 2 index, 3 media, 4 search, 5 zoom out, 6 zoom in, 7 copy, 8 print, 9 close). The
// thematic maps have no media and search buttons (-1); any other number gives the same
// value in the historical atlas and no value (matching no position) in the thematic maps.
std::optional<std::int32_t> PosizioneOrdinalePulsantiToolbar(bool atlante_storico, std::int32_t iPulsante);

// What a layer button's new state does to the layer model. Pressed (`premuto`): an opaque
// layer hides every visible opaque entry (the base map included) and asks for the whole
// map; the layer is shown. Released: an opaque layer shows the base map again; the layer is
// hidden and the whole map is composed again.
struct EsitoPulsanteLayer {
    bool ridisegna_tutto = false;
    // The layer buttons whose opaque layers the press hid: they are released, so that a
    // pressed button always means a layer on the map.
    std::vector<std::int16_t> pulsanti_da_rilasciare;
};
EsitoPulsanteLayer AggiornaLayerPerPulsante(LayerAtlante& layer, std::int16_t indice, bool premuto);

// The toolbars' side of the window; it keeps nothing but the window it serves.
class ToolbarLayer {
public:
    explicit ToolbarLayer(FrmAtlanteStorico& atlante) : m_atlante(atlante) {}

    // Builds the main toolbar and, in the historical atlas, the layer toolbar from the
    // buttons' table (read once per loaded window), and lays the window out.
    void InizializzaToolbarPulsantiLayer();
    // A press on layer button `Index`, which the toolbar has already pressed or released.
    void ToolbarZelPulsantiLayer_ButtonClick(std::int16_t Index);

private:
    FrmAtlanteStorico& m_atlante;
};

}  // namespace vek
