// The structure window ("Struttura"): a small floating window listing the elements of an
// article or of an atlas as a tree, which turns the reader's choice into its owner's own
// move to that element. Its mode follows only from its frame's window type and sub-type
// (5/5 the article window; 6/10 geographic atlas, 6/11 historical atlas with its " Menu "
// of four views, 6/12 thematic maps, 6/13 human-body atlas without buttons), read at each
// event. The owners fill the tree; the window never creates or destroys the owner's
// button it is linked to, it only changes that button's state.
//
// Two instances: the default one beside the article window, and gFrmStrutturaAtlanti
// shared by the atlases.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/Avanti.h"
#include "platform/forms/Form.h"

namespace vek {

class FinestraZEL2001;
namespace controls {
class PulsanteZel2001;
}
namespace forms {
class Frame;
}
namespace lists {
class ListaZEL2001;
class TlistZEL2001;
}

class FrmFinestraStruttura : public forms::Form {
public:
    FrmFinestraStruttura();

    // The default instance: the structure window beside the article.
    static FrmFinestraStruttura& Instance();

    // The controls; null while the window is not loaded (they go with it).
    FinestraZEL2001* FinestraZEL() const { return m_finestra.lock().get(); }
    lists::TlistZEL2001* TlistZEL() const { return m_tlist.lock().get(); }
    controls::PulsanteZel2001* PulsanteZelVaiA() const { return m_vai.lock().get(); }
    controls::PulsanteZel2001* PulsanteZelPerAtlanteStorico() const { return m_viste.lock().get(); }
    forms::Frame* FraSfondoLista() const { return m_sfondo_lista.lock().get(); }
    lists::ListaZEL2001* ListaZEL() const { return m_lista.lock().get(); }

    // The owner's button that opened the window (held weakly, not owned), or null. Writing
    // one in state 0 shows it pressed (other states are left); then, with or without a
    // button, the two buttons are configured for the current sub-type and the window is
    // laid out. Owners write it after the window manager has opened the window.
    controls::PulsanteZel2001* PulsanteCollegato() const;
    void SetPulsanteCollegato(controls::PulsanteZel2001* button);

    // Exactly what a press of "Vai all'elemento selezionato" does. The opening runs the loop:
    // false when the program's end began meanwhile.
    Avanti PremutoPulsanteVaiA();

protected:
    void Design() override;
    void Wire() override;

private:
    std::int32_t TipoFinestra() const;
    std::int32_t SottoTipoFinestra() const;

    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Resize();
    void Form_QueryUnload();
    void Form_Unload();
    void InizializzaPulsantePerAtlanteStorico();
    // Opens what the chosen item leads to; answers whether the caller may go on.
    Avanti AmbienteVaiA(double numero, const std::string& stringa, const std::string& testo);
    // An article's item: a place in the text, or its medium marked there, whose link then runs
    // in the article; answers whether the caller may go on.
    Avanti EseguiAzioneArticolo(double numero, const std::string& stringa, const std::string& testo);
    void TlistZEL_SelezioneSuClickSingolo(double numero, const std::string& stringa, const std::string& testo);
    void PulsanteZelVaiA_Click();
    void PulsanteZelPerAtlanteStorico_Click();
    void RiempiListaConElencoSelezioniPerAtlanteStorico();
    void ListaZEL_SelezioneItem(const std::string& codice);

    std::weak_ptr<FinestraZEL2001> m_finestra;
    std::weak_ptr<lists::TlistZEL2001> m_tlist;
    std::weak_ptr<controls::PulsanteZel2001> m_vai;
    std::weak_ptr<controls::PulsanteZel2001> m_viste;
    std::weak_ptr<forms::Frame> m_sfondo_lista;
    std::weak_ptr<lists::ListaZEL2001> m_lista;
    std::weak_ptr<forms::Control> m_pulsante_collegato;
};

}  // namespace vek
