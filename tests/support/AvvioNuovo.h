// The program-wide state start-up fills, put back as a fresh process has it: no switch
// on, no disc found or current, no setting read, no folder worked out. Cases that run in
// one process call it before and after, so none starts from what an earlier case left.
// Header-only: the tests that use it link the program's library.
#pragma once

#include "startup/CCDRom.h"
#include "startup/CfgSettings.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"

namespace vek::test {

inline void StatoDiAvvioNuovo() {
    ImpostaSwitchDaRigaDiComando("");
    gNumeroCDCorrente = 0;
    gPrimoDriveCD.clear();
    gDriveTrovati.assign(1, {});
    gCDTrovati.assign(1, 0);
    gBaseDir.clear();
    gTipoZorv = 0;
    gMostraPromozione = false;
    gDimensioneTesto = 0;
    gDirBmpComuni.clear();
    SetCartellaEseguibile({});
    DimenticaCartelleInstallazione();
}

}  // namespace vek::test
