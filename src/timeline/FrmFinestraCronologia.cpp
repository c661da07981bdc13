// The chronology window (environment 27); its content comes with the chronology. Its unload
// tells the environments it is going.
#include "timeline/FrmFinestraCronologia.h"

#include <memory>

#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {

FrmFinestraCronologia::FrmFinestraCronologia() : FinestraAmbienteDaCompletare("FrmFinestraCronologia") {
    OnUnload = [this](int&) { AMBIENTE_ChiudiAmbiente(kAmbienteCronologia, this); };
}

FrmFinestraCronologia& FrmFinestraCronologia::Instance() { return forms::DefaultInstance<FrmFinestraCronologia>::Get(); }

}  // namespace vek
