// Input the user makes while a guard holds it (a modal form they neither see nor answer, shown
// around a pump): once the guard has gone, each click or key reaches the window it was made
// on, in order, or nowhere when that window went, was hidden or disabled, or gave its place
// to another; and it never answers a question shown after it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessDriver.h"

namespace vek::forms {
namespace {

using testsupport::HeadlessDriver;
using T = display::InputEvent::Type;

// Where the user clicks: on the button of each window.
constexpr gfx::Point kPunto{350, 285};
constexpr gfx::Point kFuoriDalPulsante{700, 150};  // on each window, off its button
constexpr char kDomanda[] = "Chiudere la finestra?";

// A window of the probe: a wide button over the click point, a text box and a picture; what
// reaches them is written to the log as "<window> <what>", and the releases that reach the
// window or its button to `releases` when given.
class FrmSonda : public Form {
public:
    FrmSonda(std::string name, std::vector<std::string>& log, std::vector<std::string>* releases = nullptr)
        : Form(std::move(name)), m_log(log), m_releases(releases) {}
    std::shared_ptr<CommandButton> cmd;
    std::shared_ptr<TextBox> txt;
    std::shared_ptr<PictureBox> pic;

protected:
    void Design() override {
        SetBounds(gfx::Rect::FromXYWH(50, 50, 900, 650));
        SetKeyPreview(true);
        cmd = Add<CommandButton>("cmd");
        cmd->SetBounds(gfx::Rect::FromXYWH(50, 150, 800, 450));
        txt = Add<TextBox>("txt");
        txt->SetBounds(gfx::Rect::FromXYWH(10, 10, 200, 25));
        pic = Add<PictureBox>("pic");
        pic->SetBounds(gfx::Rect::FromXYWH(300, 10, 200, 60));
    }
    void Wire() override {
        cmd->Click = [this] { m_log.push_back(Name() + " click"); };
        pic->Click = [this] { m_log.push_back(Name() + " picture click"); };
        pic->DblClick = [this] { m_log.push_back(Name() + " picture double click"); };
        KeyDown = [this](int& key, int) { m_log.push_back(Name() + " key " + std::to_string(key)); };
        if (!m_releases) return;
        cmd->MouseUp = [this](int, int, double, double) { m_releases->push_back(Name() + " release"); };
        MouseUp = [this](int, int, double, double) { m_releases->push_back(Name() + " release"); };
    }

private:
    std::vector<std::string>& m_log;
    std::vector<std::string>* m_releases;
};

// The probe: a lower window, an upper one over it, a guard that holds the input shown over
// the upper one. While the guard pumps, `made` queues the user's input and a pass reads it;
// then `change` alters the windows and the guard goes; then `after` runs (the program's next
// step) and a pass handles what waits.
class Sonda {
public:
    Sonda() {
        lower = std::make_shared<FrmSonda>("lower", log, &releases);
        upper = std::make_shared<FrmSonda>("upper", log, &releases);
        lower->Show();
        upper->Show();
    }

    void Run(const std::function<void()>& made, const std::function<void()>& change,
             const std::function<void()>& after = [] {}) {
        auto guard = std::make_shared<Form>("FrmGuardia");
        guard->SetHoldsInputWhileModal(true);
        guard->Load();
        guard->SetBounds(gfx::Rect::FromXYWH(-400, 900, 100, 50));  // off the screen
        bool once = false;
        guard->Activate = [&] {
            if (std::exchange(once, true)) return;
            made();
            DoEvents();
            EXPECT_TRUE(log.empty()) << "nothing reaches a window while the guard waits";
            EXPECT_GT(driver.App().HeldInputCount(), 0u);
            change();
            guard->Unload();
        };
        guard->ShowModal(driver.App().ActiveForm());
        after();
        driver.Pump();
        EXPECT_EQ(driver.App().HeldInputCount(), 0u);
    }

    void Queue(T type, gfx::Point p = {}, int key = 0) {
        display::InputEvent e;
        e.type = type;
        e.pos = p;
        e.button = type == T::MouseDown || type == T::MouseUp ? vbLeftButton : 0;
        e.key = key;
        driver.Backend().Inject(e);
    }
    void QueueClick(gfx::Point p) {
        Queue(T::MouseMove, p);
        Queue(T::MouseDown, p);
        Queue(T::MouseUp, p);
    }
    void QueueKey(int key) {
        Queue(T::KeyDown, {}, key);
        Queue(T::KeyUp, {}, key);
    }
    void QueueText(const std::string& text) {
        display::InputEvent e;
        e.type = T::Text;
        e.text = text;
        driver.Backend().Inject(e);
    }

    HeadlessDriver driver;
    std::vector<std::string> log;
    std::vector<std::string> releases;
    std::shared_ptr<FrmSonda> lower, upper;
};

enum class Fatto { Clic, Tasto };
enum class Cambio { Nessuno, SopraScaricata, SopraNascosta, SopraDisabilitata, SopraSostituita, SopraRicaricata };

struct Riga {
    const char* nome;
    Fatto fatto;
    Cambio cambio;
    std::vector<std::string> atteso;
};
void PrintTo(const Riga& r, std::ostream* os) { *os << r.nome; }

const std::string kTastoF1 = std::to_string(vbKeyF1);

const Riga kRighe[] = {
    {"click_window_still_there", Fatto::Clic, Cambio::Nessuno, {"upper click"}},
    {"key_window_still_there", Fatto::Tasto, Cambio::Nessuno, {"upper key " + kTastoF1}},
    {"click_window_unloaded", Fatto::Clic, Cambio::SopraScaricata, {}},
    {"click_window_hidden", Fatto::Clic, Cambio::SopraNascosta, {}},
    {"click_window_disabled", Fatto::Clic, Cambio::SopraDisabilitata, {}},
    {"click_window_replaced", Fatto::Clic, Cambio::SopraSostituita, {}},
    {"click_window_loaded_anew", Fatto::Clic, Cambio::SopraRicaricata, {}},
    {"key_window_unloaded", Fatto::Tasto, Cambio::SopraScaricata, {}},
    {"key_window_hidden", Fatto::Tasto, Cambio::SopraNascosta, {}},
    {"key_window_replaced", Fatto::Tasto, Cambio::SopraSostituita, {}},
    {"key_window_loaded_anew", Fatto::Tasto, Cambio::SopraRicaricata, {}},
};

class HeldInputTest : public ::testing::TestWithParam<Riga> {};

TEST_P(HeldInputTest, HeldInputReachesTheWindowItWasMadeOnOrNothing) {
    const Riga& r = GetParam();
    Sonda s;
    std::shared_ptr<FrmSonda> replacement;
    s.Run(
        [&] {
            if (r.fatto == Fatto::Clic) s.QueueClick(kPunto);
            else s.QueueKey(vbKeyF1);
        },
        [&] {
            switch (r.cambio) {
                case Cambio::Nessuno: break;
                case Cambio::SopraScaricata: s.upper->Unload(); break;
                case Cambio::SopraNascosta: s.upper->Hide(); break;
                case Cambio::SopraDisabilitata: s.upper->SetEnabled(false); break;
                case Cambio::SopraSostituita:
                    s.upper->Unload();
                    replacement = std::make_shared<FrmSonda>("new", s.log);
                    replacement->Show();
                    break;
                case Cambio::SopraRicaricata:
                    s.upper->Unload();
                    s.upper->Show();
                    break;
            }
        });
    EXPECT_EQ(s.log, r.atteso);
}

INSTANTIATE_TEST_SUITE_P(HeldInputTest, HeldInputTest, ::testing::ValuesIn(kRighe),
                         [](const ::testing::TestParamInfo<Riga>& info) { return std::string(info.param.nome); });

// A question the program asks right after the pump (a message box over the windows, its "Sì"
// where the click was): the user never saw it when clicking, so the held click does not
// answer it.
TEST(HeldInputQuestionTest, AHeldClickDoesNotAnswerAQuestionShownAfterIt) {
    Sonda s;
    // Where the box puts its "Sì", from a box asked before.
    gfx::Point si{-1, -1};
    s.driver.SetScriptedUser([&](HeadlessDriver& d, Form& modal) {
        auto& box = dynamic_cast<MessageBoxForm&>(modal);
        si = HeadlessDriver::CenterOf(*box.ButtonFor(vbYes));
        d.Click(*box.ButtonFor(vbNo));
    });
    ASSERT_EQ(MsgBox(kDomanda, vbYesNo), vbNo);
    ASSERT_TRUE(s.upper->cmd->ScreenRect().Contains(si)) << "the box's \"Sì\" lies over the upper window's button";
    int asked = 0;
    s.driver.SetScriptedUser([&](HeadlessDriver& d, Form& modal) {
        ++asked;
        auto& box = dynamic_cast<MessageBoxForm&>(modal);
        EXPECT_EQ(HeadlessDriver::CenterOf(*box.ButtonFor(vbYes)), si);
        d.Click(*box.ButtonFor(vbNo));
    });
    int answer = 0;
    s.Run([&] { s.QueueClick(si); }, [] {}, [&] { answer = MsgBox(kDomanda, vbYesNo); });
    EXPECT_EQ(asked, 1) << "the user saw the question";
    EXPECT_EQ(answer, vbNo) << "the user's own answer, not the held click";
    EXPECT_TRUE(s.log.empty()) << "the click went to the upper window under the question, and so nowhere";
}

// A click on the upper window's button whose handling opens a window with a box (a modal box,
// or a window of its own beside the others), and two keys typed after the click. Held by the
// guard, the keys reach the new box once it has gone, as they do typed after the click read at
// once (those rows pass on every build: they tell where the held keys must go).
enum class Apre { Modale, Finestra };
enum class Letti { Trattenuti, Subito };
struct RigaApertura {
    const char* nome;
    Apre apre;
    Letti letti;
};
void PrintTo(const RigaApertura& r, std::ostream* os) { *os << r.nome; }

class KeysBehindAClickThatOpensTest : public ::testing::TestWithParam<RigaApertura> {};

TEST_P(KeysBehindAClickThatOpensTest, TheKeysReachTheBoxTheClickOpened) {
    const RigaApertura& r = GetParam();
    Sonda s;
    auto box = std::make_shared<Form>("box");
    std::shared_ptr<TextBox> txt;
    std::vector<std::string> schermo;  // as the box had both keys
    std::string attiva;
    s.upper->cmd->Click = [&] {
        s.log.push_back("upper click");
        box->Load();
        box->SetBounds(gfx::Rect::FromXYWH(300, 300, 400, 150));
        txt = box->Add<TextBox>("txt");
        txt->SetBounds(gfx::Rect::FromXYWH(10, 10, 200, 25));
        txt->Change = [&] {
            if (txt->Text().size() < 2) return;
            for (const Form* f : s.driver.App().ZOrder()) schermo.push_back(f->Name());
            attiva = s.driver.App().ActiveForm() ? s.driver.App().ActiveForm()->Name() : "";
            if (r.apre == Apre::Modale) box->Hide();
        };
        if (r.apre == Apre::Modale) box->ShowModal(s.upper.get());
        else box->Show(Modal::No, s.upper.get());
    };
    // Read at once, the keys come once the box is up; a box the keys never reach is closed as the
    // reader would, once nothing is left to read.
    bool typed = false;
    s.driver.SetScriptedUser([&](HeadlessDriver& d, Form& modal) {
        if (r.letti == Letti::Subito && !std::exchange(typed, true)) d.Type("ab");
        else modal.Hide();
    });
    if (r.letti == Letti::Trattenuti) {
        s.Run(
            [&] {
                s.QueueClick(kPunto);
                s.QueueText("a");
                s.QueueText("b");
            },
            [] {});
    } else {
        s.driver.Click(kPunto);
        if (r.apre == Apre::Finestra) s.driver.Type("ab");
    }
    EXPECT_EQ(s.log, std::vector<std::string>{"upper click"}) << "no key reached the clicked window";
    ASSERT_NE(txt, nullptr);
    EXPECT_EQ(txt->Text(), "ab");
    EXPECT_EQ(s.upper->txt->Text(), "");
    EXPECT_EQ(s.lower->txt->Text(), "");
    EXPECT_EQ(schermo, (std::vector<std::string>{"lower", "upper", "box"}));
    EXPECT_EQ(attiva, "box");
    EXPECT_EQ(s.driver.App().HeldInputCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    HeldInputTest, KeysBehindAClickThatOpensTest,
    ::testing::Values(RigaApertura{"modal_box_held", Apre::Modale, Letti::Trattenuti},
                      RigaApertura{"window_with_a_box_held", Apre::Finestra, Letti::Trattenuti},
                      RigaApertura{"modal_box_read_at_once", Apre::Modale, Letti::Subito},
                      RigaApertura{"window_with_a_box_read_at_once", Apre::Finestra, Letti::Subito}),
    [](const ::testing::TestParamInfo<RigaApertura>& info) { return std::string(info.param.nome); });

// What the user makes during the pump and still must arrive, once and in order.
TEST(HeldInputArrivesTest, FortyHeldClicksArriveFortyTimes) {
    Sonda s;
    s.Run([&] {
        for (int i = 0; i < 40; ++i) s.QueueClick(kPunto);
    }, [] {});
    EXPECT_EQ(s.log, std::vector<std::string>(40, "upper click"));
}

TEST(HeldInputArrivesTest, AClickAndAWordTypedAfterItReachTheBoxTheClickFocused) {
    Sonda s;
    s.Run([&] {
        s.QueueClick(HeadlessDriver::CenterOf(*s.upper->txt));
        for (const char c : std::string("parola")) s.QueueText(std::string(1, c));
        s.QueueClick(kPunto);
    }, [] {});
    EXPECT_EQ(s.upper->txt->Text(), "parola");
    EXPECT_EQ(s.lower->txt->Text(), "");
    EXPECT_EQ(s.log, std::vector<std::string>{"upper click"});
}

TEST(HeldInputArrivesTest, AHeldDoubleClickArrivesAsOneDoubleClick) {
    Sonda s;
    const gfx::Point p = HeadlessDriver::CenterOf(*s.upper->pic);
    s.Run([&] {
        s.QueueClick(p);
        s.driver.App().Sleep(100);
        DoEvents();
        s.QueueClick(p);
    }, [] {});
    EXPECT_EQ(s.log, (std::vector<std::string>{"upper picture click", "upper picture double click"}));
}

// Two clicks a second apart while a slow pump runs are two clicks, timed as the user made
// them, not a double click for arriving together.
TEST(HeldInputArrivesTest, TwoHeldClicksASecondApartAreTwoClicks) {
    Sonda s;
    const gfx::Point p = HeadlessDriver::CenterOf(*s.upper->pic);
    s.Run([&] {
        s.QueueClick(p);
        DoEvents();
        s.driver.App().Sleep(1000);
        s.QueueClick(p);
    }, [] {});
    EXPECT_EQ(s.log, (std::vector<std::string>{"upper picture click", "upper picture click"}));
}

// A press made before the guard came, released while it pumps: the release is the press's,
// and the click arrives.
TEST(HeldInputArrivesTest, TheReleaseOfAPressMadeBeforeTheGuardClicks) {
    Sonda s;
    s.driver.Press(kPunto);
    s.Run([&] { s.Queue(T::MouseUp, kFuoriDalPulsante); }, [] {});
    EXPECT_TRUE(s.log.empty()) << "released outside the button: no click";
    s.driver.Press(kPunto);
    s.Run([&] { s.Queue(T::MouseUp, kPunto); }, [] {});
    EXPECT_EQ(s.log, std::vector<std::string>{"upper click"});
}

// The same, and a click elsewhere after that release: the press kept the pointer only until
// its release, so the click goes where it falls.
TEST(HeldInputArrivesTest, AClickAfterTheReleaseOfAnEarlierPressGoesWhereItFalls) {
    Sonda s;
    const gfx::Point picture = HeadlessDriver::CenterOf(*s.upper->pic);
    s.driver.Press(picture);
    s.Run([&] {
        s.Queue(T::MouseUp, picture);
        s.QueueClick(kPunto);
    }, [] {});
    EXPECT_EQ(s.log, (std::vector<std::string>{"upper picture click", "upper click"}));
}

// The release of a press that reached no window, or whose window went before the release:
// the upper window goes while its button is held, or the press was held by a guard and
// dropped (its window went meanwhile), or it fell on no window and one came under it. The
// release, over the lower window's button, acts nowhere; a later click there goes where it
// falls.
enum class Pressione { SullaSopra, TrattenutaSullaSopra, SuNessunaFinestra };
enum class Poi { Niente, SopraScaricata, SopraNascosta, FinestraSotto };

struct RigaRilascio {
    const char* nome;
    Pressione pressione;
    Poi poi;  // between the press and the release
    std::vector<std::string> rilasci;
    std::vector<std::string> atteso;  // the log, the later click included
};
void PrintTo(const RigaRilascio& r, std::ostream* os) { *os << r.nome; }

constexpr gfx::Point kFuoriDalleFinestre{1000, 740};

const RigaRilascio kRigheRilascio[] = {
    {"window_still_there", Pressione::SullaSopra, Poi::Niente, {"upper release"}, {"upper click", "upper click"}},
    {"window_unloaded", Pressione::SullaSopra, Poi::SopraScaricata, {}, {"lower click"}},
    {"window_hidden", Pressione::SullaSopra, Poi::SopraNascosta, {}, {"lower click"}},
    {"held_window_still_there", Pressione::TrattenutaSullaSopra, Poi::Niente, {"upper release"},
     {"upper click", "upper click"}},
    {"held_and_dropped", Pressione::TrattenutaSullaSopra, Poi::SopraScaricata, {}, {"lower click"}},
    {"no_window_then_one_under_it", Pressione::SuNessunaFinestra, Poi::FinestraSotto, {}, {"lower click"}},
};

class ReleaseOfALostPressTest : public ::testing::TestWithParam<RigaRilascio> {};

TEST_P(ReleaseOfALostPressTest, TheReleaseOfAPressThatLostItsWindowActsNowhere) {
    const RigaRilascio& r = GetParam();
    Sonda s;
    const auto poi = [&] {
        switch (r.poi) {
            case Poi::Niente: break;
            case Poi::SopraScaricata: s.upper->Unload(); break;
            case Poi::SopraNascosta: s.upper->Hide(); break;
            case Poi::FinestraSotto:
                s.upper->Unload();
                // Its button comes under the point.
                s.lower->Move((kFuoriDalleFinestre.x - 400) * 15, (kFuoriDalleFinestre.y - 300) * 15);
                break;
        }
    };
    gfx::Point dove = kPunto;
    switch (r.pressione) {
        case Pressione::SullaSopra:
            s.driver.Press(kPunto);
            poi();
            break;
        case Pressione::TrattenutaSullaSopra:
            s.Run([&] { s.Queue(T::MouseDown, kPunto); }, poi);
            break;
        case Pressione::SuNessunaFinestra:
            dove = kFuoriDalleFinestre;
            s.driver.Press(dove);
            poi();
            break;
    }
    ASSERT_EQ(s.driver.App().ButtonState(), vbLeftButton) << "the button is still down";
    s.driver.Release(dove);
    EXPECT_EQ(s.releases, r.rilasci);
    s.driver.AdvanceClock(1000);
    s.driver.Click(dove);
    EXPECT_EQ(s.log, r.atteso);
}

INSTANTIATE_TEST_SUITE_P(HeldInputTest, ReleaseOfALostPressTest, ::testing::ValuesIn(kRigheRilascio),
                         [](const ::testing::TestParamInfo<RigaRilascio>& info) { return std::string(info.param.nome); });

// Input still waiting when a window comes was made before it (the program was busy and read
// none): it reaches the window it was made on, if that is still there under it, and never the
// one that came. A later click reaches the new window.
enum class Sotto { Sopra, Nulla };

struct RigaPrima {
    const char* nome;
    Sotto sotto;  // what lay under the click as it was made
    bool coperta;  // the new window comes over the click's point
    std::vector<std::string> atteso;
};
void PrintTo(const RigaPrima& r, std::ostream* os) { *os << r.nome; }

const RigaPrima kRighePrima[] = {
    {"window_comes_over_it", Sotto::Sopra, true, {"new click"}},
    {"window_comes_where_there_was_none", Sotto::Nulla, true, {"new click"}},
    {"window_comes_elsewhere", Sotto::Sopra, false, {"upper click", "upper click"}},
};

class InputMadeBeforeAWindowTest : public ::testing::TestWithParam<RigaPrima> {};

TEST_P(InputMadeBeforeAWindowTest, InputMadeBeforeAWindowCameNeverReachesIt) {
    const RigaPrima& r = GetParam();
    Sonda s;
    const gfx::Point punto = r.sotto == Sotto::Sopra ? kPunto : kFuoriDalleFinestre;
    auto nuova = std::make_shared<FrmSonda>("new", s.log);
    nuova->Load();
    nuova->SetBounds(gfx::Rect::FromXYWH(punto.x - 200, punto.y - 100, 400, 200));
    if (!r.coperta) nuova->SetBounds(gfx::Rect::FromXYWH(600, 720, 100, 40));
    nuova->cmd->SetBounds(gfx::Rect::FromXYWH(0, 0, 400, 200));
    s.QueueClick(punto);
    nuova->Show();
    s.driver.Pump();
    s.driver.AdvanceClock(1000);
    s.driver.Click(punto);
    EXPECT_EQ(s.log, r.atteso);
}

INSTANTIATE_TEST_SUITE_P(HeldInputTest, InputMadeBeforeAWindowTest, ::testing::ValuesIn(kRighePrima),
                         [](const ::testing::TestParamInfo<RigaPrima>& info) { return std::string(info.param.nome); });

// A double click begun on a window that keeps it (as the intro does), whose first click takes
// it away and uncovers the window under it: each quick press after it, within the double-click
// time and distance of the one before, belongs to the first window too and reaches nothing,
// however many come; a press that pairs with none reaches what it falls on. Presses are timed
// when they were made: those the loop comes to late, or read while a guard held the input and
// handled long after, keep it.
struct RigaCatena {
    const char* nome;
    std::vector<int> dopo_ms;  // from each press to the next, after the first click
    bool trattenute;           // those presses are made while a guard holds the input, for 2 s
    std::vector<std::string> atteso;
    int tardi_ms = 0;  // the loop comes to each press after the first click this late
};
void PrintTo(const RigaCatena& r, std::ostream* os) { *os << r.nome; }

const RigaCatena kRigheCatena[] = {
    {"double", {100}, false, {}},
    {"triple", {80, 80}, false, {}},
    {"quadruple", {120, 120, 120}, false, {}},
    {"slow_pair", {450}, false, {}},
    {"too_slow_for_a_pair", {550}, false, {"lower picture click"}},
    {"triple_then_a_separate_click", {80, 80, 700}, false, {"lower picture click"}},
    {"held_triple", {80, 80}, true, {}},
    {"slow_pair_handled_late", {450}, false, {}, 100},
    {"quick_pair_handled_late", {300}, false, {}, 300},
    {"too_slow_for_a_pair_handled_late", {550}, false, {"lower picture click"}, 100},
};

class KeptDoubleClickTest : public ::testing::TestWithParam<RigaCatena> {};

TEST_P(KeptDoubleClickTest, EveryQuickPressAfterTheClickThatTookTheWindowAwayIsKept) {
    const RigaCatena& r = GetParam();
    Sonda s;
    s.upper->SetKeepsItsDoubleClick(true);
    s.upper->pic->Click = [&] { s.upper->Unload(); };
    const gfx::Point p = HeadlessDriver::CenterOf(*s.upper->pic);
    s.driver.Click(p);
    ASSERT_FALSE(s.upper->IsLoaded());
    if (!r.trattenute) {
        bool prima = true;
        for (const int ms : r.dopo_ms) {
            s.driver.AdvanceClock(ms + (std::exchange(prima, false) ? r.tardi_ms : 0));
            s.driver.MadeEarlier(r.tardi_ms, [&] { s.driver.Click(p); });
        }
    } else {
        s.Run(
            [&] {
                for (const int ms : r.dopo_ms) {
                    s.driver.App().Sleep(ms);
                    s.QueueClick(p);
                    DoEvents();
                }
            },
            [&] { s.driver.App().Sleep(2000); });
    }
    EXPECT_EQ(s.log, r.atteso);
}

INSTANTIATE_TEST_SUITE_P(HeldInputTest, KeptDoubleClickTest, ::testing::ValuesIn(kRigheCatena),
                         [](const ::testing::TestParamInfo<RigaCatena>& info) { return std::string(info.param.nome); });

// A second press on the same control, made within the double-click time of the first, is a
// double click however late the loop comes to it (the program busy, or a guard holding the
// input meanwhile); one made later than that is a click, however soon it is handled.
enum class Via { Subito, Trattenuta };
struct RigaTempo {
    const char* nome;
    Via via;
    int tra_ms;    // from the first press to the second, as the user made them
    int tardi_ms;  // from the second press made to read
    std::string atteso;
};
void PrintTo(const RigaTempo& r, std::ostream* os) { *os << r.nome; }

const RigaTempo kRigheTempo[] = {
    {"pair_handled_at_once", Via::Subito, 450, 0, "upper picture double click"},
    {"pair_handled_late", Via::Subito, 450, 100, "upper picture double click"},
    {"quick_pair_handled_much_later", Via::Subito, 300, 300, "upper picture double click"},
    {"slow_presses_handled_at_once", Via::Subito, 550, 0, "upper picture click"},
    {"slow_presses_handled_late", Via::Subito, 550, 100, "upper picture click"},
    {"pair_held_and_read_late", Via::Trattenuta, 450, 100, "upper picture double click"},
    {"slow_presses_held", Via::Trattenuta, 550, 0, "upper picture click"},
};

class DoubleClickTimeTest : public ::testing::TestWithParam<RigaTempo> {};

TEST_P(DoubleClickTimeTest, ASecondPressIsTimedWhenItWasMade) {
    const RigaTempo& r = GetParam();
    Sonda s;
    const gfx::Point p = HeadlessDriver::CenterOf(*s.upper->pic);
    s.driver.Click(p);
    ASSERT_EQ(s.log, std::vector<std::string>{"upper picture click"});
    s.log.clear();
    if (r.via == Via::Subito) {
        s.driver.AdvanceClock(r.tra_ms + r.tardi_ms);
        s.driver.MadeEarlier(r.tardi_ms, [&] { s.driver.Click(p); });
    } else {
        s.Run(
            [&] {
                s.driver.App().Sleep(r.tra_ms);
                s.QueueClick(p);
                s.driver.App().Sleep(r.tardi_ms);
            },
            [] {});
    }
    EXPECT_EQ(s.log, std::vector<std::string>{r.atteso});
}

INSTANTIATE_TEST_SUITE_P(HeldInputTest, DoubleClickTimeTest, ::testing::ValuesIn(kRigheTempo),
                         [](const ::testing::TestParamInfo<RigaTempo>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek::forms
