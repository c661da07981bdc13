// The object atlases' background window, as far as the environments need it.
#include "atlases/FrmSfondoAtlanti.h"
#include "platform/forms/DefaultInstance.h"

#include <memory>

namespace vek {

FrmSfondoAtlanti::FrmSfondoAtlanti() : FinestraAmbienteDaCompletare("FrmSfondoAtlanti") {}

FrmSfondoAtlanti& FrmSfondoAtlanti::Instance() { return forms::DefaultInstance<FrmSfondoAtlanti>::Get(); }

void FrmSfondoAtlanti::ApriAtlante(std::int32_t tipo_ambiente, const std::string& codice) {
    VerificaFinestraDisponibile(*this);
    m_ambiente_aperto = tipo_ambiente;
    m_codice_aperto = codice;
}

void FrmSfondoAtlanti::SetCodiceDaAprire(const std::string& codice) {
    if (codice.empty()) return;
    m_codici_da_aprire.push_back(codice);
}

}  // namespace vek
