// The search window, shown under the main window's menu bar while the user types in the
// quick-search box: the alphabetical index of the catalogue ("Risultato della ricerca"),
// the full-text hits ("Si trova anche in..."), "Vai all'elemento selezionato" and the
// latching "Ricerca Avanzata" that shows the advanced filter beside it. Borderless, no
// frame, a drawn one-pixel border. Loaded hidden at start and kept until the program ends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Form.h"
#include "platform/jet/Value.h"

namespace vek::controls {
class PulsanteZel2001;
}

namespace vek {

class FrmRicerca2002 : public forms::Form {
public:
    FrmRicerca2002();
    ~FrmRicerca2002() override;

    // The default instance (created on first use, not loaded).
    static FrmRicerca2002& Instance();
    static bool HasInstance();

    // Positions the index list on `sTesto` and empties the full-text list.
    void CercaTesto(const std::string& sTesto);
    // Fills the full-text list with the objects whose text holds `sTesto`.
    void CercaTestoInFulcrum(const std::string& sTesto);
    // The disc change (also the whole of the load): colours, engine connection, the index
    // rebuilt unfiltered. Registered by name too.
    void CambioCD();
    // Does nothing.
    void AggiornaAltezzaListe();
    // Rebuilds the index: the catalogue table through the counter index `sIndice` ("" is
    // "CounterCD9") when `sSql` is empty, else the rows of the query `sSql`, whose `?`
    // take `parametri` in order.
    void InizializzaRicercaIndice(const std::string& sSql, const std::string& sIndice,
                                  const std::vector<jet::Value>& parametri = {});
    // Shows the advanced filter beside the window (True), or resets and hides it (False).
    void ApriFinestraRicercaAvanzata(bool bShow);
    // Opens the object of the index list's current row; nothing when no row is current.
    void ApriOggettoAllaRigaCorrenteDellaPrimaLista();
    // Opens the full-text list's current hit, with the typed words highlighted.
    void ApriOggettoAllaRigaCorrenteDellaListaFulcrum();
    // Hides the search and opens the object in its environment.
    void ApriOggetto(const std::string& sPrefisso, const std::string& sCodice, const std::string& sStringaHilight);

    // The advanced-search toggle; null before the window is loaded.
    controls::PulsanteZel2001* PulsanteZelRicercaAvanzata() const;

    // Until the lists exist: what the window was last asked, with counts of requests.
    const std::string& TestoIndice() const;
    const std::string& TestoFulcrum() const;
    int RicercheIndice() const;
    int RicercheFulcrum() const;
    int OggettiAperti() const;

protected:
    void Design() override;
    void Wire() override;

private:
    struct Stato;
    std::unique_ptr<Stato> m;
};

}  // namespace vek
