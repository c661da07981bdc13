// The video player against the scripted engine: what creation leaves, the order of the
// engine calls in every operation, the play state, FinePlay once per end, the seek bar
// in step (Max and Value from the length and position, its Play and Pause buttons, a
// released knob seeking), the measurement, the layout, and refused or missing files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "FilmatoFixture.h"
#include "common/ColoriCD.h"
#include "common/ErrorReporter.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "media/GeometriaRiproduttore.h"
#include "support/TempDir.h"

namespace vek::test {
namespace {

using Calls = std::vector<std::string>;
namespace fs = std::filesystem;

// Drives a FilmatoZEL2001 player whose engine is scripted: each engine call is logged as a string
// in motore->calls, and the tests compare that log with the sequence they expect. Setters,
// Aggiorna and the bar's handlers push calls down to the engine; PlayFor and RaiseSignal send
// Signals back up, which move the bar and may raise FinePlay, counted in fine_play. The log,
// fine_play and user.showings build up during a test, so a test clears the log just before the
// step it measures. The plain TEST cases at the end check the layout and rounding functions
// without a player.
class FilmatoZEL2001Test : public FilmatoFixture {
protected:
    FilmatoZEL2001Test() : FilmatoFixture(true) {}

    void SetUp() override {
        // Real files, so the Play button's check finds them; the engine is scripted.
        video = (dir.Path() / "30302.AVI").string();
        // The folder's name holds ".MOV" while the file is an .avi, so this path picks engine 1
        // when opened.
        altro = (dir.Path() / "Filmati.MOV" / "clip.avi").string();
        // The folder has to exist before the next line, because an ofstream does not create
        // folders and would fail silently, leaving altro missing.
        fs::create_directories(dir.Path() / "Filmati.MOV");
        for (const auto& f : {video, altro}) std::ofstream(f) << "x";
        // Width, height and length of the scripted clip. The file on disc holds one character, so
        // these numbers are the only source for the sizes and lengths the tests expect.
        motore->clips[video] = {320, 240, 3000};
        motore->clips[altro] = {160, 120, 1000};
        player = NuovoPlayer();
    }
    // A test that provokes a report on purpose must clear user.showings before it ends, or it
    // fails here.
    void TearDown() override { EXPECT_TRUE(user.showings.empty()) << "a failure was reported"; }

    // The calls of an opening of `file` that plays (or holds) it.
    static Calls Apertura(const std::string& file, int motore_video, bool play) {
        // Engine and file name come before the open (4); then play (7) or pause (6), and only
        // after the pump is the length read, twice. "Pump" is logged only inside ContaPompe, so a
        // comparison with this list must wrap the operation in it.
        return {"Engine=" + std::to_string(motore_video),
                "FileName=" + file,
                "Command=4",
                play ? "Command=7" : "Command=6",
                "Pump",
                "Length",
                "Length",
                "Option72=True",
                "Option78=True",
                "Option76=1"};
    }
    // Opens `video` as a host does and forgets the calls so far.
    void Avvia(bool auto_play = true) {
        // Configura already opens the file, playing it or holding it according to auto_play.
        // Clearing the log afterwards lets a test's expected list start at its own first action.
        Configura(*player, video, auto_play);
        motore->calls.clear();
    }

    TempDir dir;
    std::string video;
    std::string altro;
    std::shared_ptr<FilmatoZEL2001> player;
};

TEST_F(FilmatoZEL2001Test, CreationHoldsTheEngineAndTheBarWithTheirStartingValues) {
    auto p = std::make_shared<FilmatoZEL2001>();
    EXPECT_EQ(p->TipoControllo(), "FilmatoZEL");
    ASSERT_EQ(p->Children().size(), 2u);
    EXPECT_EQ(p->Children()[0]->Name(), "BarraAvanzamentoZEL");
    // SetUp has already made one player, yet motore is the engine of p, the player made last; the
    // checks on motore below therefore concern p.
    EXPECT_EQ(p->Children()[1].get(), motore.get());
    EXPECT_EQ(motore->Name(), "FXVid1");
    EXPECT_EQ(&p->FXVid1(), motore.get());
    // The designed places: 4800 x 3600; the engine at 180, 150, 4335 x 3075; the bar at
    // 60, 3330, 4575 wide.
    EXPECT_EQ(p->Bounds(), (gfx::Rect{0, 0, 320, 240}));
    // Bounds are in pixels while the designed places are in twips, at 15 to the pixel: 180/15 =
    // 12, 150/15 = 10, 4335/15 = 289, 3075/15 = 205. The bar's own Left, Top and Width below stay
    // in twips.
    EXPECT_EQ(motore->Bounds(), gfx::Rect::FromXYWH(12, 10, 289, 205));
    EXPECT_EQ(p->Barra().Left(), 60);
    EXPECT_EQ(p->Barra().Top(), 3330);
    EXPECT_EQ(p->Barra().Width(), 4575);
    // The fields.
    EXPECT_EQ(p->StatoRiproduzione(), 0);
    EXPECT_EQ(p->LunghezzaMedia(), 0);
    EXPECT_EQ(p->LarghezzaOriginale(), 0);
    EXPECT_EQ(p->AltezzaOriginale(), 0);
    EXPECT_TRUE(p->AutoPlay());
    EXPECT_TRUE(p->AutoRefresh());
    EXPECT_TRUE(p->MostraBarraAvanzamento());
    EXPECT_EQ(p->NomeFile(), "");
    EXPECT_EQ(p->PictureBoxContenentePulsanti(), nullptr);
    EXPECT_EQ(p->BackColor(), static_cast<std::int32_t>(ColoreBluMoravent()));
    // The literal repeats the check above on purpose: if the named colour itself changed, only
    // this line would notice.
    EXPECT_EQ(p->BackColor(), 0x4E0000);
    for (std::int32_t c : {p->ColoreCD(), p->ColoreSfondoBarraAvanzamento(), p->ColoreRigaBarraAvanzamento(),
                           p->ColoreGadgetBarraAvanzamento(), p->ColorePulsanti()})
        EXPECT_EQ(c, 0);
    // The first repaint at creation lined the bar's colours up: its orange is gone.
    EXPECT_EQ(p->Barra().ColoreCD(), 0);
    EXPECT_EQ(p->Barra().Max(), 32768) << "untouched until a strip or a file comes";
    EXPECT_TRUE(motore->calls.empty()) << "no file, nothing opened";
}

TEST_F(FilmatoZEL2001Test, ColoursReadBackAsSetAndReachTheBarAtTheNextRepaint) {
    // With AutoRefresh on, each setter would repaint and hand its colour to the bar at once, and
    // the wait checked below could not be seen.
    player->SetAutoRefresh(false);
    EXPECT_TRUE(player->SetColoreSfondoBarraAvanzamento(0x102030));
    EXPECT_TRUE(player->SetColoreRigaBarraAvanzamento(0x405060));
    EXPECT_TRUE(player->SetColoreGadgetBarraAvanzamento(0x708090));
    EXPECT_TRUE(player->SetColorePulsanti(0xA0B0C0));
    EXPECT_TRUE(player->SetBackColor(0x010203));
    EXPECT_TRUE(player->SetColoreCD(0xFFFFFF));
    EXPECT_EQ(player->ColoreSfondoBarraAvanzamento(), 0x102030);
    EXPECT_EQ(player->ColoreRigaBarraAvanzamento(), 0x405060);
    EXPECT_EQ(player->ColoreGadgetBarraAvanzamento(), 0x708090);
    EXPECT_EQ(player->ColorePulsanti(), 0xA0B0C0);
    EXPECT_EQ(player->BackColor(), 0x010203);
    EXPECT_EQ(player->ColoreCD(), 0xFFFFFF);
    // ColoreCD goes to the bar at once, the others wait for the repaint.
    EXPECT_EQ(player->Barra().ColoreCD(), 0xFFFFFF);
    EXPECT_EQ(player->Barra().ColoreSfondoBarraAvanzamento(), 0);
    EXPECT_EQ(player->Barra().ColorePulsanti(), 0);
    // The qualified call reaches the base class's colour, which the player's own BackColor hides.
    // It has already changed in converted form, before any repaint.
    EXPECT_EQ(player->forms::Control::BackColor(), ColoreControllo(0x010203));
    EXPECT_TRUE(player->Aggiorna());
    EXPECT_EQ(player->Barra().ColoreSfondoBarraAvanzamento(), 0x102030);
    EXPECT_EQ(player->Barra().ColoreRigaBarraAvanzamento(), 0x405060);
    EXPECT_EQ(player->Barra().ColoreGadgetBarraAvanzamento(), 0x708090);
    EXPECT_EQ(player->Barra().ColorePulsanti(), 0xA0B0C0);
}

TEST_F(FilmatoZEL2001Test, TheStripGoesToTheBarOnceWithMax100AndValue1) {
    EXPECT_TRUE(player->SetPictureBoxContenentePulsanti(striscia));
    auto& barra = player->Barra();
    EXPECT_EQ(barra.PicturePulsanti(), striscia.get());
    EXPECT_EQ(barra.LarghezzaCellaInPixel(), 10);
    EXPECT_EQ(barra.AltezzaCellaInPixel(), 10);
    EXPECT_EQ(barra.Max(), 100);
    EXPECT_EQ(barra.Value(), 1);
    // A later strip is kept but the bar keeps its first one.
    barra.SetMax(500);
    auto altra = StrisciaPulsanti();
    EXPECT_TRUE(player->SetPictureBoxContenentePulsanti(altra));
    // The player answers with the newest strip while the bar goes on drawing the first, so the two
    // may differ from here on.
    EXPECT_EQ(player->PictureBoxContenentePulsanti(), altra);
    EXPECT_EQ(barra.PicturePulsanti(), striscia.get());
    EXPECT_EQ(barra.Max(), 500);
    EXPECT_TRUE(motore->calls.empty());
}

TEST_F(FilmatoZEL2001Test, RefreshOpensAndPlaysAndFillsTheBar) {
    player->SetAutoRefresh(false);
    EXPECT_TRUE(player->SetPictureBoxContenentePulsanti(striscia));
    EXPECT_TRUE(player->SetNomeFile(video));
    EXPECT_TRUE(motore->calls.empty()) << "AutoRefresh off: stored only";
    ContaPompe([&] { EXPECT_TRUE(player->Aggiorna()); });
    EXPECT_EQ(motore->calls, Apertura(video, 0, true));
    EXPECT_EQ(player->StatoRiproduzione(), 1);
    EXPECT_EQ(player->LunghezzaMedia(), 3000);
    EXPECT_EQ(player->Barra().Max(), 3000);
    EXPECT_EQ(player->Barra().Value(), 1);
    EXPECT_TRUE(BarraInPlay(*player));
    EXPECT_TRUE(motore->Playing());
    EXPECT_EQ(fine_play, 0);
}

TEST_F(FilmatoZEL2001Test, WithoutAutoPlayTheFileOpensHeldAtItsStartAndPlayStartsIt) {
    player->SetAutoRefresh(false);
    player->SetAutoPlay(false);
    EXPECT_TRUE(player->SetNomeFile(video));
    ContaPompe([&] { EXPECT_TRUE(player->Aggiorna()); });
    EXPECT_EQ(motore->calls, Apertura(video, 0, false));
    // State 2 means opened but held at the start. It is distinct from 0, which is what a pause, a
    // stop, the end and a failed opening leave.
    EXPECT_EQ(player->StatoRiproduzione(), 2);
    EXPECT_TRUE(BarraFerma(*player));
    EXPECT_FALSE(motore->Playing());
    motore->calls.clear();
    player->Barra().PremutoPlay();
    // Play reads Length to see whether the file is still the one open, then Position to see
    // whether it stands at the end. Here the length is still 3000 and the position 0, so neither a
    // reopening nor a go to start comes before the play.
    EXPECT_EQ(motore->calls, (Calls{"Length", "Position", "Command=7"}));
    EXPECT_EQ(player->StatoRiproduzione(), 1);
    EXPECT_TRUE(motore->Playing());
}

TEST_F(FilmatoZEL2001Test, ARefreshWhilePlayingPausesFirstAndStartsAgain) {
    Avvia();
    motore->PlayFor(1200);
    // PlayFor logs a Position read for its Signals, and these must not precede the refresh's own
    // calls.
    motore->calls.clear();
    ContaPompe([&] { EXPECT_TRUE(player->Aggiorna()); });
    // Because the state is 1, the refresh sends a pause and pumps before the usual opening. From
    // any other state the list would begin with Engine, as in the tests above.
    Calls attese = {"Command=6", "Pump"};
    for (const auto& c : Apertura(video, 0, true)) attese.push_back(c);
    EXPECT_EQ(motore->calls, attese);
    EXPECT_EQ(player->Barra().Value(), 1);
    EXPECT_EQ(player->StatoRiproduzione(), 1);
}

TEST_F(FilmatoZEL2001Test, TheEngineFollowsMovAnywhereInTheNameWhateverItsCase) {
    struct Caso {
        std::string file;
        int motore;
    };
    const std::string dir_mov = (dir.Path() / "Filmati.MOV").string();
    // The dot is part of what is looked for: "movie.avi" contains "mov" but not ".mov", so it
    // stays on engine 0.
    const Caso casi[] = {
        {video, 0},
        {(dir.Path() / "clip.mov").string(), 1},
        {(dir.Path() / "CLIP.Mov").string(), 1},
        {altro, 1},  // ".MOV" in a folder's name
        {(dir.Path() / "movie.avi").string(), 0},
    };
    for (const auto& caso : casi) {
        // Gives each path a clip of length 500, replacing the entries SetUp made for video and
        // altro, so that one expected length fits the whole table.
        motore->clips[caso.file] = {64, 48, 500};
        motore->calls.clear();
        EXPECT_TRUE(player->SetNomeFile(caso.file));  // AutoRefresh on: opens at once
        ASSERT_FALSE(motore->calls.empty()) << caso.file;
        // The engine is asked directly rather than through the log, since from the second case on
        // the log begins with the pause of the clip still playing.
        EXPECT_EQ(motore->Engine(), caso.motore) << caso.file;
        EXPECT_EQ(player->LunghezzaMedia(), 500) << caso.file;
    }
}

TEST_F(FilmatoZEL2001Test, EverySetterThatRefreshesRestartsTheVideoOnlyWhileAutoRefreshIsOn) {
    // Even a colour change, or setting the same file name again, opens the video anew from its
    // start. The table is run twice: first with AutoRefresh on, then with it off.
    const std::vector<std::pair<std::string, std::function<void()>>> setters = {
        {"BackColor", [&] { EXPECT_TRUE(player->SetBackColor(0x123456)); }},
        {"ColoreSfondoBarraAvanzamento", [&] { EXPECT_TRUE(player->SetColoreSfondoBarraAvanzamento(1)); }},
        {"ColoreRigaBarraAvanzamento", [&] { EXPECT_TRUE(player->SetColoreRigaBarraAvanzamento(2)); }},
        {"ColoreGadgetBarraAvanzamento", [&] { EXPECT_TRUE(player->SetColoreGadgetBarraAvanzamento(3)); }},
        {"ColorePulsanti", [&] { EXPECT_TRUE(player->SetColorePulsanti(4)); }},
        {"ColoreCD", [&] { EXPECT_TRUE(player->SetColoreCD(5)); }},
        {"PictureBoxContenentePulsanti", [&] { EXPECT_TRUE(player->SetPictureBoxContenentePulsanti(striscia)); }},
        {"NomeFile", [&] { EXPECT_TRUE(player->SetNomeFile(video)); }},
    };
    Avvia();
    for (const auto& [nome, set] : setters) {
        // Leaves the clip at 700 of 3000: still playing, so the setter has to pause it, and away
        // from 0, so a Position of 0 afterwards proves a restart.
        motore->PlayFor(700);
        motore->calls.clear();
        set();
        EXPECT_EQ(std::count(motore->calls.begin(), motore->calls.end(), "Command=4"), 1) << nome;
        EXPECT_EQ(motore->calls.front(), "Command=6") << nome << ": a playing video pauses first";
        EXPECT_EQ(motore->Position(), 0) << nome;
    }
    // Stored only: AutoPlay and MostraBarraAvanzamento, and everything while AutoRefresh is off.
    motore->calls.clear();
    // AutoRefresh is still on for this line and the next, which shows that these two setters open
    // nothing even then.
    player->SetAutoPlay(true);
    player->SetMostraBarraAvanzamento(true);
    player->SetAutoRefresh(false);
    for (const auto& [nome, set] : setters) set();
    EXPECT_TRUE(motore->calls.empty());
}

TEST_F(FilmatoZEL2001Test, TheBarFollowsThePositionAndTheEndRaisesFinePlayOnce) {
    Avvia();
    // The last Signal within 250 falls at 200, so the bar stops there and not at 250. The four
    // Position reads below fit two Signals, at 100 and 200, with two reads each.
    motore->PlayFor(250);
    EXPECT_EQ(player->Barra().Value(), 200) << "at the last Signal";
    EXPECT_EQ(motore->calls, (Calls{"Position", "Position", "Position", "Position"}));
    // Asks for more than the 2750 left; the clip stops at its length, so the bar ends on 3000 and
    // not on 5250.
    motore->PlayFor(5000);
    EXPECT_EQ(player->Barra().Value(), 3000);
    EXPECT_EQ(fine_play, 1);
    EXPECT_EQ(player->StatoRiproduzione(), 0);
    EXPECT_TRUE(BarraFerma(*player));
    // A Signal again at the end (the engine may repeat it) raises nothing more.
    motore->RaiseSignal();
    EXPECT_EQ(fine_play, 1);
}

TEST_F(FilmatoZEL2001Test, PlayAtTheEndGoesBackToTheStartAndTheNextEndRaisesFinePlayAgain) {
    Avvia();
    motore->PlayFor(3000);
    ASSERT_EQ(fine_play, 1);
    motore->calls.clear();
    ContaPompe([&] { player->Barra().PremutoPlay(); });
    // The length still matches, so nothing is opened again; the position equals the length, so
    // Command=13 goes back to the start. The pump stands between that and the play command.
    EXPECT_EQ(motore->calls, (Calls{"Length", "Position", "Command=13", "Pump", "Command=7"}));
    EXPECT_EQ(player->StatoRiproduzione(), 1);
    EXPECT_EQ(motore->Position(), 0);
    // A second FinePlay is possible because Play set the state to 1 again; without that, reaching
    // the end would raise nothing.
    motore->PlayFor(3000);
    EXPECT_EQ(fine_play, 2);
}

TEST_F(FilmatoZEL2001Test, PauseStopsAndAPausedVideoDraggedToItsEndRaisesNoFinePlay) {
    Avvia();
    motore->PlayFor(500);
    motore->calls.clear();
    player->Barra().PremutoPause();
    EXPECT_EQ(motore->calls, (Calls{"Command=6"}));
    // A pause gives 0, not 2, so the state alone does not tell a paused video from a stopped or
    // finished one.
    EXPECT_EQ(player->StatoRiproduzione(), 0);
    motore->calls.clear();
    player->Barra().UserScrollTerminato(3000);
    EXPECT_EQ(motore->calls, (Calls{"SeekTarget=3000", "Command=14"}));
    // The position now equals the length, as at a real end, but the state is 0. The bar still
    // follows the Signal; FinePlay is held back because no play was running.
    motore->RaiseSignal();
    EXPECT_EQ(player->Barra().Value(), 3000);
    EXPECT_EQ(fine_play, 0);
}

TEST_F(FilmatoZEL2001Test, ASeekKeepsAPausedOrHeldVideoWhereItIsAndResumesAPlayingOne) {
    struct Caso {
        const char* nome;
        bool auto_play;
        bool pausa;
        Calls attese;
        bool in_riproduzione;
    };
    // Only state 1 adds Command=7 after the seek. Paused (0) and held (2) send the target and the
    // seek alone, so the picture moves without starting.
    const Caso casi[] = {
        {"playing", true, false, {"SeekTarget=1500", "Command=14", "Command=7"}, true},
        {"paused", true, true, {"SeekTarget=1500", "Command=14"}, false},
        {"held at the start", false, false, {"SeekTarget=1500", "Command=14"}, false},
    };
    for (const auto& caso : casi) {
        // One player serves the three cases; opening the file again puts it back to playing or
        // held before each of them.
        Avvia(caso.auto_play);
        if (caso.pausa) player->Barra().PremutoPause();
        motore->calls.clear();
        player->Barra().UserScrollTerminato(1500);
        EXPECT_EQ(motore->calls, caso.attese) << caso.nome;
        EXPECT_EQ(motore->Position(), 1500) << caso.nome;
        EXPECT_EQ(motore->Playing(), caso.in_riproduzione) << caso.nome;
    }
}

TEST_F(FilmatoZEL2001Test, TheUserDraggingTheKnobSeeksOnlyWhenTheMouseIsLetGo) {
    Avvia();
    auto& barra = player->Barra();
    // A long range with the value at its start puts the knob at the left, leaving it room for the
    // 120 pixel drag.
    barra.SetMax(3000);
    barra.SetValue(1);
    // Lets the pending work finish before the knob's place is read from the screen and before the
    // log is cleared.
    driver.Pump();
    motore->calls.clear();
    const gfx::Rect knob = barra.ShpGadgetScroll().ScreenRect();
    const gfx::Point da{(knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2};
    driver.Press(da);
    driver.MoveTo({da.x + 60, da.y});
    driver.MoveTo({da.x + 120, da.y});
    EXPECT_TRUE(std::none_of(motore->calls.begin(), motore->calls.end(),
                             [](const std::string& c) { return c.rfind("SeekTarget", 0) == 0; }))
        << "UserScroll is not handled";
    driver.Release({da.x + 120, da.y});
    // The three calls are indexed below, so a shorter log has to stop the test here. More calls
    // may follow them, hence no comparison of the whole list.
    ASSERT_GE(motore->calls.size(), 3u);
    // The target is compared with the bar's own value, so the test does not depend on how many
    // units a pixel is worth. The check against 100 further down rules out a knob that hardly
    // moved from 1.
    EXPECT_EQ(motore->calls[0], "SeekTarget=" + std::to_string(barra.Value()));
    EXPECT_EQ(motore->calls[1], "Command=14");
    EXPECT_EQ(motore->calls[2], "Command=7");
    EXPECT_GT(barra.Value(), 100);
    EXPECT_EQ(motore->Position(), barra.Value());
}

TEST_F(FilmatoZEL2001Test, SpegniVideoClosesAndALaterPlayOpensTheFileAgainEvenWithoutAutoPlay) {
    Avvia(false);
    player->Barra().PremutoPlay();
    motore->PlayFor(1000);
    motore->calls.clear();
    ContaPompe([&] { EXPECT_TRUE(player->SpegniVideo()); });
    // Stop (11) comes first, then a pump, and only then the close (1).
    EXPECT_EQ(motore->calls, (Calls{"Command=11", "Pump", "Command=1"}));
    EXPECT_EQ(player->StatoRiproduzione(), 0);
    EXPECT_TRUE(BarraFerma(*player));
    EXPECT_EQ(player->Barra().Value(), 1000) << "the bar keeps its place";
    EXPECT_EQ(player->Barra().Max(), 3000);
    // The player keeps 3000 although its engine is closed. This remembered length is what the next
    // Play compares with the engine's, so clearing it here would upset the decision to reopen.
    EXPECT_EQ(player->LunghezzaMedia(), 3000);
    EXPECT_EQ(player->NomeFile(), video);
    EXPECT_FALSE(motore->IsOpen());
    // Play: the length no longer matches, so the file opens again (held, as AutoPlay
    // says), then plays.
    motore->calls.clear();
    ContaPompe([&] { player->Barra().PremutoPlay(); });
    // One Length read finds the mismatch, and the opening then holds the video with Command=6
    // since AutoPlay is off. Command=7 comes last, from the Play button itself, after its usual
    // look at the position.
    Calls attese = {"Length"};
    for (const auto& c : Apertura(video, 0, false)) attese.push_back(c);
    for (const char* c : {"Position", "Command=7"}) attese.push_back(c);
    EXPECT_EQ(motore->calls, attese);
    EXPECT_EQ(player->StatoRiproduzione(), 1);
    EXPECT_TRUE(motore->Playing());
}

TEST_F(FilmatoZEL2001Test, SpegniVideoWithoutClosingStopsAndKeepsTheFile) {
    Avvia();
    motore->PlayFor(400);
    motore->calls.clear();
    // The argument false leaves out Command=1, so the file stays open and its length still matches
    // when Play is pressed.
    ContaPompe([&] { EXPECT_TRUE(player->SpegniVideo(false)); });
    EXPECT_EQ(motore->calls, (Calls{"Command=11", "Pump"}));
    EXPECT_EQ(player->StatoRiproduzione(), 0);
    EXPECT_TRUE(motore->IsOpen());
    motore->calls.clear();
    player->Barra().PremutoPlay();
    EXPECT_EQ(motore->calls, (Calls{"Length", "Position", "Command=7"})) << "nothing to open again";
}

TEST_F(FilmatoZEL2001Test, PlayFindsAFileGoneFromTheDiscAndDoesNotReopenIt) {
    Avvia();
    EXPECT_TRUE(player->SpegniVideo());
    fs::remove(video);
    motore->calls.clear();
    player->Barra().PremutoPlay();
    // The file check comes before the length check: with the file gone, Length is not even read
    // and no open command is sent.
    EXPECT_EQ(motore->calls, (Calls{"Position", "Command=7"}));
    EXPECT_EQ(player->StatoRiproduzione(), 1);
}

TEST_F(FilmatoZEL2001Test, AFailingLengthReadOnPlayOpensTheFileAgainWithoutAReport) {
    Avvia();
    EXPECT_TRUE(player->SpegniVideo());
    motore->refused = {"Length"};
    motore->calls.clear();
    // Two answers for three failing reads: the one Play makes to check the file counts as a
    // mismatch and is silent, while the two made during the reopening are each reported.
    user.Answer(kRispostaContinua);
    user.Answer(kRispostaContinua);
    player->Barra().PremutoPlay();
    // The reopening's own length reads fail too: each is reported.
    EXPECT_EQ(motore->calls.front(), "Length");
    EXPECT_EQ(motore->calls[1], "Engine=0");
    EXPECT_TRUE(motore->IsOpen());
    EXPECT_EQ(user.showings.size(), 2u);
    user.showings.clear();
}

TEST_F(FilmatoZEL2001Test, WithNoFilePlaySendsOnlyTheGoToStartAndPlay) {
    ContaPompe([&] { EXPECT_TRUE(player->Aggiorna()); });
    EXPECT_TRUE(motore->calls.empty());
    EXPECT_EQ(pompe, 0);
    player->Barra().PremutoPlay();
    // With no name there is no file to check, so Length is not read. The position and the stored
    // length are both 0, which counts as standing at the end, hence the go to start before the
    // play.
    EXPECT_EQ(motore->calls, (Calls{"Position", "Command=13", "Command=7"}));
    EXPECT_EQ(player->StatoRiproduzione(), 1);
}

TEST_F(FilmatoZEL2001Test, MeasuringOpensAtTheOwnSizeAndPutsEverythingBack) {
    player->Move(0, 0, 6000, 4800);
    const gfx::Rect prima = motore->Bounds();
    motore->calls.clear();
    ContaPompe([&] { EXPECT_TRUE(player->CalcolaDimensioniOriginaliMedia(video)); });
    const std::int32_t w = player->LarghezzaOriginale();
    const std::int32_t h = player->AltezzaOriginale();
    // The engine is hidden and set to size mode 1 before the file opens, and is closed before mode
    // 2 and visibility come back, so the clip is not seen at its own size. No Engine and no play
    // command are sent.
    EXPECT_EQ(motore->calls, (Calls{"Visible=0", "SizeMode=1", "FileName=" + video, "Command=4", "Pump",
                                    "Command=1", "SizeMode=2", "Visible=1"}));
    const int barra = player->Barra().Height();
    EXPECT_EQ(barra, 16 * 15) << "the bar takes the Play button's height";
    EXPECT_EQ(w, 320 * 15);
    // 240 x 15 = 3600 twips of video plus 240 of bar make 3840, which iHeight below gives as 3840
    // / 15 = 256 pixels.
    EXPECT_EQ(h, 240 * 15 + barra);
    EXPECT_EQ(player->iWidth(), 320);
    EXPECT_EQ(player->iHeight(), 256);
    EXPECT_EQ(motore->Bounds(), prima);
    EXPECT_TRUE(motore->Visible());
    EXPECT_FALSE(motore->IsOpen());
    EXPECT_EQ(player->StatoRiproduzione(), 0);
    // With the bar hidden the video's height alone.
    player->SetMostraBarraAvanzamento(false);
    EXPECT_TRUE(player->CalcolaDimensioniOriginaliMedia(altro));
    EXPECT_EQ(player->iWidth(), 160);
    EXPECT_EQ(player->iHeight(), 120);
    // The path of altro holds ".MOV" and would choose engine 1 if it were opened as the player's
    // file; here it stays at 0.
    EXPECT_EQ(motore->Engine(), 0) << "measuring does not choose the engine";
}

TEST_F(FilmatoZEL2001Test, LayoutPutsTheBarUnderThePictureOrGivesThePictureEverything) {
    struct Caso {
        int w, h;
        bool barra;
        gfx::Rect video;  // pixels
    };
    // Width and height are twips, the expected rectangle pixels: 6000 x 4800 is 400 x 320, less
    // the bar's 240 twips, or 16 pixels, when it is shown.
    const Caso casi[] = {
        {6000, 4800, true, {0, 0, 400, 320 - 16}},
        {6000, 4800, false, {0, 0, 400, 320}},
        {4800, 3600, true, {0, 0, 320, 240 - 16}},
        {3000, 150, true, {0, 0, 200, 0}},  // lower than the bar: the picture gets no height
    };
    for (const auto& caso : casi) {
        player->SetAutoRefresh(false);  // the bar's setter lays out whatever AutoRefresh says
        player->SetMostraBarraAvanzamento(caso.barra);
        player->Move(0, 0, caso.w, caso.h);
        EXPECT_EQ(motore->Bounds(), caso.video) << caso.w << "x" << caso.h << " " << caso.barra;
        EXPECT_EQ(player->Barra().Visible(), caso.barra);
        if (caso.barra) {
            EXPECT_EQ(player->Barra().Left(), 0);
            EXPECT_EQ(player->Barra().Width(), caso.w);
            // The bar is aligned to the bottom edge even when it does not fit: at a height of 150
            // its Top is 150 - 240 = -90.
            EXPECT_EQ(player->Barra().Top(), caso.h - player->Barra().Height());
        }
    }
    EXPECT_TRUE(std::none_of(motore->calls.begin(), motore->calls.end(),
                             [](const std::string& c) { return c.rfind("Command", 0) == 0; }))
        << "laying out opens nothing";
}

TEST_F(FilmatoZEL2001Test, NothingOfTheFormShowsThroughThePlayerWhateverIsRepainted) {
    constexpr gfx::Color kRosso = gfx::Rgb(255, 0, 0);
    struct Caso {
        bool barra;
        bool motore_visibile;
        bool rinfresca_form;  // else the player is refreshed
    };
    const Caso casi[] = {{true, true, true}, {true, false, true}, {false, true, false}, {false, false, false},
                         {true, false, false}, {false, true, true}};
    // A red form makes any spot the player leaves unpainted show up as a red pixel inside its
    // bounds.
    form->SetBackColor(kRosso);
    for (const Caso& caso : casi) {
        SCOPED_TRACE(std::to_string(caso.barra) + std::to_string(caso.motore_visibile) +
                     std::to_string(caso.rinfresca_form));
        player->SetAutoRefresh(false);
        player->SetMostraBarraAvanzamento(caso.barra);
        // With the engine hidden nothing else covers its area, so the player has to paint that
        // part itself.
        motore->SetVisible(caso.motore_visibile);
        if (caso.rinfresca_form) form->Refresh();
        else player->Refresh();
        driver.Pump();
        const gfx::Rect r = player->Bounds();
        int rossi = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) rossi += (driver.PixelAt(x, y) & 0xFFFFFF) == kRosso;
        EXPECT_EQ(rossi, 0);
        // The right edge is exclusive, so this is the first pixel outside the player. Finding red
        // there proves the form was painted, without which a count of 0 would mean nothing.
        EXPECT_EQ(driver.PixelAt(r.right, r.top) & 0xFFFFFF, kRosso) << "the form beside it";
    }
}

TEST_F(FilmatoZEL2001Test, MoveAndVisibleAreTheContainersAndIWidthRoundsHalvesToEven) {
    player->Move(150, 300, 4500, 3000);
    // Move takes twips and Bounds gives pixels: 150/15 = 10, 300/15 = 20, 4500/15 = 300, 3000/15 =
    // 200.
    EXPECT_EQ(player->Bounds(), gfx::Rect::FromXYWH(10, 20, 300, 200));
    player->SetVisible(false);
    EXPECT_FALSE(player->Visible());
    player->SetVisible(true);
    EXPECT_TRUE(player->Visible());
    EXPECT_NE(player->hWnd(), 0);
}

TEST(GeometriaRiproduttoreTest, PixelsFromTwipsRoundHalvesToEven) {
    struct Caso {
        std::int32_t twips;
        int tpp;
        std::int32_t pixel;
    };
    // At 15 twips to the pixel an exact half cannot occur (7/15 goes down, 8/15 up), so the cases
    // with 2 test the ties: 1.5 gives 2, 2.5 gives 2, 3.5 gives 4. A tpp of 0 gives 0 instead of
    // dividing.
    const Caso casi[] = {{4800, 15, 320}, {7, 15, 0}, {8, 15, 1}, {15 * 2 + 7, 15, 2}, {15 * 2 + 8, 15, 3},
                         {3, 2, 2},       {5, 2, 2},  {7, 2, 4},  {0, 15, 0},         {100, 0, 0}};
    for (const auto& c : casi) EXPECT_EQ(PixelDaTwips(c.twips, c.tpp), c.pixel) << c.twips << "/" << c.tpp;
}

TEST(GeometriaRiproduttoreTest, TheEngineIsQuickTimeWhereverMovStands) {
    // The test is for ".mov" anywhere, not for an extension: "a.MOVE" and a folder "x.Mov" match,
    // while "mov" without its dot and an empty name do not.
    const std::pair<const char*, int> casi[] = {
        {"C:\\Dati\\Media\\Filmati\\30302.AVI", 0}, {"a.mov", 1},   {"A.MOV", 1}, {"/x.Mov/y.avi", 1},
        {"/x/movie.avi", 0},                        {"/x/a.MOVE", 1}, {"", 0},      {"mov", 0},
    };
    for (const auto& [file, atteso] : casi) EXPECT_EQ(MotoreVideoPerFile(file), atteso) << file;
}

TEST(GeometriaRiproduttoreTest, LayoutArithmetic) {
    const auto con = DisponiRiproduttore(6000, 4800, 240, true);
    EXPECT_TRUE(con.barra_visibile);
    // The bar takes the lowest 240 twips, so its top, 4800 - 240 = 4560, is also the height left
    // to the picture.
    EXPECT_EQ(con.barra, (RettangoloTwips{0, 4560, 6000, 240}));
    EXPECT_EQ(con.media, (RettangoloTwips{0, 0, 6000, 4560}));
    const auto senza = DisponiRiproduttore(6000, 4800, 240, false);
    EXPECT_FALSE(senza.barra_visibile);
    EXPECT_EQ(senza.media, (RettangoloTwips{0, 0, 6000, 4800}));
    // 100 - 240 would be negative; the height is held at 0 and the width stays as given.
    EXPECT_EQ(DisponiRiproduttore(100, 100, 240, true).media, (RettangoloTwips{0, 0, 100, 0}));
}

// ---- Files that do not open ----------------------------------------------------------

TEST_F(FilmatoZEL2001Test, AFileThatDoesNotOpenIsReportedOnceAndNotShownAsPlaying) {
    const std::string mancante = (dir.Path() / "manca.avi").string();
    motore->open_error = 53;
    user.Answer(kRispostaContinua);
    // While AutoRefresh is off the name is only stored, which leaves Aggiorna as the one attempt
    // to open and so the one report.
    player->SetAutoRefresh(false);
    EXPECT_TRUE(player->SetNomeFile(mancante));
    player->SetAutoRefresh(true);
    EXPECT_TRUE(player->Aggiorna());
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("EseguiPlayDaInizio"), std::string::npos);
    EXPECT_EQ(player->StatoRiproduzione(), 0);
    EXPECT_TRUE(BarraFerma(*player));
    EXPECT_EQ(player->LunghezzaMedia(), 0);
    // The failed opening takes the bar's Max down to 0 along with the length.
    EXPECT_EQ(player->Barra().Max(), 0);
    EXPECT_FALSE(motore->Playing());
    EXPECT_EQ(std::count(motore->calls.begin(), motore->calls.end(), "Command=7"), 0);
    EXPECT_EQ(fine_play, 0);
    user.showings.clear();
}

TEST_F(FilmatoZEL2001Test, ASignalWhileTheNextFileOpensAfterAFailedOneRaisesNoFinePlay) {
    user.Answer(kRispostaContinua);
    EXPECT_TRUE(player->SetNomeFile((dir.Path() / "manca.avi").string()));
    // This leftover 0 is what the test needs: a new video at position 0 then looks as if it stood
    // at its end until its own length has been read.
    ASSERT_EQ(player->LunghezzaMedia(), 0);
    user.showings.clear();
    // The engine signals at the new video's first position while the opening pumps.
    forms::Application::Get().Post([this] { motore->RaiseSignal(); });
    EXPECT_TRUE(player->SetNomeFile(video));
    // Proves that the posted Signal did arrive during the opening; otherwise a fine_play of 0
    // would show nothing.
    EXPECT_EQ(motore->signals, 1);
    EXPECT_EQ(fine_play, 0);
    EXPECT_EQ(player->StatoRiproduzione(), 1);
    // The real end must still count, so holding back the early Signal has not used up this play's
    // FinePlay.
    motore->PlayFor(3000);
    EXPECT_EQ(fine_play, 1);
}

}  // namespace
}  // namespace vek::test
