#include "common/CodaUnload.h"

#include "common/ErrorReporter.h"
#include "common/LogFile.h"
#include "common/MessagePresenter.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/forms/Clock.h"
#include "shell/FrmPrincipale.h"
#include "startup/FrmInsCD.h"
#include "startup/StartupGlobals.h"
#include "support/ProgramFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vek {
namespace {

// A plain window that records the order in which windows unload.
class Finestra : public forms::Form {
public:
    Finestra(std::string name, std::vector<std::string>* log) : forms::Form(name), m_log(log) { SetName(name); }
    std::function<void()> OnUnloadExtra;
    int refuse = 0;  // unloads to cancel

protected:
    void Wire() override {
        OnUnload = [this](int& cancel) {
            if (refuse > 0) {
                --refuse;
                cancel = 1;
                return;
            }
            if (m_log) m_log->push_back(Name());
            if (OnUnloadExtra) OnUnloadExtra();
        };
    }

private:
    std::vector<std::string>* m_log;
};

class CodaUnloadTest : public test::ProgramFixture {
protected:
    void SetUp() override {
        forms::Application::Initialize(display::MakeHeadlessBackend(), std::make_unique<forms::VirtualClock>());
        FrmPrincipale::Instance().Load();
    }
    void TearDown() override {
        for (auto& slot : gCodaUnloadForm) slot.reset();
        gNumFormInCodaUnload = 0;
        // The main window outlives the application: unloaded here, the next case loads it
        // into its own.
        for (forms::Form* f : {static_cast<forms::Form*>(&FrmInsCD::Instance()),
                               static_cast<forms::Form*>(&FrmPrincipale::Instance())}) {
            if (f->IsLoaded()) f->Unload();
        }
        forms::Application::Shutdown();
    }

    std::shared_ptr<Finestra> Nuova(const std::string& name) {
        auto f = std::make_shared<Finestra>(name, &unloaded);
        f->Load();
        f->Show();
        windows.push_back(f);
        return f;
    }
    forms::Timer& Timer() { return *FrmPrincipale::Instance().TmrUnloadPerBacoSP4(); }
    void Advance(int ms) { forms::Application::Get().AdvanceClock(ms); }

    std::vector<std::string> unloaded;
    std::vector<std::shared_ptr<Finestra>> windows;
};

TEST_F(CodaUnloadTest, ThreeQueuedWindowsUnloadInReverseOrderTenMsAfterTheLast) {
    auto a = Nuova("A");
    auto b = Nuova("B");
    auto c = Nuova("C");
    UnloadFormPerBacoSP4(*a);
    Advance(6);
    UnloadFormPerBacoSP4(*b);
    Advance(6);
    UnloadFormPerBacoSP4(*c);
    EXPECT_FALSE(a->Enabled());
    EXPECT_FALSE(c->Enabled());
    EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(*a));  // slot 0
    EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(*c));  // the last slot
    Advance(9);
    EXPECT_TRUE(unloaded.empty()) << "the interval restarts at every queueing";
    Advance(1);
    EXPECT_EQ(unloaded, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(gNumFormInCodaUnload, 0);
    EXPECT_FALSE(IsFinestraInCodaDiUnloadPerSP4(*a));
    EXPECT_FALSE(Timer().Enabled());
}

TEST_F(CodaUnloadTest, MenuWindowAndUnloadedWindowAreIgnoredWithoutTouchingTheTimer) {
    auto menu = Nuova("FrmMenu2002");
    auto gone = std::make_shared<Finestra>("Chiusa", &unloaded);
    windows.push_back(gone);
    UnloadFormPerBacoSP4(*menu);
    UnloadFormPerBacoSP4(*gone);
    EXPECT_EQ(gNumFormInCodaUnload, 0);
    EXPECT_TRUE(menu->Enabled());
    EXPECT_FALSE(gone->IsLoaded()) << "the test never loads it";
    EXPECT_FALSE(Timer().Enabled());
}

TEST_F(CodaUnloadTest, MainWindowIsQueuedButNotDisabledAndKeepsTheTimerOn) {
    FrmPrincipale& main = FrmPrincipale::Instance();
    auto a = Nuova("A");
    UnloadFormPerBacoSP4(*a);
    UnloadFormPerBacoSP4(main);
    EXPECT_TRUE(main.Enabled());
    EXPECT_EQ(gNumFormInCodaUnload, 2);
    Advance(10);
    EXPECT_FALSE(main.IsLoaded());
    EXPECT_FALSE(a->IsLoaded());
    EXPECT_EQ(gNumFormInCodaUnload, 0);
}

TEST_F(CodaUnloadTest, WindowQueuedTwiceKeepsOneSlot) {
    auto a = Nuova("A");
    UnloadFormPerBacoSP4(*a);
    UnloadFormPerBacoSP4(*a);
    EXPECT_EQ(gNumFormInCodaUnload, 1);
    Advance(10);
    EXPECT_EQ(unloaded, (std::vector<std::string>{"A"}));
}

TEST_F(CodaUnloadTest, VisibleInsertDiscWindowHoldsTheQueueUntilItIsQueuedItself) {
    FrmInsCD& ins = FrmInsCD::Instance();
    ins.Show();
    auto a = Nuova("A");
    auto b = Nuova("B");
    UnloadFormPerBacoSP4(*a);
    UnloadFormPerBacoSP4(*b);
    Advance(100);
    EXPECT_TRUE(a->IsLoaded());
    EXPECT_FALSE(a->Enabled());
    EXPECT_TRUE(Timer().Enabled()) << "the timer keeps ticking while it waits";
    EXPECT_EQ(gNumFormInCodaUnload, 2);

    UnloadFormPerBacoSP4(ins);
    Advance(10);
    EXPECT_FALSE(ins.IsLoaded());
    EXPECT_EQ(unloaded, (std::vector<std::string>{"B", "A"}));
    EXPECT_FALSE(Timer().Enabled());
}

TEST_F(CodaUnloadTest, HiddenInsertDiscWindowHoldsNothing) {
    FrmInsCD::Instance().Load();  // loaded, not shown
    auto a = Nuova("A");
    UnloadFormPerBacoSP4(*a);
    Advance(10);
    EXPECT_FALSE(a->IsLoaded());
}

TEST_F(CodaUnloadTest, WindowQueuedByAnUnloadHandlerIsDrainedInTheSameTick) {
    auto a = Nuova("A");
    auto b = Nuova("B");
    a->OnUnloadExtra = [&] { UnloadFormPerBacoSP4(*b); };
    UnloadFormPerBacoSP4(*a);
    Advance(10);
    EXPECT_EQ(unloaded, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(gNumFormInCodaUnload, 0);
}

TEST_F(CodaUnloadTest, ThirtyFirstIsAcceptedThirtySecondIsReportedAndStillUnloaded) {
    for (int i = 0; i < kSlotCodaUnload; ++i) UnloadFormPerBacoSP4(*Nuova("F" + std::to_string(i)));
    EXPECT_EQ(gNumFormInCodaUnload, 31);
    EXPECT_TRUE(user.showings.empty());

    auto extra = Nuova("Extra");
    user.Answer(kRispostaContinua);  // "Ignora l'errore"
    UnloadFormPerBacoSP4(*extra);
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("UnloadFormPerBacoSP4"), std::string::npos);
    EXPECT_EQ(gNumFormInCodaUnload, 31) << "never beyond slot 30";
    EXPECT_TRUE(Timer().Enabled()) << "the queue still drains";
    Advance(10);
    EXPECT_FALSE(extra->IsLoaded()) << "the refused window is not left behind, disabled";
    EXPECT_EQ(unloaded.size(), 32u);
}

TEST_F(CodaUnloadTest, RetryOnAFullQueueSucceedsOnceTheQueueHasDrained) {
    for (int i = 0; i < kSlotCodaUnload; ++i) UnloadFormPerBacoSP4(*Nuova("F" + std::to_string(i)));
    auto extra = Nuova("Extra");
    user.WhileShown([&] { forms::Application::Get().AdvanceClock(10); });  // the box's own loop
    user.Answer(kRispostaRiprova);
    UnloadFormPerBacoSP4(*extra);
    EXPECT_EQ(gNumFormInCodaUnload, 1);
    EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(*extra));
    Advance(10);
    EXPECT_FALSE(extra->IsLoaded());
}

TEST_F(CodaUnloadTest, WaitReturnsOnceTheTimerHasUnloadedTheWindow) {
    auto a = Nuova("A");
    EXPECT_TRUE(UnloadFormPerBacoSP4(*a, true));
    EXPECT_FALSE(a->IsLoaded());
    EXPECT_EQ(unloaded, (std::vector<std::string>{"A"}));
}

// The wait runs the loop: the road that asked goes on only while its window is still there.
TEST_F(CodaUnloadTest, WaitAnswersWhetherTheRequestingWindowIsStillThere) {
    struct Caso {
        const char* nome;
        bool chiude_il_richiedente;  // what the loop runs meanwhile closes the window that asked
        bool atteso;
    };
    for (const Caso& c : {Caso{"requester stays", false, true}, Caso{"requester closed meanwhile", true, false}}) {
        auto richiedente = Nuova("R");
        auto a = Nuova("A");
        if (c.chiude_il_richiedente) a->OnUnloadExtra = [r = richiedente.get()] { r->Unload(); };
        EXPECT_EQ(static_cast<bool>(UnloadFormPerBacoSP4(*a, true, *richiedente)), c.atteso) << c.nome;
        EXPECT_FALSE(a->IsLoaded()) << c.nome;
        if (richiedente->IsLoaded()) richiedente->Unload();
    }
}

TEST_F(CodaUnloadTest, WaitUnloadsDirectlyAfterTwentyFivePassesWhenTheQueueIsHeld) {
    FrmInsCD::Instance().Show();  // holds the queue
    auto a = Nuova("A");
    EXPECT_TRUE(UnloadFormPerBacoSP4(*a, true));
    EXPECT_FALSE(a->IsLoaded());
    EXPECT_FALSE(IsFinestraInCodaDiUnloadPerSP4(*a)) << "unloaded by the wait, it keeps no slot";
}

// A window the wait unloaded itself, opened again before the next drain, stays open; the
// windows queued around it are still drained, in reverse order.
TEST_F(CodaUnloadTest, WindowUnloadedByTheWaitAndOpenedAgainSurvivesTheNextDrain) {
    struct Caso {
        const char* nome;
        void (*attendi)(forms::Form&);
    };
    const Caso casi[] = {
        {"queued with waiting", [](forms::Form& f) { EXPECT_TRUE(UnloadFormPerBacoSP4(f, true)); }},
        {"queued, then waited for", [](forms::Form& f) {
             UnloadFormPerBacoSP4(f);
             EXPECT_TRUE(AttendiCheSiScarichiQuestaForm(f));
         }},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        unloaded.clear();
        FrmInsCD::Instance().Show();  // holds the queue, as a drain that has not come yet
        auto prima = Nuova("Prima");
        auto a = Nuova("A");
        auto dopo = Nuova("Dopo");
        UnloadFormPerBacoSP4(*prima);
        caso.attendi(*a);
        UnloadFormPerBacoSP4(*dopo);
        ASSERT_FALSE(a->IsLoaded());
        EXPECT_EQ(gNumFormInCodaUnload, 2);

        a->Load();
        a->Show();
        FrmInsCD::Instance().Hide();
        Advance(10);
        EXPECT_TRUE(a->IsLoaded());
        EXPECT_EQ(unloaded, (std::vector<std::string>{"A", "Dopo", "Prima"}));
        EXPECT_EQ(gNumFormInCodaUnload, 0);
        a->Unload();
    }
}

TEST_F(CodaUnloadTest, WaitForAWindowThatRefusesToUnloadEnds) {
    FrmInsCD::Instance().Show();
    auto a = Nuova("A");
    a->refuse = 1000;
    EXPECT_TRUE(UnloadFormPerBacoSP4(*a, true));  // returns
    EXPECT_TRUE(a->IsLoaded());
}

TEST_F(CodaUnloadTest, TraceLinesAreWrittenOnlyWithTheDebugSwitch) {
    test::TempDir dir;
    ImpostaCartellaProgrammaPerLog(dir.Path());
    auto a = Nuova("FrmUno");
    UnloadFormPerBacoSP4(*a);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Vek2002.LOG"));
    gDebug = true;
    auto b = Nuova("FrmDue");
    EXPECT_TRUE(UnloadFormPerBacoSP4(*b, true));
    gDebug = false;
    const std::string log = test::ReadText(dir.Path() / "Vek2002.LOG");
    ImpostaCartellaProgrammaPerLog({});
    EXPECT_NE(log.find("Disabilito la Form prima di scaricarla: FrmDue"), std::string::npos);
    EXPECT_NE(log.find("Inserito in coda di unload la form FrmDue"), std::string::npos);
    EXPECT_NE(log.find("Attendo che sia scaricata la form durante la UnloadFormPerBacoSP4"), std::string::npos);
    EXPECT_EQ(log.find("FrmUno"), std::string::npos);
}

TEST_F(CodaUnloadTest, WithoutAMainWindowTheQueueDrainsFromTheEventQueue) {
    FrmPrincipale::Instance().Unload();
    auto a = Nuova("A");
    UnloadFormPerBacoSP4(*a);
    EXPECT_TRUE(a->IsLoaded());
    forms::DoEvents();
    EXPECT_FALSE(a->IsLoaded());
}

// A drain posted in an application that ended before it ran holds nothing back in the next
// one, wherever that one is made.
TEST_F(CodaUnloadTest, DrainPostedInAnEndedApplicationDoesNotHoldTheNextOnesQueue) {
    FrmPrincipale::Instance().Unload();
    UnloadFormPerBacoSP4(*Nuova("Prima"));  // its drain is posted, never run
    for (auto& slot : gCodaUnloadForm) slot.reset();
    gNumFormInCodaUnload = 0;
    forms::Application::Shutdown();
    forms::Application::Initialize(display::MakeHeadlessBackend(), std::make_unique<forms::VirtualClock>());

    auto a = Nuova("A");
    UnloadFormPerBacoSP4(*a);
    forms::DoEvents();
    EXPECT_FALSE(a->IsLoaded());
    EXPECT_EQ(gNumFormInCodaUnload, 0);
}

// A drain held back in an application that ended before it could run again goes on in the
// next one, at its period.
TEST_F(CodaUnloadTest, DrainHeldInAnEndedApplicationTriesAgainInTheNextOne) {
    FrmPrincipale::Instance().Unload();
    FrmInsCD::Instance().Show();
    UnloadFormPerBacoSP4(*Nuova("Prima"));
    forms::DoEvents();  // held back: it waits for its next try
    for (auto& slot : gCodaUnloadForm) slot.reset();
    gNumFormInCodaUnload = 0;
    forms::Application::Shutdown();
    forms::Application::Initialize(display::MakeHeadlessBackend(), std::make_unique<forms::VirtualClock>());

    FrmInsCD::Instance().Show();
    auto a = Nuova("A");
    UnloadFormPerBacoSP4(*a);
    forms::DoEvents();
    EXPECT_TRUE(a->IsLoaded()) << "held back";
    FrmInsCD::Instance().Hide();
    Advance(kIntervalloCodaUnloadMs);
    EXPECT_FALSE(a->IsLoaded());
    EXPECT_EQ(gNumFormInCodaUnload, 0);
}

// The screen of a loop run by the test: counts the loop's passes (each asks it for input
// once when none waits) and ends the loop past a guard, so that a loop that never idles ends
// the case instead of hanging it.
class SchermoCheContaIPassaggi : public display::HeadlessBackend {
public:
    SchermoCheContaIPassaggi() : display::HeadlessBackend({1024, 768}) {}
    std::optional<display::InputEvent> PollEvent() override {
        if (++passaggi == kGuardia) forms::Application::Get().Quit();
        return display::HeadlessBackend::PollEvent();
    }
    static constexpr int kGuardia = 20000;
    int passaggi = 0;
};

// How the insert-disc window stops holding the queue.
struct UscitaInsCD {
    const char* nome;
    void (*esegui)(FrmInsCD&);
};

void PrintTo(const UscitaInsCD& uscita, std::ostream* os) { *os << uscita.nome; }

const UscitaInsCD kUsciteInsCD[] = {
    {"Hidden", [](FrmInsCD& f) { f.Hide(); }},
    {"Unloaded", [](FrmInsCD& f) { f.Unload(); }},
    {"QueuedItself", [](FrmInsCD& f) { UnloadFormPerBacoSP4(f); }},
};

// Start-up: no main window, and the insert-disc window asks for a disc while a window waits
// in the queue. The program's own loop runs meanwhile.
class CodaSenzaPrincipaleTest : public CodaUnloadTest, public ::testing::WithParamInterface<UscitaInsCD> {
protected:
    void SetUp() override {
        CodaUnloadTest::SetUp();
        forms::Application::Shutdown();  // the main window goes with it, never to be loaded
        auto schermo = std::make_unique<SchermoCheContaIPassaggi>();
        this->schermo = schermo.get();
        forms::Application::Initialize(std::move(schermo), std::make_unique<forms::VirtualClock>());
    }

    SchermoCheContaIPassaggi* schermo = nullptr;
};

// Held back, the drain waits for the next try on the clock: the loop sleeps between tries
// (it idles, and the clock moves on by the drain's period), so its passes are not one drain
// each. Once the insert-disc window goes, the queued window is unloaded once, at the first
// try after, and nothing ticks any more.
TEST_P(CodaSenzaPrincipaleTest, HeldQueueLetsTheLoopSleepAndDrainsOnceTheInsertDiscWindowGoes) {
    constexpr int kAttese = 50;  // the loop's idle moments before the insert-disc window goes
    forms::Application& app = forms::Application::Get();
    FrmInsCD& ins = FrmInsCD::Instance();
    ins.Show();
    auto a = Nuova("A");
    std::int64_t a_scaricata_alle = -1;
    a->OnUnloadExtra = [&] { a_scaricata_alle = app.NowMs(); };
    UnloadFormPerBacoSP4(*a);

    int attese = 0;
    std::int64_t ins_via_alle = -1;
    app.SetIdleHook([&] {
        if (!a->IsLoaded()) {
            app.Quit();
            return true;
        }
        if (++attese == kAttese) {
            ins_via_alle = app.NowMs();
            GetParam().esegui(ins);
        }
        return false;  // the clock moves on to the next timer
    });
    app.Run();
    app.SetIdleHook({});

    ASSERT_GE(attese, kAttese) << "the loop never idled in " << schermo->passaggi << " passes";
    EXPECT_LE(schermo->passaggi, 4 * attese + 10) << "passes of the loop, not one drain each";
    EXPECT_GE(ins_via_alle, (kAttese - 1) * kIntervalloCodaUnloadMs) << "one try per period of the clock";
    EXPECT_EQ(unloaded, (std::vector<std::string>{"A"}));
    EXPECT_GE(a_scaricata_alle, ins_via_alle);
    EXPECT_LE(a_scaricata_alle, ins_via_alle + kIntervalloCodaUnloadMs) << "the first try after it went";
    EXPECT_EQ(gNumFormInCodaUnload, 0);

    // Drained, the retries stop: a loop left with nothing to do returns at once (the guard
    // would end one that still ticks).
    ins.Show();
    app.CancelQuit();
    schermo->passaggi = 0;
    app.Run();
    EXPECT_LT(schermo->passaggi, 10);
}

INSTANTIATE_TEST_SUITE_P(UsciteInsCD, CodaSenzaPrincipaleTest, ::testing::ValuesIn(kUsciteInsCD),
                         [](const ::testing::TestParamInfo<UscitaInsCD>& info) { return std::string(info.param.nome); });

// The orders in which a window R queued for unloading meets a wait for another window A (or
// for itself): whatever the wait did meanwhile, R is unloaded once, at the next drain, and A
// as the order makes it.
class OrdineCodaTest;
struct Ordine {
    const char* nome;
    void (*esegui)(OrdineCodaTest&);
    bool r_ancora_caricata;  // R still waits for the drain once the order is over
    int a_scaricata;         // how many times A is unloaded in all
    bool a_caricata;         // A is loaded at the end (it refused, or a new load of it)
    bool senza_principale = false;  // no main window: the drain is posted to the event queue
};

void PrintTo(const Ordine& ordine, std::ostream* os) { *os << ordine.nome; }

class OrdineCodaTest : public CodaUnloadTest, public ::testing::WithParamInterface<Ordine> {
protected:
    void SetUp() override {
        CodaUnloadTest::SetUp();
        if (GetParam().senza_principale) {
            FrmPrincipale::Instance().Unload();
            forms::Application::Get().CancelQuit();  // the main window's unload ends the program
        }
        r = Nuova("R");
        a = Nuova("A");
        b = Nuova("B");
    }

public:
    int Volte(const std::string& name) const { return static_cast<int>(std::count(unloaded.begin(), unloaded.end(), name)); }
    void Posta(std::function<void()> lavoro) { forms::Application::Get().Post(std::move(lavoro)); }
    // `f` runs its handler's extra work on its first unload only.
    static void AllaPrimaUscita(Finestra& f, std::function<void()> lavoro) {
        f.OnUnloadExtra = [&f, lavoro = std::move(lavoro)]() mutable {
            const std::function<void()> una_volta = std::move(lavoro);  // outlives the handler it clears
            f.OnUnloadExtra = nullptr;
            una_volta();
        };
    }

    std::shared_ptr<Finestra> r, a, b;
};

const Ordine kOrdini[] = {
    {"QueueRThenWaitForA", [](OrdineCodaTest& t) {
         UnloadFormPerBacoSP4(*t.r);
         EXPECT_TRUE(UnloadFormPerBacoSP4(*t.a, true));
     }, true, 1, false},
    {"QueueRThenQueueAAndWaitForItApart", [](OrdineCodaTest& t) {
         UnloadFormPerBacoSP4(*t.r);
         UnloadFormPerBacoSP4(*t.a);
         EXPECT_TRUE(AttendiCheSiScarichiQuestaForm(*t.a));
     }, true, 1, false},
    {"QueueRWhileTheWaitForAPumps", [](OrdineCodaTest& t) {
         t.Posta([&t] { UnloadFormPerBacoSP4(*t.r); });
         EXPECT_TRUE(UnloadFormPerBacoSP4(*t.a, true));
     }, true, 1, false},
    {"DrainRunsInsideTheWaitForA", [](OrdineCodaTest& t) {
         UnloadFormPerBacoSP4(*t.r);
         t.Posta([] { forms::Application::Get().AdvanceClock(10); });
         EXPECT_TRUE(UnloadFormPerBacoSP4(*t.a, true));
     }, false, 1, false},
    {"QueueRDuringTheDrain", [](OrdineCodaTest& t) {
         OrdineCodaTest::AllaPrimaUscita(*t.a, [&t] { UnloadFormPerBacoSP4(*t.r); });
         UnloadFormPerBacoSP4(*t.a);
     }, true, 1, false},
    {"QueueRThenWaitForAInsideTheDrain", [](OrdineCodaTest& t) {
         UnloadFormPerBacoSP4(*t.r);
         OrdineCodaTest::AllaPrimaUscita(*t.b, [&t] { EXPECT_TRUE(UnloadFormPerBacoSP4(*t.a, true)); });
         UnloadFormPerBacoSP4(*t.b);
     }, true, 1, false},
    {"QueueRWhileAWaitInsideTheDrainPumps", [](OrdineCodaTest& t) {
         OrdineCodaTest::AllaPrimaUscita(*t.b, [&t] {
             t.Posta([&t] { UnloadFormPerBacoSP4(*t.r); });
             EXPECT_TRUE(UnloadFormPerBacoSP4(*t.a, true));
         });
         UnloadFormPerBacoSP4(*t.b);
     }, true, 1, false},
    {"WaitForARefusingWindowGivesUp", [](OrdineCodaTest& t) {
         t.a->refuse = 1000;
         UnloadFormPerBacoSP4(*t.r);
         EXPECT_TRUE(UnloadFormPerBacoSP4(*t.a, true));
         EXPECT_TRUE(t.a->IsLoaded());
     }, true, 0, true},
    {"QueueAAgainWhileItsWaitPumps", [](OrdineCodaTest& t) {
         UnloadFormPerBacoSP4(*t.r);
         t.Posta([&t] { UnloadFormPerBacoSP4(*t.a); });
         EXPECT_TRUE(UnloadFormPerBacoSP4(*t.a, true));
     }, true, 1, false},
    {"QueueAAgainFromItsOwnUnloadByTheWait", [](OrdineCodaTest& t) {
         UnloadFormPerBacoSP4(*t.r);
         OrdineCodaTest::AllaPrimaUscita(*t.a, [&t] { UnloadFormPerBacoSP4(*t.a); });
         EXPECT_TRUE(UnloadFormPerBacoSP4(*t.a, true));
     }, true, 1, false},
    {"WaitForAFromItsOwnUnloadInTheDrain", [](OrdineCodaTest& t) {
         UnloadFormPerBacoSP4(*t.r);
         OrdineCodaTest::AllaPrimaUscita(*t.a, [&t] { EXPECT_TRUE(UnloadFormPerBacoSP4(*t.a, true)); });
         UnloadFormPerBacoSP4(*t.a);
     }, true, 1, false},
    {"ProgramEndBeginsDuringTheWaitForA", [](OrdineCodaTest& t) {
         UnloadFormPerBacoSP4(*t.r);
         t.Posta([] { forms::Application::Get().Quit(); });
         EXPECT_FALSE(UnloadFormPerBacoSP4(*t.a, true));
         EXPECT_TRUE(t.a->IsLoaded()) << "still queued, for the drain";
     }, true, 1, false},
    {"ProgramEndBeginsAsTheWaitedWindowGoesThenItReopens", [](OrdineCodaTest& t) {
         UnloadFormPerBacoSP4(*t.r);
         t.Posta([&t] {
             t.a->Unload();
             forms::Application::Get().Quit();
         });
         EXPECT_FALSE(UnloadFormPerBacoSP4(*t.a, true));
         t.a->Load();  // a new load, never queued: the drain leaves it
         t.a->Show();
     }, true, 1, true},
    {"NoMainWindowQueueRThenWaitForA", [](OrdineCodaTest& t) {
         UnloadFormPerBacoSP4(*t.r);
         EXPECT_TRUE(UnloadFormPerBacoSP4(*t.a, true));
     }, false, 1, false, true},
    {"NoMainWindowQueueRThenWaitForAInsideTheDrain", [](OrdineCodaTest& t) {
         UnloadFormPerBacoSP4(*t.r);
         OrdineCodaTest::AllaPrimaUscita(*t.b, [&t] { EXPECT_TRUE(UnloadFormPerBacoSP4(*t.a, true)); });
         UnloadFormPerBacoSP4(*t.b);
     }, true, 1, false, true},
};

TEST_P(OrdineCodaTest, QueuedWindowIsUnloadedOnceAtTheNextDrain) {
    const Ordine& ordine = GetParam();
    ordine.esegui(*this);
    EXPECT_EQ(r->IsLoaded(), ordine.r_ancora_caricata);
    EXPECT_EQ(Volte("R"), ordine.r_ancora_caricata ? 0 : 1);

    Advance(10);  // the next drain
    EXPECT_EQ(Volte("R"), 1);
    EXPECT_FALSE(r->IsLoaded());
    EXPECT_EQ(Volte("A"), ordine.a_scaricata);
    EXPECT_EQ(gNumFormInCodaUnload, 0);
    if (!ordine.senza_principale) {
        EXPECT_FALSE(Timer().Enabled());
    }

    Advance(100);  // nothing is left to unload again
    forms::DoEvents();
    EXPECT_EQ(Volte("R"), 1);
    EXPECT_EQ(Volte("A"), ordine.a_scaricata);
    EXPECT_EQ(a->IsLoaded(), ordine.a_caricata);
}

INSTANTIATE_TEST_SUITE_P(Ordini, OrdineCodaTest, ::testing::ValuesIn(kOrdini),
                         [](const ::testing::TestParamInfo<Ordine>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
