// The object atlases' background window, as far as the environments need it.
#include "atlases/FrmSfondoAtlanti.h"

#include <memory>

namespace vek {

FrmSfondoAtlanti::FrmSfondoAtlanti() : FinestraAmbienteDaCompletare("FrmSfondoAtlanti") {}

FrmSfondoAtlanti& FrmSfondoAtlanti::Instance() {
    static std::shared_ptr<FrmSfondoAtlanti> instance = std::make_shared<FrmSfondoAtlanti>();
    return *instance;
}

void FrmSfondoAtlanti::ApriAtlante(std::int32_t tipo_ambiente, const std::string& codice) {
    VerificaFinestraDisponibile(*this);
    m_ambiente_aperto = tipo_ambiente;
    m_codice_aperto = codice;
}

}  // namespace vek
