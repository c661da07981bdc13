// The page window of an object atlas, inside the atlases' background window; its content
// comes with the atlases. Its frame's sub-type is the background's window type.
#pragma once

#include <cstdint>
#include <string>

#include "shell/ModAmbientiFinestre.h"

namespace vek {

class FrmAtlanteStandard : public FinestraAmbienteDaCompletare {
public:
    FrmAtlanteStandard();

    // The one instance (created on first use, not loaded).
    static FrmAtlanteStandard& Instance();

};

}  // namespace vek
