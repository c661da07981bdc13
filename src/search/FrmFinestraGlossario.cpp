// The glossary window (environment 25); its content comes with the glossaries. Its unload
// tells the environments it is going.
#include "search/FrmFinestraGlossario.h"

#include <memory>

#include "shell/ModAmbienti.h"

namespace vek {

FrmFinestraGlossario::FrmFinestraGlossario() : FinestraAmbienteDaCompletare("FrmFinestraGlossario") {
    OnUnload = [this](int&) { AMBIENTE_ChiudiAmbiente(25, this); };
}

FrmFinestraGlossario& FrmFinestraGlossario::Instance() {
    static std::shared_ptr<FrmFinestraGlossario> instance = std::make_shared<FrmFinestraGlossario>();
    return *instance;
}

}  // namespace vek
