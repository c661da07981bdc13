// Paints one of the program's own controls in a disc's colours. The kind of control is
// found by its class, in a fixed order (toolbar, button, tree list, flat list, frame, the
// text view as it joins, progress bar, splitter (left as it is), the media control as it
// joins, scroll bar); any other control is left as it is, without a report.
#pragma once

#include "common/ColoriCD.h"
#include "platform/forms/Control.h"

namespace vek {

// Sets the kind's colour properties (and a button's font) from `colori`. A control with
// AutoRefresh has it switched off while the properties are set and, when it was on,
// repaints once at the end and has it back on. A property the control refuses is reported
// through the failure protocol under "ImpostaColoriOggettoConColoriCD", and painting goes
// on with the next one. `sfondo_colorato` matters only for the text view.
void ImpostaColoriOggettoConColoriCD(forms::Control& controllo, const TipoColoriCD& colori,
                                     bool sfondo_colorato);

// A colour of the record as the controls' drawing surfaces take it.
gfx::Color ColoreControllo(double colore);

}  // namespace vek
