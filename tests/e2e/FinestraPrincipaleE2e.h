// Runs the whole program's event loop, on the virtual clock, until the main window is on
// the screen; `chiudi_concorso` also closes the prize-draw screen of its first activation,
// as its user would. And what a test of the whole program puts back when it ends.
#pragma once

#include "HeadlessDriver.h"
#include "maps/ModAree.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModHistoryZEL.h"
#include "startup/CCDRom.h"
#include "startup/CfgDatabase.h"
#include "startup/IstanzaUnica.h"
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

// The program started by Main ended: no hook left in the disc scans, the instance listener
// and the databases closed, the drives and the settings as a fresh program finds them. The
// map areas' binding goes too: the atlas window that made it is kept, still open, past the
// end of its application, and the next program's atlas would take it for its own; and the
// history of steps, which a new run starts empty.
inline void ChiudiProgrammaAvviato() {
    SetAttesaTraScansioni({});
    AREAVB_DeInit();
    HISTORY_Svuota();
    ChiudiAscoltoIstanze();
    ChiudiDatabaseSulCD();
    ChiudiDatabaseSuHD();
    system::SetDrives(nullptr);
    registry::ResetDefault();
}

}  // namespace vek::test
