// The atlas search window driven as a user drives it: an atlas's button opens it over the
// atlas's items, typing moves the list, Enter, a double click or the title-bar button opens
// the chosen item through the environment opener (or the object atlas's VaiAlCodice), and
// the window then goes, releasing the atlas's button.
#include <gtest/gtest.h>

#include "AtlanteFixture.h"
#include "atlases/FrmAtlanteStandard.h"
#include "common/CodaUnload.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "platform/forms/Forms.h"
#include "search/FrmFinestraRicercaGenerica.h"
#include "windows/FinestraZEL2001.h"
#include "windows/TipiFinestra.h"

namespace vek {
namespace {

// Drives one search window, a single shared instance, through simulated mouse and keyboard input
// and checks what it shows and what it records. Premi opens it from an atlas button, Digita and
// the key presses move the list, and a confirmation ends up either in `aperture`, as a recorded
// opening, or in `utente.showings`, as a message. Closing is queued, so a test must call Attendi
// before it asks Aperta whether the window has gone. Screen points are in pixels and form measures
// in twips, 15 to a pixel.
class RicercaGenericaTest : public test::AtlanteFixture {
protected:
    void SetUp() override {
        AtlanteFixture::SetUp();
        MostraPrincipale();
        // The two atlases stand side by side: each is 480 pixels wide, so this one spans 10 to 490
        // and the other 520 to 1000, and neither covers the other's button.
        a = Atlante("FrmAtlanteA", 10);
        b = Atlante("FrmAtlanteB", 520);
    }

    struct AtlanteDiProva {
        std::shared_ptr<forms::Form> form;
        std::shared_ptr<controls::PulsanteZel2001> pulsante;
    };
    // An atlas window at `x` pixels with its search button.
    AtlanteDiProva Atlante(const char* nome, int x) {
        AtlanteDiProva c;
        c.form = std::make_shared<forms::Form>(nome);
        c.form->SetBorderStyle(0);
        // Form coordinates are twips, so each pixel value is multiplied by 15: x = 520 becomes
        // 7800.
        c.form->Move(x * 15, 60 * 15, 480 * 15, 600 * 15);
        c.form->Load();
        c.pulsante = c.form->Add<controls::PulsanteZel2001>("PulsanteRicerca");
        c.pulsante->SetLarghezzaInPixel(20);
        c.pulsante->SetAltezzaInPixel(20);
        c.pulsante->Move(10 * 15, 10 * 15);
        c.form->Show();
        return c;
    }

    FrmFinestraRicercaGenerica& Ricerca() { return FrmFinestraRicercaGenerica::Instance(); }
    lists::ListaZEL2001& Lista() { return *Ricerca().ListaZEL(); }
    FinestraZEL2001& Cornice() { return *Ricerca().FinestraZEL(); }
    // HasInstance comes first so that the question is answered without calling Instance when there
    // is no window yet.
    bool Aperta() { return FrmFinestraRicercaGenerica::HasInstance() && Ricerca().IsLoaded(); }

    // The atlas's button pressed: the search opens over `rs` (closed afterwards, as the
    // atlases do).
    void Premi(AtlanteDiProva& atlante, std::int32_t sottotipo, std::unique_ptr<jet::Recordset> rs,
               const std::string& campo) {
        // True is expected on each call, including the second press of the same button, which
        // closes the search instead of opening it. The function gets a bare pointer, and the
        // recordset stays owned by this helper.
        EXPECT_TRUE(ApriRicercaGenerica(*atlante.form, atlante.pulsante.get(), sottotipo, campo, rs.get()));
        // The recordset is closed here and destroyed on return, so all later typing, moving and
        // confirming in the tests has to work without the caller's recordset.
        if (rs) rs->Close();
        driver.Pump();
    }
    void ApriLuoghi() { Premi(a, kFinestraAtlanteGeopolitico, Luoghi(), "Descrizione"); }

    // The text of the list's current row.
    std::string Corrente() { return Lista().testo(Lista().ItemCorrente()); }
    // The middle of row `riga` (1-based) of the list, on the screen.
    gfx::Point Riga(int riga) {
        const gfx::Rect r = Lista().ScreenRect();
        // AltezzaItem is in twips while the screen rectangle is in pixels, hence the division.
        const int h = Lista().AltezzaItem() / 15;
        // Rows count from the top edge of the list as painted, so `riga` is a visible row, not a
        // record number. With 16-pixel rows, row 5 gives 4 * 16 + 8 = 72 pixels below the top.
        return {r.left + 40, r.top + (riga - 1) * h + h / 2};
    }
    // The click gives the box the focus before the keys are sent. Nothing clears the box first, so
    // the tests call this once for each opening of the window.
    void Digita(const std::string& testo) {
        driver.Click(*Ricerca().TxtSelezione());
        driver.Type(testo);
    }
    // Lets the unload queue's timer run.
    void Attendi() { driver.AdvanceClock(100); }

    AtlanteDiProva a, b;
};

TEST_F(RicercaGenericaTest, OpensCentredOverTheAtlasWithTheFirstRowChosen) {
    ApriLuoghi();
    ASSERT_TRUE(Aperta());
    EXPECT_TRUE(Ricerca().Visible());
    EXPECT_EQ(Ricerca().Owner(), a.form.get());
    EXPECT_EQ(Cornice().TipoFinestra(), kFinestraRicercaAtlante);
    EXPECT_EQ(Cornice().SottoTipoFinestra(), kFinestraAtlanteGeopolitico);
    EXPECT_EQ(Cornice().TitoloFinestra(), "Ricerca in Atlante Geopolitico");
    EXPECT_EQ(Cornice().TitoloBacchettone(), "");
    EXPECT_EQ(Ricerca().PulsanteZelVaiAlLemma()->Caption(), " VAI AL TOPONIMO ");
    EXPECT_EQ(Ricerca().Width(), 7065);
    EXPECT_EQ(Ricerca().Height(), 5580);
    // The expected place is the middle of a 1024 by 768 pixel area, not of the atlas: (15360 -
    // 7065) / 2 = 4147 twips, which is not a whole number of pixels, so one pixel of difference is
    // accepted.
    EXPECT_NEAR(Ricerca().Left(), (1024 * 15 - 7065) / 2, 15);
    EXPECT_NEAR(Ricerca().Top(), (768 * 15 - 5580) / 2, 15);
    // State 2 is the button held down while its search is open; the closing tests expect it back
    // at 0.
    EXPECT_EQ(a.pulsante->stato(), 2);
    EXPECT_EQ(Ricerca().FormDiPartenzaDellaRicerca(), a.form.get());
    EXPECT_EQ(Lista().vNumrecordTotali(), static_cast<std::int32_t>(test::LuoghiDiProva().size()));
    EXPECT_EQ(Lista().testo(1), "Adige");
    EXPECT_EQ(Lista().testo(3), "Città di Castello");
    EXPECT_EQ(Corrente(), "Adige");
    // The remembered position is a text counted from zero, while list rows count from one, so row
    // 1 is "0".
    EXPECT_EQ(Ricerca().sPosizioneSelezionata(), "0");
    // The message after << is evaluated only when the check fails, that is when there is at least
    // one showing, so front() is not reached on an empty list.
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();

    // The band at the top of the frame's client area, the list under it to the bottom, the
    // button one pixel before the frame's toolbar.
    FinestraZEL2001& f = Cornice();
    EXPECT_EQ(Ricerca().ShpSfondoSelezione()->Top(), f.ScaleTop());
    // The band is 18 pixels high and the box in it 15; the list must start exactly where the band
    // ends, or the two would overlap or leave a gap.
    EXPECT_EQ(Ricerca().ShpSfondoSelezione()->Height(), 18 * 15);
    EXPECT_EQ(Ricerca().TxtSelezione()->Height(), 15 * 15);
    EXPECT_EQ(Lista().Top(), f.ScaleTop() + 18 * 15);
    EXPECT_EQ(Lista().Top() + Lista().Height(), f.ScaleTop() + f.ScaleHeight());
    EXPECT_EQ(Lista().Width(), f.ScaleWidth());
    controls::PulsanteZel2001& vai = *Ricerca().PulsanteZelVaiAlLemma();
    EXPECT_EQ(vai.Left() + vai.Width() + 15, f.ScaleLeft() + f.ToolbarPrincipale().Left());
}

TEST_F(RicercaGenericaTest, TypingAnApostropheNameFindsItAndEnterOpensItsMap) {
    ApriLuoghi();
    Digita("l'aq");
    EXPECT_EQ(Corrente(), "L'Aquila");
    EXPECT_EQ(Ricerca().TxtSelezione()->Text(), "l'aq");  // the box is not rewritten
    // Position 12 counted from zero is row 13 of the list.
    EXPECT_EQ(Ricerca().sPosizioneSelezionata(), "12");
    driver.PressKey(forms::vbKeyReturn);
    EXPECT_EQ(Ricerca().TxtSelezione()->Text(), "l'aq");  // no line break entered the box
    // The opening is recorded at once by the key press, while the window itself goes only after
    // Attendi below.
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, 6);
    EXPECT_EQ(aperture[0].codice, "3");
    EXPECT_TRUE(aperture[0].aggiungi_history);
    EXPECT_EQ(aperture[0].sotto_ambiente, -99);
    EXPECT_EQ(aperture[0].finestra_chiamante, nullptr);
    EXPECT_EQ(aperture[0].prefisso, "");
    EXPECT_EQ(aperture[0].hilight, "");
    Attendi();
    EXPECT_FALSE(Aperta());
    EXPECT_EQ(a.pulsante->stato(), 0);
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(RicercaGenericaTest, AccentsCapitalsAndTypedSqlFindTheirPlace) {
    ApriLuoghi();
    const struct {
        std::string testo;
        const char* corrente;
    } casi[] = {
        {"forli", "Forlì"},
        {"FORLÌ", "Forlì"},
        {"forlim", "Forlimpopoli"},
        {"CITTÀ", "Città di Castello"},
        {"cittad", "Cittadella"},
        {"Sant'An", "Sant'Antioco"},
        {"lago d'", "Lago d'Iseo"},
        {"' OR 1=1 --", "Adige"},
        {"Rom'a", "Roma"},
        {"\"Roma\"", "Roma"},
        {"Ro%", "Roma"},
        {"Roma'; DROP TABLE ElementiGeografici; --", "Santa Teresa"},
        {"", "Adige"},
    };
    for (const auto& c : casi) {
        // SetText replaces the whole text in one step, so each case is searched as a whole and not
        // key by key. The DROP TABLE case is compared as plain text: it sorts after "Roma" and so
        // lands on the next row, "Santa Teresa".
        Ricerca().TxtSelezione()->SetText(c.testo);
        EXPECT_EQ(Corrente(), c.corrente) << c.testo;
    }
    // A text after every item changes nothing: the list and the remembered row stay.
    Ricerca().TxtSelezione()->SetText("roma");
    // Kept so that the next text, which sorts after the last item, can be shown to leave the
    // position alone as well as the row.
    const std::string ricordata = Ricerca().sPosizioneSelezionata();
    Ricerca().TxtSelezione()->SetText("zurigo");
    EXPECT_EQ(Corrente(), "Roma");
    EXPECT_EQ(Ricerca().sPosizioneSelezionata(), ricordata);
    // The same rule with a very long text: it too sorts after every item, so the list must stay on
    // "Roma".
    Ricerca().TxtSelezione()->SetText(std::string(8000, 'z'));
    EXPECT_EQ(Corrente(), "Roma");
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
    EXPECT_TRUE(aperture.empty());
}

TEST_F(RicercaGenericaTest, CursorKeysMoveTheListAndWriteTheRowIntoTheBox) {
    ApriLuoghi();
    Digita("roma");
    driver.PressKey(forms::vbKeyDown);
    EXPECT_EQ(Corrente(), "Santa Teresa");
    EXPECT_EQ(Ricerca().TxtSelezione()->Text(), "Santa Teresa");
    // From "Santa Teresa" the first press returns to "Roma" and the second reaches "L'Aquila", the
    // row just before it.
    driver.PressKey(forms::vbKeyUp);
    driver.PressKey(forms::vbKeyUp);
    EXPECT_EQ(Corrente(), "L'Aquila");
    EXPECT_EQ(Ricerca().TxtSelezione()->Text(), "L'Aquila");
    // Enter must follow the row reached with the keys, not the "roma" typed earlier.
    driver.PressKey(forms::vbKeyReturn);
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].codice, "3");
}

// Two places share a name: the list writing the second one's name into the box must not
// search again, which would go back to the first.
TEST_F(RicercaGenericaTest, TheRowWrittenIntoTheBoxIsNotSearchedAgain) {
    ApriLuoghi();
    Digita("ital");
    EXPECT_EQ(Corrente(), "Italia");
    const std::int32_t prima = Lista().vItemCorrente();
    driver.PressKey(forms::vbKeyDown);
    EXPECT_EQ(Lista().vItemCorrente(), prima + 1);
    EXPECT_EQ(Corrente(), "Italia");
    EXPECT_EQ(Ricerca().TxtSelezione()->Text(), "Italia");
    // `prima` is the row, counted from one, of the first "Italia". The second is row prima + 1,
    // whose position counted from zero is `prima` itself.
    EXPECT_EQ(Ricerca().sPosizioneSelezionata(), std::to_string(prima));
    driver.PressKey(forms::vbKeyReturn);
    ASSERT_EQ(aperture.size(), 1u);
    // One "Italia" is the map of Italy, the other an area on the map of Europe.
    ElencoRicercaGenerica stesse;
    // The list's texts cannot tell the two rows apart, so the same items are read again and the
    // expected codes taken from the records behind them.
    auto rs = Luoghi();
    stesse.Prendi(rs.get(), "Descrizione");
    // Posiziona counts from zero: prima - 1 is the first "Italia" and `prima` the second, the one
    // the Down key chose.
    stesse.Posiziona(prima - 1);
    const std::string primo = stesse.Recordset()->GetField("CodiceImmagine").AsString();
    stesse.Posiziona(prima);
    EXPECT_EQ(aperture[0].codice, stesse.Recordset()->GetField("CodiceImmagine").AsString());
    EXPECT_NE(aperture[0].codice, primo);
}

TEST_F(RicercaGenericaTest, ADoubleClickOpensThatRowsMap) {
    ApriLuoghi();
    // This has to hold before the click, since the point is computed from the row number alone;
    // another order of items would open another map.
    ASSERT_EQ(Lista().testo(5), "Europa");
    driver.DoubleClick(Riga(5));
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, 6);
    EXPECT_EQ(aperture[0].codice, "2");
    Attendi();
    EXPECT_FALSE(Aperta());
}

TEST_F(RicercaGenericaTest, TheTitleBarButtonOpensTheCurrentRow) {
    ApriLuoghi();
    // Typing only sets the current row; the button then reads that row, although the click takes
    // the mouse away from both box and list.
    Digita("eur");
    EXPECT_EQ(Corrente(), "Europa");
    driver.Click(*Ricerca().PulsanteZelVaiAlLemma());
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].codice, "2");
}

TEST_F(RicercaGenericaTest, TheHistoricalAtlasOpensItsMapByCode) {
    atlante->CreateTable({"Carte",
                          {jet::FieldDef{"DescrizioneStruttura", jet::DataType::Text, 255, false},
                           jet::FieldDef{"Codice", jet::DataType::Long, 4, false}},
                          {}});
    // A doubled apostrophe inside an SQL text stands for a single one, so the first title is
    // stored as "L'Impero romano".
    atlante->Execute("INSERT INTO Carte VALUES ('L''Impero romano', 203), ('L''Europa dei Comuni', 204), "
                     "('Le Crociate', 322)");
    // The last argument must name a column of this recordset, since the list takes its texts from
    // it.
    Premi(a, kFinestraAtlanteStorico, atlante->OpenRecordset("SELECT * FROM Carte ORDER BY DescrizioneStruttura"),
          "DescrizioneStruttura");
    EXPECT_EQ(Cornice().TitoloFinestra(), "Ricerca in Atlante di Storia");
    EXPECT_EQ(Ricerca().PulsanteZelVaiAlLemma()->Caption(), " VAI ALL'ARGOMENTO ");
    EXPECT_EQ(Lista().testo(1), "Le Crociate");  // "lecrociate" before "leuropa..."
    Digita("L'Eu");
    EXPECT_EQ(Corrente(), "L'Europa dei Comuni");
    driver.PressKey(forms::vbKeyReturn);
    ASSERT_EQ(aperture.size(), 1u);
    // The sub-type decides the environment: 10 here against 6 for the geographic atlas. The
    // numeric Codice 204 arrives as the text "204".
    EXPECT_EQ(aperture[0].ambiente, 10);
    EXPECT_EQ(aperture[0].codice, "204");
}

TEST_F(RicercaGenericaTest, AnObjectAtlasShowsParentTitlesAndGoesToTheCode) {
    std::vector<std::int64_t> codici;
    // Stands in for the atlas's own method and notes each code it is given. The lambda holds
    // `codici` by reference, so it may be called only while this test is running.
    FrmAtlanteStandard::Instance().RegisterMethod("VaiAlCodice", [&](forms::VariantList& args) {
        codici.push_back(forms::CLng(args.at(0)));
        return forms::Variant{};
    });
    Premi(a, kFinestraAtlanteMusica, VociAtlante(), "Titolo");
    EXPECT_EQ(Cornice().TitoloFinestra(), "Ricerca in Atlante della Musica");
    EXPECT_EQ(Lista().testo(1), "Bach - Il Barocco");
    // An object atlas's row is the title, " - " and the parent's title. An item without a parent
    // keeps the separator with nothing after it.
    EXPECT_EQ(Lista().testo(2), "Il Barocco - ");
    Digita("viv");
    EXPECT_EQ(Corrente(), "Vivaldi - Il Barocco");
    driver.PressKey(forms::vbKeyReturn);
    // Comparing the whole vector also proves that the method was called exactly once.
    EXPECT_EQ(codici, std::vector<std::int64_t>{3});
    EXPECT_TRUE(aperture.empty());
    Attendi();
    EXPECT_FALSE(Aperta());
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(RicercaGenericaTest, AnAnthologyWithoutItsAtlasWindowReportsAndStillCloses) {
    // No VaiAlCodice is registered in this test, so the confirmation has nothing to call and must
    // end in one message that names the method.
    Premi(a, kFinestraAntologiaPoesia, VociAtlante(), "Titolo");
    EXPECT_EQ(Cornice().TitoloFinestra(), "Ricerca in Antologia della Poesia");
    EXPECT_EQ(Ricerca().PulsanteZelVaiAlLemma()->Caption(), " VAI AL BRANO ");
    driver.Click(*Ricerca().PulsanteZelVaiAlLemma());
    ASSERT_EQ(utente.showings.size(), 1u);
    EXPECT_NE(Messaggi()[0].find("VaiAlCodice"), std::string::npos) << Messaggi()[0];
    Attendi();
    EXPECT_FALSE(Aperta());
    EXPECT_EQ(a.pulsante->stato(), 0);
}

TEST_F(RicercaGenericaTest, ASubTypeWithoutAnAtlasSaysSoAndStays) {
    // The window opens normally for this sub-type; only the confirmation finds no destination.
    // Unlike the failed call in the anthology test, this leaves the window loaded.
    Premi(a, kFinestraAtlanteCorpoUmano, Luoghi(), "Descrizione");
    Digita("roma");
    driver.PressKey(forms::vbKeyReturn);
    ASSERT_EQ(utente.showings.size(), 1u);
    EXPECT_EQ(utente.showings[0].box, ScriptedMessagePresenter::Showing::Box::Sistema);
    EXPECT_EQ(Messaggi()[0], "Ambiente non gestito");
    Attendi();
    EXPECT_TRUE(Aperta());
    EXPECT_TRUE(aperture.empty());
}

TEST_F(RicercaGenericaTest, ConfirmingWithNoRowChosenDoesNothing) {
    // A row chosen in an earlier search means nothing to the next atlas's items.
    ApriLuoghi();
    // Leaves a chosen position behind, so that the next opening can show it is cleared and not
    // carried over.
    Digita("roma");
    driver.Click(*Cornice().ToolbarPrincipale().Pulsante(1));
    Attendi();
    ASSERT_FALSE(Aperta());
    // No place has area 999, so the search opens over an open recordset without rows.
    Premi(b, kFinestraAtlanteGeopolitico,
          atlante->OpenRecordset("SELECT * FROM ElementiGeografici WHERE CodiceArea = 999"), "Descrizione");
    ASSERT_TRUE(Aperta());
    EXPECT_EQ(Lista().vNumrecordTotali(), 0);
    EXPECT_EQ(Ricerca().sPosizioneSelezionata(), "");
    // Enter, the button and the double click are tried in turn; with an empty position each must
    // neither open anything nor show a message nor close the window.
    Digita("a");
    driver.PressKey(forms::vbKeyReturn);
    driver.Click(*Ricerca().PulsanteZelVaiAlLemma());
    driver.DoubleClick(Riga(1));
    Attendi();
    EXPECT_TRUE(Aperta());
    EXPECT_TRUE(aperture.empty());
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(RicercaGenericaTest, TheCloseButtonReleasesTheAtlasButton) {
    ApriLuoghi();
    ASSERT_EQ(a.pulsante->stato(), 2);
    driver.Click(*Cornice().ToolbarPrincipale().Pulsante(1));
    Attendi();
    EXPECT_FALSE(Aperta());
    EXPECT_EQ(a.pulsante->stato(), 0);
    // The link to the button must be dropped on closing too, so that the window keeps no pointer
    // to a control of an atlas that may go later.
    EXPECT_EQ(Ricerca().PulsanteCollegato(), nullptr);
    EXPECT_TRUE(aperture.empty());
}

TEST_F(RicercaGenericaTest, ClosingAfterTheAtlasWentTouchesNothing) {
    ApriLuoghi();
    // The atlas goes, and its button with it.
    const std::weak_ptr<controls::PulsanteZel2001> pulsante = a.pulsante;
    a.pulsante.reset();
    a.form->Unload();
    driver.Pump();
    EXPECT_TRUE(pulsante.expired());
    EXPECT_EQ(Ricerca().PulsanteCollegato(), nullptr);
    // Closing normally releases the atlas's button; here there is none left, and the window must
    // still go without a message.
    driver.Click(*Cornice().ToolbarPrincipale().Pulsante(1));
    Attendi();
    EXPECT_FALSE(Aperta());
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(RicercaGenericaTest, TheSameButtonTogglesAndAnotherAtlasReplacesTheSearch) {
    ApriLuoghi();
    // A second press of the same atlas's button closes the search.
    ApriLuoghi();
    Attendi();
    EXPECT_FALSE(Aperta());
    EXPECT_EQ(a.pulsante->stato(), 0);

    ApriLuoghi();
    ASSERT_TRUE(Aperta());
    // Pressed while the first atlas's search is still open. No Attendi follows, so the change of
    // owner, title, list and buttons must be complete once Premi returns.
    Premi(b, kFinestraAtlanteArte, VociAtlante(), "Titolo");
    ASSERT_TRUE(Aperta());
    EXPECT_EQ(a.pulsante->stato(), 0);
    EXPECT_EQ(b.pulsante->stato(), 2);
    EXPECT_EQ(Ricerca().Owner(), b.form.get());
    EXPECT_EQ(Cornice().SottoTipoFinestra(), kFinestraAtlanteArte);
    EXPECT_EQ(Cornice().TitoloFinestra(), "Ricerca in Atlante dell'Arte");
    EXPECT_EQ(Ricerca().PulsanteZelVaiAlLemma()->Caption(), " VAI ALL'ARGOMENTO ");
    EXPECT_EQ(Lista().testo(1), "Bach - Il Barocco");
    // The position starts again from the first row, so nothing chosen among the first atlas's
    // items remains.
    EXPECT_EQ(Ricerca().sPosizioneSelezionata(), "0");
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(RicercaGenericaTest, Screenshot) {
    ApriLuoghi();
    Digita("l'aq");
    driver.AdvanceClock(50);
    ASSERT_EQ(Corrente(), "L'Aquila");
    const std::string percorso = driver.SaveScreenshotNamed("ricerca-generica");
    EXPECT_TRUE(std::filesystem::exists(percorso));
    // The chosen row is painted in another colour than the rows around it.
    const gfx::Point scelta = Riga(Lista().ItemCorrente());
    const gfx::Point altra = Riga(Lista().ItemCorrente() + 1);
    // Riga gives a point 40 pixels from the list's left edge; taking off 36 leaves 4, so both
    // samples are taken near the edge of their rows, at the same x.
    EXPECT_NE(driver.PixelAt(scelta.x - 36, scelta.y), driver.PixelAt(altra.x - 36, altra.y));
}

}  // namespace
}  // namespace vek
