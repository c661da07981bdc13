// The search window's full-text list: the engine connection made at every disc change,
// the query one second after the last keystroke, the engine's errors, and the rows of hits.
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "common/CErrorHandler.h"
#include "common/FinestraRichiedente.h"
#include "common/FailureProtocol.h"
#include "common/LogFile.h"
#include "common/MessagePresenter.h"
#include "common/ModDoEvents.h"
#include "common/SystemHelpers.h"
#include "common/TextHelpers.h"
#include "platform/base/VbError.h"
#include "platform/registry/Registry.h"
#include "search/FrmRicerca2002.h"
#include "search/FrmRicerca2002Stato.h"
#include "search/MotoreFulcrum.h"
#include "search/QueryFulcrum.h"
#include "shell/FrmPrincipale.h"
#include "shell/Mod2000Oggetti.h"
#include "startup/CCDRom.h"
#include "startup/CambioCD.h"
#include "startup/CfgDatabase.h"
#include "startup/StartupGlobals.h"

namespace vek {

namespace {

constexpr std::int32_t kAvvisoSintassi = 5;
constexpr std::int32_t kAvvisoTroppoGenerica = 6;
constexpr const char* kIndiceCatalogo = "CodiceConPrefisso";

// A call on an engine whose connection was never made, as the old runtime reported it.
[[noreturn]] void OggettoNonImpostato(const char* operazione) {
    throw VbError(91, operazione, "Object variable or With block variable not set");
}

void Avviso(std::int32_t numero) { gErrorHandler.DisplayWarning(numero); }

// An unreachable index asks for the current disc when no drive holds it; with the disc in
// a drive the current disc's data is reopened.
EsitoCambioCD RichiestaDisco(std::int32_t disco) {
    if (!IsCDInserito(disco)) {
        switch (RichiediDiscoCorrente()) {
            case EsitoRichiestaDisco::Pronto: return EsitoCambioCD::Pronto;
            case EsitoRichiestaDisco::Rifiutato: return EsitoCambioCD::Rifiutato;
            case EsitoRichiestaDisco::Interrotto: return EsitoCambioCD::Interrotto;
            case EsitoRichiestaDisco::NessunaFinestra: break;
        }
    }
    return CambioCDGlobale({disco}, true);
}

// The state read as a number, as the old runtime's Val of a text that must be one.
std::int32_t StatoComeNumero(const std::string& stato) {
    char* fine = nullptr;
    const long numero = std::strtol(stato.c_str(), &fine, 10);
    if (stato.empty() || fine == nullptr || *fine != '\0') throw VbError(13, "RicAvaQueryFulcrum", "Type mismatch");
    return static_cast<std::int32_t>(numero);
}

}  // namespace

Avanti FrmRicerca2002::ConnettiMotoreFulcrum() {
    // The passes may unload the window, whose unload lets go of the engine: the connection
    // then ends there.
    return RunSteps("CambioCD", {
        [&] {
            m->database.reset();
            m->motore = CreaMotoreFulcrum();
        },
        [&] { return SafeDoEvents(1, *this); },
        [&] {
            if (!m->motore) OggettoNonImpostato("CambioCD");
            registry::Registry& impostazioni = registry::Default();
            const std::string origine = impostazioni.SettingOr(kSettingFulcrumOrigine, "RH3.8");
            const std::string password = impostazioni.SettingOr(kSettingFulcrumPassword, "");
            m->database = m->motore->Default().OpenSSDatabase(origine, password);
        },
        [&] { return SafeDoEvents(1, *this); },
        [&] {
            if (!m->database || !m->database->ErrorPending()) return;
            const fulltext::ErrorRecord errore = m->database->LastError();
            Presenter().MsgBox(MessaggioErroreConnessioneFulcrum(errore.native_code, errore.text), vbOKOnly, "");
        },
    }) == Flow::Next;
}

std::string FrmRicerca2002::ParoleDaCercare(const std::string& testo_casella) {
    // The index list writes its current row, "title - environment", into the box: what
    // the user chose is the title, and that is what is searched and highlighted.
    const RigaCorrenteIndice& riga = m->riga_corrente;
    if (riga.testo.empty() || LCase(TrimSpazi(testo_casella)) != LCase(TrimSpazi(riga.testo))) return testo_casella;
    const std::string titolo = RitornaNomeOggettoDaPrefissoECodice(riga.CDCollegati, riga.ItemDataStringa);
    return titolo.empty() ? testo_casella : titolo;
}

Avanti FrmRicerca2002::CercaTestoInFulcrum(const std::string& sTesto) {
    if (!IsLoaded()) Load();
    // The load connects the engine, which runs the loop: at the program's end, or with the
    // window unloaded again meanwhile, there is nothing to ask.
    if (FineDelProgrammaRichiesta() || !IsLoaded()) return false;
    // A lazy build of the disc's index pumps messages under the wait window: a second
    // query must not start inside the first.
    if (m->query_in_corso) return true;
    m->query_in_corso = true;
    struct FineQuery {
        bool& in_corso;
        ~FineQuery() { in_corso = false; }
    } fine_query{m->query_in_corso};
    std::int16_t puntatore = vbDefault;
    Avanti avanti = true;
    RunSteps("CercaTestoInFulcrum", {
        [&] {
            puntatore = Presenter().MousePointer();
            Presenter().SetMousePointer(vbHourglass);
        },
        [&] { avanti = RicAvaQueryFulcrum(CondizioneFulcrum(ParoleDaCercare(sTesto))); },
        [&] {
            if (avanti) AggiornaAltezzaListe();
        },
        // The pointer is no window's: it comes back after a stop too.
        [&] { Presenter().SetMousePointer(puntatore); },
    });
    return avanti;
}

Avanti FrmRicerca2002::RicAvaQueryFulcrum(const std::string& sWhere) {
    const std::int32_t disco = gNumeroCDCorrente;
    const FinestraRichiedente richiedente(this);
    // The query's own share of the engine and database it runs in: a lazy build of the index
    // runs passes of the loop, whose unload or disc change lets go of the window's.
    const std::shared_ptr<fulltext::Engine> motore = m->motore;
    const std::shared_ptr<fulltext::Database> database = m->database;
    Avanti avanti = true;
    // After a pass: at the program's end, or with the window gone, nothing more is touched;
    // with the window's engine replaced meanwhile (a disc change), nothing is delivered.
    const auto dopo_i_passi = [&] {
        avanti = CostruzioneFulcrumProsegue() && richiedente.Presente();
        return avanti && m->database == database;
    };
    std::optional<fulltext::ErrorRecord> errore_righe;
    RunSteps("RicAvaQueryFulcrum", {
        [&] { Presenter().SetMousePointer(vbHourglass); },
        [&] {
            if (!database) OggettoNonImpostato("RicAvaQueryFulcrum");
            if (m->impostazioni_inviate) return;
            for (const std::string_view istruzione : kImpostazioniFulcrum) database->Execute(istruzione);
            m->impostazioni_inviate = true;
        },
        // Without a connection there is nothing to ask; the next query reports it again.
        [&] { return database ? Flow::Next : Flow::Exit; },
        [&] {
            const std::shared_ptr<fulltext::ResultSet> conteggio =
                database->OpenResultSet(QueryConteggioFulcrum(disco, sWhere));
            if (!dopo_i_passi()) return Flow::Exit;
            if (!database->ErrorPending()) {
                if (conteggio && conteggio->GoToRow(1)) conteggio->Value("TOTALE");
                Presenter().SetMousePointer(vbDefault);
                return Flow::Next;
            }
            const fulltext::ErrorRecord errore = database->LastError();
            switch (AzioneDaStatoFulcrum(errore.sql_state, gNoErroreODBC, IsVbRunning())) {
                case AzioneErroreFulcrum::AvvisoSintassi: Avviso(kAvvisoSintassi); break;
                case AzioneErroreFulcrum::AvvisoGenerica: Avviso(kAvvisoTroppoGenerica); break;
                case AzioneErroreFulcrum::RichiestaDisco: {
                    const EsitoCambioCD cambio = RichiestaDisco(disco);
                    if (cambio == EsitoCambioCD::Interrotto) avanti = false;
                    if (cambio != EsitoCambioCD::Pronto) return Flow::Exit;
                    break;
                }
                case AzioneErroreFulcrum::Niente: break;
                case AzioneErroreFulcrum::MessaggioSviluppo: Presenter().MsgBox(errore.text, vbOKOnly, ""); break;
                case AzioneErroreFulcrum::MessaggioErrore:
                    Presenter().MsgBox(MessaggioErroreFulcrum(errore.native_code, errore.sql_state, errore.text),
                                       vbOKOnly, "");
                    break;
            }
            Presenter().SetMousePointer(vbDefault);
            return Flow::Exit;
        },
        [&] {
            std::shared_ptr<fulltext::ResultSet> righe =
                database->OpenResultSet(QueryRigheFulcrum(disco, sWhere), std::string(), false);
            if (!dopo_i_passi()) return Flow::Exit;
            if (!database->ErrorPending()) {
                m->risultato = std::move(righe);
                return Flow::Next;
            }
            // The list keeps what it shows, and the rows it may still ask for.
            errore_righe = database->LastError();
            return Flow::Next;
        },
        [&] {
            if (!errore_righe) return;
            if (StatoComeNumero(errore_righe->sql_state) == 37000) {
                Avviso(kAvvisoSintassi);
            } else {
                Presenter().MsgBox(
                    MessaggioErroreFulcrum(errore_righe->native_code, errore_righe->sql_state, errore_righe->text),
                    vbOKOnly, "");
            }
        },
        // A failed rows query ends here, also when telling it failed in its turn.
        [&] { return errore_righe ? Flow::Exit : Flow::Next; },
        [&] {
            if (!m->risultato) OggettoNonImpostato("RicAvaQueryFulcrum");
            m->risultati = static_cast<std::int32_t>(m->risultato->RowCount());
            m->risultati_in_uso = m->risultati;
            m->lista_fulcrum->SvuotaInModoMemorizzato();
        },
        [&] {
            if (m->risultati_in_uso != 1) return;
            const std::string codice = m->risultato->GoToRow(1) ? m->risultato->Value("CodiceOggetto") : std::string();
            m->risultati_in_uso =
                RisultatiDaMostrare(m->risultati_in_uso, codice, m->riga_corrente.ItemDataStringa);
        },
        [&] {
            if (m->risultati_in_uso <= 0) return;
            lists::ListaZEL2001& lista = *m->lista_fulcrum;
            lista.SetAutoRefresh(false);
            lista.SetVirtualMode(true);
            lista.SetvNumrecordTotali(m->risultati_in_uso);
            avanti = lista.SetvItemCorrente(1);
            if (!avanti) return;
            lista.SetAutoRefresh(true);
            lista.Refresh();
        },
    });
    return avanti;
}

void FrmRicerca2002::ListaZELFulcrum_vRichiestaItem(std::int32_t IndicePrimo, std::int32_t NumeroItemRichiesti,
                                                    std::int32_t IndiceItemCorrentementePremuto) {
    RunStep("ListaZELFulcrum_vRichiestaItem", [&] {
        ScriviLogDebug("Entrata in ListaZELFulcrum_vRichiestaItem");
        const std::int32_t fine_richiesta = IndicePrimo + NumeroItemRichiesti - 1;
        std::int32_t ultimo = std::min(fine_richiesta, m->risultati_in_uso);
        if (!m->risultato) ultimo = IndicePrimo - 1;
        // Choosing the index again reads the database's index catalogue and only moves the
        // record set to its first record, which the first Seek moves it from: while it is
        // chosen already, that is left to a request that seeks nothing.
        const bool indice_gia_scelto = gRsOggeTabellaPivot && gRsOggeTabellaPivot->Index() == kIndiceCatalogo;
        if (gRsOggeTabellaPivot && !indice_gia_scelto) gRsOggeTabellaPivot->SetIndex(kIndiceCatalogo);
        bool cercato = false;
        std::int32_t i = IndicePrimo;
        for (; i <= ultimo; ++i) {
            const std::int32_t r = i - IndicePrimo + 1;
            // A row the engine cannot give any more (a damaged index) ends the hits here.
            if (!m->risultato->GoToRow(i)) break;
            const std::string codice = m->risultato->Value("CodiceOggetto");
            const std::string prefisso = m->risultato->Value("TipoOggetto");
            std::string testo;
            std::string cd_collegati;
            bool nel_catalogo = false;
            if (gRsOggeTabellaPivot) {
                gRsOggeTabellaPivot->Seek("=", {jet::Value::Text(prefisso), jet::Value::Text(codice)});
                cercato = true;
                nel_catalogo = !gRsOggeTabellaPivot->NoMatch();
            }
            if (nel_catalogo) {
                testo = gRsOggeTabellaPivot->GetField("Titolo").AsString();
                cd_collegati = prefisso;
            } else {
                testo = std::string(kLemmaNonInIndice) + codice;
                cd_collegati = std::string(kPrefissoNonInIndice);
            }
            std::int32_t stato = 0;
            if (i == IndiceItemCorrentementePremuto && m->fulcrum_ha_fuoco) {
                stato = 2;
                m->risultato_corrente = {codice, cd_collegati, testo};
            }
            const std::int16_t icona = RitornaIconaDaPrefissoECodiceOggetto(prefisso, codice);
            m->lista_fulcrum->ModificaDatoItem(r, stato, testo, icona, cd_collegati, r, codice);
        }
        if (indice_gia_scelto && !cercato) gRsOggeTabellaPivot->SetIndex(kIndiceCatalogo);
        for (; i <= fine_richiesta; ++i) {
            const std::int32_t r = i - IndicePrimo + 1;
            m->lista_fulcrum->ModificaDatoItem(r, 3, "", 0, "", r, "");
        }
        ScriviLogDebug("Uscita da vRichiestaItem");
    });
}

void FrmRicerca2002::ListaZELFulcrum_SelezioneItem(const std::string& testo, const std::string& CDCollegati,
                                                   const std::string& ItemDataStringa) {
    m->risultato_corrente = {ItemDataStringa, CDCollegati, testo};
}

void FrmRicerca2002::ListaZELFulcrum_ConfermaSelezione(const std::string& testo, const std::string& CDCollegati,
                                                       const std::string& ItemDataStringa) {
    RunStep("ListaZELFulcrum_ConfermaSelezione", [&] {
        if (m->risultati_in_uso <= 0) return;
        m->risultato_corrente = {ItemDataStringa, CDCollegati, testo};
        if (!ApriOggettoAllaRigaCorrenteDellaListaFulcrum()) return;
    });
}

}  // namespace vek
