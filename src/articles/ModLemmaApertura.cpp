// Opening a text of the article store by its key: the catalogue look-up, the disc check,
// the extraction and the load into an article window or a caller's document and view.
//
// Two ways of failing, as far as the call has come: until the disc change starts (and on
// the DVD to the end) a failure ends the call with a plain box naming the operation; once
// a disc change from 1 to 8 has started, failures go to the error reporter and the user
// decides.
#include "articles/ModLemmaApertura.h"

#include <functional>
#include <memory>
#include <utility>

#include "articles/CLemma.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/ModLemma.h"
#include "articles/VekTextCtrl.h"
#include "common/CErrorHandler.h"
#include "common/FailureProtocol.h"
#include "common/FinestraRichiedente.h"
#include "common/MessagePresenter.h"
#include "common/SystemHelpers.h"
#include "platform/base/VbError.h"
#include "platform/forms/Constants.h"
#include "platform/jet/Recordset.h"
#include "platform/system/Drives.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"
#include "shell/TipiAmbiente.h"
#include "startup/CambioCD.h"
#include "startup/CfgDatabase.h"
#include "startup/StartupGlobals.h"

namespace vek {

namespace {

constexpr const char* kIndiceCodiceConPrefisso = "CodiceConPrefisso";
constexpr std::int32_t kErroreLemmaNonTrovato = 22;
constexpr std::int32_t kDvd = 9;

std::string Trim(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::optional<std::string> Gruppo(const std::string& codice, std::size_t da) {
    if (codice.size() <= da) return std::nullopt;
    return codice.substr(da, 3);
}

// What differs between the two openings.
struct Variante {
    const char* routine;
    const char* messaggio;  // the first failure path's box starts with it
};
constexpr Variante kConFinestra{"Lemma_VaiAlLemma", "Errore LEmma_VaiAlLemma "};
constexpr Variante kSenzaFinestra{"Lemma_VaiAlLemmaSenzaForm", "Errore Lemma_VaiAlLemmaSenzaForm "};

struct Richiesta {
    Variante variante;
    std::string prefisso;
    std::string codice;  // the whole-article code
    std::optional<std::string> presenza;
    bool silenzioso = false;
    bool avviso_catalogo = true;  // a catalogue miss is said
    bool history = false;
    // The window the text is asked for: once a disc question is over, the call goes on only
    // while it is still there.
    FinestraRichiedente richiedente;
    // Loads the extracted body (its text, the file's path, the title) into the view, reaching
    // it through `richiedente`: NonAperto when the window had gone before the load (nothing
    // was loaded), Interrotto when the load's pass of the loop closed it or began the
    // program's end.
    std::function<EsitoApertura(const FinestraRichiedente&, const std::string&, const std::string&,
                                const std::string&)>
        carica;
};

class Apertura {
public:
    explicit Apertura(Richiesta r) : m_r(std::move(r)) {}

    EsitoApertura Esegui() {
        if (!Catalogo()) return Fine();
        if (gNumeroCDCorrente != kDvd) {
            if (!Passo([&] { VerificaDischi(); })) return Fine();
            Presenter().SetMousePointer(vbHourglass);
            m_secondo_percorso = true;
            // A failure passed over leaves the disc as it was: refused.
            EsitoCambioCD cambio = EsitoCambioCD::Rifiutato;
            if (!Passo([&] { cambio = CambioCDGlobale(m_dischi, true); })) return Fine();
            if (cambio == EsitoCambioCD::Interrotto) return Interrompi();
            if (cambio != EsitoCambioCD::Pronto) return Fine();
            if (!m_r.richiedente.Presente()) {
                // The reader changed discs for this text, and the question closed the window
                // it was for: the text opens on its own, as an article.
                AMBIENTE_ApriTestoComeArticolo(m_r.prefisso, m_r.codice);
                return Fine();
            }
        }
        if (!Passo([&] { Estrai(); })) return Fine();
        if (m_corpo.empty()) {
            if (!m_r.silenzioso) SegnalaNonTrovato();
            return Fine();
        }
        EsitoApertura caricato = EsitoApertura::NonAperto;
        if (!Passo([&] { caricato = m_r.carica(m_r.richiedente, m_corpo, m_file, m_titolo); })) {
            return Fine();
        }
        if (caricato == EsitoApertura::Interrotto) return Interrompi();
        // A load that failed and was passed over shows nothing: the call did not succeed.
        m_risultato = caricato == EsitoApertura::Aperto;
        if (m_risultato && m_r.history && m_r.prefisso == "L") {
            Passo([&] { HISTORY_ADDItem(gNumeroCDCorrente, kAmbienteLemma, "L", m_r.codice, m_titolo, true); });
        }
        return Fine();
    }

private:
    // The catalogue record: title and presence. False (said unless asked not to) on a miss.
    bool Catalogo() {
        bool trovato = false;
        const bool eseguito = Passo([&] {
            if (!gRsOggeTabellaPivot) {
                throw VbError(91, m_r.variante.routine, "Variabile oggetto o variabile del blocco With non impostata");
            }
            jet::Recordset& rs = *gRsOggeTabellaPivot;
            rs.SetIndex(kIndiceCodiceConPrefisso);
            rs.Seek("=", {jet::Value(m_r.prefisso), jet::Value(m_r.codice)});
            if (rs.NoMatch()) return;
            trovato = true;
            m_titolo = rs["Titolo"].AsString();
            m_presenza = m_r.presenza ? *m_r.presenza : rs["PresenzaCD"].AsString();
        });
        if (eseguito && !trovato && m_r.avviso_catalogo) {
            Presenter().MsgBox("Lemma " + m_r.codice + " non presente nel database degli indici.", vbOKOnly, "");
        }
        return eseguito && trovato;
    }

    void VerificaDischi() {
        m_dischi = DischiDaPresenzaLemma(m_presenza);
        if (m_dischi.empty()) {
            throw VbError(vberr::kSubscriptOutOfRange, m_r.variante.routine,
                          "il testo non si trova su nessuno dei CD (solo sul DVD)");
        }
    }

    void Estrai() {
        if (gRsLemmario) gRsLemmario->SetIndex(kIndiceCodiceConPrefisso);
        std::string nome;
        m_corpo = Lemma_ExtractLemma(m_r.prefisso, m_r.codice, nome);
        // The store names the file as the program's settings do (drive letter and "\");
        // the view opens it where that lies on this machine.
        if (!nome.empty()) m_file = system::ResolvePath(nome).string();
    }

    // The store lacks the text: error 22 on the path in force. Asking to try again does
    // not raise it a second time (nothing changed, so it would only come back).
    void SegnalaNonTrovato() {
        int tentativi = 0;
        Passo([&] {
            if (tentativi++ > 0) return;
            std::int32_t numero = kErroreLemmaNonTrovato;
            gErrorHandler.Raise(numero, m_r.codice);
        });
    }

    // Runs one step on the failure path in force. False when the call must end: the first
    // path ends at any failure; on the second the reporter's answer decides, and the call
    // goes on.
    bool Passo(const std::function<void()>& passo) {
        if (m_secondo_percorso) {
            RunStep(m_r.variante.routine, [&] { passo(); });
            return true;
        }
        for (;;) {
            try {
                passo();
                return true;
            } catch (const VbError& e) {
                Presenter().MsgBox(std::string(m_r.variante.messaggio) + e.description, vbOKOnly, "");
                // Under the development environment the developer may run the step again.
                if (!IsVbRunning() || Presenter().MsgBox("Resume?", vbYesNo, "").value_or(0) != vbYes) return false;
            }
        }
    }

    EsitoApertura Fine() {
        Presenter().SetMousePointer(vbDefault);
        return m_risultato ? EsitoApertura::Aperto : EsitoApertura::NonAperto;
    }

    // A pass of the loop ended the road: the pointer, which is no window's own, goes back.
    static EsitoApertura Interrompi() {
        Presenter().SetMousePointer(vbDefault);
        return EsitoApertura::Interrotto;
    }

    Richiesta m_r;
    bool m_secondo_percorso = false;
    bool m_risultato = false;
    std::string m_titolo;
    std::string m_presenza;
    std::vector<std::int32_t> m_dischi;
    std::string m_corpo;
    std::string m_file;
};

}  // namespace

CodiceLemmaRichiesto ScomponiCodiceLemma(const std::string& codice) {
    CodiceLemmaRichiesto r;
    r.capitolo = Gruppo(codice, 6);
    r.sottocapitolo = Gruppo(codice, 9);
    r.paragrafo = Gruppo(codice, 12);
    // Trimmed before the six characters are taken, so a leading blank does not shorten it.
    r.codice_intero = Trim(codice).substr(0, 6) + "000000000";
    return r;
}

std::vector<std::int32_t> DischiDaPresenzaLemma(const std::string& presenza) {
    std::vector<std::int32_t> dischi;
    // A place past the end of a short (or empty) string holds no "N" either.
    for (std::size_t i = 0; i < 8; ++i) {
        if (i >= presenza.size() || presenza[i] != 'N') dischi.push_back(static_cast<std::int32_t>(i + 1));
    }
    return dischi;
}

EsitoApertura Lemma_VaiAlLemma(FrmFinestraLemma2002& finestra, const std::string& sPrefisso,
                               const std::string& sCodice, forms::Form* proprietaria,
                               const std::optional<std::string>& sPresenzaCD, std::optional<std::int32_t> /*iCD*/,
                               bool silenzioso) {
    const CodiceLemmaRichiesto codice = ScomponiCodiceLemma(sCodice);
    if (codice.capitolo) finestra.SetTargetCapitolo(*codice.capitolo);
    if (codice.sottocapitolo) finestra.SetTargetSottoCapitolo(*codice.sottocapitolo);
    if (codice.paragrafo) finestra.SetTargetParagrafo(*codice.paragrafo);
    Richiesta r{kConFinestra, sPrefisso, codice.codice_intero, sPresenzaCD, silenzioso, true, true, {}, {}};
    // The owner asks, as the article window opens for it; without one, the article window
    // asks when it stands loaded already (a pane inside another window). The window it is
    // for has gone when the question closed it: the article window, closed with it, is not
    // loaded again.
    if (proprietaria) {
        r.richiedente = FinestraRichiedente(proprietaria);
    } else if (finestra.IsLoaded()) {
        r.richiedente = FinestraRichiedente(&finestra);
    }
    r.carica = [&finestra, proprietaria](const FinestraRichiedente& richiedente, const std::string& corpo,
                                         const std::string& file, const std::string& titolo) {
        FrmFinestraLemma2002* lemma = richiedente.Raggiungi(finestra);
        if (!lemma) return EsitoApertura::NonAperto;
        // The load reads the article's first medium, which runs the loop: a window closed
        // meanwhile is one gone, and nothing follows.
        if (!lemma->CaricaLemma(proprietaria, corpo, file, "", titolo)) return EsitoApertura::Interrotto;
        return EsitoApertura::Aperto;
    };
    return Apertura(std::move(r)).Esegui();
}

EsitoApertura Lemma_VaiAlLemmaSenzaForm(CLemma& lemma, VekTextCtrl& vista, const std::string& sPrefisso,
                                        const std::string& sCodice, const std::optional<std::string>& sPresenzaCD,
                                        std::optional<std::int32_t> /*iCD*/, bool silenzioso) {
    const CodiceLemmaRichiesto codice = ScomponiCodiceLemma(sCodice);
    Richiesta r{kSenzaFinestra, sPrefisso, codice.codice_intero, sPresenzaCD, silenzioso, !silenzioso, false, {}, {}};
    // The window that holds the view asks. Its unload destroys the view's place and the
    // document with it, even while a click keeps the view object alive: both are reached
    // only while that window is still loaded as it was.
    r.richiedente = FinestraRichiedente(vista);
    r.carica = [&lemma, &vista](const FinestraRichiedente& richiedente, const std::string& corpo,
                                const std::string& file, const std::string& titolo) {
        CLemma* documento = richiedente.Raggiungi(lemma);
        VekTextCtrl* testo = richiedente.Raggiungi(vista);
        if (!documento || !testo) return EsitoApertura::NonAperto;
        documento->CaricaLemma(*testo, corpo, file, "", titolo, false);
        return EsitoApertura::Aperto;
    };
    return Apertura(std::move(r)).Esegui();
}

}  // namespace vek
