// The environment opener: the windows each environment opens or reuses, the history it
// records, the refusals (resources, disc, windows not yet available) and a link's road.
#include <string>
#include <vector>

#include "AmbientiFixture.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/FrmFinestraStruttura.h"
#include "atlases/FrmAtlanteStandard.h"
#include "atlases/FrmAtlanteStorico.h"
#include "atlases/FrmHomeAtlanti.h"
#include "atlases/FrmSfondoAtlanti.h"
#include "common/CodaUnload.h"
#include "common/ErrorReporter.h"
#include "common/FrmAttendere.h"
#include "lists/ListaZEL2001.h"
#include "maps/FrmAtlanteGeografico.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/FrmMediateche.h"
#include "platform/base/VbError.h"
#include "search/FrmFinestraDizionario.h"
#include "search/FrmFinestraGlossario.h"
#include "shell/FrmMenu2002.h"
#include "timeline/FrmFinestraCronologia.h"
#include "timeline/FrmFinestraPercorsi.h"
#include "timeline/FrmTimeline.h"

namespace vek::test {
namespace {

// Tests here call the opener and then read what it left behind: the window singletons, the global
// history array, the recorded message boxes and the count of disc requests. All of that outlives a
// single call, so a loop whose cases must start clean ends each pass with ChiudiTutte. A test sets
// gNumeroCDCorrente before opening, because the disc rules are judged against it.
class AperturaTest : public AmbientiTest {
protected:
    // Reduces the opener's outcome to one bool: true for Aperto, false for anything else. False
    // therefore does not say why, and the tests look at the messages or at richieste_cambio_cd to
    // tell the refusals apart.
    bool Apri(std::int32_t tipo, const std::string& codice = "", const std::string& prefisso = "",
              std::int32_t sotto = -99, bool history = true) {
        // The order changes on the way: history moves up to third place and the prefix down to
        // seventh. Apri(6, "12", "AGEO") becomes (6, "12", true, -99, nullptr, "", "AGEO", ""),
        // where -99 means no sub-environment.
        return AMBIENTE_ApriAmbiente(tipo, codice, history, sotto, nullptr, "", prefisso, "") == EsitoApertura::Aperto;
    }
    // This list decides what FinestreCaricate counts and what ChiudiTutte unloads. A window left
    // out, as FrmAtlanteStandard and FrmMenu2002 are, is neither counted nor closed, so a test
    // that opens one must allow for it.
    static std::vector<forms::Form*> TutteLeFinestre() {
        return {&FrmFinestraLemma2002::Instance(), &FrmFinestraMedia::Instance(),  &FrmHomeAtlanti::Instance(),
                &FrmAtlanteGeografico::Instance(), &FrmSfondoAtlanti::Instance(),  &FrmAtlanteStorico::Instance(),
                &FrmFinestraDizionario::Instance(), &FrmFinestraGlossario::Instance(),
                &FrmFinestraPercorsi::Instance(),  &FrmFinestraCronologia::Instance(), &FrmTimeline::Instance(),
                &FrmMediateche::Instance()};
    }
    // Counts loaded windows, not visible ones: a window loaded and kept hidden still adds one.
    static int FinestreCaricate() {
        int n = 0;
        for (forms::Form* f : TutteLeFinestre()) n += f->IsLoaded() ? 1 : 0;
        return n;
    }
    // HasInstance() is asked first, so Instance() is reached only when a wait window exists. One
    // that was never made counts as finished.
    static bool AttesaFinita() {
        return (!FrmAttendere::HasInstance() || !FrmAttendere::Instance().IsLoaded());
    }
    // The history is one-based: entries 1 to gIndiceHistoryMassimo are copied and index 0 is
    // skipped. A maximum of 0 gives an empty vector, and the copies do not change when the history
    // is emptied later.
    static std::vector<VoceHistory> Storia() {
        std::vector<VoceHistory> out;
        for (int i = 1; i <= gIndiceHistoryMassimo; ++i) out.push_back(gArrayHistory[i]);
        return out;
    }
    // Brings the listed windows, the history and the recorded boxes back to empty between two
    // cases of a loop.
    void ChiudiTutte() {
        // Queued unloads run off the clock, so it moves first and they finish before the loop
        // below looks at the windows. An advance of 50 is enough for the home page in
        // AtlasHomePageGoesOnceItsHandlerReturned.
        driver.AdvanceClock(100);
        for (forms::Form* f : TutteLeFinestre()) {
            if (f->IsLoaded()) f->Unload();
        }
        // Emptied after the unloads, so that a step or a box produced while a window closes does
        // not reach the next case.
        HISTORY_Svuota();
        utente.showings.clear();
    }
};

// Each row opens one environment from a clean state and checks its window, the history, the mouse
// pointer, the wait window and the message boxes.
TEST_F(AperturaTest, EachEnvironmentOpensItsWindow) {
    // Disc 9 is in the disc list of all the environments below, so no disc change gets in the way
    // of the openings.
    gNumeroCDCorrente = 9;
    // Both media are in the catalogue, but only 1AB goes into the media table. That difference
    // separates the "medium" row from "unknown medium", whose window loads and stays hidden.
    Catalogo({{"M", "1AB", "Ape", "123456789"}, {"M", "9ZZ", "Fuori mediateca", "123456789"}});
    Mediateca({"1AB"});
    const struct {
        const char* nome;
        std::int32_t tipo;
        const char* codice;
        const char* prefisso;
        std::int32_t sotto;
        forms::Form* finestra;
        // A sotto_tipo of 1 means that the row makes no claim about the subtype; the check below
        // skips it.
        std::int32_t tipo_finestra, sotto_tipo;
        bool visibile;
        // The recorded prefix need not be the one passed in: type 6 opened with an empty prefix is
        // stored as AGEO, and type 26 opened with "X" is stored as PERC. An empty list means that
        // the opening adds no step.
        std::vector<std::pair<std::int32_t, std::string>> storia;  // type and prefix of each step
    } casi[] = {
        {"dictionary", 24, "", "", -99, &FrmFinestraDizionario::Instance(), 19, 1, true, {{24, ""}}},
        {"glossary", 25, "", "", -99, &FrmFinestraGlossario::Instance(), 20, 1, true, {{25, ""}}},
        {"chronology", 27, "", "", -99, &FrmFinestraCronologia::Instance(), 22, 1, true, {{27, ""}}},
        {"paths", 26, "001101", "X", -99, &FrmFinestraPercorsi::Instance(), 21, 1, true, {{26, "PERC"}}},
        {"media library", 43, "7", "", -99, &FrmMediateche::Instance(), 30, 1, true, {}},
        {"geographic atlas", 6, "12", "", -99, &FrmAtlanteGeografico::Instance(), 10, 1, true, {{6, "AGEO"}}},
        {"historical atlas", 10, "7", "", -99, &FrmAtlanteStorico::Instance(), 11, 1, true, {{10, "ASTO"}}},
        {"thematic maps", 11, "7", "", -99, &FrmAtlanteStorico::Instance(), 12, 1, true, {{11, "CTEM"}}},
        {"human-body atlas", 15, "C1", "", -99, &FrmSfondoAtlanti::Instance(), 13, 1, true, {}},
        // The article environments load a real article: their cases run on the sample edition.
        {"medium", 2, "1AB", "M", -99, &FrmFinestraMedia::Instance(), 7, 7, true, {{2, "M"}}},
        {"medium without history", 2, "1AB", "M", -99, &FrmFinestraMedia::Instance(), 7, 7, true, {}},
        // A code the media table lacks shows nothing and is no step of the way.
        {"unknown medium", 2, "9ZZ", "M", -99, &FrmFinestraMedia::Instance(), 7, 7, false, {}},
    };
    for (const auto& c : casi) {
        // The row's name is what switches recording off. Renaming that row would open it with
        // history on, and its empty list would no longer match.
        const bool history = std::string(c.nome) != "medium without history";
        EXPECT_TRUE(Apri(c.tipo, c.codice, c.prefisso, c.sotto, history)) << c.nome;
        ASSERT_TRUE(c.finestra->IsLoaded()) << c.nome;
        EXPECT_EQ(TipoFinestra(*c.finestra), c.tipo_finestra) << c.nome;
        if (c.sotto_tipo != 1) {
            EXPECT_EQ(SottoTipoFinestra(*c.finestra), c.sotto_tipo) << c.nome;
        }
        EXPECT_EQ(c.finestra->Visible(), c.visibile) << c.nome;
        // Reduced to type and prefix for the comparison; MediumIsRecordedOnlyWhenShown checks a
        // whole entry with its disc, code and description.
        std::vector<std::pair<std::int32_t, std::string>> storia;
        for (const auto& v : Storia()) storia.emplace_back(v.TipoAmbiente, v.Prefisso);
        EXPECT_EQ(storia, c.storia) << c.nome;
        EXPECT_EQ(utente.MousePointer(), vbDefault) << c.nome;
        EXPECT_TRUE(AttesaFinita()) << c.nome;
        // The text after << is evaluated only when the check fails, which is when the list has a
        // first element, so front() is not called on an empty list.
        EXPECT_TRUE(utente.showings.empty()) << c.nome << ": " << utente.showings.front().richiesta.messaggio;
        ChiudiTutte();
    }
}

// For these types the opener answers Aperto although it loads none of the listed windows, so a
// caller cannot take that answer as proof that a window exists.
TEST_F(AperturaTest, EnvironmentsWithoutWindowOpenNothing) {
    // Types 22, 23 and 47 are on all nine discs and 21 is bound to none, so disc 2 passes their
    // rules and no change is requested.
    gNumeroCDCorrente = 2;
    for (std::int32_t tipo : {21, 22, 23, 47}) {
        EXPECT_TRUE(Apri(tipo, "x1", "")) << tipo;
        EXPECT_EQ(FinestreCaricate(), 0) << tipo;
    }
    EXPECT_TRUE(utente.showings.empty());
}

// A refusal for lack of resources must leave nothing half done: one message, no dictionary window,
// no wait window and no history step.
TEST_F(AperturaTest, ShortResourcesRefuseTheOpening) {
    gNumeroCDCorrente = 9;
    // The callback supplies the figure for free resources. The dictionary needs 10, so 5 is too
    // little.
    Risorse([] { return 5.0f; });
    EXPECT_FALSE(Apri(24));
    EXPECT_EQ(MessaggiSistema(),
              std::vector<std::string>{"Le risorse del sistema sono insufficienti per aprire l'ambiente selezionato.\r\n"
                                       "Si consiglia di chiudere eventuali programmi attualmente in funzione, oppure "
                                       "utilizzare il tasto dell'enciclopedia \"HOME\""});
    EXPECT_FALSE(FrmFinestraDizionario::Instance().IsLoaded());
    EXPECT_TRUE(AttesaFinita());
    EXPECT_EQ(gIndiceHistoryMassimo, 0);
}

// Two different stops. Type 48 has no disc rule and is refused at the disc check. Type 50 is held
// by whatever disc is current, passes that check, and is reported further on for want of a window,
// yet the outcome is still Aperto.
TEST_F(AperturaTest, WithoutDiscRuleOrWindowTheUserIsTold) {
    gNumeroCDCorrente = 3;
    EXPECT_FALSE(Apri(48));
    EXPECT_TRUE(Apri(50));
    // The whole list is compared, so there must be exactly one message for each opening, in the
    // order of the calls.
    EXPECT_EQ(MessaggiSistema(), (std::vector<std::string>{"Ambiente non gestito: Ambiente = 48. Sottoambiente = -99",
                                                           "AMBIENTE_APRIAMBIENTE non gestito ambiente 50"}));
    EXPECT_EQ(utente.MousePointer(), vbDefault);
    EXPECT_TRUE(AttesaFinita());
}

// Type 14 lives on discs 1 and 9 and opens straight away from disc 1. Type 16 lives on 4 and 9, so
// it needs a change.
TEST_F(AperturaTest, HomePagesOpenOnTheirAtlasDisc) {
    gNumeroCDCorrente = 1;
    RispostaChiusuraCD(false);
    EXPECT_TRUE(Apri(14));
    EXPECT_EQ(FrmHomeAtlanti::Instance().CodiceAtlante(), 14);
    EXPECT_TRUE(FrmHomeAtlanti::Instance().Visible());
    EXPECT_FALSE(Apri(16));  // the poetry home is on disc 4: the change is asked for, refused here
    // One request after both openings also proves that the first one asked for nothing.
    EXPECT_EQ(richieste_cambio_cd, 1);
    EXPECT_TRUE(utente.showings.empty());
}

// Opening an atlas from its home page must not destroy the page during the call, since the click
// that started it may come from that page. The unload is queued and happens when the clock moves.
TEST_F(AperturaTest, AtlasHomePageGoesOnceItsHandlerReturned) {
    gNumeroCDCorrente = 9;
    ASSERT_TRUE(Apri(5));
    FrmHomeAtlanti& home = FrmHomeAtlanti::Instance();
    ASSERT_TRUE(home.IsLoaded());
    EXPECT_TRUE(Apri(6, "12"));
    // Its menu may still be on the stack: queued, not unloaded under it.
    EXPECT_TRUE(home.IsLoaded());
    EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(home));
    driver.AdvanceClock(50);
    EXPECT_FALSE(home.IsLoaded());
    // The queue takes away the home page alone; the atlas that replaced it stays loaded.
    EXPECT_TRUE(FrmAtlanteGeografico::Instance().IsLoaded());
}

// A second path goes into the window already open instead of a new one, and each opening adds its
// own history step.
TEST_F(AperturaTest, PathsWindowIsReusedForAnotherPath) {
    gNumeroCDCorrente = 9;
    Catalogo({{"PERC", "001101000000000", "Uno", "123456789"}, {"PERC", "001202000000000", "Due", "123456789"}});
    // "001101" is shorter than the fifteen-character codes in the catalogue and equals neither of
    // them, so the window falls back to the first path. The second opening passes a full code and
    // gets that very path.
    ASSERT_TRUE(Apri(26, "001101", "PERC"));
    FrmFinestraPercorsi& percorsi = FrmFinestraPercorsi::Instance();
    const int pixel = forms::Application::Get().TwipsPerPixel();
    FrmPrincipale& p = FrmPrincipale::Instance();
    EXPECT_EQ(percorsi.Left(), 5 * pixel);
    EXPECT_EQ(percorsi.Top(), p.GlAltezzaBarraMenu + 5 * pixel);
    // Five pixels of margin on each side leave 1014. At 15 twips per pixel that is 15360 - 150 =
    // 15210.
    EXPECT_EQ(percorsi.Width(), 1024 * pixel - 10 * pixel);
    // Top plus height comes to AltezzaUtile exactly: the menu bar and the five pixels added to the
    // top are taken off here, so the window ends at the bottom of the usable area.
    EXPECT_EQ(percorsi.Height(), p.AltezzaUtile() - p.GlAltezzaBarraMenu - 5 * pixel);
    EXPECT_EQ(percorsi.CodicePercorso(), "001101000000000") << "the first path, as no code matched";
    ASSERT_TRUE(Apri(26, "001202000000000", "PERC"));
    // Time passes before the checks, so that an unload or a re-enabling left in the queue would
    // have run by now.
    driver.AdvanceClock(100);
    EXPECT_TRUE(percorsi.IsLoaded());
    EXPECT_TRUE(percorsi.Enabled());
    EXPECT_EQ(percorsi.CodicePercorso(), "001202000000000");
    EXPECT_EQ(gIndiceHistoryMassimo, 2);
    // The description is a space and the name of the environment, not the path's own title "Due".
    EXPECT_EQ(gArrayHistory[2].Descrizione, " Percorsi Tematici");
}

// With an empty prefix, type 42 lists the MALE row; given ASMD, the same type lists that library's
// row instead. The window type follows the environment, 29 for 42 and 32 for 45, whatever the
// prefix.
TEST_F(AperturaTest, MediaLibraryTakesItsDefaultLibraryOnlyWithoutPrefix) {
    gNumeroCDCorrente = 9;
    Catalogo({});
    Mediateche({{12, "MALE", "Lettura"}, {13, "ASMD", "Mappa"}, {14, "MCDP", "Quadro"}});
    FrmMediateche& f = FrmMediateche::Instance();
    const struct {
        std::int32_t tipo;
        const char* codice;
        const char* prefisso;
        const char* riga;  // the one row listed, selected
        std::int32_t tipo_finestra;
    } casi[] = {
        {42, "12", "", "Lettura", 29},
        {42, "13", "ASMD", "Mappa", 29},
        {45, "14", "MCDP", "Quadro", 32},
    };
    for (const auto& c : casi) {
        ASSERT_TRUE(Apri(c.tipo, c.codice, c.prefisso)) << c.riga;
        // Pending events run first, so the list is read after any filling that was put off.
        driver.Pump();
        ASSERT_TRUE(f.IsLoaded()) << c.riga;
        EXPECT_EQ(f.FinestraZEL()->TipoFinestra(), c.tipo_finestra) << c.riga;
        lists::ListaZEL2001& l = *f.ListaZEL();
        // Three libraries hold one row each, so a count of 1 shows that the other two were left
        // out. The assertion also guards the reads of row 1 below.
        ASSERT_EQ(l.NumItem(), 1) << c.riga;
        EXPECT_EQ(l.testo(1), c.riga);
        EXPECT_EQ(l.StatoItem(1), 2) << c.riga;
        // A library asked for while one is open replaces it.
        ChiudiTutte();
    }
    EXPECT_TRUE(utente.showings.empty());
}

// In pixels the card starts at (1024 - 20) / 2 = 502 and is 512 - 30 = 482 wide, so it ends at
// 984. It starts at 110 and is 658 high, which reaches the bottom of a 768-pixel screen.
TEST_F(AperturaTest, TextCardWindowGeometry) {
    gNumeroCDCorrente = 9;
    ASSERT_TRUE(Apri(3, "ATGE1", "ATGE", 10));
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    const int px = forms::Application::Get().TwipsPerPixel();
    EXPECT_EQ(lemma.Left(), (1024 * px - 20 * px) / 2);
    EXPECT_EQ(lemma.Top(), 110 * px);
    EXPECT_EQ(lemma.Width(), 1024 * px / 2 - 30 * px);
    EXPECT_EQ(lemma.Height(), 768 * px - 110 * px);
    // Opening a text card also loads the media window, which has to stay hidden until something is
    // shown in it.
    EXPECT_TRUE(FrmFinestraMedia::Instance().IsLoaded());
    EXPECT_FALSE(FrmFinestraMedia::Instance().Visible());
}

// A code that is no number still opens the atlas window and returns Aperto, but the atlas is not
// positioned, no step is recorded and the user sees no message.
TEST_F(AperturaTest, MapCodeThatIsNotANumberLeavesTheAtlasAlone) {
    gNumeroCDCorrente = 9;
    EXPECT_TRUE(Apri(6, "nord"));
    FrmAtlanteGeografico& atlante = FrmAtlanteGeografico::Instance();
    EXPECT_TRUE(atlante.IsLoaded());
    EXPECT_FALSE(atlante.IsInit());
    EXPECT_EQ(gIndiceHistoryMassimo, 0);
    EXPECT_TRUE(utente.showings.empty());
    EXPECT_TRUE(Apri(6, "12"));
    // No atlas database in this test's folders: the atlas is positioned all the same.
    EXPECT_FALSE(atlante.IsInit());
    EXPECT_EQ(atlante.CodiceImmagineCorrente(), 12);
    EXPECT_EQ(CorniceDi(atlante).TitoloFinestra(), "   ATLANTE GEOPOLITICO - ");
}

// A step enters the history only if the medium was really shown; a refused disc change leaves
// neither step nor window.
TEST_F(AperturaTest, MediumIsRecordedOnlyWhenShown) {
    // Position n of the last string carries the digit n when disc n holds the object, and N when
    // it does not. "NN3NNNNNN" therefore means disc 3 alone.
    Catalogo({{"M", "1AB", "Ape", "NN3NNNNNN"}});
    Mediateca({"1AB"});
    RispostaChiusuraCD(false);
    gNumeroCDCorrente = 1;
    // The outcome is Posizionato even though the user refused the disc, so it cannot tell the two
    // calls apart; the history and the window can.
    EXPECT_EQ(AMBIENTE_AmbienteVaiA(2, "1AB", true, -99, nullptr, "", "M", ""), EsitoPosizionamento::Posizionato);
    EXPECT_EQ(richieste_cambio_cd, 1);
    EXPECT_EQ(gIndiceHistoryMassimo, 0);
    EXPECT_FALSE(FrmFinestraMedia::Instance().IsLoaded());
    gNumeroCDCorrente = 3;
    EXPECT_EQ(AMBIENTE_AmbienteVaiA(2, "1AB", true, -99, nullptr, "", "M", ""), EsitoPosizionamento::Posizionato);
    ASSERT_EQ(gIndiceHistoryMassimo, 1);
    // The entry holds the current disc, the environment, the prefix, the code and the catalogue
    // title after a space.
    EXPECT_EQ(gArrayHistory[1], (VoceHistory{3, 2, "M", "1AB", " Ape"}));
}

// With gDebug on, the opener traces the free resources before and after an opening. The text gains
// "con oggetto" and the code when one is given, as for the path but not for the dictionary.
TEST_F(AperturaTest, TraceLinesWithTheDebugSwitch) {
    gDebug = true;
    gNumeroCDCorrente = 9;
    ASSERT_TRUE(Apri(24));
    ASSERT_TRUE(Apri(26, "001101", "PERC"));
    const std::string log = Log();
    for (const char* riga : {"Prima di apertura ambiente Dizionari, risorse libere: 100",
                             "Dopo apertura ambiente Dizionari, risorse libere: 100",
                             "Ci sono abbastanza risorse libere",
                             "Prima di apertura ambiente Percorsi Tematici con oggetto 001101, risorse libere: 100"}) {
        // Each line is searched for on its own in the whole log, so neither their order nor how
        // often they occur is checked.
        EXPECT_NE(log.find(riga), std::string::npos) << riga;
    }
}

// Follows a link from an open timeline twice, first with the disc change refused and then from the
// DVD, to fix the order of closing, asking, opening and recording.
TEST_F(AperturaTest, ALinksRoadThroughTheOpener) {
    Catalogo({{"AGEO", "12", "Italia", "NNNN5NNN9"}});
    gNumeroCDCorrente = 1;
    // Sub-environment 33 is held by discs 1, 2, 8 and 9, so the timeline opens from disc 1 without
    // a request.
    ASSERT_TRUE(Apri(28, "3", "", 33));  // a timeline on disc 1
    ASSERT_TRUE(FrmTimeline::Instance().IsLoaded());
    RispostaChiusuraCD(false);
    std::int32_t sotto = -99;
    FrmPrincipale::Instance().ClickSuLink("AGEO", "12", 6, sotto);
    driver.AdvanceClock(250);
    // The timeline went before the disc was asked for; the refused change opened nothing.
    EXPECT_FALSE(FrmTimeline::Instance().IsLoaded());
    EXPECT_EQ(richieste_cambio_cd, 1);
    EXPECT_FALSE(FrmAtlanteGeografico::Instance().IsLoaded());
    EXPECT_EQ(gNumeroCDCorrente, 1);
    // With the DVD in the drive nothing is asked: the atlas opens and the step is recorded.
    gNumeroCDCorrente = 9;
    // The timeline's opening may have left a step. Emptying the history makes the list of codes
    // below hold the link steps alone.
    HISTORY_Svuota();
    FrmPrincipale::Instance().ClickSuLink("AGEO", "12", 6, sotto);
    driver.AdvanceClock(250);
    FrmAtlanteGeografico& atlante = FrmAtlanteGeografico::Instance();
    ASSERT_TRUE(atlante.IsLoaded());
    EXPECT_EQ(atlante.CodiceImmagineCorrente(), 12);
    // The atlas is already loaded, so this link moves it to map 14 and adds a second step.
    FrmPrincipale::Instance().ClickSuLink("AGEO", "14", 6, sotto);
    driver.AdvanceClock(250);
    EXPECT_EQ(atlante.CodiceImmagineCorrente(), 14);
    std::vector<std::string> codici;
    for (const auto& v : Storia()) codici.push_back(v.Codice);
    EXPECT_EQ(codici, (std::vector<std::string>{"12", "14"}));
    EXPECT_EQ(Storia().front().TipoAmbiente, 6);
    EXPECT_EQ(Storia().front().Prefisso, "AGEO");
}

// The change is accepted here: the opening goes on after it and the history carries the new disc
// number.
TEST_F(AperturaTest, AcceptedDiscChangeOpensOnTheNewDisc) {
    Catalogo({{"AGEO", "12", "Italia", "NNNN5NNN9"}});
    gNumeroCDCorrente = 1;
    gCDSuHD = true;  // every disc's content is on the hard disk: the change needs no drive
    // Changing disc calls this hook to reload graphics; an empty function keeps that work out of
    // the test.
    SetRicaricaGraficaDisco([] {});
    RispostaChiusuraCD(true);
    ASSERT_TRUE(Apri(6, "12", "AGEO"));
    EXPECT_EQ(richieste_cambio_cd, 1);
    // The atlas is on discs 5 and 9, and the change goes to 5.
    EXPECT_EQ(gNumeroCDCorrente, 5);
    EXPECT_TRUE(FrmAtlanteGeografico::Instance().IsLoaded());
    ASSERT_EQ(gIndiceHistoryMassimo, 1);
    // The step holds 5 and not 1, so it is written after the change of disc.
    EXPECT_EQ(gArrayHistory[1].NumeroCD, 5);
    // The environment's own rule is met on disc 5 now: nothing more is asked.
    ASSERT_TRUE(Apri(11, "3"));
    EXPECT_EQ(richieste_cambio_cd, 1);
    // The hook and gCDSuHD are global state, so both are put back for the tests that follow.
    SetRicaricaGraficaDisco({});
    gCDSuHD = false;
}

// Five environments share one background window, told apart by its window type and prefix. The
// loop closes nothing between passes, so each later case also shows that a window already in use
// is set up anew.
TEST_F(AperturaTest, ObjectAtlasesAreSetUpInTheBackgroundWindow) {
    gNumeroCDCorrente = 9;
    const int px = forms::Application::Get().TwipsPerPixel();
    const struct {
        std::int32_t tipo;
        std::int32_t tipo_finestra;
        const char* prefisso;
        const char* titolo;
    } casi[] = {{13, 16, "AART", "Atlante dell'Arte"},
                {8, 15, "AMUS", "Atlante della Musica"},
                {17, 17, "APOE", "Antologia della Poesia"},
                {19, 18, "ATEA", "Antologia del Teatro"},
                {15, 13, "ACOR", ""}};
    for (const auto& c : casi) {
        utente.showings.clear();
        ASSERT_TRUE(Apri(c.tipo, "12")) << c.tipo;
        FrmSfondoAtlanti& sfondo = FrmSfondoAtlanti::Instance();
        ASSERT_TRUE(sfondo.IsLoaded()) << c.tipo;
        EXPECT_EQ(sfondo.TipoFinestra(), c.tipo_finestra) << c.tipo;
        EXPECT_EQ(sfondo.PrefissoAtlanteAttuale(), c.prefisso) << c.tipo;
        if (c.tipo != 15) {
            // Placed just outside the screen, then hidden: the page window, which it owns,
            // is what shows, titled after the environment and handed the code.
            EXPECT_EQ(sfondo.Left(), 1024 * px) << c.tipo;
            EXPECT_EQ(sfondo.Owner(), &FrmPrincipale::Instance()) << c.tipo;
            EXPECT_FALSE(sfondo.Visible()) << c.tipo;
            FrmAtlanteStandard& pagina = FrmAtlanteStandard::Instance();
            ASSERT_TRUE(pagina.IsLoaded()) << c.tipo;
            EXPECT_EQ(TipoFinestra(pagina), 14) << c.tipo;
            // The page has type 14 in these four cases; its subtype repeats the background's type
            // and tells which atlas it belongs to, 16 for art or 15 for music.
            EXPECT_EQ(SottoTipoFinestra(pagina), c.tipo_finestra) << c.tipo;
            EXPECT_EQ(pagina.Owner(), &sfondo) << c.tipo;
            EXPECT_EQ(CorniceDi(pagina).TitoloFinestra(), c.titolo) << c.tipo;
            EXPECT_EQ(sfondo.CodiceDaAprire(), "12") << c.tipo;
        } else {
            // The human body shows the background itself (its database is not in this
            // test's folders, so the atlas stays empty).
            EXPECT_TRUE(sfondo.Visible());
            EXPECT_EQ(TipoFinestra(sfondo), 13);
            EXPECT_FALSE(sfondo.DatabaseCorpoUmanoAperto());
            // The missing database's box is the only one, and this user closes it unrecorded.
            EXPECT_TRUE(utente.showings.empty()) << utente.showings.front().richiesta.messaggio;
        }
        // Opening these atlases records no step, even with history on.
        EXPECT_EQ(gIndiceHistoryMassimo, 0) << c.tipo;
    }
}

// The menu needs a visible main window as its owner. Without one the opener still answers Aperto
// but does not load the menu.
TEST_F(AperturaTest, MainMenuShowsOverTheVisibleMainWindowOnly) {
    gNumeroCDCorrente = 9;
    FrmPrincipale& principale = FrmPrincipale::Instance();
    FrmMenu2002& menu = FrmMenu2002::Instance();
    principale.Hide();
    EXPECT_TRUE(Apri(49));
    EXPECT_FALSE(menu.IsLoaded());
    principale.Show();
    EXPECT_TRUE(Apri(49));
    ASSERT_TRUE(menu.IsLoaded());
    EXPECT_EQ(menu.Owner(), &principale);
    // The opener's last resource check pumps through the guard window: the menu stays up.
    EXPECT_TRUE(menu.Visible());
    // While the prize-draw screen is up the menu stays out of sight.
    menu.Hide();
    // A plain form with this name, once loaded, is enough for the opener to treat the prize draw
    // as showing. The shared pointer keeps it alive during the call.
    auto premio = std::make_shared<forms::Form>("FrmVintoOPerso");
    premio->Load();
    EXPECT_TRUE(Apri(49));
    EXPECT_TRUE(menu.IsLoaded());
    EXPECT_FALSE(menu.Visible());
}

}  // namespace
}  // namespace vek::test
