// Operations on a media window given by the caller, whether standalone or embedded in
// another window.
#pragma once

namespace vek {

class FrmFinestraMedia;

// Lays a media window out for a Flash animation: the progress bar shows only in the media
// libraries' window; the standalone window takes the animations' upright shape (height at
// least 3000 twips, width height / 1.3, at least the frame's minimum) and stays on screen.
void resizeMediaperFlash(FrmFinestraMedia& finestra);

}  // namespace vek
