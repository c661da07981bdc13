// Registers the list controls' members by name, for the window layer and the colour
// painter that set them without knowing the control's class.
#pragma once

namespace vek::lists {

class ListaZEL2001;
class TlistZEL2001;

void RegistraMembri(ListaZEL2001& lista);
void RegistraMembri(TlistZEL2001& tlist);

}  // namespace vek::lists
