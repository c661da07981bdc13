// The search window, shown under the main window's menu bar: the alphabetical index, the
// full-text results and the advanced-search toggle. For now it says that it is not available
// yet and keeps what it was last asked to look for; its lists come later.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/Form.h"
#include "platform/forms/Label.h"

namespace vek::controls {
class PulsanteZel2001;
}

namespace vek {

class FrmRicerca2002 : public forms::Form {
public:
    FrmRicerca2002();

    // The default instance (created on first use, not loaded).
    static FrmRicerca2002& Instance();
    static bool HasInstance();

    // Positions the index list on `testo` and clears the full-text results.
    void CercaTesto(const std::string& testo);
    // Runs the full-text query for `testo`.
    void CercaTestoInFulcrum(const std::string& testo);
    // Opens the object of the index list's current row; nothing when no row is current.
    void ApriOggettoAllaRigaCorrenteDellaPrimaLista();

    // The advanced-search toggle; null before the window is loaded.
    controls::PulsanteZel2001* PulsanteZelRicercaAvanzata() const { return m_pulsante_avanzata.get(); }

    // What the window was last asked: the index text and the full-text query, with the
    // number of each kind of request since the window object was made.
    const std::string& TestoIndice() const { return m_testo_indice; }
    const std::string& TestoFulcrum() const { return m_testo_fulcrum; }
    int RicercheIndice() const { return m_ricerche_indice; }
    int RicercheFulcrum() const { return m_ricerche_fulcrum; }
    int OggettiAperti() const { return m_oggetti_aperti; }

protected:
    void Design() override;
    void Wire() override;

private:
    std::shared_ptr<controls::PulsanteZel2001> m_pulsante_avanzata;
    std::shared_ptr<forms::Label> m_avviso;
    std::string m_testo_indice;
    std::string m_testo_fulcrum;
    int m_ricerche_indice = 0;
    int m_ricerche_fulcrum = 0;
    int m_oggetti_aperti = 0;
};

}  // namespace vek
