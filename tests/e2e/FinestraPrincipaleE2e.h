// Runs the whole program's event loop, on the virtual clock, until the main window is on
// the screen; `chiudi_concorso` also closes the prize-draw screen of its first activation,
// as its user would.
#pragma once

#include "HeadlessDriver.h"
#include "shell/FrmPrincipale.h"
#include "update/FrmVintoOPerso.h"

namespace vek::test {

inline bool FinoAllaFinestraPrincipale(testsupport::HeadlessDriver& driver, bool chiudi_concorso) {
    for (int i = 0; i < 500; ++i) {
        driver.Pump();
        if (FrmPrincipale::HasInstance() && FrmPrincipale::Instance().IsLoaded() &&
            FrmPrincipale::Instance().Visible()) {
            driver.AdvanceClock(50);  // the deferred unloads of the start
            if (chiudi_concorso && FrmVintoOPerso::HasInstance() && FrmVintoOPerso::Instance().IsLoaded()) {
                FrmVintoOPerso::Instance().Unload();
                driver.AdvanceClock(50);
            }
            return true;
        }
        driver.AdvanceClock(10);
    }
    return false;
}

}  // namespace vek::test
