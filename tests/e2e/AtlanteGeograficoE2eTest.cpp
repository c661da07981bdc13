// The geographic atlas of the whole program, headless, on a private copy of the sample
// edition: from the main menu to the first map with its title and its tree, a hover's
// tooltip, the links of the areas (another map, an article, a text), a press on an area of
// the large map that never drags, a drag that follows no link, " Apri la voce ", the index
// and search buttons, the search of the places, copy and print, and a second opening.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EdizioneCampione.h"
#include "FinestraPrincipaleE2e.h"
#include "HeadlessDriver.h"
#include "UscitaProva.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/FrmFinestraStruttura.h"
#include "common/FrmMessaggio.h"
#include "common/FrmTooltip.h"
#include "common/MessagePresenter.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "lists/TlistZEL2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "maps/FrmAtlanteGeografico.h"
#include "maps/ModAree.h"
#include "maps/PoligonoArea.h"
#include "platform/forms/Application.h"
#include "platform/forms/ClipboardObject.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Printer.h"
#include "platform/forms/TextBox.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "sample/GeographicMaps.h"
#include "search/FrmFinestraRicercaGenerica.h"
#include "shell/FrmMenu2002.h"
#include "shell/ModHistoryZEL.h"
#include "startup/AvvioProgramma.h"
#include "startup/CCDRom.h"
#include "startup/CfgDatabase.h"
#include "startup/IstanzaUnica.h"
#include "support/ProgramFixture.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"

namespace vek {
namespace {

class AtlanteGeograficoE2eTest : public vek::test::ProgramFixture {
protected:
    void SetUp() override { copy = testsupport::CopiaEdizioneCampione(env); }
    void TearDown() override {
        test::ChiudiProgrammaAvviato();
        forms::GetPrinter().SetSettings({});
    }

    void Avvia() {
        ASSERT_TRUE(Main("vek2002 /nosigla"));
        ASSERT_TRUE(test::FinoAllaFinestraPrincipale(driver, true));
    }
    // The geographic atlas from the main menu (its sixth item).
    void ApriDalMenu() {
        FrmMenu2002::Instance().ZELmenu_ItemClick(5);
        driver.AdvanceClock(300);
    }

    static FrmAtlanteGeografico& Atlante() { return FrmAtlanteGeografico::Instance(); }
    static CartaInterattivaZEL2& Carta() { return *Atlante().OCXCartaInterattiva(); }
    static FrmFinestraStruttura* Struttura() {
        auto* s = dynamic_cast<FrmFinestraStruttura*>(gFrmStrutturaAtlanti.get());
        return s && s->IsLoaded() ? s : nullptr;
    }
    static std::int32_t MappaSelezionata() {
        lists::TlistZEL2001& t = *Struttura()->TlistZEL();
        return static_cast<std::int32_t>(t.ItemDataNumerico(t.ItemCorrente()));
    }
    static std::string Titolo() { return CorniceDi(Atlante()).TitoloFinestra(); }
    static controls::PulsanteZel2001& Pulsante(int i) {
        return *CorniceDi(Atlante()).ToolbarPrincipale().Pulsante(i);
    }
    static const sample::GeoMap& Mappa(int codice) {
        for (const auto& m : sample::GeographicMaps()) {
            if (m.code == codice) return m;
        }
        throw std::logic_error("no map " + std::to_string(codice));
    }
    // The outline in twips, as the program reads it.
    static VerticiArea Vertici(const sample::GeoArea& a) {
        VerticiArea v;
        for (const auto& p : a.outline) {
            v.X.push_back(p.x * 15);
            v.Y.push_back(p.y * 15);
        }
        return v;
    }
    // The first area of the map at that pixel (0: none).
    static int AreaA(const sample::GeoMap& m, int x, int y) {
        for (const auto& a : m.areas) {
            if (PoligonoContiene(Vertici(a), x * 15, y * 15)) return a.code;
        }
        return 0;
    }

    // A point of the screen inside the area `codice` of map `mappa` (and in no area before it),
    // or, with `codice` 0, in no area at all; shown in the map's viewport. The map is
    // unzoomed: a pixel of the picture is a pixel of the screen.
    gfx::Point Punto(int mappa, int codice) {
        const gfx::Rect vista = Carta().PicContenitorePanning().ScreenRect();
        const gfx::Rect figura = Carta().PicPanning().ScreenRect();
        const sample::GeoMap& m = Mappa(mappa);
        for (int y = 8; y < m.height; y += 4) {
            for (int x = 8; x < m.width; x += 4) {
                const gfx::Point p{figura.left + x, figura.top + y};
                if (p.x < vista.left + 4 || p.x >= vista.right - 4 || p.y < vista.top + 4 || p.y >= vista.bottom - 4) continue;
                // Not under another window (the index lies over the map).
                if (forms::Application::Get().ControlAt(p) != &Carta().PicPanning()) continue;
                // Well inside: the pixels around it lie in the same area.
                if (AreaA(m, x, y) == codice && AreaA(m, x - 4, y - 4) == codice && AreaA(m, x + 4, y + 4) == codice &&
                    AreaA(m, x - 4, y + 4) == codice && AreaA(m, x + 4, y - 4) == codice) {
                    return p;
                }
            }
        }
        ADD_FAILURE() << "area " << codice << " of map " << mappa << " is not on screen";
        return {};
    }

    sample::SampleCopy copy;
    testsupport::HeadlessDriver driver;
};

TEST_F(AtlanteGeograficoE2eTest, FromTheMenuThroughTheAreasLinksAndBack) {
    Avvia();
    ApriDalMenu();
    FrmAtlanteGeografico& atlante = Atlante();
    ASSERT_TRUE(atlante.IsLoaded());
    ASSERT_TRUE(atlante.IsInit());
    EXPECT_EQ(Titolo(), "   ATLANTE GEOPOLITICO - Planisfero");
    EXPECT_EQ(atlante.CodiceImmagineCorrente(), 1);
    EXPECT_EQ(Carta().LarghezzaImmagine(), 2400 * 15);
    ASSERT_NE(Struttura(), nullptr);
    EXPECT_EQ(MappaSelezionata(), 1);
    EXPECT_EQ(Struttura()->TlistZEL()->NumItem(), 8);
    EXPECT_EQ(Pulsante(1).stato(), 2);
    EXPECT_TRUE(atlante.PulsanteZel()->Visible());
    EXPECT_EQ(atlante.PulsanteZel()->Caption(), " Apri la voce ");

    // A hover over Africa shows its text.
    driver.MoveTo(Punto(1, 2));
    driver.AdvanceClock(50);
    ASSERT_TRUE(FrmTooltip::Instance().IsLoaded());
    EXPECT_TRUE(FrmTooltip::Instance().Visible());
    EXPECT_EQ(FrmTooltip::Instance().MyToolTipString(), " Africa ");
    driver.SaveScreenshotNamed("atlante-geografico-tooltip");
    // Off the areas it goes.
    driver.MoveTo(Punto(1, 0));
    driver.AdvanceClock(50);
    EXPECT_FALSE(FrmTooltip::Instance().Visible());

    // A press on Africa never drags, even on a map larger than the window; its release
    // follows the link to the map of Africa.
    const gfx::Point africa = Punto(1, 2);
    const gfx::Rect prima = Carta().PicPanning().ScreenRect();
    driver.Press(africa);
    driver.MoveTo({africa.x - 4, africa.y - 4});
    driver.AdvanceClock(20);
    EXPECT_EQ(Carta().PicPanning().ScreenRect().left, prima.left);
    EXPECT_EQ(Carta().PicPanning().ScreenRect().top, prima.top);
    driver.Release({africa.x - 4, africa.y - 4});
    driver.AdvanceClock(300);
    EXPECT_EQ(Titolo(), "   ATLANTE GEOPOLITICO - Africa");
    EXPECT_EQ(atlante.CodiceImmagineCorrente(), 5);
    EXPECT_EQ(MappaSelezionata(), 5);
    ASSERT_GE(gIndiceHistoryMassimo, 2);
    EXPECT_EQ(gArrayHistory[gIndiceHistoryMassimo].Prefisso, "AGEO");
    EXPECT_EQ(gArrayHistory[gIndiceHistoryMassimo].Codice, "5");

    // Back to the planisphere through the history.
    EXPECT_TRUE(HISTORY_VaiItemPrecedente());
    driver.AdvanceClock(300);
    EXPECT_EQ(Titolo(), "   ATLANTE GEOPOLITICO - Planisfero");
    EXPECT_EQ(MappaSelezionata(), 1);

    // A drag off the areas pans the map and follows no link.
    const int passi = gIndiceHistoryMassimo;
    const gfx::Point mare = Punto(1, 0);
    const gfx::Rect fermo = Carta().PicPanning().ScreenRect();
    driver.Drag(mare, {mare.x + 200, mare.y + 120});
    driver.AdvanceClock(300);
    EXPECT_EQ(Carta().PicPanning().ScreenRect().left, fermo.left + 200);
    EXPECT_EQ(Titolo(), "   ATLANTE GEOPOLITICO - Planisfero");
    EXPECT_EQ(gIndiceHistoryMassimo, passi);

    // A text link changes nothing.
    driver.Click(Punto(1, 4));
    driver.AdvanceClock(300);
    EXPECT_EQ(Titolo(), "   ATLANTE GEOPOLITICO - Planisfero");
    EXPECT_EQ(gIndiceHistoryMassimo, passi);
    EXPECT_FALSE(FrmFinestraLemma2002::Instance().IsLoaded());

    // Europe, then the Alps: "0042" stands for map 42, whose article opens.
    driver.Click(Punto(1, 1));
    driver.AdvanceClock(300);
    EXPECT_EQ(Titolo(), "   ATLANTE GEOPOLITICO - Europa");
    driver.Click(Punto(2, 3));
    driver.AdvanceClock(500);
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    ASSERT_TRUE(lemma.IsLoaded());
    EXPECT_EQ(lemma.DatiLemmaCorrente().CodiceCorrente(), "301401000000000");

    // " Apri la voce " opens the article of the map on screen (the article window, which
    // lies over the atlas's title bar, closed first).
    lemma.Unload();
    driver.AdvanceClock(100);
    driver.Click(*atlante.PulsanteZel());
    driver.AdvanceClock(500);
    ASSERT_TRUE(lemma.IsLoaded());
    EXPECT_EQ(lemma.DatiLemmaCorrente().CodiceCorrente(), "301402000000000");
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

TEST_F(AtlanteGeograficoE2eTest, IndexAndSearchButtonsToggleAndAPlaceOpensItsMap) {
    Avvia();
    ApriDalMenu();
    FrmAtlanteGeografico& atlante = Atlante();
    ASSERT_TRUE(atlante.IsInit());

    // The index closes, and opens again fully expanded with the map on screen selected.
    driver.Click(Pulsante(1));
    driver.AdvanceClock(800);
    EXPECT_EQ(Struttura(), nullptr);
    EXPECT_EQ(Pulsante(1).stato(), 0);
    driver.Click(Pulsante(1));
    driver.AdvanceClock(800);
    ASSERT_NE(Struttura(), nullptr);
    EXPECT_EQ(MappaSelezionata(), 1);
    EXPECT_EQ(Pulsante(1).stato(), 2);
    lists::TlistZEL2001& albero = *Struttura()->TlistZEL();
    ASSERT_EQ(albero.NumItem(), 8);
    for (std::int32_t i = 1; i <= albero.NumItem(); ++i) EXPECT_NE(albero.StatoSottolivello(i), 2) << i;

    // The search lists the places made from the areas and the maps.
    driver.Click(Pulsante(2));
    driver.AdvanceClock(800);
    FrmFinestraRicercaGenerica& ricerca = FrmFinestraRicercaGenerica::Instance();
    ASSERT_TRUE(ricerca.IsLoaded());
    ASSERT_TRUE(ricerca.Visible());
    ASSERT_NE(atlante.RsLuoghi(), nullptr);
    atlante.RsLuoghi()->MoveLast();
    // 13 article areas of which "Po" twice under other maps, plus 7 map titles ("Asia" once).
    EXPECT_GT(atlante.RsLuoghi()->RecordCount(), 15);
    driver.Click(Pulsante(2));
    driver.AdvanceClock(800);
    EXPECT_FALSE(ricerca.IsLoaded());
    EXPECT_EQ(Pulsante(2).stato(), 0);

    driver.Click(Pulsante(2));
    driver.AdvanceClock(800);
    ASSERT_TRUE(ricerca.IsLoaded());
    driver.Click(*ricerca.TxtSelezione());
    driver.Type("l'aquila");
    lists::ListaZEL2001& lista = *ricerca.ListaZEL();
    EXPECT_EQ(lista.testo(lista.ItemCorrente()), "L'Aquila [Italia]");
    driver.AdvanceClock(50);
    driver.SaveScreenshotNamed("atlante-geografico-ricerca");
    driver.PressKey(forms::vbKeyReturn);
    driver.AdvanceClock(300);
    EXPECT_EQ(atlante.CodiceImmagineCorrente(), 3);
    EXPECT_EQ(Titolo(), "   ATLANTE GEOPOLITICO - Italia");
    EXPECT_FALSE(ricerca.IsLoaded());

    // The disc's own file is untouched: the places live in the program's cache.
    bool compagno = false;
    for (const auto& e : std::filesystem::directory_iterator(env.CacheDir() / "vek2002")) {
        compagno |= e.path().filename().string().rfind("AGeo-", 0) == 0;
    }
    EXPECT_TRUE(compagno);
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

TEST_F(AtlanteGeograficoE2eTest, CopyPrintCloseAndOpenAgain) {
    Avvia();
    ApriDalMenu();
    FrmAtlanteGeografico& atlante = Atlante();
    ASSERT_TRUE(atlante.IsInit());

    forms::Clipboard().Clear();
    driver.Click(Pulsante(3));
    driver.AdvanceClock(100);
    const forms::Picture copiata = forms::Clipboard().GetData();
    EXPECT_TRUE(copiata);

    const std::filesystem::path pdf = env.Root() / "atlante.pdf";
    testsupport::StampaSuFile(pdf);
    user.Answer(vbYes);  // "Esecuzione stampa?"
    driver.Click(Pulsante(4));
    driver.AdvanceClock(300);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::exists(pdf) ? std::filesystem::file_size(pdf) : 0, 1000u);

    // Closed, the atlas leaves nothing bound; opened again it starts afresh.
    driver.Click(Pulsante(5));
    driver.AdvanceClock(300);
    EXPECT_FALSE(atlante.IsLoaded());
    EXPECT_FALSE(atlante.IsInit());
    EXPECT_FALSE(AREAVB_IsInit());
    ApriDalMenu();
    ASSERT_TRUE(atlante.IsLoaded());
    EXPECT_TRUE(atlante.IsInit());
    EXPECT_EQ(Titolo(), "   ATLANTE GEOPOLITICO - Planisfero");
    driver.MoveTo(Punto(1, 2));
    driver.AdvanceClock(50);
    EXPECT_EQ(FrmTooltip::Instance().MyToolTipString(), " Africa ");
    for (const auto& s2 : user.showings) {
        if (s2.richiesta.messaggio != "Esecuzione stampa?") ADD_FAILURE() << s2.richiesta.messaggio;
    }
}

// The print button asks first, in the program's own box, which comes up on the press: the
// user lets the mouse button go while the box is up and then answers it. Whatever the
// answer, the print button is drawn up again once the box has gone.
TEST_F(AtlanteGeograficoE2eTest, PrintButtonComesUpAfterItsQuestion) {
    Avvia();
    ApriDalMenu();
    ASSERT_TRUE(Atlante().IsInit());
    testsupport::StampaSuFile(env.Root() / "atlante.pdf");
    SetMessagePresenter(nullptr);
    const gfx::Point stampa = driver.CenterOf(Pulsante(4));
    struct Caso {
        int risposta;  // the box's button: 1 "Si", 2 "No"
        bool stampata;
    };
    for (const Caso caso : {Caso{2, false}, Caso{1, true}}) {
        int domande = 0;
        driver.SetScriptedUser([&](testsupport::HeadlessDriver& d, forms::Form& modal) {
            auto* box = dynamic_cast<FrmMessaggio*>(&modal);
            ASSERT_NE(box, nullptr);
            ++domande;
            EXPECT_EQ(box->Messaggio(), "Esecuzione stampa?");
            EXPECT_EQ(Pulsante(4).stato(), 2) << "pressed while it asks";
            d.Release(stampa);
            d.Click(*box->ToolbarZel().Pulsante(caso.risposta));
        });
        std::filesystem::remove(env.Root() / "atlante.pdf");
        driver.Press(stampa);
        driver.AdvanceClock(600);
        EXPECT_EQ(domande, 1);
        EXPECT_EQ(std::filesystem::exists(env.Root() / "atlante.pdf"), caso.stampata);
        EXPECT_NE(Pulsante(4).stato(), 2) << caso.risposta;
        driver.App().PaintNow();
        if (caso.stampata) driver.SaveScreenshotNamed("atlante_geografico_dopo_stampa");
    }
}

}  // namespace
}  // namespace vek
