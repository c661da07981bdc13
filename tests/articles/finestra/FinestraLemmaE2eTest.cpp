// The article window driven like a reader on the sample edition, with the virtual clock:
// a link opens its article a moment later with a history step, a media icon selects its
// tree row and goes to the media window, a heading of the tree scrolls the text, the
// title-bar buttons copy and print, and screenshots at the smallest and largest text size.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../stampa/ProgrammiEsterni.h"
#include "ArticoloCampioneFixture.h"
#include "articles/ModCopiaeStampa.h"
#include "articles/ModLemma.h"
#include "controls/ScrollbarZel2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/forms/ClipboardObject.h"
#include "platform/forms/Printer.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"
#include "startup/CfgSettings.h"

namespace vek::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDivinaCommedia = "301101000000000";
constexpr const char* kDante = "301102000000000";
// The reading guide: headings of every level, links, small capitals and sizes, and media
// lines one after another.
constexpr const char* kGuida = "301109000000000";

class FinestraLemmaE2eTest : public ArticoloCampioneTest {
protected:
    FrmFinestraLemma2002& Apri(const std::string& codice, const std::string& parole = "") {
        EXPECT_EQ(AMBIENTE_ApriAmbiente(1, codice, true, -99, nullptr, "", "L", parole), EsitoApertura::Aperto);
        driver.Pump();
        return FrmFinestraLemma2002::Instance();
    }
    // The screen point over character `pos` of the text shown.
    gfx::Point PuntoDelCarattere(FrmFinestraLemma2002& f, int pos) {
        richtext::RichTextEngine& e = f.VekText()->alltext();
        const gfx::Point p = e.PointFromPosition(pos);
        const gfx::Rect r = f.VekText()->ScreenRect();
        return {r.left + p.x + 3, r.top + p.y + 6};
    }
    // The character position of the first `testo` in the text shown.
    static int Posizione(FrmFinestraLemma2002& f, const std::string& testo) {
        const std::string tutto = f.VekText()->alltext().Text();
        const auto at = tutto.find(testo);
        EXPECT_NE(at, std::string::npos) << testo;
        return static_cast<int>(Caratteri(tutto.substr(0, at)).size());
    }
    // The size, in points, of the first character of the first `testo` in the text shown.
    static double Corpo(FrmFinestraLemma2002& f, const std::string& testo) {
        richtext::RichTextEngine& e = f.VekText()->alltext();
        e.SetSelStart(Posizione(f, testo));
        e.SetSelLength(1);
        const double punti = e.SelFontSize();
        e.SetSelStart(0);
        return punti;
    }
    // The reader's text size, as the settings give it at start.
    static void DimensioneTesto(std::int16_t dimensione) {
        gDimensioneTesto = dimensione;
        IntestazioneRTFLemma = CostruisciIntestazioneRTFLemma(dimensione);
    }
    // The article window closed, so that the next opening loads its article afresh.
    void Chiudi(FrmFinestraLemma2002& f) {
        f.Unload();
        driver.Pump();
    }
    static std::vector<std::string> Storia() {
        std::vector<std::string> out;
        for (int i = 1; i <= gIndiceHistoryMassimo; ++i) out.push_back(gArrayHistory[i].Codice);
        return out;
    }
};

TEST_F(FinestraLemmaE2eTest, LinkClickOpensItsArticleLaterWithAHistoryStep) {
    FrmFinestraLemma2002& f = Apri(kDivinaCommedia);
    ASSERT_EQ(Storia(), std::vector<std::string>{kDivinaCommedia});
    driver.Click(PuntoDelCarattere(f, Posizione(f, "Dante Alighieri") + 2));
    driver.AdvanceClock(150);
    EXPECT_EQ(f.FinestraZEL()->TitoloBacchettone(), "Divina Commedia");
    driver.AdvanceClock(100);
    EXPECT_EQ(f.FinestraZEL()->TitoloBacchettone(), "Dante Alighieri");
    EXPECT_EQ(Storia(), (std::vector<std::string>{kDivinaCommedia, kDante}));
    // Going back and forward shows the steps again and records none.
    EXPECT_TRUE(HISTORY_VaiItemPrecedente());
    driver.AdvanceClock(300);
    EXPECT_EQ(f.FinestraZEL()->TitoloBacchettone(), "Divina Commedia");
    EXPECT_TRUE(HISTORY_VaiItemSeguente());
    driver.AdvanceClock(300);
    EXPECT_EQ(f.FinestraZEL()->TitoloBacchettone(), "Dante Alighieri");
    EXPECT_EQ(Storia(), (std::vector<std::string>{kDivinaCommedia, kDante}));
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(FinestraLemmaE2eTest, MediaIconSelectsItsTreeRowAndAsksTheMediaWindow) {
    FrmFinestraLemma2002& f = Apri(kDivinaCommedia);
    VekTextCtrl& v = *f.VekText();
    ASSERT_EQ(v.MaxIndexMediaBookmark(), 0);
    lists::TlistZEL2001& albero = *f.TlistZEL();
    // The load marks and shows the first medium; another row is made current first.
    EXPECT_TRUE(albero.SelezionaItemDaIndiceEScatenaEventoSelezione(1));
    ASSERT_TRUE(albero.ItemDataStringa(albero.ItemCorrente()).empty());
    FrmFinestraMedia::Instance().SetCodiceDelMediaCorrente("");
    driver.Click(PuntoDelCarattere(f, v.MediaBookmarks()[0].lBookmark));
    driver.Pump();
    EXPECT_EQ(albero.ItemDataStringa(albero.ItemCorrente()), "10101");
    EXPECT_EQ(FrmFinestraMedia::Instance().CodiceDelMediaCorrente(), "10101");
    EXPECT_EQ(v.IconaSegnata(), v.MediaBookmarks()[0].lBookmark);
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(FinestraLemmaE2eTest, TreeHeadingScrollsTheText) {
    FrmFinestraLemma2002& f = Apri(kDivinaCommedia);
    lists::TlistZEL2001& albero = *f.TlistZEL();
    richtext::RichTextEngine& e = f.VekText()->alltext();
    // The last heading row: "La lingua".
    std::int32_t riga = 0;
    for (std::int32_t i = 1; i <= albero.NumItem(); ++i) {
        if (albero.testo(i) == "La lingua") riga = i;
    }
    ASSERT_GT(riga, 0);
    // A low window, so that the heading starts below the part shown.
    f.Move(f.Left(), f.Top(), f.Width(), 200 * 15);
    driver.Pump();
    const int pos = static_cast<int>(albero.ItemDataNumerico(riga));
    ASSERT_GT(e.PointFromPosition(pos).y, f.VekText()->Height() / 15);
    EXPECT_TRUE(albero.SelezionaItemDaIndiceEScatenaEventoSelezione(riga));
    driver.Pump();
    // The heading's line is now the first one shown.
    const int y = e.PointFromPosition(pos).y;
    EXPECT_GE(y, 0);
    EXPECT_LT(y, 20);
    EXPECT_EQ(forms::Application::Get().FocusedControl(), &albero);
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(FinestraLemmaE2eTest, CopyButtonFillsTheClipboard) {
    FrmFinestraLemma2002& f = Apri(kDivinaCommedia);
    forms::Clipboard().SetText("prima");
    driver.Click(driver.CenterOf(*f.FinestraZEL()->ToolbarPrincipale().Pulsante(1)));
    driver.Pump();
    const std::string testo = forms::Clipboard().GetText();
    EXPECT_NE(testo.find("Poema in terzine"), std::string::npos);
    EXPECT_NE(testo.find("Virgilio"), std::string::npos);  // the whole text, not a selection
    EXPECT_EQ(testo.find("prima"), std::string::npos);
    // The heading bullets and the media line's marker read as the characters they show;
    // the picture line's icon (a "1" in the icon font) has no text and is left out.
    EXPECT_NE(testo.find("\u25C6 Struttura dell'opera"), std::string::npos) << testo;
    EXPECT_NE(testo.find("\u2756 La lingua"), std::string::npos) << testo;
    EXPECT_NE(testo.find("\u25AA Una pagina miniata"), std::string::npos) << testo;
    EXPECT_EQ(testo.find("\u25AA" "1"), std::string::npos) << testo;
    // Rich text too, for the programs that paste it.
    EXPECT_EQ(forms::Clipboard().GetText(forms::vbCFRTF).rfind("{\\rtf1", 0), 0u);
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(FinestraLemmaE2eTest, PrintButtonAnsweredYesWritesThePdf) {
    const fs::path pdf = programma.env.Root() / "articolo.pdf";
    forms::PrinterSettings s;
    s.configured = true;
    s.output_file = pdf.string();
    forms::GetPrinter().SetSettings(s);
    FrmFinestraLemma2002& f = Apri(kDivinaCommedia);
    utente.Answer(vbYes);
    driver.Click(driver.CenterOf(*f.FinestraZEL()->ToolbarPrincipale().Pulsante(2)));
    driver.Pump();
    ASSERT_FALSE(utente.showings.empty());
    EXPECT_EQ(utente.showings.front().richiesta.messaggio, kDomandaStampa);
    ASSERT_TRUE(fs::exists(pdf));
    const std::optional<std::string> testo = TestoPdf(pdf);
    ASSERT_TRUE(testo.has_value()) << "pdftotext is installed by scripts/setup";
    EXPECT_NE(testo->find("Divina Commedia"), std::string::npos);
    EXPECT_NE(testo->find("terzine"), std::string::npos);
    forms::GetPrinter().SetSettings({});
}

// The pixels of `area` unlike its top-left one, cut to the box that holds them: a glyph's
// shape, wherever it stands.
std::vector<std::string> Forma(const gfx::Bitmap& bmp, gfx::Rect area) {
    const gfx::Color sfondo = bmp.GetPixel(area.left, area.top);
    gfx::Rect box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (bmp.GetPixel(x, y) != sfondo) box = {std::min(box.left, x), std::min(box.top, y),
                                                    std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    std::vector<std::string> righe;
    for (int y = box.top; y < box.bottom; ++y) {
        std::string riga;
        for (int x = box.left; x < box.right; ++x) riga += bmp.GetPixel(x, y) != sfondo ? '#' : '.';
        righe.push_back(riga);
    }
    return righe;
}

TEST_F(FinestraLemmaE2eTest, ParagraphHeadingShowsItsBullet) {
    FrmFinestraLemma2002& f = Apri(kGuida);
    richtext::RichTextEngine& e = f.VekText()->alltext();
    // "Il paragrafo", the first heading of the third level, after its bullet and a blank.
    const int bullet = Posizione(f, "Il paragrafo\r\n") - 2;
    e.SetSelStart(bullet);
    e.SetSelLength(1);
    ASSERT_EQ(e.SelText(), "\u00B2");
    ASSERT_EQ(e.SelFontName(), "Wingdings");
    const double punti = e.SelFontSize();
    f.ScrollAtxToOffset(bullet);
    driver.Pump();
    const std::string png = driver.SaveScreenshotNamed("articolo_titolo_paragrafo");
    EXPECT_TRUE(fs::exists(png));
    // The stand-in face has no such glyph: the bullet on screen is the shape of the
    // character it stands for, drawn from the face that has it.
    const gfx::Rect vista = f.VekText()->ScreenRect();
    const gfx::Point da = e.PointFromPosition(bullet);
    const gfx::Point a = e.PointFromPosition(bullet + 1);
    const gfx::Point riga_dopo = e.PointFromPosition(bullet + static_cast<int>(std::string("  Il paragrafo\r\n").size()));
    ASSERT_GT(a.x, da.x);
    ASSERT_GT(riga_dopo.y, da.y);
    const gfx::Rect cella{vista.left + da.x, vista.top + da.y, vista.left + a.x, vista.top + riga_dopo.y};
    gfx::Font stix;
    stix.name = "STIXGeneral";
    stix.size = punti;
    gfx::Bitmap atteso(60, 60, gfx::Rgb(255, 255, 255));
    gfx::Dc dc(atteso);
    dc.SetFont(stix);
    dc.TextOut(10, 10, "\u27E1", gfx::Rgb(0, 0, 0));
    const std::vector<std::string> forma = Forma(driver.Screen(), cella);
    EXPECT_EQ(forma, Forma(atteso, {0, 0, 60, 60})) << png;
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

TEST_F(FinestraLemmaE2eTest, TheReadersTextSizeReachesTheWholeText) {
    for (const std::int16_t dimensione : {20, 24, 28}) {
        DimensioneTesto(dimensione);
        FrmFinestraLemma2002& f = Apri(kGuida);
        const double corpo = dimensione / 2.0;
        EXPECT_DOUBLE_EQ(Corpo(f, "Guida alla lettura dell'opera"), corpo) << dimensione;
        EXPECT_DOUBLE_EQ(Corpo(f, "Il sottocapitolo raccoglie"), corpo) << dimensione;
        // Headings stand at the body's size; captions one step below it.
        EXPECT_DOUBLE_EQ(Corpo(f, "Titoli e sottotitoli"), corpo) << dimensione;
        EXPECT_DOUBLE_EQ(Corpo(f, "Le Alpi viste dal satellite"), Lem_GetFontScale(dimensione, -1) / 2.0)
            << dimensione;
        // The sizes the text names follow the reader's size.
        EXPECT_DOUBLE_EQ(Corpo(f, "grandissimo"), dimensione) << dimensione;  // \fs40
        EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
        Chiudi(f);
    }
}

// Maximising from the title bar and back: the line being read stays the first one shown,
// though the lines break anew at each width.
TEST_F(FinestraLemmaE2eTest, MaximisingKeepsThePlaceBeingRead) {
    FrmFinestraLemma2002& f = Apri(kGuida);
    richtext::RichTextEngine& e = f.VekText()->alltext();
    const int letto = Posizione(f, "Le immagini\r\n");
    f.ScrollAtxToOffset(letto);
    driver.Pump();
    ASSERT_GT(e.ScrollTop(), 0);
    ASSERT_EQ(e.PointFromPosition(letto).y, 0);
    const int larghezza = f.Width();
    driver.Click(driver.CenterOf(*f.FinestraZEL()->ToolbarPrincipale().Pulsante(3)));
    driver.Pump();
    ASSERT_GT(f.Width(), larghezza);
    EXPECT_EQ(e.PointFromPosition(letto).y, 0);
    // The bar shows the same place.
    controls::ScrollbarZel2001& barra = f.VekText()->ScrollbarZelV();
    ASSERT_TRUE(barra.Visible());
    EXPECT_EQ(barra.Value(), e.ScrollTop() + barra.Min());
    driver.SaveScreenshotNamed("articolo_ingrandito");
    driver.Click(driver.CenterOf(*f.FinestraZEL()->ToolbarPrincipale().Pulsante(3)));
    driver.Pump();
    ASSERT_EQ(f.Width(), larghezza);
    EXPECT_EQ(e.PointFromPosition(letto).y, 0);
    EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
}

// Whatever the reader's text size, an article opens at its beginning: the first line at
// the top of the pane, whole, though the medium the load marks lies below the part shown.
TEST_F(FinestraLemmaE2eTest, EveryTextSizeOpensAtTheTop) {
    for (const std::int16_t dimensione : {20, 24, 28}) {
        DimensioneTesto(dimensione);
        FrmFinestraLemma2002& f = Apri(kGuida);
        driver.Pump();
        VekTextCtrl& v = *f.VekText();
        ASSERT_GE(v.IconaSegnata(), 0) << dimensione;
        EXPECT_EQ(v.alltext().ScrollTop(), 0) << dimensione;
        EXPECT_EQ(v.alltext().PointFromPosition(0).y, 0) << dimensione;
        // The bar says the same.
        if (v.ScrollbarZelV().Visible()) {
            EXPECT_EQ(v.ScrollbarZelV().Value(), v.ScrollbarZelV().Min()) << dimensione;
        }
        if (dimensione == 28) driver.SaveScreenshotNamed("articolo_aperto_testo_3");
        EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
        Chiudi(f);
    }
}

TEST_F(FinestraLemmaE2eTest, ScreenshotsAtTheSmallestAndLargestTextSize) {
    std::vector<std::string> schermate;
    for (const std::int16_t dimensione : {20, 28}) {
        DimensioneTesto(dimensione);
        FrmFinestraLemma2002& f = Apri(kGuida, "catalogo");
        EXPECT_NE(ParoleRosse(f.VekText()->alltext()).find("catalogo"), std::string::npos);
        // The medium marked by the load is the first; the view shows the links before the
        // small capitals at its top.
        EXPECT_GE(f.VekText()->IconaSegnata(), 0);
        f.ScrollAtxToOffset(Posizione(f, "Il paragrafo qui sopra"));
        driver.Pump();
        const std::string nome = "articolo_testo_" + std::to_string(dimensione == 20 ? 1 : 3);
        const std::string png = driver.SaveScreenshotNamed(nome);
        std::ifstream in(png, std::ios::binary);
        schermate.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        EXPECT_FALSE(schermate.back().empty()) << png;
        EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
        Chiudi(f);
    }
    // Each size loaded afresh: the pictures differ.
    ASSERT_EQ(schermate.size(), 2u);
    EXPECT_TRUE(schermate[0] != schermate[1]) << "both sizes gave the same picture";
}

}  // namespace
}  // namespace vek::test
