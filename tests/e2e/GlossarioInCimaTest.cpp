// The window on top keeps the keys after the glossary's and the help's roads, the whole program
// headless on a private copy of the sample edition. The glossary opens over an article and reads
// its themes under the wait window; an entry of it opens its article under the ownerless wait
// window, showing again or bringing forward the article window that lay under the glossary, on
// the disc in the drive or on one the reader puts in while the insert-disc window waits over the
// wait window; the help plays its page under the same wait window. When the wait window goes,
// the window the road put on top is active and the keys the reader types reach it.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "LettoreSottoLAttesa.h"
#include "ProgrammaSuDisco.h"
#include "TastiInCima.h"
#include "common/FrmAttendere.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ZELMenu2001.h"
#include "lists/ListaZEL2001.h"
#include "lists/TlistZEL2001.h"
#include "platform/forms/Application.h"
#include "platform/forms/TextBox.h"
#include "search/FrmFinestraGlossario.h"
#include "shell/FrmMenu2002.h"
#include "shell/FrmPrincipale.h"
#include "shell/LayoutBarraMenu.h"
#include "startup/CCDRom.h"
#include "startup/FrmInsCD.h"

namespace vek {
namespace {

constexpr int kVoceGlossari = 26;       // of a disc's main menu
constexpr int kVocePresentazione = 29;  // the same
constexpr int kPulsanteAiuto = 4;       // the main window's bar: help

// The last stretch of the row's road, the one its checks follow.
enum class Strada {
    AperturaGlossario,  // the glossary opened from the main menu
    InvioNellaCasella,  // an entry typed in the glossary's box, then Enter
    VaiAllaVoce,        // an entry typed, then the glossary's button
    DoppioClic,         // a double click on an entry's row
    AiutoDallaBarra,    // the main window's help button
    Presentazione,      // the main menu's presentation
};

// What the reader does while the insert-disc window asks for the entry's disc.
enum class Disco { NessunaDomanda, Inserito, Annullato };

struct Cima {
    const char* nome;
    const char* articolo;  // found by the quick search first ("" none)
    bool glossario;        // the glossary opened from the main menu before the road
    Strada strada;
    const char* tema;      // the glossary's theme, by its key
    const char* voce;      // the entry, typed or double clicked
    Disco disco;
    std::vector<std::string> schermo;  // afterwards, bottom first
    const char* attiva;                // and the active window
};
void PrintTo(const Cima& c, std::ostream* os) { *os << c.nome; }

constexpr int kDiscoDiPartenza = 3;

class GlossarioInCimaTest : public test::ProgrammaSuDisco, public ::testing::WithParamInterface<Cima> {
protected:
    void TearDown() override {
        SetAttesaTraScansioni(nullptr);
        ProgrammaSuDisco::TearDown();
    }

    // A click on the theme `chiave` of the glossary's tree, every node showing from the first.
    void ScegliTema(FrmFinestraGlossario& g, const std::string& chiave) {
        lists::TlistZEL2001& t = *g.TlistZEL();
        int i = 0;
        for (int n = 1; n <= t.NumItem() && i == 0; ++n) {
            if (t.ItemDataStringa(n) == chiave) i = n;
        }
        ASSERT_NE(i, 0) << "no theme " << chiave;
        const gfx::Rect r = t.ScreenRect();
        const int altezza = t.AltezzaItem() / 15;
        driver.Click({r.left + 17 + 10 * (t.Livello(i) - 1) + 25, r.top + (i - 1) * altezza + altezza / 2});
        driver.AdvanceClock(1000);  // the next click is no double click
        ASSERT_EQ(t.ItemDataStringa(t.ItemCorrente()), chiave);
    }

    // The entry `voce` of the glossary's theme `tema` opened as the row says.
    void ApriVoce(const Cima& c) {
        FrmFinestraGlossario& g = FrmFinestraGlossario::Instance();
        ScegliTema(g, c.tema);
        lists::ListaZEL2001& lista = *g.ListaZEL();
        if (c.strada == Strada::DoppioClic) {
            int riga = 0;
            for (int n = 1; n <= lista.NumItem() && riga == 0; ++n) {
                if (lista.testo(n) == c.voce) riga = n;
            }
            ASSERT_NE(riga, 0) << "no row " << c.voce;
            const gfx::Rect r = lista.ScreenRect();
            const int altezza = lista.AltezzaItem() / 15;
            driver.DoubleClick({r.left + 40, r.top + (riga - 1) * altezza + altezza / 2});
            return;
        }
        driver.Click(*g.TxtSelezione());
        driver.Type(c.voce);
        driver.AdvanceClock(1000);
        ASSERT_EQ(lista.testo(lista.vItemCorrente() - lista.vPrimoItemVisibile() + 1), c.voce);
        if (c.strada == Strada::InvioNellaCasella) {
            driver.PressKey(forms::vbKeyReturn);
        } else {
            driver.Click(*g.PulsanteZel());
        }
    }

    void Percorri(const Cima& c) {
        switch (c.strada) {
            case Strada::AperturaGlossario: ApriDalMenuPrincipale(kVoceGlossari, 0); break;
            case Strada::AiutoDallaBarra: driver.Click(*FrmPrincipale::Instance().LblPulsantiMenu(kPulsanteAiuto)); break;
            case Strada::Presentazione: ApriDalMenuPrincipale(kVocePresentazione, 0); break;
            default: ApriVoce(c); break;
        }
    }

    // While the insert-disc window waits, the reader puts in the disc it asks for or presses
    // Escape; the screen it waited on is noted.
    void DuranteLaDomanda(Disco disco) {
        SetAttesaTraScansioni([this, disco] {
            forms::Application& app = forms::Application::Get();
            if (schermo_della_domanda.empty()) {
                schermo_della_domanda = test::SulloSchermo();
                if (disco == Disco::Annullato) {
                    for (const display::InputEvent& e : test::Tasto(forms::vbKeyEscape)) driver.Backend().Inject(e);
                }
            }
            app.DoEvents();
            if (disco == Disco::Inserito && !GmDestCD.empty()) DriveD(GmDestCD.front());
        });
    }

    test::SpiaDeiTasti spia;
    std::vector<std::string> schermo_della_domanda;
};

TEST_P(GlossarioInCimaTest, AfterTheRoadTheWindowOnTopIsActiveAndTakesTheKeys) {
    const Cima& c = GetParam();
    AvviaSulDisco(kDiscoDiPartenza);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    DuranteLaDomanda(c.disco);
    if (*c.articolo) {
        driver.Click(*FrmPrincipale::Instance().TxtRicerca());
        driver.Type(c.articolo);
        driver.AdvanceClock(1000);
        driver.PressKey(forms::vbKeyReturn);
        driver.AdvanceClock(1000);
        ASSERT_TRUE(Caricata("FrmFinestraLemma2002"));
    }
    if (c.glossario) {
        ApriDalMenuPrincipale(kVoceGlossari, 1500);
        ASSERT_TRUE(Caricata("FrmFinestraGlossario"));
        ASSERT_EQ(forms::Application::Get().ActiveForm(), &FrmFinestraGlossario::Instance());
    }
    const std::uint64_t attesa_prima = FrmAttendere::Instance().LoadSerial();
    Percorri(c);
    if (HasFatalFailure()) return;
    // The help plays its page for a couple of seconds only.
    driver.AdvanceClock(100);
    ASSERT_NE(FrmAttendere::Instance().LoadSerial(), attesa_prima) << "the road showed the wait window";
    if (c.disco == Disco::NessunaDomanda) {
        EXPECT_TRUE(schermo_della_domanda.empty()) << "no disc was asked for";
    } else {
        ASSERT_GE(schermo_della_domanda.size(), 2u) << "the insert-disc window asked for the entry's disc";
        EXPECT_EQ(std::vector<std::string>(schermo_della_domanda.end() - 2, schermo_della_domanda.end()),
                  (std::vector<std::string>{"FrmAttendere", "FrmInsCD"}))
            << "it asked over the wait window";
        EXPECT_FALSE(Caricata("FrmInsCD"));
    }
    driver.SaveScreenshotNamed(std::string("glossario-in-cima-") + c.nome);

    EXPECT_FALSE(FrmAttendere::Instance().IsLoaded()) << "the wait window went";
    EXPECT_EQ(test::SulloSchermo(), c.schermo);
    test::SoloLeSueSopra(c.nome);
    forms::Form* attiva = forms::Application::Get().ActiveForm();
    ASSERT_NE(attiva, nullptr);
    EXPECT_EQ(attiva->Name(), c.attiva);
    spia.Metti();
    driver.Type("ab");
    EXPECT_EQ(spia.Tasti(), (std::vector<std::string>{c.attiva, c.attiva})) << "the keys reach it";
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
}

const std::vector<std::string> kGlossarioSullArticolo = {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia",
                                                         "FrmFinestraGlossario"};
const std::vector<std::string> kArticoloSulGlossario = {"FrmPrincipale", "FrmFinestraGlossario",
                                                        "FrmFinestraLemma2002"};

INSTANTIATE_TEST_SUITE_P(
    GlossarioInCimaTest, GlossarioInCimaTest,
    ::testing::Values(
        Cima{"apertura", "impero romano", false, Strada::AperturaGlossario, "", "", Disco::NessunaDomanda,
             kGlossarioSullArticolo, "FrmFinestraGlossario"},
        Cima{"invio", "impero romano", true, Strada::InvioNellaCasella, "03", "Doge", Disco::NessunaDomanda,
             kArticoloSulGlossario, "FrmFinestraLemma2002"},
        Cima{"vai_alla_voce", "impero romano", true, Strada::VaiAllaVoce, "03", "Doge", Disco::NessunaDomanda,
             kArticoloSulGlossario, "FrmFinestraLemma2002"},
        Cima{"doppio_clic", "impero romano", true, Strada::DoppioClic, "03", "Doge", Disco::NessunaDomanda,
             kArticoloSulGlossario, "FrmFinestraLemma2002"},
        // The entry's article is the one on the screen: its window is only brought forward.
        Cima{"stessa_voce", "doge", true, Strada::InvioNellaCasella, "03", "Doge", Disco::NessunaDomanda,
             kArticoloSulGlossario, "FrmFinestraLemma2002"},
        Cima{"senza_articolo", "", true, Strada::InvioNellaCasella, "03", "Doge", Disco::NessunaDomanda,
             kArticoloSulGlossario, "FrmFinestraLemma2002"},
        Cima{"altro_disco", "impero romano", true, Strada::InvioNellaCasella, "05", "Elettrone", Disco::Inserito,
             kArticoloSulGlossario, "FrmFinestraLemma2002"},
        Cima{"altro_disco_annullato", "impero romano", true, Strada::InvioNellaCasella, "05", "Elettrone",
             Disco::Annullato, kGlossarioSullArticolo, "FrmFinestraGlossario"},
        Cima{"aiuto", "impero romano", false, Strada::AiutoDallaBarra, "", "", Disco::NessunaDomanda,
             {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia", "frmFinestraHelp"}, "frmFinestraHelp"},
        Cima{"aiuto_sul_glossario", "impero romano", true, Strada::AiutoDallaBarra, "", "", Disco::NessunaDomanda,
             {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia", "FrmFinestraGlossario", "frmFinestraHelp"},
             "frmFinestraHelp"},
        Cima{"presentazione", "impero romano", false, Strada::Presentazione, "", "", Disco::NessunaDomanda,
             {"FrmPrincipale", "FrmFinestraLemma2002", "FrmFinestraMedia", "frmFinestraHelp"}, "frmFinestraHelp"}),
    [](const ::testing::TestParamInfo<Cima>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
