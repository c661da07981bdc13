// The glossary window (environment 25): the themes that have glossary entries as a tree on
// the left, and on the right a search box, the entries of the chosen theme in the order of
// their normalised titles, and a "Vai alla voce" button. Choosing a theme lists its
// entries; typing moves the list to the first entry at or after the typed text; Enter, a
// double click or the button opens the current entry as an article. It reads the main
// database only, builds its tree at its first activation and tells the environments when
// it unloads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/Avanti.h"
#include "platform/forms/Form.h"
#include "platform/jet/Recordset.h"

namespace vek {

class FinestraZEL2001;
class SplitterZEL2001;
namespace forms {
class PictureBox;
class Shape;
class TextBox;
}  // namespace forms
namespace controls {
class PulsanteZel2001;
}
namespace lists {
class ListaZEL2001;
class TlistZEL2001;
}  // namespace lists

class FrmFinestraGlossario : public forms::Form {
public:
    FrmFinestraGlossario();
    ~FrmFinestraGlossario() override;

    // The one instance (created on first use, not loaded).
    static FrmFinestraGlossario& Instance();

    // Sets up the two lists (called at load).
    void InizializzaListe();

    // The controls; null while the window is not loaded.
    FinestraZEL2001* FinestraZEL() const { return m_finestra.lock().get(); }
    lists::TlistZEL2001* TlistZEL() const { return m_tlist.lock().get(); }
    SplitterZEL2001* SplitterZELV() const { return m_splitter_v.lock().get(); }
    SplitterZEL2001* SplitterZELH() const { return m_splitter_h.lock().get(); }
    forms::PictureBox* PicContenitoreRicercaGlossari() const { return m_pannello.lock().get(); }
    forms::TextBox* TxtSelezione() const { return m_txt.lock().get(); }
    lists::ListaZEL2001* ListaZEL() const { return m_lista.lock().get(); }
    lists::ListaZEL2001* ListaZELSpecificaLemma() const { return m_lista_specifica.lock().get(); }
    controls::PulsanteZel2001* PulsanteZel() const { return m_pulsante.lock().get(); }

    // The entry last made current in the list (empty until one is).
    const std::string& CodiceVoceCorrente() const { return m_codice_voce; }
    const std::string& PrefissoVoceCorrente() const { return m_prefisso_voce; }
    // The entries of the chosen theme: 0 before any theme listed some.
    std::int64_t NumeroVoci() const;

    // ---- The handlers, as the controls raise them (public for the tests' scripted events).
    // Lists a theme's entries and makes the first current, which shows it: the answer says
    // whether the caller may go on.
    Avanti InizializzaListaGlossario(const std::string& chiave);
    // Opens the entry chosen; answers whether the caller may go on.
    Avanti MostraLemma();
    void SplitterZELV_EseguitoSpostamento(std::int32_t NewPosX, std::int32_t NewPosY);
    void SplitterZELH_EseguitoSpostamento(std::int32_t NewPosX, std::int32_t NewPosY);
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
    // Runs a pass of the loop: the answer says whether the caller may go on.
    Avanti InizializzaTListCategorie();
    void PicContenitoreRicercaGlossari_Resize();
    void ListaZEL_vRichiestaItem(std::int32_t IndicePrimo, std::int32_t NumeroItemRichiesti,
                                 std::int32_t IndiceItemCorrentementePremuto);
    void TxtSelezione_Change();
    void TxtSelezione_KeyPress(int& KeyAscii);
    void ChiudiDatabase();

    std::weak_ptr<FinestraZEL2001> m_finestra;
    std::weak_ptr<forms::Shape> m_sfondo;
    std::weak_ptr<lists::TlistZEL2001> m_tlist;
    std::weak_ptr<SplitterZEL2001> m_splitter_v;
    std::weak_ptr<SplitterZEL2001> m_splitter_h;
    std::weak_ptr<forms::PictureBox> m_pannello;
    std::weak_ptr<forms::Shape> m_sfondo_selezione;
    std::weak_ptr<forms::TextBox> m_txt;
    std::weak_ptr<lists::ListaZEL2001> m_lista;
    std::weak_ptr<lists::ListaZEL2001> m_lista_specifica;
    std::weak_ptr<controls::PulsanteZel2001> m_pulsante;

    // The window's state outlives an unload, as the form's own variables do.
    std::unique_ptr<jet::Recordset> m_rs_glossario;
    std::string m_codice_voce;
    std::string m_prefisso_voce;
    bool m_gia_attivata = false;
    bool m_splitter_spostato = false;
    bool m_mostra_specifica_lemma = false;
};

}  // namespace vek
