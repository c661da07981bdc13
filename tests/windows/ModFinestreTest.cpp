// Opening windows by window type, the maximise and close rules, and the window services.
#include "windows/ModFinestre.h"

#include <gtest/gtest.h>

#include "FinestreFixture.h"
#include "common/FrmTooltip.h"
#include "windows/ConfigurazioniFinestre.h"

namespace vek::test {
namespace {

using Tooltips = std::vector<std::string>;

// The screen is 1024 x 768 pixels at 15 twips, the menu bar 40 px (600 twips).
struct CasoTipo {
    // This also becomes the generated test's name, so it must be unique in the table and use only
    // characters googletest accepts there, such as letters and digits.
    const char* nome;
    std::int32_t tipo, sottotipo;
    std::string titolo;
    std::string bacchettone;
    Tooltips tooltips;
    bool spostamento, resize, barra_finestra;
    // 0 is the normal state and 2 the maximised one. A row with 2 therefore expects the maximised
    // rectangle, not the one the window would return to.
    std::int32_t stato;
    std::int32_t margine_sopra;
    // The order is left, top, width, height, in twips. PosizioneFinestra, used further down for
    // the remembered article position, has the height before the width, so values can't be copied
    // from one to the other as they stand.
    RettangoloTwips rettangolo;
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoTipo. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const CasoTipo& c, std::ostream* os) { *os << c.nome; }

// The order is the order of the buttons, and Pulsante counts from 1: in an article window 3 is the
// maximise button and 4 the close button. Tests below press them by these numbers. The lists must
// stay above kCasi, which copies them during its own initialisation.
const Tooltips kLemma = {"Copia", "Stampa", "Ingrandisci finestra", "Chiudi"};
const Tooltips kMediaIncorporata = {"Didascalia", "Media precedente", "Media seguente", "Zoom out", "Zoom in",
                                    "Copia",      "Stampa",           "Mostra a tutto schermo"};
// The list is taken by value, so the shared constant stays as it is and only the returned copy has
// the extra button.
Tooltips Piu(Tooltips t, const std::string& s) {
    t.push_back(s);
    return t;
}

// A title of one blank is not the same as an empty one: " " still shows the title label or the
// band, "" hides it. The centred rows follow from the screen of 15360 x 11520 twips, for example
// (15360 - 9600) / 2 = 2880 and (11520 - 7200) / 2 = 2160. The two rows of type 14 start at 15375,
// one pixel past the right edge of the screen.
const CasoTipo kCasi[] = {
    {"Lemma", 2, 2, " ", " ", kLemma, true, true, true, 0, 42, {7680, 0, 7680, 11070}},
    {"LemmaHelp", 2, 4, "HELP IN LINEA", " ", kLemma, true, true, true, 0, 42, {7680, 0, 7680, 11070}},
    {"LemmaCorpoUmano", 2, 13, "   ATLANTE DEL CORPO UMANO", "", {"Copia", "Stampa"}, false, false, false, 0, 42,
     {7680, 0, 7680, 11070}},
    {"LemmaPercorsi", 2, 21, "", "", {"Copia", "Stampa", "Ingrandisci finestra"}, false, false, true, 0, 42,
     {7680, 0, 7680, 11070}},
    {"Struttura", 5, 5, "INDICE", "", {"Ingrandisci finestra", "Chiudi"}, true, true, true, 0, 40,
     {0, 5760, 2970, 2595}},
    {"StrutturaAtlanti", 6, 13, "INDICE", "", {}, false, false, false, 0, 40, {0, 5760, 2970, 2595}},
    {"Media", 7, 7, " ", " ", Piu(kMediaIncorporata, "Chiudi"), true, true, true, 0, 40, {0, 0, 2595, 6750}},
    {"MediaIncorporata", 7, 21, " ", " ", kMediaIncorporata, false, false, true, 0, 40, {0, 0, 2595, 6750}},
    {"MediaMediateche", 7, 8, " ", " ", kMediaIncorporata, false, false, true, 0, 40, {0, 0, 2595, 6750}},
    {"MediaPanorami", 7, 13, " ", "", {"Argomento precedente", "Argomento seguente"}, false, false, false, 0, 40,
     {0, 0, 2595, 6750}},
    {"AtlanteGeopolitico", 10, 1, "   ATLANTE GEOPOLITICO", "",
     {"Indice", "Ricerca nell'Atlante", "Copia", "Stampa", "Chiudi"}, true, true, true, 2, 40, {0, 600, 15360, 10920}},
    {"AtlanteStorico", 11, 1, "   ATLANTE STORICO", " ",
     {"Documento correlato", "Indice", "Media correlati", "Ricerca nell'Atlante", "Zoom out", "Zoom in", "Copia",
      "Stampa", "Chiudi"},
     true, true, true, 2, 42, {0, 600, 15360, 10890}},
    {"CarteTematiche", 12, 1, "   CARTE TEMATICHE", " ",
     {"Documento correlato", "Indice", "Zoom out", "Zoom in", "Copia", "Stampa", "Chiudi"}, true, true, true, 2, 42,
     {0, 600, 15360, 10890}},
    {"CorpoUmano", 13, 1, "   ATLANTE DEL CORPO UMANO", "", {"Chiudi"}, false, false, true, 0, 40,
     {0, 600, 15360, 10920}},
    {"AtlanteOggetti", 14, 15, "", "", {"Ricerca nell'Atlante", "Copia testo", "Stampa testo", "Chiudi"}, false, false,
     true, 0, 40, {15375, 900, 15360, 10620}},
    {"Antologia", 14, 17, "", "", {"Ricerca nell'Antologia", "Copia testo", "Stampa testo", "Chiudi"}, false, false,
     true, 0, 40, {15375, 900, 15360, 10620}},
    {"Dizionari", 19, 1, "DIZIONARI", "", {"Ingrandisci finestra", "Chiudi"}, true, true, true, 0, 40,
     {2880, 2160, 9600, 7200}},
    {"Glossari", 20, 1, "GLOSSARI", "", {"Ingrandisci finestra", "Chiudi"}, true, true, true, 0, 40,
     {2880, 2160, 9600, 7200}},
    {"Percorsi", 21, 1, "PERCORSI TEMATICI", "", {"Ingrandisci finestra", "Chiudi"}, true, true, true, 0, 40,
     {2880, 2160, 9600, 7200}},
    {"Cronologia", 22, 1, "CRONOLOGIA", "", {"Ingrandisci finestra", "Chiudi"}, true, true, true, 0, 40,
     {3840, 2880, 7680, 5760}},
    {"Timeline", 23, 1, "", "", {"Chiudi"}, true, true, true, 2, 40, {0, 600, 15360, 11520}},
    {"RisultatoRicerca", 24, 1, "RISULTATO DELLA RICERCA", " ", {"Chiudi"}, true, true, true, 0, 40,
     {75, 5760, 5355, 5760}},
    {"RicercaGeopolitico", 25, 10, "Ricerca in Atlante Geopolitico", "", {"Chiudi"}, true, true, true, 0, 40,
     {3180, 2385, 9000, 6750}},
    {"RicercaPoesia", 25, 17, "Ricerca in Antologia della Poesia", "", {"Chiudi"}, true, true, true, 0, 40,
     {3180, 2385, 9000, 6750}},
    {"Codici", 26, 1, "CODICI", "",
     {"Ricerca nei codici", "Argomento precedente", "Argomento successivo", "Copia", "Stampa", "Chiudi"}, true, true,
     true, 2, 40, {0, 600, 15360, 11520}},
    {"ReteDelSapere", 28, 1, "RETE DEL SAPERE", "", {"Chiudi"}, true, true, true, 0, 40, {3180, 2385, 9000, 6750}},
    {"Audioteca", 29, 1, "Audioteca Letteraria", "", {"Chiudi"}, true, true, true, 0, 40, {0, 600, 15360, 10920}},
    {"Pittura", 30, 1, "Capolavori della Pittura", "", {"Chiudi"}, true, true, true, 0, 40, {0, 600, 15360, 10920}},
    {"Archeologia", 31, 1, "Visite Archeologiche", "", {"Chiudi"}, true, true, true, 0, 40, {0, 600, 15360, 10920}},
    {"MappeDinamiche", 32, 1, "Atlante Storico - Mappe Dinamiche", "", {"Chiudi"}, true, true, true, 0, 40,
     {0, 600, 15360, 10920}},
};

// Joining the fixture with the parameter interface gives every row its own test with a newly built
// fixture, so windows opened for one type don't carry over to the next through it.
class TipoFinestraTest : public FinestreTest, public ::testing::WithParamInterface<CasoTipo> {};

TEST_P(TipoFinestraTest, OpensConfiguredAtItsDefaultRectangle) {
    const CasoTipo& c = GetParam();
    // The atlas background window the atlas texts are placed under.
    auto sfondo = std::make_shared<forms::Form>("FrmSfondoAtlanti");
    sfondo->SetName("FrmSfondoAtlanti");
    sfondo->Load();
    // The strip's height of 900 is where the rows of type 14 get their top, and their height is
    // the rest of the screen, 11520 - 900 = 10620. It has to exist before the window is opened.
    sfondo->Add<forms::PictureBox>("PicBarraAltaPerAntologie")->Move(0, 0, 15360, 900);

    auto f = Nuova();
    Apri(*f, c.tipo, c.sottotipo);
    ASSERT_TRUE(IsFinestraLoaded(f.get()));
    FinestraZEL2001& z = f->Cornice();
    EXPECT_TRUE(user.showings.empty()) << "no failure and no message";
    EXPECT_EQ(z.TipoFinestra(), c.tipo);
    EXPECT_EQ(z.TitoloFinestra(), c.titolo);
    EXPECT_EQ(z.LblTitoloFinestra().Visible(), !c.titolo.empty());
    EXPECT_EQ(z.TitoloBacchettone(), c.bacchettone);
    EXPECT_EQ(z.ShpBarraSottotitolo().Visible(), !c.bacchettone.empty());
    EXPECT_EQ(Tooltips(z), c.tooltips);
    EXPECT_EQ(z.AbilitazioneSpostamento(), c.spostamento);
    EXPECT_EQ(z.AbilitazioneResize(), c.resize);
    EXPECT_EQ(z.MostraBarraFinestra(), c.barra_finestra);
    EXPECT_EQ(z.StatoFinestra(), c.stato);
    EXPECT_EQ(z.NumPixelDaLasciareLiberiSopra(), c.margine_sopra);
    const RettangoloTwips r{f->Left(), f->Top(), f->Width(), f->Height()};
    EXPECT_EQ(r.left, c.rettangolo.left);
    EXPECT_EQ(r.top, c.rettangolo.top);
    EXPECT_EQ(r.width, c.rettangolo.width);
    EXPECT_EQ(r.height, c.rettangolo.height);
    // Buttons are cells of the strip, 6 px larger each way, 1 px apart.
    if (z.ToolbarPrincipale().NumPulsanti() > 1) {
        // A cell of 15 px plus 6 gives 21, and the next button starts after a gap of one, at 22.
        // Toolbars with fewer than two buttons have no gap to measure and are skipped.
        EXPECT_EQ(z.ToolbarPrincipale().Pulsante(1)->Bounds().Width(), 21);
        EXPECT_EQ(z.ToolbarPrincipale().Pulsante(2)->Bounds().left, 22);
    }
    EXPECT_TRUE(f->Visible());
    EXPECT_EQ(f->Owner(), &FrmPrincipale::Instance());
    EXPECT_EQ(driver.App().ScreenMousePointer(), forms::vbDefault) << "the hourglass is gone";
}

INSTANTIATE_TEST_SUITE_P(Tipi, TipoFinestraTest, ::testing::ValuesIn(kCasi),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(FinestreTest, SearchWindowCaptionAndDiscColours) {
    auto f = Nuova();
    // For a search window the sub-type names the work to search: 10, 11 and 17 give different
    // titles under the same type 25. The expected colours pass through the same rounding as the
    // window's own, so they can be compared exactly.
    Apri(*f, 25, 11);
    EXPECT_EQ(f->pulsante_vai->Caption(), " VAI ALL'ARGOMENTO ");
    EXPECT_EQ(f->Cornice().TitoloFinestra(), "Ricerca in Atlante di Storia");
    EXPECT_EQ(f->Cornice().SottoTipoFinestra(), 11);
    EXPECT_EQ(f->Cornice().ColoreSfondo(), ArrotondaPari(gColoriCD[1].ColoreNeutroFinestre));
    EXPECT_EQ(f->Cornice().ColoreTestataFocus(), ArrotondaPari(gColoriCD[1].ColorePrincipale));
}

TEST_F(FinestreTest, HistoricalAtlasStartsWithItsFirstButtonPressed) {
    auto f = Nuova();
    Apri(*f, 11, 1);
    EXPECT_EQ(f->Cornice().ToolbarPrincipale().Pulsante(1)->stato(), 2);
    // Asked again while open: no button is added and the pressed state stays.
    Apri(*f, 11, 1);
    // Nine is the count after a single opening; adding the buttons again would make it 18. The
    // next line matters as well, since setting the toolbar up again could reset the pressed
    // button.
    EXPECT_EQ(f->Cornice().ToolbarPrincipale().NumPulsanti(), 9);
    EXPECT_EQ(f->Cornice().ToolbarPrincipale().Pulsante(1)->stato(), 2);
}

TEST_F(FinestreTest, ThematicMapsOnTheHistoricalAtlasFormAreConfiguredAfresh) {
    auto f = Nuova();
    Apri(*f, 11, 1);
    // Here the same form is asked for another type, so the rule of keeping the existing buttons
    // must not apply. Seven means the nine old buttons were replaced; appending would give 16.
    Apri(*f, 12, 1);
    EXPECT_EQ(f->Cornice().TitoloFinestra(), "   CARTE TEMATICHE");
    EXPECT_EQ(f->Cornice().ToolbarPrincipale().NumPulsanti(), 7);
}

TEST_F(FinestreTest, SecondArticleInstanceGetsItsButtonsOnce) {
    auto a = Nuova("A");
    auto b = Nuova("B");
    Apri(*a, 2, 2);
    // Two forms of the same type are open at once. The buttons must be tracked for each form: B
    // needs its own four although A already has them, and its second opening must not raise them
    // to eight.
    Apri(*b, 2, 2);
    Apri(*b, 2, 2);
    EXPECT_EQ(b->Cornice().ToolbarPrincipale().NumPulsanti(), 4);
}

TEST_F(FinestreTest, ArticleReopenedKeepsButtonsAndReturnsToNormal) {
    auto f = Nuova();
    Apri(*f, 2, 2);
    MassimizzaFinestra(*f, 2, 2);
    // Reopening differs from a first opening: the title goes from one blank to empty, the
    // maximised state is dropped and the caller's rectangle is taken, while the four buttons stay.
    Apri(*f, 2, 2, true, 990, 1200, 6000, 4995);
    EXPECT_EQ(f->Cornice().TitoloFinestra(), "");
    EXPECT_EQ(f->Cornice().ToolbarPrincipale().NumPulsanti(), 4);
    EXPECT_EQ(f->Cornice().StatoFinestra(), 0);
    EXPECT_EQ(f->Left(), 990);
    EXPECT_EQ(f->Width(), 6000);
}

TEST_F(FinestreTest, CallerRectanglesAndDefaultsEachByItself) {
    struct Caso {
        std::int32_t tipo, left, top, width, height;
        RettangoloTwips atteso;
    };
    // Each coordinate falls back to the type's default independently, so type 20 keeps its height
    // of 3000 and takes the other three from the default. Zero or another negative value counts as
    // not given too: type 19 turns a top of 0 into 2160, and type 23 replaces -5 and the three
    // zeros.
    const Caso casi[] = {
        {20, -1, -1, -1, 3000, {2880, 2160, 9600, 3000}},
        {19, 105, 0, 4995, 4005, {105, 2160, 4995, 4005}},
        {21, 105, -1, -1, -1, {105, 2160, 9600, 7200}},
        {10, 200, -1, 5000, 5000, {1500, 1500, 9000, 6750}},  // Top -1: nothing moves
        {23, -5, 0, 0, 0, {0, 600, 15360, 11520}},
    };
    for (const Caso& c : casi) {
        auto f = Nuova("F" + std::to_string(c.tipo));
        Apri(*f, c.tipo, 1, false, c.left, c.top, c.width, c.height);
        FinestraZEL2001& z = f->Cornice();
        // Types 10 and 23 open maximised, so without this step the comparison would read the
        // maximised rectangle and say nothing about the arguments.
        if (c.tipo == 10 || c.tipo == 23) z.SetStatoFinestra(0);  // back to the rectangle it was given
        const RettangoloTwips r{f->Left(), f->Top(), f->Width(), f->Height()};
        EXPECT_EQ(r, c.atteso) << c.tipo;
        EXPECT_FALSE(f->Visible()) << "not shown when not asked";
    }
}

TEST_F(FinestreTest, TypeNineAndUnknownTypesOnlyTellTheUser) {
    auto f = Nuova();
    Apri(*f, 9, 1);
    Apri(*f, 3, 1);
    // Three calls but two messages: type 27 opens nothing and stays silent, while 9 and 3 each
    // have their own wording.
    Apri(*f, 27, 1);
    EXPECT_FALSE(IsFinestraLoaded(f.get()));
    ASSERT_EQ(user.showings.size(), 2u);
    EXPECT_EQ(user.showings[0].richiesta.messaggio, "TIPO FINESTRA NON GESTITA");
    EXPECT_EQ(user.showings[1].richiesta.messaggio, "Tipo Finestra 3 non ancora gestito");
    EXPECT_EQ(driver.App().ScreenMousePointer(), forms::vbDefault);
}

TEST_F(FinestreTest, AWrongCheckValueIsReportedAndOpensNothing) {
    // The answer must be queued before the call, because the message is shown while the call runs.
    // After vbIgnore the function still returns true, so true alone does not prove that a window
    // was opened.
    user.Answer(vbIgnore);
    auto f = Nuova();
    forms::Form* owner = nullptr;
    EXPECT_TRUE(ApriFinestra(*f, 2, 0, owner, nullptr, 2, true, -1, -1, -1, -1));
    EXPECT_FALSE(IsFinestraLoaded(f.get()));
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("ApriFinestra"), std::string::npos);
}

TEST_F(FinestreTest, StructureWindowsPlaceThemselvesInTheirContainer) {
    auto atlante = Nuova("Atlante");
    Apri(*atlante, 10, 1);
    auto s = Nuova("Struttura");
    // The atlas has to be open first, since its frame is the container and its client area gives
    // the position and the height. Only the width is fixed, at 280 px or 4200 twips.
    Apri(*s, 6, 11, true, -1, -1, -1, -1, &atlante->Cornice());
    EXPECT_EQ(s->Left(), atlante->Cornice().ScaleLeft());
    EXPECT_EQ(s->Top(), atlante->Cornice().ScaleTop());
    EXPECT_EQ(s->Width(), 280 * 15);
    EXPECT_EQ(s->Height(), atlante->Cornice().ScaleHeight());
    EXPECT_TRUE(forms::CBool(s->tlist->valori["ApriOggettoCollegatoAnchePerItemDeiPadri"]));
    // Asked with sub-type 1 while a structure of sub-type 11 is open: that one is reloaded.
    auto t = Nuova("Altra");
    Apri(*t, 6, 1);
    // Opening a second form removes the first although their sub-types differ, 11 against 1. A
    // pointer to a structure window must not be taken as still loaded after another one is opened.
    EXPECT_FALSE(IsFinestraLoaded(s.get()));
    EXPECT_TRUE(IsFinestraLoaded(t.get()));
}

// ---- Maximise, normalise and close ---------------------------------------------------

TEST_F(FinestreTest, MaximiseButtonTogglesUnderTheMenuBar) {
    auto f = Nuova();
    Apri(*f, 2, 2, true, 3000, 1500, 6000, 4500);
    FinestraZEL2001& z = f->Cornice();
    controls::PulsanteZel2001* b = z.ToolbarPrincipale().Pulsante(3);
    // The centre is worked out anew for each click because maximising moves the button along with
    // the window's right edge. The same button object serves both directions; its picture number
    // and tooltip are what tell the two states apart, so they have to change together with the
    // state.
    driver.Click(driver.CenterOf(*b));
    EXPECT_EQ(z.StatoFinestra(), 2);
    EXPECT_EQ((RettangoloTwips{f->Left(), f->Top(), f->Width(), f->Height()}),
              (RettangoloTwips{0, 600, 15360, 10920}));
    EXPECT_EQ(b->NumPulsanteInBitmapDaDestra(), 3);
    EXPECT_EQ(b->ToolTip(), "Ripristina finestra");
    EXPECT_FALSE(z.LblAngoloBordo().Enabled()) << "no border drag while maximised";
    driver.Click(driver.CenterOf(*b));
    EXPECT_EQ(z.StatoFinestra(), 0);
    EXPECT_EQ((RettangoloTwips{f->Left(), f->Top(), f->Width(), f->Height()}),
              (RettangoloTwips{3000, 1500, 6000, 4500}));
    EXPECT_EQ(b->NumPulsanteInBitmapDaDestra(), 4);
    EXPECT_EQ(b->ToolTip(), "Ingrandisci finestra");
    EXPECT_TRUE(z.LblAngoloBordo().Enabled());
}

TEST_F(FinestreTest, DoubleClickOnTheTitleMaximisesAndRestores) {
    auto f = Nuova();
    Apri(*f, 19, 1);
    FinestraZEL2001& z = f->Cornice();
    const gfx::Rect bar = z.PicBarraFinestra().ScreenRect();
    driver.DoubleClick({bar.left + 4, bar.top + 4});
    EXPECT_EQ(z.StatoFinestra(), 2);
    // Enough time passes for the next clicks to count as a new double-click rather than a
    // continuation of the first. The bar is measured again because maximising has moved it.
    driver.AdvanceClock(1000);
    const gfx::Rect bar2 = z.PicBarraFinestra().ScreenRect();
    driver.DoubleClick({bar2.left + 4, bar2.top + 4});
    EXPECT_EQ(z.StatoFinestra(), 0);
    EXPECT_EQ((RettangoloTwips{f->Left(), f->Top(), f->Width(), f->Height()}),
              (RettangoloTwips{2880, 2160, 9600, 7200}));
}

TEST_F(FinestreTest, MediaFullScreenButtonTooltipsAfterMaximiseAndNormalise) {
    auto f = Nuova();
    Apri(*f, 7, 21);
    MassimizzaFinestra(*f, 7, 21);
    EXPECT_EQ(f->Cornice().ToolbarPrincipale().Pulsante(8)->ToolTip(), "Ripristina finestra");
    NormalizzaFinestra(*f, 7, 21);
    // The tooltip does not go back to "Mostra a tutto schermo", which this button has after
    // opening. Once the window has been maximised, the general wording of the maximise button
    // remains.
    EXPECT_EQ(f->Cornice().ToolbarPrincipale().Pulsante(8)->ToolTip(), "Ingrandisci finestra");
}

TEST_F(FinestreTest, TypesWithoutMaximiseRuleAreLeftAlone) {
    auto f = Nuova();
    Apri(*f, 23, 1);
    // Type 23 opens maximised, so it is first set back to normal; otherwise an unwanted maximise
    // would leave the state at 2 and go unnoticed. The rectangle is read after this step for the
    // same reason.
    f->Cornice().SetStatoFinestra(0);
    const RettangoloTwips prima{f->Left(), f->Top(), f->Width(), f->Height()};
    MassimizzaFinestra(*f, 23, 1);
    EXPECT_EQ(f->Cornice().StatoFinestra(), 0);
    EXPECT_EQ((RettangoloTwips{f->Left(), f->Top(), f->Width(), f->Height()}), prima);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(FinestreTest, ClosingAMaximisedArticleHidesItAndRemembersItsNormalRectangle) {
    auto f = Nuova();
    auto media = Nuova("Media");
    auto struttura = Nuova("Struttura");
    Apri(*media, 7, 7);
    Apri(*struttura, 5, 5);
    Apri(*f, 2, 2, true, 3000, 1500, 6000, 4500);
    MassimizzaFinestra(*f, 2, 2);
    // Closing an article only hides it, together with the open media and structure windows, so the
    // form remains loaded. The position kept is the one from before maximising, 3000, 1500 with
    // height 4500 and width 6000, not the full-screen one.
    driver.Click(driver.CenterOf(*f->Cornice().ToolbarPrincipale().Pulsante(4)));
    EXPECT_TRUE(IsFinestraLoaded(f.get()));
    EXPECT_FALSE(f->Visible());
    EXPECT_FALSE(media->Visible());
    EXPECT_FALSE(struttura->Visible());
    EXPECT_EQ(media->media->chiamate["SpegniMediaAttivoSulCD"], 1);
    EXPECT_TRUE(media->media->chiudi_file) << "the article stops the medium as its control does unasked";
    EXPECT_EQ(gPosizioneFinestraLemma, (PosizioneFinestra{3000, 1500, 4500, 6000}));
}

TEST_F(FinestreTest, ClosingWindowsByTheirOwnCloseButton) {
    struct Caso {
        std::int32_t tipo, sottotipo, indice;
    };
    // Every window closes by the button its toolbar shows as "Chiudi".
    const Caso casi[] = {{10, 1, 5}, {11, 1, 9}, {12, 1, 7}, {19, 1, 2}, {20, 1, 2}, {21, 1, 2}, {22, 1, 2},
                         {23, 1, 1}, {24, 1, 1}, {25, 10, 1}, {29, 1, 1}, {32, 1, 1}};
    for (const Caso& c : casi) {
        auto f = Nuova("F" + std::to_string(c.tipo));
        Apri(*f, c.tipo, c.sottotipo);
        // This ties the index to the toolbar as it really is. If a button is added in front of
        // "Chiudi", the test stops here instead of pressing a different button and failing later
        // for a less clear reason.
        ASSERT_EQ(f->Cornice().ToolbarPrincipale().Pulsante(c.indice)->ToolTip(), "Chiudi") << c.tipo;
        EXPECT_TRUE(
            static_cast<bool>(PremutoPulsanteInFinestra(*f, c.tipo, c.sottotipo, static_cast<std::int16_t>(c.indice))));
        EXPECT_FALSE(f->Cornice().Enabled()) << c.tipo << ": the frame is disabled at once";
        // Closing has two steps: the handler disables the frame and queues the form, and the timer
        // unloads it later. Code that runs right after the handler can't assume the form is
        // already gone; 20 ms is enough for one tick of 10 ms.
        driver.AdvanceClock(20);  // the deferred unload queue drains on a 10 ms timer
        EXPECT_FALSE(IsFinestraLoaded(f.get())) << c.tipo << ": unloaded after the event";
    }
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(FinestreTest, AtlasTextCloseQueuesItsBackgroundWindow) {
    auto sfondo = std::make_shared<FrmContenuto>("FrmSfondoAtlanti");
    Apri(*sfondo, 13, 1);
    // The strip is added after the background window is opened and before the atlas text, whose
    // placing depends on it. Button 4 of the text window is "Chiudi", and pressing it takes the
    // background window down as well.
    sfondo->Add<forms::PictureBox>("PicBarraAltaPerAntologie")->Move(0, 0, 15360, 900);
    auto f = Nuova();
    Apri(*f, 14, 15);
    EXPECT_TRUE(static_cast<bool>(PremutoPulsanteInFinestra(*f, 14, 15, 4)));
    driver.AdvanceClock(20);
    EXPECT_FALSE(IsFinestraLoaded(sfondo.get()));
}

TEST_F(FinestreTest, StructureCloseReleasesTheLinkedButtonOnlyWhenPressed) {
    auto f = Nuova();
    Apri(*f, 5, 5);
    auto pulsante = FrmPrincipale::Instance().Add<controls::PulsanteZel2001>("Collegato");
    f->pulsante_collegato = pulsante;
    // State 2 is pressed, and closing the structure releases it to 0. State 1, set in the second
    // half, must survive the close. The form can simply be opened again in between because closing
    // has only hidden it.
    pulsante->Setstato(2);
    EXPECT_TRUE(static_cast<bool>(PremutoPulsanteInFinestra(*f, 5, 5, 2)));
    EXPECT_FALSE(f->Visible());
    EXPECT_EQ(pulsante->stato(), 0);
    Apri(*f, 5, 5);
    pulsante->Setstato(1);
    EXPECT_TRUE(static_cast<bool>(PremutoPulsanteInFinestra(*f, 5, 5, 2)));
    EXPECT_EQ(pulsante->stato(), 1);
}

TEST_F(FinestreTest, WindowTypeToEnvironment) {
    EXPECT_EQ(DaTipoFinestraATipoAmbiente(2), 1);
    EXPECT_EQ(DaTipoFinestraATipoAmbiente(14), -99);
    EXPECT_EQ(DaTipoFinestraATipoAmbiente(25), 22);
    // Checking here shows that -99 for type 14 is a regular silent result. An unhandled type such
    // as 12 returns 0 instead and also tells the user, so the two must not be treated alike.
    EXPECT_TRUE(user.showings.empty());
    EXPECT_EQ(DaTipoFinestraATipoAmbiente(12), 0);
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(user.showings[0].richiesta.messaggio, "Tipo Finestra 12 non ancora gestito");
}

// ---- Services -------------------------------------------------------------------------

TEST_F(FinestreTest, LoadedTestNeverLoads) {
    auto f = Nuova();
    EXPECT_FALSE(IsFinestraLoaded(f.get()));
    // In the form model a query can itself load a form, so the state is checked again after
    // asking. The helper must leave an unloaded form unloaded, and it accepts a null pointer as
    // not loaded.
    EXPECT_FALSE(f->IsLoaded());
    f->Load();
    EXPECT_TRUE(IsFinestraLoaded(f.get()));
    f->Unload();
    EXPECT_FALSE(IsFinestraLoaded(f.get()));
    EXPECT_FALSE(IsFinestraLoaded(nullptr));
}

TEST_F(FinestreTest, CentringOnTheScreenAndInAContainer) {
    auto f = Nuova();
    f->Load();
    f->Move(0, 0, 9030, 6030);
    Centrami(*f);
    // Half of the free room on each axis: (15360 - 9030) / 2 = 3165 and (11520 - 6030) / 2 = 2745.
    // The container case uses the same rule with the container's size: (9000 - 3000) / 2 and (3000
    // - 1500) / 2.
    EXPECT_EQ(f->Left(), 3165);
    EXPECT_EQ(f->Top(), 2745);
    auto pic = f->Add<forms::PictureBox>("Contenitore");
    pic->Move(0, 0, 9000, 3000);
    auto figlio = pic->Add<forms::PictureBox>("Figlio");
    figlio->Move(0, 0, 3000, 1500);
    CentraControlInControl(*pic, *figlio);
    EXPECT_EQ(figlio->Left(), 3000);
    EXPECT_EQ(figlio->Top(), 750);
}

TEST_F(FinestreTest, StandardSetUpOfTreesTextsAndMedia) {
    auto f = Nuova();
    f->Load();
    ControlloFinto tlist({"AutoRefresh", "PictureBoxContenentePulsanti", "PictureBoxContenentePulsantiScrollbar",
                          "AltezzaPulsantiInPixel", "LarghezzaPulsantiInPixel", "PosizioneIconaStatoSottomenuChiuso",
                          "PosizioneIconaStatoSottomenuAperto", "PosizioneIconaStatoSottomenuNonEsistente"});
    InizializzaTlistZel2002(tlist, 5);
    EXPECT_EQ(forms::CLng(tlist.valori["AltezzaPulsantiInPixel"]), 17);
    EXPECT_EQ(forms::CLng(tlist.valori["PosizioneIconaStatoSottomenuChiuso"]), 18);
    EXPECT_EQ(forms::CLng(tlist.valori["PosizioneIconaStatoSottomenuNonEsistente"]), 20);
    // The pointers are compared, so the tree must hold the main window's own picture box and not
    // another one with the same content. Trees take PicIconeMedia while texts, further down, take
    // PicPulsantiIconeVarie; swapping the two would show the wrong icons.
    EXPECT_EQ(forms::CObj(tlist.valori["PictureBoxContenentePulsanti"]).get(), FrmPrincipale::Instance().PicIconeMedia().get());
    EXPECT_TRUE(forms::CBool(tlist.valori["AutoRefresh"]));
    EXPECT_EQ(tlist.chiamate["Refresh"], 1);

    InizializzaText(*f->vek_text, false);
    EXPECT_EQ(forms::CObj(f->vek_text->valori["PictureBoxContenentePulsanti"]).get(),
              FrmPrincipale::Instance().PicPulsantiIconeVarie().get());
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(FinestreTest, FocusFailuresAreIgnored) {
    auto f = Nuova();
    f->Load();
    // A disabled control can't take the focus, and no structure window is open for the second
    // call. Both must end without a message, since the focus is only a convenience for the caller.
    f->testo->SetEnabled(false);
    SettaIlFocus(*f->testo);
    SettaIlFocusSullaStruttura(6);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(FinestreTest, TooltipUnderThePointerKeptOnTheScreen) {
    driver.MoveTo({100, 200});
    ASSERT_TRUE(MostraToolTip("  Copia "));
    FrmTooltip& tip = FrmTooltip::Instance();
    ASSERT_TRUE(tip.Visible());
    EXPECT_EQ(tip.Left(), 1500);
    // The tip starts at the pointer's x, 100 * 15 = 1500, and 25 px below its y, which gives 3375.
    EXPECT_EQ(tip.Top(), (200 + 25) * 15);
    const int left = tip.Left();
    driver.MoveTo({300, 300});
    // The earlier text had blanks around it and still counts as the same, so texts are compared
    // without them. The tip stays at 1500 although the pointer at 300 would put it at 4500.
    EXPECT_TRUE(MostraToolTip("Copia")) << "the same text brought up again: the road goes on";
    EXPECT_EQ(tip.Left(), left) << "the same text does not follow the pointer";
    driver.MoveTo({1020, 300});
    ASSERT_TRUE(MostraToolTip("Stampa testo"));
    // A pointer at 1020 px would start the tip at 15300, leaving just 60 twips before the screen's
    // edge. It is moved left until its right side meets 15360.
    EXPECT_EQ(tip.Left() + tip.Width(), 1024 * 15);
    HideToolTip();
    EXPECT_FALSE(tip.Visible());
    // Hiding keeps the form loaded, so the shared instance can be shown again without a new load.
    EXPECT_TRUE(tip.IsLoaded());
}

}  // namespace
}  // namespace vek::test
