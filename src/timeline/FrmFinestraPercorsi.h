// The thematic paths window (environment 26); its content comes with the paths. Its unload
// tells the environments it is going.
#pragma once

#include <cstdint>
#include <string>

#include "shell/ModAmbientiFinestre.h"

namespace vek {

class FrmFinestraPercorsi : public FinestraAmbienteDaCompletare {
public:
    FrmFinestraPercorsi();

    // The one instance (created on first use, not loaded).
    static FrmFinestraPercorsi& Instance();

    // The path to select; set every time the paths environment is opened.
    void SetCodicePercorso(const std::string& codice) { m_codice_percorso = codice; }
    const std::string& CodicePercorso() const { return m_codice_percorso; }

private:
    std::string m_codice_percorso;
};

}  // namespace vek
