// Paints one of the program's own controls in a disc's colours. A control the program
// draws itself (ControlloDisegnato) takes its own colour rule; any other control, the
// splitter included, is left as it is, without a report.
#pragma once

#include "common/ColoriCD.h"
#include "common/ControlloDisegnato.h"
#include "platform/forms/Control.h"

namespace vek {

// Sets the control's colour properties from `colori`. A control with AutoRefresh has it
// switched off while the properties are set (unless it asks to keep it) and, when it was
// on, repaints once at the end and has it back on. A property the control refuses is
// reported through the failure protocol under "ImpostaColoriOggettoConColoriCD", and
// painting goes on with the next one. `sfondo_colorato` matters only for the text view.
void ImpostaColoriOggettoConColoriCD(forms::Control& controllo, const TipoColoriCD& colori,
                                     bool sfondo_colorato);
// The same for a control already known to be drawn by the program.
void ImpostaColoriControlloDisegnato(ControlloDisegnato& controllo, const TipoColoriCD& colori,
                                     bool sfondo_colorato);

// A colour of the record as the controls' drawing surfaces take it.
gfx::Color ColoreControllo(double colore);

}  // namespace vek
