// The " Cerca data " panel the timelines and the chronology share: "Data:", the year box, the
// a.C./d.C. toolbar and "Avvia", hidden, placed as the windows' designer placed them.
#pragma once

#include <memory>

#include "platform/gfx/Gfx.h"

namespace vek {

namespace forms {
class Label;
class PictureBox;
class TextBox;
}  // namespace forms
namespace controls {
class PulsanteZel2001;
class ToolbarZel2001;
}  // namespace controls
class FinestraZEL2001;

struct PannelloData {
    std::shared_ptr<forms::PictureBox> pannello;
    std::shared_ptr<forms::Label> etichetta;
    std::shared_ptr<forms::TextBox> data;
    std::shared_ptr<controls::ToolbarZel2001> acdc;
    std::shared_ptr<controls::PulsanteZel2001> avvia;
};

// Adds the panel ("PicSfondoSelezioni") and its controls to the window's frame; the caller
// sets what differs (colours, the toolbar's size, the label's index).
PannelloData AggiungiPannelloData(FinestraZEL2001& finestra, gfx::Color testo_evidenziato);

}  // namespace vek
