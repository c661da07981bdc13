// The article module: extraction of an article from the disc's library, opening an
// article in a window or a caller's view, and the rich-text helpers shared by the
// program's text panes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shell/EsitoApertura.h"

namespace vek {

class CLemma;
class FrmFinestraLemma2002;
class VekTextCtrl;
namespace forms {
class Form;
}
namespace richtext {
class RichTextEngine;
}

// ---- Article store.
// The body of the article (prefix, code) of the current disc, written behind the article
// header into the scratch file whose name goes to `sNomeFile`; "" when it is not there.
std::string Lemma_ExtractLemma(const std::string& sPrefisso, const std::string& sCodice, std::string& sNomeFile);

// ---- Opening.
// Opens the article in the article window `finestra`, owned by `proprietaria`. NonAperto
// when it could not be shown (reported to the user unless `silenzioso`), and when the window
// it is for (`proprietaria`, else `finestra` when loaded) was closed by the disc question;
// Interrotto when the disc change or the load's pass of the loop began the program's end or
// closed the article window.
EsitoApertura Lemma_VaiAlLemma(FrmFinestraLemma2002& finestra, const std::string& sPrefisso,
                               const std::string& sCodice, forms::Form* proprietaria,
                               const std::optional<std::string>& sPresenzaCD = std::nullopt,
                               std::optional<std::int32_t> iCD = std::nullopt, bool silenzioso = false);
// The same into a caller's document and view, without window steps or history. The
// document belongs to the load of the view's window: once a disc question has closed that
// window, neither is touched and the answer is NonAperto.
EsitoApertura Lemma_VaiAlLemmaSenzaForm(CLemma& lemma, VekTextCtrl& vista, const std::string& sPrefisso,
                                        const std::string& sCodice,
                                        const std::optional<std::string>& sPresenzaCD = std::nullopt,
                                        std::optional<std::int32_t> iCD = std::nullopt, bool silenzioso = false);

// ---- Rich-text helpers.
// The size `passi` steps along the ladder 8, 12, ... 36 from `base`, held at the ends.
std::int32_t Lem_GetFontScale(std::int32_t base, std::int32_t passi);
// The icon-strip column of a media type.
std::int16_t DaTipoMediaAIndiceIConaMedia(const std::string& tipo);
// A plain program text (UTF-8) as an RTF document, in Arial (small) or Times: carriage
// returns become paragraph marks, "\", "{" and "}" are escaped, characters outside ASCII
// go as Windows-1252 escapes.
std::string TrasformaTestoInRTF(const std::string& testo, bool arial);
std::string TrasformaInviiInBarraPar(const std::string& testo);
// A double-clicked word into the main window's search box.
void EseguiRicercaTestoDoppioClick(const std::string& parola);
void InserimentoImmagineInAllText(richtext::RichTextEngine& engine, const std::string& file);

// The text a reader sees of a stored body (Windows-1252 RTF without header): tags give
// their visible texts, formula codes give nothing; paragraphs end with "\n". Answered in
// UTF-8, as the full-text index builder takes its documents.
std::string TestoVisibileDelCorpo(const std::string& corpo);

}  // namespace vek
