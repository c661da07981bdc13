// The glossary window on a private copy of the sample edition, driven like a reader: the
// tree at the first activation with the first theme listed, choosing themes, the
// incremental search, opening an entry by the button, Enter and a double click, a theme
// without entries, entries of other discs, the layout and its drag bar, closing and
// reopening, and a screenshot.
#include <cstdio>
#include <string>
#include <vector>

#include "GlossarioFixture.h"
#include "articles/FrmFinestraLemma2002.h"
#include "common/CodaUnload.h"
#include "common/FormAttivo.h"
#include "common/PaginaHelp.h"
#include "controls/PulsanteZel2001.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "shell/ModHistoryZEL.h"
#include "startup/CfgDatabase.h"
#include "startup/StartupGlobals.h"
#include "windows/ControlliDurantePresa.h"
#include "windows/FinestraZEL2001.h"
#include "windows/SplitterZEL2001.h"

namespace vek::test {
namespace {

constexpr const char* kAllegoria = "301903000000000";
constexpr const char* kNovella = "301904000000000";
const std::vector<std::string> kLetteratura = {"Allegoria", "Endecasillabo", "Novella", "Terzina"};
const std::vector<std::string> kArte = {"Chiaroscuro", "Intonaco", "L'affresco - Atlante dell'Arte", "Punto di fuga"};

class FrmFinestraGlossarioTest : public GlossarioTest {
protected:
    void Scegli(FrmFinestraGlossario& f, const std::string& chiave) {
        lists::TlistZEL2001& t = *f.TlistZEL();
        EXPECT_TRUE(t.SelezionaItemDaIndiceEScatenaEventoSelezione(IndiceNodo(t, chiave)));
        driver.Pump();
    }
    // A click on the text of node `chiave` of the tree (every node shows, from the first).
    void CliccaNodo(FrmFinestraGlossario& f, const std::string& chiave) {
        lists::TlistZEL2001& t = *f.TlistZEL();
        const int i = IndiceNodo(t, chiave);
        const gfx::Rect r = t.ScreenRect();
        const int altezza = t.AltezzaItem() / forms::Application::Get().TwipsPerPixel();
        driver.Click({r.left + 17 + 10 * (t.Livello(i) - 1) + 25, r.top + (i - 1) * altezza + altezza / 2});
        driver.AdvanceClock(1000);  // the next click is no double click
    }
    // The screen point in the middle of row `riga` of the entry list.
    static gfx::Point PuntoRiga(lists::ListaZEL2001& l, int riga) {
        const gfx::Rect r = l.ScreenRect();
        const int altezza = l.AltezzaItem() / forms::Application::Get().TwipsPerPixel();
        return {r.left + 40, r.top + (riga - 1) * altezza + altezza / 2};
    }
};

TEST_F(FrmFinestraGlossarioTest, FirstActivationBuildsTheTreeAndListsTheFirstTheme) {
    FrmFinestraGlossario& f = Apri();
    ASSERT_TRUE(f.IsLoaded());
    EXPECT_EQ(f.FinestraZEL()->TitoloFinestra(), "GLOSSARI");
    EXPECT_EQ(f.Height(), 516 * 15);
    lists::TlistZEL2001& t = *f.TlistZEL();
    const std::vector<std::string> nodi = {
        "1 Letteratura", "2 Letteratura italiana", "1 Arte", "2 Storia dell'arte", "2 Pittura murale",
        "1 Storia", "2 Storia d'Europa", "1 Geografia", "2 Geografia d'Italia", "1 Scienze",
        "2 Scienze fisiche e naturali", "2 Esercizi", "1 Natura", "2 Ambiente", "2 Generalità",
        "1 Musica e spettacolo", "2 Musica, teatro e cinema", "2 Generalità", "1 Tecnologia", "2 Invenzioni",
    };
    EXPECT_EQ(Nodi(t), nodi);
    // Every level-1 theme starts open, so every node shows.
    EXPECT_EQ(t.NumItemVisibili(), 20);
    EXPECT_EQ(t.StatoItem(1), 2);
    lists::ListaZEL2001& l = *f.ListaZEL();
    EXPECT_EQ(Righe(l), kLetteratura);
    EXPECT_EQ(l.vItemCorrente(), 1);
    EXPECT_EQ(l.StatoItem(1), 2);
    EXPECT_EQ(l.ItemDataStringa(1), kAllegoria);
    EXPECT_EQ(l.CDCollegati(1), "L");
    EXPECT_EQ(f.CodiceVoceCorrente(), kAllegoria);
    EXPECT_EQ(f.PrefissoVoceCorrente(), "L");
    // The window records itself as active, so the help shows the glossaries' page.
    EXPECT_EQ(gFormAttivo.get(), &f);
    EXPECT_EQ(CodaPaginaHelp(f.FinestraZEL()->TipoFinestra(), f.FinestraZEL()->SottoTipoFinestra(), false, {}),
              "_HELP_Glossari.swf");
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(FrmFinestraGlossarioTest, WithoutAnyEntryNothingIsListedOrOpened) {
    gDatabaseSuHD->Execute("DELETE FROM OGGE_Glossario");
    FrmFinestraGlossario& f = Apri();
    RegistraAperture();
    EXPECT_EQ(f.TlistZEL()->NumItem(), 20);
    lists::ListaZEL2001& l = *f.ListaZEL();
    EXPECT_EQ(l.vNumrecordTotali(), 0);
    EXPECT_EQ(f.NumeroVoci(), 0);
    CliccaNodo(f, "0202");
    f.TxtSelezione()->SetText("a");
    driver.Pump();
    driver.Click(*f.PulsanteZel());
    f.TxtSelezione()->SetFocus();
    driver.PressKey(forms::vbKeyReturn);
    driver.Pump();
    EXPECT_TRUE(aperture.empty());
    EXPECT_EQ(f.CodiceVoceCorrente(), "");
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(FrmFinestraGlossarioTest, TheButtonOpensTheCurrentEntryAsAnArticle) {
    FrmFinestraGlossario& f = Apri();
    driver.Click(*f.PulsanteZel());
    driver.Pump();
    FrmFinestraLemma2002& a = FrmFinestraLemma2002::Instance();
    ASSERT_TRUE(a.IsLoaded());
    EXPECT_TRUE(a.Visible());
    EXPECT_EQ(a.FinestraZEL()->TitoloBacchettone(), "Allegoria");
    ASSERT_GE(gIndiceHistoryMassimo, 1);
    EXPECT_EQ(gArrayHistory[gIndiceHistoryMassimo].Codice, kAllegoria);
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(FrmFinestraGlossarioTest, ChoosingAThemeListsItsEntries) {
    FrmFinestraGlossario& f = Apri();
    lists::ListaZEL2001& l = *f.ListaZEL();
    const struct {
        const char* chiave;
        std::vector<std::string> righe;
    } casi[] = {
        {"02", kArte},
        {"0201", {"Chiaroscuro", "Intonaco", "Punto di fuga"}},
        {"0202", {"Intonaco", "L'affresco - Atlante dell'Arte"}},
        {"05", {"Clorofilla", "Elettrone", "Ipotenusa"}},
        {"0602", {"Habitat"}},
        {"0702", {"Libretto"}},
        {"01", kLetteratura},
    };
    for (const auto& c : casi) {
        Scegli(f, c.chiave);
        EXPECT_EQ(Righe(l), c.righe) << c.chiave;
        EXPECT_EQ(l.vNumrecordTotali(), static_cast<int>(c.righe.size())) << c.chiave;
        // The first entry is current at once, ready for the button.
        EXPECT_EQ(l.vItemCorrente(), 1) << c.chiave;
        EXPECT_EQ(f.CodiceVoceCorrente(), l.ItemDataStringa(1)) << c.chiave;
    }
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(FrmFinestraGlossarioTest, ClicksAndCursorKeysOnTheTreeListTheirTheme) {
    FrmFinestraGlossario& f = Apri();
    lists::TlistZEL2001& t = *f.TlistZEL();
    lists::ListaZEL2001& l = *f.ListaZEL();
    CliccaNodo(f, "02");
    EXPECT_EQ(t.StatoItem(1), 0);
    EXPECT_EQ(t.StatoItem(3), 2);
    EXPECT_EQ(Righe(l), kArte);
    CliccaNodo(f, "0202");
    EXPECT_EQ(Righe(l), (std::vector<std::string>{"Intonaco", "L'affresco - Atlante dell'Arte"}));
    t.SetFocus();
    driver.PressKey(forms::vbKeyUp);
    driver.Pump();
    EXPECT_EQ(t.StatoItem(4), 2);
    EXPECT_EQ(Righe(l), (std::vector<std::string>{"Chiaroscuro", "Intonaco", "Punto di fuga"}));
    // Enter confirms a leaf: the same theme is listed again.
    driver.PressKey(forms::vbKeyReturn);
    driver.Pump();
    EXPECT_EQ(Righe(l), (std::vector<std::string>{"Chiaroscuro", "Intonaco", "Punto di fuga"}));
    EXPECT_EQ(l.vItemCorrente(), 1);
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(FrmFinestraGlossarioTest, TypingMovesToTheFirstEntryAtOrAfterTheText) {
    FrmFinestraGlossario& f = Apri();
    Scegli(f, "02");
    lists::ListaZEL2001& l = *f.ListaZEL();
    forms::TextBox& box = *f.TxtSelezione();
    const struct {
        const char* testo;
        const char* corrente;
    } casi[] = {
        {"INT", "Intonaco"},
        {"l'a", "L'affresco - Atlante dell'Arte"},
        {"  PÙNTO ", "Punto di fuga"},
        {"zzz", "Punto di fuga"},  // after every title: the list stays
        {"chiaro", "Chiaroscuro"},
        {"'; DROP TABLE OGGE_Glossario; --", "Chiaroscuro"},
        {"l", "L'affresco - Atlante dell'Arte"},
        {"", "Chiaroscuro"},
    };
    for (const auto& c : casi) {
        box.SetText(c.testo);
        driver.Pump();
        EXPECT_EQ(RigaCorrente(l), c.corrente) << c.testo;
        EXPECT_EQ(f.CodiceVoceCorrente(), l.ItemDataStringa(l.vItemCorrente() - l.vPrimoItemVisibile() + 1))
            << c.testo;
        // The search never rewrites what was typed.
        EXPECT_EQ(box.Text(), c.testo);
    }
    // Typed for real, key by key.
    box.SetText("");
    box.SetFocus();
    driver.Type("pu");
    driver.Pump();
    EXPECT_EQ(RigaCorrente(l), "Punto di fuga");
    EXPECT_EQ(Righe(l), kArte);
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(FrmFinestraGlossarioTest, EnterInTheBoxOpensTheCurrentEntryWithItsOwnPrefix) {
    FrmFinestraGlossario& f = Apri();
    RegistraAperture();
    Scegli(f, "0202");
    forms::TextBox& box = *f.TxtSelezione();
    box.SetFocus();
    driver.Type("l'af");
    driver.PressKey(forms::vbKeyReturn);
    driver.Pump();
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, 1);
    EXPECT_EQ(aperture[0].codice, "0002");
    EXPECT_EQ(aperture[0].prefisso, "AART");
    EXPECT_TRUE(aperture[0].aggiungi_history);
    EXPECT_EQ(aperture[0].sotto_ambiente, -99);
    EXPECT_EQ(aperture[0].finestra_chiamante, nullptr);
    EXPECT_EQ(aperture[0].hilight, "");
    EXPECT_EQ(box.Text(), "l'af");
}

TEST_F(FrmFinestraGlossarioTest, ADoubleClickOnARowOpensItsEntry) {
    FrmFinestraGlossario& f = Apri();
    RegistraAperture();
    lists::ListaZEL2001& l = *f.ListaZEL();
    driver.Click(PuntoRiga(l, 3));
    driver.Pump();
    EXPECT_EQ(f.CodiceVoceCorrente(), kNovella);
    // The list wrote the row into the box without searching again.
    EXPECT_EQ(f.TxtSelezione()->Text(), "Novella");
    EXPECT_EQ(l.vItemCorrente(), 3);
    EXPECT_TRUE(aperture.empty());
    driver.AdvanceClock(1000);  // a second press now is no double click
    driver.DoubleClick(PuntoRiga(l, 3));
    driver.Pump();
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].codice, kNovella);
    EXPECT_EQ(aperture[0].prefisso, "L");
}

TEST_F(FrmFinestraGlossarioTest, AMissingEntryTableIsReportedAndNothingIsListed) {
    gDatabaseSuHD->Execute("DROP TABLE OGGE_Glossario");
    FrmFinestraGlossario& f = Apri();
    RegistraAperture();
    EXPECT_EQ(f.TlistZEL()->NumItem(), 20);
    ASSERT_EQ(utente.showings.size(), 1u);
    EXPECT_NE(Messaggi().front().find("<InizializzaListaGlossario>"), std::string::npos) << Messaggi().front();
    CliccaNodo(f, "02");
    EXPECT_EQ(utente.showings.size(), 2u);
    EXPECT_EQ(f.ListaZEL()->vNumrecordTotali(), 0);
    f.TxtSelezione()->SetText("a");
    driver.Click(*f.PulsanteZel());
    driver.Pump();
    EXPECT_TRUE(aperture.empty());
    EXPECT_EQ(utente.showings.size(), 2u);
}

TEST_F(FrmFinestraGlossarioTest, ALongThemeShowsAWindowOfItsRecordsInFullRows) {
    // Sixty more entries under the first theme: more than the list shows at once.
    for (int i = 1; i <= 60; ++i) {
        char titolo[16], codice[16];
        std::snprintf(titolo, sizeof titolo, "Voce %03d", i);
        std::snprintf(codice, sizeof codice, "G%03d", i);
        gDatabaseSuHD->Execute(
            "INSERT INTO OGGE_Glossario (Prefisso, Codice, Titolo, TitoloNormalizzato, PresenzaCD, CounterCD9) "
            "VALUES ('L', ?, ?, ?, '123456789', ?)",
            {std::string(codice), std::string(titolo), std::string(titolo), 100 + i});
        gDatabaseSuHD->Execute("INSERT INTO OGGE_Temi (Prefisso, Codice, Livello1, Livello2, Livello3) "
                               "VALUES ('L', ?, '01', '01', '01')",
                               {std::string(codice)});
    }
    FrmFinestraGlossario& f = Apri();
    lists::ListaZEL2001& l = *f.ListaZEL();
    ASSERT_EQ(l.vNumrecordTotali(), 64);
    const int righe = l.NumItemVisualizzabili();
    ASSERT_GT(righe, 5);
    ASSERT_LT(righe, 64);
    EXPECT_EQ(static_cast<int>(Righe(l).size()), righe);
    EXPECT_EQ(l.testo(5), "Voce 001");
    // A search for a record out of the window moves the window to it.
    f.TxtSelezione()->SetText("voce 050");
    driver.Pump();
    EXPECT_EQ(l.vItemCorrente(), 54);
    EXPECT_EQ(RigaCorrente(l), "Voce 050");
    EXPECT_EQ(f.CodiceVoceCorrente(), "G050");
    // Near the end the window ends at the last record.
    f.TxtSelezione()->SetText("voce 060");
    driver.Pump();
    EXPECT_EQ(l.vPrimoItemVisibile(), 64 - righe + 1);
    EXPECT_EQ(l.testo(righe), "Voce 060");
    EXPECT_EQ(RigaCorrente(l), "Voce 060");
    // Scrolling back to the start shows the first entry on the first row.
    EXPECT_TRUE(l.SetvPrimoItemVisibile(1));
    driver.Pump();
    EXPECT_EQ(l.testo(1), "Allegoria");
    EXPECT_EQ(l.testo(righe), "Voce " + std::string(righe - 4 < 10 ? "00" : "0") + std::to_string(righe - 4));
    // The keys walk the records: Page Down to the end stops on the last one.
    f.TxtSelezione()->SetFocus();
    for (int i = 0; i < 10; ++i) driver.PressKey(forms::vbKeyPageDown);
    driver.Pump();
    EXPECT_EQ(l.vItemCorrente(), 64);
    EXPECT_EQ(f.CodiceVoceCorrente(), "G060");
    EXPECT_EQ(f.TxtSelezione()->Text(), "Voce 060");
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(FrmFinestraGlossarioTest, AThemeWithoutEntriesKeepsThePreviousList) {
    FrmFinestraGlossario& f = Apri();
    RegistraAperture();
    Scegli(f, "02");
    lists::ListaZEL2001& l = *f.ListaZEL();
    f.TxtSelezione()->SetText("punto");
    driver.Pump();
    const std::string corrente = f.CodiceVoceCorrente();
    Scegli(f, "0502");  // "Esercizi": its only entry has no CounterCD9
    EXPECT_EQ(Righe(l), kArte);
    EXPECT_EQ(f.NumeroVoci(), 4);
    EXPECT_EQ(f.CodiceVoceCorrente(), corrente);
    EXPECT_EQ(RigaCorrente(l), "Punto di fuga");
    // The rows still have their records: a repaint, a search and the button work on them.
    l.vRepaint();
    EXPECT_EQ(Righe(l), kArte);
    f.TxtSelezione()->SetText("int");
    driver.Pump();
    EXPECT_EQ(RigaCorrente(l), "Intonaco");
    driver.Click(*f.PulsanteZel());
    driver.Pump();
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].codice, "301906000000000");
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(FrmFinestraGlossarioTest, EntriesOfOtherDiscsAreDisabledYetOpen) {
    gNumeroCDCorrente = 2;
    FrmFinestraGlossario& f = Apri();
    RegistraAperture();
    lists::ListaZEL2001& l = *f.ListaZEL();
    Scegli(f, "02");
    // Disc 2 holds the art entries but not the atlas page; the current row is marked anyway.
    EXPECT_EQ(l.StatoItem(1), 2);
    EXPECT_EQ(l.StatoItem(2), 0);
    EXPECT_EQ(l.StatoItem(3), 3);
    EXPECT_EQ(l.StatoItem(4), 0);
    Scegli(f, "01");
    EXPECT_EQ(l.StatoItem(1), 2);
    EXPECT_EQ(l.StatoItem(3), 3);
    driver.Click(PuntoRiga(l, 3));
    driver.Pump();
    EXPECT_EQ(l.StatoItem(3), 5);
    EXPECT_EQ(f.CodiceVoceCorrente(), kNovella);
    driver.Click(*f.PulsanteZel());
    driver.Pump();
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].codice, kNovella);
}

TEST_F(FrmFinestraGlossarioTest, TheTreeTakesHalfTheWidthAgainAfterAResize) {
    FrmFinestraGlossario& f = Apri();
    const int px = 15;
    FinestraZEL2001& c = *f.FinestraZEL();
    lists::TlistZEL2001& t = *f.TlistZEL();
    SplitterZEL2001& s = *f.SplitterZELV();
    forms::PictureBox& p = *f.PicContenitoreRicercaGlossari();
    const auto meta = [&] { return (c.ScaleWidth() - 4 * px) / 2; };
    EXPECT_EQ(t.Left(), c.ScaleLeft() + 2 * px);
    EXPECT_EQ(t.Top(), c.ScaleTop() + 2 * px);
    EXPECT_EQ(t.Width(), meta());
    EXPECT_EQ(t.Height(), c.ScaleHeight() - 4 * px);
    EXPECT_EQ(s.Left(), t.Left() + t.Width());
    EXPECT_EQ(s.Width(), 2 * px);
    EXPECT_EQ(p.Left(), t.Left() + t.Width() + 2 * px);
    EXPECT_EQ(p.Width(), c.ScaleWidth() - p.Left());
    // The panel: the list under the search band, the button at the bottom as wide as the panel.
    lists::ListaZEL2001& l = *f.ListaZEL();
    controls::PulsanteZel2001& b = *f.PulsanteZel();
    EXPECT_EQ(l.Top(), 19 * px);
    EXPECT_EQ(l.Top() + l.Height(), b.Top());
    EXPECT_EQ(b.Top() + b.Height(), static_cast<int>(p.ScaleHeight()));
    EXPECT_EQ(b.Width(), static_cast<int>(p.ScaleWidth()));
    EXPECT_EQ(f.TxtSelezione()->Left(), 2 * px);
    EXPECT_FALSE(f.SplitterZELH()->Visible());

    // A drop keeps the width the user chose, the bar where it was dropped ...
    const auto trascina = [&](int dx) {
        const gfx::Point da = testsupport::HeadlessDriver::CenterOf(s);
        int passo = 0;
        SetPassoTrascinamento([&] {
            ++passo;
            if (passo == 1) driver.MoveTo({da.x + dx, da.y});
            if (passo == 2) driver.Release({da.x + dx, da.y});
        });
        driver.Press(da);
        driver.AdvanceClock(1000);  // the next press is not a double click
        SetPassoTrascinamento(nullptr);
    };
    const int prima = s.Left();
    trascina(0);
    EXPECT_EQ(s.Left(), prima);
    trascina(60);
    EXPECT_NEAR(s.Left(), prima + 60 * px, px);
    EXPECT_EQ(t.Width(), s.Left() - t.Left());
    EXPECT_EQ(p.Left(), s.Left() + 2 * px);
    const int x = t.Left() + 150 * px;
    f.SplitterZELV_EseguitoSpostamento(x + 2 * px, 0);
    EXPECT_EQ(s.Left(), x);
    EXPECT_EQ(t.Width(), x - (c.ScaleLeft() + 2 * px));
    EXPECT_EQ(p.Left(), x + 2 * px);
    // ... never closer than 100 pixels to either side ...
    f.SplitterZELV_EseguitoSpostamento(10, 0);
    EXPECT_EQ(s.Left(), 100 * px);
    f.SplitterZELV_EseguitoSpostamento(c.ScaleWidth() + 2 * px, 0);
    EXPECT_EQ(s.Left(), c.ScaleWidth() - 100 * px);
    // ... until the next resize gives the tree half the width again.
    f.Move(f.Left(), f.Top(), f.Width() + 60 * px, f.Height());
    driver.Pump();
    EXPECT_EQ(t.Width(), meta());
    EXPECT_EQ(s.LimitePosizioneMinima(), 100 * px);
    EXPECT_EQ(s.LimitePosizioneMassima(), static_cast<int>(f.ScaleWidth()) - 100 * px);
    // The first title-bar button maximises under the menu bar, and a second press restores.
    const int larghezza = f.Width();
    f.FinestraZEL_ClickPulsante(1);
    driver.Pump();
    EXPECT_EQ(c.StatoFinestra(), 2);
    EXPECT_EQ(f.Width(), FrmPrincipale::Instance().Width());
    EXPECT_EQ(t.Width(), meta());
    f.FinestraZEL_ClickPulsante(1);
    driver.Pump();
    EXPECT_EQ(c.StatoFinestra(), 0);
    EXPECT_EQ(f.Width(), larghezza);
    EXPECT_EQ(t.Width(), meta());
}

TEST_F(FrmFinestraGlossarioTest, ClosingAndReopeningListsTheFirstThemeAgain) {
    FrmFinestraGlossario& f = Apri();
    Scegli(f, "03");
    EXPECT_EQ(Righe(*f.ListaZEL()), (std::vector<std::string>{"Console", "Doge", "Podestà"}));
    f.FinestraZEL_ClickPulsante(2);  // "Chiudi"
    EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(f));
    driver.AdvanceClock(100);
    ASSERT_FALSE(f.IsLoaded());
    Apri();
    ASSERT_TRUE(f.IsLoaded());
    EXPECT_EQ(f.TlistZEL()->NumItem(), 20);
    EXPECT_EQ(f.TlistZEL()->StatoItem(1), 2);
    EXPECT_EQ(Righe(*f.ListaZEL()), kLetteratura);
    EXPECT_EQ(f.CodiceVoceCorrente(), kAllegoria);
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(FrmFinestraGlossarioTest, Screenshot) {
    FrmFinestraGlossario& f = Apri();
    CliccaNodo(f, "02");
    f.TxtSelezione()->SetText("l'");
    driver.Pump();
    const std::string png = driver.SaveScreenshotNamed("glossario");
    EXPECT_FALSE(png.empty());
    // The tree's margins show the dark blue of the background.
    const gfx::Rect r = f.TlistZEL()->ScreenRect();
    EXPECT_EQ(driver.PixelAt(r.left - 1, r.top + 5), gfx::Rgb(0, 0, 78));
}

}  // namespace
}  // namespace vek::test
