// Small shared services on catalogued objects (prefix and code): the title from the
// catalogue, the icon a list row shows for the object, the window that holds a control,
// and the standard set-up of the Link button and of a stand-alone text button.
//
// The look-ups read the resident recordsets opened at start-up (gRsOggeTabellaPivot,
// gRsMediMediateca); they set the index themselves, and leave the current row and index
// where their seek put them. Failures go through the failure protocol under each
// operation's name; the answers below are what is returned after continuing.
#pragma once

#include <cstdint>
#include <string>

namespace vek::forms {
class Control;
class Form;
}  // namespace vek::forms

namespace vek::controls {
class PulsanteZel2001;
}

namespace vek {

// The Titolo of the catalogue row (prefix, code); empty when there is none. A title that
// is null in the data is an empty title.
std::string RitornaNomeOggettoDaPrefissoECodice(const std::string& prefisso, const std::string& codice);

// The 1-based column of the list icon strip (17 x 17 cells) for the object; 0 for none.
// A medium ("M") is looked up in the media table by its type character: a medium that is
// not there, or whose type is null, empty or one without an icon, has none. Articles ("L")
// are not looked up. Prefixes compare exactly, with case.
std::int16_t RitornaIconaDaPrefissoECodiceOggetto(const std::string& prefisso, const std::string& codice);

// The icon column of a media type character (the first character of TipoLivello1); 0 for
// a character without an icon.
std::int16_t IconaDaTipoMedia(char tipo);

// The window holding `oggetto`: the object itself when it is a window, else the first
// window up its chain of containers. A chain without a window is reported and gives null.
forms::Form* FormParentDiUnOggetto(forms::Control* oggetto);

// The Link button of the content windows: "Vek" 10, caption "Link", 3-pixel border,
// 21 pixels high, 3D, the current disc's colours, a latching button that handles its own
// mouse; painted once at the end. The width is left as the window designed it.
void InizializzaPulsanteLink(controls::PulsanteZel2001& pulsante);
// The same set-up for a push button with the caller's caption.
void InizializzaPulsanteSingolo(controls::PulsanteZel2001& pulsante, const std::string& caption);

}  // namespace vek
