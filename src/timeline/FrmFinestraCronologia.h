// The chronology window (environment 27): every dated event of "0_Cronol.mdb" in one long
// list, one event a row ("<year>: <text>"), the selected event's whole text in the pane
// under the list, and a small panel, opened from " Cerca data " in the title bar, that
// jumps to the events of a year before or after Christ. A double click on a word of the
// text pane searches the whole work for it.
//
// The window opens the database at its first activation and closes it when it unloads,
// and never writes to it. The list runs in virtual mode: the window reads, for each
// request, the rows the list shows. Its unload tells the environments it is going.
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
class PulsanteZel2001;
class ToolbarZel2001;
}  // namespace controls
namespace forms {
class Label;
class PictureBox;
class Shape;
}  // namespace forms

class FrmFinestraCronologia : public forms::Form {
public:
    FrmFinestraCronologia();
    ~FrmFinestraCronologia() override;

    // The one instance (created on first use, not loaded).
    static FrmFinestraCronologia& Instance();

    // The controls; null while the window is not loaded.
    FinestraZEL2001* FinestraZEL() const { return m_finestra.lock().get(); }
    forms::Shape* ShpSfondo() const { return m_sfondo.lock().get(); }
    lists::ListaZEL2001* ListaZEL() const { return m_lista.lock().get(); }
    SplitterZEL2001* SplitterZEL() const { return m_splitter.lock().get(); }
    VekTextCtrl* VekTextDida() const { return m_testo.lock().get(); }
    controls::PulsanteZel2001* PulsanteZelPerRicerca() const { return m_pulsante_ricerca.lock().get(); }
    forms::PictureBox* PicSfondoSelezioni() const { return m_pannello.lock().get(); }
    forms::TextBox* TxtData() const { return m_data.lock().get(); }
    controls::ToolbarZel2001* ToolbarZelACDC() const { return m_acdc.lock().get(); }
    controls::PulsanteZel2001* PulsanteZelAvvia() const { return m_avvia.lock().get(); }

    // The open events table (null before the first activation and after a failed open).
    jet::Recordset* mRsCronologia() const { return m_tabella.Righe(); }

    // ---- The handlers, as the controls raise them (public for the tests' scripted events).
    void ListaZEL_vRichiestaItem(std::int32_t IndicePrimo, std::int32_t NumeroItemRichiesti,
                                 std::int32_t IndiceItemCorrentementePremuto);
    void ListaZEL_SelezioneItem(const std::string& testo);
    void VekTextDida_DoppioClick(const std::string& TestoSelezionato);
    void SplitterZEL_EseguitoSpostamento(std::int32_t NewPosX, std::int32_t NewPosY);
    void PulsanteZelPerRicerca_Click();
    void PicSfondoSelezioni_Resize();
    void TxtData_KeyPress(int& KeyAscii);
    // Positions the list on the year typed, making its row current, which shows it: the
    // answer says whether the caller may go on.
    Avanti PulsanteZelAvvia_Click();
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
    void InizializzaControlli(bool prima_volta);
    // Opens the events' table in the list, showing its first event: the answer says whether
    // the caller may go on.
    Avanti InizializzaListaCronologia();
    void ChiudiDatabase();

    std::weak_ptr<FinestraZEL2001> m_finestra;
    std::weak_ptr<forms::Shape> m_sfondo;
    std::weak_ptr<lists::ListaZEL2001> m_lista;
    std::weak_ptr<SplitterZEL2001> m_splitter;
    std::weak_ptr<VekTextCtrl> m_testo;
    std::weak_ptr<controls::PulsanteZel2001> m_pulsante_ricerca;
    std::weak_ptr<forms::PictureBox> m_pannello;
    std::weak_ptr<forms::Label> m_etichetta;
    std::weak_ptr<forms::TextBox> m_data;
    std::weak_ptr<controls::ToolbarZel2001> m_acdc;
    std::weak_ptr<controls::PulsanteZel2001> m_avvia;

    TabellaDellaLista m_tabella;
    bool m_apertura_tentata = false;
};

}  // namespace vek
