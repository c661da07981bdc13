// The geographic atlas window (environment 6, window type 10): one map of the atlas at a
// time in its map control, with the areas of the map bound through ModAree (a hover shows
// an area's text, a click follows its link), the atlases' structure window holding the tree
// of every map, a search over the places, copy and print of the map, and " Apri la voce ",
// which opens the article of the map on screen.
//
// One instance, the form's default one. `Init` makes it work (the environment positioner
// runs it when `IsInit` answers False) and `DeInit`, run by the unload, releases the
// database and the areas' bindings, so the next opening runs `Init` again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/Avanti.h"
#include "platform/forms/Form.h"

namespace vek {

namespace controls {
class PulsanteZel2001;
}
namespace forms {
class Label;
}
namespace jet {
class Database;
class Recordset;
}
class CartaInterattivaZEL2;
class FinestraZEL2001;

class FrmAtlanteGeografico : public forms::Form {
public:
    FrmAtlanteGeografico();
    ~FrmAtlanteGeografico() override;

    // The one instance (created on first use, not loaded).
    static FrmAtlanteGeografico& Instance();

    void SetCodiceImmagineCorrente(std::int32_t codice) { m_codice_immagine_corrente = codice; }
    std::int32_t CodiceImmagineCorrente() const { return m_codice_immagine_corrente; }
    // True while the database bound to the map areas is open: after Init, until the unload.
    bool IsInit() const;
    // The title of the map of that code (empty for no map); a text that is no number fails
    // through the failure protocol.
    std::string DescrizioneDaCodice(const std::string& sCodiceOggettoAmbiente) const;
    // Opens the atlas database, binds the areas, sets up the window and opens the structure
    // window. Shows no map: the positioner does. Opening the structure window runs the loop:
    // the answer says whether the caller may go on (the atlas still there). A database that
    // cannot be opened leaves the window empty and lets the caller go on.
    Avanti Init(std::int32_t CodPrimaImmagine);
    void DeInit();
    // Fills the places the search lists when the disc's table has none.
    void InizializzaTabellaElementiGeografici();
    // Kind 1 opens that map, kind 2 the article (a code of fewer than 5 characters is a map
    // whose article is meant); other kinds and codes not above 0 do nothing. Opening runs the
    // loop: the answer says whether the caller may go on.
    Avanti VaiAlLink(const std::string& sCodiceAreaSelezionata, std::int32_t iTipoLink);

    // The controls (null while the window is not loaded).
    FinestraZEL2001* FinestraZEL() const { return m_finestra.lock().get(); }
    CartaInterattivaZEL2* OCXCartaInterattiva() const { return m_carta.lock().get(); }
    controls::PulsanteZel2001* PulsanteZel() const { return m_pulsante.lock().get(); }
    forms::Label* LblSfondoBianco() const { return m_sfondo.lock().get(); }
    // The places the search lists (null before Init).
    jet::Recordset* RsLuoghi() const { return m_rs_luoghi.get(); }

    // The window's handlers, as the controls raise them.
    void FinestraZEL_ClickPulsante(std::int16_t Index);
    void PulsanteZel_Click();
    void OCXCartaInterattiva_MouseDownSuCarta(std::int16_t Button, std::int16_t Shift, float x, float Y,
                                              std::int32_t& TipoArea);
    void OCXCartaInterattiva_MouseMoveSuCarta(std::int16_t Button, std::int16_t Shift, float x, float Y,
                                              std::int32_t& TipoArea);
    void OCXCartaInterattiva_MouseUpSuCarta(std::int16_t Button, std::int16_t Shift, float x, float Y,
                                            std::int32_t& TipoArea);
    void OCXCartaInterattiva_MouseUpDopoScrollCarta(std::int16_t Button, std::int16_t Shift, float x, float Y);
    void OCXCartaInterattiva_ResizeTroppoGrande(std::int32_t& MaxDimensioneX, std::int32_t& MaxDimensioneY);
    void Form_Resize();

    // The article code of a map ("0" when no map has that code).
    std::string CodiceLemmaDaCodiceImmagine(std::int32_t codice_mappa);

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Activate();
    void Form_Deactivate();
    void Form_Unload();
    // Both may wait for the side window's old opening, which runs the loop: they answer
    // whether the atlas's road may go on.
    Avanti ApriFinestraStruttura();
    void CompilaFinestraStruttura();
    Avanti Ricerca();
    void Copia();
    Avanti Stampa();

    std::weak_ptr<FinestraZEL2001> m_finestra;
    std::weak_ptr<controls::PulsanteZel2001> m_pulsante;
    std::weak_ptr<CartaInterattivaZEL2> m_carta;
    std::weak_ptr<forms::Label> m_sfondo;

    std::unique_ptr<jet::Database> m_database;        // "AGeo.mdb", read-only
    std::unique_ptr<jet::Database> m_database_luoghi;  // the places' companion, when the disc has none
    std::unique_ptr<jet::Recordset> m_rs_luoghi;
    std::int32_t m_codice_immagine_corrente = 0;
};

}  // namespace vek
