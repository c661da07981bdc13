// The dictionary window (environment 24): the Italian dictionary and the dictionary of
// synonyms and antonyms, one at a time, chosen by two buttons in the title bar. A search
// box above the list of headwords moves the list, at every change, to the first entry at
// or after the typed text; the current entry's text shows in the pane under the list, and
// a double click on a word of that text looks the word up in the same dictionary.
//
// The window reads "0_Dizion.mdb" (opened at its first activation, closed when it
// unloads) and never writes to it. The list runs in virtual mode: the window keeps only the
// number of entries and reads, for each request, the rows the list shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/Form.h"
#include "windows/ListaETesto.h"

namespace vek {

// The frame, the list, the drag bar, the text pane, the text box and the table come with
// the shared list-and-text piece.
namespace controls {
class ToolbarZel2001;
}
namespace forms {
class Shape;
}

class FrmFinestraDizionario : public forms::Form {
public:
    FrmFinestraDizionario();
    ~FrmFinestraDizionario() override;

    // The one instance (created on first use, not loaded).
    static FrmFinestraDizionario& Instance();

    // The controls; null while the window is not loaded.
    FinestraZEL2001* FinestraZEL() const { return m_finestra.lock().get(); }
    controls::ToolbarZel2001* ToolbarZelTipoLista() const { return m_toolbar.lock().get(); }
    forms::Shape* ShpSfondoSelezione() const { return m_sfondo.lock().get(); }
    forms::TextBox* TxtSelezione() const { return m_casella.lock().get(); }
    lists::ListaZEL2001* ListaZEL() const { return m_lista.lock().get(); }
    SplitterZEL2001* SplitterZEL() const { return m_splitter.lock().get(); }
    VekTextCtrl* VekTextDida() const { return m_testo.lock().get(); }

    // What the window holds: which dictionary is open, the open table (null before the
    // first activation and after a failed open) and the body of the current entry.
    bool bSinonimi() const { return m_sinonimi; }
    jet::Recordset* rsDizionario() const { return m_tabella.Righe(); }
    const std::string& sCorpoVoceCorrente() const { return m_corpo_corrente; }

    // ---- The handlers, as the controls raise them (public for the tests' scripted events).
    void ListaZEL_vRichiestaItem(std::int32_t IndicePrimo, std::int32_t NumeroItemRichiesti,
                                 std::int32_t IndiceItemCorrentementePremuto);
    void ListaZEL_SelezioneItem(std::int32_t Index);
    // Positions the list on the typed text, making its row current, which shows it: the
    // answer says whether the caller may go on.
    Avanti TxtSelezione_Change();
    void TxtSelezione_KeyPress(int& KeyAscii);
    void VekTextDida_DoppioClick(const std::string& TestoSelezionato);
    void ToolbarZelTipoLista_ButtonClick(int Index);
    void SplitterZEL_EseguitoSpostamento(std::int32_t NewPosX, std::int32_t NewPosY);
    void FinestraZEL_ClickPulsante(std::int16_t Index);

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Resize();
    void Form_Unload();
    void InizializzaToolbar();
    // Opens the dictionary's table in the list, showing its first entry: the answer says
    // whether the caller may go on.
    Avanti InizializzaListaDizionario();
    void MostraIlTesto();
    void ChiudiDatabase();

    std::weak_ptr<FinestraZEL2001> m_finestra;
    std::weak_ptr<controls::ToolbarZel2001> m_toolbar;
    std::weak_ptr<forms::Shape> m_sfondo;
    std::weak_ptr<forms::TextBox> m_casella;
    std::weak_ptr<lists::ListaZEL2001> m_lista;
    std::weak_ptr<SplitterZEL2001> m_splitter;
    std::weak_ptr<VekTextCtrl> m_testo;

    bool m_sinonimi = false;
    TabellaDellaLista m_tabella;
    std::string m_corpo_corrente;
    bool m_gia_attivata = false;
};

}  // namespace vek
