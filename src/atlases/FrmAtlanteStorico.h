// The one window of the historical atlas (environment 10, frame window type 11) and of the
// thematic maps (environment 11, frame window type 12). Maps, layers and legends come with
// the atlases; until then it keeps the map it was asked for.
#pragma once

#include <cstdint>
#include <string>

#include "shell/ModAmbientiFinestre.h"

namespace vek {

class FrmAtlanteStorico : public FinestraAmbienteDaCompletare {
public:
    FrmAtlanteStorico();

    // The one instance (created on first use, not loaded).
    static FrmAtlanteStorico& Instance();

    bool IsInit() const { return m_init; }
    // Opens the window's database and shows the first map.
    void Init(const std::string& primo_codice);
    // Shows the map with that code.
    void SetCodiceImmagineCorrente(const std::string& codice) { m_codice = codice; }
    const std::string& CodiceImmagineCorrente() const { return m_codice; }
    // The code of the map shown, as a number (0 when it is not one).
    std::int32_t CodiceImmagineNumerico() const;
    // The map's description; "Descrizione non trovata" when there is none.
    std::string DescrizioneDaCodice(const std::string& codice) const;
    // Opens the atlases' index window beside the atlas.
    void ApriFinestraStrutturaAtlante() { ++m_strutture_aperte; }
    int StruttureAperte() const { return m_strutture_aperte; }
    // Moves the index on when the selected item has no map of its own.
    void SeDeviAndareSuUnAltroItemVacci() { ++m_avanzamenti; }
    int Avanzamenti() const { return m_avanzamenti; }

private:
    bool m_init = false;
    std::string m_codice;
    int m_strutture_aperte = 0;
    int m_avanzamenti = 0;
};

}  // namespace vek
