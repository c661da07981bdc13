// The historical atlas window's toolbars: building them, the layer buttons' presses, and
// the title-bar positions of the frame commands.
#include "atlases/ToolbarLayer.h"

#include <array>
#include <memory>

#include "atlases/AtlanteStoricoDati.h"
#include "atlases/FrmAtlanteStorico.h"
#include "common/ColoriCD.h"
#include "common/FailureProtocol.h"
#include "common/FrmTooltip.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "common/Mod2000.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "platform/base/VbError.h"
#include "platform/jet/Database.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "startup/CfgDatabase.h"

namespace vek {

namespace {

// Builds the atlas window's two toolbars and carries a layer button's press through to the map.
// One number ties the parts together: layer entry k, its button k and the index a click reports
// are the same, with entry 0 kept for the base map, which has no button. A press first passes the
// disc check, then changes the layer model, then the other buttons, and only then the map. The
// steps of each sequence share local variables captured by reference, so their order matters.
constexpr std::int32_t kSottoAmbienteAtlante = 10;
constexpr std::int32_t kPremuto = 2;
constexpr std::int32_t kRilasciato = 0;

// Frame command -> title-bar position in the thematic maps (index 0 unused); -1 no button.
constexpr std::array<std::int32_t, 10> kPosizioniCarteTematiche = {0, 1, 2, -1, -1, 3, 4, 5, 6, 7};

// Turns a toolbar the window doesn't have into VbError 91 raised inside the running step, instead
// of a null dereference. Later steps use the pointer directly because an earlier one has passed
// through here.
controls::ToolbarZel2001& Richiesto(controls::ToolbarZel2001* t, const char* routine) {
    if (!t) throw VbError(91, routine, "Variabile oggetto o variabile del blocco With non impostata");
    return *t;
}

}  // namespace

// Thematic maps close the gap left by the absent buttons: command 5 sits at position 3 and command
// 9 at 7, while 3 and 4 give -1. Command 0 or 10 gives no value there, but comes back unchanged in
// the historical atlas.
std::optional<std::int32_t> PosizioneOrdinalePulsantiToolbar(bool atlante_storico, std::int32_t iPulsante) {
    if (atlante_storico) return iPulsante;
    if (iPulsante >= 1 && iPulsante <= 9) return kPosizioniCarteTematiche[static_cast<std::size_t>(iPulsante)];
    return std::nullopt;
}

// Changes the model only; the caller updates buttons and map from the answer. For example, with
// the base map and opaque layer 2 visible, pressing opaque layer 5 hides entries 0 and 2, returns
// button 2 for release and asks for a full redraw. An index without an entry changes nothing and
// returns the empty answer.
EsitoPulsanteLayer AggiornaLayerPerPulsante(LayerAtlante& layer, std::int16_t indice, bool premuto) {
    EsitoPulsanteLayer esito;
    LayerCarta* voce = layer.Voce(indice);
    if (!voce) return esito;
    if (premuto) {
        if (!voce->Trasparente) {
            // The upper bound is included because entry 0 is the base map and the buttons' layers
            // start at 1.
            for (int n = 0; n <= layer.NumLayer(); ++n) {
                LayerCarta* altra = layer.Voce(n);
                if (!altra || !altra->Visibile || altra->Trasparente) continue;
                altra->Visibile = false;
                // The base map has no button to release, and the button just pressed has to stay
                // down.
                if (n > 0 && n != indice) esito.pulsanti_da_rilasciare.push_back(static_cast<std::int16_t>(n));
            }
            esito.ridisegna_tutto = true;
        }
        // Set after the loop, which may have hidden this same entry if it was already visible. A
        // transparent layer skips the loop and is shown without asking for the whole map.
        voce->Visibile = true;
    } else {
        // Opaque layers replace the base map, so it must come back when one goes. Releasing a
        // transparent layer leaves the other entries as they are.
        if (!voce->Trasparente) layer.Voce(0)->Visibile = true;
        voce->Visibile = false;
        esito.ridisegna_tutto = true;
    }
    return esito;
}

void ToolbarLayer::InizializzaToolbarPulsantiLayer() {
    const TipoColoriCD* colori = nullptr;
    std::vector<DescrizioneLayerRiga> righe;
    RunSteps("InizializzaToolbarPulsantiLayer", {
        [&] { colori = &ColoriCDCorrenti(); },
        [&] {
            controls::ToolbarZel2001& t = Richiesto(m_atlante.ToolbarZel(), "InizializzaToolbarPulsantiLayer");
            // Automatic refresh stays off while buttons are added and coloured; a later step turns
            // it on again and refreshes once.
            t.SetAutoRefresh(false);
            t.SetAltezzaPulsantiInPixel(21);
            t.SetLarghezzaPulsantiInPixel(160);
            for (int i = 1; i <= 2; ++i) {
                t.AddButton(0, 3, 1, 0, "");
                // The button just added is the last one, so the count is also its index; indexes
                // start at 1, as the captions below show.
                ImpostaColoriOggettoConColoriCD(*t.Pulsante(t.NumPulsanti()), *colori, false);
            }
            t.Pulsante(1)->SetCaption(" TAVOLA SINOTTICA ");
            t.Pulsante(2)->SetCaption(" LEGENDA ");
        },
        [&] {
            controls::ToolbarZel2001& t = *m_atlante.ToolbarZel();
            ImpostaColoriOggettoConColoriCD(t, *colori, false);
            t.SetAutoRefresh(true);
            t.Refresh();
        },
        [&] { m_atlante.Form_Resize(); },
        [&] { m_atlante.ToolbarZel()->SetVisible(true); },
        [&] { return m_atlante.isAtlanteStorico() ? Flow::Next : Flow::Exit; },
        [&] {
            controls::ToolbarZel2001& t = Richiesto(m_atlante.ToolbarZelPulsantiLayer(), "InizializzaToolbarPulsantiLayer");
            t.SetAutoRefresh(false);
            t.SetOrientamento(1);
            t.SetAltezzaPulsantiInPixel(27);
            t.SetAltezzaBitmapPulsanteInPixel(21);
            t.SetLarghezzaPulsantiInPixel(27);
            t.SetLarghezzaBitmapPulsanteInPixel(21);
            t.SetDistanzaTraIPulsantiInPixel(1);
            t.SetPictureBoxContenentePulsanti(m_atlante.PicPulsantiAtlanteStorico());
        },
        [&] {
            // Without the window's database the buttons' table is read from a connection of
            // the toolbar's own, closed at once.
            std::unique_ptr<jet::Database> propria;
            jet::Database* db = m_atlante.DatabaseAtlante();
            if (!db) {
                bool sola_lettura = true;
                // Leaves this step only: the rows stay empty, and the model is then given an empty
                // list.
                if (!ApriDatabase(propria, "ASto.mdb", sola_lettura)) return;
                db = propria.get();
            }
            righe = LeggiDescrizioneLayer(*db);
            // The rows are already in memory, so a failure while closing must not lose them.
            if (propria) IgnoraErrori([&] { propria->Close(); });
        },
        [&] {
            // Rows past the twentieth and positions out of range are left out (with a log
            // line) by the model; a button is added for each row it kept.
            LayerAtlante& layer = m_atlante.Layer();
            const std::int16_t n = layer.ImpostaPulsanti(righe);
            controls::ToolbarZel2001& t = *m_atlante.ToolbarZelPulsantiLayer();
            // The loop runs to the count the model kept, not to the number of rows read, so each
            // button has an entry behind it.
            for (std::int16_t k = 1; k <= n; ++k) {
                t.AddButton(k, 4, 1, k, layer.Voce(k)->DescrizionePulsante);
            }
        },
        [&] {
            controls::ToolbarZel2001& t = *m_atlante.ToolbarZelPulsantiLayer();
            t.SetFormPerToolTip(&FrmTooltip::Instance());
            t.SetPosizioneToolTipPulsanti(controls::kToolTipSinistra);
            t.SetAutoRefresh(true);
            ImpostaColoriOggettoConColoriCD(t, *colori, false);
            t.Refresh();
        },
    });
}

void ToolbarLayer::ToolbarZelPulsantiLayer_ButtonClick(std::int16_t Index) {
    controls::PulsanteZel2001* pulsante = nullptr;
    std::int32_t pan_top = 0, pan_left = 0;
    EsitoPulsanteLayer esito;
    bool premuto = false;
    RunSteps("ToolbarZelPulsantiLayer_ButtonClick", {
        [&] {
            pulsante = Richiesto(m_atlante.ToolbarZelPulsantiLayer(), "ToolbarZelPulsantiLayer_ButtonClick").Pulsante(Index);
            if (!pulsante) throw VbError(9, "ToolbarZelPulsantiLayer_ButtonClick", "Indice non compreso nell'intervallo");
            // The toolbar has already changed the button, so this is the new state and not the one
            // before the click.
            premuto = pulsante->stato() == kPremuto;
        },
        [&] {
            const EsitoCambioCD disco = AMBIENTE_RichiestaCDCorretto(kAmbienteAtlanteStoria, kSottoAmbienteAtlante);
            if (disco == EsitoCambioCD::Pronto) return Flow::Next;
            // At the program's end nothing more is touched.
            if (disco == EsitoCambioCD::Interrotto) return Flow::Exit;
            // The map still shows the layer as before: so does its button.
            pulsante->Setstato(premuto ? kRilasciato : kPremuto);
            return Flow::Exit;
        },
        [&] { Attendere(true, &m_atlante); },
        [&] {
            // The scroll position has to be saved before the redraw, and is put back after it.
            CartaInterattivaZEL2& carta = *m_atlante.OCXCartaInterattiva();
            pan_top = carta.PosPanningTop();
            pan_left = carta.PosPanningLeft();
        },
        [&] {
            esito = AggiornaLayerPerPulsante(m_atlante.Layer(), Index, premuto);
            controls::ToolbarZel2001& t = *m_atlante.ToolbarZelPulsantiLayer();
            // Releases the buttons of the layers the model has just hidden; a number without a
            // button is passed over.
            for (std::int16_t n : esito.pulsanti_da_rilasciare) {
                if (controls::PulsanteZel2001* p = t.Pulsante(n)) p->Setstato(kRilasciato);
            }
        },
        [&] {
            bool tutto = esito.ridisegna_tutto;
            std::int16_t indice = Index;
            m_atlante.MostraLayerCorrenti(tutto, indice);
        },
        [&] {
            // A redraw lays the picture out anew: the reader keeps looking at the same part.
            CartaInterattivaZEL2& carta = *m_atlante.OCXCartaInterattiva();
            carta.SetPosPanningTop(pan_top);
            carta.SetPosPanningLeft(pan_left);
        },
        [&] { Attendere(false); },
    });
}

}  // namespace vek
