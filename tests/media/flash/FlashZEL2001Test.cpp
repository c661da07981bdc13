// The Flash player against the scripted engine: the order of its calls for every
// operation, its state table, FinePlay once per play, portions, the seek bar's events,
// its stops, and engines that refuse.
#include <gtest/gtest.h>

#include <algorithm>

#include "FlashFixture.h"
#include "common/ColoriCD.h"
#include "common/ErrorReporter.h"
#include "support/TempDir.h"

namespace vek::test {
namespace {

using Calls = std::vector<std::string>;

// `motore` is the scripted engine of the player created last. It logs the calls made to it, moves
// its frame when a test says so, and refuses the calls named in `refused`. A test that creates
// several players therefore needs a fresh engine in `motore` before each of them, or the log and
// the frame of one player would mix with those of the next.
class FlashZEL2001Test : public FlashFixture {
protected:
    FlashZEL2001Test() : FlashFixture(true) {}

    // A player that has loaded `file` (of `frames` frames) and stands in the state the
    // load leaves; the engine's log emptied.
    std::shared_ptr<FlashZEL2001> Caricato(int frames = 20, bool auto_play = true,
                                           const std::string& file = "/film.swf") {
        // The engine must be in place and know the file's frame count before the player is created
        // and loaded: the player keeps the engine it is given at creation, and the load takes the
        // length and the bar's Max from TotalFrames.
        motore = std::make_shared<MotoreFlashRegistrato>();
        motore->frames_by_file[file] = frames;
        auto p = NuovoPlayer();
        // With AutoRefresh off the two setters below just store their values, so Aggiorna makes
        // the one load. Left on, SetNomeFile would load by itself and the movie would be handed
        // over twice.
        p->SetAutoRefresh(false);
        p->SetAutoPlay(auto_play);
        EXPECT_TRUE(p->SetNomeFile(file));
        p->SetAutoRefresh(true);
        EXPECT_TRUE(p->Aggiorna());
        driver.Pump();
        motore->calls.clear();
        return p;
    }

    // The frame the engine shows is moved on, then one tick of the player's timer runs.
    void Tick(FlashZEL2001& p, int frames = 0) {
        // The frames move before the timer fires, so the tick sees just the frame reached: Tick(p,
        // 6) from frame 15 of 20 is one poll at frame 1, not six polls. The default of 0 polls the
        // same frame again.
        motore->AdvanceFrames(frames);
        p.Timer1().Fire();
    }

    // Reads the look of the bar's Play button, 2 being its state during play, so a test can check
    // that what the bar shows agrees with StatoRiproduzione.
    bool BarraInRiproduzione(FlashZEL2001& p) { return p.Barra().PulsantePlay().stato() == 2; }
};

TEST_F(FlashZEL2001Test, CreationHoldsTheEngineTheBarAndAStoppedTimer) {
    auto p = NuovoPlayer();
    EXPECT_EQ(p->TipoControllo(), "FlashZEL");
    EXPECT_EQ(&p->FxVid1(), motore.get());
    EXPECT_EQ(motore->Name(), "FxVid1");
    EXPECT_EQ(p->Barra().Name(), "BarraAvanzamentoZEL");
    EXPECT_EQ(p->Timer1().Name(), "Timer1");
    EXPECT_EQ(p->Timer1().Interval(), 100);
    EXPECT_FALSE(p->Timer1().Enabled());
    EXPECT_FALSE(p->MostraBarraAvanzamento());
    EXPECT_FALSE(p->Barra().Visible());
    EXPECT_TRUE(p->AutoPlay());
    EXPECT_TRUE(p->AutoRefresh());
    EXPECT_EQ(p->BackColor(), static_cast<std::int32_t>(ColoreBluMoravent()));
    // The first repaint of the creation gave the bar the player's colours, all 0.
    EXPECT_EQ(p->Barra().ColoreCD(), 0);
    EXPECT_EQ(p->StatoRiproduzione(), 0);
    EXPECT_EQ(p->LunghezzaMedia(), 0);
    EXPECT_EQ(p->FrameFinale(), 0);
    EXPECT_TRUE(motore->calls.empty()) << "no file, so nothing is loaded";
    // The movie fills the player: 6000 x 4500 twips.
    EXPECT_EQ(motore->Bounds(), (gfx::Rect{0, 0, 400, 300}));
    // The flag proves that the callback has already run when the call returns, without any pump of
    // the message loop in between.
    bool misurato = false;
    EXPECT_TRUE(p->CalcolaDimensioniOriginaliMedia("/film.swf", [&] {
        misurato = true;
        return true;
    }));
    EXPECT_TRUE(misurato) << "nothing to read: what follows the measure runs at once";
    EXPECT_EQ(p->LarghezzaOriginale(), 0);
    EXPECT_EQ(p->AltezzaOriginale(), 0);
    EXPECT_EQ(p->iWidth(), 0);
    EXPECT_EQ(p->iHeight(), 0);
    EXPECT_TRUE(motore->calls.empty()) << "measuring reads no file";
}

TEST_F(FlashZEL2001Test, LoadingCallsTheEngineInOrderWithAndWithoutAutoPlay) {
    struct Caso {
        bool auto_play;
        Calls attese;
        std::int16_t stato;
        bool barra_in_riproduzione;
    };
    // The two sequences differ in one call, Play or Stop, made before the pump. TotalFrames is
    // asked for again after the pump, so the count is read both before and after the engine has
    // had a chance to run.
    const Caso casi[] = {
        {true, {"Movie=/film.swf", "Loop=1", "TotalFrames", "Play", "Pump", "TotalFrames"}, 1, true},
        {false, {"Movie=/film.swf", "Loop=1", "TotalFrames", "Stop", "Pump", "TotalFrames"}, 2, false},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.auto_play);
        motore = std::make_shared<MotoreFlashRegistrato>();
        motore->frames_by_file["/film.swf"] = 20;
        auto p = NuovoPlayer();
        p->SetAutoRefresh(false);
        p->SetAutoPlay(caso.auto_play);
        EXPECT_TRUE(p->SetNomeFile("/film.swf"));
        EXPECT_TRUE(motore->calls.empty()) << "AutoRefresh off: stored only";
        p->SetAutoRefresh(true);
        ContaPompe([&] { EXPECT_TRUE(p->Aggiorna()); });
        // Pumps beyond the load's one come from the guard window's own passes: keep the
        // first only.
        Calls viste;
        for (const auto& c : motore->calls) {
            // Drops a Pump that directly follows another and leaves the rest in order: Play, Pump,
            // Pump, TotalFrames becomes Play, Pump, TotalFrames. A Pump in a wrong place would
            // still show up as a mismatch.
            if (c == "Pump" && !viste.empty() && viste.back() == "Pump") continue;
            viste.push_back(c);
        }
        EXPECT_EQ(viste, caso.attese);
        EXPECT_EQ(p->StatoRiproduzione(), caso.stato);
        EXPECT_EQ(p->LunghezzaMedia(), 20);
        EXPECT_EQ(p->Barra().Max(), 20);
        EXPECT_TRUE(p->Timer1().Enabled()) << "the timer runs after a load in both cases";
        EXPECT_EQ(BarraInRiproduzione(*p), caso.barra_in_riproduzione);
        motore->calls.clear();
        form->RemoveChild(*p);
    }
}

TEST_F(FlashZEL2001Test, ALoadWhilePlayingHaltsFirstAndEveryRefreshingSetterLoadsAgain) {
    auto p = Caricato();
    // Starts from a running portion so that one reload can show two effects: the Stop made because
    // the movie is playing, and FrameFinale going from 9 back to 0. The log is emptied afterwards
    // because starting the portion logs a Stop of its own.
    EXPECT_TRUE(p->EseguiPlayPorzioneDaA(3, 9));
    ASSERT_EQ(p->FrameFinale(), 9);
    motore->calls.clear();
    EXPECT_TRUE(p->SetColoreRigaBarraAvanzamento(0x00FF00));
    ASSERT_GE(motore->calls.size(), 3u);
    EXPECT_EQ((Calls{motore->calls[0], motore->calls[1], motore->calls[2]}),
              (Calls{"Stop", "Movie=/film.swf", "Loop=1"}));
    EXPECT_EQ(p->FrameFinale(), 0) << "the reload cancels the portion";
    EXPECT_EQ(p->StatoRiproduzione(), 1);
    EXPECT_EQ(p->Barra().ColoreRigaBarraAvanzamento(), 0x00FF00);

    // The same for every setter that refreshes, and none for the stored-only ones.
    struct Caso {
        const char* nome;
        std::function<void(FlashZEL2001&)> imposta;
        bool ricarica;
    };
    // The rows share one player and run in order, so what a row sets stays set for the rows after
    // it. The checks after the loop rely on this: ColoreCD is still 4 and BackColor still 0x112233
    // after all the later reloads.
    const Caso casi[] = {
        {"BackColor", [](FlashZEL2001& x) { EXPECT_TRUE(x.SetBackColor(0x112233)); }, true},
        {"ColoreSfondo", [](FlashZEL2001& x) { EXPECT_TRUE(x.SetColoreSfondoBarraAvanzamento(1)); }, true},
        {"ColoreGadget", [](FlashZEL2001& x) { EXPECT_TRUE(x.SetColoreGadgetBarraAvanzamento(2)); }, true},
        {"ColorePulsanti", [](FlashZEL2001& x) { EXPECT_TRUE(x.SetColorePulsanti(3)); }, true},
        {"ColoreCD", [](FlashZEL2001& x) { EXPECT_TRUE(x.SetColoreCD(4)); }, true},
        {"NomeFile", [](FlashZEL2001& x) { EXPECT_TRUE(x.SetNomeFile("/film.swf")); }, true},
        {"Pulsanti", [](FlashZEL2001& x) { EXPECT_TRUE(x.SetPictureBoxContenentePulsanti(nullptr)); }, true},
        {"AutoPlay", [](FlashZEL2001& x) { x.SetAutoPlay(true); }, false},
        {"MostraBarra", [](FlashZEL2001& x) { x.SetMostraBarraAvanzamento(true); }, false},
        {"AutoRefresh", [](FlashZEL2001& x) { x.SetAutoRefresh(true); }, false},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        motore->calls.clear();
        caso.imposta(*p);
        // Handing the movie to the engine is the sign of a load, wherever it stands in the log,
        // since a load made during play begins with a Stop.
        const bool caricato = std::find(motore->calls.begin(), motore->calls.end(), "Movie=/film.swf") != motore->calls.end();
        EXPECT_EQ(caricato, caso.ricarica);
    }
    EXPECT_EQ(p->ColoreCD(), 4);
    EXPECT_EQ(p->Barra().ColoreCD(), 4);
    EXPECT_EQ(p->BackColor(), 0x112233);
}

TEST_F(FlashZEL2001Test, TheEndOfTheMovieRaisesFinePlayOnceAndLeavesTheEngineLooping) {
    auto p = Caricato(5);
    // With 5 frames the last is number 4. This tick stops at frame 2, which moves the knob and
    // ends nothing; the next one reaches 4 and ends the play.
    Tick(*p, 2);
    EXPECT_EQ(fine_play, 0);
    EXPECT_EQ(p->Barra().Value(), 2);
    motore->calls.clear();
    Tick(*p, 2);  // frame 4, the last
    EXPECT_EQ(fine_play, 1);
    EXPECT_EQ(motore->calls, (Calls{"FrameNum", "FrameNum"})) << "not halted: the engine loops on";
    EXPECT_TRUE(motore->Playing());
    EXPECT_EQ(p->StatoRiproduzione(), 0);
    EXPECT_FALSE(p->Timer1().Enabled());
    EXPECT_FALSE(BarraInRiproduzione(*p));
    // Later ticks (a ready state may switch the timer on again) raise nothing more.
    Tick(*p, 0);
    motore->RaiseReadyState(4);
    // Five timer intervals of 100 pass here. The engine still stands on the last frame, so without
    // the check on the play state each tick of a running timer could raise FinePlay again.
    driver.AdvanceClock(500);
    EXPECT_EQ(fine_play, 1);
    // A new start needs the Play button: then the next end raises it again.
    p->Barra().PremutoPlay();
    EXPECT_EQ(p->StatoRiproduzione(), 1);
    Tick(*p, 4);
    EXPECT_EQ(fine_play, 2);
}

TEST_F(FlashZEL2001Test, ARoundCompletedBetweenTwoPollsEndsThePlayToo) {
    auto p = Caricato(20);
    Tick(*p, 15);
    EXPECT_EQ(fine_play, 0);
    Tick(*p, 6);  // 16, 17, 18, 19, 0, 1: the last frame came and went unseen
    EXPECT_EQ(motore->FrameNum(), 1);
    EXPECT_EQ(fine_play, 1);
    EXPECT_EQ(p->StatoRiproduzione(), 0);

    // A jump back by hand is no round: the seek, the portion, the Play button.
    struct Caso {
        const char* nome;
        std::function<void(FlashZEL2001&)> salto;
    };
    // Each jump lands below frame 15, the last one polled, and so looks like a completed round:
    // after the seek to 3 the next poll reads 4. The play goes on because each of these actions
    // makes the player forget the frame it polled before. An action added later that moves the
    // frame back needs the same.
    const Caso casi[] = {
        {"seek", [](FlashZEL2001& x) { x.Barra().UserScrollTerminato(3); }},
        {"portion", [](FlashZEL2001& x) { EXPECT_TRUE(x.EseguiPlayPorzioneDaA(2, 0)); }},
        {"Play after a pause", [this](FlashZEL2001& x) {
             x.Barra().PremutoPause();
             motore->GotoFrame(2);
             x.Barra().PremutoPlay();
         }},
        {"reload", [](FlashZEL2001& x) { EXPECT_TRUE(x.Aggiorna()); }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        fine_play = 0;
        auto q = Caricato(20);
        Tick(*q, 15);
        caso.salto(*q);
        Tick(*q, 1);
        EXPECT_EQ(fine_play, 0);
        EXPECT_EQ(q->StatoRiproduzione(), 1);
        form->RemoveChild(*q);
    }
}

TEST_F(FlashZEL2001Test, FinePlayOnTheVirtualClock) {
    auto p = Caricato(3);
    // 90 is short of the timer's interval of 100, so no poll has happened yet. The next 100 bring
    // the clock to 190 and contain one tick, which finds frame 2, the last of 3. That tick stops
    // the timer, so the following 1000 add nothing.
    driver.AdvanceClock(90);
    EXPECT_EQ(fine_play, 0);
    motore->AdvanceFrames(2);
    driver.AdvanceClock(100);
    EXPECT_EQ(fine_play, 1);
    driver.AdvanceClock(1000);
    EXPECT_EQ(fine_play, 1);
}

TEST_F(FlashZEL2001Test, TheStateTable) {
    // From a movie of 20 frames loaded playing (state 1) or held (state 2); each trigger
    // gives the state after, the timer and the engine's playing.
    struct Caso {
        const char* nome;
        bool auto_play;
        std::function<void(FlashZEL2001&)> trigger;
        std::int16_t stato;
        bool timer;
        bool motore_in_riproduzione;
        int fine_play;
    };
    // In these rows state 0 means ended or stopped, 1 playing and 2 loaded but held. FinePlay is
    // raised just by the two rows that reach an end in state 1; the same last frame polled in
    // state 2 changes nothing. The engine's own playing is a separate column because it can differ
    // from the state: after the movie's end the state is 0 while the engine loops on.
    const Caso casi[] = {
        {"load AutoPlay", true, [](FlashZEL2001&) {}, 1, true, true, 0},
        {"load held", false, [](FlashZEL2001&) {}, 2, true, false, 0},
        {"portion", false, [](FlashZEL2001& x) { EXPECT_TRUE(x.EseguiPlayPorzioneDaA(2, 10)); }, 1, true, true, 0},
        {"Play button", false, [](FlashZEL2001& x) { x.Barra().PremutoPlay(); }, 1, true, true, 0},
        {"Pause button", true, [](FlashZEL2001& x) { x.Barra().PremutoPause(); }, 0, false, false, 0},
        {"knob dragged", true, [](FlashZEL2001& x) { x.Barra().UserScroll(5); }, 1, false, true, 0},
        {"knob released playing", true, [](FlashZEL2001& x) { x.Barra().UserScrollTerminato(5); }, 1, true, true, 0},
        {"knob released held", false, [](FlashZEL2001& x) { x.Barra().UserScrollTerminato(5); }, 2, true, false, 0},
        {"end of movie playing", true, [this](FlashZEL2001& x) { Tick(x, 19); }, 0, false, true, 1},
        {"end of portion", true,
         [this](FlashZEL2001& x) {
             EXPECT_TRUE(x.EseguiPlayPorzioneDaA(0, 6));
             Tick(x, 6);
         },
         0, false, false, 1},
        {"end while held", false, [this](FlashZEL2001& x) { motore->GotoFrame(19); x.Timer1().Fire(); }, 2, true, false, 0},
        {"stop playing", true, [](FlashZEL2001& x) { x.SpegniVideo(false); }, 0, false, false, 0},
        {"stop held", false, [](FlashZEL2001& x) { x.SpegniVideo(false); }, 2, true, false, 0},
        {"ready state 4", true, [this](FlashZEL2001& x) { x.Timer1().SetEnabled(false); motore->RaiseReadyState(4); }, 1, true, true, 0},
        {"ready state 3", true, [this](FlashZEL2001&) { motore->RaiseReadyState(3); }, 1, false, true, 0},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        fine_play = 0;
        auto p = Caricato(20, caso.auto_play);
        caso.trigger(*p);
        EXPECT_EQ(p->StatoRiproduzione(), caso.stato);
        EXPECT_EQ(p->Timer1().Enabled(), caso.timer);
        EXPECT_EQ(motore->Playing(), caso.motore_in_riproduzione);
        EXPECT_EQ(fine_play, caso.fine_play);
        form->RemoveChild(*p);
    }
}

TEST_F(FlashZEL2001Test, APortionJumpsPlaysAndHaltsAtItsLastFrame) {
    auto p = Caricato(20);
    const int max = p->Barra().Max();
    // 7 is neither the old position, 0, nor the portion's start, 3, so a portion that reset the
    // knob or moved it to its start would be noticed.
    p->Barra().SetValue(7);
    ContaPompe([&] { EXPECT_TRUE(p->EseguiPlayPorzioneDaA(3, 8)); });
    Calls viste;
    for (const auto& c : motore->calls) {
        if (c == "Pump" && !viste.empty() && viste.back() == "Pump") continue;
        viste.push_back(c);
    }
    // The engine is halted and pumped before the jump, and Play comes after it, so the movie
    // starts from frame 3 and not from where it was.
    EXPECT_EQ(viste, (Calls{"Stop", "Pump", "GotoFrame 3", "Play", "Pump"}));
    EXPECT_EQ(p->Barra().Max(), max);
    EXPECT_EQ(p->Barra().Value(), 7) << "a portion leaves the bar's Max and Value";
    EXPECT_TRUE(BarraInRiproduzione(*p));
    motore->calls.clear();
    // From frame 3, four frames lead to 7, one short of the end. One more gives 8, and there the
    // engine is stopped, unlike at the movie's end.
    Tick(*p, 4);  // frame 7
    EXPECT_EQ(fine_play, 0);
    Tick(*p, 1);  // frame 8
    EXPECT_EQ(fine_play, 1);
    EXPECT_EQ(motore->calls, (Calls{"FrameNum", "FrameNum", "FrameNum", "FrameNum", "FrameNum", "FrameNum", "Stop"}));
    EXPECT_EQ(motore->calls.back(), "Stop");
    EXPECT_FALSE(motore->Playing());
    EXPECT_EQ(motore->FrameNum(), 8);
    EXPECT_FALSE(BarraInRiproduzione(*p));
}

TEST_F(FlashZEL2001Test, PortionEdgeCases) {
    struct Caso {
        const char* nome;
        std::int16_t da, a;
        int frames_avanti;  // after the jump, before the tick
        int fine_play;
        bool fermato;  // the engine halted by the player
    };
    // The tick polls the frame `da` + `frames_avanti`: 12, 19, 19, 10 and 7. Frame 19 is the last
    // of 20, and the movie's end is tested before the portion's, so the third row ends without a
    // Stop. In the fourth row frame 10 is already past the end frame 4. An end of 0 or less sets
    // no limit.
    const Caso casi[] = {
        {"no end frame: runs on", 2, 0, 10, 0, false},
        {"no end frame: movie's end, not halted", 2, 0, 17, 1, false},
        {"end at the last frame: the movie's end wins", 2, 19, 17, 1, false},
        {"end before the start: the first tick ends it", 10, 4, 0, 1, true},
        {"negative end: no portion", 2, -3, 5, 0, false},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        fine_play = 0;
        auto p = Caricato(20);
        EXPECT_TRUE(p->EseguiPlayPorzioneDaA(caso.da, caso.a));
        // Starting the portion logs a Stop itself, so the log is emptied here; a Stop found later
        // can only come from the tick.
        motore->calls.clear();
        Tick(*p, caso.frames_avanti);
        EXPECT_EQ(fine_play, caso.fine_play);
        const bool stop = std::find(motore->calls.begin(), motore->calls.end(), "Stop") != motore->calls.end();
        EXPECT_EQ(stop, caso.fermato);
        form->RemoveChild(*p);
    }
}

TEST_F(FlashZEL2001Test, APortionBeforeAnyLoadEndsAtTheFirstTick) {
    auto p = NuovoPlayer();
    // Nothing is loaded, so the length is 0 and frame 0 already counts as the movie's end. The
    // portion starts normally and the first tick ends it, without a message to the user.
    EXPECT_TRUE(p->EseguiPlayPorzioneDaA(0, 5));
    EXPECT_EQ(p->StatoRiproduzione(), 1);
    Tick(*p);
    EXPECT_EQ(fine_play, 1);
    EXPECT_EQ(p->StatoRiproduzione(), 0);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(FlashZEL2001Test, PlayButtonReloadsRewindsAndPlays) {
    TempDir dir;
    const std::string file = (dir.Path() / "film.swf").string();
    WriteText(dir.Path() / "film.swf", "FWS");
    // Pressed on the last frame of a held movie: rewound, then played.
    auto p = Caricato(6, false, file);
    motore->GotoFrame(5);
    motore->calls.clear();
    p->Barra().PremutoPlay();
    // TotalFrames comes first, to see whether the engine still holds the movie. It answers 6, so
    // nothing is loaded again. The frame is then 5, the last, and is set to 0; played from there
    // without the rewind, the first tick would end it at once.
    EXPECT_EQ(motore->calls, (Calls{"TotalFrames", "FrameNum", "FrameNum=0", "Play"}));
    EXPECT_EQ(p->StatoRiproduzione(), 1);
    EXPECT_TRUE(p->Timer1().Enabled());

    // After a stop that unloaded the movie the engine counts 0 frames: loaded again, and
    // played even without AutoPlay.
    p->SpegniVideo();
    EXPECT_EQ(motore->Movie(), "");
    motore->calls.clear();
    p->Barra().PremutoPlay();
    ASSERT_GE(motore->calls.size(), 3u);
    EXPECT_EQ((Calls{motore->calls[0], motore->calls[1]}), (Calls{"TotalFrames", "Movie=" + file}));
    EXPECT_EQ(motore->calls.back(), "Play");
    EXPECT_EQ(motore->Movie(), file);
    EXPECT_EQ(p->StatoRiproduzione(), 1);
    EXPECT_TRUE(motore->Playing());

    // A frame count that cannot be read also reloads.
    motore->refused = {"TotalFrames"};
    motore->calls.clear();
    p->Barra().PremutoPlay();
    EXPECT_NE(std::find(motore->calls.begin(), motore->calls.end(), "Movie=" + file), motore->calls.end());
    EXPECT_TRUE(user.showings.empty()) << "the reload test reports nothing";
}

TEST_F(FlashZEL2001Test, PlayButtonWithoutAFilePlaysWhatTheEngineHolds) {
    auto p = NuovoPlayer();
    p->Barra().PremutoPlay();
    // Without a file name there is nothing to load again, so TotalFrames is not asked for, unlike
    // when a file is set.
    EXPECT_EQ(motore->calls, (Calls{"FrameNum", "FrameNum=0", "Play"}));
    EXPECT_EQ(p->StatoRiproduzione(), 1);
}

TEST_F(FlashZEL2001Test, PauseHaltsAndStopsTheTimerTwiceHarmlessly) {
    auto p = Caricato();
    p->Barra().PremutoPause();
    p->Barra().PremutoPause();
    // The button halts with StopPlay, while loads, portions and SpegniVideo use Stop. The second
    // press repeats the call, and neither the state nor the timer changes.
    EXPECT_EQ(motore->calls, (Calls{"StopPlay", "StopPlay"}));
    EXPECT_EQ(p->StatoRiproduzione(), 0);
    EXPECT_FALSE(p->Timer1().Enabled());
}

TEST_F(FlashZEL2001Test, KnobReleaseShowsTheFrameAndKeepsThePlayState) {
    auto p = Caricato(20);
    p->Barra().UserScroll(9);
    EXPECT_FALSE(p->Timer1().Enabled()) << "a drag stops the timer moving the knob";
    EXPECT_TRUE(motore->calls.empty());
    p->Barra().UserScrollTerminato(9);
    // The frame is set twice: once on release, and again after the movie has been hidden and
    // halted. Play follows because the movie was playing, and the engine is made visible last,
    // when it already stands on the new frame.
    EXPECT_EQ(motore->calls,
              (Calls{"GotoFrame 9", "Visible=0", "Stop", "StopPlay", "GotoFrame 9", "Play", "Visible=1"}));
    EXPECT_TRUE(p->Timer1().Enabled());
    EXPECT_EQ(motore->FrameNum(), 9);

    // Halted: stays halted on the frame, the timer left off.
    p->Barra().PremutoPause();
    motore->calls.clear();
    p->Barra().UserScroll(4);
    p->Barra().UserScrollTerminato(4);
    // The same sequence without Play. After the pause the timer is off and the release does not
    // start it, because it restores the timer only for a movie that is playing.
    EXPECT_EQ(motore->calls, (Calls{"GotoFrame 4", "Visible=0", "Stop", "StopPlay", "GotoFrame 4", "Visible=1"}));
    EXPECT_FALSE(p->Timer1().Enabled());
    EXPECT_FALSE(motore->Playing());
    EXPECT_EQ(p->StatoRiproduzione(), 0);
}

TEST_F(FlashZEL2001Test, KnobReleasedAtTheFarRightShowsTheLastFrame) {
    struct Caso {
        int frames, valore, frame;
    };
    // The bar runs up to the number of frames while the frames end one lower, so its far right,
    // 20, must become 19. Values past the bar are cut to the last frame and negative ones to 0.
    for (const Caso c : {Caso{20, 20, 19}, Caso{20, 19, 19}, Caso{20, 500, 19}, Caso{1, 1, 0}, Caso{20, 0, 0},
                         Caso{20, -4, 0}}) {
        SCOPED_TRACE(c.valore);
        auto p = Caricato(c.frames);
        p->Barra().UserScrollTerminato(c.valore);
        EXPECT_EQ(motore->calls.front(), "GotoFrame " + std::to_string(c.frame));
        // Index 4 is the second jump, after GotoFrame, Visible=0, Stop and StopPlay; both jumps
        // must use the corrected frame.
        EXPECT_EQ(motore->calls[4], "GotoFrame " + std::to_string(c.frame));
        form->RemoveChild(*p);
    }
}

TEST_F(FlashZEL2001Test, TheSeekBarIsDrivenByClicksOnItsButtons) {
    auto p = Caricato(20);
    p->SetMostraBarraAvanzamento(true);
    EXPECT_TRUE(p->SetPictureBoxContenentePulsanti(Striscia()));
    driver.Pump();
    auto& barra = p->Barra();
    ASSERT_TRUE(barra.Visible());
    ASSERT_EQ(p->StatoRiproduzione(), 1);
    driver.Click(barra.PulsantePause());
    driver.MoveTo({600, 400});
    EXPECT_EQ(p->StatoRiproduzione(), 0);
    EXPECT_FALSE(motore->Playing());
    driver.Click(barra.PulsantePlay());
    driver.MoveTo({600, 400});
    EXPECT_EQ(p->StatoRiproduzione(), 1);
    EXPECT_TRUE(motore->Playing());
    // The timer moves the knob.
    motore->AdvanceFrames(6);
    driver.AdvanceClock(100);
    EXPECT_EQ(barra.Value(), 6);
}

TEST_F(FlashZEL2001Test, OneFrameMovieEndsAtTheFirstTickAndTheBarKeepsItsKnobAtTheStart) {
    auto p = Caricato(1);
    p->SetMostraBarraAvanzamento(true);
    // The movie's single frame, 0, is also its last, so the first tick ends the play.
    EXPECT_EQ(p->Barra().Max(), 1);
    driver.AdvanceClock(100);
    EXPECT_EQ(fine_play, 1);
    EXPECT_TRUE(user.showings.empty()) << "no failure painting a bar of Max 1";
}

TEST_F(FlashZEL2001Test, StopMatrix) {
    struct Caso {
        bool auto_play;
        bool chiudi;
        Calls attese;
        std::int16_t stato;
        bool timer;
    };
    // Stop depends on the movie playing and the empty Movie on `chiudi`, independently of each
    // other. A held movie keeps state 2 and its running timer even when it is unloaded.
    const Caso casi[] = {
        {true, true, {"Stop", "Movie="}, 0, false},
        {true, false, {"Stop"}, 0, false},
        {false, true, {"Movie="}, 2, true},
        {false, false, {}, 2, true},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(std::to_string(caso.auto_play) + std::to_string(caso.chiudi));
        auto p = Caricato(20, caso.auto_play);
        p->SpegniVideo(caso.chiudi);
        EXPECT_EQ(motore->calls, caso.attese);
        EXPECT_EQ(p->StatoRiproduzione(), caso.stato);
        EXPECT_EQ(p->Timer1().Enabled(), caso.timer);
        EXPECT_FALSE(BarraInRiproduzione(*p));
        form->RemoveChild(*p);
    }
    // Without an argument it closes.
    auto p = Caricato(20);
    p->SpegniVideo();
    EXPECT_EQ(motore->Movie(), "");
}

TEST_F(FlashZEL2001Test, LayoutWithAndWithoutTheBar) {
    auto p = NuovoPlayer(6000, 4500);
    p->SetAutoRefresh(false);
    p->SetMostraBarraAvanzamento(true);
    auto& barra = p->Barra();
    EXPECT_TRUE(barra.Visible());
    // The height is taken from the bar and reused after the resize: the bar keeps it while the
    // player shrinks from 300 to 100 pixels, and the movie gets the rest.
    const int altezza = barra.Bounds().Height();
    EXPECT_GT(altezza, 0);
    EXPECT_EQ(barra.Bounds(), (gfx::Rect{0, 300 - altezza, 400, 300}));
    EXPECT_EQ(motore->Bounds(), (gfx::Rect{0, 0, 400, 300 - altezza}));
    p->Move(0, 0, 3000, 1500);
    EXPECT_EQ(barra.Bounds(), (gfx::Rect{0, 100 - altezza, 200, 100}));
    EXPECT_EQ(motore->Bounds(), (gfx::Rect{0, 0, 200, 100 - altezza}));
    p->SetMostraBarraAvanzamento(false);
    EXPECT_FALSE(barra.Visible());
    EXPECT_EQ(motore->Bounds(), (gfx::Rect{0, 0, 200, 100}));
}

TEST_F(FlashZEL2001Test, TheStripIsHandedToTheBarOnceAndColoursReadBackExactly) {
    auto strip = std::make_shared<forms::PictureBox>();
    auto p = NuovoPlayer();
    p->SetAutoRefresh(false);
    EXPECT_TRUE(p->SetPictureBoxContenentePulsanti(strip));
    // With AutoRefresh off the strip is kept by the player and reaches the bar at the next
    // Aggiorna.
    EXPECT_EQ(p->Barra().PicturePulsanti(), nullptr);
    EXPECT_TRUE(p->SetColoreGadgetBarraAvanzamento(0x0A0B0C));
    EXPECT_TRUE(p->SetColoreSfondoBarraAvanzamento(0xFFFFFF));
    EXPECT_TRUE(p->SetColorePulsanti(0x123456));
    EXPECT_TRUE(p->Aggiorna());
    auto& barra = p->Barra();
    EXPECT_EQ(barra.PicturePulsanti(), strip.get());
    EXPECT_EQ(barra.Max(), 100);
    EXPECT_EQ(barra.Value(), 1);
    EXPECT_EQ(barra.LarghezzaCellaInPixel(), 10);
    EXPECT_EQ(barra.ColoreGadgetBarraAvanzamento(), 0x0A0B0C);
    EXPECT_EQ(barra.ColoreSfondoBarraAvanzamento(), 0xFFFFFF);
    EXPECT_EQ(barra.ColorePulsanti(), 0x123456);
    EXPECT_EQ(p->ColoreGadgetBarraAvanzamento(), 0x0A0B0C);
    // Handing over the strip sets Max to 100, as checked above. A value of 50 that survives the
    // second Aggiorna shows that the strip was not handed over again; no file is set, so no load
    // changes Max either.
    barra.SetMax(50);
    EXPECT_TRUE(p->Aggiorna());
    EXPECT_EQ(barra.Max(), 50) << "the strip is given once";
}

TEST_F(FlashZEL2001Test, AnEngineThatRefusesEveryLoadStepLeavesTheStateSetAndReportsNothing) {
    motore->frames_by_file["/film.swf"] = 20;
    // The engine knows 20 frames but refuses to tell, so the length stays 0. The state and the
    // timer are set all the same, as after a load that worked.
    motore->refused = {"Movie", "Loop", "TotalFrames", "Play"};
    auto p = NuovoPlayer();
    EXPECT_TRUE(p->SetNomeFile("/film.swf"));
    EXPECT_TRUE(user.showings.empty());
    EXPECT_EQ(p->StatoRiproduzione(), 1);
    EXPECT_TRUE(p->Timer1().Enabled());
    EXPECT_EQ(p->LunghezzaMedia(), 0);
}

TEST_F(FlashZEL2001Test, AFailingPauseIsReportedAndTheNextStepsStillRun) {
    auto p = Caricato();
    motore->refused = {"StopPlay"};
    // The answer is prepared before the press because the failure is reported during it;
    // continuing lets the handler reach the steps after StopPlay, which set the state and stop the
    // timer.
    user.Answer(kRispostaContinua);
    p->Barra().PremutoPause();
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("BarraAvanzamentoZEL_PremutoPause"), std::string::npos);
    EXPECT_EQ(p->StatoRiproduzione(), 0);
    EXPECT_FALSE(p->Timer1().Enabled());
}

TEST_F(FlashZEL2001Test, AMissingOrUnreadableFileEndsThePlayAtOnceWithoutAReport) {
    // The engine loads a file it cannot read as a movie of 0 frames.
    auto p = NuovoPlayer();
    EXPECT_TRUE(p->SetNomeFile("/non/esiste.swf"));
    EXPECT_EQ(p->LunghezzaMedia(), 0);
    driver.AdvanceClock(100);
    EXPECT_EQ(fine_play, 1);
    EXPECT_EQ(p->StatoRiproduzione(), 0);
    driver.AdvanceClock(1000);
    EXPECT_EQ(fine_play, 1);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(FlashZEL2001Test, AHostThatLetsThePlayerGoInsideFinePlayIsSafe) {
    auto p = Caricato(2);
    std::weak_ptr<FlashZEL2001> debole = p;
    // This handler replaces the fixture's, so it counts by itself. It takes the player off the
    // form and then drops the last reference, so the player is destroyed while its own timer tick
    // is still running. The tick must therefore not touch the player's members after raising
    // FinePlay unless it keeps the player alive.
    p->FinePlay = [&] {
        ++fine_play;
        form->RemoveChild(*p);
        p.reset();
    };
    motore->AdvanceFrames(1);
    driver.AdvanceClock(100);
    EXPECT_EQ(fine_play, 1);
    EXPECT_TRUE(debole.expired());
    // Lets five more intervals pass, so a timer that outlived its player would fire here.
    driver.AdvanceClock(500);
}

}  // namespace
}  // namespace vek::test
