// Operations on a media window given by the caller, whether standalone or embedded in
// another window.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vek {

class FrmFinestraMedia;

// Hands a list of media codes to a media window; no list, or an empty one, hides the
// window and forgets its linked button.
void OGGETTI_MostraOggetti(const std::optional<std::vector<std::string>>& codici, FrmFinestraMedia& finestra);

// Shows one medium of a sequence, given by its prefix and code, in the given media window.
void OGGETTI_MostraOggetto(const std::string& prefisso, const std::string& codice, FrmFinestraMedia& finestra);

// Lays a media window out for a Flash animation: the progress bar shows only in the media
// libraries' window; the standalone window takes the animations' upright shape (height at
// least 3000 twips, width height / 1.3, at least the frame's minimum) and stays on screen.
void resizeMediaperFlash(FrmFinestraMedia& finestra);

}  // namespace vek
