// The atlas home page, as far as the environments need it.
#include "atlases/FrmHomeAtlanti.h"
#include "platform/forms/DefaultInstance.h"

#include <memory>

namespace vek {

FrmHomeAtlanti::FrmHomeAtlanti() : FinestraAmbienteDaCompletare("FrmHomeAtlanti") {}

FrmHomeAtlanti& FrmHomeAtlanti::Instance() { return forms::DefaultInstance<FrmHomeAtlanti>::Get(); }

void FrmHomeAtlanti::SetCodiceAtlante(std::int32_t tipo_ambiente) {
    VerificaFinestraDisponibile(*this);
    if (IsLoaded()) Unload();
    m_codice_atlante = tipo_ambiente;
    Show();
}

}  // namespace vek
