// The glossary window (environment 25); its content comes with the glossaries. Its unload
// tells the environments it is going.
#include "search/FrmFinestraGlossario.h"

#include <memory>

#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {

FrmFinestraGlossario::FrmFinestraGlossario() : FinestraAmbienteDaCompletare("FrmFinestraGlossario") {
    OnUnload = [this](int&) { AMBIENTE_ChiudiAmbiente(kAmbienteGlossari, this); };
}

FrmFinestraGlossario& FrmFinestraGlossario::Instance() { return forms::DefaultInstance<FrmFinestraGlossario>::Get(); }

}  // namespace vek
