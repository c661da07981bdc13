// What the search window keeps: its controls, the index behind the upper list, the
// full-text engine's objects and the current rows of both lists. Shared by the window's
// source files only.
#pragma once

#include <memory>

#include "controls/PulsanteZel2001.h"
#include "lists/ListaZEL2001.h"
#include "platform/forms/Label.h"
#include "platform/fulltext/FullText.h"
#include "search/FrmRicerca2002.h"
#include "search/RicercaIndice.h"

namespace vek {

struct FrmRicerca2002::Stato {
    std::shared_ptr<forms::Label> label1[2];
    std::shared_ptr<lists::ListaZEL2001> lista;
    std::shared_ptr<lists::ListaZEL2001> lista_fulcrum;
    std::shared_ptr<controls::PulsanteZel2001> vai_a;
    std::shared_ptr<controls::PulsanteZel2001> avanzata;

    // The alphabetical index (G_Recordset and the counter index in use).
    RicercaIndice indice;
    RigaCorrenteIndice riga_corrente;

    // The full-text engine: engine object, database object, last rows result. The unload
    // and the disc change let go of them at once; a query that is running passes of the loop
    // (a lazy build of the index) holds its own share of the engine and database it began
    // in, so they are freed only when that query has left them, and it delivers nothing to
    // the window when they are no longer the window's.
    std::shared_ptr<fulltext::Engine> motore;
    std::shared_ptr<fulltext::Database> database;
    std::shared_ptr<fulltext::ResultSet> risultato;
    std::int32_t risultati = 0;
    std::int32_t risultati_in_uso = 0;
    bool impostazioni_inviate = false;
    bool query_in_corso = false;
    RisultatoCorrenteFulcrum risultato_corrente;
    bool fulcrum_ha_fuoco = false;
};

}  // namespace vek
