// The thematic paths window on the sample edition, opened as the reader opens it: the paths
// of the current disc in code order, the one the opener asks for selected with its text on
// the right and its media in the pane below the list, the Link button only for a path with
// related objects, a code given to the open window selecting that path, the panes at their
// thirds and after the bars are dropped, the embedded windows taken out and put back, and
// the window closing after a disc change or with an embedded window outside it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "SessioneCampione.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/VekTextCtrl.h"
#include "common/CodaUnload.h"
#include "common/ColoriCD.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "controls/PulsanteZel2001.h"
#include "lists/ListaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PictureBox.h"
#include "platform/jet/Database.h"
#include "platform/richtext/RichTextEngine.h"
#include "shell/FrmListaGenerica.h"
#include "shell/FrmMenu2002.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModHistoryZEL.h"
#include "shell/ModAmbienti.h"
#include "startup/CambioCD.h"
#include "startup/StartupGlobals.h"
#include "support/ProgramFixture.h"
#include "timeline/FrmFinestraCronologia.h"
#include "timeline/FrmFinestraPercorsi.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/ControlliDurantePresa.h"
#include "windows/SplitterZEL2001.h"

namespace vek::test {
namespace {

constexpr const char* kPoesia = "001101000000000";
constexpr const char* kAppunti = "001102000000000";
constexpr const char* kRoma = "001301000000000";
constexpr const char* kMare = "001303000000000";
constexpr const char* kScienza = "001401000000000";

class PercorsiTest : public ::testing::Test {
protected:
    // The program started on `disco` (the DVD when none).
    void Avvia(std::optional<int> disco = std::nullopt) {
        copia = PreparaCopiaCampione(programma.env, utente, disco);
        AvviaFinoAllaPrincipale(utente, driver, disco);
    }
    void TearDown() override {
        ScaricaFinestre();
        RipristinaProgramma();
    }

    // Opens environment 26 as a link or the main menu does, and lets the window settle.
    FrmFinestraPercorsi& Apri(const std::string& codice, const std::string& prefisso = "PERC") {
        EXPECT_EQ(AMBIENTE_ApriAmbiente(26, codice, true, -99, nullptr, "", prefisso, ""), EsitoApertura::Aperto);
        driver.Pump();
        return F();
    }
    static FrmFinestraPercorsi& F() { return FrmFinestraPercorsi::Instance(); }
    static lists::ListaZEL2001& Lista() { return *F().ListaZEL(); }
    static FrmFinestraLemma2002& Lemma() { return *F().FinestraLemmaIncorporata(); }
    static FrmFinestraMedia& Media() { return *F().FrmSottoFinestraMedia(); }

    static std::vector<std::string> CodiciElencati() {
        std::vector<std::string> out;
        for (const VocePercorso& v : F().Percorsi()) out.push_back(v.codice);
        return out;
    }
    static std::string TestoMostrato() { return Lemma().VekText()->alltext().Text(); }
    static bool Mostra(const std::string& parole) { return TestoMostrato().find(parole) != std::string::npos; }
    // The row the list shows current, and the state it draws it in.
    static std::int32_t RigaCorrente() { return Lista().ItemCorrente(); }

    TestProgram programma;
    testsupport::HeadlessDriver driver;
    UtenteCheIgnora utente;
    sample::SampleCopy copia;
};

TEST_F(PercorsiTest, TheMainMenuOpensTheFirstPathWithItsTextAndMedia) {
    Avvia();
    FrmMenu2002& menu = FrmMenu2002::Instance();
    menu.Load();
    // The DVD counts its menu rows without the two it lacks: row 25 is the paths'.
    menu.ZELmenu_ItemClick(25);
    driver.AdvanceClock(300);
    driver.Pump();
    FrmFinestraPercorsi& f = F();
    ASSERT_TRUE(f.IsLoaded());
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.FinestraZEL()->TitoloFinestra(), "PERCORSI TEMATICI");
    EXPECT_EQ(CodiciElencati(), (std::vector<std::string>{kPoesia, kAppunti, kRoma, kMare, kScienza}))
        << "every path on the DVD, the row of another ending left out";
    // "001101" equals no code: row 1 is chosen, and its text and media are shown.
    EXPECT_EQ(RigaCorrente(), 1);
    EXPECT_EQ(Lista().StatoItem(1), 2);
    EXPECT_EQ(Lista().testo(1), "Percorso: la poesia delle origini");
    EXPECT_EQ(Lista().CDCollegati(1), kPoesia);
    EXPECT_EQ(f.CodicePercorso(), kPoesia);
    EXPECT_TRUE(Mostra("Un itinerario tra i padri della lingua italiana.")) << TestoMostrato();
    EXPECT_TRUE(f.PulsanteLink()->Visible());
    EXPECT_EQ(Media().ArrayDiMedia(), (std::vector<std::string>{"", "10101", "10102"}));
    EXPECT_EQ(Media().CodiceDelMediaCorrente(), "10101");
    EXPECT_TRUE(Media().Visible());
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(PercorsiTest, TheMainMenuAlsoReachesTheChronology) {
    Avvia();
    FrmMenu2002& menu = FrmMenu2002::Instance();
    menu.Load();
    // The DVD's row 19 is the chronology's.
    menu.ZELmenu_ItemClick(19);
    driver.AdvanceClock(300);
    driver.Pump();
    EXPECT_TRUE(FrmFinestraCronologia::Instance().IsLoaded());
    EXPECT_FALSE(F().IsLoaded());
}

TEST_F(PercorsiTest, TheMaximiseButtonFillsTheMainWindowAndRestores) {
    Avvia();
    FrmFinestraPercorsi& f = Apri(kPoesia);
    const gfx::Rect prima = f.ScreenRect();
    f.FinestraZEL_ClickPulsante(1);
    driver.Pump();
    EXPECT_EQ(f.FinestraZEL()->StatoFinestra(), 2);
    EXPECT_GE(f.ScreenRect().Width(), prima.Width());
    // The panes follow the new size: the text pane ends the client area's width from the
    // frame's left edge.
    FinestraZEL2001& cornice = *f.FinestraZEL();
    EXPECT_LT(std::abs(f.PicSfondoTesti()->Left() + f.PicSfondoTesti()->Width() - cornice.ScaleWidth()),
              forms::Application::Get().TwipsPerPixel());
    EXPECT_EQ(Lemma().ScreenRect(), f.PicSfondoTesti()->ScreenRect());
    f.FinestraZEL_ClickPulsante(1);
    driver.Pump();
    EXPECT_EQ(f.FinestraZEL()->StatoFinestra(), 0);
    EXPECT_EQ(f.ScreenRect(), prima);
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(PercorsiTest, TheFirstFillSelectsTheCodeTheOpenerAsksFor) {
    Avvia();
    const struct {
        const char* codice;
        const char* prefisso;
        std::int32_t riga;
        const char* percorso;
        const char* parole;
    } casi[] = {
        {kRoma, "PERC", 3, kRoma, "Dodici secoli di storia italiana"},
        {"PERC001303000000000", "", 4, kMare, "Un viaggio per mare"},
        {kScienza, "", 5, kScienza, "Dalle scoperte della scienza"},
        {"", "PERC", 1, kPoesia, "padri della lingua"},
        {"001101000000005", "PERC", 1, kPoesia, "padri della lingua"},  // not listed
        {"perc001303000000000", "PERC", 1, kPoesia, "padri della lingua"},  // the prefix's case counts
    };
    for (const auto& c : casi) {
        FrmFinestraPercorsi& f = Apri(c.codice, c.prefisso);
        ASSERT_TRUE(f.IsLoaded()) << c.codice;
        EXPECT_EQ(RigaCorrente(), c.riga) << c.codice;
        EXPECT_EQ(Lista().StatoItem(c.riga), 2) << c.codice;
        EXPECT_EQ(f.CodicePercorso(), c.percorso) << c.codice;
        EXPECT_TRUE(Mostra(c.parole)) << c.codice << ": " << TestoMostrato();
        f.Unload();
        driver.Pump();
    }
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(PercorsiTest, EachDiscListsItsOwnPaths) {
    Avvia(1);
    FrmFinestraPercorsi& f = Apri("001101");
    EXPECT_EQ(CodiciElencati(), (std::vector<std::string>{kPoesia, kAppunti}));
    EXPECT_EQ(Lista().NumItem(), 2);
    EXPECT_TRUE(Mostra("padri della lingua"));
    // The query over the catalogue, for the discs the sample gives paths and two without.
    // Start-up moved two paths: 001303 to discs 4, 8 and 9, 001401 to discs 3, 8 and 9.
    const struct {
        std::int32_t disco;
        std::vector<std::string> codici;
    } casi[] = {
        {1, {kPoesia, kAppunti}},
        {2, {}},
        {3, {kRoma, kScienza}},
        {4, {kMare}},
        {7, {}},
        {8, {kPoesia, kAppunti, kRoma, kMare, kScienza}},
    };
    for (const auto& c : casi) {
        auto rs = ApriQueryPercorsi(*gDatabaseSuHD, c.disco);
        std::vector<std::string> codici;
        for (const VocePercorso& v : LeggiVociPercorsi(*rs)) codici.push_back(v.codice);
        EXPECT_EQ(codici, c.codici) << "disc " << c.disco;
    }
    EXPECT_TRUE(f.IsLoaded());
}

TEST_F(PercorsiTest, ADiscWithoutPathsListsNothingAndLoadsNothing) {
    Avvia(2);
    FrmFinestraPercorsi& f = Apri("001101");
    ASSERT_TRUE(f.IsLoaded());
    EXPECT_TRUE(CodiciElencati().empty());
    EXPECT_EQ(Lista().NumItem(), 0);
    EXPECT_EQ(f.CodicePercorso(), "001101") << "no selection replaced the code asked for";
    EXPECT_EQ(Lemma().DatiLemmaCorrente().CodiceCorrente(), "");
    EXPECT_TRUE(f.PulsanteLink()->Visible()) << "as it was set up at load";
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(PercorsiTest, OnDiscEightAPathTheDiscLacksAsksForADiscThatHoldsIt) {
    Avvia(8);
    std::vector<std::vector<std::int32_t>> richieste;
    SetRichiestaInserimentoCD([&](const std::vector<std::int32_t>& dischi) {
        richieste.push_back(dischi);
        return true;
    });
    FrmFinestraPercorsi& f = Apri("001101");
    SetRichiestaInserimentoCD(nullptr);
    // Every path is listed; the first is on discs 1 and 9 only, and the reader gives up.
    EXPECT_EQ(CodiciElencati(), (std::vector<std::string>{kPoesia, kAppunti, kRoma, kMare, kScienza}));
    EXPECT_EQ(RigaCorrente(), 1);
    ASSERT_EQ(richieste.size(), 1u);
    EXPECT_EQ(richieste[0].front(), 1) << "the first disc that holds it";
    EXPECT_EQ(gNumeroCDCorrente, 8);
    EXPECT_FALSE(f.PulsanteLink()->Visible()) << "no text was loaded";
    EXPECT_TRUE(f.IsLoaded());
}

TEST_F(PercorsiTest, TheLinkButtonShowsOnlyForAPathWithRelatedObjects) {
    Avvia();
    FrmFinestraPercorsi& f = Apri(kPoesia);
    controls::PulsanteZel2001& link = *f.PulsanteLink();
    ASSERT_TRUE(link.Visible());
    EXPECT_EQ(link.Caption(), "Link");
    // Pressed, it lists the path's related objects under itself.
    driver.Click(link);
    driver.Pump();
    EXPECT_TRUE(link.Value());
    ASSERT_TRUE(FrmListaGenerica::HasInstance());
    FrmListaGenerica& lista = FrmListaGenerica::Instance();
    ASSERT_TRUE(lista.IsLoaded());
    EXPECT_TRUE(lista.Visible());
    EXPECT_GE(lista.ListaZEL().NumItem(), 5) << "the five articles the path links";
    lista.Unload();
    driver.Pump();
    // The click that releases the button lists nothing.
    driver.Click(link);
    driver.Pump();
    EXPECT_FALSE(link.Value());
    EXPECT_FALSE(lista.IsLoaded());
    // The path that links nothing: its text is shown, the button is not.
    EXPECT_TRUE(Lista().EseguitoClickODoppioClick(0, 2));
    driver.Pump();
    EXPECT_EQ(f.CodicePercorso(), kAppunti);
    EXPECT_TRUE(Mostra("Un percorso di sole parole")) << TestoMostrato();
    EXPECT_FALSE(link.Visible());
    // Back on a path with relations, it shows again.
    EXPECT_TRUE(Lista().EseguitoClickODoppioClick(0, 3));
    driver.Pump();
    EXPECT_EQ(f.CodicePercorso(), kRoma);
    EXPECT_TRUE(link.Visible());
}

TEST_F(PercorsiTest, AClickOrACursorKeyOnTheListLoadsThatPath) {
    Avvia();
    FrmFinestraPercorsi& f = Apri(kPoesia);
    const gfx::Rect r = Lista().ScreenRect();
    const int riga_px = 17;  // the rows stand 17 pixels apart, as the list's cells
    driver.Click({r.left + 40, r.top + 2 * riga_px + riga_px / 2});
    driver.Pump();
    EXPECT_EQ(RigaCorrente(), 3);
    EXPECT_EQ(f.CodicePercorso(), kRoma);
    EXPECT_TRUE(Mostra("Dodici secoli")) << TestoMostrato();
    driver.PressKey(forms::vbKeyDown);
    driver.Pump();
    EXPECT_EQ(RigaCorrente(), 4);
    EXPECT_EQ(f.CodicePercorso(), kMare);
    EXPECT_TRUE(Mostra("Un viaggio per mare")) << TestoMostrato();
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(PercorsiTest, TheBarsFollowTheMouse) {
    Avvia();
    FrmFinestraPercorsi& f = Apri(kPoesia);
    const int px = forms::Application::Get().TwipsPerPixel();
    // Drags a bar by (dx, dy) pixels and lets it go: the bar's own loop runs while the
    // button is held.
    const auto trascina = [&](SplitterZEL2001& bar, int dx, int dy) {
        const gfx::Point da = testsupport::HeadlessDriver::CenterOf(bar);
        int passo = 0;
        SetPassoTrascinamento([&] {
            ++passo;
            if (passo == 1) driver.MoveTo({da.x + dx, da.y + dy});
            if (passo == 2) driver.Release({da.x + dx, da.y + dy});
        });
        driver.Press(da);
        driver.AdvanceClock(1000);
        SetPassoTrascinamento(nullptr);
    };
    SplitterZEL2001& h = *f.SplitterZELH();
    const int lista_prima = Lista().Height();
    trascina(h, 0, 60);
    // The bar reports its far edge: the drop lands within its own thickness of the drag.
    EXPECT_NEAR(Lista().Height(), lista_prima + 60 * px, 2 * px);
    EXPECT_EQ(f.PicSfondoMedia()->ScreenRect().top, h.ScreenRect().top + 2);
    EXPECT_EQ(Media().ScreenRect(), f.PicSfondoMedia()->ScreenRect());
    SplitterZEL2001& v = *f.SplitterZELV();
    const int sinistra_prima = v.Left();
    trascina(v, 100, 0);
    EXPECT_NEAR(v.Left(), sinistra_prima + 100 * px, 2 * px);
    EXPECT_EQ(f.PicSfondoTesti()->ScreenRect().left, v.ScreenRect().left + 2);
    EXPECT_EQ(Lemma().ScreenRect(), f.PicSfondoTesti()->ScreenRect());
}

TEST_F(PercorsiTest, ACodeGivenToTheOpenWindowSelectsThatPathWhenListed) {
    Avvia();
    FrmFinestraPercorsi& f = Apri("001101");
    ASSERT_EQ(RigaCorrente(), 1);
    // A listed path: row, text, Link button and history agree.
    Apri(kScienza);
    EXPECT_EQ(RigaCorrente(), 5);
    EXPECT_EQ(Lista().StatoItem(5), 2);
    EXPECT_EQ(Lista().StatoItem(1), 0);
    EXPECT_EQ(f.CodicePercorso(), kScienza);
    EXPECT_TRUE(Mostra("Dalle scoperte della scienza")) << TestoMostrato();
    EXPECT_EQ(Lemma().DatiLemmaCorrente().CodiceCorrente(), kScienza);
    EXPECT_TRUE(f.PulsanteLink()->Visible());
    ASSERT_GE(gIndiceHistoryMassimo, 2);
    EXPECT_EQ(gArrayHistory[gIndiceHistoryMassimo].Codice, kScienza);
    // With the prefix, and to the path without relations.
    Apri(std::string("PERC") + kAppunti, "");
    EXPECT_EQ(RigaCorrente(), 2);
    EXPECT_EQ(f.CodicePercorso(), kAppunti);
    EXPECT_FALSE(f.PulsanteLink()->Visible());
    // Any other code changes nothing.
    for (const char* altro : {"001101", "999999000000000", "", "001101000000005"}) {
        Apri(altro);
        EXPECT_EQ(RigaCorrente(), 2) << altro;
        EXPECT_EQ(f.CodicePercorso(), kAppunti) << altro;
        EXPECT_TRUE(Mostra("Un percorso di sole parole")) << altro;
    }
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(PercorsiTest, APathWithoutTextHidesTheLinkButtonAndSaysNothing) {
    Avvia();
    // A path in the catalogue whose text no disc holds.
    gDatabaseSuHD->Execute(
        "INSERT INTO OGGE_TabellaPivot (Prefisso, Codice, Titolo, PresenzaCD) VALUES (?, ?, ?, ?)",
        {jet::Value::Text("PERC"), jet::Value::Text("001901000000000"), jet::Value::Text("Percorso senza testo"),
         jet::Value::Text("123456789")});
    FrmFinestraPercorsi& f = Apri("001901000000000");
    ASSERT_EQ(CodiciElencati().back(), "001901000000000");
    EXPECT_EQ(RigaCorrente(), 6);
    EXPECT_EQ(f.CodicePercorso(), "001901000000000");
    EXPECT_FALSE(f.PulsanteLink()->Visible());
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
    // The next path still loads.
    EXPECT_TRUE(Lista().EseguitoClickODoppioClick(0, 1));
    driver.Pump();
    EXPECT_TRUE(Mostra("padri della lingua"));
    EXPECT_TRUE(f.PulsanteLink()->Visible());
}

TEST_F(PercorsiTest, TextAndMediaLieInTheirPanes) {
    Avvia();
    FrmFinestraPercorsi& f = Apri(kPoesia);
    FrmFinestraLemma2002& lemma = Lemma();
    FrmFinestraMedia& media = Media();
    EXPECT_EQ(CorniceDi(lemma).TipoFinestra(), 2);
    EXPECT_EQ(CorniceDi(lemma).SottoTipoFinestra(), 21);
    EXPECT_EQ(CorniceDi(media).TipoFinestra(), 7);
    EXPECT_EQ(CorniceDi(media).SottoTipoFinestra(), 21);
    EXPECT_EQ(lemma.Parent(), f.PicSfondoTesti());
    EXPECT_EQ(media.Parent(), f.PicSfondoMedia());
    EXPECT_TRUE(lemma.Visible());
    EXPECT_TRUE(media.Visible());
    EXPECT_EQ(lemma.ScreenRect(), f.PicSfondoTesti()->ScreenRect());
    EXPECT_EQ(media.ScreenRect(), f.PicSfondoMedia()->ScreenRect());
    // The shared windows are left alone.
    EXPECT_NE(&lemma, &FrmFinestraLemma2002::Instance());
    EXPECT_FALSE(FrmFinestraLemma2002::Instance().IsLoaded() && FrmFinestraLemma2002::Instance().Visible());
    EXPECT_FALSE(FrmFinestraMedia::Instance().IsLoaded() && FrmFinestraMedia::Instance().Visible());
    EXPECT_EQ(gIndiceHistoryMassimo, 1) << "the path's text adds no history entry of its own";
}

TEST_F(PercorsiTest, PanesStandAtTheirThirdsAndFollowTheBars) {
    Avvia();
    FrmFinestraPercorsi& f = Apri(kPoesia);
    const int px = forms::Application::Get().TwipsPerPixel();
    SplitterZEL2001& v = *f.SplitterZELV();
    SplitterZEL2001& h = *f.SplitterZELH();
    forms::PictureBox& contenitore = *f.PicContenitoreRicercaPercorsi();
    // Places are held in whole pixels: a third in twips lands within a pixel of it.
    const auto vicino = [&](int a, int b) { return std::abs(a - b) < px; };
    const auto terzo = [&] { return static_cast<int>(std::nearbyint(f.ScaleWidth() / 3.0)); };
    const auto terzo_sinistra = [&] { return contenitore.Height() / 3 - 2 * px + contenitore.Top(); };
    EXPECT_TRUE(vicino(v.Left(), terzo())) << v.Left() << " " << terzo();
    EXPECT_TRUE(h.Visible());
    EXPECT_TRUE(vicino(h.Top(), terzo_sinistra())) << h.Top() << " " << terzo_sinistra();
    EXPECT_EQ(f.PicSfondoTesti()->Left(), v.Left() + 2 * px);
    // The list ends where the bar begins; the media pane starts just below it.
    EXPECT_EQ(Lista().Top() + Lista().Height() + contenitore.Top(), h.Top());
    EXPECT_EQ(f.PicSfondoMedia()->Top() + contenitore.Top(), h.Top() + 2 * px);
    EXPECT_EQ(f.PicSfondoMedia()->Top() + f.PicSfondoMedia()->Height(), contenitore.Height());

    // The horizontal bar dropped lower: the list grows, the media pane follows.
    const int caduta = h.Top() + 1500;
    f.SplitterZELH_EseguitoSpostamento(h.Left(), caduta);
    EXPECT_EQ(h.Top(), caduta);
    EXPECT_EQ(Lista().Top() + Lista().Height() + contenitore.Top(), caduta);
    EXPECT_EQ(f.PicSfondoMedia()->Top() + contenitore.Top(), caduta + 2 * px);
    EXPECT_EQ(Media().ScreenRect(), f.PicSfondoMedia()->ScreenRect());

    // The vertical bar dropped: it keeps its place; the left pane and the text follow.
    f.SplitterZELV_EseguitoSpostamento(6000, v.Top());
    EXPECT_EQ(v.Left(), 6000);
    EXPECT_EQ(contenitore.Left() + contenitore.Width(), 6000);
    EXPECT_EQ(f.PicSfondoTesti()->Left(), 6000 + 2 * px);
    EXPECT_EQ(Lemma().ScreenRect(), f.PicSfondoTesti()->ScreenRect());
    // That layout put the horizontal bar back at its third.
    EXPECT_TRUE(vicino(h.Top(), terzo_sinistra())) << h.Top() << " " << terzo_sinistra();
    // A drop past the limit is held 100 pixels from the edge.
    f.SplitterZELV_EseguitoSpostamento(10, v.Top());
    EXPECT_EQ(v.Left(), 100 * px);

    // Any other layout puts both bars back at their thirds.
    f.SplitterZELH_EseguitoSpostamento(h.Left(), h.Top() + 900);
    f.Move(f.Left(), f.Top(), f.Width() - 1500, f.Height() - 900);
    driver.Pump();
    EXPECT_TRUE(vicino(v.Left(), terzo())) << v.Left() << " " << terzo();
    EXPECT_TRUE(vicino(h.Top(), terzo_sinistra())) << h.Top() << " " << terzo_sinistra();
    EXPECT_EQ(v.LimitePosizioneMinima(), 100 * px);
    EXPECT_EQ(v.LimitePosizioneMassima(), static_cast<int>(f.ScaleWidth()) - 100 * px);
    EXPECT_EQ(h.LimitePosizioneMassima(), static_cast<int>(f.ScaleHeight()) - 100 * px);
    // The Link button stands one pixel left of the frame's buttons, 7 pixels down.
    FinestraZEL2001& cornice = *f.FinestraZEL();
    EXPECT_EQ(f.PulsanteLink()->Left() + f.PulsanteLink()->Width() + px,
              cornice.ScaleLeft() + cornice.ToolbarPrincipale().Left());
    EXPECT_EQ(f.PulsanteLink()->Top(), 7 * px);
}

TEST_F(PercorsiTest, EmbeddedWindowsFloatOutAndBack) {
    Avvia();
    FrmFinestraPercorsi& f = Apri(kPoesia);
    FrmFinestraLemma2002& lemma = Lemma();
    FrmFinestraMedia& media = Media();
    // The article window's maximise button takes it out and puts it back.
    lemma.FinestraZEL_ClickPulsante(3);
    driver.Pump();
    EXPECT_TRUE(lemma.IsTopLevel());
    EXPECT_TRUE(lemma.Visible());
    lemma.FinestraZEL_ClickPulsante(3);
    driver.Pump();
    EXPECT_EQ(lemma.Parent(), f.PicSfondoTesti());
    // The media window's own button does the same.
    std::int16_t fuori = 8;
    media.FinestraZEL_ClickPulsante(fuori);
    driver.Pump();
    EXPECT_TRUE(media.IsTopLevel());
    EXPECT_TRUE(media.Visible());
    EXPECT_GT(media.ScreenRect().Width(), f.PicSfondoMedia()->ScreenRect().Width());
    std::int16_t dentro = 8;
    media.FinestraZEL_ClickPulsante(dentro);
    driver.Pump();
    EXPECT_EQ(media.Parent(), f.PicSfondoMedia());
    EXPECT_EQ(media.ScreenRect(), f.PicSfondoMedia()->ScreenRect());
}

TEST_F(PercorsiTest, ClosingTakesAFloatingEmbeddedWindowWithIt) {
    Avvia();
    FrmFinestraPercorsi& f = Apri(kPoesia);
    std::weak_ptr<forms::Control> lemma = Lemma().weak_from_this();
    std::weak_ptr<forms::Control> media = Media().weak_from_this();
    std::int16_t fuori = 8;
    Media().FinestraZEL_ClickPulsante(fuori);
    driver.Pump();
    ASSERT_TRUE(Media().IsTopLevel());
    // The close button queues the window; the main window's timer unloads it.
    f.FinestraZEL_ClickPulsante(2);
    EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(f));
    driver.AdvanceClock(100);
    driver.Pump();
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(f.FrmSottoFinestraMedia(), nullptr);
    EXPECT_EQ(f.FinestraLemmaIncorporata(), nullptr);
    for (const auto& w : {lemma, media}) {
        auto finestra = std::dynamic_pointer_cast<forms::Form>(w.lock());
        EXPECT_TRUE(!finestra || !finestra->IsLoaded());
    }
    for (const auto& form : forms::Application::Get().Forms()) {
        EXPECT_FALSE(form->IsLoaded() && form->Visible() && form->Name() == "FrmFinestraMedia" &&
                     form.get() != &FrmFinestraMedia::Instance())
            << "no media window of the paths is left on the screen";
    }
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
    // Opened again, it starts afresh.
    Apri(kRoma);
    EXPECT_EQ(RigaCorrente(), 3);
    EXPECT_TRUE(Mostra("Dodici secoli"));
    EXPECT_EQ(Media().Parent(), f.PicSfondoMedia());
}

TEST_F(PercorsiTest, ADiscChangeClosesTheWindow) {
    Avvia(1);
    FrmFinestraPercorsi& f = Apri(kPoesia);
    ASSERT_TRUE(f.IsLoaded());
    testsupport::ImpostaDrive(copia, 'D', "CdImages/CD3");
    ASSERT_EQ(CambioCDGlobale({3}, true), EsitoCambioCD::Pronto);
    EXPECT_EQ(gNumeroCDCorrente, 3);
    EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(f));
    driver.AdvanceClock(100);
    driver.Pump();
    EXPECT_FALSE(f.IsLoaded());
    // Opened again, the new disc's paths are listed.
    Apri("001101");
    EXPECT_EQ(CodiciElencati(), (std::vector<std::string>{kRoma, kScienza}));
    EXPECT_TRUE(Mostra("Dodici secoli"));
}

// The paths window with a path's text and its first picture, in the DVD's colours and in
// disc 1's.
class PercorsiSchermataTest : public PercorsiTest, public ::testing::WithParamInterface<int> {};

TEST_P(PercorsiSchermataTest, TextAndMediaInTheDiscsColours) {
    const int disco = GetParam();
    Avvia(disco == 9 ? std::nullopt : std::optional<int>(disco));
    ASSERT_EQ(gNumeroCDCorrente, disco);
    FrmFinestraPercorsi& f = Apri("001101");
    driver.AdvanceClock(500);
    driver.Pump();
    ASSERT_TRUE(Mostra("padri della lingua"));
    ASSERT_EQ(Media().CodiceDelMediaCorrente(), "10101");
    driver.SaveScreenshotNamed("percorsi_disco" + std::to_string(disco));
    // The Link button is painted in the disc's principal colour.
    const gfx::Rect link = f.PulsanteLink()->ScreenRect();
    EXPECT_EQ(driver.PixelAt(link.left + 5, (link.top + link.bottom) / 2),
              ColoreControllo(ColoriCDCorrenti().ColorePrincipale));
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

INSTANTIATE_TEST_SUITE_P(DueDischi, PercorsiSchermataTest, ::testing::Values(9, 1));

}  // namespace
}  // namespace vek::test
