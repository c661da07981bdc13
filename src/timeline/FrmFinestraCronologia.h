// The chronology window (environment 27); its content comes with the chronology. Its unload
// tells the environments it is going.
#pragma once

#include <cstdint>
#include <string>

#include "shell/ModAmbientiFinestre.h"

namespace vek {

class FrmFinestraCronologia : public FinestraAmbienteDaCompletare {
public:
    FrmFinestraCronologia();

    // The one instance (created on first use, not loaded).
    static FrmFinestraCronologia& Instance();

};

}  // namespace vek
