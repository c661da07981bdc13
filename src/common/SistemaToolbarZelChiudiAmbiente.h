// The one-button toolbar that closes an environment, as the atlas home page shows it near
// the screen's top right corner.
#pragma once

namespace vek {
namespace controls {
class ToolbarZel2001;
}

// Sets the toolbar up: the main window's strip of icons, the shared tooltip window below
// the buttons, buttons of 19 x 18 pixels one pixel apart, the current disc's colours, and
// the "Chiudi ambiente" push button (strip column 5, four states, group 1), added only
// when the toolbar has no button yet, so a second call adds nothing. Then it lays the
// toolbar out, places it 5 pixels from the screen's right and top edges (in its
// container's twips) and shows it. A failing step goes through the failure protocol under
// "SistemaToolbarZelChiudiAmbiente".
void SistemaToolbarZelChiudiAmbiente(controls::ToolbarZel2001& toolbar);

}  // namespace vek
