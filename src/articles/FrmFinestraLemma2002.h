// The article window (environments 1 and 3) and the loader that shows an article in it.
// The article's text, headings and links come with the article store; until then the
// window keeps which article it was given.
#pragma once

#include <string>

#include "articles/CLemma.h"
#include "shell/ModAmbientiFinestre.h"

namespace vek {

class FrmFinestraLemma2002 : public FinestraAmbienteDaCompletare {
public:
    FrmFinestraLemma2002();

    // The one instance (created on first use, not loaded).
    static FrmFinestraLemma2002& Instance();

    // The article the window holds.
    CLemma& DatiLemmaCorrente() { return m_lemma; }
    // Highlights the words of `testo` in the article shown.
    void DoHilight(const std::string& testo) { m_hilight = testo; }
    const std::string& UltimoHilight() const { return m_hilight; }

protected:
    void Design() override;

private:
    CLemma m_lemma;
    std::string m_hilight;
};

// Loads the article (prefix, code) into `finestra`, owned by `proprietaria`, and shows it.
// An article of prefix "L" is recorded in the history. Raises the not-yet-available error
// while the article store is not there.
void Lemma_VaiAlLemma(FrmFinestraLemma2002& finestra, const std::string& prefisso, const std::string& codice,
                      forms::Form* proprietaria, bool flag);

}  // namespace vek
