// The thematic paths window (environment 26): on the left the paths the current disc holds,
// above a pane with the window's own media window; on the right the chosen path's text in
// the window's own article window. Both embedded windows lie in picture boxes of this window
// (PicSfondoMedia and PicSfondoTesti) and take themselves out and back with a button of
// their own title bars. A Link button in the title bar lists the objects related to the
// chosen path.
//
// The list is filled once, after the first activation, from the code the environment opener
// stores right after showing the window; a code given to the open window later selects that
// path when it is listed and changes nothing otherwise. A disc change closes the window.
// Its unload tells the environments it is going.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Avanti.h"
#include "platform/forms/Form.h"
#include "shell/EsitoApertura.h"
#include "timeline/PercorsiElenco.h"

namespace vek {

class CLemma;
class FinestraZEL2001;
class FrmFinestraLemma2002;
class FrmFinestraMedia;
class SplitterZEL2001;
namespace controls {
class PulsanteZel2001;
}
namespace lists {
class ListaZEL2001;
}
namespace forms {
class PictureBox;
class Shape;
}  // namespace forms
namespace jet {
class Recordset;
}

class FrmFinestraPercorsi : public forms::Form {
public:
    FrmFinestraPercorsi();
    ~FrmFinestraPercorsi() override;

    // The one instance (created on first use, not loaded).
    static FrmFinestraPercorsi& Instance();

    // ---- Controls; null while the window is not loaded.
    FinestraZEL2001* FinestraZEL() const { return m_finestra.lock().get(); }
    controls::PulsanteZel2001* PulsanteLink() const { return m_link.lock().get(); }
    forms::PictureBox* PicSfondoTesti() const { return m_sfondo_testi.lock().get(); }
    SplitterZEL2001* SplitterZELH() const { return m_splitter_h.lock().get(); }
    forms::PictureBox* PicContenitoreRicercaPercorsi() const { return m_contenitore.lock().get(); }
    // The box that holds the window's own media window while it is docked.
    forms::PictureBox* PicSfondoMedia() const { return m_sfondo_media.lock().get(); }
    lists::ListaZEL2001* ListaZEL() const { return m_lista.lock().get(); }
    SplitterZEL2001* SplitterZELV() const { return m_splitter_v.lock().get(); }
    forms::Shape* ShpSfondo() const { return m_sfondo.lock().get(); }

    // The path to select. A leading "PERC" is dropped. Before the list is filled the code
    // is kept for the fill; once it is, a listed path is selected (its text loaded, the
    // Link button set) and any other code changes nothing. Loading a path's text runs the
    // loop: the answer says whether the caller may go on.
    Avanti SetCodicePercorso(const std::string& codice);
    // The current path code: the one given, then the one of every selection.
    const std::string& CodicePercorso() const { return m_codice_percorso; }

    // After a disc change: the window queues itself for unloading.
    void CambioCD();
    // Sets up the list control: the main window's icon strip, 17-pixel cells, the disc's
    // colours.
    void InizializzaListeeMedia();

    // Makes the window's own media window (window type 7, sub-type 21) when there is none and
    // opens it, hidden, when it is not loaded: done at load. Answers whether the caller may go
    // on (the opening runs the loop).
    Avanti ApriFrmSottoFinestraMedia();
    // The window's own media window; null before it is made and after the window has begun
    // to close.
    FrmFinestraMedia* FrmSottoFinestraMedia() const { return m_media.get(); }
    // The window's own article window (window type 2, sub-type 21); null when there is none.
    FrmFinestraLemma2002* FinestraLemmaIncorporata() const { return m_lemma.get(); }

    // The paths listed, in list order (empty until the list is filled).
    const std::vector<VocePercorso>& Percorsi() const { return m_voci; }

    // ---- The handlers, as the controls raise them (public for the tests' scripted events).
    void ListaZEL_SelezioneItem(const std::string& CDCollegati);
    void PulsanteLink_Click();
    void SplitterZELH_EseguitoSpostamento(std::int32_t NewPosX, std::int32_t NewPosY);
    void SplitterZELV_EseguitoSpostamento(std::int32_t NewPosX, std::int32_t NewPosY);
    void FinestraZEL_ClickPulsante(std::int16_t Index);

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Resize();
    void Form_QueryUnload();
    void Form_Unload();
    void PicContenitoreRicercaPercorsi_Resize();
    void PicSfondoMedia_Resize();
    void PicSfondoTesti_Resize();
    // The first fill, when it is still due.
    // The fill and its path's selection, which loads the path: the answers say whether the
    // caller may go on.
    Avanti RiempiListaAttesa();
    Avanti InizializzaListaPercorsi(const std::string& codice);
    // Makes the row current as a double click would, which loads its path: the answer says
    // whether the caller may go on.
    Avanti SelezionaRiga(std::int32_t riga);
    EsitoApertura MostraLemma(const std::string& codice);
    void ChiudiDatabase();

    std::weak_ptr<FinestraZEL2001> m_finestra;
    std::weak_ptr<controls::PulsanteZel2001> m_link;
    std::weak_ptr<forms::PictureBox> m_sfondo_testi;
    std::weak_ptr<SplitterZEL2001> m_splitter_h;
    std::weak_ptr<forms::PictureBox> m_contenitore;
    std::weak_ptr<forms::PictureBox> m_sfondo_media;
    std::weak_ptr<lists::ListaZEL2001> m_lista;
    std::weak_ptr<SplitterZEL2001> m_splitter_v;
    std::weak_ptr<forms::Shape> m_sfondo;

    std::shared_ptr<FrmFinestraMedia> m_media;
    std::shared_ptr<FrmFinestraLemma2002> m_lemma;
    std::unique_ptr<CLemma> m_clemma;
    std::unique_ptr<jet::Recordset> m_rs;

    std::string m_codice_percorso;
    std::vector<VocePercorso> m_voci;
    bool m_prima_attivazione = false;
    bool m_riempimento_atteso = false;
    bool m_lista_riempita = false;
    bool m_splitter_v_spostato = false;
};

}  // namespace vek
