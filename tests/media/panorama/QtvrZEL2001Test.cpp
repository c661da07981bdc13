// The panorama player against the scripted engine: the order of its calls for every
// operation, the fit, the viewing steps, the events it relays, and its closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "QtvrFixture.h"
#include "common/ErrorReporter.h"
#include "media/RegoleQtvr.h"

namespace vek::test {
namespace {

using Calls = std::vector<std::string>;

// The engine behind this fixture notes its calls as text, so a test compares one whole list and
// catches a missing, extra or misplaced call together. Clearing that list after the set-up leaves
// the calls of the operation under test alone.
class QtvrZEL2001Test : public QtvrFixture {
protected:
    QtvrZEL2001Test() : QtvrFixture(true) {}

    // The calls of a first opening of `file` in a 6000 x 4500 twip player, with the
    // scale the fit sets.
    static Calls Apertura(const std::string& file, const Calls& scale_adattamento) {
        // Status stands before the first pump and the file because an opening can end there: an
        // engine that is not ready gets none of what follows. The closing of an earlier movie also
        // falls inside this list, right after the first Switch13=0.
        Calls c = {"Switch13=0", "Status", "Pump", "File=" + file, "Pump", "FieldOfView=62", "Switch36=1"};
        // front() needs a list that is not empty, so a caller gives at least the width ratio. The
        // ratio comes a second time with the fit below, followed by the height ratio when that is
        // the larger.
        c.push_back(scale_adattamento.front());  // the width ratio, set while opening
        for (const char* s : {"Switch39=0", "Switch13=1", "Visible=1", "ZOrder=0", "Visible=1", "Switch39=1"})
            c.push_back(s);
        c.insert(c.end(), scale_adattamento.begin(), scale_adattamento.end());
        c.push_back("Switch13=0");
        return c;
    }
};

TEST_F(QtvrZEL2001Test, CreationMarksTheEngineAvailableAndHoldsTheEngineAsItsOnlyChild) {
    gQuickTimeDisponibile = false;
    auto player = std::make_shared<QtvrZEL2001>();
    EXPECT_TRUE(gQuickTimeDisponibile);
    EXPECT_EQ(player->TipoControllo(), "QtvrZEL");
    EXPECT_FALSE(player->QtvrAperto());
    ASSERT_EQ(player->Children().size(), 1u);
    EXPECT_EQ(player->Children()[0].get(), motore.get());
    EXPECT_EQ(player->ObjSky(), motore.get());
    EXPECT_EQ(motore->Name(), "SkyLight1");
    // The designed sizes: 4800 x 3600 twips, the engine at 480, 360, 3465 x 2475.
    EXPECT_EQ(player->Bounds(), (gfx::Rect{0, 0, 320, 240}));
    // Bounds are pixels at 15 twips each: 480 / 15 = 32, 360 / 15 = 24, 3465 / 15 = 231 and 2475 /
    // 15 = 165.
    EXPECT_EQ(motore->Bounds(), (gfx::Rect{32, 24, 32 + 231, 24 + 165}));
    EXPECT_TRUE(motore->calls.empty());
    // From the first resize on the engine covers the player.
    form->AddChild(player);
    player->Move(150, 300, 6000, 4500);
    EXPECT_EQ(player->Bounds(), (gfx::Rect{10, 20, 10 + 400, 20 + 300}));
    EXPECT_EQ(motore->Bounds(), (gfx::Rect{0, 0, 400, 300}));
}

TEST_F(QtvrZEL2001Test, OpeningCallsTheEngineInOrderAndFitsTheMovie) {
    auto player = NuovoPlayer();
    // 2000 x 400 pixels are 30000 x 6000 twips. The player's sides with ten twips added give 6010
    // / 30000 = 0.2003 and 4510 / 6000 = 0.7517; the height ratio is larger and remains as the
    // scale.
    motore->movie_width = 2000;
    motore->movie_height = 400;
    motore->calls.clear();
    user.SetMousePointer(forms::vbHourglass);
    ContaPompe([&] { EXPECT_TRUE(player->ApriQTVR("C:\\Dati\\Atlanti\\CorpoUmano\\ACOR01.MOV")); });
    EXPECT_EQ(motore->calls,
              Apertura("C:\\Dati\\Atlanti\\CorpoUmano\\ACOR01.MOV", {"Scale=" + Numero(6010.0f / 30000), "Scale=" + Numero(4510.0f / 6000)}));
    EXPECT_TRUE(player->QtvrAperto());
    EXPECT_NEAR(motore->Scale(), 0.7517, 5e-5);
    EXPECT_EQ(motore->Bounds(), (gfx::Rect{0, 0, 400, 300}));
    EXPECT_TRUE(motore->Visible());
    EXPECT_EQ(user.MousePointer(), forms::vbDefault);
    EXPECT_TRUE(user.showings.empty());
    EXPECT_EQ(pompe, 2);
}

TEST_F(QtvrZEL2001Test, OpeningAnOpenPlayerClosesTheFirstMovieWithOnePumpMore) {
    auto player = NuovoPlayer();
    motore->movie_width = 400;
    motore->movie_height = 300;
    ContaPompe([&] { EXPECT_TRUE(player->ApriQTVR("/a.mov")); });
    motore->calls.clear();
    pompe = 0;
    ContaPompe([&] { EXPECT_TRUE(player->ApriQTVR("/b.mov")); });
    Calls attese = Apertura("/b.mov", {"Scale=" + Numero(6010.0f / 6000), "Scale=" + Numero(4510.0f / 4500)});
    // The old movie is closed after the first Switch13=0 and before Status is asked, hence index
    // 1. Its one pump and the opening's two make the three counted below.
    attese.insert(attese.begin() + 1, {"File=", "Pump", "Close", "Release"});
    EXPECT_EQ(motore->calls, attese);
    EXPECT_EQ(pompe, 3);
    EXPECT_EQ(motore->File(), "/b.mov");
    EXPECT_TRUE(player->QtvrAperto());
}

TEST_F(QtvrZEL2001Test, AnEngineNotReadyGetsNoFileAndStaysToBeClosed) {
    auto player = NuovoPlayer();
    // With this status the opening ends at the question: no pump, no file, no change of pointer.
    // It still returns true and the player counts as open.
    motore->status = 1;
    motore->movie_width = 400;
    motore->calls.clear();
    user.SetMousePointer(forms::vbHourglass);
    ContaPompe([&] { EXPECT_TRUE(player->ApriQTVR("/a.mov")); });
    EXPECT_EQ(motore->calls, (Calls{"Switch13=0", "Status"}));
    EXPECT_TRUE(player->QtvrAperto());
    EXPECT_EQ(user.MousePointer(), forms::vbHourglass) << "the pointer is left as it was";
    EXPECT_EQ(pompe, 0);
    motore->calls.clear();
    // The open mark is what lets ChiudiQtvr run, so an engine that got no file is closed and
    // released all the same.
    ContaPompe([&] { EXPECT_TRUE(player->ChiudiQtvr()); });
    EXPECT_EQ(motore->calls, (Calls{"File=", "Pump", "Close", "Release"}));
    EXPECT_FALSE(player->QtvrAperto());
}

TEST_F(QtvrZEL2001Test, WithoutTheEngineAvailableOnlyTheFirstSwitchIsSet) {
    auto player = NuovoPlayer();
    // The constructor sets this flag to true, so clearing it before NuovoPlayer would have no
    // effect.
    gQuickTimeDisponibile = false;  // after creation
    motore->calls.clear();
    ContaPompe([&] { EXPECT_TRUE(player->ApriQTVR("/a.mov")); });
    // Switch13=0 goes out before the flag is looked at. Status is not even asked, and unlike with
    // an engine that is not ready the player stays closed.
    EXPECT_EQ(motore->calls, (Calls{"Switch13=0"}));
    EXPECT_FALSE(player->QtvrAperto());
    EXPECT_EQ(pompe, 0);
}

TEST_F(QtvrZEL2001Test, ClosingRunsOnlyWhileAMovieIsOpen) {
    auto player = NuovoPlayer();
    motore->calls.clear();
    ContaPompe([&] { EXPECT_TRUE(player->ChiudiQtvr()); });  // never opened
    EXPECT_TRUE(motore->calls.empty());
    ContaPompe([&] { EXPECT_TRUE(player->ApriQTVR("/a.mov")); });
    motore->calls.clear();
    ContaPompe([&] { EXPECT_TRUE(player->ChiudiQtvr()); });
    EXPECT_EQ(motore->calls, (Calls{"File=", "Pump", "Close", "Release"}));
    EXPECT_FALSE(player->QtvrAperto());
    EXPECT_TRUE(player->Visible()) << "hiding the player is its host's step";
    motore->calls.clear();
    ContaPompe([&] { EXPECT_TRUE(player->ChiudiQtvr()); });
    EXPECT_TRUE(motore->calls.empty());
}

TEST_F(QtvrZEL2001Test, EveryResizeFitsByTheLargerRatioAndCoversThePlayer) {
    struct Case {
        int w, h;                  // the player, twips
        int movie_w, movie_h;      // pixels
        Calls scale;               // what the fit sets
    };
    // For the 400 x 1000 movie the width gives 6010 / 6000 = 1.0017 and the height 4510 / 15000 =
    // 0.3007, so the width ratio stands and Scale is set once. For 300 x 100 in 3000 x 3000 it is
    // 3010 / 4500 = 0.669, then 3010 / 1500 = 2.007, and both calls are made.
    const Case cases[] = {
        {6000, 4500, 2000, 400, {"Scale=" + Numero(0.200333f), "Scale=" + Numero(0.751667f)}},
        {6000, 4500, 400, 300, {"Scale=" + Numero(6010.0f / 6000), "Scale=" + Numero(4510.0f / 4500)}},
        {6000, 4500, 400, 1000, {"Scale=" + Numero(6010.0f / 6000)}},  // the width ratio is larger
        {3000, 3000, 300, 100, {"Scale=" + Numero(3010.0f / 4500), "Scale=" + Numero(3010.0f / 1500)}},
        {6000, 4500, 0, 0, {}},  // nothing loaded: only the engine's place changes
    };
    auto player = NuovoPlayer(1500, 1500);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " movie " << c.movie_w << "x" << c.movie_h);
        // Several rows share the size 6000 x 4500; going back to 1500 x 1500 first makes the
        // measured Move a real change of size in each of them.
        player->Move(0, 0, 1500, 1500);
        motore->movie_width = c.movie_w;
        motore->movie_height = c.movie_h;
        ContaPompe([&] { EXPECT_TRUE(player->ApriQTVR("/a.mov")); });
        motore->calls.clear();
        player->Move(0, 0, c.w, c.h);
        EXPECT_EQ(motore->calls, c.scale);
        EXPECT_EQ(motore->Bounds(), (gfx::Rect{0, 0, c.w / 15, c.h / 15}));
    }
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(QtvrZEL2001Test, ResizeWithoutAMovieOnlyMovesTheEngine) {
    auto player = NuovoPlayer();
    motore->movie_width = 640;  // read only once a file is set
    motore->calls.clear();
    player->Move(0, 0, 3000, 1500);
    EXPECT_TRUE(motore->calls.empty());
    EXPECT_EQ(motore->Bounds(), (gfx::Rect{0, 0, 200, 100}));
}

TEST_F(QtvrZEL2001Test, AMoveTheContainerRefusesIsReportedUnderMove) {
    auto player = NuovoPlayer();
    // The report asks its question during Move, so the answer has to be waiting before the call.
    user.Answer(kRispostaContinua);
    // -15 twips would be a width of -1 pixel. After the refusal the player and its engine both
    // keep the old size, so the two cannot drift apart.
    player->Move(0, 0, -15, 1500);
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("Move"), std::string::npos);
    EXPECT_EQ(player->Bounds(), (gfx::Rect{0, 0, 400, 300}));
    EXPECT_EQ(motore->Bounds(), (gfx::Rect{0, 0, 400, 300}));
}

TEST_F(QtvrZEL2001Test, ViewingStepsChangeOneValueByTwoFromWhatTheEngineReports) {
    auto player = NuovoPlayer();
    ContaPompe([&] { EXPECT_TRUE(player->ApriQTVR("/a.mov")); });
    motore->SetPan(100);
    motore->SetTilt(-5);
    struct Case {
        std::int32_t codice;
        Calls attese;
    };
    // The rows run on one engine and build on each other, so their order counts: the field of view
    // goes 62, 60, 62, the tilt -5, -3, -5 and the pan 100, 102, 100. Zooming in narrows the field
    // of view. A code outside 0 to 5 sends the engine nothing.
    const Case cases[] = {
        {kQtvrZoomIn, {"FieldOfView=60"}}, {kQtvrZoomOut, {"FieldOfView=62"}}, {kQtvrSu, {"Tilt=-3"}},
        {kQtvrGiu, {"Tilt=-5"}},           {kQtvrSinistra, {"Pan=102"}},      {kQtvrDestra, {"Pan=100"}},
        {6, {}},                           {7, {}},                           {-1, {}},
        {INT_MIN, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codice);
        motore->calls.clear();
        player->AzioneSulQTVR(c.codice);
        EXPECT_EQ(motore->calls, c.attese);
    }
    // The step starts from the engine's value, whoever changed it.
    motore->SetFieldOfView(30);
    motore->calls.clear();
    player->AzioneSulQTVR(kQtvrZoomOut);
    EXPECT_EQ(motore->calls, (Calls{"FieldOfView=32"}));
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(QtvrZEL2001Test, FortyZoomInsAreAllPassedOnUnbounded) {
    auto player = NuovoPlayer();
    ContaPompe([&] { EXPECT_TRUE(player->ApriQTVR("/a.mov")); });
    // The opening leaves 62, and 62 - 40 x 2 = -18. The value reaches 0 at the 31st step, so a
    // lower limit in the player would show here.
    for (int i = 0; i < 40; ++i) player->AzioneSulQTVR(kQtvrZoomIn);
    EXPECT_FLOAT_EQ(motore->FieldOfView(), -18.0f);
    EXPECT_EQ(motore->calls.back(), "FieldOfView=-18");
}

TEST_F(QtvrZEL2001Test, EngineEventsReachTheHostUnchanged) {
    auto player = NuovoPlayer();
    ContaPompe([&] { EXPECT_TRUE(player->ApriQTVR("/a.mov")); });
    motore->Fire(player::PanoramaPlayer::kPointerOver, 3);
    motore->Fire(player::PanoramaPlayer::kClick, 3);
    motore->Fire(player::PanoramaPlayer::kPointerOver, player::PanoramaPlayer::kNoHotSpot);
    // All four arguments are given by hand, with a kind, a negative number and a fraction that the
    // calls above do not produce, to show that the player neither filters nor rounds.
    motore->OnQtvrEvent(99, -4, 7, -0.25f);
    EXPECT_EQ(eventi, (std::vector<Evento>{{14, 3, 0, 0.0f}, {10, 3, 0, 0.0f}, {14, 255, 0, 0.0f}, {99, -4, 7, -0.25f}}));
    // With no handler at the host nothing happens.
    player->QTVREvent = nullptr;
    motore->Fire(player::PanoramaPlayer::kClick, 1);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(QtvrZEL2001Test, DestroyingThePlayerClosesTheMovieWithoutPumping) {
    // A player that was not opened gets the same calls: destruction closes without asking whether
    // a movie is open, which ChiudiQtvr does ask.
    for (const bool aperto : {true, false}) {
        SCOPED_TRACE(aperto);
        // A player takes up the engine as it is created, so the new one has to be in place before
        // NuovoPlayer.
        motore = std::make_shared<MotoreRegistrato>();
        auto player = NuovoPlayer();
        if (aperto) {
            EXPECT_TRUE(player->ApriQTVR("/a.mov"));
        }
        motore->calls.clear();
        pompe = 0;
        ContaPompe([&] {
            // Both owners must let go inside the counted block for the destructor to run there:
            // the form first, since that call still needs *player, then the local pointer.
            form->RemoveChild(*player);
            player.reset();
        });
        // These are the calls of ChiudiQtvr less its pump, which would let waiting events run
        // while the player is being destroyed.
        EXPECT_EQ(motore->calls, (Calls{"File=", "Close", "Release"}));
        EXPECT_EQ(pompe, 0);
    }
}

TEST_F(QtvrZEL2001Test, OpeningStepsFailSilentlyShowingStepsAreReported) {
    auto player = NuovoPlayer();
    motore->movie_width = 400;
    motore->movie_height = 300;
    // While opening: the failing step is passed over, nothing is reported.
    motore->guasto = "FieldOfView";
    ContaPompe([&] { EXPECT_TRUE(player->ApriQTVR("/a.mov")); });
    EXPECT_TRUE(user.showings.empty());
    EXPECT_EQ(motore->File(), "/a.mov");
    // This is the last call of a complete opening, so the steps behind the failed one were still
    // carried out.
    EXPECT_EQ(motore->calls.back(), "Switch13=0");
    // While showing: reported under the operation's name; "Ignora l'errore" goes on.
    motore->guasto = "Switch39=1";
    motore->calls.clear();
    user.Answer(kRispostaContinua);
    ContaPompe([&] { EXPECT_TRUE(player->ApriQTVR("/b.mov")); });
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("ApriQTVR"), std::string::npos);
    // These are the calls behind the failed Switch39=1. A 400 x 300 movie gives 6010 / 6000 =
    // 1.0017, then the larger 4510 / 4500 = 1.0022, so the fit sets both before Switch13=0 ends
    // the showing.
    const Calls fine(motore->calls.end() - 3, motore->calls.end());
    EXPECT_EQ(fine, (Calls{"Scale=" + Numero(6010.0f / 6000), "Scale=" + Numero(4510.0f / 4500), "Switch13=0"}));
}

TEST_F(QtvrZEL2001Test, AMovieTheEngineCannotShowIsReportedOnceWhileShowing) {
    auto player = NuovoPlayer();
    struct Caso {
        const char* come;
        int illeggibili;           // times the engine refuses the file
        std::vector<std::int16_t> risposte;
        int segnalazioni, consegne;  // reports, and files handed over
    };
    // Each refusal costs one report, and each retry hands the file over once more. One refusal and
    // a retry give one report and two files; three refusals with two retries and a pass give three
    // of both.
    const Caso casi[] = {
        {"passed over", 1, {kRispostaContinua}, 1, 1},
        {"retried, then read", 1, {kRispostaRiprova}, 1, 2},
        {"retried while it stays unreadable", 3, {kRispostaRiprova, kRispostaRiprova, kRispostaContinua}, 3, 3},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        user.showings.clear();
        motore->calls.clear();
        motore->file_illeggibili = c.illeggibili;
        for (auto r : c.risposte) user.Answer(r);
        EXPECT_TRUE(player->ApriQTVR("/rotto.mov"));
        ASSERT_EQ(int(user.showings.size()), c.segnalazioni);
        for (const auto& s : user.showings) {
            EXPECT_NE(s.richiesta.messaggio.find("ApriQTVR"), std::string::npos) << s.richiesta.messaggio;
            EXPECT_NE(s.richiesta.messaggio.find("321"), std::string::npos) << s.richiesta.messaggio;
        }
        // The whole text is compared, so the empty File= that closes the movie of the row before
        // is not counted.
        EXPECT_EQ(std::count(motore->calls.begin(), motore->calls.end(), "File=/rotto.mov"), c.consegne);
        // The showing goes on after the report: the engine is shown and fitted.
        EXPECT_EQ(motore->calls.back(), "Switch13=0");
        EXPECT_TRUE(player->QtvrAperto());
    }
}

}  // namespace
}  // namespace vek::test
