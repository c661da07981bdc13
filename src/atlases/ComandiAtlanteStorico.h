// The commands of the historical atlas window: the title-bar buttons (the map's text, the
// structure, media and search windows, zoom out and in with the zoom buttons' states, copy,
// print; close belongs to the window manager) and the main toolbar's " TAVOLA SINOTTICA "
// and " LEGENDA ", which show the map's synoptic table or legend in the picture window.
//
// One object per atlas window, made with the window and living as long as it: it plugs the
// toolbars, commands and side windows into the window's extension points.
#pragma once

#include <cstdint>
#include <memory>

#include "atlases/FinestreLaterali.h"
#include "atlases/ToolbarLayer.h"
#include "common/Avanti.h"

namespace vek {

class FrmAtlanteStorico;

// The frame commands as the historical atlas numbers them.
enum ComandoAtlanteStorico : std::int32_t {
    kComandoTesto = 1,
    kComandoIndice = 2,
    kComandoMedia = 3,
    kComandoRicerca = 4,
    kComandoZoomOut = 5,
    kComandoZoomIn = 6,
    kComandoCopia = 7,
    kComandoStampa = 8,
    kComandoChiudi = 9,
};

// The command a title-bar button runs (compared in the order 1, 2, 3, 4, 6, 5, 7, 8); 0 for
// none (the close button, or a position no command holds).
std::int32_t ComandoDaPulsanteTitolo(bool atlante_storico, std::int32_t index);

// What a click on "Indice", "Media correlati" or "Ricerca nell'Atlante" does with its side
// window, by what the window is doing.
enum class AzioneFinestraLaterale {
    AccodaScaricamento,   // serving the atlas and visible: queue its unload, done
    ScaricaEAttendiPoiApri,  // unload it, wait until it is gone, then open it for the atlas
    Apri,                 // open (or reconfigure) it for the atlas
};
AzioneFinestraLaterale AzioneComandoFinestraLaterale(std::int32_t comando, bool caricata, bool al_servizio,
                                                      bool visibile);

// The zoom buttons' states (0 enabled, 3 disabled) for a zoom between its limits: zoom in
// disabled at the maximum, zoom out at the minimum (the zoom truncated to a whole number).
struct StatiPulsantiZoom {
    std::int32_t zoom_in = 0;
    std::int32_t zoom_out = 0;
    bool operator==(const StatiPulsantiZoom&) const = default;
};
StatiPulsantiZoom CalcolaStatiPulsantiZoom(float zoom, float minimo, float massimo);

class ComandiAtlanteStorico {
public:
    explicit ComandiAtlanteStorico(FrmAtlanteStorico& atlante);

    ToolbarLayer& Toolbar() { return m_toolbar; }
    FinestreLaterali& Laterali() { return m_laterali; }

    // The window's handlers.
    void FinestraZEL_ClickPulsante(std::int16_t Index);
    void ToolbarZel_ButtonClick(std::int16_t Index);
    // The zoom buttons' states from the map control's zoom.
    void AggiornaStatoPulsantiZoom();

private:
    // The text card's toggle: opening the card runs the loop; answers whether the atlas's road
    // may go on.
    Avanti DocumentoCorrelato();
    // The side windows' toggles: each may wait for the window's old opening, which runs the
    // loop, and answers whether the atlas's road may go on.
    Avanti Indice();
    Avanti Media();
    Avanti Ricerca();
    void Zoom(bool avanti);
    void Copia();
    Avanti Stampa();

    FrmAtlanteStorico& m_atlante;
    ToolbarLayer m_toolbar;
    FinestreLaterali m_laterali;
};

}  // namespace vek
