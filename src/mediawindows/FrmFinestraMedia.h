// The media window (environment 2) and the call that shows a medium in it by its code.
// Playing comes with the media players; until then the window keeps which medium it was
// given.
#pragma once

#include <string>

#include "shell/ModAmbientiFinestre.h"

namespace vek {

class FrmFinestraMedia : public FinestraAmbienteDaCompletare {
public:
    FrmFinestraMedia();

    // The one instance (created on first use, not loaded).
    static FrmFinestraMedia& Instance();

    // Stops what the window's media control plays (`chiudi_file`: closes the file too).
    void SpegniMediaAttivoSulCD(bool chiudi_file = false);
    int MediaFermati() const { return m_fermati; }
    const std::string& CodiceMostrato() const { return m_codice; }
    void SetCodiceMostrato(const std::string& codice) { m_codice = codice; }

protected:
    void Design() override;

private:
    int m_fermati = 0;
    bool m_didascalia = false;
    std::string m_codice;
};

// Shows the medium (prefix, code) in the media window owned by `proprietaria`, asking for
// its disc when needed. A refused disc change unloads the window and answers False.
bool Media_MostraOggettoPerCodice(const std::string& prefisso, const std::string& codice, forms::Form* proprietaria,
                                  bool mostra_didascalia);

}  // namespace vek
