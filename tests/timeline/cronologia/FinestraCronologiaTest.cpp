// The chronology window on the sample edition, driven like a reader: it opens on the first
// event with its text in the pane below, shows each event on one row, jumps to a year from
// the " Cerca data " panel before or after Christ, reaches every event although start-up
// deleted one number, keeps the list at least 32 pixels high, and sends a double-clicked
// word to the quick search.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SessioneCampione.h"
#include "articles/VekTextCtrl.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "platform/forms/Forms.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/richtext/RichTextEngine.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "startup/CfgDatabase.h"
#include "support/ProgramFixture.h"
#include "timeline/FrmFinestraCronologia.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/SplitterZEL2001.h"

namespace vek::test {
namespace {

class CronologiaTest : public ::testing::Test {
protected:
    void SetUp() override {
        copia = PreparaCopiaCampione(programma.env, utente, std::nullopt);
        PrimaDellAvvio();
        AvviaFinoAllaPrincipale(utente, driver);
    }
    // What a test changes in its copy of the edition before the program starts.
    virtual void PrimaDellAvvio() {}
    void TearDown() override {
        ScaricaFinestre();
        RipristinaProgramma();
    }

    // Opens environment 27 as the main menu does, and lets its first activation run.
    FrmFinestraCronologia& Apri() {
        EXPECT_EQ(AMBIENTE_ApriAmbiente(27, "", true, -99, nullptr, "", "", ""), EsitoApertura::Aperto);
        driver.Pump();
        return FrmFinestraCronologia::Instance();
    }
    static FrmFinestraCronologia& F() { return FrmFinestraCronologia::Instance(); }
    static lists::ListaZEL2001& Lista() { return *F().ListaZEL(); }

    // The current event's row, as the list shows it.
    static std::string RigaCorrente() {
        lists::ListaZEL2001& l = Lista();
        return l.testo(l.vItemCorrente() - l.vPrimoItemVisibile() + 1);
    }
    static std::string TestoMostrato() {
        std::string t = F().VekTextDida()->alltext().Text();
        while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || t.back() == ' ')) t.pop_back();
        return t;
    }
    // Opens the panel, types the year, picks the era and presses Enter in the box.
    void Cerca(const std::string& anno, bool avanti_cristo) {
        FrmFinestraCronologia& f = F();
        if (f.PulsanteZelPerRicerca()->stato() != 2) driver.Click(*f.PulsanteZelPerRicerca());
        driver.Pump();
        ASSERT_TRUE(f.PicSfondoSelezioni()->Visible());
        driver.Click(*f.ToolbarZelACDC()->Pulsante(avanti_cristo ? 1 : 2));
        f.TxtData()->SetText("");
        f.TxtData()->SetFocus();
        driver.Type(anno);
        driver.KeyDown(forms::vbKeyReturn);
        driver.Pump();
    }

    TestProgram programma;
    testsupport::HeadlessDriver driver;
    UtenteCheIgnora utente;
    sample::SampleCopy copia;
};

TEST_F(CronologiaTest, OpensOnTheFirstEventWithItsTextAndKeepsItsPlaceAtLaterActivations) {
    FrmFinestraCronologia& f = Apri();
    ASSERT_TRUE(f.IsLoaded());
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.FinestraZEL()->TitoloFinestra(), "CRONOLOGIA");
    ASSERT_NE(f.mRsCronologia(), nullptr);
    EXPECT_EQ(f.mRsCronologia()->Index(), "Contatore");
    EXPECT_EQ(Lista().vNumrecordTotali(), f.mRsCronologia()->RecordCount());
    EXPECT_GT(Lista().vNumrecordTotali(), 250);
    EXPECT_EQ(Lista().vItemCorrente(), 1);
    EXPECT_EQ(RigaCorrente(), "-800: Fondazione di una città sulla costa tirrenica.");
    EXPECT_EQ(TestoMostrato(), RigaCorrente()) << "the pane shows the row, year included";
    EXPECT_FALSE(f.PicSfondoSelezioni()->Visible());
    EXPECT_EQ(f.ToolbarZelACDC()->Pulsante(2)->stato(), 2) << "after Christ at first";
    // Another window taking the activation and giving it back changes nothing.
    EXPECT_TRUE(Lista().SetvItemCorrente(40));
    driver.Pump();
    const std::string riga = RigaCorrente();
    FrmPrincipale::Instance().SetFocus();
    driver.Pump();
    f.SetFocus();
    driver.Pump();
    EXPECT_EQ(Lista().vItemCorrente(), 40);
    EXPECT_EQ(RigaCorrente(), riga);
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(CronologiaTest, AnEventWithLineBreaksShowsOnOneRow) {
    Apri();
    // The second event of -800 has a line break.
    EXPECT_TRUE(Lista().SetvItemCorrente(2));
    driver.Pump();
    EXPECT_EQ(RigaCorrente(), "-800: Si combatte una battaglia lungo il fiume. Le cronache ne parlano a lungo.");
}

TEST_F(CronologiaTest, TheYearSearchLandsOnTheFirstEventOfTheLatestYearNotAfterIt) {
    FrmFinestraCronologia& f = Apri();
    const struct {
        const char* anno;
        bool avanti_cristo;
        const char* riga;  // the start of the row selected afterwards
    } casi[] = {
        {"1492", false, "1492: Cristoforo Colombo"},
        {"753", true, "-753: Secondo la tradizione"},
        {"1176", false, "1176: La Lega lombarda"},   // its doubled event was deleted at start
        {"1495", false, "1492: Cristoforo Colombo"},  // no event in 1495
        {"99999", false, "2000: Nasce un'università"},  // the first of the year 2000's three
        {"12.5", false, "10: "},
        {"-44", true, "-44: Giulio Cesare"},
    };
    for (const auto& c : casi) {
        Cerca(c.anno, c.avanti_cristo);
        EXPECT_EQ(RigaCorrente().rfind(c.riga, 0), 0u) << c.anno << " gave " << RigaCorrente();
        EXPECT_FALSE(f.PicSfondoSelezioni()->Visible()) << c.anno;
        EXPECT_EQ(f.PulsanteZelPerRicerca()->stato(), 0) << c.anno;
        EXPECT_EQ(TestoMostrato(), RigaCorrente()) << c.anno;
    }
    // The last search landed on the first of the year 2000's three events.
    Cerca("2000", false);
    EXPECT_EQ(Lista().vItemCorrente(), Lista().vNumrecordTotali() - 2);
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(CronologiaTest, AYearBeforeEveryEventOrBeyond32BitsLeavesTheListWhereItIs) {
    FrmFinestraCronologia& f = Apri();
    Cerca("1492", false);
    const std::int32_t posizione = Lista().vItemCorrente();
    Cerca("900", true);
    EXPECT_EQ(Lista().vItemCorrente(), posizione);
    EXPECT_FALSE(f.PicSfondoSelezioni()->Visible()) << "the panel closes";
    EXPECT_TRUE(f.ListaZEL()->HasFocus()) << "the focus goes to the list";
    Cerca("1e10", false);
    EXPECT_EQ(Lista().vItemCorrente(), posizione);
    EXPECT_TRUE(f.PicSfondoSelezioni()->Visible()) << "a year beyond 32 bits leaves the panel open";
    // A second click on the pressed button closes the panel without searching.
    f.TxtData()->SetText("1861");
    driver.Click(*f.PulsanteZelPerRicerca());
    driver.Pump();
    EXPECT_FALSE(f.PicSfondoSelezioni()->Visible());
    EXPECT_EQ(Lista().vItemCorrente(), posizione);
    EXPECT_EQ(f.TxtData()->Text(), "1861") << "the box keeps its text between searches";
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(CronologiaTest, EveryEventIsReachedByScrollingAlthoughANumberIsMissing) {
    FrmFinestraCronologia& f = Apri();
    jet::Recordset& rs = *f.mRsCronologia();
    const std::int32_t totale = Lista().vNumrecordTotali();
    // Every position fills its row, the last one included: no event hides in the gaps.
    for (std::int32_t p = 1; p <= totale; p += 37) {
        EXPECT_TRUE(Lista().SetvItemCorrente(p));
        driver.Pump();
        EXPECT_FALSE(RigaCorrente().empty()) << p;
    }
    EXPECT_TRUE(Lista().SetvItemCorrente(totale));
    driver.Pump();
    EXPECT_EQ(RigaCorrente().rfind("2000: ", 0), 0u) << RigaCorrente();
    EXPECT_EQ(rs.Index(), "Contatore");
}

TEST_F(CronologiaTest, TheListKeepsThirtyTwoPixelsAndTheBarStaysWithinItsLimits) {
    FrmFinestraCronologia& f = Apri();
    const std::int32_t px = forms::Application::Get().TwipsPerPixel();
    VekTextCtrl& testo = *f.VekTextDida();
    EXPECT_EQ(Lista().Top() + Lista().Height() + 2 * px, testo.Top());
    EXPECT_EQ(f.SplitterZEL()->Top() + f.SplitterZEL()->Height(), testo.Top());
    EXPECT_EQ(f.SplitterZEL()->LimitePosizioneMinima(), 100 * px);
    EXPECT_EQ(f.SplitterZEL()->LimitePosizioneMassima(), f.ScaleHeight() - 32 * px);
    // The bar dropped 200 pixels above the foot makes the text pane that high.
    f.SplitterZEL_EseguitoSpostamento(0, f.Height() - 200 * px);
    driver.Pump();
    EXPECT_EQ(testo.Height(), 200 * px);
    // Dropped near the top of a short window: the list keeps 32 pixels, the text gives way.
    f.SplitterZEL_EseguitoSpostamento(0, 10 * px);
    driver.Pump();
    EXPECT_EQ(Lista().Height(), 32 * px);
    // " Cerca data " stands in the title bar, a pixel left of the frame's own buttons.
    controls::PulsanteZel2001& cerca = *f.PulsanteZelPerRicerca();
    EXPECT_EQ(cerca.Left() + cerca.Width() + px, f.FinestraZEL()->ScaleLeft() + f.FinestraZEL()->ToolbarPrincipale().Left());
    EXPECT_EQ(cerca.Top(), 7 * px);
}

TEST_F(CronologiaTest, ADoubleClickedWordGoesToTheQuickSearch) {
    FrmFinestraCronologia& f = Apri();
    f.VekTextDida_DoppioClick("Fondazione");
    driver.Pump();
    EXPECT_EQ(FrmPrincipale::Instance().TxtRicerca()->Text(), "Fondazione");
}

TEST_F(CronologiaTest, ScreenshotOfTheChronologyWithItsPanel) {
    FrmFinestraCronologia& f = Apri();
    Cerca("1492", false);
    driver.Click(*f.PulsanteZelPerRicerca());
    driver.Pump();
    ASSERT_TRUE(f.PicSfondoSelezioni()->Visible());
    // The panel hangs under the button, its Avvia button along its foot.
    const std::int32_t px = forms::Application::Get().TwipsPerPixel();
    EXPECT_EQ(f.PicSfondoSelezioni()->Top(), f.PulsanteZelPerRicerca()->Top() + f.PulsanteZelPerRicerca()->Height() + px);
    EXPECT_EQ(f.PulsanteZelAvvia()->Left(), px);
    EXPECT_TRUE(std::filesystem::exists(driver.SaveScreenshotNamed("cronologia-1492")));
}

// The chronology as an installation may leave it: a table with no event, or no database.
class CronologiaVuotaTest : public CronologiaTest {
protected:
    void PrimaDellAvvio() override {
        const std::filesystem::path db = copia.root / "Mdb" / "0_Cronol.mdb";
        if (manca) {
            std::filesystem::remove(db);
            return;
        }
        auto cronologia = jet::Database::Open(db.string(), jet::Exclusive::No, jet::ReadOnly::No, StringaDiConnessione());
        cronologia->Execute("DELETE FROM Cronologia");
        cronologia->Close();
    }
    // The window opens, its list and text empty; the keys, the year search and closing it
    // all work on nothing, and the program goes on.
    void ApreVuotaEChiude() {
        FrmFinestraCronologia& f = Apri();
        ASSERT_TRUE(f.IsLoaded());
        EXPECT_TRUE(f.Visible());
        EXPECT_EQ(Lista().vNumrecordTotali(), 0);
        EXPECT_EQ(TestoMostrato(), "");
        Lista().SetFocus();
        driver.KeyDown(forms::vbKeyDown);
        driver.KeyDown(forms::vbKeyEnd);
        driver.Pump();
        Cerca("1492", false);
        EXPECT_EQ(Lista().vNumrecordTotali(), 0);
        controls::PulsanteZel2001* chiudi = nullptr;
        for (int i = 1; auto* p = f.FinestraZEL()->ToolbarPrincipale().Pulsante(i); ++i) {
            if (p->ToolTip() == "Chiudi") chiudi = p;
        }
        ASSERT_NE(chiudi, nullptr);
        driver.Click(*chiudi);
        driver.AdvanceClock(100);
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_TRUE(FrmPrincipale::Instance().IsLoaded());
    }
    bool manca = false;
};

TEST_F(CronologiaVuotaTest, AChronologyWithNoEventOpensEmpty) {
    ApreVuotaEChiude();
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

class CronologiaMancanteTest : public CronologiaVuotaTest {
protected:
    CronologiaMancanteTest() { manca = true; }
};

TEST_F(CronologiaMancanteTest, AMissingChronologyIsReportedAndTheWindowOpensEmpty) {
    ApreVuotaEChiude();
    // The missing file once, then the table it cannot open, passed over.
    ASSERT_EQ(utente.showings.size(), 2u) << utente.Testi().back();
    EXPECT_EQ(utente.Testi()[0], "Non trovato file <C:\\Mdb\\0_Cronol.mdb>");
    EXPECT_EQ(utente.Testi()[1].rfind("Routine: <InizializzaListaCronologia> - Codice problema = <91>", 0), 0u)
        << utente.Testi()[1];
}

}  // namespace
}  // namespace vek::test
