// The copy and print service shared by the windows whose toolbar has copy and print
// buttons. A window first registers what the next request works on (a text engine, a
// media object, a caption engine), then asks for a copy to the clipboard or a printout on
// the program's printer. Texts are composed in the hidden window FrmCopiaeStampa.
//
// Registrations are weak: the service never keeps a window's engine or control alive, and
// one whose window has closed counts as nothing registered. A picture handed over as a
// picture (the picture of a sound player) is a value and is kept until the next
// registration.
//
// Failures go to the error reporter under the operation's name, as everywhere; the only
// message of the service's own is the printer warning (and the question before printing).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "common/Avanti.h"
#include "platform/forms/Control.h"

namespace vek {

class VekTextCtrl;
namespace richtext {
class RichTextEngine;
}

// The heading, the footer document and the page geometry of a copied text.
inline constexpr std::int32_t kMarginiCopia = 720;            // half an inch each side
inline constexpr std::int32_t kLarghezzaPaginaCopia = 12240;  // 8.5 inches
inline constexpr std::int32_t kLarghezzaStampaTesto = 12960;  // 9 inches
inline constexpr std::int32_t kMargineSinistroStampa = 720;
inline constexpr std::int32_t kMargineDestroStampa = 0;

// Copy kinds and print kinds.
inline constexpr std::int32_t kCopiaMedia = 0;
inline constexpr std::int32_t kCopiaTesto = 1;
inline constexpr std::int32_t kCopiaSelezione = 2;
inline constexpr std::int16_t kStampaImmagine = 3;
inline constexpr std::int16_t kStampaTesto = 4;

// Texts of the printout.
inline constexpr const char* kDomandaStampa = "Esecuzione stampa?";
inline constexpr const char* kAvvisoStampante =
    "La stampante non \xC3\xA8 al momento disponibile. Controllarne il collegamento e riprovare";

// The media slot: a control (a table grid, a picture box, an image, the print picture
// control), a text engine (a text printout registers its engine here too) or a picture.
using OggettoMultimediale =
    std::variant<std::monostate, std::weak_ptr<forms::Control>, std::weak_ptr<richtext::RichTextEngine>, forms::Picture>;

// The engine of a text view, as a pointer that lives as long as the view does (null when
// the view is not held by a shared pointer).
std::shared_ptr<richtext::RichTextEngine> MotoreDellaVista(VekTextCtrl& vista);

void CopiaeStampa_OggettoTesto(std::weak_ptr<richtext::RichTextEngine> oggetto);
void CopiaeStampa_OggettoTesto(VekTextCtrl& vista);
void CopiaeStampa_OggettoMultimediale(OggettoMultimediale oggetto);
// A text view's engine as the media object (a text printout registers it so).
void CopiaeStampa_OggettoMultimediale(VekTextCtrl& vista);
// An empty pointer clears the caption slot.
void CopiaeStampa_OggettoDidascalia(std::weak_ptr<richtext::RichTextEngine> oggetto);

// What is registered now (null or empty when nothing, or when its window has gone).
std::shared_ptr<richtext::RichTextEngine> CopiaeStampa_TestoRegistrato();
const OggettoMultimediale& CopiaeStampa_MediaRegistrato();
std::shared_ptr<richtext::RichTextEngine> CopiaeStampa_DidascaliaRegistrata();

// Empties the clipboard and copies: kind 0 the media object (a grid's used range as text,
// a picture as a bitmap), 1 the whole registered text, 2 its selection, as one RTF
// document (empty heading, text, three empty paragraphs, footer line) for a page 8.5
// inches wide within half-inch margins; any other kind leaves the clipboard empty. A
// non-empty title becomes the staging engine's page heading, an empty one clears it.
void CopiaeStampa_Copia(std::int32_t tipo, const std::string& titolo);

// Whether the media window offers copy (print) for a medium, by the first character of
// its code; an empty code answers False.
bool CopiaeStampa_StatoVisibilitaPulsanteCopia(const std::string& codice_media);
bool CopiaeStampa_StatoVisibilitaPulsanteStampa(const std::string& codice_media);

// The print request: kind 3 the registered picture (with the registered caption below
// it), kind 4 the registered text; asks "Esecuzione stampa?" first when `chiedi`. An
// unavailable printer gives one warning and nothing else. A request made while the
// program's message box is on screen is put off and runs once the box has gone (a later
// request replaces one still waiting). The title becomes every page's heading (empty:
// none); the media slot is as it was afterwards. Printing runs passes of the loop: answers
// whether the caller may go on (the program not ending).
Avanti CopiaeStampa_Stampa(std::int16_t tipo, bool chiedi, const std::string& titolo);
// Whether a request is waiting for the message box to go.
bool CopiaeStampa_StampaRinviata();

// The steps of a printout, for the request above. The last two let the loop run while the
// printout goes: their answer says whether the caller may go on.
void CopiaeStampa_StampaIntestazione(bool solo_vuota);
Avanti StampaLemma(bool solo_selezione, const std::string& titolo);
Avanti StampaDida();
// Prints the engine's document on the program's printer from (left, top) over the region
// of CalcolaRegioneStampa(left, top, fattore); answers the pages used.
std::int32_t StampaATX(richtext::RichTextEngine& engine, std::int32_t left, std::int32_t top, std::int16_t fattore,
                       bool tutto = true);
inline std::int32_t CopiaeStampa_StampaATX(richtext::RichTextEngine& engine, std::int32_t left, std::int32_t top,
                                           std::int16_t fattore, bool tutto = true) {
    return StampaATX(engine, left, top, fattore, tutto);
}

// The picture a picture box, image or print picture control holds (null for any other
// object): a copy takes a picture box's Image first, a printout its Picture first.
enum class PreferenzaImmagine { Image, Picture };
forms::Picture ImmagineDelControllo(const forms::Control& oggetto, PreferenzaImmagine preferenza);

// The RTF texts copy and print compose with.
std::string IntestazioneCopia();         // the copy's empty heading paragraph
std::string IntestazioneStampa();        // the printout's empty heading paragraph
std::string DocumentoPiePagina();        // the footer line, centred, bold italic, 8 points
std::string RigaTitoloCopia(const std::string& titolo);  // the copy's page heading
// Every "\fs4000" control word of an RTF text made "\fs20".
std::string SostituisciFs4000(std::string rtf);

}  // namespace vek
