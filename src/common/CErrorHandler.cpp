// The message catalogue: texts by number and the members that show or throw them.
#include "common/CErrorHandler.h"

#include "common/FailureProtocol.h"
#include "common/MessagePresenter.h"
#include "platform/base/VbError.h"

namespace vek {

// Maps message numbers to Italian texts and shows or throws them. Each family has its own
// numbering and its own Testo function, so the same number means different things in different
// families. The public members build the text in one step and present it in the next, all through
// the shared presenter. Raise is the exception: it throws a VbError, or passes its finished text
// on as a warning. Extra texts are optional values, and only the messages that join one insist on
// having it.
CErrorHandler gErrorHandler;

namespace {

constexpr const char* kCrLf = "\r\n";
// Shared by error 7 and warning 14, so both read the same.
constexpr const char* kNonCollegato =
    "Impossibile effettuare il collegamento. Verificare che la connessione ad internet"
    " sia funzionante e attiva.";
// Shared by errors 27 and 31, the failed export and the failed import.
constexpr const char* kSpazioTemporanei =
    "Controllare che esista sufficiente spazio su disco per\r\nla creazione dei file temporanei.";

// An extra text the message needs: one that was not given fails as the old runtime did
// when a missing optional argument was joined to a text.
const std::string& Info(const CErrorHandler::Testo& t) {
    // Only an absent extra fails; an empty string is accepted and joined as it is. The check runs
    // inside the chosen case, so a message that needs no extra never fails for lack of one.
    if (!t) throw VbError(vberr::kTypeMismatch, "PrjMoravent", "Tipo non corrispondente");
    return *t;
}

// The common way out for messages that only inform. The presenter's answer is dropped here, which
// is why AskMessage builds its own request.
void Mostra(std::string_view titolo, std::string_view testo, std::int32_t tipo) {
    RichiestaMessaggio r;
    r.titolo = titolo;
    r.messaggio = testo;
    r.tipo_msg_box = tipo;
    Presenter().MostraMessaggio(r);
}

}  // namespace

// No value means an unknown number, which Raise has to tell apart from a text. Number 21 is one of
// these gaps. A number whose message joins an extra throws a type mismatch when the extra is
// absent.
std::optional<std::string> CErrorHandler::TestoRaise(std::int32_t n, const Testo& vInfo) {
    switch (n) {
        case 1: return "Atlante non valido: " + Info(vInfo);
        case 2: return "Database atlante delle scienze non trovato: " + Info(vInfo);
        case 3: return "Database atlante del corpo umano non trovato: " + Info(vInfo);
        case 4: return "Database dei lemmi non trovato: " + Info(vInfo);
        case 5: return "Internet non disponibile";
        case 6: return "Errore di inizializzazione della connessione internet.";
        case 7: return kNonCollegato;
        case 8: return "Errore durante il trasferimento degli indici";
        case 9: return "Errore durante il trasferimento degli aggiornamenti";
        case 10: return "Directory temporanea inesistente: " + Info(vInfo);
        case 11: return "Errore di indicizzazione: " + Info(vInfo);
        case 12: return "Il file \"AGGINFO.TXT\" e' mancante.";
        case 13: return "Campo non valido nel file \"AGGINFO.TXT\": " + Info(vInfo);
        case 14: return "Codice media non valido in \"AGGMEDIA.TXT\": " + Info(vInfo);
        case 15: return "Campo non valido specificato in \"AGGMEDIA.TXT\": " + Info(vInfo);
        case 16: return "Nessun codice specificato per media in \"AGGMEDIA.TXT\"";
        case 17:
            return "Inconsistenza tra i database dell'indice analitico e degli aggiornamenti, codice lemma: " +
                   Info(vInfo);
        case 18: return "Il file dell'aggiornamento non e' valido: " + Info(vInfo);
        case 19: return "Codice non trovato nell'indice analitico: " + Info(vInfo);
        case 20: return "Codice non trovato nell'indice analitico per una forma flessa: " + Info(vInfo);
        case 22: {
            // The one message here that adapts to its extra: absent or empty gives the short
            // sentence, "ABC" gives "Lemma non trovato: ABC".
            const std::string codice = vInfo.value_or("");
            return codice.empty() ? std::string("Lemma non trovato.") : "Lemma non trovato: " + codice;
        }
        case 23: return "Browser internet non trovato.";
        case 24: return "Errore aprendo la URL: " + Info(vInfo);
        case 25: return "Errore aprendo il word processor.";
        case 26: return "Impossibile eseguire la simulazione: " + Info(vInfo);
        // The first piece is made a std::string because two plain character pointers can't be
        // joined with +.
        case 27: return std::string("Non e' stato possibile esportare la ricerca.") + kCrLf + kSpazioTemporanei;
        case 28:
            return std::string("Non e' stato possibile esportare la ricerca.") + kCrLf +
                   "Verificare l'integrita' dei dischetti utilizzati.";
        case 29: return "Il dischetto inserito non contiene una ricerca.";
        case 30: return "Non e' stato possibile importare la ricerca.";
        case 31: return std::string("Non e' stato possibile importare la ricerca.") + kCrLf + kSpazioTemporanei;
        default: return std::nullopt;
    }
}

// An unknown number gives an empty text, not a failure; DisplayCritic then shows just its
// additional message, if it has one.
std::string CErrorHandler::TestoCritic(std::int32_t n, const Testo& vInfo) {
    switch (n) {
        case 0: return "Record non trovato nel database \"LabMateriali.mdb\": ctr=" + Info(vInfo);
        case 1: return "Errore nell'inserimento dei colori di highlight.";
        case 2: return "Lemma non trovato nel percorso.";
        case 3: return "Ricerca senza informazioni di CD.";
        case 4: return "Errore calcolando il totale dei lemmi nell'indice analitico";
        case 5: return "Errore calcolando il totale dei media nel database dei media";
        case 6: return "Id duplicato nel database dei siti";
        default: return "";
    }
}

// Numbers without a text, such as 17 or 19 to 23, give an empty string, and the box is still
// shown.
std::string CErrorHandler::TestoWarning(std::int32_t n, const Testo& vInfo) {
    switch (n) {
        case 0: return "Nessun aggiornamento selezionato";
        case 1: return "Codice tabella invalido nell'aggiornamento dei siti internet";
        case 2: return "Funzione non attiva";
        case 3:
            return "Seleziona la parte di testo che ti interessa e poi l'opzione \"Copia testo selezionato\"";
        case 4: return "La prossimita' dev'essere un numero.";
        case 5: return "Errore di sintassi nel testo di ricerca.";
        case 6: return "Ricerca troppo generica.";
        case 7:
            return "Errore di sintassi: l'operatore \"VICINO A\" non puo' comparire"
                   "piu' di una volta nel testo di ricerca.";
        case 8:
            return "Seleziona il testo desiderato nell'ambiente\r\ndi consultazione, poi scegli l'opzione\r\n"
                   "\"Laboratorio, Copia testo selezionato\"";
        case 9: return "Inserisci una data valida.";
        case 10: return "Nessun avvenimento trovato.";
        case 11: return "La stampante non e' presente o non e' correttamente configurata.";
        case 12: return "Quella ricerca gia' esiste.";
        case 13: return "Questa ricerca e' stata effettuata su un CD differente da quello attualmente inserito.";
        case 14: return kNonCollegato;
        case 15: return "Impossibile effettuare l'aggiornamento. File " + Info(vInfo) + " non trovato";
        case 16:
            return "Impossibile effettuare l'aggiornamento. " + Info(vInfo) +
                   " non è un file di aggiornamento VEK 2000";
        // Passes the caller's text through unchanged. Raise relies on this number to show an error
        // as a warning, so it can't be renumbered on its own.
        case 18: return Info(vInfo);
        case 24: return "Errore aprendo il sito internet!";
        default: return "";
    }
}

// Unknown numbers give an empty text. Most texts are fixed; number 10 shows the caller's own text
// and fails if none was given.
std::string CErrorHandler::TestoMessage(std::int32_t n, const Testo& vTxt) {
    switch (n) {
        case 0: return "Operazione cancellata";
        case 1: return "Nessuna forma flessa trovata per il termine di ricerca";
        case 2:
            return "Il lemma non e' presente sul CD corrente.\r\n"
                   "Per andare ad un lemma, assicurati che sia illuminata l'icona del CD che stai consultando.";
        case 3:
            return "Il lemma non e' presente sul CD corrente.\r\n"
                   "Per importare un lemma nel laboratorio, assicurati che sia illuminata l'icona del CD che "
                   "stai consultando.";
        case 4: return "Inserisci del testo.";
        case 5: return "Media non presente sul CD corrente: selezionare uno dei CD attivi.";
        case 6: return "Digita il nome del percorso che vuoi salvare.";
        case 7: return "Seleziona uno dei percorsi dalla lista.";
        case 8: return "Seleziona uno dei materiali dalla lista.";
        case 9: return "Tipo di file non supportato.";
        case 10: return Info(vTxt);
        case 11: return "Esportazione della ricerca terminata.";
        case 12: return "Importazione della ricerca terminata.";
        default: return "";
    }
}

// The two extras are separate: with "1" and "3", number 7 reads "Inserisci il dischetto 1 di 3"
// followed by the drive. Numbers 3 and 4 use the first extra only.
std::string CErrorHandler::TestoQuestion(std::int32_t n, const Testo& vInfo, const Testo& vInfo2) {
    switch (n) {
        case 0: return "Vuoi veramente uscire?";
        case 1: return "Vuoi veramente azzerare il testo della ricerca?";
        case 2: return "Vuoi veramente cancellare quel materiale?";
        case 3: return "Vuoi veramente cancellare la ricerca: \"" + Info(vInfo) + "\"?";
        case 4:
            return "Per l'esportazione della ricerca\r\nsono necessari " + Info(vInfo) +
                   " floppy disks.\r\n\r\nSeleziona \"Conferma\" per proseguire\r\n"
                   "o \"Annulla\" per annullare l'operazione.";
        case 5: return "Vuoi includere i materiali personali?";
        case 6:
            return "Inserisci il dischetto " + Info(vInfo) + " di " + Info(vInfo2) +
                   "\r\nnel drive A:\r\n\r\nAttenzione! I dati attualmente presenti\r\n"
                   "sul dischetto verranno cancellati!";
        case 7: return "Inserisci il dischetto " + Info(vInfo) + " di " + Info(vInfo2) + "\r\nnel drive A:";
        case 8:
            return "Attenzione! Il dischetto inserito e' stato utilizzato\r\n"
                   "per una ricerca precedente. Vuoi sovrascrivere?";
        case 9: return "Inserisci il primo disco della ricerca.";
        case 10:
            return "Per il corretto funzionamento dell'enciclopedia Quendar Moravent 2002, è necessario "
                   "installare QuickTime 4.0.\r\n\r\nSi desidera eseguire l'installazione  ?";
        // Reads the second extra, not the first, so a caller has to pass the file name as vInfo2.
        case 11: return "Impossibile trovare il file " + Info(vInfo2) + "\r\nContinuo ugualmente?";
        case 12:
            return "Con la scheda video attualmente installata è necessario abbassare l'accelerazione "
                   "hardware. Consultare il file Leggimi.txt sul CD per maggiori informazioni. Continuo "
                   "ugualmente?";
        default: return "";
    }
}

// Finds the text first, then either shows it as a warning or marks it to be thrown once the steps
// are over. The thrown number is kBaseErroriOggetto plus vErr: error 5 gives the base plus 5,
// while an unknown 99 gives the base itself with "Errore sconosciuto".
void CErrorHandler::Raise(std::int32_t& vErr, const Testo& vInfo, bool bWarning) {
    std::string testo;
    bool segnala = false;
    RunSteps("Raise", {
        [&] {
            if (auto t = TestoRaise(vErr, vInfo)) {
                testo = std::move(*t);
            } else {
                testo = "Errore sconosciuto";
                // vErr is a reference, so the caller also sees its unknown number turned into 0.
                vErr = 0;
            }
        },
        [&] {
            if (bWarning) {
                // DisplayWarning takes its number by reference, so it needs a named variable; the
                // caller's vErr is not touched.
                std::int32_t avviso = 18;
                DisplayWarning(avviso, testo);
            } else {
                // Only a flag is set here, because a throw from inside a step would go to the step
                // protocol first.
                segnala = true;
            }
        },
    });
    // Signalled after the protocol: this failure always reaches the caller.
    if (segnala) throw VbError(kBaseErroriOggetto + vErr, std::string(kSorgenteErrorHandler), testo);
}

// The additional message is appended directly after the catalogue text, with no separator, so the
// caller has to supply any space or line break. The title is fixed.
void CErrorHandler::DisplayCritic(std::int32_t& vCritic, const Testo& vInfo, std::string_view sMessaggioAggiuntivo) {
    std::string testo;
    RunSteps("DisplayCritic", {
        [&] { testo = TestoCritic(vCritic, vInfo) + std::string(sMessaggioAggiuntivo); },
        [&] { Mostra("Errore Critico", testo, 0); },
    });
}

// Shows a text the caller already has, without going through the catalogue; an absent caption
// gives an empty title.
void CErrorHandler::Display(std::string_view descrizione_errore, const Testo& vCaption) {
    RunSteps("Display", {
        [&] { Mostra(vCaption.value_or(""), descrizione_errore, 0); },
    });
}

// The default title replaces only an absent caption: an empty one passed on purpose stays empty.
// The text is complete before the box is asked for.
void CErrorHandler::DisplayWarning(std::int32_t& vWarning, const Testo& vInfo, const Testo& vCaption) {
    std::string testo;
    RunSteps("DisplayWarning", {
        [&] { testo = TestoWarning(vWarning, vInfo); },
        [&] { Mostra(vCaption.value_or("Attenzione"), testo, 0); },
    });
}

// Works as DisplayWarning does, but from the message texts and with an empty title by default.
void CErrorHandler::DisplayMessage(std::int32_t& vMessage, const Testo& vTxt, const Testo& vCaption) {
    std::string testo;
    RunSteps("DisplayMessage", {
        [&] { testo = TestoMessage(vMessage, vTxt); },
        [&] { Mostra(vCaption.value_or(""), testo, 0); },
    });
}

// Shows a question with the buttons given in vButBit and returns the one pressed. The mouse
// pointer is set to the default for the time of the question and put back afterwards.
std::int32_t CErrorHandler::AskMessage(std::int32_t& vQuestion, std::int32_t vButBit, const Testo& vInfo,
                                       const Testo& vInfo2, const Testo& vCaption) {
    std::int16_t puntatore = vbDefault;
    std::string testo;
    std::int32_t risultato = 0;
    RunSteps("AskMessage", {
        [&] {
            // Saved before it is changed, because the last step restores this value.
            puntatore = Presenter().MousePointer();
            Presenter().SetMousePointer(vbDefault);
        },
        [&] { testo = TestoQuestion(vQuestion, vInfo, vInfo2); },
        [&] {
            RichiestaMessaggio r;
            r.titolo = vCaption.value_or("");
            r.messaggio = testo;
            r.tipo_msg_box = vButBit;
            // Only a button really pressed is an answer.
            risultato = Presenter().MostraMessaggio(r).value_or(0);
        },
        [&] { Presenter().SetMousePointer(puntatore); },
    });
    // Still 0 when the presenter gave no answer, so callers must not read 0 as a button.
    return risultato;
}

}  // namespace vek
