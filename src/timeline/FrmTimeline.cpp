// The timelines window, as far as the environments need it.
#include "timeline/FrmTimeline.h"
#include "platform/forms/DefaultInstance.h"

#include <memory>

namespace vek {

FrmTimeline::FrmTimeline() : FinestraAmbienteDaCompletare("FrmTimeline") {
    OnUnload = [this](int&) {
        m_init = false;
        m_sotto_tipo = 0;
    };
}

FrmTimeline& FrmTimeline::Instance() { return forms::DefaultInstance<FrmTimeline>::Get(); }

void FrmTimeline::Init(std::int32_t codice, std::int32_t linea, std::int32_t /*confronto*/, bool /*flag*/) {
    VerificaFinestraDisponibile(*this);
    m_sotto_tipo = linea;
    m_codice = codice;
    m_init = true;
    ++m_inizializzazioni;
}

}  // namespace vek
