// The thematic paths window (environment 26); its content comes with the paths. Its unload
// tells the environments it is going.
#include "timeline/FrmFinestraPercorsi.h"

#include <memory>

#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {

FrmFinestraPercorsi::FrmFinestraPercorsi() : FinestraAmbienteDaCompletare("FrmFinestraPercorsi") {
    OnUnload = [this](int&) { AMBIENTE_ChiudiAmbiente(kAmbientePercorsiTematici, this); };
}

FrmFinestraPercorsi& FrmFinestraPercorsi::Instance() { return forms::DefaultInstance<FrmFinestraPercorsi>::Get(); }

}  // namespace vek
