// The quick search of the whole program, headless, on a private copy of the sample edition:
// typing positions the alphabetical index, a second later the full-text hits fill, Enter on
// a hit opens the article with the typed word highlighted, an index out of reach asks for
// the disc, and after a disc change the hits come from the new disc's index.
#include "EdizioneCampione.h"
#include "FinestraPrincipaleE2e.h"
#include "HeadlessDriver.h"
#include "ProgrammaSuDisco.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/VekTextCtrl.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "common/MessagePresenter.h"
#include "common/TextHelpers.h"
#include "lists/ListaZEL2001.h"
#include "platform/forms/Application.h"
#include "platform/forms/TextBox.h"
#include "platform/fulltext/FullText.h"
#include "platform/registry/Registry.h"
#include "platform/richtext/RichTextEngine.h"
#include "platform/system/Drives.h"
#include "sample/SampleEdition.h"
#include "search/FrmRicerca2002.h"
#include "shell/FrmPrincipale.h"
#include "startup/AvvioProgramma.h"
#include "startup/CCDRom.h"
#include "startup/CambioCD.h"
#include "startup/CfgDatabase.h"
#include "startup/FrmInsCD.h"
#include "startup/IstanzaUnica.h"
#include "startup/StartupGlobals.h"
#include "support/ProgramFixture.h"
#include "support/VectorSource.h"
#include "update/FrmVintoOPerso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vek {
namespace {

class RicercaE2eTest : public vek::test::ProgramFixture {
protected:
    void SetUp() override { copy = testsupport::CopiaEdizioneCampione(env); }
    void TearDown() override { test::ChiudiProgrammaAvviato(); }
    void DriveD(const std::string& folder) { testsupport::ImpostaDrive(copy, 'D', folder); }
    bool FinoAllaFinestraPrincipale() { return test::FinoAllaFinestraPrincipale(driver, true); }
    // The DVD's full-text index: a few documents in a file the configuration names.
    void IndiceDelDvd() {
        const std::filesystem::path indice = copy.root / "Indici" / "Vekcd9.cat";
        std::filesystem::create_directories(indice.parent_path());
        test::VectorSource documenti({
            {"301302000000000", "L", "", "Generale e uomo politico romano. La conquista della Gallia."},
            {"301102000000000", "L", "", "Dante Alighieri nacque a Firenze."},
        }, "libreria-di-prova");
        fulltext::BuildIndex(documenti, indice);
        for (const auto& e : std::filesystem::directory_iterator(copy.root / "Fultext")) {
            if (system::SameNameIgnoringCase(e.path().filename().string(), "Vekcd9.cfg")) {
                test::WriteText(e.path(), "CAT = C:\\Indici\\Vekcd9.cat\r\n");
            }
        }
    }
    // The words of the article's text drawn in the highlight's red.
    static std::vector<std::string> ParoleRosse(richtext::RichTextEngine& e) {
        const std::string testo = e.Text();
        std::vector<std::string> parole;
        std::string corrente;
        int indice = 0;
        for (std::size_t i = 0; i < testo.size(); ++indice) {
            const unsigned char c = static_cast<unsigned char>(testo[i]);
            const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            e.SetSelStart(indice);
            e.SetSelLength(1);
            const bool rosso = e.SelColor() == gfx::Rgb(255, 0, 0);
            if (rosso && n == 1 && std::isalpha(c)) {
                corrente += static_cast<char>(c);
            } else if (!corrente.empty()) {
                parole.push_back(corrente);
                corrente.clear();
            }
            i += n;
        }
        if (!corrente.empty()) parole.push_back(corrente);
        e.SetSelLength(0);
        return parole;
    }

    testsupport::HeadlessDriver driver;
    sample::SampleCopy copy;
};

TEST_F(RicercaE2eTest, TypingPositionsTheIndexTheHitsFollowAndEnterOpensTheArticleHighlighted) {
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    ASSERT_TRUE(FinoAllaFinestraPrincipale());
    IndiceDelDvd();
    FrmPrincipale& principale = FrmPrincipale::Instance();
    driver.Click(*principale.TxtRicerca());
    driver.Type("gallia");
    FrmRicerca2002& ricerca = FrmRicerca2002::Instance();
    ASSERT_TRUE(ricerca.Visible());
    lists::ListaZEL2001& indice = *ricerca.ListaZEL();
    const RigaCorrenteIndice& riga = ricerca.RigaCorrente();
    ASSERT_FALSE(riga.testo.empty());
    EXPECT_GE(FUNCVB_Normalize(riga.testo).compare("gallia"), 0) << riga.testo;
    EXPECT_EQ(indice.vItemCorrente(), static_cast<std::int32_t>(riga.ItemDataNumerico));
    bool riga_mostrata = false;
    for (std::int32_t r = 1; r <= indice.NumItem(); ++r) riga_mostrata |= indice.testo(r) == riga.testo;
    EXPECT_TRUE(riga_mostrata) << "the current row is on screen";

    lists::ListaZEL2001& risultati = *ricerca.ListaZELFulcrum();
    driver.AdvanceClock(999);
    EXPECT_FALSE(risultati.VirtualMode());
    driver.AdvanceClock(1);
    ASSERT_TRUE(risultati.VirtualMode());
    ASSERT_EQ(risultati.vNumrecordTotali(), 1);
    EXPECT_EQ(risultati.testo(1), "Giulio Cesare");
    driver.SaveScreenshotNamed("e2e-ricerca-risultati");

    // Into the hits, and Enter.
    const gfx::Rect rect = risultati.ScreenRect();
    driver.Click({rect.left + rect.Width() / 2, rect.top + risultati.AltezzaItem() / 30});
    driver.PressKey(forms::vbKeyReturn);
    driver.AdvanceClock(500);
    EXPECT_FALSE(ricerca.Visible());
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    ASSERT_TRUE(lemma.IsLoaded());
    ASSERT_TRUE(lemma.Visible());
    EXPECT_EQ(ParoleRosse(lemma.VekText()->alltext()), (std::vector<std::string>{"Gallia", "Gallia"}))
        << "the heading and the text";
    driver.SaveScreenshotNamed("e2e-ricerca-articolo");
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

TEST_F(RicercaE2eTest, AnIndexOutOfReachAsksForTheDisc) {
    DriveD("CdImages/CD3");
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    ASSERT_TRUE(FinoAllaFinestraPrincipale());
    ASSERT_EQ(gNumeroCDCorrente, 3);
    // The insert-disc window scans the drives while it is up; between two scans the user
    // puts the disc back.
    int attese = 0;
    SetAttesaTraScansioni([&] {
        if (++attese != 1) return;
        EXPECT_TRUE(FrmInsCD::Instance().Visible());
        driver.App().PaintNow();
        driver.SaveScreenshotNamed("e2e-ricerca-inserisci-cd");
        DriveD("CdImages/CD3");
    });
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    FrmPrincipale& principale = FrmPrincipale::Instance();
    driver.Click(*principale.TxtRicerca());
    driver.Type("roma");
    DriveD("CdImages/CD1");  // the disc leaves its drive
    driver.AdvanceClock(1000);
    EXPECT_EQ(attese, 1) << "the insert-disc window asked for disc 3";
    EXPECT_FALSE(FrmInsCD::HasInstance() && FrmInsCD::Instance().Visible());
    EXPECT_EQ(gNumeroCDCorrente, 3);
    EXPECT_FALSE(FrmRicerca2002::Instance().ListaZELFulcrum()->VirtualMode());
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

// The hits' codes, in the list's order.
std::vector<std::string> CodiciRisultati(lists::ListaZEL2001& risultati) {
    std::vector<std::string> codici;
    if (!risultati.VirtualMode()) return codici;
    for (std::int32_t r = 1; r <= std::min(risultati.vNumrecordTotali(), risultati.NumItem()); ++r) {
        codici.push_back(risultati.ItemDataStringa(r));
    }
    return codici;
}

TEST_F(RicercaE2eTest, AfterADiscChangeTheHitsComeFromTheNewDiscsIndex) {
    DriveD("CdImages/CD3");
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    ASSERT_TRUE(FinoAllaFinestraPrincipale());
    ASSERT_EQ(gNumeroCDCorrente, 3);
    FrmPrincipale& principale = FrmPrincipale::Instance();
    FrmRicerca2002& ricerca = FrmRicerca2002::Instance();
    lists::ListaZEL2001& risultati = *ricerca.ListaZELFulcrum();
    driver.Click(*principale.TxtRicerca());
    driver.Type("italia");
    driver.AdvanceClock(1000);
    std::vector<std::string> sul_cd3 = CodiciRisultati(risultati);
    std::sort(sul_cd3.begin(), sul_cd3.end());
    // The sample's third disc holds three articles about Italy, the first disc one.
    EXPECT_EQ(sul_cd3, (std::vector<std::string>{"301303000000000", "301304000000000", "301306000000000"}));

    DriveD("CdImages/CD1");
    ASSERT_EQ(CambioCDGlobale({1}, false), EsitoCambioCD::Pronto);
    ASSERT_EQ(gNumeroCDCorrente, 1);
    principale.TxtRicerca()->SetText("");
    driver.Click(*principale.TxtRicerca());
    driver.Type("italia");
    driver.AdvanceClock(1000);
    EXPECT_EQ(CodiciRisultati(risultati), std::vector<std::string>{"301108000000000"});
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

// The search list dropped from the menu bar by a double-clicked word stays in front of the
// windows the reader turns to: the article, maximised and restored, and the media window it
// owns come up under it. Escape puts it away, from the list and from the quick-search box.
TEST_F(RicercaE2eTest, TheSearchListStaysInFrontOfTheArticleAndEscapeClosesIt) {
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    ASSERT_TRUE(FinoAllaFinestraPrincipale());
    ASSERT_EQ(AMBIENTE_ApriAmbiente(kAmbienteLemma, "301101000000000", true, kNessunAmbiente, nullptr, "", "L", ""),
              EsitoApertura::Aperto);
    driver.AdvanceClock(1000);
    FrmPrincipale& principale = FrmPrincipale::Instance();
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    FrmFinestraMedia& media = FrmFinestraMedia::Instance();
    ASSERT_TRUE(lemma.Visible() && media.Visible());
    FrmRicerca2002& ricerca = FrmRicerca2002::Instance();
    const auto cerca_parola = [&](const std::string& parola) {
        driver.DoubleClick(test::PuntoDelTesto(*lemma.VekText(), parola));
        driver.AdvanceClock(1500);
        ASSERT_TRUE(ricerca.Visible());
        ASSERT_EQ(principale.TxtRicerca()->Text(), parola);
    };
    // Escape right after the double click.
    cerca_parola("attraverso");
    // A point where the media window lies under the list.
    const gfx::Rect l = ricerca.ScreenRect();
    const gfx::Rect m = media.ScreenRect();
    const gfx::Point comune{(std::max(l.left, m.left) + std::min(l.right, m.right)) / 2,
                            (std::max(l.top, m.top) + std::min(l.bottom, m.bottom)) / 2};
    ASSERT_TRUE(l.Contains(comune) && m.Contains(comune));
    const auto lista_davanti = [&] {
        const forms::Control* c = forms::Application::Get().ControlAt(comune);
        return c && c->ParentForm() == &ricerca;
    };
    driver.PressKey(forms::vbKeyEscape);
    driver.AdvanceClock(100);
    EXPECT_FALSE(ricerca.Visible());
    EXPECT_EQ(principale.LblPulsantiMenu(0)->Tag(), "0") << "the search button drawn up";

    // The article maximised and restored under the list.
    cerca_parola("Purgatorio");
    EXPECT_TRUE(lista_davanti());
    controls::PulsanteZel2001& ingrandisci = *CorniceDi(lemma).ToolbarPrincipale().Pulsante(3);
    driver.Click(ingrandisci);
    driver.AdvanceClock(600);
    ASSERT_EQ(CorniceDi(lemma).StatoFinestra(), 2);
    EXPECT_TRUE(lista_davanti()) << "over the maximised article";
    driver.Click(ingrandisci);
    driver.AdvanceClock(600);
    ASSERT_EQ(CorniceDi(lemma).StatoFinestra(), 0);
    driver.SaveScreenshotNamed("e2e-ricerca-davanti-dopo-ripristino");
    EXPECT_TRUE(ricerca.Visible());
    EXPECT_TRUE(lista_davanti()) << "over the media window";

    // Escape in the list, once the reader is back in it.
    driver.Click(comune);
    driver.AdvanceClock(600);
    driver.PressKey(forms::vbKeyEscape);
    driver.AdvanceClock(100);
    EXPECT_FALSE(ricerca.Visible());
    EXPECT_TRUE(media.Visible()) << "the media window shows again where the list was";

    // Escape in the quick-search box; the box keeps its text.
    driver.Click(*principale.TxtRicerca());
    driver.Type("a");
    driver.AdvanceClock(100);
    ASSERT_TRUE(ricerca.Visible());
    const std::string testo = principale.TxtRicerca()->Text();
    driver.PressKey(forms::vbKeyEscape);
    driver.AdvanceClock(100);
    EXPECT_FALSE(ricerca.Visible());
    EXPECT_EQ(principale.TxtRicerca()->Text(), testo);
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

}  // namespace
}  // namespace vek
