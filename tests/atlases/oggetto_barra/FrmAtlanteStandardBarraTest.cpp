// The object atlas window's page toolbar, media panel, layout and frame buttons on the
// sample edition, with the test's own toolbar rows, page bindings and linked media written
// into its copy: the buttons an atlas row gives, the kind of each press, the media list a
// page binds, the panes by each atlas's shares, the two bars' drops, and the frame's search,
// copy, print and close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessioneCampione.h"
#include "articles/ModCopiaeStampa.h"
#include "articles/VekTextCtrl.h"
#include "common/ColoriCD.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "atlases/FrmAtlanteStandard.h"
#include "atlases/FrmSfondoAtlanti.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/TlistZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/forms/Application.h"
#include "platform/forms/PictureBox.h"
#include "platform/richtext/RichTextEngine.h"
#include "search/FrmFinestraRicercaGenerica.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"
#include "startup/CfgDatabase.h"
#include "startup/StartupGlobals.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/SplitterZEL2001.h"
#include "windows/TipiFinestra.h"

namespace vek {
namespace {

constexpr std::int32_t kPx = 15;

class BarraAtlanteTest : public ::testing::Test {
protected:
    void SetUp() override {
        copia = test::PreparaCopiaCampione(env, utente, 9);
        test::AvviaFinoAllaPrincipale(utente, driver, 9);
        HISTORY_Svuota();
    }
    void TearDown() override {
        SetApertoreAmbienti({});
        test::ScaricaFinestre();
        test::RipristinaProgramma();
    }
    static FrmAtlanteStandard& Atlante() { return FrmAtlanteStandard::Instance(); }
    static void Esegui(const std::string& sql) { gDatabaseSuHD->Execute(sql); }

    // Opens the window inside the background window of its atlas, as the environment
    // opener does, on page `codice` (the first page when empty).
    FrmAtlanteStandard& Apri(std::int32_t tipo, const std::string& codice = "") {
        FrmSfondoAtlanti& sfondo = FrmSfondoAtlanti::Instance();
        sfondo.SetTipoFinestra(tipo);
        if (!sfondo.IsLoaded()) sfondo.Load();
        FrmAtlanteStandard& a = Atlante();
        forms::Form* proprietaria = &sfondo;
        EXPECT_TRUE(ApriFinestra(a, kFinestraAtlanteStandard, -1, proprietaria, nullptr, tipo, true, -1, -1, -1, -1));
        if (!codice.empty()) {
            EXPECT_TRUE(a.SetCodiceAtlanteAttuale(codice));
        }
        driver.Pump();
        return a;
    }
    controls::ToolbarZel2001& Barra() { return *Atlante().ToolbarZel(); }
    FinestraZEL2001& Cornice() { return *Atlante().FinestraZEL(); }
    // Reports of the window's own routines (the window manager's placement of a window of
    // this type asks the background window for a bar it may not have).
    std::vector<std::string> Segnalazioni() const {
        std::vector<std::string> out;
        for (const std::string& t : utente.Testi()) {
            if (t.find("ApriFinestra") == std::string::npos) out.push_back(t);
        }
        return out;
    }
    // The music atlas's page 4 binding: `pulsanti` as "Prefisso..., Codice..." assignments.
    static void LegaPaginaMusica(const std::string& codice, const std::string& assegnazioni) {
        Esegui("UPDATE ATLA_StrutturaPagina SET " + assegnazioni + " WHERE Prefisso = 'AMUS' AND Codice = '" + codice +
               "'");
    }
    static void MediaDellaPagina(const std::string& codice, const std::vector<std::string>& media) {
        Esegui("DELETE FROM ATLA_OggettiCollegati WHERE PrefissoAtlante = 'AMUS' AND CodiceAtlante = '" + codice + "'");
        for (const std::string& m : media) {
            Esegui("INSERT INTO ATLA_OggettiCollegati (PrefissoAtlante, CodiceAtlante, PrefissoOggetto, CodiceOggetto) "
                   "VALUES ('AMUS', '" + codice + "', 'M', '" + m + "')");
        }
    }
    // The unload queue drains on the main window's 10 ms timer.
    void Scarica() {
        driver.AdvanceClock(20);
        driver.Pump();
    }
    std::string TestoMostrato() { return Atlante().VekText()->alltext().Text(); }

    testsupport::TestEnvironment env;
    test::UtenteCheIgnora utente;
    testsupport::HeadlessDriver driver{gfx::Size{1024, 768}};
    sample::SampleCopy copia;
};

TEST_F(BarraAtlanteTest, AToolbarRowWithOnlyPulsante2AndTesto1GivesTwoButtons) {
    Esegui("UPDATE ATLA_StrutturaAtlante SET Pulsante1 = NULL, Pulsante3 = '', Testo2 = NULL, Testo3 = NULL "
           "WHERE Prefisso = 'AMUS'");
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteMusica);
    controls::ToolbarZel2001& t = Barra();
    ASSERT_EQ(t.NumPulsanti(), 2);
    EXPECT_EQ(t.Pulsante(1)->Caption(), "PERSONAGGI");
    EXPECT_EQ(t.Pulsante(2)->Caption(), "STORIA");
    EXPECT_EQ(a.CampiPulsanti(), (std::vector<std::string>{"", "Pulsante2", "Testo1"}));
    EXPECT_EQ(a.PrefissiPulsanti().size(), 3u);
    EXPECT_EQ(t.Width(), 2 * 130 * kPx);
    EXPECT_TRUE(t.Visible());
    // Toolbar and buttons in the current disc's colours.
    const TipoColoriCD& colori = gColoriCD[gNumeroCDCorrente];
    EXPECT_EQ(t.BackColor(), ColoreControllo(colori.ColorePrincipale));
    EXPECT_EQ(t.Pulsante(1)->ColoreSfondo(), static_cast<std::int32_t>(colori.ColorePrincipale));
    // The toolbar ends 17 pixels left of the frame's own buttons; Link stands 1 pixel left of it.
    FinestraZEL2001& f = Cornice();
    EXPECT_NEAR(t.Left() + t.Width(), f.ScaleLeft() + f.ToolbarPrincipale().Left() - 17 * kPx, kPx);
    EXPECT_EQ(t.Top(), 4 * kPx);
    EXPECT_NEAR(a.PulsanteLink()->Left(), t.Left() - a.PulsanteLink()->Width() - kPx, kPx);
    EXPECT_TRUE(Segnalazioni().empty()) << Segnalazioni().front();
}

TEST_F(BarraAtlanteTest, ResizingTheWindowKeepsTheToolbarBesideTheFrameButtons) {
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteMusica, "1");
    controls::ToolbarZel2001& t = Barra();
    FinestraZEL2001& f = Cornice();
    auto distanza = [&] { return f.ScaleLeft() + f.ToolbarPrincipale().Left() - (t.Left() + t.Width()); };
    const int prima = distanza();
    const int left = t.Left();
    a.Move(a.Left(), a.Top(), a.Width() - 3000, a.Height());
    driver.Pump();
    EXPECT_NEAR(t.Left(), left - 3000, kPx);
    EXPECT_NEAR(distanza(), prima, kPx);
    a.Move(a.Left(), a.Top(), a.Width() + 3000, a.Height());
    driver.Pump();
    EXPECT_NEAR(distanza(), prima, kPx);
    EXPECT_NEAR(t.Left(), left, kPx);
}

TEST_F(BarraAtlanteTest, AnAtlasWithoutAToolbarRowShowsNoButtonsAndItsPages) {
    Esegui("DELETE FROM ATLA_StrutturaAtlante WHERE Prefisso = 'AMUS'");
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteMusica, "4");
    EXPECT_EQ(Barra().NumPulsanti(), 0);
    EXPECT_EQ(a.CampiPulsanti().size(), 1u);
    EXPECT_TRUE(a.VekText()->Visible());
    a.ToolbarZel_ButtonClick(1);  // no such button: nothing
    EXPECT_TRUE(Segnalazioni().empty()) << Segnalazioni().front();
}

TEST_F(BarraAtlanteTest, MediaButtonsFindTheirMediumOrAppendIt) {
    MediaDellaPagina("0004", {"70705", "70708"});
    LegaPaginaMusica("0004", "PrefissoPulsante1 = 'M', CodicePulsante1 = '70708', "
                             "PrefissoPulsante2 = 'M', CodicePulsante2 = '70701', "
                             "PrefissoPulsante3 = 'M', CodicePulsante3 = '70701'");
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteMusica, "4");
    FrmFinestraMedia& media = *a.FinestraMediaAtlante();
    EXPECT_EQ(media.ArrayDiMedia(), (std::vector<std::string>{"70705", "70708", "70701"}));
    EXPECT_EQ(a.IndiciMediaPulsanti()[1], 1);
    EXPECT_EQ(a.IndiciMediaPulsanti()[2], 2);
    EXPECT_EQ(a.IndiciMediaPulsanti()[3], 2);
    EXPECT_TRUE(a.PicSfondoMedia()->Visible());
    // The first medium of the page is on show at once; a media button shows its own.
    EXPECT_EQ(media.CodiceDelMediaCorrente(), "70705");
    a.ToolbarZel_ButtonClick(2);
    EXPECT_EQ(media.CodiceDelMediaCorrente(), "70701");
    a.ToolbarZel_ButtonClick(1);
    EXPECT_EQ(media.CodiceDelMediaCorrente(), "70708");
    EXPECT_EQ(a.CodiceAtlanteAttuale(), "4") << "the page stays";
    EXPECT_TRUE(Segnalazioni().empty()) << Segnalazioni().front();
}

TEST_F(BarraAtlanteTest, APageWithoutMediaHidesThePanelAndTheTreeKeepsItsShare) {
    MediaDellaPagina("0004", {"70708"});
    MediaDellaPagina("0003", {});
    LegaPaginaMusica("0003", "PrefissoPulsante1 = 'L', PrefissoPulsante2 = NULL");
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteMusica, "4");
    ASSERT_TRUE(a.PicSfondoMedia()->Visible());
    const int altezza_albero = a.TlistZEL()->Height();
    EXPECT_TRUE(a.VaiAlCodice(3));
    driver.Pump();
    EXPECT_FALSE(a.PicSfondoMedia()->Visible());
    EXPECT_FALSE(a.FinestraMediaAtlante()->Visible());
    EXPECT_EQ(a.TlistZEL()->Height(), altezza_albero);
    // Back to a page with media: the panel returns with its medium.
    EXPECT_TRUE(a.VaiAlCodice(4));
    driver.Pump();
    EXPECT_TRUE(a.PicSfondoMedia()->Visible());
    EXPECT_EQ(a.FinestraMediaAtlante()->CodiceDelMediaCorrente(), "70708");
}

TEST_F(BarraAtlanteTest, TextButtonsSwapThePagesTextsAndOneTextDisablesThem) {
    // Page 1's second text is page 4's first; its third names no article.
    LegaPaginaMusica("0001", "PrefissoTesto2 = 'L', CodiceTesto2 = (SELECT CodiceTesto1 FROM ATLA_StrutturaPagina "
                             "WHERE Prefisso = 'AMUS' AND Codice = '0004'), "
                             "PrefissoTesto3 = 'L', CodiceTesto3 = '301999000000000'");
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteMusica, "1");
    const int testo1 = 4;  // Pulsante1..3, then Testo1..3
    ASSERT_EQ(a.CampiPulsanti()[testo1], "Testo1");
    const std::string primo = TestoMostrato();
    ASSERT_FALSE(primo.empty());
    for (int i = testo1; i <= testo1 + 2; ++i) EXPECT_TRUE(Barra().Pulsante(i)->Enabled()) << i;
    a.ToolbarZel_ButtonClick(testo1 + 1);
    const std::string secondo = TestoMostrato();
    EXPECT_NE(secondo, primo);
    EXPECT_EQ(a.CodiceAtlanteAttuale(), "1") << "the page stays";
    a.ToolbarZel_ButtonClick(testo1);
    EXPECT_EQ(TestoMostrato(), primo);
    // A text button whose article is missing hides the pane, without a message.
    a.ToolbarZel_ButtonClick(testo1 + 2);
    EXPECT_FALSE(a.VekText()->Visible());
    a.ToolbarZel_ButtonClick(testo1 + 1);
    EXPECT_TRUE(a.VekText()->Visible());

    // Page 4 binds one text only: every text button is disabled, and its text is the one
    // page 1 showed second.
    EXPECT_TRUE(a.VaiAlCodice(4));
    EXPECT_EQ(TestoMostrato(), secondo);
    for (int i = testo1; i <= testo1 + 2; ++i) EXPECT_FALSE(Barra().Pulsante(i)->Enabled()) << i;
    EXPECT_TRUE(Segnalazioni().empty()) << Segnalazioni().front();
}

TEST_F(BarraAtlanteTest, AnObjectButtonOpensItsObjectAfter200MsAndThePageStays) {
    LegaPaginaMusica("0004", "PrefissoPulsante2 = 'L', CodicePulsante2 = '301705000000000'");
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteMusica, "4");
    std::vector<RichiestaAmbiente> aperture;
    test::RegistraAperture(aperture);
    a.ToolbarZel_ButtonClick(2);
    driver.AdvanceClock(199);
    EXPECT_TRUE(aperture.empty());
    driver.AdvanceClock(1);
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, 1);
    EXPECT_EQ(aperture[0].codice, "301705000000000");
    EXPECT_EQ(aperture[0].prefisso, "L");
    EXPECT_EQ(a.CodiceAtlanteAttuale(), "4");
}

// The panes on the window itself, each atlas by its shares; the window keeps whole pixels,
// so every edge is within a pixel of the rule.
TEST_F(BarraAtlanteTest, PanesFollowEachAtlasShares) {
    const struct {
        std::int32_t tipo;
        double albero;   // of the column's height
        double colonna;  // of the free width
    } casi[] = {
        {kFinestraAtlanteMusica, 1.0 / 3, 3.0 / 5},
        {kFinestraAntologiaPoesia, 2.0 / 3, 2.0 / 5},
        {kFinestraAntologiaTeatro, 1.0 / 3, 2.0 / 5},
    };
    for (const auto& c : casi) {
        FrmAtlanteStandard& a = Apri(c.tipo, "1");
        FinestraZEL2001& f = Cornice();
        const double h = f.ScaleHeight() - 4 * kPx;
        const double w = (f.ScaleWidth() - 4 * kPx) * c.colonna;
        lists::TlistZEL2001& albero = *a.TlistZEL();
        SplitterZEL2001& barra_h = *a.SplitterZELH();
        SplitterZEL2001& barra_v = *a.SplitterZELV();
        forms::PictureBox& media = *a.PicSfondoMedia();
        VekTextCtrl& testo = *a.VekText();
        EXPECT_NEAR(albero.Left(), f.ScaleLeft() + 2 * kPx, kPx) << c.tipo;
        EXPECT_NEAR(albero.Top(), f.ScaleTop(), kPx) << c.tipo;
        EXPECT_NEAR(albero.Width(), w, kPx) << c.tipo;
        EXPECT_NEAR(albero.Height(), h * c.albero - 2 * kPx, kPx) << c.tipo;
        EXPECT_TRUE(barra_h.Visible());
        EXPECT_NEAR(barra_h.Top(), f.ScaleTop() + h * c.albero - 2 * kPx, kPx) << c.tipo;
        EXPECT_NEAR(media.Top(), barra_h.Top() + 2 * kPx, kPx) << c.tipo;
        EXPECT_NEAR(media.Top() + media.Height(), f.ScaleTop() + h, kPx) << c.tipo;
        EXPECT_NEAR(barra_v.Left(), albero.Left() + albero.Width(), kPx) << c.tipo;
        // The text pane starts clear of the bar: its first column of pixels is its own.
        EXPECT_EQ(testo.Left(), barra_v.Left() + barra_v.Width()) << c.tipo;
        const gfx::Rect r = testo.ScreenRect();
        EXPECT_EQ(forms::Application::Get().ControlAt({r.left, (r.top + r.bottom) / 2}), &testo) << c.tipo;
        EXPECT_NEAR(testo.Left() + testo.Width(), f.ScaleLeft() + f.ScaleWidth(), kPx) << c.tipo;
        EXPECT_NEAR(barra_v.Height(), h, kPx) << c.tipo;
        // The drag limits, from the window's edges.
        EXPECT_EQ(barra_h.LimitePosizioneMinima(), 100 * kPx);
        EXPECT_EQ(barra_h.LimitePosizioneMassima(), a.ScaleHeight() - 200 * kPx);
        EXPECT_EQ(barra_v.LimitePosizioneMinima(), 100 * kPx);
        EXPECT_EQ(barra_v.LimitePosizioneMassima(), a.ScaleWidth() - 100 * kPx);
        // The media window fills its panel.
        const FrmFinestraMedia& finestra_media = *a.FinestraMediaAtlante();
        EXPECT_EQ(finestra_media.Width(), media.ScaleWidth()) << c.tipo;
        EXPECT_EQ(finestra_media.Height(), media.ScaleHeight()) << c.tipo;
        // The activation maximised the window below the main window's menu bar.
        const FrmPrincipale& principale = FrmPrincipale::Instance();
        EXPECT_EQ(a.Left(), 0);
        EXPECT_EQ(a.Top(), principale.GlAltezzaBarraMenu);
        EXPECT_EQ(a.Width(), principale.ScaleWidth());
        EXPECT_EQ(a.Height(), principale.ScaleHeight() - principale.GlAltezzaBarraMenu);
        a.Unload();
        FrmSfondoAtlanti::Instance().Unload();
        driver.Pump();
    }
    EXPECT_TRUE(Segnalazioni().empty()) << Segnalazioni().front();
}

TEST_F(BarraAtlanteTest, DroppedBarsMoveThePanesWithinTheirLimits) {
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteMusica, "1");
    FinestraZEL2001& f = Cornice();
    lists::TlistZEL2001& albero = *a.TlistZEL();
    SplitterZEL2001& barra_h = *a.SplitterZELH();
    SplitterZEL2001& barra_v = *a.SplitterZELV();
    forms::PictureBox& media = *a.PicSfondoMedia();
    const int top_condivisione = barra_h.Top();

    a.SplitterZELH_EseguitoSpostamento(777, 5000);
    EXPECT_NEAR(barra_h.Top(), 5000, kPx);
    EXPECT_NEAR(media.Top(), 5000 + 2 * kPx, kPx);
    EXPECT_NEAR(albero.Height() + 2 * kPx + media.Height(), f.ScaleHeight() - 4 * kPx, kPx);

    a.SplitterZELV_EseguitoSpostamento(4500, 777);
    EXPECT_NEAR(barra_v.Left(), 4500, kPx);
    EXPECT_NEAR(albero.Width(), 4500 - (f.ScaleLeft() + 2 * kPx), kPx);
    EXPECT_EQ(a.VekText()->Left(), barra_v.Left() + barra_v.Width());
    // The column changed size: the horizontal bar is back at its share.
    EXPECT_EQ(barra_h.Top(), top_condivisione);
    EXPECT_FALSE(a.SplitterVerticaleSpostato());

    // Dropped past the frame's right margin, the bar is pulled back 100 pixels inside.
    a.SplitterZELV_EseguitoSpostamento(f.ScaleWidth() + 3000, 0);
    EXPECT_NEAR(barra_v.Left(), f.ScaleWidth() - 100 * kPx, kPx);

    // The next layout takes the column's width from the share again.
    Cornice().ForzaResize();
    EXPECT_NEAR(albero.Width(), (f.ScaleWidth() - 4 * kPx) * 0.6, kPx);
    EXPECT_TRUE(Segnalazioni().empty()) << Segnalazioni().front();
}

TEST_F(BarraAtlanteTest, WithTheTextHiddenTheVerticalBarIsAsTallAsTheTree) {
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteMusica, "1");
    a.VekText()->SetVisible(false);
    a.PosizionaSplitterVerticale();
    EXPECT_EQ(a.SplitterZELV()->Height(), a.TlistZEL()->Height());
    a.VekText()->SetVisible(true);
    a.PosizionaSplitterVerticale();
    EXPECT_GT(a.SplitterZELV()->Height(), a.TlistZEL()->Height());
}

TEST_F(BarraAtlanteTest, CopyAndPrintActOnlyWhileTheTextShows) {
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteMusica, "1");
    std::int16_t copia_ = 2;
    std::int16_t stampa = 3;
    a.VekText()->SetVisible(false);
    CopiaeStampa_OggettoTesto(std::weak_ptr<richtext::RichTextEngine>());
    a.FinestraZEL_ClickPulsante(copia_);
    a.FinestraZEL_ClickPulsante(stampa);
    EXPECT_EQ(CopiaeStampa_TestoRegistrato(), nullptr);
    EXPECT_TRUE(utente.Testi().empty() || Segnalazioni().empty());

    a.VekText()->SetVisible(true);
    a.FinestraZEL_ClickPulsante(copia_);
    ASSERT_NE(CopiaeStampa_TestoRegistrato(), nullptr);
    EXPECT_EQ(CopiaeStampa_TestoRegistrato().get(), &a.VekText()->alltext());
    utente.Answer(forms::vbNo);
    a.FinestraZEL_ClickPulsante(stampa);
    const auto testi = utente.Testi();
    EXPECT_NE(std::find(testi.begin(), testi.end(), kDomandaStampa), testi.end());
    EXPECT_EQ(CopiaeStampa_DidascaliaRegistrata(), nullptr);
}

TEST_F(BarraAtlanteTest, TheSearchButtonOpensAndClosesTheAtlasSearch) {
    FrmAtlanteStandard& a = Apri(kFinestraAntologiaPoesia, "1");
    std::int16_t ricerca = 1;
    a.FinestraZEL_ClickPulsante(ricerca);
    Scarica();
    FrmFinestraRicercaGenerica& r = FrmFinestraRicercaGenerica::Instance();
    ASSERT_TRUE(r.IsLoaded());
    EXPECT_TRUE(r.Visible());
    EXPECT_EQ(r.FinestraZEL()->SottoTipoFinestra(), kFinestraAntologiaPoesia);
    EXPECT_EQ(r.NomeCampoTesto(), "Titolo");
    EXPECT_EQ(r.FormDiPartenzaDellaRicerca(), &a);
    EXPECT_EQ(r.PulsanteCollegato(), Cornice().ToolbarPrincipale().Pulsante(1));
    a.FinestraZEL_ClickPulsante(ricerca);
    Scarica();
    EXPECT_FALSE(r.IsLoaded());
    a.FinestraZEL_ClickPulsante(ricerca);
    Scarica();
    EXPECT_TRUE(r.IsLoaded());
    EXPECT_TRUE(Segnalazioni().empty()) << Segnalazioni().front();
}

TEST_F(BarraAtlanteTest, CloseHidesTheAtlasAndQueuesTheBackgroundWindow) {
    FrmAtlanteStandard& a = Apri(kFinestraAtlanteMusica, "4");
    std::int16_t chiudi = 4;
    a.FinestraZEL_ClickPulsante(chiudi);
    EXPECT_FALSE(a.Visible());
    EXPECT_TRUE(FrmSfondoAtlanti::Instance().IsLoaded()) << "queued, not unloaded at once";
    Scarica();
    EXPECT_FALSE(FrmSfondoAtlanti::Instance().IsLoaded());
    std::int16_t altro = 9;
    a.FinestraZEL_ClickPulsante(altro);  // any other button: nothing
}

TEST_F(BarraAtlanteTest, AMusicPageWithItsToolbarAndMedia) {
    MediaDellaPagina("0004", {"70708", "70705"});
    Apri(kFinestraAtlanteMusica, "4");
    driver.Pump();
    const std::string file = driver.SaveScreenshotNamed("atlante_oggetti_barra_musica");
    EXPECT_FALSE(file.empty());
}

}  // namespace
}  // namespace vek
