// The layer model of a historical map: a base picture (entry 0) and up to twenty layers,
// one per layer button, drawn by position (position 0 at the bottom). It holds no window:
// the atlas window fills it from its database and turns its composition plan into calls
// of the map control, so the rules can be tested on their own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// One entry of the model.
struct LayerCarta {
    bool Visibile = false;
    // True: drawn over what lies below with its white pixels left out; False: opaque, the
    // picture replaces the whole composed map.
    bool Trasparente = false;
    std::string PathImmagine;         // full path of the picture file
    std::string DescrizioneCorrente;  // the layer button's tooltip for the current map
    std::string DescrizionePulsante;  // the button's own description, set with the toolbar
};

// One row of the layer buttons' table, in button order.
struct DescrizioneLayerRiga {
    std::string DescrizioneLayer;
    std::int32_t OrdineVisualizzazione = 0;
};

// One picture to draw: opaque replaces the composed picture, transparent is keyed on white.
struct PassoComposizione {
    std::int16_t voce = 0;
    bool trasparente = false;
    std::string percorso;
};

// What composing the visible layers does: either the whole map (every picture drawn with
// the redraw off, then one redraw), or one picture drawn on top with its own redraw.
struct PianoComposizione {
    bool completa = false;
    std::vector<PassoComposizione> passi;
};

class LayerAtlante {
public:
    static constexpr int kMaxLayer = 20;

    LayerAtlante();

    // Entry n (0 the base map, 1 to 20 the layer of button n); null outside 0 to 20.
    LayerCarta* Voce(int n);
    const LayerCarta* Voce(int n) const;
    // The entry drawn at position p; -1 outside 0 to NumLayer or an empty position.
    std::int16_t VoceInPosizione(int p) const;

    std::array<LayerCarta, kMaxLayer + 1>& LayerCorrenti() { return m_layer; }
    const std::array<LayerCarta, kMaxLayer + 1>& LayerCorrenti() const { return m_layer; }
    std::array<std::int16_t, kMaxLayer + 1>& OrdineLayer() { return m_ordine; }
    const std::array<std::int16_t, kMaxLayer + 1>& OrdineLayer() const { return m_ordine; }
    std::int16_t NumLayer() const { return m_num_layer; }

    // The layer buttons, from the rows of the buttons' table in button order: button k gets
    // the k-th row's description and draws at the row's position. Rows past the twentieth
    // and positions outside 1 to 20 are left out with a log line. Answers how many buttons
    // there are (NumLayer).
    std::int16_t ImpostaPulsanti(const std::vector<DescrizioneLayerRiga>& righe);

    // Every layer entry back to "not on this map": transparent, hidden, no picture, the
    // button's own description. Entry 0 is left as it is.
    void AzzeraLayer(int num_pulsanti);

    // The composition the visible layers ask for once entry `indice` has been switched on
    // (or with `ridisegna_tutto`, the whole map); `ridisegna_tutto` comes back True when the
    // whole map must be composed again.
    PianoComposizione Componi(bool& ridisegna_tutto, std::int16_t indice) const;

    std::string PathLegenda;
    std::string PathTavolaSinottica;

private:
    std::array<LayerCarta, kMaxLayer + 1> m_layer{};
    std::array<std::int16_t, kMaxLayer + 1> m_ordine{};
    std::int16_t m_num_layer = 0;
};

}  // namespace vek
