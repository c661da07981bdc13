// The thematic paths window (environment 26); its content comes with the paths. Its unload
// tells the environments it is going.
#include "timeline/FrmFinestraPercorsi.h"

#include <memory>

#include "shell/ModAmbienti.h"

namespace vek {

FrmFinestraPercorsi::FrmFinestraPercorsi() : FinestraAmbienteDaCompletare("FrmFinestraPercorsi") {
    OnUnload = [this](int&) { AMBIENTE_ChiudiAmbiente(26, this); };
}

FrmFinestraPercorsi& FrmFinestraPercorsi::Instance() {
    static std::shared_ptr<FrmFinestraPercorsi> instance = std::make_shared<FrmFinestraPercorsi>();
    return *instance;
}

}  // namespace vek
