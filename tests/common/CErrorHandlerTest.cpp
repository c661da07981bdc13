/*
 * Checks the error handler from two sides: first the static functions that turn a number and an
 * extra text into Italian wording, then the members of gErrorHandler that throw such wording or
 * show it in a box. The fixture's user plays the person at the screen: answers are queued with
 * Answer before a call, and what each box was asked to show is read back from showings afterwards.
 * Both run in call order. The tables compare whole strings, so changing one character of a message
 * means changing its row here too.
 */
#include "common/CErrorHandler.h"

#include "common/LogFile.h"
#include "common/MessagePresenter.h"
#include "platform/base/VbError.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>


namespace vek {
namespace {

class CErrorHandlerTest : public test::ProgramFixture {
protected:
    // Reads back the request behind the i-th box shown, the first by default. It uses at(), so an
    // index with no box behind it is caught instead of being read past the end.
    const RichiestaMessaggio& Shown(std::size_t i = 0) const { return user.showings.at(i).richiesta; }
};

// One row of a wording table: the message number and the complete text expected when the extra
// text is "X".
struct TextCase {
    int number;
    const char* expected;
};

TEST_F(CErrorHandlerTest, RaisedFailureTexts) {
    // 21 has no row because it yields no text; it is checked after the loop with the other numbers
    // outside the table.
    const TextCase cases[] = {
        {1, "Atlante non valido: X"},
        {2, "Database atlante delle scienze non trovato: X"},
        {3, "Database atlante del corpo umano non trovato: X"},
        {4, "Database dei lemmi non trovato: X"},
        {5, "Internet non disponibile"},
        {6, "Errore di inizializzazione della connessione internet."},
        {7, "Impossibile effettuare il collegamento. Verificare che la connessione ad internet sia funzionante e attiva."},
        {8, "Errore durante il trasferimento degli indici"},
        {9, "Errore durante il trasferimento degli aggiornamenti"},
        {10, "Directory temporanea inesistente: X"},
        {11, "Errore di indicizzazione: X"},
        {12, "Il file \"AGGINFO.TXT\" e' mancante."},
        {13, "Campo non valido nel file \"AGGINFO.TXT\": X"},
        {14, "Codice media non valido in \"AGGMEDIA.TXT\": X"},
        {15, "Campo non valido specificato in \"AGGMEDIA.TXT\": X"},
        {16, "Nessun codice specificato per media in \"AGGMEDIA.TXT\""},
        {17, "Inconsistenza tra i database dell'indice analitico e degli aggiornamenti, codice lemma: X"},
        {18, "Il file dell'aggiornamento non e' valido: X"},
        {19, "Codice non trovato nell'indice analitico: X"},
        {20, "Codice non trovato nell'indice analitico per una forma flessa: X"},
        {22, "Lemma non trovato: X"},
        {23, "Browser internet non trovato."},
        {24, "Errore aprendo la URL: X"},
        {25, "Errore aprendo il word processor."},
        {26, "Impossibile eseguire la simulazione: X"},
        {27, "Non e' stato possibile esportare la ricerca.\r\nControllare che esista sufficiente spazio su disco per\r\n"
             "la creazione dei file temporanei."},
        {28, "Non e' stato possibile esportare la ricerca.\r\nVerificare l'integrita' dei dischetti utilizzati."},
        {29, "Il dischetto inserito non contiene una ricerca."},
        {30, "Non e' stato possibile importare la ricerca."},
        {31, "Non e' stato possibile importare la ricerca.\r\nControllare che esista sufficiente spazio su disco per\r\n"
             "la creazione dei file temporanei."},
    };
    // The same "X" goes to each number: rows containing it show where the extra text lands, and
    // rows without it show that the wording ignores it.
    for (const auto& c : cases) {
        EXPECT_EQ(CErrorHandler::TestoRaise(c.number, std::string("X")), c.expected) << c.number;
    }
    // These must give no value at all, which differs from an empty string. They cover both edges
    // of the table (0 and 32), the gap at 21 and a negative number. Raise turns such a number into
    // its unknown-error failure, as the case with 21 further down shows.
    for (int missing : {0, 21, 32, -1}) EXPECT_FALSE(CErrorHandler::TestoRaise(missing, std::string("X"))) << missing;
}

TEST_F(CErrorHandlerTest, CriticalTexts) {
    // Row 7, just past the last wording, expects an empty string, whereas TestoRaise gives no
    // value for a number it lacks.
    const TextCase cases[] = {
        {0, "Record non trovato nel database \"LabMateriali.mdb\": ctr=X"},
        {1, "Errore nell'inserimento dei colori di highlight."},
        {2, "Lemma non trovato nel percorso."},
        {3, "Ricerca senza informazioni di CD."},
        {4, "Errore calcolando il totale dei lemmi nell'indice analitico"},
        {5, "Errore calcolando il totale dei media nel database dei media"},
        {6, "Id duplicato nel database dei siti"},
        {7, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CErrorHandler::TestoCritic(c.number, std::string("X")), c.expected) << c.number;
}

TEST_F(CErrorHandlerTest, WarningTexts) {
    // Rows 17, 19, 23 and 99 have no wording and expect an empty string, while 18 passes the extra
    // text through unchanged. Row 16 holds an accented letter that is compared byte by byte, so
    // saving this source in another encoding would break the match.
    const TextCase cases[] = {
        {0, "Nessun aggiornamento selezionato"},
        {1, "Codice tabella invalido nell'aggiornamento dei siti internet"},
        {2, "Funzione non attiva"},
        {3, "Seleziona la parte di testo che ti interessa e poi l'opzione \"Copia testo selezionato\""},
        {4, "La prossimita' dev'essere un numero."},
        {5, "Errore di sintassi nel testo di ricerca."},
        {6, "Ricerca troppo generica."},
        {7, "Errore di sintassi: l'operatore \"VICINO A\" non puo' comparirepiu' di una volta nel testo di ricerca."},
        {8, "Seleziona il testo desiderato nell'ambiente\r\ndi consultazione, poi scegli l'opzione\r\n"
            "\"Laboratorio, Copia testo selezionato\""},
        {9, "Inserisci una data valida."},
        {10, "Nessun avvenimento trovato."},
        {11, "La stampante non e' presente o non e' correttamente configurata."},
        {12, "Quella ricerca gia' esiste."},
        {13, "Questa ricerca e' stata effettuata su un CD differente da quello attualmente inserito."},
        {14, "Impossibile effettuare il collegamento. Verificare che la connessione ad internet sia funzionante e attiva."},
        {15, "Impossibile effettuare l'aggiornamento. File X non trovato"},
        {16, "Impossibile effettuare l'aggiornamento. X non è un file di aggiornamento VEK 2000"},
        {17, ""},
        {18, "X"},
        {19, ""},
        {23, ""},
        {24, "Errore aprendo il sito internet!"},
        {99, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CErrorHandler::TestoWarning(c.number, std::string("X")), c.expected) << c.number;
}

TEST_F(CErrorHandlerTest, InformationTexts) {
    // Row 10 is the extra text alone, which lets a caller show its own sentence through a numbered
    // message; 13 lies past the last wording and is empty.
    const TextCase cases[] = {
        {0, "Operazione cancellata"},
        {1, "Nessuna forma flessa trovata per il termine di ricerca"},
        {2, "Il lemma non e' presente sul CD corrente.\r\nPer andare ad un lemma, assicurati che sia illuminata "
            "l'icona del CD che stai consultando."},
        {3, "Il lemma non e' presente sul CD corrente.\r\nPer importare un lemma nel laboratorio, assicurati che sia "
            "illuminata l'icona del CD che stai consultando."},
        {4, "Inserisci del testo."},
        {5, "Media non presente sul CD corrente: selezionare uno dei CD attivi."},
        {6, "Digita il nome del percorso che vuoi salvare."},
        {7, "Seleziona uno dei percorsi dalla lista."},
        {8, "Seleziona uno dei materiali dalla lista."},
        {9, "Tipo di file non supportato."},
        {10, "X"},
        {11, "Esportazione della ricerca terminata."},
        {12, "Importazione della ricerca terminata."},
        {13, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CErrorHandler::TestoMessage(c.number, std::string("X")), c.expected) << c.number;
}

TEST_F(CErrorHandlerTest, QuestionTexts) {
    // Questions take two extra texts. Rows 3 and 4 use the first, 6 and 7 use both, and 11 uses
    // only the second, so X and Y must differ for a swap to be noticed.
    const TextCase cases[] = {
        {0, "Vuoi veramente uscire?"},
        {1, "Vuoi veramente azzerare il testo della ricerca?"},
        {2, "Vuoi veramente cancellare quel materiale?"},
        {3, "Vuoi veramente cancellare la ricerca: \"X\"?"},
        {4, "Per l'esportazione della ricerca\r\nsono necessari X floppy disks.\r\n\r\nSeleziona \"Conferma\" per "
            "proseguire\r\no \"Annulla\" per annullare l'operazione."},
        {5, "Vuoi includere i materiali personali?"},
        {6, "Inserisci il dischetto X di Y\r\nnel drive A:\r\n\r\nAttenzione! I dati attualmente presenti\r\nsul "
            "dischetto verranno cancellati!"},
        {7, "Inserisci il dischetto X di Y\r\nnel drive A:"},
        {8, "Attenzione! Il dischetto inserito e' stato utilizzato\r\nper una ricerca precedente. Vuoi sovrascrivere?"},
        {9, "Inserisci il primo disco della ricerca."},
        {10, "Per il corretto funzionamento dell'enciclopedia Quendar Moravent 2002, è necessario installare "
             "QuickTime 4.0.\r\n\r\nSi desidera eseguire l'installazione  ?"},
        {11, "Impossibile trovare il file Y\r\nContinuo ugualmente?"},
        {12, "Con la scheda video attualmente installata è necessario abbassare l'accelerazione hardware. "
             "Consultare il file Leggimi.txt sul CD per maggiori informazioni. Continuo ugualmente?"},
        {13, ""},
    };
    // Arguments are positional: "X" is the first extra text and "Y" the second.
    for (const auto& c : cases) {
        EXPECT_EQ(CErrorHandler::TestoQuestion(c.number, std::string("X"), std::string("Y")), c.expected) << c.number;
    }
}

TEST_F(CErrorHandlerTest, RaiseThrowsTheObjectFailureNumberAndSource) {
    // The thrown number is -2147221504 plus the message number: 22 gives -2147221482 and 26 gives
    // -2147221478. Number 21 has no text, so the bare base is thrown and the caller's number is
    // set to 0. An empty info closes the sentence with a full stop instead of a colon and a value.
    const struct {
        std::int32_t number;
        std::optional<std::string> info;
        std::int32_t thrown;
        const char* description;
        std::int32_t number_after;
    } cases[] = {
        {22, "001234000000000", -2147221482, "Lemma non trovato: 001234000000000", 22},
        {22, "", -2147221482, "Lemma non trovato.", 22},
        {26, "Labo_Genetica.exe", -2147221478, "Impossibile eseguire la simulazione: Labo_Genetica.exe", 26},
        {21, std::nullopt, -2147221504, "Errore sconosciuto", 0},
    };
    for (const auto& c : cases) {
        // Raise may change the number it is given, so it gets a copy and the table row stays
        // intact for the messages and the check after the catch.
        std::int32_t n = c.number;
        try {
            gErrorHandler.Raise(n, c.info);
            // Reached only if Raise returns; without it, a call that threw nothing would skip the
            // checks in the handler unnoticed.
            ADD_FAILURE() << "nothing thrown for " << c.number;
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, c.thrown);
            EXPECT_EQ(e.source, "PrjMoravent.CErrorHandler");
            EXPECT_EQ(e.description, c.description);
        }
        // Checked outside the handler, because the change to the number has to survive the throw.
        EXPECT_EQ(n, c.number_after);
    }
    // Throwing and showing are alternatives: none of the calls above may also have opened a box.
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(CErrorHandlerTest, RaiseAsWarningShowsTheTextAndThrowsNothing) {
    user.Answer(vbOK);
    std::int32_t n = 26;
    // The third argument turns the failure into a warning box with the same wording, so control
    // comes back to the caller.
    EXPECT_NO_THROW(gErrorHandler.Raise(n, std::string("sim.exe"), true));
    // Stops the case here if no box was shown, since the lines below read the first one.
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(Shown().titolo, "Attenzione");
    EXPECT_EQ(Shown().messaggio, "Impossibile eseguire la simulazione: sim.exe");
    EXPECT_EQ(Shown().tipo_msg_box, 0);
}

TEST_F(CErrorHandlerTest, DisplayMembersChooseTitleTextAndOneOkButton) {
    std::int32_t critic = 1, critic_unknown = 42, warning_unknown = 17, message = 10, warning = 5;
    gErrorHandler.DisplayCritic(critic, std::nullopt, "");
    // 42 is not in the table of critical texts above, and the box shows just the third argument.
    gErrorHandler.DisplayCritic(critic_unknown, std::nullopt, "solo questo");
    gErrorHandler.DisplayWarning(warning_unknown);
    // The last argument replaces the usual "Attenzione" title.
    gErrorHandler.DisplayWarning(warning, std::nullopt, std::string("Ricerca"));
    gErrorHandler.DisplayMessage(message, std::string("testo proprio"));
    // Display takes finished text instead of a number, and leaves the title empty unless one is
    // passed.
    gErrorHandler.Display("Impossibile eseguire la simulazione: x.exe");
    gErrorHandler.Display("descrizione", std::string("Titolo"));
    // One row per call above, in the same order; a new call needs its row at the same position.
    const struct {
        const char* title;
        const char* text;
    } expected[] = {
        {"Errore Critico", "Errore nell'inserimento dei colori di highlight."},
        {"Errore Critico", "solo questo"},
        {"Attenzione", ""},  // the box shows its standard text
        {"Ricerca", "Errore di sintassi nel testo di ricerca."},
        {"", "testo proprio"},  // the box shows the product title
        {"", "Impossibile eseguire la simulazione: x.exe"},
        {"Titolo", "descrizione"},
    };
    // Must come before the loop, which indexes both lists by the same i.
    ASSERT_EQ(user.showings.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(Shown(i).titolo, expected[i].title) << i;
        EXPECT_EQ(Shown(i).messaggio, expected[i].text) << i;
        EXPECT_EQ(Shown(i).tipo_msg_box, 0) << i;
        EXPECT_FALSE(Shown(i).testo_pulsanti) << i;
    }
}

TEST_F(CErrorHandlerTest, AskMessageAnswersTheButtonPressedWithTheArrowPointer) {
    // Set to something other than the default, so that both the switch to the arrow and the return
    // to the hourglass can be seen.
    user.SetMousePointer(vbHourglass);
    user.Answer(vbYes);
    user.Answer(vbNo);  // closing by the frame presses the last button
    user.Answer(std::nullopt);
    // Question 0 has fixed wording, so no extra text is needed.
    std::int32_t q = 0;
    EXPECT_EQ(gErrorHandler.AskMessage(q, 4), vbYes);
    EXPECT_EQ(gErrorHandler.AskMessage(q, 4), vbNo);
    EXPECT_EQ(gErrorHandler.AskMessage(q, 4), 0);  // no button: no answer
    EXPECT_EQ(Shown().titolo, "");
    EXPECT_EQ(Shown().messaggio, "Vuoi veramente uscire?");
    // The second argument of AskMessage reaches the box unchanged; 4 is the Visual Basic value for
    // Yes and No buttons.
    EXPECT_EQ(Shown().tipo_msg_box, 4);
    // The pointer is the default one while the box is up, and the next check finds the caller's
    // pointer restored afterwards.
    EXPECT_EQ(user.showings[0].pointer_while_shown, vbDefault);
    EXPECT_EQ(user.MousePointer(), vbHourglass);
}

TEST_F(CErrorHandlerTest, AskMessage11ShowsTheSecondExtraText) {
    user.Answer(vbYes);
    std::int32_t q = 11;
    // "primo" is the first extra text and must not appear; question 11 takes the file name from
    // the second. The last argument is the title.
    gErrorHandler.AskMessage(q, 4, std::string("primo"), std::string("C:\\x.dll"), std::string("Titolo"));
    EXPECT_EQ(Shown().messaggio, "Impossibile trovare il file C:\\x.dll\r\nContinuo ugualmente?");
    EXPECT_EQ(Shown().titolo, "Titolo");
}

TEST_F(CErrorHandlerTest, AMissingExtraTextIsReportedUnderTheMembersName) {
    user.Answer(vbIgnore);  // the report
    user.Answer(vbOK);      // then the warning, shown with an empty text
    std::int32_t w = 15;
    // Warning 15 needs a file name and gets none. That failure is reported in a box of its own,
    // and after the answer to it the warning still appears, with its usual title but no text.
    gErrorHandler.DisplayWarning(w);
    ASSERT_EQ(user.showings.size(), 2u);
    // Searches for just this part of the report, so the rest of its wording can vary.
    EXPECT_NE(Shown(0).messaggio.find("Routine: <DisplayWarning> - Codice problema = <13>"), std::string::npos);
    EXPECT_EQ(Shown(1).titolo, "Attenzione");
    EXPECT_EQ(Shown(1).messaggio, "");
}

}  // namespace
}  // namespace vek
