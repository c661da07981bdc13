// The one window of the historical atlas (environment 10, frame window type 11, "ASto.mdb")
// and of the thematic maps (environment 11, frame window type 12, "ctem.mdb"). It shows one
// map at a time in its map control: a base picture with up to twenty switchable layers in
// the historical atlas, one picture in the thematic maps; the map's text opens in the
// article window beside it.
//
// One instance, the form's default one. Its module state (database, structure type, the
// queries, the layer model) outlives unloading, as the old forms' did: unloading runs
// `DeInit` and destroys the controls, and the next opening finds the old structure type.
//
// The toolbars' building, the commands and the side windows live in their own code, which
// plugs into the window through `Estensioni` (see the marked section below).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "atlases/LayerCarta.h"
#include "common/Avanti.h"
#include "platform/forms/Form.h"

namespace vek {

namespace controls {
class ToolbarZel2001;
}
namespace forms {
class Label;
class PictureBox;
}
namespace jet {
class Database;
}
class CartaInterattivaZEL2;
class FinestraZEL2001;

class FrmAtlanteStorico : public forms::Form {
public:
    FrmAtlanteStorico();
    ~FrmAtlanteStorico() override;

    // The one instance (created on first use, not loaded).
    static FrmAtlanteStorico& Instance();

    // ---- The window as an environment ----

    // Called by name after a disc change: disc 3 repaints the layer toolbar in its colours.
    void CambioCD();
    // Shows the map of a code ("CR203"; a bare number keeps the current structure type). Closing
    // the old media window waits for it, which runs the loop: answers whether the caller may go
    // on (the atlas still loaded, the program not ending).
    Avanti SetCodiceImmagineCorrente(const std::string& codice);
    // The current structure type followed by the map number ("CR203").
    std::string CodiceImmagineCorrente() const;
    // The map number shown: -1 none (after DeInit, or the type just changed), 0 never set.
    std::int32_t CodiceImmagineNumerico() const { return m_codice_immagine_numerico; }
    // Sets the structure type: the window's title and, in the historical atlas, the two
    // saved queries of the type. Stored as received (not upper-cased).
    void SetTipologiaStrutturaCorrente(const std::string& tipo);
    const std::string& TipologiaStrutturaCorrente() const { return m_tipologia; }
    // True while the window's database is open.
    bool IsInit() const;
    // The description of the map shown, for a history entry ("Descrizione non trovata" when
    // the map has no row); the code is not read.
    std::string DescrizioneDaCodice(const std::string& sCodiceOggettoAmbiente) const;
    // Opens the database, builds the toolbars once per load, shows the first map. Showing
    // the map runs the loop: the answer says whether the caller may go on (the atlas still
    // there).
    Avanti Init(const std::string& CodPrimaImmagine);
    // Closes the database (failures ignored); the map number becomes -1.
    void DeInit();
    // The structure window of the atlases beside the map, and the descent from a group item
    // to its first map: the side windows' code does them (see Estensioni). Both run the
    // loop: the answer says whether the caller may go on (the atlas still there).
    Avanti ApriFinestraStrutturaAtlante();
    Avanti SeDeviAndareSuUnAltroItemVacci();

    // ---- What the toolbars, commands and side windows use ----

    // True when the frame's window type is 11 (historical atlas), else thematic maps.
    bool isAtlanteStorico() const;
    // The controls (null while the window is not loaded).
    FinestraZEL2001* FinestraZEL() const { return m_finestra.lock().get(); }
    controls::ToolbarZel2001* ToolbarZel() const { return m_toolbar.lock().get(); }
    controls::ToolbarZel2001* ToolbarZelPulsantiLayer() const { return m_toolbar_layer.lock().get(); }
    CartaInterattivaZEL2* OCXCartaInterattiva() const { return m_carta.lock().get(); }
    forms::Label* LblSfondoBianco() const { return m_sfondo.lock().get(); }
    // The hidden picture box holding the layer buttons' strip "ASTO_ICO.bmp".
    std::shared_ptr<forms::PictureBox> PicPulsantiAtlanteStorico() const { return m_pic_pulsanti.lock(); }
    // The window's database (null when not initialised); the window owns it.
    jet::Database* DatabaseAtlante() const { return m_database.get(); }
    std::unique_ptr<jet::Database>& DatabaseAtlantePerApertura() { return m_database; }
    const std::string& QueryCarte() const { return m_query_carte; }
    const std::string& QueryLayer() const { return m_query_layer; }
    bool bInizializzato() const { return m_inizializzato; }
    // The layer model: entries, drawing order, button count, legend and synoptic paths.
    LayerAtlante& Layer() { return m_layer; }
    const LayerAtlante& Layer() const { return m_layer; }
    // Composes the visible layers on the map control: the whole map when `bRidisegnaTutto`
    // is True or the rules ask for it (it may be set True), else the one entry `IndiceLayer`
    // drawn on top.
    void MostraLayerCorrenti(bool& bRidisegnaTutto, std::int16_t& IndiceLayer);
    // The map's text card in the article window (the text button's action too). Opening it
    // runs the loop: the answer says whether the caller may go on (the atlas still there).
    Avanti MostraTestoAtlanteStorico();
    // True when the last code given was not kept: its map's text asked for another disc,
    // the reader said No, and the map shown before came back whole (picture, text, title).
    bool CartaRifiutata() const { return m_carta_rifiutata; }
    // Lays the window out from the frame's client rectangle.
    void Form_Resize();
    void OCXCartaInterattiva_ResizeTroppoGrande(std::int32_t& MaxDimensioneX, std::int32_t& MaxDimensioneY);

    // How the toolbars, commands and side windows plug in. The window calls each at the
    // moment named; one left empty does nothing.
    struct Estensioni {
        // Init, the first time after the window is loaded: builds both toolbars (fills the
        // layer model's buttons, see LayerAtlante::ImpostaPulsanti) and lays the window out.
        std::function<void()> InizializzaToolbarPulsantiLayer;
        // A new map shown while the media button is pressed: reads the map's media and
        // opens the media window hidden when it has some.
        std::function<Avanti()> CompilaFinestraMedia;
        // The structure type changed while the atlases' structure window is loaded.
        std::function<void()> CompilaFinestraStruttura;
        // The structure window and the descent (see ApriFinestraStrutturaAtlante): each runs
        // the loop and answers whether the atlas may go on.
        std::function<Avanti()> ApriFinestraStrutturaAtlante;
        std::function<Avanti()> SeDeviAndareSuUnAltroItemVacci;
        // The controls' events, passed on as raised.
        std::function<void(std::int16_t Index)> FinestraZEL_ClickPulsante;
        std::function<void(std::int16_t Index)> ToolbarZel_ButtonClick;
        std::function<void(std::int16_t Index)> ToolbarZelPulsantiLayer_ButtonClick;
    };
    Estensioni& Parti() { return m_estensioni; }

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Activate();
    void Form_Deactivate();
    void Form_Unload();
    void ApriImmagineCorrenteEInizializzaLayer();
    void ApplicaTipologia(const std::string& tipo);
    // The text card; `rifiutato` comes back true when its disc was asked for and refused, so
    // that no text of this map is on show.
    Avanti MostraTestoCarta(bool& rifiutato);

    std::weak_ptr<FinestraZEL2001> m_finestra;
    std::weak_ptr<controls::ToolbarZel2001> m_toolbar;
    std::weak_ptr<controls::ToolbarZel2001> m_toolbar_layer;
    std::weak_ptr<CartaInterattivaZEL2> m_carta;
    std::weak_ptr<forms::Label> m_sfondo;
    std::weak_ptr<forms::PictureBox> m_pic_pulsanti;

    std::unique_ptr<jet::Database> m_database;  // "ASto.mdb" or "ctem.mdb", read-only
    std::int32_t m_codice_immagine_numerico = 0;
    std::string m_tipologia;
    std::string m_query_carte;
    std::string m_query_layer;
    bool m_inizializzato = false;
    bool m_carta_rifiutata = false;
    bool m_ripristino = false;  // while the map shown before a refused one comes back
    LayerAtlante m_layer;

    // Declared before the section below, so members there may fill it when constructed.
    Estensioni m_estensioni;

    // --- toolbar, commands and side windows ---
public:
    // The toolbars, commands and side windows; they fill `Parti()` when made with the window.
    class ComandiAtlanteStorico& Comandi() { return *m_comandi; }

private:
    std::shared_ptr<class ComandiAtlanteStorico> m_comandi = CollegaComandi(*this);
    static std::shared_ptr<class ComandiAtlanteStorico> CollegaComandi(FrmAtlanteStorico& atlante);
    // --- end of toolbar, commands and side windows ---
};

}  // namespace vek
