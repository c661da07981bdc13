// The repeat of a held press (a stand-alone repeating button, a toolbar's repeating button, a
// scroll bar's arrow) against what takes the user's input from the control's window: a box
// or a modal form its own action shows, a modal form a timer shows, or a pass of the loop
// its action runs. The repeat waits for its action to end, acts nowhere while a modal form
// is over the window, and once the user has answered the form the control is up and quiet.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ScrollbarZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Timer.h"

namespace vek::controls {
namespace {

using test::ControlsTest;
using testsupport::HeadlessDriver;

// The controls that repeat a held press, and what comes over their window while it is held.
enum class Ripetitore { Pulsante, Toolbar, FrecciaScrollbar };
enum class Sopra { BoxDalClick, ModaleDalClick, ModaleDaUnTimer };

// Far longer than any repeat's first delay (200 ms for the buttons, 500 ms for the arrows).
constexpr int kTenutaMs = 1500;
constexpr int kModaleDopoMs = 50;  // the timer's modal form, after the press

// A plain modal form, away from the controls, closed by its one button.
class FrmModaleProva : public forms::Form {
public:
    FrmModaleProva() : forms::Form("FrmModaleProva") { SetName("FrmModaleProva"); }
    std::shared_ptr<forms::CommandButton> cmdChiudi;

protected:
    void Design() override {
        SetBounds(gfx::Rect::FromXYWH(300, 250, 200, 100));
        cmdChiudi = Add<forms::CommandButton>("cmdChiudi");
        cmdChiudi->SetBounds(gfx::Rect::FromXYWH(60, 60, 80, 25));
    }
    void Wire() override {
        cmdChiudi->Click = [this] { Done(1); };
    }
};

class RipetizioneTest : public ControlsTest {
protected:
    // Puts a control of kind `r` on the form, raising `azione` for each step of a press held
    // on it; answers the part the press goes to, whose state tells pressed (2) from up.
    PulsanteZel2001& Metti(Ripetitore r, std::function<void()> azione) {
        switch (r) {
            case Ripetitore::Pulsante: {
                auto b = Place(std::make_shared<PulsanteZel2001>(), "Pulsante", 40, 40);
                b->SetAutoRefresh(false);
                b->SetCaption("Prova");
                b->SetGestioneDirettaMouse(true);
                b->SetTipoPulsante(kPulsanteRepeat);
                b->SetAutoRefresh(true);
                b->Refresh();
                b->Click = std::move(azione);
                tenuti.push_back(b);
                Settle();
                return *b;
            }
            case Ripetitore::Toolbar: {
                auto t = Place(std::make_shared<ToolbarZel2001>(), "ToolbarZel", 50, 100);
                t->SetAutoRefresh(false);
                t->SetPictureBoxContenentePulsanti(strip);
                t->SetLarghezzaPulsantiInPixel(19);
                t->SetAltezzaPulsantiInPixel(18);
                t->SetLarghezzaBitmapPulsanteInPixel(13);
                t->SetAltezzaBitmapPulsanteInPixel(12);
                t->AddButton(1, 4, kPulsanteRepeat, 0, "");
                t->SetAutoRefresh(true);
                t->Refresh();
                t->ButtonClick = [azione = std::move(azione)](int) { azione(); };
                tenuti.push_back(t);
                Settle();
                return *t->Pulsante(1);
            }
            case Ripetitore::FrecciaScrollbar: {
                auto s = Place(std::make_shared<ScrollbarZel2001>(), "ScrollbarZelV", 100, 20);
                s->SetAutoRefresh(false);
                s->SetOrientamento(1);
                s->InizializzaIconePulsanti(strip, 10, 10, 1, 2);
                s->Move(s->Left(), s->Top(), 16 * 15, 200 * 15);
                s->SetMax(100);
                s->SetAutoRefresh(true);
                s->Refresh();
                s->UserScroll = [azione = std::move(azione)](std::int32_t) { azione(); };
                tenuti.push_back(s);
                Settle();
                return s->PulsanteScrollAvanti();
            }
        }
        throw std::logic_error("no such control");
    }

    // Counts the actions and how deep they ran one inside another.
    std::function<void()> Contando(std::function<void()> corpo) {
        return [this, corpo = std::move(corpo)] {
            ++azioni;
            ++profondita;
            profondita_massima = std::max(profondita_massima, profondita);
            corpo();
            --profondita;
        };
    }

    // The visible windows, bottom first: only the test's own form once everything is answered.
    std::vector<forms::Form*> Finestre() { return driver.App().ZOrder(); }

    std::shared_ptr<forms::PictureBox> strip = test::MakeStrip(4, 4, 13, 12);
    std::vector<std::shared_ptr<forms::Control>> tenuti;
    int azioni = 0;
    int profondita = 0;
    int profondita_massima = 0;
};

struct Riga {
    Ripetitore ripetitore;
    Sopra sopra;
    const char* nome;
};
void PrintTo(const Riga& r, std::ostream* os) { *os << r.nome; }

class RipetizioneSottoUnModaleTest : public RipetizioneTest, public ::testing::WithParamInterface<Riga> {};

// The user presses the control and holds it well past the repeat's delay while the modal
// form is up, then lets go and answers the form with a click on its button: one form for
// the one press, one action, nothing over the form while it waits; afterwards the control
// is up, nothing more comes, and the screen holds the test's window alone.
TEST_P(RipetizioneSottoUnModaleTest, ARepeatActsNowhereWhileAModalFormIsOverItsWindow) {
    const Riga& riga = GetParam();
    std::vector<std::shared_ptr<FrmModaleProva>> modali_mostrati;
    const auto mostra = [&] {
        if (riga.sopra == Sopra::BoxDalClick) {
            forms::MsgBox("Esecuzione stampa?");
        } else {
            modali_mostrati.push_back(std::make_shared<FrmModaleProva>());
            modali_mostrati.back()->ShowModal(form.get());
        }
    };
    PulsanteZel2001& premuto =
        Metti(riga.ripetitore, Contando([&] {
                  if (riga.sopra != Sopra::ModaleDaUnTimer) mostra();
              }));
    std::shared_ptr<forms::Timer> timer;
    if (riga.sopra == Sopra::ModaleDaUnTimer) {
        timer = form->Add<forms::Timer>("TmrModale");
        timer->SetInterval(kModaleDopoMs);
        timer->Tick = [&] {
            timer->SetEnabled(false);
            mostra();
        };
    }
    const gfx::Point punto = Centre(premuto);
    int modali = 0;
    int azioni_sotto = -1;
    const forms::Form* primo = nullptr;
    std::vector<forms::Form*> sopra_dopo_la_tenuta;
    driver.SetScriptedUser([&](HeadlessDriver& d, forms::Form& finestra) {
        ++modali;
        if (modali > 1) {
            // A form the repeat stacked over the first: closed as it came, for the count.
            if (auto* box = dynamic_cast<forms::MessageBoxForm*>(&finestra)) {
                box->Answer(forms::vbOK);
            } else {
                finestra.Done(1);
            }
            return;
        }
        primo = &finestra;
        const int prima = azioni;
        d.AdvanceClock(kTenutaMs);  // the button stays down all the while
        azioni_sotto = azioni - prima;
        sopra_dopo_la_tenuta = d.App().ZOrder();
        d.Release(punto);
        if (auto* box = dynamic_cast<forms::MessageBoxForm*>(&finestra)) {
            d.Click(*box->ButtonFor(forms::vbOK));
        } else {
            d.Click(*dynamic_cast<FrmModaleProva&>(finestra).cmdChiudi);
        }
    });

    driver.Press(punto);
    driver.AdvanceClock(kModaleDopoMs);
    EXPECT_EQ(modali, 1) << "one form for one press";
    EXPECT_EQ(azioni_sotto, 0) << "no action while the form was up";
    ASSERT_FALSE(sopra_dopo_la_tenuta.empty());
    EXPECT_EQ(sopra_dopo_la_tenuta.back(), primo) << "the form the user answers is on top";
    if (riga.sopra != Sopra::BoxDalClick) {
        EXPECT_EQ(primo, modali_mostrati.front().get());
    }
    EXPECT_EQ(azioni, 1);
    EXPECT_EQ(profondita_massima, 1);
    if (riga.sopra != Sopra::ModaleDaUnTimer) {
        EXPECT_EQ(premuto.stato(), 0) << "the control is up as its action's form goes";
    }

    // The timer's form is no action of the press: the next tick finds the press let go.
    driver.AdvanceClock(kTenutaMs);
    EXPECT_EQ(azioni, 1) << "nothing comes after";
    EXPECT_EQ(modali, 1);
    EXPECT_EQ(premuto.stato(), 0);
    EXPECT_EQ(driver.App().TopModalForm(), nullptr);
    EXPECT_EQ(Finestre(), std::vector<forms::Form*>{form.get()}) << "no window left over the test's";
}

INSTANTIATE_TEST_SUITE_P(
    Ripetitori, RipetizioneSottoUnModaleTest,
    ::testing::Values(Riga{Ripetitore::Pulsante, Sopra::BoxDalClick, "pulsante_box_dal_click"},
                      Riga{Ripetitore::Pulsante, Sopra::ModaleDalClick, "pulsante_modale_dal_click"},
                      Riga{Ripetitore::Pulsante, Sopra::ModaleDaUnTimer, "pulsante_modale_da_un_timer"},
                      Riga{Ripetitore::Toolbar, Sopra::BoxDalClick, "toolbar_box_dal_click"},
                      Riga{Ripetitore::Toolbar, Sopra::ModaleDalClick, "toolbar_modale_dal_click"},
                      Riga{Ripetitore::Toolbar, Sopra::ModaleDaUnTimer, "toolbar_modale_da_un_timer"},
                      Riga{Ripetitore::FrecciaScrollbar, Sopra::BoxDalClick, "freccia_box_dal_click"},
                      Riga{Ripetitore::FrecciaScrollbar, Sopra::ModaleDalClick, "freccia_modale_dal_click"},
                      Riga{Ripetitore::FrecciaScrollbar, Sopra::ModaleDaUnTimer, "freccia_modale_da_un_timer"}),
    [](const ::testing::TestParamInfo<Riga>& info) { return std::string(info.param.nome); });

// An action that runs the loop itself (a slow step that keeps the screen alive) while the
// press is held past the repeat's delay: no repeat runs inside it; once it has ended, the
// held press repeats again, one action after the other, and stops with the release.
class RipetizioneDentroLAzioneTest : public RipetizioneTest, public ::testing::WithParamInterface<Ripetitore> {};

TEST_P(RipetizioneDentroLAzioneTest, TheRepeatWaitsForItsActionToEnd) {
    PulsanteZel2001& premuto = Metti(GetParam(), Contando([&] {
                                         if (azioni == 1) driver.App().AdvanceClock(kTenutaMs);
                                     }));
    const gfx::Point punto = Centre(premuto);
    driver.Press(punto);
    EXPECT_EQ(azioni, 1) << "nothing ran inside the first action";
    driver.AdvanceClock(kTenutaMs);
    EXPECT_GT(azioni, 1) << "still held: the repeat goes on";
    EXPECT_EQ(profondita_massima, 1);
    driver.Release(punto);
    const int fatte = azioni;
    EXPECT_EQ(premuto.stato(), 0);
    driver.AdvanceClock(kTenutaMs);
    EXPECT_EQ(azioni, fatte);
}

INSTANTIATE_TEST_SUITE_P(Ripetitori, RipetizioneDentroLAzioneTest,
                         ::testing::Values(Ripetitore::Pulsante, Ripetitore::Toolbar, Ripetitore::FrecciaScrollbar),
                         [](const ::testing::TestParamInfo<Ripetitore>& info) {
                             switch (info.param) {
                                 case Ripetitore::Pulsante: return std::string("pulsante");
                                 case Ripetitore::Toolbar: return std::string("toolbar");
                                 case Ripetitore::FrecciaScrollbar: return std::string("freccia");
                             }
                             return std::string();
                         });

}  // namespace
}  // namespace vek::controls
