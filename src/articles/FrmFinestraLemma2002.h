// The article window (environments 1 and 3, the human-body atlas's text, the thematic
// paths' article pane): the article's text, its structure tree and the loader's window
// steps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "articles/CLemma.h"
#include "shell/ModAmbientiFinestre.h"

namespace vek {

class VekTextCtrl;
namespace lists {
class TlistZEL2001;
}

class FrmFinestraLemma2002 : public FinestraAmbienteDaCompletare {
public:
    FrmFinestraLemma2002();

    // The one shared instance (created on first use, not loaded).
    static FrmFinestraLemma2002& Instance();

    // The article the window holds.
    CLemma& DatiLemmaCorrente() { return m_lemma; }
    // The text view and the structure tree; null while the window is not loaded.
    VekTextCtrl* VekText() const { return m_vek_text.lock().get(); }
    lists::TlistZEL2001* TlistZEL() const { return m_tlist.lock().get(); }

    void SetTargetCapitolo(const std::string&) {}
    void SetTargetSottoCapitolo(const std::string&) {}
    void SetTargetParagrafo(const std::string&) {}
    // Loads an extracted article into the window and shows it.
    void CaricaLemma(forms::Form* FrmGenitore, const std::string& sTestoLemma, const std::string& sNomeFileLemma,
                     const std::string& sHiliteString, const std::string& sTitoloLemma);
    // Scrolls the text so that character offset `NewOffset` comes to the top.
    void ScrollAtxToOffset(std::int32_t NewOffset);
    // Highlights the words of `testo` in the article shown.
    void DoHilight(const std::string& testo) { m_hilight = testo; }
    const std::string& UltimoHilight() const { return m_hilight; }
    // Shows a medium of the article (empty: the first) in the media window.
    void MostraMedia(const std::string& sCodiceMedia);

protected:
    void Design() override;

private:
    CLemma m_lemma;
    std::string m_hilight;
    std::weak_ptr<VekTextCtrl> m_vek_text;
    std::weak_ptr<lists::TlistZEL2001> m_tlist;
};

// Loads the article (prefix, code) into `finestra`, owned by `proprietaria`, and shows it.
// An article of prefix "L" is recorded in the history. Raises the not-yet-available error
// while the article store is not there.
void Lemma_VaiAlLemma(FrmFinestraLemma2002& finestra, const std::string& prefisso, const std::string& codice,
                      forms::Form* proprietaria, bool flag);

}  // namespace vek
