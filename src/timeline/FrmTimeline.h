// The timelines window (environment 28, timelines 29 to 35). The strips of pictures come
// with the timelines; until then the window keeps the timeline and image it was asked for.
#pragma once

#include <cstdint>

#include "shell/ModAmbientiFinestre.h"

namespace vek {

class FrmTimeline : public FinestraAmbienteDaCompletare {
public:
    FrmTimeline();

    // The one instance (created on first use, not loaded).
    static FrmTimeline& Instance();

    // The timeline shown (29 to 35), 0 before Init.
    std::int32_t SottoTipoAmbiente() const { return m_sotto_tipo; }
    bool IsInit() const { return m_init; }
    // Opens timeline `linea` (with `confronto`, -99 for none) and shows image `codice`.
    void Init(std::int32_t codice, std::int32_t linea, std::int32_t confronto, bool flag);
    // Scrolls the shown timeline to that image.
    void SetCodiceImmagineCorrente(std::int32_t codice) { m_codice = codice; }
    std::int32_t CodiceImmagineCorrente() const { return m_codice; }
    int Inizializzazioni() const { return m_inizializzazioni; }

private:
    std::int32_t m_sotto_tipo = 0;
    bool m_init = false;
    std::int32_t m_codice = 0;
    int m_inizializzazioni = 0;
};

}  // namespace vek
