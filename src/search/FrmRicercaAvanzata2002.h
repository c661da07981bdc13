// The advanced-search filter, shown beside the search window while its "Ricerca Avanzata"
// button is down: the kind of object, the theme and the disc to which the search window's
// index is limited, applied with "Applica" and dropped with "Annulla".
//
// Borderless, no frame, no timer and no database of its own: the theme tree is read from
// the main database, and the filter goes to the search window as a query with bound values
// or as an index name. Choosing rows records the choice; only "Applica" applies it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Avanti.h"
#include "platform/forms/Form.h"
#include "platform/jet/Value.h"

namespace vek::controls {
class PulsanteZel2001;
}
namespace vek::forms {
class Label;
}
namespace vek::lists {
class ListaZEL2001;
class TlistZEL2001;
}

namespace vek {

// What the filter asks of the search window. Each member left empty goes to the search
// window itself; tests put recorders in their place. Building the index runs the loop: it
// answers whether the caller may go on.
struct RicercaPerFiltro {
    std::function<Avanti(const std::string& sql, const std::string& indice, const std::vector<jet::Value>& parametri)>
        InizializzaRicercaIndice;
    std::function<Avanti(bool mostra)> ApriFinestraRicercaAvanzata;
    std::function<controls::PulsanteZel2001*()> PulsanteZelRicercaAvanzata;
};
void ImpostaRicercaPerFiltro(RicercaPerFiltro ricerca);

class FrmRicercaAvanzata2002 : public forms::Form {
public:
    FrmRicercaAvanzata2002();
    ~FrmRicercaAvanzata2002() override;

    // The default instance (created on first use, not loaded).
    static FrmRicercaAvanzata2002& Instance();
    static bool HasInstance();

    // The disc change (also the load): colours, the lists refilled, the filter reset and
    // the window hidden. Resetting the filter rebuilds the search window's index, which runs
    // the loop: the answer says whether the caller may go on. A road by name too.
    Avanti CambioCD();
    // Hides the search windows and opens the object of the row recorded from the object
    // list; nothing when no row was recorded.
    // Opening an object answers whether the caller may go on.
    Avanti ApriOggettoAllaRigaCorrenteDellaPrimaLista();
    // Hides the search windows and opens the object in the environment of its prefix.
    Avanti ApriOggetto(const std::string& sPrefisso, const std::string& sCodice);
    // Resets the filter and restores the unfiltered index of the search window.
    // Clears the filter: its lists' first rows are chosen again, which rebuilds the index;
    // the answer says whether the caller may go on.
    Avanti AzzeraFiltro();

    // The choices recorded so far: the kind's prefix, the theme's item data, the disc.
    const std::string& FiltroTipo() const;
    const std::string& FiltroTema() const;
    const std::string& FiltroCD() const;

    // The controls; null while the window is not loaded.
    lists::ListaZEL2001* ListaZELTipiMedia() const;
    lists::TlistZEL2001* TlistZEL() const;
    lists::ListaZEL2001* ListaZELCD() const;
    controls::PulsanteZel2001* PulsanteZelApplica() const;
    controls::PulsanteZel2001* PulsanteZelAzzera() const;
    forms::Label* Label1(int index) const;

protected:
    void Design() override;
    void Wire() override;

private:
    struct Stato;
    std::unique_ptr<Stato> m;

    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    // Fills the kind list, the disc list and the theme tree.
    void InizializzaRicercaIndice();
    void RiempiElencoTemi();
    // Rebuilds the search window's index for the filter; the answer says whether the caller
    // may go on.
    Avanti ApplicaFiltro();
    // What "Annulla" does: the search window hides and resets the filter, its button rises.
    // Resetting rebuilds the index, which runs the loop: the answer says whether the caller
    // may go on.
    Avanti Annulla();
};

}  // namespace vek
