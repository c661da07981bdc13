// The advanced filter window on the sample edition: what its load fills and resets, how
// rows and clicks record a choice that only "Applica" applies, "Annulla", hiding through
// the main window, the disc change, and a screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "FiltroFixture.h"
#include "common/ColoriCD.h"
#include "common/FrmAttendere.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/Label.h"
#include "startup/CambioCD.h"

namespace vek::test {
namespace {

using lists::ListaZEL2001;
using lists::TlistZEL2001;

// Helpers that drive the window with real clicks at screen points. Each test calls Avvia itself,
// before anything else, because it creates the driver and starts the program with the disc that
// the test needs.
class FiltroFinestraTest : public FiltroFixture {
protected:
    // A point on row `riga` (from 1, counted from the first row shown) of a list or tree.
    static gfx::Point Riga(const forms::Control& c, std::int32_t altezza_riga, int riga, int x_px = 60) {
        // Row heights are in twips and the driver clicks in pixels. With 15 twips to a pixel, a
        // row of 300 twips is 20 pixels high, and the middle of row 3 lies 2 * 20 + 10 = 50 pixels
        // below the top of the control.
        const int tpp = forms::Application::Get().TwipsPerPixel();
        const gfx::Point o = c.ScreenOrigin();
        const int h = altezza_riga / tpp;
        return {o.x + x_px, o.y + (riga - 1) * h + h / 2};
    }
    // Moves the driver's clock on by a second after the click, so that clicks made one after the
    // other do not fall at the same moment.
    void ClickRiga(ListaZEL2001& lista, int riga) {
        driver->Click(Riga(lista, lista.AltezzaItem(), riga));
        driver->AdvanceClock(1000);
    }
    // Here x_px decides what is hit: near the left edge it is the node icon, which opens a branch,
    // while the default of 60 falls on the text and chooses the row.
    void ClickRiga(TlistZEL2001& tlist, int riga, int x_px = 60) {
        driver->Click(Riga(tlist, tlist.AltezzaItem(), riga, x_px));
        driver->AdvanceClock(1000);
    }
    // The rows of the tree shown, top to bottom, as item texts.
    static std::vector<std::string> TestiMostrati(TlistZEL2001& t) {
        std::vector<std::string> out;
        // Riga(r) gives the item number shown on row r and 0 past the last one, which ends the
        // loop. Items inside closed branches have no row and so do not appear in the result.
        for (std::int32_t r = 1; t.Albero().Riga(r) != 0; ++r) out.push_back(t.testo(t.Albero().Riga(r)));
        return out;
    }
    // Counts the themes by walking the records to the end, as an independent figure to hold
    // against the number of items in the tree.
    static int NumeroTemi() {
        auto rs = gDatabaseSuHD->OpenRecordset(kSqlTemi, jet::RecordsetType::Snapshot);
        int n = 0;
        while (!rs->Eof()) {
            ++n;
            rs->MoveNext();
        }
        return n;
    }
    // A row of TEMI_Livello3 stands for a theme of any level, not just the third. The inner joins
    // leave out rows whose first-level or second-level parent does not exist.
    static constexpr const char* kSqlTemi =
        "SELECT TEMI_Livello3.Livello3 FROM (TEMI_Livello1 INNER JOIN TEMI_Livello2 ON TEMI_Livello1.Livello1 = "
        "TEMI_Livello2.Livello1) INNER JOIN TEMI_Livello3 ON (TEMI_Livello1.Livello1 = TEMI_Livello3.Livello1) AND "
        "(TEMI_Livello2.Livello2 = TEMI_Livello3.Livello2) AND (TEMI_Livello2.Livello1 = TEMI_Livello3.Livello1)";
};

TEST_F(FiltroFinestraTest, LoadFillsTheListsResetsTheFilterAndStaysHidden) {
    Avvia(3);
    FrmRicercaAvanzata2002& f = FrmRicercaAvanzata2002::Instance();
    // Its size is known before it loads, for the search window to place it by.
    EXPECT_EQ(f.Width(), 7590);
    EXPECT_EQ(f.Height(), 5820);
    // Placed before the load, as the search window does; the checks on Left and Top below show
    // that loading leaves the position alone.
    f.Move(3000, 1200);
    f.Load();
    driver->Pump();

    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(f.Left(), 3000);
    EXPECT_EQ(f.Top(), 1200);
    EXPECT_EQ(f.Width(), 7590);
    EXPECT_EQ(f.Height(), 5820);
    ListaZEL2001& tipi = *f.ListaZELTipiMedia();
    ASSERT_EQ(tipi.NumItem(), 18);
    EXPECT_FALSE(tipi.VirtualMode());
    EXPECT_EQ(tipi.testo(1), "Tutti");
    EXPECT_EQ(tipi.testo(4), "Audio");
    EXPECT_EQ(tipi.ItemDataStringa(4), "M3");
    EXPECT_EQ(tipi.testo(13), "Antologia Poesia");
    EXPECT_EQ(tipi.ItemDataStringa(18), "PERC");
    ListaZEL2001& dischi = *f.ListaZELCD();
    ASSERT_EQ(dischi.NumItem(), 2);
    EXPECT_EQ(dischi.testo(2), "CD Corrente");
    EXPECT_EQ(dischi.ItemDataStringa(2), "CORRENTE");

    TlistZEL2001& temi = *f.TlistZEL();
    // One more than the themes, for the "Tutti i Temi" item at the top.
    EXPECT_EQ(temi.NumItem(), 1 + NumeroTemi());
    EXPECT_EQ(temi.testo(1), "Tutti i Temi");
    // The level-1 themes are shown, closed over their sub-themes.
    EXPECT_EQ(TestiMostrati(temi),
              (std::vector<std::string>{"Tutti i Temi", "Letteratura", "Arte", "Storia", "Geografia", "Scienze",
                                        "Natura", "Musica e spettacolo", "Tecnologia"}));
    // Item 2 is "Letteratura": state 2 says that it has sub-themes and is closed.
    EXPECT_EQ(temi.StatoSottolivello(2), 2);
    EXPECT_EQ(temi.ItemDataStringa(2), "010000 - Letteratura@#1");

    // The reset at the end of the load: the first rows current, the index unfiltered.
    EXPECT_EQ(f.FiltroTipo(), "");
    EXPECT_EQ(f.FiltroTema(), "");
    EXPECT_EQ(f.FiltroCD(), "TUTTI");
    // State 2 marks the chosen row of a list; a row that is not chosen has state 0.
    EXPECT_EQ(tipi.StatoItem(1), 2);
    EXPECT_EQ(dischi.StatoItem(1), 2);
    EXPECT_EQ(temi.ItemCorrente(), 1);
    // The load ends by asking the search window to close the filter. The fixture answers by
    // resetting the filter and hiding the window, which is also where the single request checked
    // next comes from.
    EXPECT_EQ(chiusure, std::vector<bool>{false});
    ASSERT_EQ(richieste.size(), 1u);
    EXPECT_EQ(richieste[0].sql, "");
    EXPECT_EQ(richieste[0].indice, "");
    EXPECT_TRUE(Messaggi().empty());
}

TEST_F(FiltroFinestraTest, WithoutThemesTheTreeHoldsOnlyEveryTheme) {
    Avvia(3);
    // Done before the window is first loaded, because the load is what reads the themes. The
    // database is this test's private copy.
    gDatabaseSuHD->Execute("DELETE FROM TEMI_Livello3");
    FrmRicercaAvanzata2002& f = MostraFiltro();
    ASSERT_EQ(f.TlistZEL()->NumItem(), 1);
    EXPECT_EQ(f.TlistZEL()->testo(1), "Tutti i Temi");
    driver->Click(*f.PulsanteZelApplica());
    // The list of requests cannot be empty here: the load has already recorded one.
    EXPECT_EQ(richieste.back().sql, "");
    EXPECT_TRUE(Messaggi().empty());
}

// The theme tables cannot be read: the failure is reported under the filling's name, the
// tree keeps what it had, and the load goes on to the reset.
TEST_F(FiltroFinestraTest, AFailureReadingTheThemesIsReportedAndTheLoadGoesOn) {
    Avvia(3);
    // Closing the database makes the theme query fail. The reset that follows can still be
    // recorded, because its query text is empty and the fixture returns before touching the
    // database.
    gDatabaseSuHD->Close();
    FrmRicercaAvanzata2002& f = FrmRicercaAvanzata2002::Instance();
    f.Load();
    // Exactly one report: neither filling the other lists nor the reset adds another.
    ASSERT_EQ(Messaggi().size(), 1u);
    EXPECT_NE(Messaggi()[0].find("RiempiElencoTemi"), std::string::npos) << Messaggi()[0];
    EXPECT_EQ(f.TlistZEL()->NumItem(), 1);
    // The kinds come from a fixed table in the program, so this list is full even without a
    // database.
    EXPECT_EQ(f.ListaZELTipiMedia()->NumItem(), 18);
    EXPECT_EQ(f.FiltroCD(), "TUTTI");
    EXPECT_EQ(chiusure, std::vector<bool>{false});
    EXPECT_FALSE(f.Visible());
}

TEST_F(FiltroFinestraTest, ThemeNamesAreShownTrimmedUnderTheirParents) {
    Avvia(3);
    FrmRicercaAvanzata2002& f = MostraFiltro();
    TlistZEL2001& temi = *f.TlistZEL();
    const std::int32_t sacra = ItemTema(temi, "020104");
    // ItemTema returns 0 when no item has the code; stopping here keeps the reads below off a row
    // that does not exist.
    ASSERT_GT(sacra, 0);
    EXPECT_EQ(temi.testo(sacra), "Arte sacra");
    EXPECT_EQ(temi.Livello(sacra), 3);
    EXPECT_EQ(temi.ItemDataStringa(sacra), "020104 - Arte - Storia dell'arte - Arte sacra@#4");
    EXPECT_EQ(temi.ItemDataNumerico(sacra), 20104);
    // Open "Arte" and then "Storia dell'arte" by their node icons.
    ClickRiga(temi, 3, 8);
    // "Arte" is on row 3, so its first sub-theme appears on row 4, which is index 3 of the vector.
    EXPECT_EQ(TestiMostrati(temi)[3], "Storia dell'arte");
    // The click falls further right than the one on "Arte", at 18 instead of 8, because the icon
    // of a level-2 item is indented.
    ClickRiga(temi, 4, 18);
    const auto testi = TestiMostrati(temi);
    EXPECT_NE(std::find(testi.begin(), testi.end(), "Arte sacra"), testi.end());
    EXPECT_EQ(f.FiltroTema(), "");  // opening nodes chooses nothing
}

TEST_F(FiltroFinestraTest, ClicksAndKeysRecordTheChoiceWhichOnlyApplicaApplies) {
    Avvia(3);
    FrmRicercaAvanzata2002& f = MostraFiltro();
    // Loading the window has already made a request, so what follows is measured against this
    // count.
    const std::size_t prima = richieste.size();
    ClickRiga(*f.ListaZELTipiMedia(), 2);
    EXPECT_EQ(f.FiltroTipo(), "L");
    // The cursor keys move the choice as a click does.
    driver->PressKey(forms::vbKeyDown);
    // The click left the list with the focus on row 2, so the key moves the choice to row 3, the
    // animations.
    EXPECT_EQ(f.FiltroTipo(), "M5");
    ClickRiga(*f.ListaZELCD(), 2);
    EXPECT_EQ(f.FiltroCD(), "CORRENTE");
    ClickRiga(*f.TlistZEL(), 3);  // "Arte": a parent can be chosen too
    EXPECT_EQ(f.FiltroTema(), "020000 - Arte@#2");
    // Three choices made and still no new request: they are only kept in the window until the
    // button is pressed.
    EXPECT_EQ(richieste.size(), prima);

    driver->Click(*f.PulsanteZelApplica());
    driver->AdvanceClock(1000);
    ASSERT_EQ(richieste.size(), prima + 1);
    const RichiestaRegistrata& r = richieste.back();
    EXPECT_NE(r.sql.find(" (CounterCD3 >0)"), std::string::npos);
    // "M5" is bound as "5", and "020000" yields only "02", since its other two pairs are "00".
    EXPECT_EQ(r.parametri, (std::vector<jet::Value>{"5", "02"}));
    EXPECT_EQ(r.indice, "");
    // The wait window came and went.
    EXPECT_FALSE(FrmAttendere::Instance().IsLoaded());
    EXPECT_TRUE(Messaggi().empty());
}

TEST_F(FiltroFinestraTest, AnnullaHidesResetsRestoresTheIndexAndReleasesTheButton) {
    Avvia(3);
    FrmRicercaAvanzata2002& f = MostraFiltro();
    controls::PulsanteZel2001& avanzata = *FrmRicerca2002::Instance().PulsanteZelRicercaAvanzata();
    // The test shows the filter directly and not through this button, so the button is set to
    // state 2 by hand. Otherwise finding it at 0 later would prove nothing.
    avanzata.Setstato(2);
    EXPECT_TRUE(f.ListaZELTipiMedia()->EseguitoClickODoppioClick(0, 5));
    EXPECT_TRUE(f.ListaZELCD()->EseguitoClickODoppioClick(0, 2));
    TlistZEL2001& temi = *f.TlistZEL();
    EXPECT_TRUE(temi.SelezionaItemDaIndiceEScatenaEventoSelezione(ItemTema(temi, "030000")));
    ASSERT_EQ(f.FiltroTipo(), "MA");
    // Drops what the load recorded, so the counts below belong to "Annulla" alone.
    chiusure.clear();
    richieste.clear();

    driver->Click(*f.PulsanteZelAzzera());
    driver->Pump();
    EXPECT_EQ(chiusure, std::vector<bool>{false});
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(avanzata.stato(), 0);
    EXPECT_EQ(f.FiltroTipo(), "");
    EXPECT_EQ(f.FiltroTema(), "");
    EXPECT_EQ(f.FiltroCD(), "TUTTI");
    EXPECT_EQ(temi.ItemCorrente(), 1);
    EXPECT_EQ(f.ListaZELTipiMedia()->StatoItem(1), 2);
    EXPECT_EQ(f.ListaZELTipiMedia()->StatoItem(5), 0);
    ASSERT_EQ(richieste.size(), 1u);
    EXPECT_EQ(richieste[0].sql, "");
    EXPECT_EQ(richieste[0].indice, "");

    // Shown again, "Applica" without a touch builds no theme condition.
    MostraFiltro();
    driver->Click(*f.PulsanteZelApplica());
    // Two in all: one from "Annulla" and one from "Applica". Showing the window again does not
    // load it a second time and makes no request.
    ASSERT_EQ(richieste.size(), 2u);
    EXPECT_EQ(richieste[1].sql, "");
    EXPECT_EQ(richieste[1].indice, "");
    EXPECT_EQ(TestiMostrati(temi)[0], "Tutti i Temi");
}

TEST_F(FiltroFinestraTest, HiddenByTheMainWindowTheChoiceStays) {
    Avvia(3);
    FrmRicercaAvanzata2002& f = MostraFiltro();
    // Set by hand, because the test did not open the filter through its button.
    FrmRicerca2002::Instance().PulsanteZelRicercaAvanzata()->Setstato(2);
    EXPECT_TRUE(f.ListaZELTipiMedia()->EseguitoClickODoppioClick(0, 2));
    TlistZEL2001& temi = *f.TlistZEL();
    EXPECT_TRUE(temi.SelezionaItemDaIndiceEScatenaEventoSelezione(ItemTema(temi, "010000")));
    chiusure.clear();

    FrmPrincipale::Instance().MostraRicerca(false);
    driver->Pump();
    EXPECT_FALSE(f.Visible());
    // The main window hides the filter without passing through the search window's closing
    // function, which is the one that resets it. That is why the choice survives.
    EXPECT_TRUE(chiusure.empty());
    EXPECT_EQ(f.FiltroTipo(), "L");

    FrmPrincipale::Instance().MostraRicerca(true);
    driver->Pump();
    EXPECT_TRUE(f.Visible());
    driver->Click(*f.PulsanteZelApplica());
    ASSERT_FALSE(richieste.empty());
    // Built from the choices made before the window was hidden; nothing has been touched since.
    EXPECT_EQ(richieste.back().parametri, (std::vector<jet::Value>{"L", "01"}));
    EXPECT_FALSE(richieste.back().righe.empty());
}

// The program's own disc change, from disc 3 to 4 and then to the DVD, calls the filter's.
TEST_F(FiltroFinestraTest, DiscChangeRedressesRefillsResetsAndHides) {
    Avvia(3);
    FrmRicercaAvanzata2002& f = MostraFiltro();
    TlistZEL2001& temi = *f.TlistZEL();
    EXPECT_EQ(temi.Height(), 3945);
    EXPECT_TRUE(f.ListaZELTipiMedia()->EseguitoClickODoppioClick(0, 3));
    EXPECT_TRUE(f.ListaZELCD()->EseguitoClickODoppioClick(0, 2));
    EXPECT_TRUE(temi.SelezionaItemDaIndiceEScatenaEventoSelezione(ItemTema(temi, "050000")));
    chiusure.clear();
    richieste.clear();

    // The image in the drive is swapped before the change is asked for, so that the program finds
    // the disc it is told to change to.
    testsupport::ImpostaDrive(copia, 'D', "CdImages/CD4");
    ASSERT_EQ(CambioCDGlobale({4}, false), EsitoCambioCD::Pronto);
    driver->Pump();
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(temi.Height(), 3945);
    EXPECT_EQ(f.Label1(2)->BackColor(), ColoreControllo(gColoriCD[4].ColoreNeutroFinestre));
    EXPECT_EQ(f.Label1(0)->ForeColor(), ColoreControllo(gColoriCD[4].ColoreTesto2));
    EXPECT_EQ(f.BackColor(), ColoreControllo(gColoriCD[4].ColoreNeutroFinestre));
    EXPECT_EQ(f.FiltroTipo(), "");
    EXPECT_EQ(f.FiltroTema(), "");
    EXPECT_EQ(f.FiltroCD(), "TUTTI");
    // Still 18 rows: filling the list again replaces its rows and does not add to them.
    EXPECT_EQ(f.ListaZELTipiMedia()->NumItem(), 18);
    EXPECT_EQ(f.ListaZELTipiMedia()->StatoItem(3), 0);
    EXPECT_EQ(f.ListaZELCD()->StatoItem(2), 0);
    EXPECT_EQ(temi.ItemCorrente(), 1);
    EXPECT_EQ(chiusure, std::vector<bool>{false});
    ASSERT_FALSE(richieste.empty());
    EXPECT_EQ(richieste.back().sql, "");
    EXPECT_EQ(richieste.back().indice, "");

    // The DVD: the tree reaches the bottom of the disc list, in front of it and its label.
    testsupport::ImpostaDrive(copia, 'D', "CdImages/CD9");
    ASSERT_EQ(CambioCDGlobale({9}, false), EsitoCambioCD::Pronto);
    driver->Pump();
    EXPECT_EQ(temi.Height(), 4905);
    // The bottom edges coincide, so the extra 960 twips of the tree cover the disc list exactly to
    // its end.
    EXPECT_EQ(temi.Top() + temi.Height(), f.ListaZELCD()->Top() + f.ListaZELCD()->Height());
    const auto& figli = f.Children();
    // Gives a control's place among the window's children, where a later place means drawn further
    // in front. The children are held by owning pointers, so raw addresses are compared.
    const auto posizione = [&](const forms::Control* c) {
        return std::find_if(figli.begin(), figli.end(), [&](const auto& p) { return p.get() == c; }) - figli.begin();
    };
    EXPECT_GT(posizione(&temi), posizione(f.ListaZELCD()));
    EXPECT_GT(posizione(&temi), posizione(f.Label1(2)));
    EXPECT_EQ(f.Label1(2)->BackColor(), ColoreControllo(gColoriCD[9].ColoreNeutroFinestre));
    // The message is built only when the check fails, so index 0 is not read from an empty list.
    EXPECT_TRUE(Messaggi().empty()) << Messaggi()[0];
}

TEST_F(FiltroFinestraTest, LeavingTheDvdGivesTheTreeItsHeightBack) {
    Avvia(9);
    FrmRicercaAvanzata2002& f = FrmRicercaAvanzata2002::Instance();
    f.Load();
    // The taller tree applies from the load as well, not only after a change of disc.
    EXPECT_EQ(f.TlistZEL()->Height(), 4905);
    // Nothing is pumped while the number says disc 4: disc 9 is still in the drive.
    gNumeroCDCorrente = 4;
    // Calls the window's own method by name, without the program's whole disc change, so only the
    // filter reacts to the number set above.
    forms::CallByName(f, "CambioCD", forms::CallType::Method);
    EXPECT_EQ(f.TlistZEL()->Height(), 3945);
    EXPECT_EQ(f.Label1(1)->BackColor(), ColoreControllo(gColoriCD[4].ColoreNeutroFinestre));
    // Put back so that the number agrees again with the disc in the drive before the program is
    // shut down.
    gNumeroCDCorrente = 9;
    EXPECT_TRUE(Messaggi().empty());
}

TEST_F(FiltroFinestraTest, OnTheDvdTheTreeCoversTheDiscChoiceWhichMeansTheWholeSet) {
    Avvia(9);
    FrmRicercaAvanzata2002& f = MostraFiltro();
    EXPECT_EQ(f.TlistZEL()->Height(), 4905);
    // The tree covers this list on the DVD and a mouse click would land on the tree, so the row is
    // chosen through the control's own method.
    EXPECT_TRUE(f.ListaZELCD()->EseguitoClickODoppioClick(0, 2));
    EXPECT_TRUE(f.ListaZELTipiMedia()->EseguitoClickODoppioClick(0, 2));
    driver->Click(*f.PulsanteZelApplica());
    ASSERT_FALSE(richieste.empty());
    EXPECT_NE(richieste.back().sql.find(" (CounterCD9 >0)"), std::string::npos);
    // Starts a second search one character past the first match. Finding nothing shows that the
    // query carries a single disc condition.
    EXPECT_EQ(richieste.back().sql.find("CounterCD9 >0)", richieste.back().sql.find("CounterCD9 >0)") + 1),
              std::string::npos);
    // "CD Corrente" with neither kind nor theme asks for the DVD's own index.
    EXPECT_TRUE(f.ListaZELTipiMedia()->EseguitoClickODoppioClick(0, 1));
    driver->AdvanceClock(1000);
    driver->Click(*f.PulsanteZelApplica());
    // The disc row is still "CD Corrente" from before. With "Tutti i CD" the index would have been
    // empty, although both mean the same set here.
    EXPECT_EQ(richieste.back().indice, "CounterCD9");
    EXPECT_TRUE(Messaggi().empty());
}

TEST_F(FiltroFinestraTest, ScreenshotOfTheFilterWithAChoice) {
    Avvia(3);
    FrmRicercaAvanzata2002& f = MostraFiltro();
    TlistZEL2001& temi = *f.TlistZEL();
    // The order of these clicks matters, because each opened branch shifts the rows below it:
    // "Storia dell'arte" is on row 4 only after "Arte" is open, and "Artisti" on row 5 only after
    // both are.
    ClickRiga(temi, 3, 8);   // opens "Arte"
    ClickRiga(temi, 4, 18);  // opens "Storia dell'arte"
    ClickRiga(temi, 5);      // chooses "Artisti"
    ClickRiga(*f.ListaZELTipiMedia(), 2);
    ClickRiga(*f.ListaZELCD(), 2);
    // Takes the pointer off the window and lets two seconds pass, so the picture is taken with the
    // window at rest.
    driver->MoveTo({0, 0});
    driver->AdvanceClock(2000);
    driver->Pump();
    EXPECT_EQ(f.FiltroTema().substr(0, 6), "020101");
    // The drawn two-tone border along the window's edge.
    const gfx::Rect r = f.ScreenRect();
    // Sampled at the middle of each side, away from the corners where the light and dark edges
    // meet.
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    EXPECT_EQ(driver->PixelAt(x, r.top), gfx::Rgb(221, 221, 221));
    EXPECT_EQ(driver->PixelAt(r.left, y), gfx::Rgb(221, 221, 221));
    // The right and bottom of the rectangle lie just outside it, so the last drawn pixel is one
    // less.
    EXPECT_EQ(driver->PixelAt(x, r.bottom - 1), gfx::Rgb(85, 85, 85));
    EXPECT_EQ(driver->PixelAt(r.right - 1, y), gfx::Rgb(85, 85, 85));
    driver->SaveScreenshotNamed("filtro_ricerca_avanzata");
}

TEST_F(FiltroFinestraTest, ObjectOpenedFromTheWindowHidesTheSearch) {
    Avvia(3);
    FrmRicercaAvanzata2002& f = MostraFiltro();
    EXPECT_TRUE(f.ApriOggetto("PERC", "001301000000000"));
    driver->Pump();
    EXPECT_FALSE(f.Visible());
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, 26);
    EXPECT_EQ(aperture[0].codice, "001301000000000");
    // No row was ever recorded from an object list: nothing to open.
    EXPECT_TRUE(f.ApriOggettoAllaRigaCorrenteDellaPrimaLista());
    // The call above returns true although it opens nothing: having no current row is not a
    // failure, and the count stays at the one opening made before.
    EXPECT_EQ(aperture.size(), 1u);
}

}  // namespace
}  // namespace vek::test
