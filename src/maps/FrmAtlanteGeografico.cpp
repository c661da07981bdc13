// The geographic atlas window, as far as the environments need it.
#include "maps/FrmAtlanteGeografico.h"

#include <memory>

#include "common/VbFunctions.h"
#include "platform/forms/DefaultInstance.h"

namespace vek {

FrmAtlanteGeografico::FrmAtlanteGeografico() : FinestraAmbienteDaCompletare("FrmAtlanteGeografico") {
    // The database goes with the window: a new load opens it again.
    OnUnload = [this](int&) { m_init = false; };
}

FrmAtlanteGeografico& FrmAtlanteGeografico::Instance() { return forms::DefaultInstance<FrmAtlanteGeografico>::Get(); }

void FrmAtlanteGeografico::Init(std::int32_t primo_codice) {
    VerificaFinestraDisponibile(*this);
    m_init = true;
    m_codice = primo_codice;
}

std::string FrmAtlanteGeografico::DescrizioneDaCodice(const std::string& /*codice*/) const { return ""; }

void FrmAtlanteGeografico::VaiAlLink(const std::string& codice, std::int16_t tipo_link) {
    if (vb::Val(codice) <= 0 || tipo_link != 2) return;
    ++m_link_seguiti;
}

void AREAVB_AreaJump(std::int32_t /*codice_mappa*/) {}

std::string AREAVB_DescrizioneDaCodice(std::int32_t /*codice_mappa*/) { return ""; }

}  // namespace vek
