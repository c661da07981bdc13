// The search of the atlases (window type 25): every item of one atlas in alphabetical
// order under a search box. Each keystroke moves the list to the first item at or after the
// typed text; Enter in the box, a double click or Enter on a row, or the title-bar button
// beside the close button opens the chosen item in its atlas, and the window then queues
// itself for unloading. The frame's sub-type says which atlas it serves: 10 geographic,
// 11 historical, 15 to 18 the object atlases (music, art, poetry, theatre).
//
// One instance for the whole program. An atlas sets NomeCampoTesto, RecordSetRicerca,
// FormDiPartenzaDellaRicerca and PulsanteCollegato (in that order; none of them loads the
// window) and opens it through the window manager (ApriRicercaGenerica does all of it).
// Those values and the remembered row live in the window object and outlive its unloading.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/Avanti.h"
#include "platform/forms/Form.h"
#include "search/ElencoRicercaGenerica.h"

namespace vek::controls {
class PulsanteZel2001;
}
namespace vek::lists {
class ListaZEL2001;
}
namespace vek::forms {
class Shape;
class TextBox;
}  // namespace vek::forms
namespace vek::jet {
class Recordset;
}

namespace vek {

class FinestraZEL2001;

class FrmFinestraRicercaGenerica : public forms::Form {
public:
    FrmFinestraRicercaGenerica();

    // The one instance (created on first use, not loaded).
    static FrmFinestraRicercaGenerica& Instance();
    static bool HasInstance();

    // The atlas's button that opened the search: a released button is shown pressed, and
    // the unload releases it again. Held weakly: the atlas may go first. Null clears it.
    void SetPulsanteCollegato(controls::PulsanteZel2001* pulsante);
    controls::PulsanteZel2001* PulsanteCollegato() const;
    // The field of the recordset that the rows show and the box searches. Set it before
    // the recordset, which is sorted on it.
    void SetNomeCampoTesto(const std::string& nome) { m_nome_campo_testo = nome; }
    const std::string& NomeCampoTesto() const { return m_nome_campo_testo; }
    // The atlas window that opened the search (kept, never called back).
    void SetFormDiPartenzaDellaRicerca(forms::Form* form);
    forms::Form* FormDiPartenzaDellaRicerca() const;
    // Makes the window's own sorted copy of `rs` (which the caller may close afterwards)
    // and forgets the row last chosen. Null: no recordset.
    void SetRecordSetRicerca(jet::Recordset* rs);

    // The window's items (its recordset, rsRicerca, and their order).
    const ElencoRicercaGenerica& Elenco() const { return m_elenco; }
    // The list row (from 0) last selected or confirmed, as text; empty until one is.
    const std::string& sPosizioneSelezionata() const { return m_posizione_selezionata; }

    // Opens the item of the row last made current in its atlas and queues the window for
    // unloading; with no row chosen it does nothing. A sub-type without an atlas says
    // "Ambiente non gestito" and the window stays.
    // Opens the object of the row chosen; answers whether the caller may go on.
    Avanti MostraOggettoDellaRicerca();

    // The controls (null while the window is not loaded).
    FinestraZEL2001* FinestraZEL() const { return m_finestra.get(); }
    lists::ListaZEL2001* ListaZEL() const { return m_lista.get(); }
    forms::TextBox* TxtSelezione() const { return m_txt_selezione.get(); }
    forms::Shape* ShpSfondoSelezione() const { return m_shp_sfondo.get(); }
    controls::PulsanteZel2001* PulsanteZelVaiAlLemma() const { return m_pulsante_vai.get(); }

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void InizializzaControlli();
    // Fills the list and makes its first row current, which reports it: the answer says
    // whether the caller may go on.
    Avanti RiempiLista();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Resize();
    void RiposizionaPulsanteZelVaiAlLemma();
    void Form_Unload();
    void ListaZEL_vRichiestaItem(std::int32_t IndicePrimo, std::int32_t NumeroItemRichiesti,
                                 std::int32_t IndiceItemCorrentementePremuto);
    void ListaZEL_SelezioneItem(double ItemDataNumerico);
    void ListaZEL_ConfermaSelezione(double ItemDataNumerico);
    void TxtSelezione_Change();
    void TxtSelezione_KeyPress(int& KeyAscii);
    void PulsanteZelVaiAlLemma_Click();
    void FinestraZEL_ClickPulsante(std::int16_t Index);
    std::int32_t SottoTipo() const;

    std::shared_ptr<FinestraZEL2001> m_finestra;
    std::shared_ptr<lists::ListaZEL2001> m_lista;
    std::shared_ptr<forms::TextBox> m_txt_selezione;
    std::shared_ptr<forms::Shape> m_shp_sfondo;
    std::shared_ptr<controls::PulsanteZel2001> m_pulsante_vai;

    std::weak_ptr<forms::Control> m_pulsante_collegato;
    std::weak_ptr<forms::Control> m_form_di_partenza;
    std::string m_nome_campo_testo;
    ElencoRicercaGenerica m_elenco;
    std::string m_posizione_selezionata;
};

// What an atlas does on its search button: the search of another atlas, or a hidden one,
// is unloaded first (its button released); a press while this atlas's search shows closes
// it and nothing else. Otherwise the window takes `campo`, a sorted copy of `rs`, the atlas
// and its button (shown pressed), and opens as window type 25 with the atlas's sub-type,
// owned by the atlas, centred. Waiting for the window's old opening runs the loop: answers
// whether the atlas's road may go on (the atlas still loaded, the program not ending).
Avanti ApriRicercaGenerica(forms::Form& atlante, controls::PulsanteZel2001* pulsante, std::int32_t sottotipo,
                         const std::string& campo, jet::Recordset* rs);

}  // namespace vek
