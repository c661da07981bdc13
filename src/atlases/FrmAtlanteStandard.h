// The page window of the object atlases (music, art, poetry, theatre): a tree of pages on
// the left, the page's text on the right, its media below the tree and a page toolbar on
// the frame, inside the atlases' background window. One window serves one atlas for its
// whole life; the frame's sub-type (15 to 18) chooses it. Its state outlives unloading.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "articles/CLemma.h"
#include "common/Avanti.h"
#include "common/FailureProtocol.h"
#include "platform/forms/Form.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "shell/ModHistoryZEL.h"

namespace vek {

class FinestraZEL2001;
class FrmFinestraMedia;
class SplitterZEL2001;
class VekTextCtrl;
namespace controls {
class PulsanteZel2001;
class ToolbarZel2001;
}  // namespace controls
namespace forms {
class PictureBox;
class Shape;
}  // namespace forms
namespace lists {
class TlistZEL2001;
}

// Which text of a page goes into the text pane: the first, shown with the page, or another
// one a text button of the page shown asks for. They differ only when the reader keeps the
// disc that lacks the text.
enum class TestoDiPagina { Primo, Altro };

// What showing a page answers: whether the atlas has the page, and whether the caller may go
// on after the loop the display ran.
enum class [[nodiscard]] EsitoPagina {
    Mostrata,    // the page is on show
    NonTrovata,  // the atlas has no such page (or was not loaded): nothing but the bars changed
    Interrotta,  // the loop closed the atlas or began the program's end: the caller returns at once
};

class FrmAtlanteStandard : public forms::Form {
public:
    FrmAtlanteStandard();

    // The one instance (created on first use, not loaded).
    static FrmAtlanteStandard& Instance();

    // ---- Public members.
    // The title of page `codice` (with or without the atlas prefix); Null (nullopt) when
    // its row holds none; "Descrizione non trovata" when the atlas has no such page. Leaves
    // the page recordset on the row found.
    std::optional<std::string> DescrizioneDaCodice(const std::string& codice);
    // Shows the page a caller hands in ("AMUS0012", "12", "0012"), building the window
    // first when it was not built yet. A code that is no number once the atlas prefix is
    // gone is reported under this name. Showing the page runs the loop: the answer says
    // whether the caller may go on (the atlas still there).
    Avanti SetCodiceAtlanteAttuale(const std::string& codice);
    // The current page, without the atlas prefix; empty until the first choice.
    const std::string& CodiceAtlanteAttuale() const { return m_codice_atlante_attuale; }
    // Moves to page `lCodice`, recording a history step. Showing the page runs the loop: the
    // answer says whether the caller may go on. Called by name too, answering a Boolean.
    Avanti VaiAlCodice(std::int32_t lCodice);

    // ---- Operations the window's parts share.
    // Shows page `codice`; a number without a page changes only the vertical bar and the
    // Link button. Does not change CodiceAtlanteAttuale.
    EsitoPagina MostraRecordDiCodice(std::int32_t codice);
    // Records a history step naming page `codice` (any form): the atlas prefix, the code in
    // four digits and the page's title, so that back, forward and replay reopen it. A code
    // of no page records nothing.
    void SalvaCodiceInHistory(const std::string& codice);
    // The code without a leading atlas prefix ("AART", "AMUS", "APOE", "ATEA").
    static std::string CodiceOggettoAtlanteEffettivo(const std::string& codice);
    // Puts the article (prefisso, codice) into the text pane, showing the pane when it was
    // found and hiding it otherwise. When the reader keeps a disc that lacks it, a page's
    // first text leaves the pane shown and empty, and another text of the page leaves the
    // pane with the text it had. The disc question and the load run the loop: the answer
    // says whether the caller may go on (the atlas still there).
    Avanti MostraTestoDiPagina(const std::string& prefisso, const std::string& codice,
                               TestoDiPagina quale = TestoDiPagina::Primo);

    // Next while the window is loaded; Exit once a page display has closed it (the disc
    // change a page's text asks for closes the atlas when the user agrees).
    Flow AncoraAperta() const;

    // ---- State.
    const std::string& PrefissoAtlanteCorrente() const { return m_prefisso_atlante_corrente; }
    bool PrimaAttivazione() const { return m_prima_attivazione; }
    CLemma* LemmaAtlante() const { return m_lemma.get(); }
    FrmFinestraMedia* FinestraMediaAtlante() const { return m_finestra_media.get(); }
    jet::Database* DbAtlante() const { return m_db.get(); }
    jet::Recordset* RsStrutturaPerLivello() const { return m_rs_livello.get(); }
    jet::Recordset* RsStrutturaPerTitolo() const { return m_rs_titolo.get(); }
    jet::Recordset* RsOggettiCollegati() const { return m_rs_oggetti.get(); }

    // ---- Controls; null while the window is not loaded.
    FinestraZEL2001* FinestraZEL() const { return m_finestra.lock().get(); }
    lists::TlistZEL2001* TlistZEL() const { return m_tlist.lock().get(); }
    VekTextCtrl* VekText() const { return m_vek_text.lock().get(); }
    controls::ToolbarZel2001* ToolbarZel() const { return m_toolbar.lock().get(); }
    controls::PulsanteZel2001* PulsanteLink() const { return m_pulsante_link.lock().get(); }
    forms::PictureBox* PicSfondoMedia() const { return m_pic_sfondo_media.lock().get(); }
    SplitterZEL2001* SplitterZELH() const { return m_splitter_h.lock().get(); }
    SplitterZEL2001* SplitterZELV() const { return m_splitter_v.lock().get(); }
    forms::PictureBox* PicContenitoreRicercaPercorsi() const { return m_pic_contenitore.lock().get(); }
    forms::Shape* ShpSfondo() const { return m_shp_sfondo.lock().get(); }
    forms::PictureBox* PicVarie() const { return m_pic_varie.lock().get(); }

    // ---- Handlers, as the controls raise them (public for the tests' scripted events).
    void TlistZEL_SelezioneSuClickSingolo(double ItemDataNumerico);
    void VekText_ClickSuLink(std::int32_t TagDelLink, const std::string& TipoLink);
    void VekText_DoppioClick(const std::string& TestoSelezionato);
    void PulsanteLink_Click();

    // --- called by the background window ---

    // --- toolbar, media and layout ---
    // Wires the frame, the splitter bars, the page toolbar and the resize (called by Wire).
    void CollegaBarraELayout();
    // Builds the page toolbar from the atlas's toolbar row: a drawn caption button for each
    // caption, object buttons first.
    void InizializzaToolbar();
    // Puts the toolbar just left of the frame's title-bar buttons and the Link button just
    // left of the toolbar.
    void RiposizionaToolbar();
    // Binds the page toolbar to the page row `riga` stands on, enabling the buttons it
    // binds and disabling the others (and every text button when it binds one text only).
    void LegaPulsantiAllaPagina(const jet::Recordset& riga);
    // Shows the media of page `codice` ("0000" form) in the media panel, or hides the panel
    // and stops what it played when the page has none.
    Avanti MostraMedia(const std::string& codice);
    // Gives each page-toolbar button its place in the page's media list, parallel codes
    // and prefixes, which may grow by the media the buttons name.
    void associaPulsanteAarrayMedia(std::vector<std::string>& codici, std::vector<std::string>& prefissi);
    void InizializzaSfondo();
    void PosizionaSplitterVerticale();
    // The handlers, as the controls raise them.
    void ToolbarZel_ButtonClick(int Index);
    void Form_Resize();
    void PicContenitoreRicercaPercorsi_Resize();
    void PicSfondoMedia_Resize();
    void SplitterZELH_EseguitoSpostamento(std::int32_t NewPosX, std::int32_t NewPosY);
    void SplitterZELV_EseguitoSpostamento(std::int32_t NewPosX, std::int32_t NewPosY);
    void FinestraZEL_ClickPulsante(std::int16_t& Index);
    void FinestraZEL_MassimizzaFinestra();
    void FinestraZEL_NormalizzaFinestra();
    void FinestraZEL_ForzaResize();

    // One element per page-toolbar button, from 1 (element 0 unused): the buttons' field
    // stems and, for the page on show, their bound prefix, code and media-list place (-1
    // none yet).
    std::vector<std::string>& CampiPulsanti() { return m_campi_pulsanti; }
    std::vector<std::string>& PrefissiPulsanti() { return m_prefissi_pulsanti; }
    std::vector<std::string>& CodiciPulsanti() { return m_codici_pulsanti; }
    std::vector<std::int32_t>& IndiciMediaPulsanti() { return m_indici_media_pulsanti; }
    // Set by a drop of the vertical bar for the one layout that follows.
    bool SplitterVerticaleSpostato() const { return m_splitter_verticale_spostato; }
    void SetSplitterVerticaleSpostato(bool v) { m_splitter_verticale_spostato = v; }

private:
    std::vector<std::string> m_campi_pulsanti{std::string()};
    std::vector<std::string> m_prefissi_pulsanti{std::string()};
    std::vector<std::string> m_codici_pulsanti{std::string()};
    std::vector<std::int32_t> m_indici_media_pulsanti{-1};
    bool m_splitter_verticale_spostato = false;
    // Set while the window layout moves the panes, so the column box's own resize does
    // not lay the column out a second time.
    bool m_in_layout = false;

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void Form_Activate();
    // What an activation does; the first one runs the loop: false on a stop.
    Avanti Attiva();
    void Form_QueryUnload();
    void Form_Unload();
    // Fills the tree and chooses its first page, whose display runs the loop: the answer says
    // whether the caller may go on.
    Avanti LeggiStrutturaAtlante();
    void ChiudiDatabase();
    std::int32_t SottoTipo() const;

    std::unique_ptr<CLemma> m_lemma;
    std::shared_ptr<FrmFinestraMedia> m_finestra_media;
    std::unique_ptr<jet::Database> m_db;
    std::unique_ptr<jet::Recordset> m_rs_livello;
    std::unique_ptr<jet::Recordset> m_rs_titolo;
    std::unique_ptr<jet::Recordset> m_rs_oggetti;
    std::string m_prefisso_atlante_corrente;
    std::string m_codice_atlante_attuale;
    bool m_prima_attivazione = false;
    // The step the first activation recorded for the atlas's first page, withdrawn when a
    // caller's code follows at once.
    std::optional<std::pair<std::int16_t, VoceHistory>> m_passo_prima_pagina;
    // The page the first activation showed, while it is still on the screen as shown.
    std::optional<std::int32_t> m_pagina_prima_attivazione;
    bool m_in_prima_attivazione = false;

    std::weak_ptr<FinestraZEL2001> m_finestra;
    std::weak_ptr<lists::TlistZEL2001> m_tlist;
    std::weak_ptr<VekTextCtrl> m_vek_text;
    std::weak_ptr<controls::ToolbarZel2001> m_toolbar;
    std::weak_ptr<controls::PulsanteZel2001> m_pulsante_link;
    std::weak_ptr<forms::PictureBox> m_pic_sfondo_media;
    std::weak_ptr<SplitterZEL2001> m_splitter_h;
    std::weak_ptr<SplitterZEL2001> m_splitter_v;
    std::weak_ptr<forms::PictureBox> m_pic_contenitore;
    std::weak_ptr<forms::Shape> m_shp_sfondo;
    std::weak_ptr<forms::PictureBox> m_pic_varie;
};

}  // namespace vek
