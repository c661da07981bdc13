// The media libraries window on a private copy of the sample edition, driven like a
// reader: each library in its order (paintings with their painters), the row the menu
// opens on with its medium, rows without a medium, an author or a work, an empty library,
// the title-band buttons, the drag bar, previous and next moving the list, closing with a
// medium playing, and a screenshot.
#include <gtest/gtest.h>

#include <filesystem>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SessioneCampione.h"
#include "FakeSoundPlayer.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "media/MediaZEL2001.h"
#include "media/SonoroZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/FrmMediateche.h"
#include "platform/forms/Application.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PictureBox.h"
#include "shell/ModAmbienti.h"
#include "support/ProgramFixture.h"
#include "windows/ControlliDurantePresa.h"
#include "windows/FinestraZEL2001.h"
#include "windows/SplitterZEL2001.h"

namespace vek::test {
namespace {

// The expected rows in the order the list must show them; the comparison is exact, so order and
// spelling both count. "L'occhio" stands after "Les" and before "Nave": the apostrophe does not
// count in the sorting, whereas a plain byte comparison would put it ahead of "La zattera".
const std::vector<std::string> kPittura = {
    "Aspen Winter Jazz",
    "Autoritratto con cappello",
    "Cattedrale di Salisbury",
    "Il cenacolo - Leonardo da Vinci",
    "La zattera della Medusa",
    "Le déjeuner sur l'herbe",
    "Les démoiselles d'Avignon",
    "L'occhio come un pallone bizzarro",
    "Nave nave moe",
    "Ritratto del doge",
    "Ritratto di dama con ermellino - Leonardo da Vinci",
    "Ritratto di giovane donna - Leonardo da Vinci",
    "Ritratto di un cavaliere - Leonardo da Vinci",
    "Ritratto di un condottiero - Giulio Cesare",
    "Ritratto di un musicista - Michelangelo Buonarroti",
    "Ritratto di un poeta - Dante Alighieri",
    "Ritratto di un umanista",
};
// Several tests lean on this order as well as on the titles: the menu's code "123" opens on the
// second row, and the arrow keys and the previous and next buttons step through the neighbours
// listed here.
const std::vector<std::string> kVisite = {
    "Visita: il teatro greco di Siracusa", "Visita: le terme di Caracalla", "Visita: un anfiteatro romano",
    "Visita: un castello medievale",       "Visita: un nuraghe",            "Visita: un palazzo comunale",
};

// Each test gets a freshly started program on its own copy of the sample. Tests open a library
// with Apri, act through the driver on the real controls, and mostly end by checking that no
// message was shown to the user.
class FrmMediatecheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the start-up, so that whatever asks for a sound engine gets the one fake held
        // here, which tests can then question. The function captures the fixture, so TearDown has
        // to clear it before the fixture goes.
        ImpostaCreatoreMotoreSonoro([this] { return sonoro; });
        copia = PreparaCopiaCampione(programma.env, utente);
        AvviaFinoAllaPrincipale(utente, driver);
    }
    // Windows are unloaded while the fake engine's creator is still set; the creator goes last.
    // These hooks are global and would otherwise carry over into the next test, the sound one
    // pointing to a destroyed fixture.
    void TearDown() override {
        SetApertoreAmbienti({});
        ScaricaFinestre();
        RipristinaProgramma();
        ImpostaCreatoreMotoreSonoro({});
    }

    // Opens a library as the menus do, and lets its first activation run.
    FrmMediateche& Apri(std::int32_t tipo, const std::string& codice, const std::string& prefisso = "") {
        // A non-fatal check, since an ASSERT cannot be used in a function that returns a value.
        // The window is returned even when the opening fails, which is why callers that go on to
        // read it assert IsLoaded first.
        EXPECT_EQ(AMBIENTE_ApriAmbiente(tipo, codice, true, -99, nullptr, "", prefisso, ""), EsitoApertura::Aperto);
        driver.Pump();
        return FrmMediateche::Instance();
    }
    // Unloads every window and starts the program up to its main window again, so that the next
    // turn of a loop opens its library from a fresh state and not from what the previous case left
    // selected.
    void Chiudi() {
        ScaricaFinestre();
        driver.Pump();
        AvviaFinoAllaPrincipale(utente, driver);
    }
    // Rows are numbered from 1 in the list, so the loop runs to NumItem inclusive while the
    // resulting vector starts at 0.
    static std::vector<std::string> Righe(lists::ListaZEL2001& l) {
        std::vector<std::string> out;
        for (int i = 1; i <= l.NumItem(); ++i) out.push_back(l.testo(i));
        return out;
    }
    // The rows shown pressed.
    static std::vector<int> Selezionate(lists::ListaZEL2001& l) {
        // State 2 is the pressed one. Returning all such rows, and not just the first, lets a
        // comparison with a one-element vector prove that the previous row was released as well.
        std::vector<int> out;
        for (int i = 1; i <= l.NumItem(); ++i) {
            if (l.StatoItem(i) == 2) out.push_back(i);
        }
        return out;
    }
    // The first row with exactly this text. A missing title is recorded as a failure and answered
    // with 1, so that callers can go on indexing the list and the test still fails.
    static int Indice(lists::ListaZEL2001& l, const std::string& testo) {
        for (int i = 1; i <= l.NumItem(); ++i) {
            if (l.testo(i) == testo) return i;
        }
        ADD_FAILURE() << "no row " << testo;
        return 1;
    }
    // A click on the row reading `testo` (every row shows, from the first).
    void CliccaRiga(lists::ListaZEL2001& l, const std::string& testo) {
        const int i = Indice(l, testo);
        const gfx::Rect r = l.ScreenRect();
        // Row heights are in twips and screen rectangles in pixels, hence the division. With 15
        // twips to the pixel, a 300-twip row is 20 pixels high, and row 3 is clicked 2 * 20 + 10 =
        // 50 pixels below the list's top, in its middle.
        const int altezza = l.AltezzaItem() / forms::Application::Get().TwipsPerPixel();
        driver.Click({r.left + 40, r.top + (i - 1) * altezza + altezza / 2});
        driver.AdvanceClock(1000);  // the next click is no double click
    }
    // A button on the docked media window's toolbar, by number: 2 is previous, 3 is next, 8
    // switches full screen. Call it only while the library is loaded, because the media window's
    // pointer is null after the unload.
    static controls::PulsanteZel2001& PulsanteMedia(FrmMediateche& f, int indice) {
        return *f.FinestraMediaIncorporata()->FinestraZEL()->ToolbarPrincipale().Pulsante(indice);
    }
    // The texts shown so far, used as the explanation of a failed check. GoogleTest evaluates what
    // is streamed into an expectation only when it fails, so front() is not called on the empty
    // list of a passing run.
    std::vector<std::string> Messaggi() const { return utente.Testi(); }

    TestProgram programma;
    testsupport::HeadlessDriver driver;
    UtenteCheIgnoraFileMancanti utente;
    sample::SampleCopy copia;
    std::vector<RichiestaAmbiente> aperture;
    // Shared with the program through the creator set in SetUp: a test that registers a file's
    // length here, or asks whether a sound is playing, talks to the very engine the media control
    // uses.
    std::shared_ptr<testsupport::FakeSoundPlayer> sonoro = std::make_shared<testsupport::FakeSoundPlayer>();
};

TEST_F(FrmMediatecheTest, EachLibraryListsItsItemsInTitleOrder) {
    // The four readings show the apostrophe rule too: "un'aria" comes last, after "una poesia", as
    // if it were written "unaria".
    const struct {
        std::int32_t tipo;
        const char* codice;
        std::vector<std::string> righe;
    } casi[] = {
        {43, "1", kPittura},
        {44, "123", kVisite},
        {42, "149",
         {"Lettura: un segnale radio", "Lettura: una canzone popolare", "Lettura: una poesia dei Canti",
          "Lettura: un'aria d'opera"}},
    };
    for (const auto& c : casi) {
        FrmMediateche& f = Apri(c.tipo, c.codice);
        ASSERT_TRUE(f.IsLoaded()) << c.tipo;
        EXPECT_EQ(Righe(*f.ListaZEL()), c.righe) << c.tipo;
        Chiudi();
    }
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

// Runs through every library type and through codes that match no row. The code passed by the menu
// decides the selected row, and the selection in turn decides the medium and which title-band
// buttons show.
TEST_F(FrmMediatecheTest, TheMenusRowOpensSelectedWithItsMediumInTheDockedMediaWindow) {
    const struct {
        std::int32_t tipo;
        const char* codice;
        const char* titolo;  // "" = the list opens with no selection
        const char* media;
        bool autore, opera;
        std::int32_t tipo_finestra;
        const char* titolo_cornice;
    } casi[] = {
        {42, "149", "Lettura: una poesia dei Canti", "10107", true, false, 29, "Audioteca Letteraria"},
        {43, "1", "Il cenacolo - Leonardo da Vinci", "20203", true, true, 30, "Capolavori della Pittura"},
        {44, "123", "Visita: le terme di Caracalla", "30301", false, false, 31, "Visite Archeologiche"},
        // The start-up leaves out the map the menu names: no row is selected.
        {45, "154", "", "", false, false, 32, "Atlante Storico - Mappe Dinamiche"},
        {43, "999", "", "", false, false, 30, "Capolavori della Pittura"},
    };
    for (const auto& c : casi) {
        FrmMediateche& f = Apri(c.tipo, c.codice);
        ASSERT_TRUE(f.IsLoaded()) << c.codice;
        EXPECT_TRUE(f.Visible()) << c.codice;
        FinestraZEL2001& cornice = *f.FinestraZEL();
        // In this table the frame's type is the library's type less 13: 42 gives 29 and 45 gives
        // 32. The list's share of the width depends on it.
        EXPECT_EQ(cornice.TipoFinestra(), c.tipo_finestra) << c.codice;
        EXPECT_EQ(cornice.TitoloFinestra(), c.titolo_cornice) << c.codice;
        lists::ListaZEL2001& l = *f.ListaZEL();
        if (*c.titolo) {
            EXPECT_EQ(Selezionate(l), std::vector<int>{Indice(l, c.titolo)}) << c.codice;
        } else {
            // With no match the list must still be filled: having no selection is different from
            // having no rows, and the code of the current medium is then empty.
            EXPECT_TRUE(Selezionate(l).empty()) << c.codice;
            EXPECT_GT(l.NumItem(), 0) << c.codice;
        }
        EXPECT_EQ(f.CodiceMediaCorrente(), c.media) << c.codice;
        EXPECT_EQ(f.PulsanteAutore()->Visible(), c.autore) << c.codice;
        EXPECT_EQ(f.PulsanteOpera()->Visible(), c.opera) << c.codice;
        // The window's own media window, docked and filling its box.
        FrmFinestraMedia* media = f.FinestraMediaIncorporata();
        ASSERT_NE(media, nullptr);
        // The library owns a media window separate from the shared instance, so showing a medium
        // here leaves a media window opened on its own alone.
        EXPECT_NE(media, &FrmFinestraMedia::Instance());
        EXPECT_TRUE(media->IsLoaded());
        EXPECT_TRUE(media->Visible()) << c.codice;
        EXPECT_FALSE(media->IsTopLevel()) << c.codice;
        EXPECT_EQ(media->FinestraZEL()->TipoFinestra(), 7);
        EXPECT_EQ(media->FinestraZEL()->SottoTipoFinestra(), 8);
        const forms::PictureBox& box = *f.PicSfondoMedia();
        EXPECT_EQ(media->ScreenRect(), box.ScreenRect()) << c.codice;
        // The list takes 2/9 of the frame's inner width for the maps, 2/5 for the others.
        const double quota = c.tipo == 45 ? 2.0 / 9.0 : 2.0 / 5.0;
        const std::int32_t px = forms::Application::Get().TwipsPerPixel();
        // One pixel of tolerance leaves room for rounding. For a frame 900 pixels wide inside, the
        // list gets 360 pixels, or 200 for the maps.
        EXPECT_NEAR(l.Width(), cornice.ScaleWidth() * quota, px) << c.codice;
        if (*c.media) {
            // A row finds its medium through its numeric data, a position counted from 1 in the
            // array of codes, and not through its row number. Anything that reorders rows must
            // therefore carry that data along with the title.
            EXPECT_EQ(f.ArrayCodiciMedia()[static_cast<std::size_t>(l.ItemDataNumerico(Indice(l, c.titolo)) - 1)],
                      c.media);
        }
        Chiudi();
    }
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(FrmMediatecheTest, ARowWithoutAMediumShowsNoneAndButtonsFollowEachRow) {
    FrmMediateche& f = Apri(44, "123");
    lists::ListaZEL2001& l = *f.ListaZEL();
    FrmFinestraMedia& media = *f.FinestraMediaIncorporata();
    // The amphitheatre comes up twice, each time after a row with a medium, so the case shows that
    // the old medium is cleared, and the castle and the theatre show that it comes back.
    const struct {
        const char* riga;
        const char* codice;  // "" = no medium: the media window shows none
        bool autore;
    } casi[] = {
        {"Visita: un anfiteatro romano", "", true},
        {"Visita: un castello medievale", "30303", false},
        {"Visita: un anfiteatro romano", "", true},
        {"Visita: il teatro greco di Siracusa", "70707", false},
    };
    for (const auto& c : casi) {
        CliccaRiga(l, c.riga);
        EXPECT_EQ(Selezionate(l), std::vector<int>{Indice(l, c.riga)}) << c.riga;
        EXPECT_EQ(f.CodiceMediaCorrente(), c.codice) << c.riga;
        // Without a medium the docked window itself stays up; only the media control inside it is
        // hidden.
        EXPECT_TRUE(media.Visible()) << c.riga;
        EXPECT_EQ(media.MediaZEL()->Visible(), *c.codice != '\0') << c.riga;
        EXPECT_EQ(f.PulsanteAutore()->Visible(), c.autore) << c.riga;
        EXPECT_FALSE(f.PulsanteOpera()->Visible()) << c.riga;
        if (!*c.codice) {
            EXPECT_FALSE(f.PulsanteLink()->Visible()) << c.riga;
        }
    }
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(FrmMediatecheTest, AuthorAndWorkButtonsShowExactlyForRowsWithTheCode) {
    FrmMediateche& f = Apri(43, "1");
    lists::ListaZEL2001& l = *f.ListaZEL();
    const std::int32_t px = forms::Application::Get().TwipsPerPixel();
    controls::PulsanteZel2001& link = *f.PulsanteLink();
    controls::PulsanteZel2001& autore = *f.PulsanteAutore();
    controls::PulsanteZel2001& opera = *f.PulsanteOpera();
    FinestraZEL2001& cornice = *f.FinestraZEL();
    // Link's place is measured from the title band's toolbar, one pixel to its left. With the
    // frame's inside starting at 4 pixels, the toolbar at 870 and a 40-pixel button, that is 4 +
    // 870 - 40 - 1 = 833.
    EXPECT_EQ(link.Left(), cornice.ScaleLeft() + cornice.ToolbarPrincipale().Left() - link.Width() - px);
    EXPECT_EQ(link.Top(), 7 * px);
    // Designed 55 pixels wide; a caption wider than that widens the button to fit it.
    EXPECT_GE(autore.Width(), 55 * px);
    EXPECT_GE(opera.Width(), 55 * px);
    EXPECT_EQ(autore.Caption(), "  Autore  ");
    EXPECT_EQ(opera.Caption(), "  Opera  ");
    // The last case returns to the first row on purpose: it checks that both buttons reappear, and
    // it leaves selected the row whose author and work are opened further down.
    const struct {
        const char* riga;
        bool autore, opera;
    } casi[] = {
        {"Il cenacolo - Leonardo da Vinci", true, true},
        // The painter is not in the catalogue: the title stands alone, the button shows.
        {"Aspen Winter Jazz", true, false},
        {"Autoritratto con cappello", false, false},
        {"Ritratto di un poeta - Dante Alighieri", true, false},
        {"Il cenacolo - Leonardo da Vinci", true, true},
    };
    for (const auto& c : casi) {
        CliccaRiga(l, c.riga);
        EXPECT_EQ(autore.Visible(), c.autore) << c.riga;
        EXPECT_EQ(opera.Visible(), c.opera) << c.riga;
        // Right to left: toolbar, Link's place, work, author; 1 pixel apart.
        if (c.opera) {
            // Link's place is reserved whether or not Link is showing. With Link at 800 pixels and
            // both buttons 55 wide, the work goes to 800 - 55 - 1 = 744 and the author to 744 - 55
            // - 1 = 688.
            EXPECT_EQ(opera.Left(), link.Left() - opera.Width() - px) << c.riga;
        }
        if (c.autore) {
            // When the work button is hidden the author button moves right into its place, 744 in
            // the same example, so no gap is left.
            const std::int32_t destra = c.opera ? opera.Left() : link.Left();
            EXPECT_EQ(autore.Left(), destra - autore.Width() - px) << c.riga;
            EXPECT_EQ(autore.Top(), link.Top());
        }
    }
    // The buttons open the author's and the work's articles.
    RegistraAperture(aperture);
    // Openings are recorded only from here on, after Apri has used the real opener, so exactly the
    // two clicks below are expected in the list. The pause between them keeps the second from
    // counting as a double click.
    driver.Click(autore);
    driver.AdvanceClock(1000);
    driver.Click(opera);
    driver.Pump();
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(aperture.size(), 2u);
    EXPECT_EQ(aperture[0].ambiente, 1);
    EXPECT_EQ(aperture[0].codice, "301203000000000");
    EXPECT_EQ(aperture[0].prefisso, "L");
    EXPECT_TRUE(aperture[0].aggiungi_history);
    EXPECT_EQ(aperture[0].finestra_chiamante, &f);
    EXPECT_EQ(aperture[1].codice, "301205000000000");
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

// Both prefixes match no item. The one with an apostrophe checks that a quote inside the text does
// not turn the empty result into an error message.
TEST_F(FrmMediatecheTest, AnEmptyLibraryIsAnEmptyListWithoutAReport) {
    for (const char* prefisso : {"NONE", "MA'LE"}) {
        FrmMediateche& f = Apri(42, "1", prefisso);
        ASSERT_TRUE(f.IsLoaded()) << prefisso;
        EXPECT_EQ(f.ListaZEL()->NumItem(), 0) << prefisso;
        // With no rows the array still holds one element, an empty code, so its size is not the
        // number of items.
        EXPECT_EQ(f.ArrayCodiciMedia(), std::vector<std::string>{""}) << prefisso;
        EXPECT_EQ(f.CodiceMediaCorrente(), "") << prefisso;
        EXPECT_FALSE(f.PulsanteLink()->Visible());
        EXPECT_FALSE(f.PulsanteAutore()->Visible());
        EXPECT_FALSE(f.PulsanteOpera()->Visible());
        EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
        Chiudi();
    }
}

TEST_F(FrmMediatecheTest, ADroppedBarIsKeptFromTheEdgesUntilTheNextResize) {
    FrmMediateche& f = Apri(43, "1");
    const std::int32_t px = forms::Application::Get().TwipsPerPixel();
    FinestraZEL2001& cornice = *f.FinestraZEL();
    SplitterZEL2001& s = *f.SplitterZELV();
    lists::ListaZEL2001& l = *f.ListaZEL();
    EXPECT_NEAR(l.Width(), cornice.ScaleWidth() * 2.0 / 5.0, px);
    // The drop gives the bar's far edge, and the bar is 2 pixels wide: dropped at 300 it starts at
    // 298. Dropped at 3 it would start at 1 and is pushed to 100; dropped at the full width it is
    // pulled back to 100 pixels short of it.
    const struct {
        std::int32_t caduta;  // the bar's far edge as dropped
        std::int32_t sinistra;
    } casi[] = {
        {3 * px, 100 * px},
        {300 * px, 300 * px - 2 * px},
        {cornice.ScaleWidth(), cornice.ScaleWidth() - 100 * px},
    };
    for (const auto& c : casi) {
        f.SplitterZELV_EseguitoSpostamento(c.caduta, 0);
        EXPECT_EQ(s.Left(), c.sinistra) << c.caduta;
        // List, bar and media box must stay edge to edge after any drop: the list ends where the
        // bar begins and the box starts where the bar ends.
        EXPECT_EQ(l.Left() + l.Width(), s.Left()) << c.caduta;
        EXPECT_EQ(f.PicSfondoMedia()->Left(), s.Left() + s.Width()) << c.caduta;
        // The docked media window follows its box.
        EXPECT_EQ(f.FinestraMediaIncorporata()->ScreenRect(), f.PicSfondoMedia()->ScreenRect()) << c.caduta;
    }
    // A real drag, too far left: the outline stops at the bar's lower limit.
    const gfx::Point da = testsupport::HeadlessDriver::CenterOf(s);
    // The drag is played from the step hook, set before the press: its first call moves the mouse
    // 800 pixels left and its second lets go there. The bar starts from the right-hand limit,
    // where the last case of the loop left it.
    int passo = 0;
    SetPassoTrascinamento([&] {
        ++passo;
        if (passo == 1) driver.MoveTo({da.x - 800, da.y});
        if (passo == 2) driver.Release({da.x - 800, da.y});
    });
    driver.Press(da);
    driver.AdvanceClock(1000);
    // The hook refers to local variables of this test, so it must be removed before they go out of
    // scope.
    SetPassoTrascinamento(nullptr);
    // Only a range is checked: not below the 100-pixel limit, yet left of the 298 reached earlier,
    // which proves that the bar really moved.
    EXPECT_GE(s.Left(), 100 * px);
    EXPECT_LT(s.Left(), 300 * px - 2 * px);
    EXPECT_EQ(l.Left() + l.Width(), s.Left());
    // The next resize lays the list out by its share again.
    f.Move(f.Left(), f.Top(), f.Width() - 60 * px, f.Height());
    driver.Pump();
    // A dropped position is not remembered across a resize; the width is computed from the
    // library's share of the new, narrower frame.
    EXPECT_NEAR(l.Width(), cornice.ScaleWidth() * 2.0 / 5.0, px);
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(FrmMediatecheTest, CursorKeysMoveTheListAndTheMediumFollows) {
    FrmMediateche& f = Apri(44, "123");
    lists::ListaZEL2001& l = *f.ListaZEL();
    // The selection gives the focus back to the list.
    EXPECT_EQ(forms::Application::Get().FocusedControl(), &l);
    // The list opens on row 2, so the keys lead through rows 3, 4, 3, 2 and 1. Button state 0 is
    // enabled and 3 disabled: previous turns to 3 only on reaching the first row.
    const struct {
        int tasto;
        const char* riga;
        const char* codice;
        int precedente, seguente;  // the media window's button states
    } casi[] = {
        {forms::vbKeyDown, "Visita: un anfiteatro romano", "", 0, 0},
        {forms::vbKeyDown, "Visita: un castello medievale", "30303", 0, 0},
        {forms::vbKeyUp, "Visita: un anfiteatro romano", "", 0, 0},
        {forms::vbKeyUp, "Visita: le terme di Caracalla", "30301", 0, 0},
        {forms::vbKeyUp, "Visita: il teatro greco di Siracusa", "70707", 3, 0},
    };
    for (const auto& c : casi) {
        driver.PressKey(c.tasto);
        driver.Pump();
        EXPECT_EQ(Selezionate(l), std::vector<int>{Indice(l, c.riga)}) << c.riga;
        EXPECT_EQ(f.CodiceMediaCorrente(), c.codice) << c.riga;
        // The button states are compared only on rows with a medium; the zeros in the table's
        // other rows are not checked.
        if (*c.codice) {
            EXPECT_EQ(PulsanteMedia(f, 2).stato(), c.precedente) << c.riga;
            EXPECT_EQ(PulsanteMedia(f, 3).stato(), c.seguente) << c.riga;
        }
    }
    // The opposite end: on the last row next is disabled and previous enabled.
    CliccaRiga(l, "Visita: un palazzo comunale");
    EXPECT_EQ(PulsanteMedia(f, 2).stato(), 0);
    EXPECT_EQ(PulsanteMedia(f, 3).stato(), 3);
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(FrmMediatecheTest, TheMediaWindowsPreviousAndNextMoveTheList) {
    FrmMediateche& f = Apri(44, "123");
    lists::ListaZEL2001& l = *f.ListaZEL();
    FrmFinestraMedia& media = *f.FinestraMediaIncorporata();
    // This link is what the media window's previous and next act on: they move the list's
    // selection, and the selection then shows the new row's medium, so list and medium cannot
    // drift apart.
    EXPECT_EQ(media.OggettoListaCollegato(), &l);
    // The Down key in the middle shows that the list still takes the keyboard after a click in the
    // media window. The second click on next at the last row must leave both the row and the
    // medium as they were.
    const struct {
        int pulsante;  // 2 previous, 3 next
        const char* riga;
        const char* codice;
    } casi[] = {
        {3, "Visita: un anfiteatro romano", ""},
        {3, "Visita: un castello medievale", "30303"},
        {0, "Visita: un nuraghe", "40406"},  // the Down key
        {3, "Visita: un palazzo comunale", "30304"},
        {3, "Visita: un palazzo comunale", "30304"},  // disabled at the last row
        {2, "Visita: un nuraghe", "40406"},
    };
    for (const auto& c : casi) {
        if (c.pulsante) {
            driver.Click(PulsanteMedia(f, c.pulsante));
        } else {
            driver.PressKey(forms::vbKeyDown);
        }
        driver.AdvanceClock(1000);
        EXPECT_EQ(Selezionate(l), std::vector<int>{Indice(l, c.riga)}) << c.riga;
        EXPECT_EQ(f.CodiceMediaCorrente(), c.codice) << c.riga;
        EXPECT_TRUE(media.Visible()) << c.riga;
        EXPECT_EQ(media.MediaZEL()->Visible(), *c.codice != '\0') << c.riga;
    }
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(FrmMediatecheTest, TheMediaWindowGoesFullScreenAndComesBackDocked) {
    FrmMediateche& f = Apri(43, "1");
    FrmFinestraMedia& media = *f.FinestraMediaIncorporata();
    ASSERT_FALSE(media.IsTopLevel());
    driver.Click(PulsanteMedia(f, 8));
    driver.Pump();
    EXPECT_TRUE(media.IsTopLevel());
    EXPECT_TRUE(media.Visible());
    // Kept to compare with after the library is resized, since only a docked media window may
    // follow its box.
    const gfx::Rect fuori = media.ScreenRect();
    EXPECT_GT(fuori.Width(), f.PicSfondoMedia()->ScreenRect().Width());
    // The libraries window laid out anew leaves the full-screen window where it is.
    const std::int32_t px = forms::Application::Get().TwipsPerPixel();
    f.Move(f.Left(), f.Top(), f.Width() - 40 * px, f.Height());
    driver.Pump();
    EXPECT_EQ(media.ScreenRect(), fuori);
    driver.Click(PulsanteMedia(f, 8));
    driver.Pump();
    EXPECT_FALSE(media.IsTopLevel());
    // Only the corner is compared on docking again; the whole rectangle is checked after the next
    // resize.
    EXPECT_EQ(media.ScreenRect().left, f.PicSfondoMedia()->ScreenRect().left);
    EXPECT_EQ(media.ScreenRect().top, f.PicSfondoMedia()->ScreenRect().top);
    // Docked again, it follows its box.
    f.Move(f.Left(), f.Top(), f.Width() + 40 * px, f.Height());
    driver.Pump();
    EXPECT_EQ(media.ScreenRect(), f.PicSfondoMedia()->ScreenRect());
    // Selections go on showing their media in it.
    CliccaRiga(*f.ListaZEL(), "Nave nave moe");
    EXPECT_EQ(f.CodiceMediaCorrente(), "20206");
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

// A task posted again at each pass of the loop that unloads the library at pass `k`, as a
// close the user makes while a road runs: the road then ends, touching nothing the library
// held (its media window, reset by the unload, included).
struct ScaricaAlPasso {
    int k = 0;
    int passi = 0;
};
// Each run counts one pass and posts itself anew, so it takes one step per pass. With k = 2 the
// first run only counts and the second unloads. The task shares ownership of the counter, which
// therefore lives on even if the caller has let go of it.
void Posta(const std::shared_ptr<ScaricaAlPasso>& s) {
    forms::Application::Get().Post([s] {
        if (++s->passi == s->k) {
            // The turn may come before the library has been loaded, as when it is still opening;
            // there is nothing to unload then.
            if (FrmMediateche::Instance().IsLoaded()) FrmMediateche::Instance().Unload();
            return;
        }
        if (s->passi < s->k) Posta(s);
    });
}

TEST_F(FrmMediatecheTest, ARowsRoadEndsWhenThePassesUnloadTheLibrary) {
    const struct {
        const char* riga;
        const char* prima;  // the row shown before (its medium is the one stopped)
    } casi[] = {
        {"Visita: un castello medievale", "Visita: il teatro greco di Siracusa"},  // a medium shown
        {"Visita: un anfiteatro romano", "Visita: un castello medievale"},         // none: the medium stops
    };
    for (const auto& c : casi) {
        // Three values of k place the unload at successive points of the row's handling. The task
        // is posted after the earlier row has been clicked, so the counting starts with the click
        // under test.
        for (int k = 1; k <= 3; ++k) {
            FrmMediateche& f = Apri(44, "123");
            CliccaRiga(*f.ListaZEL(), c.prima);
            auto s = std::make_shared<ScaricaAlPasso>();
            s->k = k;
            Posta(s);
            CliccaRiga(*f.ListaZEL(), c.riga);
            driver.Pump();
            // The reference can still be asked after the unload: the window object remains and
            // only its loaded state is gone.
            EXPECT_FALSE(f.IsLoaded()) << c.riga << " at pass " << k;
            EXPECT_TRUE(utente.showings.empty()) << c.riga << " at pass " << k << ": " << Messaggi().front();
            Chiudi();
        }
    }
    // The library opens again as ever.
    FrmMediateche& f = Apri(44, "123");
    EXPECT_EQ(Righe(*f.ListaZEL()).size(), kVisite.size());
}

TEST_F(FrmMediatecheTest, TheOpeningEndsWhenItsPassesUnloadTheLibrary) {
    // Calls the opener directly because Apri expects success. If the opening takes fewer than k
    // passes, the unload falls in the Pump below, and the answer must then still be Aperto; so the
    // result is compared with the state at that moment, before pumping.
    for (int k = 1; k <= 3; ++k) {
        auto s = std::make_shared<ScaricaAlPasso>();
        s->k = k;
        Posta(s);
        // The opening answers that its caller may go on exactly when the library is still there.
        const EsitoApertura esito = AMBIENTE_ApriAmbiente(44, "123", true, -99, nullptr, "", "", "");
        EXPECT_EQ(esito, FrmMediateche::Instance().IsLoaded() ? EsitoApertura::Aperto : EsitoApertura::Interrotto)
            << "at pass " << k;
        driver.Pump();
        EXPECT_TRUE(utente.showings.empty()) << "at pass " << k << ": " << Messaggi().front();
        Chiudi();
    }
    FrmMediateche& f = Apri(44, "123");
    EXPECT_EQ(Righe(*f.ListaZEL()).size(), kVisite.size());
}

TEST_F(FrmMediatecheTest, ClosingStopsTheMediumAndUnloadsBothWindows) {
    // The sample's sounds, which the libraries show, play in the fake engine.
    for (const auto& e : std::filesystem::directory_iterator(copia.root / "CdImages" / "CD9" / "Dati" / "Media" / "Audio")) {
        sonoro->frames_by_file[e.path().string()] = 1000;
    }
    FrmMediateche& f = Apri(42, "149");
    // Holding a share of the docked window keeps the object alive after the library drops it, so
    // its loaded state can be read at the end.
    std::shared_ptr<FrmFinestraMedia> media =
        std::static_pointer_cast<FrmFinestraMedia>(f.FinestraMediaIncorporata()->shared_from_this());
    MediaZEL2001& m = *media->MediaZEL();
    // A reading playing in the media control.
    const std::string file = (programma.env.Root() / "lettura.mp3").string();
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the control is given its name. Its content hardly matters, as the fake engine goes by
    // the registered length.
    std::ofstream(file, std::ios::binary) << "ID3";
    sonoro->frames_by_file[file] = 1000;
    // Refreshing stays off while the type, file and play mode are set one by one, and is turned on
    // again just before the explicit update that starts the sound.
    m.SetAutoRefresh(false);
    ASSERT_TRUE(m.SetTipoOggetto("3"));
    ASSERT_TRUE(m.SetNomeFile1(file));
    m.SetAutoPlay(true);
    m.SetAutoRefresh(true);
    EXPECT_TRUE(m.Aggiorna());
    ASSERT_TRUE(sonoro->IsPlaying());
    controls::PulsanteZel2001& chiudi = *f.FinestraZEL()->ToolbarPrincipale().Pulsante(1);
    EXPECT_EQ(chiudi.ToolTip(), "Chiudi");
    driver.Click(chiudi);
    // Closing has two stages: the click hides the window and at once stops the sound and releases
    // its file, while the unload follows only after the clock has moved on and the queue has run.
    EXPECT_FALSE(f.Visible());
    EXPECT_FALSE(sonoro->IsPlaying());
    EXPECT_TRUE(sonoro->OpenFile().empty());
    driver.AdvanceClock(200);
    driver.Pump();
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(media->IsLoaded());
    EXPECT_EQ(f.FinestraMediaIncorporata(), nullptr);
    // Opened again, the list is built anew.
    FrmMediateche& g = Apri(42, "2");
    // Four rows and not eight: the rows of the first opening are gone. The different menu code
    // also selects a different row.
    EXPECT_EQ(g.ListaZEL()->NumItem(), 4);
    EXPECT_EQ(Selezionate(*g.ListaZEL()), std::vector<int>{Indice(*g.ListaZEL(), "Lettura: un'aria d'opera")});
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(FrmMediatecheTest, Screenshot) {
    FrmMediateche& f = Apri(43, "1");
    ASSERT_TRUE(f.PulsanteAutore()->Visible());
    // Time is moved on so that the picture is taken after the opening has settled. Only that an
    // image was saved is checked; its look is not compared.
    driver.AdvanceClock(2000);
    driver.Pump();
    const std::string png = driver.SaveScreenshotNamed("mediateche-capolavori");
    EXPECT_FALSE(png.empty());
    // The media window taken out to full screen over the work area.
    driver.Click(PulsanteMedia(f, 8));
    for (int i = 0; i < 3; ++i) {
        driver.AdvanceClock(1000);
        driver.Pump();
    }
    // Makes sure the second picture really shows the media window out of its box before it is
    // saved.
    ASSERT_TRUE(f.FinestraMediaIncorporata()->IsTopLevel());
    EXPECT_FALSE(driver.SaveScreenshotNamed("mediateche-capolavori-media-sganciata").empty());
}

}  // namespace
}  // namespace vek::test
