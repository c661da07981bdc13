// The advanced-search filter, shown beside the search window while its "Ricerca Avanzata"
// button is down: the kind of object, the theme and the disc to which the search window's
// index is limited, applied with "Applica" and dropped with "Annulla".
#pragma once

#include <memory>

#include "platform/forms/Form.h"

namespace vek {

class FrmRicercaAvanzata2002 : public forms::Form {
public:
    FrmRicercaAvanzata2002();
    ~FrmRicercaAvanzata2002() override;

    // The default instance (created on first use, not loaded).
    static FrmRicercaAvanzata2002& Instance();
    static bool HasInstance();

    // The disc change (also the load): colours, the lists refilled, the filter reset and
    // the window hidden. Registered by name too.
    void CambioCD();
    // Resets the filter and restores the unfiltered index of the search window.
    void AzzeraFiltro();

protected:
    void Design() override;
    void Wire() override;

private:
    struct Stato;
    std::unique_ptr<Stato> m;
};

}  // namespace vek
