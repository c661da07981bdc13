// The sound player against the scripted engine: what creation leaves, the order of the
// engine calls in every operation, the busy script and its bound, the play state, the
// SpegniSonoro matrix, the seek bar driven by ActFrame and ThreadEnded and its buttons,
// the picture and its zoom passed through, the layout, and missing or refused sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "SonoroFixture.h"
#include "common/ColoriCD.h"
#include "common/ErrorReporter.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "maps/CacheImmaginiCarta.h"
#include "sample/SampleEdition.h"
#include "support/TempDir.h"

namespace vek::test {
namespace {

using Calls = std::vector<std::string>;
namespace fs = std::filesystem;

// A 320 x 240 JPEG and a 120 x 90 BMP of the sample edition.
std::string Foto() {
    return (sample::SharedSampleEdition(VEK_BINARY_DIR) / "CdImages/CD7/Dati/Media/Immagini/707/70798.JPG").string();
}
std::string Anteprima() { return (sample::SharedSampleEdition(VEK_BINARY_DIR) / "Bmp/0_PreviewAnimazioni.bmp").string(); }

// The reset of a busy engine, pumps included.
const Calls kReset = {"Open |", "GotoFrame 0", "Stop", "Pump", "Close", "Play", "Pump"};

// Joins the lists in their order, so an expected run can be put together from the Stop and Close
// of a playing sound, kReset and Apertura.
Calls Unisci(std::initializer_list<Calls> parti) {
    Calls tutto;
    for (const auto& p : parti) tutto.insert(tutto.end(), p.begin(), p.end());
    return tutto;
}

// The scripted engine advances, ends or refuses when a test tells it to, so the bar, the play
// state and the engine's call list can be checked after each step without waiting for real sound.
class SonoroZEL2001Test : public SonoroFixture {
protected:
    SonoroZEL2001Test() : SonoroFixture(true) {}

    void SetUp() override {
        // Real files, so the player's existence check finds them; the engine is scripted.
        sonoro = (dir.Path() / "40401.MP3").string();
        altro = (dir.Path() / "40402.MP3").string();
        for (const auto& f : {sonoro, altro}) std::ofstream(f) << "x";
        // The lengths differ so that the bar's Max tells which of the two sounds was opened.
        motore->frames_by_file[sonoro] = 500;
        motore->frames_by_file[altro] = 80;
        player = NuovoPlayer();
    }
    // An unexpected report fails a test even if its own checks passed. A test that provokes one
    // sets segnalazioni_attese first and then has to check the reports itself.
    void TearDown() override {
        if (!segnalazioni_attese) {
            EXPECT_TRUE(user.showings.empty()) << "a failure was reported";
        }
    }

    // The calls of an opening of `file` at the first attempt.
    static Calls Apertura(const std::string& file, bool play) {
        // The length is read with or without Play, because the bar needs its Max even for a sound
        // that is only held open.
        if (play) return {"Open " + file + "|", "Length", "Play"};
        return {"Open " + file + "|", "Length"};
    }
    // Opens `sonoro` as a host does and forgets the calls so far.
    void Avvia(bool auto_play = true) {
        // Configura ends in one Aggiorna, which opens the sound at once. Clearing the calls
        // afterwards leaves a test with the effects of its own steps.
        Configura(*player, sonoro, "", auto_play);
        motore->calls.clear();
    }

    TempDir dir;
    std::string sonoro;
    std::string altro;
    std::shared_ptr<SonoroZEL2001> player;
    bool segnalazioni_attese = false;
};

TEST_F(SonoroZEL2001Test, CreationHoldsItsThreeChildrenAtTheirDesignedPlaces) {
    // Made directly instead of through NuovoPlayer, which would give it a size on the form: here
    // the designed places can still be read.
    auto p = std::make_shared<SonoroZEL2001>();
    EXPECT_EQ(p->TipoControllo(), "SonoroZEL");
    ASSERT_EQ(p->Children().size(), 3u);
    EXPECT_EQ(p->Children()[0]->Name(), "BarraAvanzamentoZEL");
    EXPECT_EQ(p->Children()[1]->Name(), "CartaInterattivaZEL");
    EXPECT_EQ(p->Children()[2].get(), motore.get());
    EXPECT_EQ(motore->Name(), "Mp3Play1");
    EXPECT_FALSE(motore->Visible());
    EXPECT_EQ(&p->CartaInterattiva(), p->Children()[1].get());
    // 4800 x 3600; the picture at 1200, 570, 2535 x 2085; the engine at 120, 2250; the bar
    // at 120, 3330, 4515 x 240.
    EXPECT_EQ(p->Bounds(), (gfx::Rect{0, 0, 320, 240}));
    // Bounds are pixels at 15 twips each, as in 1200 / 15 = 80 and 570 / 15 = 38, while the bar's
    // Left, Top and Width below are in twips.
    EXPECT_EQ(p->CartaInterattiva().Bounds(), gfx::Rect::FromXYWH(80, 38, 169, 139));
    EXPECT_EQ(motore->Bounds(), gfx::Rect::FromXYWH(8, 150, 45, 49));
    EXPECT_EQ(p->Barra().Left(), 120);
    EXPECT_EQ(p->Barra().Top(), 3330);
    EXPECT_EQ(p->Barra().Width(), 4515);
    EXPECT_EQ(p->SpazioVerticaleOccupatoDaBarraAvanzamento(), 240);
    // The fields.
    EXPECT_EQ(p->NomeFile1(), "");
    EXPECT_EQ(p->NomeFile2(), "");
    EXPECT_EQ(p->NomeFileAperto(), "");
    EXPECT_FALSE(p->PrimaAperturaImmagine());
    EXPECT_EQ(p->StatoRiproduzione(), 0);
    EXPECT_TRUE(p->AutoPlay());
    EXPECT_TRUE(p->AutoRefresh());
    EXPECT_TRUE(p->MostraBarraAvanzamento());
    EXPECT_EQ(p->BackColor(), 0x4E0000);
    // The first repaint: the bar's colours lined up, no picture so the viewer hidden,
    // nothing opened.
    EXPECT_EQ(p->Barra().ColoreCD(), 0);
    EXPECT_FALSE(p->CartaInterattiva().Visible());
    EXPECT_TRUE(motore->calls.empty());
}

TEST_F(SonoroZEL2001Test, OpeningPlaysFromTheStartOrHoldsTheSoundWithoutAutoPlay) {
    for (bool auto_play : {true, false}) {
        SCOPED_TRACE(auto_play);
        player->SetAutoRefresh(false);
        player->SetAutoPlay(auto_play);
        EXPECT_TRUE(player->SetNomeFile2(sonoro));
        EXPECT_TRUE(motore->calls.empty()) << "AutoRefresh off: stored only";
        // Turning AutoRefresh on opens nothing by itself: the one opening in the list below comes
        // from Aggiorna.
        player->SetAutoRefresh(true);
        EXPECT_TRUE(player->Aggiorna());
        EXPECT_EQ(motore->calls, Apertura(sonoro, auto_play));
        EXPECT_EQ(player->NomeFileAperto(), sonoro);
        // Without AutoPlay the file is open and its length is known, yet the state stays 0. It
        // becomes 1 when an opening also plays the sound.
        EXPECT_EQ(player->StatoRiproduzione(), auto_play ? 1 : 0);
        EXPECT_EQ(player->Barra().Max(), 500);
        EXPECT_EQ(player->Barra().Value(), 0);
        EXPECT_EQ(auto_play ? BarraInPlay(*player) : BarraFerma(*player), true);
        EXPECT_EQ(motore->IsPlaying(), auto_play);
        motore->calls.clear();
        // Both passes use one player. A sound left playing would put Stop and Close in front of
        // the second pass's opening; the clear below then keeps the calls made here out of its
        // list.
        player->SpegniSonoro();
        motore->calls.clear();
    }
}

TEST_F(SonoroZEL2001Test, ARefreshWhilePlayingStopsClosesAndPlaysTheSoundAgainFromItsStart) {
    Avvia();
    motore->AdvanceFrames(120);
    EXPECT_EQ(player->Barra().Value(), 120);
    motore->calls.clear();
    // A refresh goes through the sound as well as the colours, so this setter takes a sound at
    // frame 120 back to 0. Settings made with AutoRefresh off, as in Configura, are applied
    // together by one Aggiorna.
    EXPECT_TRUE(player->SetColorePulsanti(0x00FF00));  // a setter that refreshes
    EXPECT_EQ(motore->calls, Unisci({{"Stop", "Close"}, Apertura(sonoro, true)}));
    EXPECT_EQ(player->Barra().Value(), 0);
    EXPECT_EQ(player->StatoRiproduzione(), 1);
}

TEST_F(SonoroZEL2001Test, AMissingOrEmptySoundNameOpensNothingAndLeavesAPlayingSoundAlone) {
    Avvia();
    motore->AdvanceFrames(50);
    motore->calls.clear();
    for (const std::string& nome : {(dir.Path() / "manca.mp3").string(), std::string()}) {
        EXPECT_TRUE(player->SetNomeFile2(nome));
        EXPECT_TRUE(motore->calls.empty()) << nome;
        // NomeFileAperto names the sound last handed to the engine, not the one last asked for, so
        // it does not follow NomeFile2 here.
        EXPECT_EQ(player->NomeFileAperto(), sonoro) << nome;
        EXPECT_EQ(player->Barra().Value(), 50) << "the bar keeps its state";
        EXPECT_TRUE(BarraInPlay(*player));
    }
    // The missing name set the state to 0 (the empty one opened nothing at all); the
    // engine plays on.
    EXPECT_EQ(player->StatoRiproduzione(), 0);
    EXPECT_TRUE(motore->IsPlaying());
}

TEST_F(SonoroZEL2001Test, BusyAnswersArePumpedAndTheEngineResetAfterEverySecondOne) {
    struct Caso {
        const char* nome;
        std::deque<int> risposte;
        Calls attese;
    };
    const std::string open = "Open " + sonoro + "|";
    // A busy answer is followed by a pump and a new attempt, and each second one by a reset as
    // well. With five of them the resets come after the second and the fourth; the fifth gets its
    // pump alone, and the sixth attempt succeeds.
    const Caso casi[] = {
        {"one busy", {640, 0}, {open, "Pump", open, "Length", "Play"}},
        {"two busy", {640, 640, 0}, Unisci({{open, "Pump", open, "Pump"}, kReset, {open, "Length", "Play"}})},
        {"five busy",
         {640, 640, 640, 640, 640, 0},
         Unisci({{open, "Pump", open, "Pump"}, kReset, {open, "Pump", open, "Pump"}, kReset,
                 {open, "Pump", open, "Length", "Play"}})},
    };
    player->SetAutoRefresh(false);
    EXPECT_TRUE(player->SetNomeFile2(sonoro));
    player->SetAutoRefresh(true);
    for (const auto& caso : casi) {
        // Closes the sound of the row before; otherwise Aggiorna would begin with Stop and Close.
        player->SpegniSonoro();
        // Each attempt on the file uses up one answer. The empty Open of a reset takes none, which
        // is why five times 640 gives five busy attempts although two resets lie between them.
        motore->open_answers = caso.risposte;
        motore->calls.clear();
        ContaPompe([&] { EXPECT_TRUE(player->Aggiorna()); });
        EXPECT_EQ(motore->calls, caso.attese) << caso.nome;
        EXPECT_EQ(player->StatoRiproduzione(), 1) << caso.nome;
        EXPECT_TRUE(BarraInPlay(*player)) << caso.nome;
        EXPECT_EQ(player->Barra().Max(), 500) << caso.nome;
    }
}

TEST_F(SonoroZEL2001Test, AnEngineBusyForTwentyAnswersIsReportedAndTheSoundLeftStopped) {
    segnalazioni_attese = true;
    player->SetAutoRefresh(false);
    EXPECT_TRUE(player->SetNomeFile2(sonoro));
    player->SetAutoRefresh(true);
    // Forty busy answers are twice the bound, so the engine would still be busy if the attempts
    // went on: what ends them is the player's own count.
    motore->open_answers = std::deque<int>(40, 640);
    user.Answer(kRispostaContinua);
    ContaPompe([&] { EXPECT_TRUE(player->Aggiorna()); });
    // The count covers the attempts on the file. The empty opens of the resets come on top of it
    // and are counted from the call list below.
    EXPECT_EQ(motore->opens, SonoroZEL2001::kMaxRisposteOccupato) << "twenty attempts, then no more";
    EXPECT_EQ(std::count(motore->calls.begin(), motore->calls.end(), "Open |"), 10) << "a reset every second one";
    EXPECT_EQ(motore->calls.back(), "Pump") << "the last reset's pump, then nothing played";
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("EseguiPlayDaInizio"), std::string::npos);
    EXPECT_EQ(player->StatoRiproduzione(), 0);
    EXPECT_TRUE(BarraFerma(*player));
    EXPECT_FALSE(motore->IsPlaying());
    EXPECT_EQ(player->NomeFileAperto(), sonoro) << "Play asks for it again";
}

TEST_F(SonoroZEL2001Test, AnAnswerOtherThanZeroAndBusyIsReportedAndNothingIsShownPlaying) {
    segnalazioni_attese = true;
    struct Caso {
        const char* nome;
        std::deque<int> risposte;
        Calls attese;
    };
    const std::string open = "Open " + sonoro + "|";
    // A refusal is pumped like a busy answer but ends the attempts. In the second row it is also
    // the second answer other than 0, so the reset still runs before the player gives up. Neither
    // row reaches Length or Play.
    const Caso casi[] = {
        {"refused at once", {1}, {open, "Pump"}},
        {"refused after a busy one", {640, 1}, Unisci({{open, "Pump", open, "Pump"}, kReset})},
    };
    for (const auto& caso : casi) {
        user.showings.clear();
        Avvia();  // playing: the next opening stops and closes first
        motore->open_answers = caso.risposte;
        user.Answer(kRispostaContinua);
        ContaPompe([&] { EXPECT_TRUE(player->Aggiorna()); });
        EXPECT_EQ(motore->calls, Unisci({{"Stop", "Close"}, caso.attese})) << caso.nome;
        EXPECT_EQ(user.showings.size(), 1u) << caso.nome;
        EXPECT_EQ(player->StatoRiproduzione(), 0) << caso.nome;
        EXPECT_TRUE(BarraFerma(*player)) << caso.nome;
    }
}

TEST_F(SonoroZEL2001Test, AFailedOpeningCallKeepsTheBusyAnswerAndIsTriedAgain) {
    segnalazioni_attese = true;
    player->SetAutoRefresh(false);
    EXPECT_TRUE(player->SetNomeFile2(sonoro));
    player->SetAutoRefresh(true);
    motore->refused = {"Open"};
    user.Answer(kRispostaContinua);
    // The refusal is lifted while the report is on the screen. The first Open has therefore failed
    // and the next one succeeds, without the test having to step in between the attempts.
    user.WhileShown([&] { motore->refused.clear(); });
    ContaPompe([&] { EXPECT_TRUE(player->Aggiorna()); });
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("EseguiPlayDaInizio"), std::string::npos);
    const std::string open = "Open " + sonoro + "|";
    // The failed call gave no answer, so the player goes on as after a busy one: a pump and
    // another attempt. It is the first of its kind in this opening, hence no reset.
    EXPECT_EQ(motore->calls, (Calls{open, "Pump", open, "Length", "Play"}));
    EXPECT_EQ(player->StatoRiproduzione(), 1);
}

TEST_F(SonoroZEL2001Test, AFailedLengthReadLeavesTheBarsMaxAsItWas) {
    segnalazioni_attese = true;
    Avvia();
    ASSERT_EQ(player->Barra().Max(), 500);
    motore->refused = {"Length"};
    user.Answer(kRispostaContinua);
    // AutoRefresh is on, so setting the name opens the second sound at once. Its length of 80
    // cannot be read, and the bar keeps the 500 of the first.
    EXPECT_TRUE(player->SetNomeFile2(altro));
    EXPECT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(player->Barra().Max(), 500);
    EXPECT_EQ(player->StatoRiproduzione(), 1) << "the steps after it went on";
    EXPECT_EQ(motore->OpenFile(), altro);
    EXPECT_TRUE(motore->IsPlaying());
}

TEST_F(SonoroZEL2001Test, AThreadEndedWhileTheEngineIsBusyChangesNothing) {
    Avvia();
    motore->open_answers = {640, 0};
    // The pump after the busy answer lets the old sound's end through.
    bool finito = false;
    // Posted now, it waits in the queue until the pump that follows the first busy answer, and so
    // arrives in the middle of the new opening. Taken for the end of the new sound, it would leave
    // the state at 0 and the bar stopped.
    forms::Application::Get().Post([&] {
        finito = true;
        motore->RaiseThreadEnded();
    });
    EXPECT_TRUE(player->SetNomeFile2(altro));
    // Without this check the test would also pass if the late event had not come at all.
    ASSERT_TRUE(finito);
    EXPECT_EQ(player->StatoRiproduzione(), 1);
    EXPECT_TRUE(BarraInPlay(*player));
    EXPECT_EQ(player->Barra().Max(), 80);
}

TEST_F(SonoroZEL2001Test, TheBarFollowsActFrameAndTheEndStopsIt) {
    Avvia();
    motore->AdvanceFrames(200);
    EXPECT_EQ(player->Barra().Value(), 200);
    // 900 lies beyond the length of 500. The bar limits the value itself and does not rely on the
    // engine to stay in range.
    motore->RaiseActFrame(900);
    EXPECT_EQ(player->Barra().Value(), 500) << "kept at Max";
    motore->RaiseActFrame(250);
    // The engine stands at frame 200 of 500, so a thousand more frames run past the end; it stops
    // at the length and raises its last two events.
    motore->AdvanceFrames(1000);  // to the end: ActFrame(500), ThreadEnded
    EXPECT_EQ(player->Barra().Value(), 500);
    EXPECT_EQ(player->StatoRiproduzione(), 0);
    EXPECT_TRUE(BarraFerma(*player));
    // A ThreadEnded while stopped changes nothing.
    player->Barra().PlayAvanzamento();
    motore->RaiseThreadEnded();
    EXPECT_TRUE(BarraInPlay(*player));
    EXPECT_EQ(player->StatoRiproduzione(), 0);
}

TEST_F(SonoroZEL2001Test, PlayAfterTheEndOpensTheSoundAgainAndPlaysItFromTheStart) {
    Avvia();
    // 500 frames are the whole length, so the sound ends by itself, which also closes it in the
    // engine.
    motore->AdvanceFrames(500);
    ASSERT_EQ(player->StatoRiproduzione(), 0);
    motore->calls.clear();
    player->Barra().PremutoPlay();
    // Play is tried first. The engine no longer holds the file, and its answer makes the player
    // open the sound again; the second Play belongs to that opening.
    EXPECT_EQ(motore->calls, Unisci({{"Play"}, Apertura(sonoro, true)}));
    EXPECT_EQ(player->StatoRiproduzione(), 1);
    EXPECT_TRUE(BarraInPlay(*player));
    EXPECT_EQ(player->Barra().Value(), 0);
}

TEST_F(SonoroZEL2001Test, PauseThenPlayResumesWithoutReopening) {
    Avvia();
    motore->AdvanceFrames(100);
    motore->calls.clear();
    player->Barra().PremutoPause();
    EXPECT_EQ(motore->calls, (Calls{"Pause"}));
    EXPECT_EQ(player->StatoRiproduzione(), 1) << "pausing keeps the state";
    // The engine still holds the file, so its Play succeeds and the reopening is left out. A
    // reopening would have put the bar back to 0 instead of leaving it at 100.
    player->Barra().PremutoPlay();
    EXPECT_EQ(motore->calls, (Calls{"Pause", "Play"}));
    EXPECT_EQ(player->StatoRiproduzione(), 1);
    EXPECT_EQ(player->Barra().Value(), 100);
}

TEST_F(SonoroZEL2001Test, HeldWithoutAutoPlayPlayOpensAgainOnlyOnTheEnginesNotOpenAnswer) {
    Avvia(false);
    EXPECT_TRUE(BarraFerma(*player));
    EXPECT_EQ(player->Barra().Max(), 500);
    // The engine holds the file: Play starts it, nothing reopened.
    player->Barra().PremutoPlay();
    EXPECT_EQ(motore->calls, (Calls{"Play"}));
    // The state is set by an opening that plays, not by the button, so it stays 0 here although
    // the engine is running.
    EXPECT_EQ(player->StatoRiproduzione(), 0) << "the engine's own start";
    EXPECT_TRUE(motore->IsPlaying());
    // Closed: the answer 650 reopens and plays.
    player->SpegniSonoro();
    motore->calls.clear();
    player->Barra().PremutoPlay();
    // AutoPlay is still off, yet this opening ends in Play: a reopening asked for by the button
    // plays the sound whatever that setting says.
    EXPECT_EQ(motore->calls, Unisci({{"Play"}, Apertura(sonoro, true)}));
    EXPECT_EQ(player->StatoRiproduzione(), 1);
}

TEST_F(SonoroZEL2001Test, PlayBeforeAnySoundWasOpenedOpensNothing) {
    // The button's request still goes to the engine, whose answer leads to a reopening; with no
    // sound opened so far there is no name to open, and it ends there without a report.
    player->Barra().PremutoPlay();
    EXPECT_EQ(motore->calls, (Calls{"Play"})) << "the empty name counts as missing";
    EXPECT_EQ(player->StatoRiproduzione(), 0);
}

TEST_F(SonoroZEL2001Test, SpegniSonoroStopsAndClosesAsItsArgumentAndTheStateSay) {
    struct Caso {
        const char* nome;
        bool in_riproduzione;
        std::optional<bool> chiudi;
        Calls attese;
    };
    // The argument makes a difference in one case: a playing sound with False is stopped but kept
    // open. A stopped player gets both calls whatever is passed, and leaving the argument out acts
    // like True.
    const Caso casi[] = {
        {"playing, no argument", true, std::nullopt, {"Stop", "Close"}},
        {"playing, True", true, true, {"Stop", "Close"}},
        {"playing, False", true, false, {"Stop"}},
        {"stopped, no argument", false, std::nullopt, {"Stop", "Close"}},
        {"stopped, True", false, true, {"Stop", "Close"}},
        {"stopped, False", false, false, {"Stop", "Close"}},
    };
    for (const auto& caso : casi) {
        Avvia(caso.in_riproduzione);
        // Moves the bar off 0 in the rows that play, so that a bar put back to its start would be
        // noticed.
        motore->AdvanceFrames(40);
        const std::int32_t valore = player->Barra().Value();
        const bool barra_in_play = BarraInPlay(*player);
        // The empty optional stands for a call without argument, which tests the default value
        // itself and not a True passed by hand.
        if (caso.chiudi) player->SpegniSonoro(*caso.chiudi);
        else player->SpegniSonoro();
        EXPECT_EQ(motore->calls, caso.attese) << caso.nome;
        EXPECT_EQ(player->StatoRiproduzione(), 0) << caso.nome;
        EXPECT_EQ(player->NomeFileAperto(), sonoro) << caso.nome;
        EXPECT_EQ(player->Barra().Value(), valore) << caso.nome << ": the bar is not touched";
        EXPECT_EQ(BarraInPlay(*player), barra_in_play) << caso.nome;
        // Two calls mean that Close was among them, and then the engine holds no file; after Stop
        // alone the sound is still open.
        EXPECT_EQ(motore->OpenFile().empty(), caso.attese.size() == 2) << caso.nome;
    }
}

TEST_F(SonoroZEL2001Test, SpegniSonoroOnAStoppedPlayerIgnoresTheEnginesFailures) {
    motore->refused = {"Stop", "Close"};
    // The player is stopped, so False does not prevent the Close. Both calls fail here, and since
    // no report is made, none needs an answer.
    player->SpegniSonoro(false);
    EXPECT_EQ(motore->calls, (Calls{"Stop", "Close"}));
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(SonoroZEL2001Test, SpegniSonoroWhilePlayingReportsARefusedStop) {
    segnalazioni_attese = true;
    Avvia();
    motore->refused = {"Stop"};
    user.Answer(kRispostaContinua);
    player->SpegniSonoro();
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("SpegniSonoro"), std::string::npos);
    // The refused Stop keeps neither Close nor the change of state from happening, so the player
    // ends up stopped after a failure too. Unlike on a stopped player, the failure is reported.
    EXPECT_EQ(motore->calls, (Calls{"Stop", "Close"})) << "continued after the stop";
    EXPECT_EQ(player->StatoRiproduzione(), 0);
}

TEST_F(SonoroZEL2001Test, AReleasedKnobSendsTheEngineToThatFrame) {
    Avvia();
    // Calls the end of a drag directly, with a frame that differs from the bar's own value, to
    // show that the frame sent is the argument.
    player->Barra().UserScrollTerminato(321);
    EXPECT_EQ(motore->calls, (Calls{"GotoFrame 321"}));
    EXPECT_EQ(motore->Frame(), 321);
}

TEST_F(SonoroZEL2001Test, TheUserDraggingTheKnobReachesTheEngineOnlyWhenLetGo) {
    Avvia();
    auto& barra = player->Barra();
    // Puts the knob near the left end, which leaves it room for the 120 pixels of the drag to the
    // right. The pump comes before its rectangle is read, and the clear leaves the drag's own
    // calls.
    barra.SetValue(1);
    driver.Pump();
    motore->calls.clear();
    const gfx::Rect knob = barra.ShpGadgetScroll().ScreenRect();
    const gfx::Point da{(knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2};
    driver.Press(da);
    driver.MoveTo({da.x + 60, da.y});
    driver.MoveTo({da.x + 120, da.y});
    EXPECT_TRUE(motore->calls.empty()) << "UserScroll is not handled";
    // The frame is sent here once, with the value the bar has reached. The check for more than 10
    // shows that the drag really moved the knob from its 1.
    driver.Release({da.x + 120, da.y});
    ASSERT_EQ(motore->calls.size(), 1u);
    EXPECT_EQ(motore->calls[0], "GotoFrame " + std::to_string(barra.Value()));
    EXPECT_GT(barra.Value(), 10);
}

TEST_F(SonoroZEL2001Test, ThePictureLoadsAtFullZoomAndAnEqualNameIsNotLoadedAgain) {
    // The cache is shared by the whole program, so a picture read by an earlier test could be
    // there at once and the checks on a pending read would fail.
    maps::CacheImmaginiCarta::Globale().Svuota();  // a picture not read before
    Configura(*player, "", Foto());
    auto& carta = player->CartaInterattiva();
    // The picture is read off the UI thread: it shows once its read has come.
    EXPECT_TRUE(carta.AperturaInCorso());
    EXPECT_EQ(carta.NomeFileImmagineCorrenteNonTrasparente(), "");
    // The finished read is handed over on the UI thread, so the name, the size and the zoom are
    // right only after this pump.
    driver.Pump();
    EXPECT_TRUE(motore->calls.empty()) << "no sound name, the engine untouched";
    EXPECT_EQ(carta.NomeFileImmagineCorrenteNonTrasparente(), Foto());
    EXPECT_TRUE(carta.Visible());
    EXPECT_FALSE(player->PrimaAperturaImmagine());
    EXPECT_FLOAT_EQ(player->ZoomLevelPercentuale(), 100.0f);
    EXPECT_EQ(player->iWidth(), 320);
    EXPECT_EQ(player->iHeight(), 240);
    // Zoom passes through both ways.
    player->ZoomIn();
    EXPECT_FLOAT_EQ(carta.ZoomLevelPercentuale(), 105.0f);
    player->ZoomOut();
    player->ZoomOut();
    EXPECT_FLOAT_EQ(player->ZoomLevelPercentuale(), 95.0f);
    player->SetZoomLevelPercentuale(150);
    EXPECT_FLOAT_EQ(carta.ZoomLevelPercentuale(), 150.0f);
    // The size given is the zoomed one: 320 x 1.5 = 480 and 240 x 1.5 = 360.
    EXPECT_EQ(player->iWidth(), 480);
    EXPECT_EQ(player->iHeight(), 360);
    EXPECT_FLOAT_EQ(player->MaxZoomLevel(), carta.MaxZoomLevelPercentuale());
    EXPECT_FLOAT_EQ(player->MinZoomLevel(), carta.MinZoomLevelPercentuale());
    // The same name again: nothing reloaded, the zoom stays, the flag stays up.
    EXPECT_TRUE(player->SetNomeFile1(Foto()));
    EXPECT_FLOAT_EQ(player->ZoomLevelPercentuale(), 150.0f);
    // Setting a name raises the flag and loading a picture lowers it. Nothing was loaded for the
    // equal name, so it stays raised until a different picture comes.
    EXPECT_TRUE(player->PrimaAperturaImmagine());
    // The next different picture is a first opening: back to 100 %.
    EXPECT_TRUE(player->SetNomeFile1(Anteprima()));
    driver.Pump();
    EXPECT_EQ(carta.NomeFileImmagineCorrenteNonTrasparente(), Anteprima());
    EXPECT_FLOAT_EQ(player->ZoomLevelPercentuale(), 100.0f);
    EXPECT_FALSE(player->PrimaAperturaImmagine());
    EXPECT_EQ(player->iWidth(), 120);
    // Emptied: the viewer is asked for the empty name and hidden.
    EXPECT_TRUE(player->SetNomeFile1(""));
    EXPECT_EQ(carta.NomeFileImmagineCorrenteNonTrasparente(), "");
    EXPECT_FALSE(carta.Visible());
}

TEST_F(SonoroZEL2001Test, APictureNameDifferingOnlyInLetterCaseIsLoadedAgain) {
    const fs::path copia = dir.Path() / "foto.jpg";
    fs::copy_file(Foto(), copia);
    // The same picture under two names that differ in letter case alone. They must be two files,
    // so the test needs a file system that tells the cases apart; elsewhere this copy would find
    // its target already there and throw.
    fs::copy_file(Foto(), dir.Path() / "FOTO.jpg");
    Configura(*player, "", copia.string());
    driver.Pump();
    // The zoom serves as the witness: a picture taken for the same one would keep 150, while a new
    // loading goes back to 100.
    player->SetZoomLevelPercentuale(150);
    player->SetAutoRefresh(false);
    EXPECT_TRUE(player->SetNomeFile1((dir.Path() / "FOTO.jpg").string()));
    player->SetAutoRefresh(true);
    EXPECT_TRUE(player->Aggiorna());
    driver.Pump();
    EXPECT_EQ(player->CartaInterattiva().NomeFileImmagineCorrenteNonTrasparente(), (dir.Path() / "FOTO.jpg").string());
    EXPECT_FLOAT_EQ(player->ZoomLevelPercentuale(), 100.0f);
}

TEST_F(SonoroZEL2001Test, BackColorColoursThePictureToo) {
    EXPECT_TRUE(player->SetBackColor(0x203040));
    EXPECT_EQ(player->BackColor(), 0x203040);
    // At 120 x 90 pixels this picture is smaller than the viewer, so part of the background stays
    // in sight.
    Configura(*player, "", Anteprima());
    driver.Pump();
    // The viewport around the small picture shows the colour.
    auto& vista = player->CartaInterattiva().PicContenitorePanning();
    EXPECT_EQ(vista.BackColor(), ColoreControllo(0x203040));
}

TEST_F(SonoroZEL2001Test, TheLayoutPutsThePictureAboveTheBarOrOverTheWholeControl) {
    player->Move(0, 0, 6000, 4800);
    driver.Pump();
    auto& carta = player->CartaInterattiva();
    // The bar keeps its 240 twips at the bottom edge and the picture gets the rest: 4800 - 240 =
    // 4560 twips, or 304 pixels. With the bar hidden it gets 4800 / 15 = 320.
    EXPECT_EQ(player->Barra().Top(), 4800 - 240);
    EXPECT_EQ(player->Barra().Left(), 0);
    EXPECT_EQ(player->Barra().Width(), 6000);
    EXPECT_TRUE(player->Barra().Visible());
    EXPECT_EQ(carta.Bounds(), gfx::Rect::FromXYWH(0, 0, 400, 304));
    player->SetMostraBarraAvanzamento(false);
    EXPECT_FALSE(player->Barra().Visible());
    EXPECT_EQ(carta.Bounds(), gfx::Rect::FromXYWH(0, 0, 400, 320));
    // The value is the bar's own height and does not drop to 0 with the bar hidden, so a caller
    // working out the free room has to look at MostraBarraAvanzamento too.
    EXPECT_EQ(player->SpazioVerticaleOccupatoDaBarraAvanzamento(), 240) << "given when hidden too";
    EXPECT_FALSE(motore->Visible()) << "the engine takes no room";
}

}  // namespace
}  // namespace vek::test
