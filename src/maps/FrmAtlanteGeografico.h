// The geographic atlas window (environment 6) and the jumps of its map control to a map.
// Maps and their sensitive areas come with the interactive map; until then the window
// keeps the map it was asked for and no map has a description.
#pragma once

#include <cstdint>
#include <string>

#include "shell/ModAmbientiFinestre.h"

namespace vek {

class FrmAtlanteGeografico : public FinestraAmbienteDaCompletare {
public:
    FrmAtlanteGeografico();

    // The one instance (created on first use, not loaded).
    static FrmAtlanteGeografico& Instance();

    bool IsInit() const { return m_init; }
    // Opens the atlas database, binds the map's areas and opens the atlases' index window.
    void Init(std::int32_t primo_codice);
    void SetCodiceImmagineCorrente(std::int32_t codice) { m_codice = codice; }
    std::int32_t CodiceImmagineCorrente() const { return m_codice; }
    // The map's description (empty when none).
    std::string DescrizioneDaCodice(const std::string& codice) const;
    // Link type 2 opens the article of that map; a code not above 0 does nothing.
    void VaiAlLink(const std::string& codice, std::int16_t tipo_link);
    int LinkSeguiti() const { return m_link_seguiti; }

private:
    bool m_init = false;
    std::int32_t m_codice = 0;
    int m_link_seguiti = 0;
};

// Shows that map in the geographic atlas's map control; a code with no map changes nothing.
void AREAVB_AreaJump(std::int32_t codice_mappa);
// The map's description; empty when no map has that code.
std::string AREAVB_DescrizioneDaCodice(std::int32_t codice_mappa);

}  // namespace vek
