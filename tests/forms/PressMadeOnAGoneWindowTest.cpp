// A press belongs to the window that lay under it when the user made it, not to the one there
// when the loop comes to read it. An opening window that keeps its double click plays over
// the screen; its unload shows the main window in its place. Presses made while it was up but
// read only once it has gone (the program busy meanwhile) reach nothing, least of all the
// main window under the pointer; presses made once the main window is up reach it. The main
// window is up once it is drawn: its first activation may keep the program busy a while first
// (reading its pictures from a slow drive, or running the loop with its redraw locked until they
// are drawn), and the screen still shows the opening window. A pair whose first press was made
// on the opening window as it went (refusing input, or gone by the time it is read) is kept
// whole, as when that press reaches the window.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "HeadlessDriver.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;
using T = display::InputEvent::Type;

constexpr gfx::Rect kFinestra{50, 50, 950, 700};
constexpr gfx::Point kPunto{500, 375};
constexpr int kPressioneMs = 60;

// How the loop comes to the presses, all read late: at a pass of its own, or as another
// window comes on the screen (input still waiting then is held with where it was made).
enum class Lettura { Passo, FinestraCheViene };

struct Riga {
    const char* nome;
    std::vector<int> pressioni_ms;  // when each click's press was made, from the intro's end
    Lettura lettura;
    std::vector<std::string> atteso;
    int attivazione_ms = 0;  // the main window's activation keeps the program this long before it is drawn
    bool attivazione_bloccata = false;  // ...running the loop meanwhile, the window's redraw locked
    // A first press made on the intro as it goes (refusing input), read at once, kPressioneMs
    // before its end.
    bool primo_sulla_sigla_che_va = false;
};
void PrintTo(const Riga& r, std::ostream* os) { *os << r.nome; }

const Riga kRighe[] = {
    {"pair_400ms_apart_made_on_the_intro", {-2000, -1600}, Lettura::Passo, {}},
    {"click_made_on_the_intro", {-1000}, Lettura::Passo, {}},
    {"click_made_just_before_the_intro_went", {-10}, Lettura::Passo, {}},
    {"pair_made_on_the_intro_read_as_a_window_comes", {-2000, -1600}, Lettura::FinestraCheViene, {}},
    {"click_made_after_the_intro_went", {300}, Lettura::Passo, {"main click"}},
    {"double_click_made_on_the_main_window", {300, 500}, Lettura::Passo, {"main click", "main double click"}},
    {"click_made_after_the_intro_went_read_as_a_window_comes", {300}, Lettura::FinestraCheViene, {"main click"}},
    {"pair_made_while_the_main_window_was_still_to_be_drawn", {1000, 1400}, Lettura::Passo, {}, 5000},
    {"click_made_while_the_main_window_was_still_to_be_drawn", {4900}, Lettura::FinestraCheViene, {}, 5000},
    {"click_made_once_the_main_window_was_drawn", {5300}, Lettura::Passo, {"main click"}, 5000},
    {"click_made_while_the_main_window_was_up_but_not_drawn", {1000}, Lettura::Passo, {}, 2000, true},
    {"pair_begun_before_the_main_window_was_drawn_ended_after", {1800, 2150}, Lettura::Passo, {}, 2000, true},
    {"click_made_once_the_main_window_was_drawn_after_its_lock", {2300}, Lettura::Passo, {"main click"}, 2000, true},
    {"pair_begun_on_the_intro_as_it_went", {290}, Lettura::Passo, {}, 0, false, true},
    {"click_apart_from_a_press_on_the_intro_as_it_went", {600}, Lettura::Passo, {"main click"}, 0, false, true},
};

class PressMadeOnAGoneWindowTest : public ::testing::TestWithParam<Riga> {
protected:
    // A window covering kFinestra with a picture over all of it, whose clicks go to the log.
    std::shared_ptr<Form> Finestra(const std::string& nome) {
        auto form = std::make_shared<Form>(nome);
        form->Load();
        form->SetBounds(kFinestra);
        auto pic = form->Add<PictureBox>("pic");
        pic->SetBounds({0, 0, kFinestra.Width(), kFinestra.Height()});
        pic->Click = [this, nome] { log.push_back(nome + " click"); };
        pic->DblClick = [this, nome] { log.push_back(nome + " double click"); };
        return form;
    }
    // Queues a pointer event made at `made_ms`, for the loop to read at its next pass.
    void Accoda(T type, std::int64_t made_ms) {
        display::InputEvent e;
        e.type = type;
        e.pos = kPunto;
        e.button = type == T::MouseMove ? 0 : vbLeftButton;
        e.made_ms = made_ms;
        driver.Backend().Inject(e);
    }

    HeadlessDriver driver;
    std::vector<std::string> log;
};

TEST_P(PressMadeOnAGoneWindowTest, APressGoesToTheWindowItWasMadeOn) {
    const Riga& r = GetParam();
    std::shared_ptr<Form> principale = Finestra("main");
    std::shared_ptr<Form> sigla = Finestra("intro");
    sigla->SetKeepsItsDoubleClick(true);
    sigla->OnUnload = [&](int&) { principale->Show(); };
    principale->Activate = [&] {
        if (!r.attivazione_bloccata) {
            driver.App().Sleep(r.attivazione_ms);
            return;
        }
        driver.App().LockWindowUpdate(principale.get());
        driver.App().DoEvents();
        driver.App().Sleep(r.attivazione_ms);
        driver.App().DoEvents();
        driver.App().LockWindowUpdate(nullptr);
    };
    sigla->Show();
    driver.Pump();
    driver.AdvanceClock(3000);
    if (r.primo_sulla_sigla_che_va) {
        sigla->SetEnabled(false);
        const std::int64_t premuto = driver.Clock().NowMs();
        driver.AdvanceClock(kPressioneMs);
        Accoda(T::MouseMove, premuto);
        Accoda(T::MouseDown, premuto);
        Accoda(T::MouseUp, premuto + kPressioneMs);
        driver.Pump();
    }
    const std::int64_t fine = driver.Clock().NowMs();
    sigla->Unload();
    driver.Pump();
    driver.AdvanceClock(1000);
    ASSERT_TRUE(principale->Visible());

    for (const int ms : r.pressioni_ms) {
        Accoda(T::MouseMove, fine + ms);
        Accoda(T::MouseDown, fine + ms);
        Accoda(T::MouseUp, fine + ms + kPressioneMs);
    }
    if (r.lettura == Lettura::FinestraCheViene) {
        auto altra = std::make_shared<Form>("other");
        altra->Load();
        altra->SetBounds(gfx::Rect::FromXYWH(0, 720, 100, 40));  // off the point
        altra->Show();
        ASSERT_GT(driver.App().HeldInputCount(), 0u) << "the presses were read as the window came";
    }
    driver.Pump();
    driver.AdvanceClock(1000);
    EXPECT_EQ(log, r.atteso);
}

INSTANTIATE_TEST_SUITE_P(PressMadeOnAGoneWindowTest, PressMadeOnAGoneWindowTest, ::testing::ValuesIn(kRighe),
                         [](const ::testing::TestParamInfo<Riga>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek::forms
