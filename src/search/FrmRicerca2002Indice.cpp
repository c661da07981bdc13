// The search window's alphabetical index: building the upper list, positioning it on the
// typed text and answering its requests for rows.
#include "common/FailureProtocol.h"
#include "common/ModDoEvents.h"
#include "common/TextHelpers.h"
#include "platform/base/VbError.h"
#include "platform/jet/Database.h"
#include "search/FrmRicerca2002.h"
#include "search/FrmRicerca2002Stato.h"
#include "shell/FrmPrincipale.h"
#include "startup/CfgDatabase.h"
#include "startup/StartupGlobals.h"

namespace vek {

namespace {

// The main window's quick-search box, when the main window is loaded.
std::shared_ptr<forms::TextBox> CasellaRicerca() {
    // HasInstance is asked first, so that looking for the box never reaches Instance() for a main
    // window that does not exist.
    if (!FrmPrincipale::HasInstance() || !FrmPrincipale::Instance().IsLoaded()) return nullptr;
    forms::TextBox* casella = FrmPrincipale::Instance().TxtRicerca();
    if (!casella) return nullptr;
    // TxtRicerca gives a plain pointer and the callers need a shared one: shared_from_this joins
    // the ownership the box already has instead of starting a second.
    return std::static_pointer_cast<forms::TextBox>(casella->shared_from_this());
}

jet::Database& DatabasePrincipale() {
    if (!gDatabaseSuHD) throw VbError(91, "InizializzaRicercaIndice", "Object variable or With block variable not set");
    return *gDatabaseSuHD;
}

}  // namespace

// With an empty sSql the table is opened on sIndice; otherwise the query runs with parametri. A
// query without rows empties the upper list and still returns true: false is kept for a caller
// that must go no further.
Avanti FrmRicerca2002::InizializzaRicercaIndice(const std::string& sSql, const std::string& sIndice,
                                                const std::vector<jet::Value>& parametri) {
    if (!IsLoaded()) Load();
    // The load runs the loop: a window unloaded again meanwhile opens nothing, since nothing
    // would close it.
    if (!IsLoaded()) return !FineDelProgrammaRichiesta();
    std::int32_t record = 0;
    Avanti avanti = true;
    RunSteps("InizializzaRicercaIndice", {
        // A rebuilt list has no current row until one is chosen or the text positions it,
        // so "Vai all'elemento selezionato" never opens a row the list does not show.
        [&] { m->riga_corrente = {}; },
        [&] {
            if (sSql.empty()) {
                record = m->indice.ApriTabella(DatabasePrincipale(), sIndice);
                return Flow::Next;
            }
            record = m->indice.ApriQuery(DatabasePrincipale(), sSql, parametri);
            // Only a query ends here at zero rows; a table goes on to the set-up below with
            // whatever count it gave.
            if (record > 0) return Flow::Next;
            m->lista->SvuotaInModoMemorizzato();
            return Flow::Exit;
        },
        [&] {
            lists::ListaZEL2001& lista = *m->lista;
            lista.SvuotaInModoMemorizzato();
            // Automatic repainting stays off until the mode, the count and the first row are set,
            // so the list is not redrawn with half of them changed.
            lista.SetAutoRefresh(false);
            lista.SetVirtualMode(true);
            lista.SetPermettiClickSuStatoDisabilitato(true);
            lista.SetvTextBoxCollegato(CasellaRicerca());
            lista.SetvNumrecordTotali(record);
            avanti = lista.SetvPrimoItemVisibile(1);
            if (!avanti) return Flow::Exit;
            lista.SetAutoRefresh(true);
            lista.Refresh();
            return Flow::Next;
        },
        [&] {
            // Text already in the box is applied to the rebuilt list. CercaTesto also empties the
            // full-text list, which an empty box leaves as it was.
            const std::shared_ptr<forms::TextBox> casella = CasellaRicerca();
            if (casella && !casella->Text().empty()) avanti = CercaTesto(casella->Text());
        },
    });
    return avanti;
}

// Moves the upper list to the typed text and drops the hits of the earlier one; it starts no
// full-text query itself. The text is trimmed and normalised before it is used as a key.
Avanti FrmRicerca2002::CercaTesto(const std::string& sTesto) {
    if (!IsLoaded()) Load();
    if (!IsLoaded()) return !FineDelProgrammaRichiesta();
    std::string chiave;
    Avanti avanti = true;
    RunSteps("CercaTesto", {
        [&] {
            m->lista_fulcrum->SvuotaInModoMemorizzato();
        },
        [&] { chiave = FUNCVB_Normalize(TrimSpazi(sTesto)); },
        [&] {
            const std::optional<std::int32_t> record = m->indice.Posiziona(chiave);
            // The position found in the index serves directly as the list's item number; with none
            // found, the current item stays where it was.
            if (record) avanti = m->lista->SetvItemCorrente(*record);
        },
    });
    return avanti;
}

// The virtual list asks for a block of rows and numbers them from 1 inside it. A request for 3
// rows from item 41 writes rows 1, 2 and 3, while the position in the index travels in
// riga.record.
void FrmRicerca2002::ListaZEL_vRichiestaItem(std::int32_t IndicePrimo, std::int32_t NumeroItemRichiesti,
                                             std::int32_t IndiceItemCorrentementePremuto) {
    RunStep("ListaZEL_vRichiestaItem", [&] {
        const auto righe =
            m->indice.Righe(IndicePrimo, NumeroItemRichiesti, IndiceItemCorrentementePremuto, gNumeroCDCorrente);
        if (!righe) return;
        std::int32_t r = 0;
        for (const RigaIndice& riga : *righe) {
            ++r;
            m->lista->ModificaDatoItem(r, riga.stato, riga.testo, riga.icona, riga.prefisso, riga.record, riga.codice);
        }
    });
}

void FrmRicerca2002::ListaZEL_SelezioneItem(std::int32_t stato, const std::string& testo,
                                            const std::string& CDCollegati, double ItemDataNumerico,
                                            const std::string& ItemDataStringa) {
    // The row is recorded first, since ParoleDaCercare and the opening of an object read it from
    // the state; then the other list gives up its current item.
    RunSteps("ListaZEL_SelezioneItem", {
        [&] { m->riga_corrente = {stato, testo, CDCollegati, ItemDataNumerico, ItemDataStringa}; },
        [&] { SpegniItemCorrenteLista(*m->lista_fulcrum); },
        [&] { AggiornaAltezzaListe(); },
    });
}

void FrmRicerca2002::ListaZEL_ConfermaSelezione(std::int32_t stato, const std::string& testo,
                                                const std::string& CDCollegati, double ItemDataNumerico,
                                                const std::string& ItemDataStringa) {
    // Even an empty row replaces the recorded one, but the steps end there: only a row with text
    // gets as far as the opening, which takes its object from the state.
    RunSteps("ListaZEL_ConfermaSelezione", {
        [&] { m->riga_corrente = {stato, testo, CDCollegati, ItemDataNumerico, ItemDataStringa}; },
        [&] { return testo.empty() ? Flow::Exit : Flow::Next; },
        [&] { SpegniItemCorrenteLista(*m->lista_fulcrum); },
        [&] { return ApriOggettoAllaRigaCorrenteDellaPrimaLista(); },
    });
}

void FrmRicerca2002::ChiudiRicercaInIndice() {
    // Each call is shielded on its own, so one failure does not leave the index open. Virtual mode
    // goes off first because the upper list draws its rows from that index.
    IgnoraErrori([&] { m->lista->SetVirtualMode(false); });
    IgnoraErrori([&] { m->lista_fulcrum->SetVirtualMode(false); });
    IgnoraErrori([&] { m->indice.Chiudi(); });
}

}  // namespace vek
