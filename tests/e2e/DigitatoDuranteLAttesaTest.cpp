// What the reader clicks and types while the wait window is up over the art atlas's opening,
// the whole program headless on a private copy of the sample edition (disc 3): the opening's
// passes of the loop read a click in the quick-search box, "Violino" and Enter. Nothing of it
// reaches a window inside the opening; once the wait window has gone the click reaches the box
// and the word and Enter the search, as if typed after it. Two clicks on ESCI made meanwhile
// ask once: the second meets the question the first asked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LettoreSottoLAttesa.h"
#include "ProgrammaSuDisco.h"
#include "TastiInCima.h"
#include "atlases/FrmAtlanteStandard.h"
#include "common/FrmMessaggio.h"
#include "common/MessagePresenter.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "platform/forms/Application.h"
#include "platform/forms/TextBox.h"
#include "search/FrmRicerca2002.h"
#include "shell/FrmPrincipale.h"
#include "common/ModDoEvents.h"

namespace vek {
namespace {

class DigitatoDuranteLAttesaTest : public test::ProgrammaSuDisco {};

// How things stood as the first key reached the quick-search box.
struct AllaPrimaLettera {
    bool arrivata = false;
    bool attesa_su = false;
    int profondita = 0;  // passes of the loop on the stack
    bool atlante_aperto = false;
};

TEST_F(DigitatoDuranteLAttesaTest, AClickAndAWordWithEnterMadeWhileTheArtAtlasOpensSearchOnceItHasOpened) {
    AvviaSulDisco(3);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    FrmPrincipale& principale = FrmPrincipale::Instance();
    forms::TextBox& box = *principale.TxtRicerca();
    ASSERT_EQ(box.Text(), "");
    AllaPrimaLettera prima;
    box.Change = [&, cambio = box.Change] {
        if (!std::exchange(prima.arrivata, true)) {
            prima.attesa_su = test::AttesaSulloSchermo();
            prima.profondita = forms::Application::Get().PumpDepth();
            prima.atlante_aperto = Caricata("FrmAtlanteStandard") && FrmAtlanteStandard::Instance().Visible();
        }
        cambio();
    };

    auto lettore = std::make_shared<test::LettoreSottoLAttesa>();
    std::vector<display::InputEvent> gesto = test::Clic(testsupport::HeadlessDriver::CenterOf(box));
    for (const auto& e : test::Digitato("Violino")) gesto.push_back(e);
    for (const auto& e : test::Tasto(forms::vbKeyReturn)) gesto.push_back(e);
    lettore->gesti = {gesto};
    test::Posta(lettore, driver);
    ClickMenuCentrale(0);  // "Atlante dell'arte"
    lettore->fermo = true;
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed("digitato-durante-l-attesa-atlante-arte");

    ASSERT_TRUE(lettore->letto_con_attesa) << "a pass of the opening read the reader's input under the wait window";
    ASSERT_TRUE(prima.arrivata) << "no key reached the box";
    EXPECT_FALSE(prima.attesa_su) << "the first key reached the box under the wait window";
    EXPECT_EQ(prima.profondita, 1) << "the first key reached the box inside the opening";
    EXPECT_TRUE(prima.atlante_aperto) << "the first key reached the box before the atlas had opened";
    EXPECT_FALSE(test::AttesaSulloSchermo());
    EXPECT_EQ(box.Text(), "Violino") << "the click reached the box and every key after it";
    // The search ran: its list's current row is the word's article, and Enter opened its first row, which lies on
    // another disc and asked for it (the reader said no).
    ASSERT_TRUE(FrmRicerca2002::HasInstance() && FrmRicerca2002::Instance().IsLoaded());
    lists::ListaZEL2001& lista = *FrmRicerca2002::Instance().ListaZEL();
    EXPECT_EQ(lista.testo(lista.ItemCorrente()), "Violino - Lemma");
    ASSERT_EQ(Messaggi().size(), 1u);
    EXPECT_NE(Messaggi().front().find("inserire un altro CD"), std::string::npos) << Messaggi().front();
    // The screen: the atlas on top of the main window; the window the reader typed in last, the
    // main window, has the keys back in its box.
    std::vector<std::string> schermo;
    for (const forms::Form* f : forms::Application::Get().ZOrder()) schermo.push_back(f->Name());
    EXPECT_EQ(schermo, (std::vector<std::string>{"FrmPrincipale", "FrmAtlanteStandard"}));
    ASSERT_NE(forms::Application::Get().ActiveForm(), nullptr);
    EXPECT_EQ(forms::Application::Get().ActiveForm()->Name(), "FrmPrincipale");
    EXPECT_EQ(forms::Application::Get().FocusedControl(), &box);
}

// ESCI on the main window's bar clicked twice while the wait window is up over the art atlas's
// opening: once the atlas has opened, the first click asks whether to leave, with the program's
// own box; the reader answers "No". The second click, made before the question came, meets it
// as it would have had it been read at once, and asks nothing more. The atlas is then on top,
// active, and takes the keys.
TEST_F(DigitatoDuranteLAttesaTest, EsciClickedTwiceWhileTheArtAtlasOpensAsksOnce) {
    constexpr int kPulsanteEsci = 5;  // "ESCI", on the main window's bar
    constexpr int kPulsanteNo = 2;    // the question's "No"
    AvviaSulDisco(3);
    SetMessagePresenter(nullptr);  // the program's own box, shown modally and answered on the screen
    std::vector<std::string> domande;
    driver.SetScriptedUser([&](testsupport::HeadlessDriver& d, forms::Form& modal) {
        auto* box = dynamic_cast<FrmMessaggio*>(&modal);
        if (box == nullptr) {
            domande.push_back(modal.Name());
            modal.Hide();
            return;
        }
        domande.push_back(box->Messaggio());
        d.Click(testsupport::HeadlessDriver::CenterOf(*box->ToolbarZel().Pulsante(kPulsanteNo)));
    });

    auto lettore = std::make_shared<test::LettoreSottoLAttesa>();
    const gfx::Point esci = testsupport::HeadlessDriver::CenterOf(*FrmPrincipale::Instance().LblPulsantiMenu(kPulsanteEsci));
    std::vector<display::InputEvent> gesto = test::Clic(esci);
    for (const auto& e : test::Clic(esci)) gesto.push_back(e);
    lettore->gesti = {gesto};
    test::Posta(lettore, driver);
    ClickMenuCentrale(0);  // "Atlante dell'arte"
    lettore->fermo = true;
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed("esci-due-volte-durante-l-attesa");

    ASSERT_TRUE(lettore->letto_con_attesa) << "a pass of the opening read the clicks under the wait window";
    EXPECT_EQ(domande, std::vector<std::string>{"Si desidera uscire dall' Rozuvodazire Quendar Moravent 2002?"})
        << "one question";
    EXPECT_FALSE(FineDelProgrammaRichiesta()) << "the program goes on";
    EXPECT_FALSE(FrmMessaggio::Instance().IsLoaded());
    EXPECT_FALSE(test::AttesaSulloSchermo());
    EXPECT_EQ(test::SulloSchermo(), (std::vector<std::string>{"FrmPrincipale", "FrmAtlanteStandard"}));
    test::SoloLeSueSopra("after the question");
    ASSERT_NE(forms::Application::Get().ActiveForm(), nullptr);
    EXPECT_EQ(forms::Application::Get().ActiveForm()->Name(), "FrmAtlanteStandard");
    test::SpiaDeiTasti spia;
    spia.Metti();
    driver.Type("ab");
    EXPECT_EQ(spia.Tasti(), (std::vector<std::string>{"FrmAtlanteStandard", "FrmAtlanteStandard"}))
        << "the keys reach it";
}

}  // namespace
}  // namespace vek
