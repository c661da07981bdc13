// The dictionary window (environment 24); its content comes with the dictionary.
#include "search/FrmFinestraDizionario.h"

#include <memory>

namespace vek {

FrmFinestraDizionario::FrmFinestraDizionario() : FinestraAmbienteDaCompletare("FrmFinestraDizionario") {}

FrmFinestraDizionario& FrmFinestraDizionario::Instance() {
    static std::shared_ptr<FrmFinestraDizionario> instance = std::make_shared<FrmFinestraDizionario>();
    return *instance;
}

}  // namespace vek
