// The dictionary window (environment 24); its content comes with the dictionary.
#include "search/FrmFinestraDizionario.h"
#include "platform/forms/DefaultInstance.h"

#include <memory>

namespace vek {

FrmFinestraDizionario::FrmFinestraDizionario() : FinestraAmbienteDaCompletare("FrmFinestraDizionario") {}

FrmFinestraDizionario& FrmFinestraDizionario::Instance() { return forms::DefaultInstance<FrmFinestraDizionario>::Get(); }

}  // namespace vek
