// The layer model of a historical map and the rules that decide how its visible layers are
// composed.
#include "atlases/LayerCarta.h"

#include <algorithm>

#include "common/LogFile.h"

namespace vek {

namespace {

constexpr std::int16_t kPosizioneVuota = -1;

}  // namespace

LayerAtlante::LayerAtlante() {
    // Position 0 is the base map's; the others hold nothing until the buttons are read, so a
    // position no button names draws nothing (the base map is not drawn twice over a layer).
    m_ordine.fill(kPosizioneVuota);
    m_ordine[0] = 0;
}

LayerCarta* LayerAtlante::Voce(int n) { return n >= 0 && n <= kMaxLayer ? &m_layer[static_cast<size_t>(n)] : nullptr; }

const LayerCarta* LayerAtlante::Voce(int n) const {
    return n >= 0 && n <= kMaxLayer ? &m_layer[static_cast<size_t>(n)] : nullptr;
}

std::int16_t LayerAtlante::VoceInPosizione(int p) const {
    if (p < 0 || p > m_num_layer || p > kMaxLayer) return kPosizioneVuota;
    return m_ordine[static_cast<size_t>(p)];
}

std::int16_t LayerAtlante::ImpostaPulsanti(const std::vector<DescrizioneLayerRiga>& righe) {
    m_ordine.fill(kPosizioneVuota);
    m_ordine[0] = 0;
    std::int16_t k = 0;
    for (const DescrizioneLayerRiga& riga : righe) {
        if (k == kMaxLayer) {
            ScriviLogFile("Atlante storico: pulsante layer oltre il " + std::to_string(kMaxLayer) + " ignorato (" +
                          riga.DescrizioneLayer + ")");
            continue;
        }
        ++k;
        m_layer[static_cast<size_t>(k)].DescrizionePulsante = riga.DescrizioneLayer;
        const std::int32_t p = riga.OrdineVisualizzazione;
        if (p < 1 || p > kMaxLayer) {
            ScriviLogFile("Atlante storico: posizione " + std::to_string(p) + " del layer " + std::to_string(k) +
                          " fuori dall'intervallo 1-" + std::to_string(kMaxLayer) + ", layer non disegnato");
            continue;
        }
        m_ordine[static_cast<size_t>(p)] = k;
    }
    m_num_layer = k;
    return k;
}

void LayerAtlante::AzzeraLayer(int num_pulsanti) {
    for (int i = 1; i <= num_pulsanti && i <= kMaxLayer; ++i) {
        LayerCarta& l = m_layer[static_cast<size_t>(i)];
        l.Trasparente = true;
        l.Visibile = false;
        l.PathImmagine.clear();
        l.DescrizioneCorrente = l.DescrizionePulsante;
    }
}

PianoComposizione LayerAtlante::Componi(bool& ridisegna_tutto, std::int16_t indice) const {
    const int ultima = std::min<int>(m_num_layer, kMaxLayer);
    auto visibile_in = [&](int p) {
        const LayerCarta* l = Voce(m_ordine[static_cast<size_t>(p)]);
        return l && l->Visibile ? l : nullptr;
    };

    int posizione = -1;
    for (int p = 0; p <= ultima; ++p) {
        if (m_ordine[static_cast<size_t>(p)] == indice) {
            posizione = p;
            break;
        }
    }
    // Something visible above the entry hides part of it: the whole map is composed again.
    if (!ridisegna_tutto) {
        for (int p = posizione + 1; p <= ultima && !ridisegna_tutto; ++p) ridisegna_tutto = visibile_in(p) != nullptr;
    }
    // An opaque layer from the third position up also asks for the whole map; one at the
    // first two positions does not.
    if (!ridisegna_tutto) {
        for (int p = 3; p <= ultima && !ridisegna_tutto; ++p) {
            const LayerCarta* l = visibile_in(p);
            ridisegna_tutto = l && !l->Trasparente;
        }
    }

    PianoComposizione piano;
    piano.completa = ridisegna_tutto;
    if (ridisegna_tutto) {
        // Opaque pictures first, each replacing the last; then every transparent one above
        // them all, in position order.
        for (int passata = 0; passata < 2; ++passata) {
            const bool trasparenti = passata == 1;
            for (int p = 0; p <= ultima; ++p) {
                const LayerCarta* l = visibile_in(p);
                if (l && l->Trasparente == trasparenti) {
                    piano.passi.push_back({m_ordine[static_cast<size_t>(p)], trasparenti, l->PathImmagine});
                }
            }
        }
    } else if (const LayerCarta* l = Voce(indice)) {
        piano.passi.push_back({indice, l->Trasparente, l->PathImmagine});
    }
    return piano;
}

}  // namespace vek
