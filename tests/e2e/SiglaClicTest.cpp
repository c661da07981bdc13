// The intro ended by one click, the whole program headless on a private copy of the sample
// edition: the DVD's video and a CD's Flash animation, a click on the movie while it plays
// ends the intro and the main window shows; and so does a click while the video is still
// read from a drive that holds its reads (the intro then is an empty dark box). The click or
// double click that ends the intro ends it and nothing more.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "LetturaSulDisco.h"
#include "support/Attese.h"
#include "common/CodaUnload.h"
#include "platform/forms/Application.h"
#include "platform/player/detail/LoneThread.h"
#include "shell/ModHistoryZEL.h"
#include "startup/FrmSiglaIniziale.h"

namespace vek {
namespace {


struct Sigla {
    const char* nome;
    int disco;
    bool trattenuta;  // the drive holds the video's reads while the user clicks
};
void PrintTo(const Sigla& s, std::ostream* os) { *os << s.nome; }

// The program on a drive the test steers, up to its intro.
class SullaSigla : public test::LetturaSulDisco {
protected:
    void TearDown() override {
        disco->Lascia();
        EXPECT_TRUE(player::detail::WaitForLoneThreads(test::kGuardiaAttesa)) << "a reading thread did not end";
        LetturaSulDisco::TearDown();
    }
    // Runs the loop until the intro is on the screen (and, for a held drive, its read waits).
    bool FinoAllaSigla(bool trattenuta) {
        const auto limite = std::chrono::steady_clock::now() + test::kGuardiaAttesa;
        while (std::chrono::steady_clock::now() < limite) {
            if (FrmSiglaIniziale::HasInstance() && FrmSiglaIniziale::Instance().IsLoaded() &&
                FrmSiglaIniziale::Instance().Visible() && (!trattenuta || disco->LetturaInAttesa())) {
                return true;
            }
            driver.Backend().WaitForWake(10);
            driver.App().DoEvents();
            driver.AdvanceClock(10);
        }
        return false;
    }

    // Starts the program on disc `n` up to its intro on the screen: its movie playing 2 s, or
    // with `trattenuta` its read held at the drive.
    void AvviaFinoAllaSigla(int n, bool trattenuta) {
        DriveD(n);
        if (trattenuta) {
            driver.SetWaitsForOpens(false);
            disco->Trattieni();
        }
        MotoriSulDisco(disco);
        ASSERT_TRUE(Main("vek2002"));
        ASSERT_TRUE(FinoAllaSigla(trattenuta));
        if (!trattenuta) driver.AdvanceClock(2000);
        ASSERT_TRUE(FrmSiglaIniziale::Instance().IsLoaded()) << "the intro still plays";
        ASSERT_FALSE(FrmPrincipale::Instance().Visible());
    }
    // No environment opened and no window but the main one (and the game's) is up.
    void NullaAperto(int passi) {
        EXPECT_EQ(gIndiceHistoryMassimo, passi) << "no environment opened";
        for (const std::string& nome : FinestreAperte()) ADD_FAILURE() << nome << " opened";
    }
    // Something opened since `passi`: an environment, a window, or a box (on discs 1, 5 and 7
    // the round menu's centre starts a simulation the sample edition cannot run).
    bool QualcosaAperto(int passi) const {
        return gIndiceHistoryMassimo != passi || !FinestreAperte().empty() || !Messaggi().empty();
    }
    // The windows on the screen but the main one (and the game's, which the main one shows).
    static std::vector<std::string> FinestreAperte() {
        std::vector<std::string> nomi;
        for (const auto& f : forms::Application::Get().Forms()) {
            if (f && f->IsLoaded() && f->Visible() && f->Name() != "FrmPrincipale" && f->Name() != "FrmVintoOPerso") {
                nomi.push_back(f->Name());
            }
        }
        return nomi;
    }

    std::shared_ptr<test::DiscoTrattenuto> disco = std::make_shared<test::DiscoTrattenuto>();
};

class SiglaClicTest : public SullaSigla, public ::testing::WithParamInterface<Sigla> {};

TEST_P(SiglaClicTest, OneClickOnTheMovieEndsTheIntro) {
    const Sigla& s = GetParam();
    DriveD(s.disco);
    if (s.trattenuta) {
        driver.SetWaitsForOpens(false);
        disco->Trattieni();
        MotoriSulDisco(disco);
    }
    ASSERT_TRUE(Main("vek2002"));
    ASSERT_TRUE(FinoAllaSigla(s.trattenuta));
    FrmSiglaIniziale& sigla = FrmSiglaIniziale::Instance();
    if (!s.trattenuta) driver.AdvanceClock(500);  // it plays
    driver.SaveScreenshotNamed(std::string("sigla-clic-") + s.nome);
    ASSERT_TRUE(sigla.IsLoaded());
    ASSERT_FALSE(FrmPrincipale::Instance().Visible());

    driver.Click(testsupport::HeadlessDriver::CenterOf(sigla));
    driver.AdvanceClock(100);
    EXPECT_FALSE(sigla.IsLoaded()) << "one click ends the intro";
    EXPECT_TRUE(FrmPrincipale::Instance().Visible());
    EXPECT_EQ(gNumFormInCodaUnload, 0);
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
}

INSTANTIATE_TEST_SUITE_P(SiglaClicTest, SiglaClicTest,
                         ::testing::Values(Sigla{"video_dvd", 9, false}, Sigla{"flash_cd", 1, false},
                                           Sigla{"video_letta", 9, true}),
                         [](const ::testing::TestParamInfo<Sigla>& info) { return std::string(info.param.nome); });

// The click that ends the intro ends it and nothing more: the main window that comes up
// under the pointer takes no part of it, whatever of its round menu lies under the screen's
// centre (on disc 4 the band "Antologia della poesia"). Each disc, its medium read at once or
// slowly (each read of the drive takes its time, the intro played a while).
struct SiglaSulDisco {
    int disco;
    int ritardo_ms;  // of each read of the drive; 0: the disc's own pace
};
void PrintTo(const SiglaSulDisco& s, std::ostream* os) { *os << "cd" << s.disco << "_" << s.ritardo_ms << "ms"; }

class ClicCheChiudeLaSiglaTest : public SullaSigla, public ::testing::WithParamInterface<SiglaSulDisco> {};

TEST_P(ClicCheChiudeLaSiglaTest, TheClickThatEndsTheIntroOpensNothingUnderIt) {
    const SiglaSulDisco& s = GetParam();
    DriveD(s.disco);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    disco->ritardo_ms = s.ritardo_ms;
    MotoriSulDisco(disco);
    ASSERT_TRUE(Main("vek2002"));
    // Up to the intro on the screen, then it plays a while.
    for (int i = 0; i < 1000 && !(FrmSiglaIniziale::HasInstance() && FrmSiglaIniziale::Instance().IsLoaded() &&
                                  FrmSiglaIniziale::Instance().Visible());
         ++i) {
        driver.AdvanceClock(10);
    }
    FrmSiglaIniziale& sigla = FrmSiglaIniziale::Instance();
    ASSERT_TRUE(sigla.IsLoaded() && sigla.Visible()) << "the intro plays";
    driver.AdvanceClock(2000);
    ASSERT_TRUE(sigla.IsLoaded()) << "the intro still plays";
    ASSERT_FALSE(FrmPrincipale::Instance().Visible());
    const int passi = gIndiceHistoryMassimo;

    // A reader's click: the button held down a moment, as a hand does.
    const gfx::Point centro = testsupport::HeadlessDriver::CenterOf(sigla);
    driver.Press(centro);
    driver.AdvanceClock(120);
    driver.Release(centro);
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed("sigla-chiusa-cd" + std::to_string(s.disco) + "-" + std::to_string(s.ritardo_ms));
    EXPECT_FALSE(sigla.IsLoaded()) << "one click ends the intro";
    EXPECT_TRUE(FrmPrincipale::Instance().Visible());
    NullaAperto(passi);
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
}

INSTANTIATE_TEST_SUITE_P(SiglaClicTest, ClicCheChiudeLaSiglaTest,
                         ::testing::Values(SiglaSulDisco{4, 0}, SiglaSulDisco{4, 20}, SiglaSulDisco{1, 0},
                                           SiglaSulDisco{2, 0}, SiglaSulDisco{3, 0}, SiglaSulDisco{5, 0},
                                           SiglaSulDisco{6, 0}, SiglaSulDisco{7, 0}, SiglaSulDisco{9, 0},
                                           SiglaSulDisco{9, 20}),
                         [](const ::testing::TestParamInfo<SiglaSulDisco>& info) {
                             return "cd" + std::to_string(info.param.disco) +
                                    (info.param.ritardo_ms ? "_lento" : "_veloce");
                         });

// A double click at the movie's centre, as a hand makes it: its first release ends the intro,
// and its second press and release, which come once the main window is up under the
// pointer, belong to the intro all the same and open nothing there. A later, separate click
// at the same place works as always. Each disc, its movie playing or its reads held.
struct DoppioClic {
    int disco;
    bool trattenuta;  // the drive holds the movie's reads while the user clicks
    bool centro_apre;  // a click at the screen's centre opens something of the main window
};
void PrintTo(const DoppioClic& d, std::ostream* os) { *os << "cd" << d.disco << (d.trattenuta ? "_trattenuta" : ""); }

constexpr int kPressioneMs = 60;   // a hand holds the button down this long
constexpr int kTraIClicMs = 120;   // and lets this pass between the two clicks of a double click
constexpr int kClicSeparatoMs = 1500;

class DoppioClicSullaSiglaTest : public SullaSigla, public ::testing::WithParamInterface<DoppioClic> {
protected:
    void Clic(gfx::Point p) {
        driver.Press(p);
        driver.AdvanceClock(kPressioneMs);
        driver.Release(p);
    }
};

TEST_P(DoppioClicSullaSiglaTest, TheDoubleClickThatEndsTheIntroOpensNothingUnderIt) {
    const DoppioClic& d = GetParam();
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    AvviaFinoAllaSigla(d.disco, d.trattenuta);
    if (HasFatalFailure()) return;
    FrmSiglaIniziale& sigla = FrmSiglaIniziale::Instance();
    const int passi = gIndiceHistoryMassimo;
    const gfx::Point centro = testsupport::HeadlessDriver::CenterOf(sigla);

    Clic(centro);
    driver.AdvanceClock(kTraIClicMs);
    ASSERT_FALSE(sigla.IsLoaded()) << "the first click ended the intro";
    ASSERT_TRUE(FrmPrincipale::Instance().Visible());
    Clic(centro);
    driver.AdvanceClock(kClicSeparatoMs);
    driver.SaveScreenshotNamed("sigla-doppio-clic-cd" + std::to_string(d.disco) + (d.trattenuta ? "-trattenuta" : ""));
    NullaAperto(passi);
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
    if (!d.centro_apre) return;

    Clic(centro);
    driver.AdvanceClock(kClicSeparatoMs);
    EXPECT_TRUE(QualcosaAperto(passi)) << "a later click opens what it is on";
}

INSTANTIATE_TEST_SUITE_P(SiglaClicTest, DoppioClicSullaSiglaTest,
                         ::testing::Values(DoppioClic{4, false, true}, DoppioClic{4, true, true},
                                           DoppioClic{1, false, true}, DoppioClic{2, false, false},
                                           DoppioClic{3, false, false}, DoppioClic{5, false, true},
                                           DoppioClic{6, false, true}, DoppioClic{7, false, true},
                                           DoppioClic{9, false, false}, DoppioClic{9, true, false}),
                         [](const ::testing::TestParamInfo<DoppioClic>& info) {
                             return "cd" + std::to_string(info.param.disco) +
                                    (info.param.trattenuta ? "_trattenuta" : "_veloce");
                         });

// Quicker and slower runs of clicks at the movie's centre: a triple click, a quadruple one, and
// two clicks 0.45 s apart (a slow double click). The first click ends the intro; each press
// that follows within the double-click time and distance of the one before it belongs to the
// intro too, whenever the loop comes to it, and opens nothing on the main window; no box is
// shown and no window but the main one is left. A later, separate click at the same place
// opens what lies there (on discs 1, 5 and 7 the simulation's box). Each disc, its movie
// playing or its reads held; and on discs 1, 4 and 6 pairs 0.45 s and 0.3 s apart whose second
// click the loop comes to 0.1 s after it was made (the program busy with the intro's end).
struct Gesto {
    const char* nome;
    int clic;
    int tra_le_pressioni_ms;  // from one press to the next
};
constexpr Gesto kCoppiaLenta{"coppia_lenta", 2, 450};
constexpr Gesto kCoppia{"coppia", 2, 300};
constexpr Gesto kGesti[] = {{"triplo", 3, 80}, {"quadruplo", 4, 120}, kCoppiaLenta};
constexpr int kInRitardoMs = 100;

struct ClicRapidi {
    Gesto gesto;
    int disco;
    bool trattenuta;
    bool centro_apre;
    int in_ritardo_ms = 0;  // the loop comes to each click after the first this late
};
void PrintTo(const ClicRapidi& c, std::ostream* os) {
    *os << c.gesto.nome << "_cd" << c.disco << (c.trattenuta ? "_trattenuta" : "") << (c.in_ritardo_ms ? "_tardi" : "");
}

std::vector<ClicRapidi> RigheClicRapidi() {
    struct Disco {
        int numero;
        bool centro_apre;
    };
    constexpr Disco kDischi[] = {{1, true}, {2, false}, {3, false}, {4, true}, {5, true},
                                 {6, true}, {7, true},  {9, false}};
    std::vector<ClicRapidi> righe;
    for (const Gesto& g : kGesti) {
        for (const Disco& d : kDischi) {
            for (const bool trattenuta : {false, true}) righe.push_back({g, d.numero, trattenuta, d.centro_apre});
        }
    }
    for (const int numero : {1, 4, 6}) {
        righe.push_back({kCoppiaLenta, numero, false, true, kInRitardoMs});
        righe.push_back({kCoppia, numero, false, true});
        righe.push_back({kCoppia, numero, false, true, kInRitardoMs});
    }
    return righe;
}

class ClicRapidiSullaSiglaTest : public SullaSigla, public ::testing::WithParamInterface<ClicRapidi> {};

TEST_P(ClicRapidiSullaSiglaTest, TheClicksThatEndTheIntroOpenNothingUnderIt) {
    const ClicRapidi& c = GetParam();
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    AvviaFinoAllaSigla(c.disco, c.trattenuta);
    if (HasFatalFailure()) return;
    FrmSiglaIniziale& sigla = FrmSiglaIniziale::Instance();
    const int passi = gIndiceHistoryMassimo;
    const gfx::Point centro = testsupport::HeadlessDriver::CenterOf(sigla);

    for (int i = 0; i < c.gesto.clic; ++i) {
        const int ritardo = i > 0 ? c.in_ritardo_ms : 0;
        if (i > 0) driver.AdvanceClock(c.gesto.tra_le_pressioni_ms - kPressioneMs + (i == 1 ? ritardo : 0));
        driver.MadeEarlier(ritardo, [&] { driver.Press(centro); });
        driver.AdvanceClock(kPressioneMs);
        driver.MadeEarlier(ritardo, [&] { driver.Release(centro); });
    }
    driver.AdvanceClock(kClicSeparatoMs);
    driver.SaveScreenshotNamed(std::string("sigla-clic-") + c.gesto.nome + "-cd" + std::to_string(c.disco) +
                               (c.trattenuta ? "-trattenuta" : ""));
    EXPECT_FALSE(sigla.IsLoaded()) << "the first click ended the intro";
    EXPECT_TRUE(FrmPrincipale::Instance().Visible());
    EXPECT_EQ(driver.App().ModalDepth(), 0) << "no box waits";
    NullaAperto(passi);
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
    if (HasFailure() || !c.centro_apre) return;

    driver.Press(centro);
    driver.AdvanceClock(kPressioneMs);
    driver.Release(centro);
    driver.AdvanceClock(kClicSeparatoMs);
    EXPECT_TRUE(QualcosaAperto(passi)) << "a later click opens what it is on";
}

INSTANTIATE_TEST_SUITE_P(SiglaClicTest, ClicRapidiSullaSiglaTest, ::testing::ValuesIn(RigheClicRapidi()),
                         [](const ::testing::TestParamInfo<ClicRapidi>& info) {
                             return std::string(info.param.gesto.nome) + "_cd" + std::to_string(info.param.disco) +
                                    (info.param.trattenuta ? "_trattenuta" : "_veloce") +
                                    (info.param.in_ritardo_ms ? "_tardi" : "");
                         });

// Clicks the reader made at the screen's centre while the intro played, on a drive that
// answers each read in 0.3 s, which the loop comes to only seconds later, once the intro has
// ended on its own and the main window is up under the pointer: they were made on the intro,
// which has gone, and open nothing, a pair as a double click on the round menu's band would.
// Clicks made once the main window is up, read as late, open its band as always.
struct ClicLetti {
    const char* nome;
    // When each click's press was made: before the intro's end (negative, while it played) or
    // after it; the loop reads them all a second after the end.
    std::vector<int> pressioni_ms;
    bool apre;  // the main window's band opens
};
void PrintTo(const ClicLetti& c, std::ostream* os) { *os << c.nome; }

constexpr int kLettaDopoMs = 1000;
constexpr int kLetturaLentaMs = 300;
constexpr int kSiglaAlmenoMs = 2500;  // the earliest click is made this long before the end

class ClicLettiDopoLaSiglaTest : public SullaSigla, public ::testing::WithParamInterface<ClicLetti> {
protected:
    // Queues a pointer event at the screen's centre made at `made_ms`, which the loop reads at
    // its next pass.
    void Accoda(display::InputEvent::Type tipo, gfx::Point p, std::int64_t made_ms) {
        display::InputEvent e;
        e.type = tipo;
        e.pos = p;
        e.button = tipo == display::InputEvent::Type::MouseMove ? 0 : forms::vbLeftButton;
        e.made_ms = made_ms;
        driver.Backend().Inject(e);
    }
};

TEST_P(ClicLettiDopoLaSiglaTest, AClickIsTheWindowsItWasMadeOnHoweverLateItIsRead) {
    const ClicLetti& c = GetParam();
    DriveD(4);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    disco->ritardo_ms = kLetturaLentaMs;
    MotoriSulDisco(disco);
    ASSERT_TRUE(Main("vek2002"));
    ASSERT_TRUE(FinoAllaSigla(false));
    FrmSiglaIniziale& sigla = FrmSiglaIniziale::Instance();
    const gfx::Point centro = testsupport::HeadlessDriver::CenterOf(sigla);
    // The intro plays to its end.
    const std::int64_t mostrata = driver.Clock().NowMs();
    std::int64_t ancora_su = mostrata;
    for (int i = 0; i < 600 && sigla.IsLoaded(); ++i) {
        ancora_su = driver.Clock().NowMs();
        driver.AdvanceClock(100);
    }
    ASSERT_FALSE(sigla.IsLoaded()) << "the intro ended on its own";
    const std::int64_t fine = driver.Clock().NowMs();
    ASSERT_GT(ancora_su - mostrata, kSiglaAlmenoMs) << "the intro played while the clicks were made";
    driver.AdvanceClock(kLettaDopoMs);
    ASSERT_TRUE(FrmPrincipale::Instance().Visible());
    const std::vector<std::string> schermo = test::FinestreEAttiva();
    const int passi = gIndiceHistoryMassimo;

    using T = display::InputEvent::Type;
    for (const int ms : c.pressioni_ms) {
        const std::int64_t fatta = ms < 0 ? ancora_su + ms : fine + ms;
        Accoda(T::MouseMove, centro, fatta);
        Accoda(T::MouseDown, centro, fatta);
        Accoda(T::MouseUp, centro, fatta + kPressioneMs);
    }
    driver.Pump();
    driver.AdvanceClock(kClicSeparatoMs);
    driver.SaveScreenshotNamed(std::string("sigla-clic-letti-dopo-") + c.nome);
    if (c.apre) {
        EXPECT_TRUE(QualcosaAperto(passi)) << "a click made on the main window opens what it is on";
        return;
    }
    NullaAperto(passi);
    EXPECT_EQ(test::FinestreEAttiva(), schermo);
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
}

INSTANTIATE_TEST_SUITE_P(SiglaClicTest, ClicLettiDopoLaSiglaTest,
                         ::testing::Values(ClicLetti{"coppia_sulla_sigla", {-2400, -2000}, false},
                                           ClicLetti{"clic_sulla_sigla", {-1500}, false},
                                           ClicLetti{"clic_sulla_principale", {300}, true},
                                           ClicLetti{"doppio_clic_sulla_principale", {300, 500}, true}),
                         [](const ::testing::TestParamInfo<ClicLetti>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
