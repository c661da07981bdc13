// The dictionary window (environment 24); its content comes with the dictionary.
#pragma once

#include <cstdint>
#include <string>

#include "shell/ModAmbientiFinestre.h"

namespace vek {

class FrmFinestraDizionario : public FinestraAmbienteDaCompletare {
public:
    FrmFinestraDizionario();

    // The one instance (created on first use, not loaded).
    static FrmFinestraDizionario& Instance();

};

}  // namespace vek
