// The window in use takes the keys back after a window that goes on its own, the whole program
// headless on a private copy of the sample edition. The reader leaves a window in use (the
// glossary with a word typed in its box, under the quick search's result list in one row; the
// geopolitical atlas with its index; an article); then a window comes over it and goes by
// itself: the help or the presentation, whose movie is left to its end (in one row with the
// pointer resting on the atlas's close button, its tooltip up); the library, closed with its
// own button through the deferred-unload queue; the atlas's search window, once the atlas shows
// the place it found; the exit question, answered "No", which its timer takes away. Afterwards
// the window the reader had in use is active again, the keys reach the control that had them,
// and nothing else on the screen has changed: the tooltip never takes them, nor the list always
// on top. Over an article the article itself takes them back, its media window over it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ProgrammaSuDisco.h"
#include "StradeDelLettore.h"
#include "TastiInCima.h"
#include "common/FrmMessaggio.h"
#include "common/FrmTooltip.h"
#include "common/TextHelpers.h"
#include "common/MessagePresenter.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "maps/FrmAtlanteGeografico.h"
#include "mediawindows/FrmMediateche.h"
#include "platform/forms/Application.h"
#include "platform/forms/TextBox.h"
#include "search/FrmFinestraGlossario.h"
#include "search/FrmFinestraRicercaGenerica.h"
#include "shell/FrmPrincipale.h"
#include "shell/frmFinestraHelp.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"

namespace vek {
namespace {

constexpr int kVoceAtlanteGeopolitico = 5;  // of a disc's main menu (disc 5's)
constexpr int kVoceGlossari = 26;           // of a disc's main menu
constexpr int kVocePresentazione = 29;      // the same
constexpr int kVoceMediateche = 1;          // of the round menu, on disc 3
constexpr int kPulsanteEsci = 5;            // "ESCI", on the main window's bar
constexpr int kPulsanteNo = 2;              // the exit question's "No"
constexpr int kPulsanteCerca = 2;           // the geopolitical atlas's search
constexpr int kCartaItalia = 3;             // its map that holds L'Aquila

class ChiusaDaSeTest;
using Passo = std::function<void(ChiusaDaSeTest&)>;

struct Chiusura {
    const char* nome;
    int disco;
    const char* articolo;  // found by the quick search first; null: none
    Passo prepara;         // leaves the window the reader uses (none: the article's)
    Passo va_e_viene;      // a window comes over it and goes by itself
    const char* in_uso;                // the window in use
    std::vector<std::string> schermo;  // afterwards, bottom first
    const char* attiva;                // the window active afterwards
    bool solo_le_sue_sopra = true;     // only windows of its own lie over it (else one always on top)
};
void PrintTo(const Chiusura& c, std::ostream* os) { *os << c.nome; }

class ChiusaDaSeTest : public test::ProgrammaSuDisco, public ::testing::WithParamInterface<Chiusura> {
public:
    // The glossary from the main menu, a word typed in its box.
    void GlossarioConUnaParola() {
        ApriDalMenuPrincipale(kVoceGlossari, 1500);
        ASSERT_TRUE(Caricata("FrmFinestraGlossario"));
        driver.Click(*FrmFinestraGlossario::Instance().TxtSelezione());
        driver.Type("el");
        driver.AdvanceClock(1000);
    }

    // The geopolitical atlas from the main menu: its index takes the keys.
    void AtlanteGeopolitico() {
        ApriDalMenuPrincipale(kVoceAtlanteGeopolitico, 1500);
        ASSERT_TRUE(Caricata("FrmAtlanteGeografico"));
    }

    // The atlas's search: a place typed and Enter; the search window goes by itself once the
    // atlas shows the place.
    void RicercaNellAtlante() {
        controls::ToolbarZel2001& barra = CorniceDi(FrmAtlanteGeografico::Instance()).ToolbarPrincipale();
        driver.Click(*barra.Pulsante(kPulsanteCerca));
        driver.AdvanceClock(800);
        FrmFinestraRicercaGenerica& ricerca = FrmFinestraRicercaGenerica::Instance();
        ASSERT_TRUE(ricerca.IsLoaded() && ricerca.Visible());
        driver.Click(*ricerca.TxtSelezione());
        driver.Type("l'aquila");
        driver.AdvanceClock(50);
        driver.PressKey(forms::vbKeyReturn);
        driver.AdvanceClock(300);
        ASSERT_FALSE(ricerca.IsLoaded()) << "the search window went";
        EXPECT_EQ(FrmAtlanteGeografico::Instance().CodiceImmagineCorrente(), kCartaItalia) << "the atlas shows the place";
    }

    // The quick search's result list for a word typed in the main window's box, then the glossary
    // from the main menu, which opens under the list, a word typed in its box.
    void GlossarioSottoLElenco() {
        driver.Click(*FrmPrincipale::Instance().TxtRicerca());
        driver.Type("romanico");
        driver.AdvanceClock(1000);
        ASSERT_TRUE(Caricata("FrmRicerca2002")) << "the result list is up";
        GlossarioConUnaParola();
    }

    // The help from the main window's bar; while its movie plays the pointer rests on the
    // atlas's close button, whose tooltip shows; the movie is left to end.
    void AiutoColSuggerimento() {
        ASSERT_TRUE(test::ApriAiuto(driver));
        controls::ToolbarZel2001& barra = CorniceDi(FrmAtlanteGeografico::Instance()).ToolbarPrincipale();
        driver.MoveTo(testsupport::HeadlessDriver::CenterOf(*barra.Pulsante(barra.NumPulsanti())));
        driver.AdvanceClock(100);
        const FrmTooltip& suggerimento = FrmTooltip::Instance();
        ASSERT_TRUE(suggerimento.IsLoaded() && suggerimento.Visible()) << "the tooltip shows";
        EXPECT_EQ(TrimSpazi(suggerimento.MyToolTipString()), "Chiudi");
        ASSERT_TRUE(test::AiutoFinoAllaFine(driver));
    }

    // The help from the main window's bar, its movie left to end.
    void AiutoFinoAllaFine() {
        ASSERT_TRUE(test::ApriAiuto(driver));
        ASSERT_TRUE(test::AiutoFinoAllaFine(driver));
    }

    // The presentation from the main menu, in the help window, its movie left to end.
    void PresentazioneFinoAllaFine() {
        ApriDalMenuPrincipale(kVocePresentazione, 100);
        ASSERT_TRUE(frmFinestraHelp::Instance().IsLoaded());
        ASSERT_TRUE(test::AiutoFinoAllaFine(driver));
    }

    // The library from the round menu, closed with its own button.
    void MediatecaChiusa() {
        ClickMenuCentrale(kVoceMediateche);
        driver.AdvanceClock(1000);
        ASSERT_TRUE(Caricata("FrmMediateche"));
        controls::ToolbarZel2001& barra = FrmMediateche::Instance().FinestraZEL()->ToolbarPrincipale();
        driver.Click(*barra.Pulsante(barra.NumPulsanti()));
        driver.AdvanceClock(1000);
        ASSERT_FALSE(Caricata("FrmMediateche"));
    }

    // ESCI on the main window's bar; the program's own question, answered "No" on the screen,
    // goes with its timer.
    void EsciNo() {
        SetMessagePresenter(nullptr);
        int domande = 0;
        driver.SetScriptedUser([&domande](testsupport::HeadlessDriver& d, forms::Form& modal) {
            auto* box = dynamic_cast<FrmMessaggio*>(&modal);
            ASSERT_NE(box, nullptr) << modal.Name();
            ++domande;
            d.Click(testsupport::HeadlessDriver::CenterOf(*box->ToolbarZel().Pulsante(kPulsanteNo)));
        });
        driver.Click(*FrmPrincipale::Instance().LblPulsantiMenu(kPulsanteEsci));
        driver.AdvanceClock(1000);
        driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
        EXPECT_EQ(domande, 1);
        ASSERT_FALSE(FrmMessaggio::Instance().IsLoaded()) << "the question went";
    }

protected:
    test::SpiaDeiTasti spia;
};

TEST_P(ChiusaDaSeTest, AfterAWindowGoesByItselfTheWindowInUseTakesTheKeysInTheControlThatHadThem) {
    const Chiusura& c = GetParam();
    AvviaSulDisco(c.disco);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    if (c.articolo) {
        test::CercaCon(driver, c.articolo);
        ASSERT_TRUE(Caricata("FrmFinestraLemma2002"));
    }
    if (c.prepara) c.prepara(*this);
    ASSERT_FALSE(HasFailure());
    forms::Application& app = forms::Application::Get();
    ASSERT_NE(app.ActiveForm(), nullptr);
    ASSERT_EQ(app.ActiveForm()->Name(), c.in_uso) << "the window in use";
    const forms::Control* fuoco = app.FocusedControl();
    ASSERT_NE(fuoco, nullptr) << "a control of the window in use has the keys";

    c.va_e_viene(*this);
    ASSERT_FALSE(HasFailure());
    driver.SaveScreenshotNamed(std::string("chiusa-da-se-") + c.nome);

    EXPECT_EQ(test::SulloSchermo(), c.schermo);
    if (c.solo_le_sue_sopra) test::SoloLeSueSopra(c.nome);
    forms::Form* attiva = app.ActiveForm();
    ASSERT_NE(attiva, nullptr);
    EXPECT_EQ(attiva->Name(), c.attiva);
    const bool stessa = attiva->Name() == c.in_uso;
    if (stessa) {
        EXPECT_EQ(app.FocusedControl(), fuoco) << "the control that had the keys has them again";
    }
    const auto* casella = stessa ? dynamic_cast<const forms::TextBox*>(fuoco) : nullptr;
    const std::string testo_prima = casella ? casella->Text() : "";
    const std::string ricerca_prima = FrmPrincipale::Instance().TxtRicerca()->Text();
    spia.Metti();
    driver.Type("ab");
    EXPECT_EQ(spia.Tasti(), (std::vector<std::string>{c.attiva, c.attiva})) << "the keys reach it";
    if (casella) {
        EXPECT_EQ(casella->Text(), testo_prima + "ab") << "in its box";
    }
    EXPECT_EQ(FrmPrincipale::Instance().TxtRicerca()->Text(), ricerca_prima) << "nothing in the quick-search box";
    EXPECT_EQ(test::SulloSchermo(), c.schermo) << "the keys opened nothing";
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
}

const std::vector<std::string> kArticolo = {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia"};
const std::vector<std::string> kGlossarioSullArticolo = {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia",
                                                         "FrmFinestraGlossario"};
const std::vector<std::string> kAtlanteGeopolitico = {"FrmPrincipale", "FrmAtlanteGeografico",
                                                      "FrmFinestraStruttura"};
const std::vector<std::string> kAtlanteColSuggerimento = {"FrmPrincipale", "FrmAtlanteGeografico", "FrmTooltip",
                                                          "FrmFinestraStruttura"};
const std::vector<std::string> kGlossarioSottoLElenco = {"FrmPrincipale", "FrmFinestraGlossario", "FrmRicerca2002"};

INSTANTIATE_TEST_SUITE_P(
    ChiusaDaSeTest, ChiusaDaSeTest,
    ::testing::Values(
        Chiusura{"aiuto_sul_glossario", 3, "impero romano", [](ChiusaDaSeTest& t) { t.GlossarioConUnaParola(); },
                 [](ChiusaDaSeTest& t) { t.AiutoFinoAllaFine(); }, "FrmFinestraGlossario", kGlossarioSullArticolo,
                 "FrmFinestraGlossario"},
        Chiusura{"aiuto_sull_atlante", 5, nullptr, [](ChiusaDaSeTest& t) { t.AtlanteGeopolitico(); },
                 [](ChiusaDaSeTest& t) { t.AiutoFinoAllaFine(); }, "FrmFinestraStruttura", kAtlanteGeopolitico,
                 "FrmFinestraStruttura"},
        Chiusura{"aiuto_sull_atlante_col_suggerimento", 5, nullptr, [](ChiusaDaSeTest& t) { t.AtlanteGeopolitico(); },
                 [](ChiusaDaSeTest& t) { t.AiutoColSuggerimento(); }, "FrmFinestraStruttura", kAtlanteColSuggerimento,
                 "FrmFinestraStruttura"},
        Chiusura{"aiuto_sul_glossario_sotto_l_elenco", 3, nullptr,
                 [](ChiusaDaSeTest& t) { t.GlossarioSottoLElenco(); }, [](ChiusaDaSeTest& t) { t.AiutoFinoAllaFine(); },
                 "FrmFinestraGlossario", kGlossarioSottoLElenco, "FrmFinestraGlossario", false},
        Chiusura{"aiuto_sull_articolo", 3, "impero romano", nullptr, [](ChiusaDaSeTest& t) { t.AiutoFinoAllaFine(); },
                 "FrmFinestraLemma2002", kArticolo, "FrmFinestraLemma2002"},
        Chiusura{"presentazione_sul_glossario", 3, "impero romano", [](ChiusaDaSeTest& t) { t.GlossarioConUnaParola(); },
                 [](ChiusaDaSeTest& t) { t.PresentazioneFinoAllaFine(); }, "FrmFinestraGlossario",
                 kGlossarioSullArticolo, "FrmFinestraGlossario"},
        Chiusura{"mediateca_chiusa_sull_articolo", 3, "impero romano", nullptr,
                 [](ChiusaDaSeTest& t) { t.MediatecaChiusa(); }, "FrmFinestraLemma2002", kArticolo,
                 "FrmFinestraLemma2002"},
        Chiusura{"ricerca_nell_atlante", 5, nullptr, [](ChiusaDaSeTest& t) { t.AtlanteGeopolitico(); },
                 [](ChiusaDaSeTest& t) { t.RicercaNellAtlante(); }, "FrmFinestraStruttura", kAtlanteGeopolitico,
                 "FrmFinestraStruttura"},
        Chiusura{"domanda_di_uscita_sul_glossario", 3, "impero romano",
                 [](ChiusaDaSeTest& t) { t.GlossarioConUnaParola(); }, [](ChiusaDaSeTest& t) { t.EsciNo(); },
                 "FrmFinestraGlossario", kGlossarioSullArticolo, "FrmFinestraGlossario"}),
    [](const ::testing::TestParamInfo<Chiusura>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
