// The article document: the article a view shows, its structure (headings and media) and
// its links. It loads an extracted article file into a view, turns the text's tags into
// headings, links and media icons, colours the words of the last search, fills a
// structure tree and answers the view's link clicks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/Avanti.h"

namespace vek {

class VekTextCtrl;
class FrmFinestraMedia;
class ScansioneTag;
namespace forms {
class Form;
}
namespace lists {
class TlistZEL2001;
}
namespace richtext {
class RichTextEngine;
}

// A heading (levels 2 to 4 of the code) or a medium of the article on show.
struct ArticleStructureEntry {
    std::string Testo;
    std::int16_t Livello = 0;
    std::int32_t Posizione = 0;  // character position in the view
    std::string TipoVoce;        // "C", "S", "P" for headings, "M" for a medium
    std::string PresenzaCD;
    std::string TipoMedia;
    std::string CodiceMedia;
    std::int32_t IndiceBookmark = 0;  // the medium's index in the view's icon table
};

// A text link of the article: link number n is entry n - 1.
struct ArticleLinkEntry {
    std::int32_t Tipo = 2;
    std::string Prefisso;
    std::string Codice;
};

class CLemma {
public:
    CLemma();
    ~CLemma();

    // ---- The article held.
    std::int32_t CdDiAperturaLemma() const { return m_cd; }
    void SetCdDiAperturaLemma(std::int32_t cd) { m_cd = cd; }
    const std::string& CodiceCorrente() const { return m_codice; }
    // "L" when the code's first three digits are above 300, "PERC" for "001", else "".
    std::string PrefissoCorrente() const;
    // The owner of the wait window during loads; may be null.
    void SetFormGenitore(forms::Form* frm) { m_genitore = frm; }
    forms::Form* FormGenitore() const { return m_genitore; }

    // ---- The tables of the last parse.
    const std::vector<ArticleStructureEntry>& Struttura() const { return m_struttura; }
    std::int32_t UltimaVoceStruttura() const { return static_cast<std::int32_t>(m_struttura.size()) - 1; }
    const std::vector<ArticleLinkEntry>& Links() const { return m_links; }
    std::int32_t UltimoLink() const { return static_cast<std::int32_t>(m_links.size()) - 1; }
    std::int16_t LivelloCorrente() const { return m_livello; }

    // ---- Link queries (the argument indexes the link table, or for the media code the
    // structure table).
    std::int32_t TipoDelLink(std::int32_t TagDelLink) const;
    std::string PrefissoDelLemmaPuntato(std::int32_t TagDelLink) const;
    std::string CodiceDelLemmaPuntato(std::int32_t TagDelLink) const;
    std::string CodiceDelMediaPuntato(std::int32_t TagDelLink) const;
    // A view's link event: "M" selects the medium in the tree (when there is one); "H"
    // hands the link to the main window, which opens it a little later.
    void ClickSuLink(std::int32_t TagDelLink, const std::string& TipoLink, lists::TlistZEL2001* TlistStruttura);

    // ---- Loading.
    // Hourglass, wait window over FormGenitore, view hidden; loads and parses the file,
    // colours the search words, justifies and wraps the text and shows it from the top.
    void CaricaLemma(VekTextCtrl& VekText, const std::string& sTestoLemma, const std::string& sNomeFileLemma,
                     const std::string& sHiliteString, const std::string& sTitoloLemma, bool bMergeConFilePrecedente);
    void DoHilight(richtext::RichTextEngine& ATX_Lemma, const std::string& sHiliteString);
    void ScrollAtxToOffset(VekTextCtrl& VekText, std::int32_t NewOffset);
    std::int16_t LivelloDaCodiceLemma(const std::string& sCodiceLemma) const;
    // Loads the file into the view and interprets its tags (InterpretaTag); always true. A
    // missing file goes to the error reporter once and leaves the view and the tables
    // empty. A tag without its closing mark is shown in a plain box and ends the pass: the
    // tags before it are done, the text from it on stays as it is.
    bool ParseLemma(VekTextCtrl& VekText, const std::string& sNomeFileLemma, bool bMergeConFilePrecedente);
    // The tag pass over the text the view holds: the tables emptied, every tag replaced by
    // its heading, link or media line in one sweep. `bBarraAvanzamento` counts the "@" and
    // shows the wait window's bar. Leaves the caret at 0 and the redraw mode 0.
    void InterpretaTag(VekTextCtrl& VekText, bool bBarraAvanzamento);
    // Interprets one tag found by the scan (TagOffset2 0: none): type "1" a heading or the
    // article's own code, type "2" a link, a media line or nothing; other types stay.
    void ParseTag(VekTextCtrl& VekText, const std::string& TagFound, std::int32_t& TagOffset1,
                  std::int32_t& TagOffset2);
    // Fills the tree with the structure table; shown only with two entries or more.
    void ApriStruttura(lists::TlistZEL2001& TlistStruttura);
    // Shows medium `sCodiceMedia` (empty: the first) in `FrmFormPerMedia`, or in the
    // default media window when that is null.
    Avanti MostraMedia(VekTextCtrl& VekText, const std::string& sCodiceMedia, FrmFinestraMedia* FrmFormPerMedia);
    // Opens the default media window, owned by `frm`, when it is not loaded. `didascalia`
    // tells whether the caption is to show: always after the opening, otherwise as the
    // window's caption button stands. Answers whether the caller may go on (the opening runs
    // the loop).
    Avanti InizializzaFormMedia(forms::Form* frm, bool& didascalia);

    // ---- Tag handlers.
    bool SistemaCrLfPrimaEDopoITag(VekTextCtrl& VekText);
    bool TrovatoTagMedia(VekTextCtrl& VekText, const std::string& contenuto, const std::vector<std::string>& campi,
                         std::int32_t& TagOffset1, std::int32_t& TagOffset2);
    bool TrovatoTagFormula(VekTextCtrl& VekText, const std::string& contenuto, const std::vector<std::string>& campi,
                           std::int32_t& TagOffset1, std::int32_t& TagOffset2);
    void AddItemStuttura();
    void AzzeraVariabiliGlobaliLemmaERinizializzale();

    // ---- Links, tree and media (CLemmaLink.cpp, CLemmaMedia.cpp).
    // Replaces the two tables, as the tag pass leaves them after a load.
    void ImpostaTabelle(std::vector<ArticleStructureEntry> struttura, std::vector<ArticleLinkEntry> links);
    // What a media window walks: "" at position 0, then the code of every medium of the
    // structure table, in table order.
    std::vector<std::string> ListaDeiMedia() const;

    // Records the article held and the disc it was opened from, as a load does.
    void ImpostaLemmaCorrente(std::string codice, std::int32_t cd) {
        m_codice = std::move(codice);
        m_cd = cd;
    }

private:
    // The next stop of the scan, its offsets moved by `spostamento` (how much the edits so
    // far lengthened the text); -1 at the end, and at a tag without its closing mark, which
    // it shows.
    std::int32_t SearchATX(ScansioneTag& scansione, std::int32_t spostamento, std::string& TagFound,
                           std::int32_t& TagOffset1, std::int32_t& TagOffset2);
    void ScriviIntestazione(VekTextCtrl& VekText, const std::vector<std::string>& campi, std::int16_t livello);
    void ScriviLink(VekTextCtrl& VekText, const std::vector<std::string>& campi);

    std::string m_codice;
    std::int32_t m_cd = 0;
    std::int16_t m_livello = 0;
    forms::Form* m_genitore = nullptr;
    std::vector<ArticleStructureEntry> m_struttura;
    std::vector<ArticleLinkEntry> m_links;
};

}  // namespace vek
