// The chronology window (environment 27); its content comes with the chronology. Its unload
// tells the environments it is going.
#include "timeline/FrmFinestraCronologia.h"

#include <memory>

#include "shell/ModAmbienti.h"

namespace vek {

FrmFinestraCronologia::FrmFinestraCronologia() : FinestraAmbienteDaCompletare("FrmFinestraCronologia") {
    OnUnload = [this](int&) { AMBIENTE_ChiudiAmbiente(27, this); };
}

FrmFinestraCronologia& FrmFinestraCronologia::Instance() {
    static std::shared_ptr<FrmFinestraCronologia> instance = std::make_shared<FrmFinestraCronologia>();
    return *instance;
}

}  // namespace vek
