// The glossary window (environment 25); its content comes with the glossaries. Its unload
// tells the environments it is going.
#pragma once

#include <cstdint>
#include <string>

#include "shell/ModAmbientiFinestre.h"

namespace vek {

class FrmFinestraGlossario : public FinestraAmbienteDaCompletare {
public:
    FrmFinestraGlossario();

    // The one instance (created on first use, not loaded).
    static FrmFinestraGlossario& Instance();

};

}  // namespace vek
