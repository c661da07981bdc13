// The historical atlas window, as far as the environments need it.
#include "atlases/FrmAtlanteStorico.h"

#include <memory>

#include "common/VbFunctions.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {

FrmAtlanteStorico::FrmAtlanteStorico() : FinestraAmbienteDaCompletare("FrmAtlanteStorico") {
    // The database goes with the window: a new load opens it again.
    OnUnload = [this](int&) { m_init = false; };
}

FrmAtlanteStorico& FrmAtlanteStorico::Instance() { return forms::DefaultInstance<FrmAtlanteStorico>::Get(); }

void FrmAtlanteStorico::Init(const std::string& primo_codice) {
    VerificaFinestraDisponibile(*this);
    m_init = true;
    m_codice = primo_codice;
}

std::int32_t FrmAtlanteStorico::CodiceImmagineNumerico() const {
    const double v = vb::Val(m_codice);
    return v > 0 && v < 2147483647.0 ? static_cast<std::int32_t>(v) : 0;
}

std::string FrmAtlanteStorico::DescrizioneDaCodice(const std::string& /*codice*/) const {
    return "Descrizione non trovata";
}

}  // namespace vek
