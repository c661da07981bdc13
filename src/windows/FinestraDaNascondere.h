// A window a title-bar close hides after the medium's stop, watched from before the stop. The
// stop's pass of the loop may run what the reader asked before the press (a link's window
// opening on its timer), which may unload the window, load it anew for itself, or show a
// medium of its own in it. The close then leaves it alone: it hides only a window that still
// shows what it showed, so it never touches one a pass unloaded nor hides what the link has
// just opened.
#pragma once

#include <optional>

#include "common/FinestraRichiedente.h"
#include "common/OspiteDelMedia.h"

namespace vek {

namespace forms {
class Form;
}  // namespace forms

class FinestraDaNascondere {
public:
    // `finestra` as it stands now; null: nothing to hide.
    explicit FinestraDaNascondere(forms::Form* finestra);

    // Whether the window still shows what it showed: loaded in the same load, no road has
    // shown a medium in it since (a window that shows media), the program not ending.
    bool AncoraSua() const;
    // The window while it is still so, else null.
    forms::Form* Finestra() const { return AncoraSua() ? m_finestra : nullptr; }
    // Hides the window while it is still so; otherwise touches nothing.
    void Nascondi() const;

private:
    forms::Form* m_finestra;
    FinestraRichiedente m_caricata;
    std::optional<OspiteDelMedia::Lettura> m_medio;
};

}  // namespace vek
