// The article window (environments 1 and 3, the human-body atlas's text, the thematic
// paths' article pane): the article's text beside its structure tree, a drag bar between
// them and a Link button in the title bar, all inside the standard window frame. It owns
// the article document, routes the panes' events to it, lays the panes out, runs the
// title-bar buttons (copy, print, maximise, close) and carries out the window's steps of
// loading an article.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "articles/CLemma.h"
#include "platform/forms/Form.h"

namespace vek {

class FinestraZEL2001;
class SplitterZEL2001;
class VekTextCtrl;
namespace controls {
class PulsanteZel2001;
}
namespace lists {
class TlistZEL2001;
}

class FrmFinestraLemma2002 : public forms::Form {
public:
    FrmFinestraLemma2002();

    // The one shared instance (created on first use, not loaded). The thematic paths
    // window makes an instance of its own with std::make_shared.
    static FrmFinestraLemma2002& Instance();

    // The article the window holds: made at load, dropped at unload (an empty document
    // answers while the window is not loaded).
    CLemma& DatiLemmaCorrente();

    // The panes; null while the window is not loaded.
    FinestraZEL2001* FinestraZEL() const { return m_finestra.lock().get(); }
    VekTextCtrl* VekText() const { return m_vek_text.lock().get(); }
    lists::TlistZEL2001* TlistZEL() const { return m_tlist.lock().get(); }
    SplitterZEL2001* SplitterZELV() const { return m_splitter.lock().get(); }
    controls::PulsanteZel2001* PulsanteLink() const { return m_pulsante_link.lock().get(); }

    // The layout pass (both names run it).
    void Ridisegna();
    void ForzaResize();

    // A button of another window standing for this one while it is open: shown pressed
    // from now on (when it was in its normal state) and released when the window unloads.
    void SetPulsanteCollegato(controls::PulsanteZel2001* pulsante);
    controls::PulsanteZel2001* PulsanteCollegato() const { return m_pulsante_collegato.lock().get(); }

    // The heading groups of the requested code. Kept, never acted on: an article is shown
    // from its beginning.
    void SetTargetCapitolo(const std::string& v) { m_target_capitolo = v; }
    void SetTargetSottoCapitolo(const std::string& v) { m_target_sottocapitolo = v; }
    void SetTargetParagrafo(const std::string& v) { m_target_paragrafo = v; }
    const std::string& TargetCapitolo() const { return m_target_capitolo; }
    const std::string& TargetSottoCapitolo() const { return m_target_sottocapitolo; }
    const std::string& TargetParagrafo() const { return m_target_paragrafo; }

    // Loads an extracted article into the window and shows it (the paths' instance stays
    // inside its pane). Every call loads again. The article's first medium is read while it
    // loads, which runs the loop: false when the caller's road must end (the window closed
    // meanwhile), and then nothing more of the window is touched.
    Avanti CaricaLemma(forms::Form* FrmGenitore, const std::string& sTestoLemma, const std::string& sNomeFileLemma,
                       const std::string& sHiliteString, const std::string& sTitoloLemma);
    // Scrolls the text so that character offset `NewOffset` comes to the top.
    void ScrollAtxToOffset(std::int32_t NewOffset);
    // Colours the words of `sHiliteString` in the text shown; empty colours nothing.
    void DoHilight(const std::string& sHiliteString);
    // Shows a medium of the article (empty: the first) in the media window (the paths
    // window's own one for the paths' instance). The read runs the loop: the answer says
    // whether the caller may go on (this article still there).
    Avanti MostraMedia(const std::string& sCodiceMedia);
    // The article brought up again as it stands (not loaded anew): when its media window is
    // not showing one of the article's media (another road has shown a medium there since,
    // or the window has gone), the article's first medium comes back, as its opening shows
    // it; the text stays where the reader left it. A media window the reader closed on one
    // of the article's media stays closed. Answers as MostraMedia.
    Avanti RiprendiMedia();

    // ---- The handlers, as the panes raise them (public for the tests' scripted events).
    void FinestraZEL_ClickPulsante(std::int16_t Index);
    void VekText_ClickSuLink(std::int32_t TagDelLink, const std::string& TipoLink);
    void VekText_DoppioClick(const std::string& TestoSelezionato);
    void TlistZEL_SelezioneSuClickSingolo(double ItemDataNumerico, const std::string& ItemDataStringa);
    void SplitterZELV_EseguitoSpostamento(std::int32_t NewPosX, std::int32_t NewPosY);
    void PulsanteLink_Click();

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void Form_Resize();
    void Form_Deactivate();
    void Form_Unload();
    void CopiaTesto();
    Avanti StampaTesto();
    Avanti IngrandisciNeiPercorsi();
    void AssicuraCaricata();
    // The media window the article's media show in; null for the shared one.
    FrmFinestraMedia* FinestraPerIMedia();
    std::int32_t SottoTipo() const;

    std::unique_ptr<CLemma> m_lemma;
    std::weak_ptr<FinestraZEL2001> m_finestra;
    std::weak_ptr<VekTextCtrl> m_vek_text;
    std::weak_ptr<lists::TlistZEL2001> m_tlist;
    std::weak_ptr<SplitterZEL2001> m_splitter;
    std::weak_ptr<controls::PulsanteZel2001> m_pulsante_link;
    std::weak_ptr<controls::PulsanteZel2001> m_pulsante_collegato;
    std::string m_target_capitolo;
    std::string m_target_sottocapitolo;
    std::string m_target_paragrafo;
};

}  // namespace vek
