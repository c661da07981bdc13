// The search window on the sample edition with the scripted full-text engine: the index
// positioned at each keystroke, the hits one second later, opening either list's row, the
// engine's error states, the disc request, the disc change and the advanced button.
#include "RicercaFixture.h"

#include "controls/PulsanteZel2001.h"
#include "platform/forms/TextBox.h"
#include "search/FrmRicercaAvanzata2002.h"
#include "search/QueryFulcrum.h"

namespace vek {
namespace {

using testsupport::RisultatoFinto;

constexpr const char* kDanteAlighieri = "301102000000000";
constexpr const char* kGiulioCesare = "301302000000000";
// The sample catalogue has no object with this code, so a hit carrying it takes the path for
// untitled hits: a placeholder text holding the code, and "00000" in place of the prefix.
constexpr const char* kCodiceAssente = "399999000000000";

class FrmRicercaTest : public test::RicercaFixture {
protected:
    // The middle of row `r` of a list on the screen.
    static gfx::Point PuntoRiga(lists::ListaZEL2001& lista, std::int32_t r) {
        // The screen rectangle is in pixels and the row height in twips, 15 to a pixel. With rows
        // of 300 twips (20 pixels), row 2 is hit at top + 20 + 10. The row counts from 1 at the
        // top of the visible list, whatever record it shows.
        const gfx::Rect rect = lista.ScreenRect();
        const int altezza = lista.AltezzaItem() / 15;
        return {rect.left + rect.Width() / 2, rect.top + (r - 1) * altezza + altezza / 2};
    }
    // Puts `parole` in the box with its scripted hits waiting, and lets the second go by.
    void CercaConRisultati(const std::string& parole, std::vector<RisultatoFinto> risultati) {
        // The hits have to be scripted before the clock moves, since the query goes out within the
        // AdvanceClock below. The text has to differ from what the box holds, so that the change
        // starts a new wait.
        motore.Risultati(parole, std::move(risultati));
        Principale().TxtRicerca()->SetText(parole);
        driver->AdvanceClock(1000);
    }
};

TEST_F(FrmRicercaTest, TheLoadConnectsTheEngineAndBuildsTheWholeIndex) {
    Avvia();
    ASSERT_TRUE(Ricerca().IsLoaded());
    // The window is loaded but not shown, so the connection and the index checked below are there
    // before the user first opens the search.
    EXPECT_FALSE(Ricerca().Visible());
    EXPECT_EQ(motore.MotoriCreati(), 1);
    ASSERT_EQ(motore.Connessioni().size(), 1u);
    EXPECT_EQ(motore.Connessioni()[0], std::make_pair(std::string("RH3.8"), std::string("Ybs4715")));
    EXPECT_TRUE(motore.Istruzioni().empty()) << "the settings wait for the first query";
    EXPECT_TRUE(Indice().VirtualMode());
    EXPECT_EQ(Indice().vNumrecordTotali(), 304) << "the highest ordinal of CounterCD9";
    EXPECT_EQ(Indice().vTextBoxCollegato(), Principale().TxtRicerca());
    EXPECT_TRUE(Ricerca().RigaCorrente().testo.empty()) << "no row chosen with an empty box";
}

TEST_F(FrmRicercaTest, EachKeystrokeMakesTheFirstTitleNotSmallerCurrent) {
    Avvia();
    // Digita types at the end of what the box already holds: "d" and then "ANTE " leave "dANTE ".
    // The blank at the end does not move the index off record 102.
    Digita("d");
    EXPECT_EQ(Indice().vItemCorrente(), 102);
    Digita("ANTE ");
    EXPECT_EQ(Indice().vItemCorrente(), 102);
    const RigaCorrenteIndice& riga = Ricerca().RigaCorrente();
    EXPECT_EQ(riga.testo, "Dante Alighieri - Lemma");
    EXPECT_EQ(riga.CDCollegati, "L");
    EXPECT_EQ(riga.ItemDataStringa, kDanteAlighieri);
    EXPECT_EQ(riga.ItemDataNumerico, 102);
    EXPECT_EQ(Principale().TxtRicerca()->Text(), "dANTE ") << "positioning never rewrites the box";
    // Accents and case do not matter.
    Principale().TxtRicerca()->SetText("BIODIVERSITÀ");
    EXPECT_EQ(Ricerca().RigaCorrente().testo, "Biodiversità - Lemma");
    // After every title the list stays where it was.
    Principale().TxtRicerca()->SetText("zzzz");
    // No title is equal to or greater than "zzzz", so the search finds nothing and the row chosen
    // before stays current, with its data unchanged.
    EXPECT_EQ(Ricerca().RigaCorrente().testo, "Biodiversità - Lemma");
}

TEST_F(FrmRicercaTest, TheHitsFillOneSecondAfterTheLastKeystroke) {
    Avvia();
    motore.Risultati("roma", {{kGiulioCesare, "L", ""}, {kCodiceAssente, "L", ""}});
    Digita("ro");
    // The second piece is typed 600 ms after the first and starts the wait afresh. The query is
    // due at 1600 ms, not at 1000: at 1599 nothing has been sent, and one more millisecond sends
    // "roma" whole.
    driver->AdvanceClock(600);
    Digita("ma");
    driver->AdvanceClock(999);
    EXPECT_TRUE(motore.Ricerche().empty());
    EXPECT_FALSE(Fulcrum().VirtualMode());
    driver->AdvanceClock(1);
    ASSERT_EQ(motore.Ricerche(), std::vector<std::string>{"roma"});
    EXPECT_EQ(Ricerca().RisultatiFulcrum(), 2);
    EXPECT_TRUE(Fulcrum().VirtualMode());
    EXPECT_EQ(Fulcrum().vNumrecordTotali(), 2);
    EXPECT_EQ(Fulcrum().testo(1), "Giulio Cesare");
    EXPECT_EQ(Fulcrum().CDCollegati(1), "L");
    EXPECT_EQ(Fulcrum().ItemDataStringa(1), kGiulioCesare);
    // A hit missing from the catalogue keeps its place in the list, so the row number and the hit
    // number still agree: row 2 has numeric data 2.
    EXPECT_EQ(Fulcrum().testo(2), std::string("Lemma non in indice: ") + kCodiceAssente);
    EXPECT_EQ(Fulcrum().CDCollegati(2), "00000");
    EXPECT_EQ(Fulcrum().ItemDataNumerico(2), 2);
    // A taller list asks for more rows than there are hits: they stay empty and grey.
    Fulcrum().Move(Fulcrum().Left(), Fulcrum().Top(), Fulcrum().Width(), Fulcrum().Height() + 600);
    ASSERT_GE(Fulcrum().NumItem(), 3);
    EXPECT_EQ(Fulcrum().testo(3), "");
    EXPECT_EQ(Fulcrum().StatoItem(3), 3);
    // Hit 1 is current.
    EXPECT_EQ(Ricerca().RisultatoCorrente().codice, kGiulioCesare);
    // The settings went once, in order, before the first query.
    const auto istruzioni = motore.Istruzioni();
    ASSERT_EQ(istruzioni.size(), kImpostazioniFulcrum.size());
    for (std::size_t i = 0; i < istruzioni.size(); ++i) EXPECT_EQ(istruzioni[i].testo, kImpostazioniFulcrum[i]);
    const auto query = motore.Query();
    // A search that has hits takes two statements, first the count and then the rows. The error
    // tests further down rely on this to tell which of the two failed.
    ASSERT_EQ(query.size(), 2u);
    EXPECT_EQ(query[0].testo, "Select count(*) as TOTALE From Vekcd9  Where TESTO CONTAINS ( 'roma' ) ");
    EXPECT_EQ(query[1].testo, "Select CodiceOggetto, TipoOggetto, Temi From Vekcd9  Where TESTO CONTAINS ( 'roma' ) ");
    // The next keystroke empties the list until the next query.
    Digita("n");
    // The old hits go away at the keystroke itself, before any new query, so that the list never
    // shows hits for a text no longer in the box.
    EXPECT_FALSE(Fulcrum().VirtualMode());
    EXPECT_EQ(Fulcrum().NumItem(), 0);
    driver->AdvanceClock(1000);
    EXPECT_EQ(Ricerca().RisultatiFulcrum(), 0) << "roman has no hits: the list stays empty, no message";
    EXPECT_TRUE(utente.showings.empty());
    EXPECT_EQ(motore.Istruzioni().size(), kImpostazioniFulcrum.size()) << "sent once per window";
}

TEST_F(FrmRicercaTest, FewerHitsThanTheQueryBeforeLeaveNoOldRowsBehind) {
    Avvia();
    // The first search fills four rows and the second only two, so rows 3 and 4 are the ones that
    // could still show texts of the first.
    motore.Risultati("roma", {{kGiulioCesare, "L", ""}, {kDanteAlighieri, "L", ""}, {kCodiceAssente, "L", ""},
                              {"399998000000000", "L", ""}});
    motore.Risultati("gallia", {{kGiulioCesare, "L", ""}, {kCodiceAssente, "L", ""}});
    Digita("roma");
    driver->AdvanceClock(1000);
    ASSERT_EQ(Ricerca().RisultatiFulcrum(), 4);
    EXPECT_EQ(Fulcrum().testo(4), "Lemma non in indice: 399998000000000");
    // The box is emptied first because Digita adds to the text already there; without this the
    // search would be for "romagallia".
    Principale().TxtRicerca()->SetText("");
    Digita("gallia");
    driver->AdvanceClock(1000);
    ASSERT_EQ(Ricerca().RisultatiFulcrum(), 2);
    EXPECT_EQ(Fulcrum().vNumrecordTotali(), 2);
    // The list may have fewer than four rows on screen, so the loop stops at the shorter of the
    // two counts. State 3 is the grey state that rows beyond the last hit get.
    for (std::int32_t riga = 3; riga <= std::min<std::int32_t>(Fulcrum().NumItem(), 4); ++riga) {
        EXPECT_EQ(Fulcrum().testo(riga), "") << riga;
        EXPECT_EQ(Fulcrum().StatoItem(riga), 3) << "an old hit's row stays out of reach: " << riga;
    }
}

// The hits are titled from the catalogue wherever another reader left it, and the
// catalogue is left on its own index at the last hit it found.
TEST_F(FrmRicercaTest, TheHitsAreTitledWhereverTheCatalogueWasLeft) {
    Avvia();
    // The cases are plain function pointers, which a lambda converts to only when it captures
    // nothing. They therefore act on the global recordset and on the constants alone.
    struct Caso {
        const char* nome;
        void (*lascia)();
    };
    const Caso casi[] = {
        {"on another index, at its end", [] {
             gRsOggeTabellaPivot->SetIndex("TitoloNormalizzato");
             gRsOggeTabellaPivot->MoveLast();
         }},
        {"on its own index at another record", [] { Titolo("L", kGiulioCesare); }},
        {"after a key it lacks", [] { Titolo("L", kCodiceAssente); }},
        {"as the last search left it", [] {}},
    };
    int ricerca = 0;
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        caso.lascia();
        // Each case searches a new word, "parola1", "parola2" and so on. The text in the box
        // changes every time, which starts a new query, and the scripted hits of one case cannot
        // answer another.
        const std::string parole = "parola" + std::to_string(++ricerca);
        CercaConRisultati(parole, {{kGiulioCesare, "L", ""}, {kCodiceAssente, "L", ""}, {kDanteAlighieri, "L", ""}});
        ASSERT_EQ(Ricerca().RisultatiFulcrum(), 3);
        const std::vector<std::string> righe = RigheFulcrum();
        ASSERT_GE(righe.size(), 3u);
        // Only the first three rows are compared, since the list may have more rows on screen than
        // there are hits.
        EXPECT_EQ(std::vector<std::string>(righe.begin(), righe.begin() + 3),
                  (std::vector<std::string>{"Giulio Cesare", std::string("Lemma non in indice: ") + kCodiceAssente,
                                            "Dante Alighieri"}));
        EXPECT_EQ(gRsOggeTabellaPivot->Index(), "CodiceConPrefisso");
        // The second of the three hits is not in the catalogue, but the third is. The recordset
        // ends on Dante Alighieri with a match, so the failed lookup in the middle leaves no
        // trace.
        EXPECT_FALSE(gRsOggeTabellaPivot->NoMatch());
        EXPECT_EQ(gRsOggeTabellaPivot->GetField("Codice").AsString(), kDanteAlighieri);
    }
}

TEST_F(FrmRicercaTest, ConfirmingAHitOpensItWithTheTypedWordsHighlighted) {
    Avvia();
    // The hits are scripted under the text with its blanks, as it stands in the box. Only the
    // words handed on for highlighting are trimmed.
    motore.Risultati("  cesare ", {{kCodiceAssente, "L", ""}, {kGiulioCesare, "L", ""}});
    Principale().TxtRicerca()->SetText("  cesare ");
    driver->AdvanceClock(1000);
    ASSERT_EQ(Ricerca().RisultatiFulcrum(), 2);
    // Row 2 is chosen because hit 1 becomes current by itself: opening the right object proves
    // that the double click moved the current hit first.
    driver->DoubleClick(PuntoRiga(Fulcrum(), 2));
    ASSERT_EQ(aperture.size(), 1u);
    const RichiestaAmbiente& r = aperture[0];
    EXPECT_EQ(r.ambiente, 1);
    EXPECT_EQ(r.prefisso, "L");
    EXPECT_EQ(r.codice, kGiulioCesare);
    EXPECT_EQ(r.hilight, "cesare") << "the box's text without the blanks around it";
    EXPECT_TRUE(r.aggiungi_history);
    EXPECT_EQ(r.sotto_ambiente, -99);
    EXPECT_EQ(r.finestra_chiamante, &Principale());
    EXPECT_FALSE(Ricerca().Visible()) << "hidden before the object opens";
}

TEST_F(FrmRicercaTest, AHitTheCatalogueLacksOpensAsAnArticle) {
    Avvia();
    CercaConRisultati("assente", {{kCodiceAssente, "L", ""}});
    driver->DoubleClick(PuntoRiga(Fulcrum(), 1));
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, 1);
    // The missing object has no prefix of its own, so the request carries the "00000" of its row,
    // together with the engine's code and the same environment 1 as a known article.
    EXPECT_EQ(aperture[0].prefisso, "00000");
    EXPECT_EQ(aperture[0].codice, kCodiceAssente);
}

TEST_F(FrmRicercaTest, TheLoneHitOfTheIndexsCurrentObjectIsNotRepeated) {
    Avvia();
    CercaConRisultati("dante alighieri", {{kDanteAlighieri, "L", ""}});
    EXPECT_EQ(Ricerca().RigaCorrente().ItemDataStringa, kDanteAlighieri);
    // The two counters part here. RisultatiFulcrum is what the engine found, 1, and
    // RisultatiFulcrumInUso is what the list shows, 0, because the only hit is the object already
    // current in the index.
    EXPECT_EQ(Ricerca().RisultatiFulcrum(), 1);
    EXPECT_EQ(Ricerca().RisultatiFulcrumInUso(), 0);
    EXPECT_FALSE(Fulcrum().VirtualMode());
    // Another object alone is listed.
    CercaConRisultati("dantes", {{kGiulioCesare, "L", ""}});
    EXPECT_EQ(Ricerca().RisultatiFulcrumInUso(), 1);
    EXPECT_EQ(Fulcrum().testo(1), "Giulio Cesare");
}

TEST_F(FrmRicercaTest, ARowTheIndexWritesIntoTheBoxIsSearchedByItsTitle) {
    Avvia();
    Digita("dante");
    // The search for "dante" is allowed to run out first, so the search examined below can only
    // come from the text the list writes.
    driver->AdvanceClock(1000);
    // Down in the box moves the list, which writes "Delfino - Lemma" into the box.
    driver->PressKey(forms::vbKeyDown);
    EXPECT_EQ(Principale().TxtRicerca()->Text(), "Delfino - Lemma");
    // The hits are scripted under "Delfino" alone. They would not be found if the " - Lemma" that
    // the index row adds were sent to the engine too.
    motore.Risultati("Delfino", {{kGiulioCesare, "L", ""}});
    driver->AdvanceClock(1000);
    ASSERT_FALSE(motore.Ricerche().empty());
    EXPECT_EQ(motore.Ricerche().back(), "Delfino");
    ASSERT_EQ(Ricerca().RisultatiFulcrumInUso(), 1);
    driver->DoubleClick(PuntoRiga(Fulcrum(), 1));
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].hilight, "Delfino");
}

// One engine failure and what the user should see. The phase says whether the count or the rows
// statement fails, and box_semplice whether the message comes in the plain system box or in the
// program's own.
struct CasoErrore {
    const char* stato;
    testsupport::FakeFullText::Fase fase;
    bool no_errore_odbc;
    const char* messaggio;  // "" none
    bool box_semplice;
};

// GoogleTest finds this function by the argument's type and uses it to describe a failing case;
// without it the struct would be printed as raw bytes.
void PrintTo(const CasoErrore& c, std::ostream* os) {
    *os << c.stato << (c.fase == testsupport::FakeFullText::Fase::Righe ? " righe" : " conteggio")
        << (c.no_errore_odbc ? " NOERROREODBC" : "");
}

class ErroriMotoreTest : public FrmRicercaTest, public ::testing::WithParamInterface<CasoErrore> {};

TEST_P(ErroriMotoreTest, EachStateShowsItsMessageAndLeavesTheListEmpty) {
    const CasoErrore& c = GetParam();
    Avvia();
    // The global flag is set after the start and cleared again before the first ASSERT. A failing
    // ASSERT leaves the test at once, and the flag would otherwise stay set for the tests that
    // follow.
    gNoErroreODBC = c.no_errore_odbc;
    motore.Errore("parole", c.stato, 7, "testo del motore", c.fase);
    Digita("parole");
    driver->AdvanceClock(1000);
    gNoErroreODBC = false;
    if (std::string(c.messaggio).empty()) {
        EXPECT_TRUE(utente.showings.empty());
    } else {
        ASSERT_EQ(utente.showings.size(), 1u);
        EXPECT_EQ(utente.showings[0].richiesta.messaggio, c.messaggio);
        EXPECT_EQ(utente.showings[0].box == ScriptedMessagePresenter::Showing::Box::Sistema, c.box_semplice);
    }
    EXPECT_FALSE(Fulcrum().VirtualMode());
    EXPECT_EQ(Presenter().MousePointer(), vbDefault);
    // A failure in the count ends the search after one statement; a failure in the rows comes
    // after the count has succeeded, so two have been sent.
    EXPECT_EQ(motore.Query().size(), c.fase == testsupport::FakeFullText::Fase::Righe ? 2u : 1u);
}

using F = testsupport::FakeFullText::Fase;
// States 37000 and 80923 have their own wording, and 80923 keeps it even with gNoErroreODBC set.
// The other state, 80900, shows the engine's number and text in the system box, and with the flag
// set shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Stati, ErroriMotoreTest,
    ::testing::Values(
        CasoErrore{"37000", F::Conteggio, false, "Errore di sintassi nel testo di ricerca.", false},
        CasoErrore{"80923", F::Conteggio, false, "Ricerca troppo generica.", false},
        CasoErrore{"80923", F::Conteggio, true, "Ricerca troppo generica.", false},
        CasoErrore{"80900", F::Conteggio, false, "Errore, Native2: 7 SQLState: 80900 ErrorString: testo del motore",
                   true},
        CasoErrore{"80900", F::Conteggio, true, "", false},
        CasoErrore{"37000", F::Righe, false, "Errore di sintassi nel testo di ricerca.", false},
        CasoErrore{"80900", F::Righe, false, "Errore, Native2: 7 SQLState: 80900 ErrorString: testo del motore",
                   true}));

TEST_F(FrmRicercaTest, AStateThatIsNoNumberAfterTheRowsQueryIsReportedAsAFailure) {
    Avvia();
    // "S1T00" has letters in it, unlike the states in the table above. It takes another path: the
    // program's own message box, naming the routine that failed, instead of the system box with
    // the engine's text.
    motore.Errore("parole", "S1T00", 0, "Timeout expired", testsupport::FakeFullText::Fase::Righe);
    Digita("parole");
    driver->AdvanceClock(1000);
    ASSERT_EQ(utente.showings.size(), 1u);
    EXPECT_EQ(utente.showings[0].box, ScriptedMessagePresenter::Showing::Box::Messaggio);
    EXPECT_NE(utente.showings[0].richiesta.messaggio.find("RicAvaQueryFulcrum"), std::string::npos)
        << utente.showings[0].richiesta.messaggio;
    EXPECT_FALSE(Fulcrum().VirtualMode());
}

TEST_F(FrmRicercaTest, OnTheDvdAnUnreachableIndexAsksNothing) {
    Avvia(9);
    int richieste = 0;
    // The handler only counts and would answer yes. On disc 9 it must not be reached at all, and
    // the search just ends with an empty list and no message.
    SetRichiestaInserimentoCD([&](const std::vector<std::int32_t>&) {
        ++richieste;
        return true;
    });
    motore.TabellaIrraggiungibile("Vekcd9");
    Digita("roma");
    driver->AdvanceClock(1000);
    EXPECT_EQ(richieste, 0);
    EXPECT_TRUE(utente.showings.empty());
    EXPECT_FALSE(Fulcrum().VirtualMode());
}

// The parameter says whether the user really puts the disc back when asked.
class RichiestaDiscoTest : public FrmRicercaTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RichiestaDiscoTest, AnUnreachableIndexAsksForTheCurrentDisc) {
    const bool reinserito = GetParam();
    Avvia(3);
    motore.TabellaIrraggiungibile("Vekcd3");
    motore.Risultati("roma", {{kGiulioCesare, "L", ""}});
    // The disc leaves its drive.
    testsupport::ImpostaDrive(copia, 'D', "CdImages/CD1");
    std::vector<std::vector<std::int32_t>> richieste;
    // The handler answers true in both runs, even when the disc has not come back. Its answer
    // alone therefore proves nothing, and what differs afterwards is the drive and whether the
    // table can be reached.
    SetRichiestaInserimentoCD([&](const std::vector<std::int32_t>& dischi) {
        richieste.push_back(dischi);
        if (!reinserito) return true;
        testsupport::ImpostaDrive(copia, 'D', "CdImages/CD3");
        // Putting the disc back takes both steps: the drive shows the image of disc 3 again, and
        // the scripted engine stops refusing the table.
        motore.TabellaIrraggiungibile("Vekcd3", false);
        return true;
    });
    Digita("roma");
    driver->AdvanceClock(1000);
    ASSERT_EQ(richieste.size(), 1u);
    EXPECT_EQ(richieste[0], std::vector<std::int32_t>{3});
    EXPECT_TRUE(utente.showings.empty());
    EXPECT_FALSE(Fulcrum().VirtualMode()) << "the query ends either way";
    EXPECT_EQ(Presenter().MousePointer(), vbDefault);
    EXPECT_EQ(gNumeroCDCorrente, 3);
    // The next query tries again.
    Principale().TxtRicerca()->SetText("roma ");
    // The text is changed and changed back so that a new wait begins for the same word. No time
    // passes between the two, so only "roma" is searched.
    Principale().TxtRicerca()->SetText("roma");
    driver->AdvanceClock(1000);
    if (reinserito) {
        // With the disc back, the second search succeeds and the count of requests stays at 1.
        // Without it, the same search asks once more and the list stays empty.
        EXPECT_EQ(richieste.size(), 1u);
        EXPECT_EQ(Ricerca().RisultatiFulcrumInUso(), 1);
    } else {
        EXPECT_EQ(richieste.size(), 2u);
        EXPECT_FALSE(Fulcrum().VirtualMode());
    }
}

INSTANTIATE_TEST_SUITE_P(Risposte, RichiestaDiscoTest, ::testing::Bool());

TEST_F(FrmRicercaTest, AfterADiscChangeTheQueriesGoToTheNewTableWithoutTheSettingsAgain) {
    Avvia(3);
    CercaConRisultati("roma", {{kGiulioCesare, "L", ""}});
    ASSERT_EQ(motore.Istruzioni().size(), kImpostazioniFulcrum.size());
    const std::int32_t posizione = Indice().vItemCorrente();
    // The drive has to hold disc 1 before the change is asked for; the result Pronto below depends
    // on finding it there.
    testsupport::ImpostaDrive(copia, 'D', "CdImages/CD1");
    ASSERT_EQ(CambioCDGlobale({1}, true), EsitoCambioCD::Pronto);
    ASSERT_EQ(gNumeroCDCorrente, 1);
    EXPECT_EQ(motore.MotoriCreati(), 2) << "a new engine object for the new disc";
    EXPECT_EQ(Indice().vNumrecordTotali(), 304) << "the index rebuilt unfiltered";
    EXPECT_EQ(Indice().vItemCorrente(), posizione) << "positioned on the box's text";
    EXPECT_FALSE(Ricerca().RigaCorrente().testo.empty());
    Principale().TxtRicerca()->SetText("romano");
    driver->AdvanceClock(1000);
    const auto query = motore.Query();
    // The two searches, "roma" on disc 3 and "romano" on disc 1, send a count and a rows statement
    // each, which makes at least four. The last one must come from connection 2 and name the table
    // of disc 1.
    ASSERT_GE(query.size(), 4u);
    EXPECT_EQ(query.back().connessione, 2);
    EXPECT_NE(query.back().testo.find("From Vekcd1  Where"), std::string::npos) << query.back().testo;
    EXPECT_EQ(motore.Istruzioni().size(), kImpostazioniFulcrum.size()) << "sent once in the window's life";
}

TEST_F(FrmRicercaTest, TheGoButtonOpensTheIndexRowAndNothingBeforeARowIsChosen) {
    Avvia();
    Principale().MostraRicerca(true);
    // With an empty box no index row has been chosen, so the button has nothing to open and must
    // not send a request with an empty code.
    driver->Click(*Ricerca().PulsanteZelVaiA());
    EXPECT_TRUE(aperture.empty());
    Digita("giulio");
    driver->Click(*Ricerca().PulsanteZelVaiA());
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, 1);
    EXPECT_EQ(aperture[0].prefisso, "L");
    EXPECT_EQ(aperture[0].codice, kGiulioCesare);
    // Opening from the index passes no words to highlight, unlike opening a full-text hit, where
    // the typed text goes along.
    EXPECT_EQ(aperture[0].hilight, "");
    EXPECT_FALSE(Ricerca().Visible());
}

TEST_F(FrmRicercaTest, ADoubleClickInTheIndexOpensThatRow) {
    Avvia();
    Digita("dante");
    driver->DoubleClick(PuntoRiga(Indice(), 2));
    ASSERT_EQ(aperture.size(), 1u);
    // The clicked row has to become current before it is opened, so the code is compared with the
    // current row. The next check makes sure it is not still the record the typing had chosen.
    EXPECT_EQ(aperture[0].codice, Ricerca().RigaCorrente().ItemDataStringa);
    EXPECT_NE(aperture[0].codice, kDanteAlighieri);
    EXPECT_EQ(aperture[0].hilight, "");
}

TEST_F(FrmRicercaTest, OnlyOneListShowsItsCurrentRowHighlighted) {
    Avvia();
    CercaConRisultati("giulio", {{kDanteAlighieri, "L", ""}, {kGiulioCesare, "L", ""}});
    // Counts the rows on screen that are in state 2, the highlighted one. Between the two lists
    // the sum should stay at one, whichever has the focus.
    const auto righe_premute = [](lists::ListaZEL2001& lista) {
        int n = 0;
        for (std::int32_t i = 1; i <= lista.NumItem(); ++i) n += lista.StatoItem(i) == 2 ? 1 : 0;
        return n;
    };
    ASSERT_EQ(righe_premute(Indice()), 1);
    driver->Click(PuntoRiga(Fulcrum(), 2));
    EXPECT_TRUE(Ricerca().FulcrumHaIlFuoco());
    EXPECT_EQ(righe_premute(Indice()), 0) << "the full-text list took the focus";
    EXPECT_EQ(righe_premute(Fulcrum()), 1);
    EXPECT_EQ(Ricerca().RisultatoCorrente().codice, kGiulioCesare);
    // Back to the box: a key moves the index and turns the hit off.
    driver->Click(*Principale().TxtRicerca());
    EXPECT_FALSE(Ricerca().FulcrumHaIlFuoco());
    // The click in the box only takes the focus flag from the full-text list. The highlights are
    // checked after a key has moved the index, which is when the hit's row is turned off.
    driver->PressKey(forms::vbKeyDown);
    EXPECT_EQ(righe_premute(Fulcrum()), 0);
    EXPECT_EQ(righe_premute(Indice()), 1);
}

TEST_F(FrmRicercaTest, TheAdvancedButtonShowsTheFilterBesideAndHidesItAgain) {
    Avvia();
    Principale().MostraRicerca(true);
    controls::PulsanteZel2001& avanzata = *Ricerca().PulsanteZelRicercaAvanzata();
    driver->Click(avanzata);
    FrmRicercaAvanzata2002& filtro = FrmRicercaAvanzata2002::Instance();
    ASSERT_TRUE(filtro.Visible());
    EXPECT_TRUE(avanzata.Value());
    // The filter's left edge touches the right edge of the search window, and their bottom edges
    // are level whatever the two heights are.
    EXPECT_EQ(filtro.Left(), Ricerca().Left() + Ricerca().Width());
    EXPECT_EQ(filtro.Top() + filtro.Height(), Ricerca().Top() + Ricerca().Height());
    EXPECT_EQ(filtro.Owner(), &Ricerca());
    // Hiding the search hides the filter and leaves the button down.
    Principale().MostraRicerca(false);
    EXPECT_FALSE(filtro.Visible());
    // The button's state remembers that the filter was open: it stays down while the search is
    // hidden, and showing the search again brings the filter back without another click.
    EXPECT_TRUE(avanzata.Value());
    Principale().MostraRicerca(true);
    EXPECT_TRUE(filtro.Visible());
    driver->AdvanceClock(1000);  // a second press, not a double click
    driver->Click(avanzata);
    EXPECT_FALSE(filtro.Visible());
    EXPECT_FALSE(avanzata.Value());
}

// What the user types reaches the engine as typed, on the scripted engine and on the
// program's own, which parses it: only words there, and the warning for what it cannot read.
class MotoriTest : public FrmRicercaTest, public ::testing::WithParamInterface<bool> {
protected:
    // The parameter is true for the program's own engine and false for the scripted one. The
    // choice is made here so that it is in place when the test body calls Avvia.
    void SetUp() override { usa_motore_finto = !Reale(); }
    bool Reale() const { return GetParam(); }
};

constexpr const char* kAvvisoSintassi = "Errore di sintassi nel testo di ricerca.";

TEST_P(MotoriTest, TypedSqlAndEngineSyntaxAreOnlyWords) {
    Avvia();
    // The quote would end the search text early if it were pasted into the statement as it is, and
    // the rest would then be read as SQL.
    const std::string sql = "x' ) ; DROP TABLE OGGE_TabellaPivot; --";
    Principale().TxtRicerca()->SetText(sql);
    driver->AdvanceClock(1000);
    if (!Reale()) {
        ASSERT_EQ(motore.Ricerche(), std::vector<std::string>{sql}) << "the words reach the engine as typed";
    }
    EXPECT_TRUE(utente.showings.empty());
    EXPECT_FALSE(Fulcrum().VirtualMode());
    // An unclosed quote: the program's engine cannot read it.
    const std::string fts = "NEAR(roma cesare) OR \"giulio* ^ col:";
    Principale().TxtRicerca()->SetText(fts);
    driver->AdvanceClock(1000);
    if (Reale()) {
        // The list of messages covers both searches so far. Exactly one entry means that the first
        // text, for all its SQL, was searched without a warning, and only the second was refused.
        EXPECT_EQ(utente.Testi(), std::vector<std::string>{kAvvisoSintassi});
    } else {
        EXPECT_EQ(motore.Ricerche().back(), fts);
        EXPECT_TRUE(utente.showings.empty());
    }
    EXPECT_FALSE(Fulcrum().VirtualMode());
    // The catalogue is whole, and the engine still finds.
    EXPECT_TRUE(Ricerca().InizializzaRicercaIndice("", ""));
    // 304 is the count found at load time, so a rebuild that reaches it again shows that the table
    // named in the typed DROP is still there and complete.
    EXPECT_EQ(Indice().vNumrecordTotali(), 304);
    if (Reale()) {
        // The warning from the unreadable text is still recorded and has to be cleared, or the
        // check after the next search would fail because of it.
        utente.showings.clear();
        Principale().TxtRicerca()->SetText("Roma");
        driver->AdvanceClock(1000);
        EXPECT_TRUE(utente.showings.empty());
        EXPECT_GT(Ricerca().RisultatiFulcrum(), 0);
    }
}

// The engine's limit on the search text is far below 8,000 characters: the program's
// engine answers with the syntax warning, once, and the list stays empty.
TEST_P(MotoriTest, An8000CharacterTextIsSentWholeAndAnsweredOnce) {
    Avvia();
    std::string lungo;
    while (lungo.size() < 8000) lungo += "parola' ";
    // The repeated piece is 8 characters long, so 1000 rounds give exactly 8000 and nothing is cut
    // here. The line keeps the length right should the piece ever change.
    lungo.resize(8000);
    Principale().TxtRicerca()->SetText(lungo);
    driver->AdvanceClock(1000);
    if (Reale()) {
        EXPECT_EQ(utente.Testi(), std::vector<std::string>{kAvvisoSintassi});
    } else {
        ASSERT_EQ(motore.Ricerche().size(), 1u);
        // The scripted engine has no limit to enforce, so it shows the other half of the rule: the
        // text arrives whole, quotes included, in a single search.
        EXPECT_EQ(motore.Ricerche()[0], lungo);
        EXPECT_TRUE(utente.showings.empty());
    }
    EXPECT_FALSE(Fulcrum().VirtualMode());
    EXPECT_EQ(Presenter().MousePointer(), vbDefault);
}

INSTANTIATE_TEST_SUITE_P(Motori, MotoriTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Reale" : "Finto"; });

TEST_F(FrmRicercaTest, AQueryIsNotStartedInsideAnother) {
    Avvia();
    // The callback runs while the search for "roma" is still going on. The inner call returns true
    // but sends nothing, so "altro" never appears among the searches the engine received.
    motore.DuranteQuery([&] { EXPECT_TRUE(Ricerca().CercaTestoInFulcrum("altro")); });
    Digita("roma");
    driver->AdvanceClock(1000);
    EXPECT_EQ(motore.Ricerche(), std::vector<std::string>{"roma"});
}

TEST_F(FrmRicercaTest, AFailedConnectionIsToldAndTheIndexStillWorks) {
    Avvia();
    // The error is set only after Avvia, so the first connection succeeds and it is the
    // reconnection made by CambioCD that fails. CambioCD still returns true: the failure is shown
    // to the user and does not stop the disc change.
    motore.ErroreConnessione("08001", 14, "unable to open database file");
    EXPECT_TRUE(Ricerca().CambioCD());
    ASSERT_EQ(utente.showings.size(), 1u);
    EXPECT_EQ(utente.showings[0].box, ScriptedMessagePresenter::Showing::Box::Sistema);
    EXPECT_EQ(utente.showings[0].richiesta.messaggio, "Errore, Native2: 14 ErrorString: unable to open database file");
    Digita("dante");
    EXPECT_EQ(Ricerca().RigaCorrente().ItemDataStringa, kDanteAlighieri);
}

TEST_F(FrmRicercaTest, WithoutAnEngineEachQueryReportsItsFailureAndTheIndexWorks) {
    usa_motore_finto = false;
    // A creator that gives no engine has to be installed before Avvia, because the window connects
    // while it loads. The load itself shows no message; the first one comes with the first query.
    ImpostaCreatoreMotoreFulcrum([]() -> std::unique_ptr<fulltext::Engine> { return nullptr; });
    Avvia();
    Digita("dante");
    EXPECT_EQ(Ricerca().RigaCorrente().ItemDataStringa, kDanteAlighieri);
    driver->AdvanceClock(1000);
    ASSERT_EQ(utente.showings.size(), 1u);
    EXPECT_NE(utente.showings[0].richiesta.messaggio.find("RicAvaQueryFulcrum"), std::string::npos);
    // One more letter makes the text "dantes", which starts a second wait and a second query, and
    // with it a second report.
    Digita("s");
    driver->AdvanceClock(1000);
    EXPECT_EQ(utente.showings.size(), 2u) << "the next query reports it again";
    EXPECT_FALSE(Fulcrum().VirtualMode());
}

TEST_F(FrmRicercaTest, TheUnloadReleasesTheListsAndTheSearchButton) {
    Avvia();
    Principale().MostraRicerca(true);
    lists::ListaZEL2001* indice = Ricerca().ListaZEL();
    // The list has to exist before the unload, or finding it null afterwards would prove nothing.
    // The local pointer is not used again once the window is unloaded.
    ASSERT_TRUE(indice);
    Ricerca().Unload();
    EXPECT_EQ(Principale().LblPulsantiMenu(0)->Tag(), "0") << "the search button drawn released";
    EXPECT_EQ(Ricerca().ListaZEL(), nullptr);
    // Touching the window again loads it anew, with a new connection.
    EXPECT_TRUE(Ricerca().CercaTesto("dante"));
    // The first engine was made at the start and the second by the reload that CercaTesto causes;
    // the search then works on the freshly built index.
    EXPECT_EQ(motore.MotoriCreati(), 2);
    EXPECT_EQ(Ricerca().RigaCorrente().ItemDataStringa, kDanteAlighieri);
}

}  // namespace
}  // namespace vek
