// Operations on a media window given by the caller, whether standalone or embedded in
// another window, and the reading of a medium's row that every road by code shares.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Avanti.h"
#include "mediawindows/ModMedia.h"

namespace vek {

class FrmFinestraMedia;

// A row of the media table, with its type and sub-type as the decimal texts of their
// character codes ("53"; a blank or empty sub-type is "32").
struct MedioDellaMediateca {
    std::string codice;       // file name of the main file, without extension
    std::string tipo;
    std::string sotto_tipo;
    std::string supporto;     // supporting picture's file name without extension, or ""
    std::string didascalia;   // plain text, trimmed
};

// Seeks (prefisso, codice) in the resident media table; nothing when it lacks the medium.
// Failures (no table open, a row without type) are thrown as VbError for the caller's
// failure protocol.
std::optional<MedioDellaMediateca> CercaMedioNellaMediateca(const std::string& prefisso, const std::string& codice,
                                                            std::string_view routine);

// The extension of a medium's main file (quale 1) or supporting picture (quale 2), from
// the decimal texts of its type and sub-type; "" for a type without one.
std::string EstensioneMedio(const std::string& tipo, const std::string& sotto_tipo, int quale);

// Hands a list of media codes to a media window; no list, or an empty one, hides the
// window and forgets its linked button. Showing the first may run the loop: the answer says
// whether the caller may go on.
Avanti OGGETTI_MostraOggetti(const std::optional<std::vector<std::string>>& codici, FrmFinestraMedia& finestra);

// Shows one medium of a sequence, given by its prefix and code, in the given media window
// (opened as the standalone media window when it is not loaded). An unknown code changes
// nothing (NonTrovato); a row that cannot be read (a row without a type) is reported and
// changes nothing either (Rifiutato). A sound without its own picture is shown with the
// sound preview. The read runs the loop: Interrotto when the road must end there.
EsitoMostraMedia OGGETTI_MostraOggetto(const std::string& prefisso, const std::string& codice,
                                       FrmFinestraMedia& finestra);

// Lays a media window out for a Flash animation: the progress bar shows only in the media
// libraries' window; the standalone window takes the animations' upright shape (height at
// least 3000 twips, width height / 1.3, at least the frame's minimum) and stays on screen.
// A window that takes that shape remembers its own size, which the next medium that is no
// animation gives back.
void resizeMediaperFlash(FrmFinestraMedia& finestra);

// Lays a media window out for the medium about to be given to it, from the decimal texts of
// its type and sub-type, before its files are set. A Flash animation is laid out as above;
// every other medium shows the progress bar, and the standalone window gets back the size
// an animation's shape took from it. Nothing of an earlier medium's layout is left over.
void ImpostaLayoutDelMedio(FrmFinestraMedia& finestra, const std::string& tipo, const std::string& sotto_tipo);

}  // namespace vek
