// A disc's colour record for the tests of the drawn controls: every field that the
// painters use holds a colour of its own, so a pixel tells which field painted it.
#pragma once

#include "common/ColoriCD.h"

namespace vek::test {

inline TipoColoriCD ColoriDiscoProva() {
    TipoColoriCD c;
    c.ColorePrincipale = RGB(128, 0, 32);
    c.ColorePrincipaleNoFocus = c.ColorePrincipale;
    c.ColoreSecondario = RGB(240, 200, 160);
    c.ColoreNeutroFinestre = RGB(236, 233, 216);
    c.ColoreSfondo1 = RGB(255, 251, 240);
    c.ColoreSfondo2 = RGB(245, 240, 225);
    c.ColoreTesto1 = RGB(40, 20, 10);
    c.ColoreTesto2 = RGB(128, 0, 32);
    return c;
}

}  // namespace vek::test
