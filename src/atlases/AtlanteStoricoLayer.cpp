// The historical atlas window's map: reading the current map and its layers into the layer
// model, setting the layer buttons, and composing the visible layers on the map control.
#include <string>

#include "atlases/AtlanteStoricoDati.h"
#include "atlases/FrmAtlanteStorico.h"
#include "common/FailureProtocol.h"
#include "common/LogFile.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "platform/jet/Database.h"
#include "startup/ModGloMoravent.h"
#include "windows/FinestraZEL2001.h"

namespace vek {

namespace {

constexpr int kPulsanteSinottica = 1;
constexpr int kPulsanteLegenda = 2;

// A text button of the main toolbar: disabled when its picture is missing.
void AbilitaSePresente(controls::ToolbarZel2001& toolbar, int index, const std::string& percorso) {
    if (controls::PulsanteZel2001* p = toolbar.Pulsante(index)) p->Setstato(percorso.empty() ? 3 : 0);
}

}  // namespace

void FrmAtlanteStorico::ApriImmagineCorrenteEInizializzaLayer() {
    constexpr const char* kRoutine = "ApriImmagineCorrenteEInizializzaLayer";
    const std::int32_t codice = m_codice_immagine_numerico;
    if (!IsInit()) {
        // The database could not be opened (its message has been shown): nothing to read.
        ScriviLogFile("Atlante storico: carta " + std::to_string(codice) + " non aperta, database non disponibile");
        return;
    }
    const bool storico = isAtlanteStorico();
    std::optional<CartaLetta> carta;
    std::string percorso_base;
    controls::ToolbarZel2001& pulsanti = *ToolbarZelPulsantiLayer();
    CartaInterattivaZEL2& mappa = *OCXCartaInterattiva();
    RunSteps(kRoutine, {
        [&] {
            carta = storico ? LeggiCartaStorica(*m_database, m_query_layer, codice) : LeggiCartaTematica(*m_database, codice);
        },
        [&] {
            // Every button as if the map lacked its layer; the map's rows press or free them.
            const int n = pulsanti.NumPulsanti();
            m_layer.AzzeraLayer(n);
            for (int i = 1; i <= n; ++i) {
                controls::PulsanteZel2001& p = *pulsanti.Pulsante(i);
                p.Setstato(3);
                const LayerCarta* voce = m_layer.Voce(i);
                p.SetToolTip(voce ? voce->DescrizionePulsante : std::string());
            }
        },
        [&] {
            if (carta) return Flow::Next;
            mappa.ApriImmagineNonTrasparente("");
            FinestraZEL()->SetTitoloBacchettone(" ");
            return Flow::Exit;
        },
        [&] {
            m_layer.PathLegenda = RitornaPathNameCompletoDaNomeFile(carta->legenda);
            AbilitaSePresente(*ToolbarZel(), kPulsanteLegenda, m_layer.PathLegenda);
        },
        [&] {
            if (storico) {
                m_layer.PathTavolaSinottica = RitornaPathNameCompletoDaNomeFile(carta->sinottica);
            } else {
                m_layer.PathTavolaSinottica.clear();
                if (controls::PulsanteZel2001* p = ToolbarZel()->Pulsante(kPulsanteSinottica)) p->SetVisible(false);
            }
            AbilitaSePresente(*ToolbarZel(), kPulsanteSinottica, m_layer.PathTavolaSinottica);
        },
        [&] { FinestraZEL()->SetTitoloBacchettone(carta->titolo + " "); },
        [&] {
            // A map without a picture leaves the one on screen.
            if (carta->immagine.empty()) return Flow::Exit;
            percorso_base = RitornaPathNameCompletoDaNomeFile(carta->immagine);
            return Flow::Next;
        },
        [&] {
            if (storico) return Flow::Next;
            mappa.ApriImmagineNonTrasparente(percorso_base, true);
            mappa.Refresh();
            return Flow::Exit;
        },
        [&] {
            pulsanti.SetAutoRefresh(false);
            LayerCarta& base = *m_layer.Voce(0);
            base.Trasparente = false;
            base.Visibile = true;
            base.PathImmagine = percorso_base;
        },
        [&] {
            for (const RigaLayerCarta& riga : carta->layer) {
                LayerCarta* voce = m_layer.Voce(riga.NumPulsante);
                controls::PulsanteZel2001* p = pulsanti.Pulsante(riga.NumPulsante);
                if (!voce || !p) {
                    ScriviLogFile("Atlante storico: carta " + std::to_string(codice) + ", layer del pulsante " +
                                  std::to_string(riga.NumPulsante) + " ignorato: pulsante inesistente");
                    continue;
                }
                voce->Trasparente = riga.Trasparenza;
                voce->Visibile = riga.VisibilitaIniziale;
                voce->PathImmagine = RitornaPathNameCompletoDaNomeFile(riga.NomeFileImmagineLayer);
                voce->DescrizioneCorrente = riga.DescrizioneForzata;
                if (voce->DescrizioneCorrente.empty()) {
                    voce->DescrizioneCorrente = voce->DescrizionePulsante;
                } else {
                    p->SetToolTip(voce->DescrizioneCorrente);
                }
                p->Setstato(voce->Visibile ? 2 : 0);
            }
        },
        [&] {
            pulsanti.SetAutoRefresh(true);
            pulsanti.Refresh();
        },
        // A historical map always opens at its own size, composed out of sight.
        [&] { mappa.SetZoomLevelPercentuale(100); },
        [&] { mappa.SetVisible(false); },
        [&] {
            bool tutto = true;
            std::int16_t indice = 1;
            MostraLayerCorrenti(tutto, indice);
        },
        [&] { mappa.SetVisible(true); },
    });
}

void FrmAtlanteStorico::MostraLayerCorrenti(bool& bRidisegnaTutto, std::int16_t& IndiceLayer) {
    RunSteps("MostraLayerCorrenti", {
        [&] {
            CartaInterattivaZEL2& mappa = *OCXCartaInterattiva();
            const PianoComposizione piano = m_layer.Componi(bRidisegnaTutto, IndiceLayer);
            // The whole map draws every picture with its redraw off and redraws once; one
            // picture on top redraws at once.
            const bool mostra = !piano.completa;
            for (const PassoComposizione& passo : piano.passi) {
                if (passo.trasparente) {
                    mappa.ApriImmagineTrasparente(passo.percorso, mostra);
                } else {
                    mappa.ApriImmagineNonTrasparente(passo.percorso, mostra);
                }
            }
            if (piano.completa) mappa.Refresh();
        },
    });
}

}  // namespace vek
