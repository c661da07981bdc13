// The article window driven like a reader on the sample edition, with the virtual clock:
// a link opens its article a moment later with a history step, a media icon selects its
// tree row and goes to the media window, a heading of the tree scrolls the text, the
// title-bar buttons copy and print, and screenshots at the smallest and largest text size.
#include <filesystem>

#include "../stampa/ProgrammiEsterni.h"
#include "ArticoloCampioneFixture.h"
#include "articles/ModCopiaeStampa.h"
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

class FinestraLemmaE2eTest : public ArticoloCampioneTest {
protected:
    FrmFinestraLemma2002& Apri(const std::string& codice, const std::string& parole = "") {
        EXPECT_TRUE(AMBIENTE_ApriAmbiente(1, codice, true, -99, nullptr, "", "L", parole));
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
    HISTORY_VaiItemPrecedente();
    driver.AdvanceClock(300);
    EXPECT_EQ(f.FinestraZEL()->TitoloBacchettone(), "Divina Commedia");
    HISTORY_VaiItemSeguente();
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
    albero.SelezionaItemDaIndiceEScatenaEventoSelezione(1);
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
    albero.SelezionaItemDaIndiceEScatenaEventoSelezione(riga);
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

TEST_F(FinestraLemmaE2eTest, ScreenshotsAtTheSmallestAndLargestTextSize) {
    // The reading guide: links, small capitals and sizes, and media lines one after another.
    constexpr const char* kGuida = "301109000000000";
    for (const std::int16_t dimensione : {20, 28}) {
        gDimensioneTesto = dimensione;
        IntestazioneRTFLemma = CostruisciIntestazioneRTFLemma(dimensione);
        FrmFinestraLemma2002& f = Apri(kGuida, "catalogo");
        EXPECT_NE(ParoleRosse(f.VekText()->alltext()).find("catalogo"), std::string::npos);
        // The medium marked by the load is the first; the view shows the links before the
        // small capitals at its top.
        EXPECT_GE(f.VekText()->IconaSegnata(), 0);
        f.ScrollAtxToOffset(Posizione(f, "Il paragrafo qui sopra"));
        driver.Pump();
        const std::string nome = "articolo_testo_" + std::to_string(dimensione == 20 ? 1 : 3);
        EXPECT_TRUE(fs::exists(driver.SaveScreenshotNamed(nome)));
        EXPECT_TRUE(utente.showings.empty()) << Messaggi().front();
    }
}

}  // namespace
}  // namespace vek::test
