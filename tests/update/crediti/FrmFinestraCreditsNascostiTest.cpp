// The hidden credits on the sample edition with the virtual clock: the phrases and their
// turns of animation, where the letters start, how long a phrase lasts, the bounce, the
// backgrounds, and closing on a mouse button or a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/ColoriCD.h"
#include "shell/principale/PrincipaleFixture.h"
#include "startup/StartupGlobals.h"
#include "update/FrmFinestraCreditsNascosti.h"

namespace vek {
namespace {

// Opens the credits on a chosen disc and drives them by moving the virtual clock one timer
// interval at a time. The tests then read the letters, the phrase index and the three surfaces, or
// look at the pixels. Whole phrases take hundreds of ticks, so a test that needs many of them
// moves the letters close to their end by hand and lets the last ticks run normally. Phrases of
// even index go in and out, those of odd index bounce.
class CreditsTest : public test::PrincipaleFixture {
protected:
    // Disc 9 has the background pictures; disc 1 is used for the fallback.
    FrmFinestraCreditsNascosti& Apri(int disco = 9) {
        Avvia(disco);
        FrmFinestraCreditsNascosti& crediti = FrmFinestraCreditsNascosti::Instance();
        crediti.Show();
        driver->Pump();
        return crediti;
    }
    void Tick(int n = 1) {
        // 100 ms is the interval of Timer1, so each step gives one frame. Stepping singly lets the
        // callers look between frames.
        for (int i = 0; i < n; ++i) driver->AdvanceClock(100);
    }
    // Ticks until the phrase changes; the number of ticks it took.
    int FinoAllaFraseSuccessiva(FrmFinestraCreditsNascosti& c) {
        const int frase = c.IndiceFrase();
        int n = 0;
        // The limit ends the loop if the phrase never changes. A caller that depends on the change
        // has to check that the result is below 2000.
        while (c.IndiceFrase() == frase && n < 2000) {
            Tick();
            ++n;
        }
        return n;
    }
    // Moves the phrase on to its last few ticks without drawing the ones before: every
    // letter goes as far left as those ticks would take it, down to its minimum, and the
    // phrase then ends on a tick of its own.
    void SaltaAgliUltimiTick(FrmFinestraCreditsNascosti& c) {
        const int n = c.LunghezzaFrase();
        ASSERT_GE(n, 1);
        const ClsLettera& ultima = *c.Lettera(n - 1);
        // The speed is negative, so its opposite gives the ticks the last letter needs to reach
        // the left edge. For phrase 0 at its start: (70200 + 10) / 300 = 234, less 3 is 231, which
        // leaves that letter at 900.
        const int tick = (ultima.PosXCenter() + 10) / -ultima.VelocitaX() - 3;
        // Includes index n, the empty letter after the text. When only a few ticks remain, tick is
        // not positive and nothing is moved.
        for (int i = 0; i <= n && tick > 0; ++i) {
            ClsLettera& l = *c.Lettera(i);
            // Letters far ahead would go beyond their bound: letter 0 would reach 10200 - 69300 =
            // -59100 and is put at -1500, where the ticks would have stopped it.
            l.SetPosXCenter(std::max(l.PosXCenter() + tick * l.VelocitaX(), l.MinPosX()));
        }
    }
};

TEST_F(CreditsTest, TheWindowTakesItsBackgroundsSizeCentredOnTheScreen) {
    FrmFinestraCreditsNascosti& c = Apri();
    // Sizes are in twips, 15 to a pixel: 9600 by 7200 is 640 by 480, and on a 1024 by 768 screen
    // the margins are 192 and 144.
    EXPECT_EQ(c.Width(), 9600);
    EXPECT_EQ(c.Height(), 7200);
    EXPECT_EQ(c.ScreenRect(), gfx::Rect::FromXYWH(192, 144, 640, 480));
    EXPECT_TRUE(c.Timer1().Enabled());
    EXPECT_EQ(c.Timer1().Interval(), 100);
    EXPECT_NE(c.PercorsoSfondo().find("11983.jpg"), std::string::npos) << c.PercorsoSfondo();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.Pic(i).Width(), 9600) << i;
    EXPECT_TRUE(c.Pic(0).Visible());
    EXPECT_FALSE(c.Pic(1).Visible());
    EXPECT_FALSE(c.Pic(2).Visible());
}

TEST_F(CreditsTest, LettersStartOneEighthApartRightOfTheWindowInTheDiscsColours) {
    FrmFinestraCreditsNascosti& c = Apri();
    ASSERT_EQ(c.IndiceFrase(), 0);
    ASSERT_EQ(c.LunghezzaFrase(), 51);
    // Runs to 51 inclusive, because an empty letter follows the 51 of the phrase and is set up
    // like the others.
    for (int i = 0; i <= 51; ++i) {
        const ClsLettera& l = *c.Lettera(i);
        // The step of 1200 is an eighth of the width, and 600 is half a step: letter 0 starts at
        // 10200, letter 50 at 70200.
        EXPECT_EQ(l.PosXCenter(), 9600 + 1200 * i + 600) << i;
        EXPECT_EQ(l.MaxPosX(), l.PosXCenter());
        EXPECT_EQ(l.MinPosX(), -1500);
        EXPECT_EQ(l.VelocitaX(), -300);
        EXPECT_EQ(l.PosYCenter(), 3600) << "in-and-out keeps the middle";
        EXPECT_EQ(l.IndiceFontSize(), i % 8);
        // Entries 1 to 7 of the table in turn: letter 6 takes entry 7 and letter 7 is back at
        // entry 1.
        EXPECT_EQ(l.ForeColor(), gColoriCD[i % 7 + 1].ColorePrincipale) << i;
    }
    EXPECT_EQ(c.Lettera(0)->Lettera(), "S");
    EXPECT_EQ(c.Lettera(50)->Lettera(), ",");
    EXPECT_EQ(c.Lettera(51)->Lettera(), "");
    EXPECT_EQ(c.Lettera(0)->ForeColor(), c.Lettera(7)->ForeColor());
    EXPECT_EQ(c.Lettera(6)->ForeColor(), gColoriCD[7].ColorePrincipale);
    EXPECT_NE(c.Lettera(0)->ForeColor(), c.Lettera(1)->ForeColor());
}

TEST_F(CreditsTest, TheFirstPhraseEndsOnItsTick235) {
    FrmFinestraCreditsNascosti& c = Apri();
    // Letter 50 goes from 70200 by 300 a tick, so 234 ticks bring it exactly to 0. That does not
    // end the phrase yet; the next tick, at -300, does.
    Tick(234);
    EXPECT_EQ(c.IndiceFrase(), 0);
    EXPECT_EQ(c.Lettera(50)->PosXCenter(), 0);
    Tick();
    EXPECT_EQ(c.IndiceFrase(), 1);
    EXPECT_EQ(c.Lettera(50)->PosXCenter(), -300) << "phrase 1 is shorter and leaves that letter be";
    EXPECT_EQ(c.TipoAnimazione(), FrmFinestraCreditsNascosti::kRimbalzo);
}

TEST_F(CreditsTest, ThePhrasesComeInOrderTakingTurnsAndStartAgain) {
    FrmFinestraCreditsNascosti& c = Apri();
    std::vector<std::pair<int, int>> visti{{c.IndiceFrase(), c.TipoAnimazione()}};
    // Eighteen changes go through all the phrases and back to the first. Their number is even, so
    // the alternation goes on unbroken and phrase 0 goes in and out again.
    for (int k = 0; k < 18; ++k) {
        SaltaAgliUltimiTick(c);
        ASSERT_LT(FinoAllaFraseSuccessiva(c), 2000);
        visti.push_back({c.IndiceFrase(), c.TipoAnimazione()});
    }
    for (int k = 0; k <= 18; ++k) {
        EXPECT_EQ(visti[k].first, k % 18);
        EXPECT_EQ(visti[k].second, k % 2 == 0 ? FrmFinestraCreditsNascosti::kInEOut : FrmFinestraCreditsNascosti::kRimbalzo)
            << "phrase " << visti[k].first;
    }
    EXPECT_EQ(FrmFinestraCreditsNascosti::Frasi()[17], "... e ora ricominciamo ...");
}

TEST_F(CreditsTest, EachPhraseShowsItsOwnBackground) {
    FrmFinestraCreditsNascosti& c = Apri();
    for (int k = 0; k < 3; ++k) {
        const std::string& atteso = FrmFinestraCreditsNascosti::Sfondi()[c.IndiceFrase()];
        EXPECT_NE(c.PercorsoSfondo().find(atteso), std::string::npos) << c.PercorsoSfondo();
        FinoAllaFraseSuccessiva(c);
    }
    // The same picture as phrase 0: a background may serve more than one phrase.
    EXPECT_EQ(FrmFinestraCreditsNascosti::Sfondi()[7], "11983.jpg");
    EXPECT_EQ(FrmFinestraCreditsNascosti::Sfondi()[14], "22965.jpg");
    EXPECT_EQ(FrmFinestraCreditsNascosti::Sfondi()[17], "12986.jpg");
}

TEST_F(CreditsTest, ADiscWithoutThePicturesFallsBackOnTheSharedBitmap) {
    FrmFinestraCreditsNascosti& c = Apri(1);
    EXPECT_NE(c.PercorsoSfondo().find("0_spl_bkg.bmp"), std::string::npos) << c.PercorsoSfondo();
    EXPECT_TRUE(c.Timer1().Enabled());
    // The window takes its size from the fallback picture too, not from its design.
    EXPECT_EQ(c.ScreenRect().Width(), c.Pic(2).GetPicture()->Width());
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(CreditsTest, ADamagedBackgroundIsReportedAndTheWindowKeepsItsSize) {
    namespace fs = std::filesystem;
    Avvia(9);
    // The DVD as a tree of our own, its first background cut short.
    const fs::path origine = fs::canonical(copy.root / "CdImages" / "CD9");
    const fs::path disco = env.Root() / "dvd";
    // A directory is listed before what it contains, so the parent of each file already exists
    // when the file is made.
    for (auto it = fs::recursive_directory_iterator(origine); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path dest = disco / fs::relative(it->path(), origine);
        if (it->is_directory()) {
            fs::create_directories(dest);
        } else if (it->path().filename() == "11983.jpg") {
            // The damaged picture is written as a new file, while the others are links, so the
            // sample disc stays as it is. With 300 bytes left the file is still found, and it is
            // the loading that fails.
            std::ifstream in(it->path(), std::ios::binary);
            std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::ofstream(dest, std::ios::binary) << jpeg.substr(0, 300);
        } else {
            fs::create_symlink(it->path(), dest);
        }
    }
    DriveD(disco.string());
    user.Answer(6);  // "Ignora l'errore"
    FrmFinestraCreditsNascosti& c = FrmFinestraCreditsNascosti::Instance();
    c.Show();
    driver->Pump();
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("CaricaSfondo"), std::string::npos);
    // 7860 by 4800 twips is the 524 by 320 pixels expected below.
    EXPECT_EQ(c.Width(), 7860) << "the design size stays";
    EXPECT_EQ(c.Height(), 4800);
    EXPECT_EQ(c.ScreenRect(), gfx::Rect::FromXYWH((1024 - 524) / 2, (768 - 320) / 2, 524, 320));
    EXPECT_TRUE(c.Timer1().Enabled());
    Tick();
    EXPECT_EQ(c.PicCorrente(), 1) << "the animation runs on the bare surface";
}

TEST_F(CreditsTest, ADiscOutsideTheColourTableIsReportedAndGivesBlack) {
    FrmFinestraCreditsNascosti& c = Apri();
    user.Answer(6);
    // The argument is one less than the table entry: -1 reads entry 0, 6 reads entry 7, and 9
    // would read entry 10, which is not there.
    EXPECT_EQ(c.ColoreBase(9), 0.0);
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("ColoreBase"), std::string::npos);
    EXPECT_EQ(c.ColoreBase(-1), gColoriCD[0].ColorePrincipale);
    EXPECT_EQ(c.ColoreBase(6), gColoriCD[7].ColorePrincipale);
}

TEST_F(CreditsTest, BounceLettersWaitAboveTheTopAndFallFasterEachTick) {
    FrmFinestraCreditsNascosti& c = Apri();
    FinoAllaFraseSuccessiva(c);
    ASSERT_EQ(c.TipoAnimazione(), FrmFinestraCreditsNascosti::kRimbalzo);
    const ClsLettera& primo = *c.Lettera(0);
    EXPECT_EQ(primo.PosXCenter(), 10200);
    // The floor for a letter's centre is 1200 above the bottom edge, so 6000.
    EXPECT_EQ(primo.MaxPosY(), 7200 - 1200);
    EXPECT_EQ(primo.MinPosY(), -450);
    EXPECT_EQ(primo.IndiceFontSize(), 4);
    EXPECT_EQ(primo.IncrementoVelocitaY(), 225);
    // One tick brings the first letter's centre to 9900: still right of the window.
    Tick();
    EXPECT_EQ(primo.PosXCenter(), 9900);
    EXPECT_EQ(primo.PosYCenter(), -450);
    EXPECT_EQ(primo.VelocitaY(), 0);
    std::vector<int> passi;
    int y = primo.PosYCenter();
    // The letter comes to 9600, the right edge, on the first of these ticks and starts to fall.
    // The speed grows by 225 before each move, which makes the steps 225, 450, 675 and 900.
    for (int i = 0; i < 4; ++i) {
        Tick();
        passi.push_back(primo.PosYCenter() - y);
        y = primo.PosYCenter();
    }
    EXPECT_EQ(passi, (std::vector<int>{225, 450, 675, 900}));
    // Letter 5 started at 16200 and after five ticks is at 14700, still right of the window.
    EXPECT_EQ(c.Lettera(5)->PosYCenter(), -450) << "a letter still outside waits";
}

TEST_F(CreditsTest, AtTheFloorALetterLeavesUpwardsWithThreeQuartersOfItsSpeedRoundedDown) {
    FrmFinestraCreditsNascosti& c = Apri();
    FinoAllaFraseSuccessiva(c);
    struct Caso {
        int velocita, dopo;
    };
    // Three quarters with the sign turned and the fraction dropped towards zero: 45 gives -33.75
    // and so -33, 3 gives -2, and 1 comes to rest at 0.
    for (Caso k : {Caso{45, -33}, Caso{3, -2}, Caso{1, 0}, Caso{900, -675}}) {
        ClsLettera& l = *c.Lettera(0);
        // Inside the window, since a letter still to its right would not fall.
        l.SetPosXCenter(4000);
        // One twip above the floor, so that even a speed of 1 gets there. Arriving exactly on the
        // floor counts as hitting it.
        l.SetPosYCenter(l.MaxPosY() - 1);
        // The tick adds the fall before it moves the letter.
        l.SetVelocitaY(k.velocita - l.IncrementoVelocitaY());
        Tick();
        EXPECT_EQ(l.PosYCenter(), l.MaxPosY());
        EXPECT_EQ(l.VelocitaY(), k.dopo) << k.velocita;
    }
}

TEST_F(CreditsTest, FramesAreDrawnOnTheHiddenSurfaceWhichIsThenShown) {
    FrmFinestraCreditsNascosti& c = Apri();
    for (int t = 1; t <= 4; ++t) {
        Tick();
        // Pic(0) shows at the start, so the first tick draws on Pic(1) and the two then alternate.
        // Pic(2) holds the background and is never shown.
        const int visibile = t % 2;
        EXPECT_EQ(c.PicCorrente(), visibile);
        EXPECT_TRUE(c.Pic(visibile).Visible());
        EXPECT_FALSE(c.Pic(1 - visibile).Visible());
        EXPECT_FALSE(c.Pic(2).Visible());
    }
}

TEST_F(CreditsTest, LettersPassAcrossTheBackground) {
    FrmFinestraCreditsNascosti& c = Apri();
    // After 60 ticks letters 7 to 14 have their centres between 600 and 9000, so eight neighbours
    // are inside the window and all seven colours are among them.
    Tick(60);
    driver->Pump();
    driver->SaveScreenshotNamed("crediti-dentro-e-fuori");
    // Somewhere along the middle line the letters' colours show.
    int colorati = 0;
    for (int i = 0; i < 7; ++i) {
        const gfx::Color colore = static_cast<gfx::Color>(gColoriCD[i + 1].ColorePrincipale);
        // The columns are the window's own, and the rows lie around its middle at 144 + 240 = 384.
        // Only exact colours count, so softened letter edges do not.
        for (int x = 192; x < 832; ++x)
            for (int y = 300; y < 470; y += 2) colorati += driver->PixelAt(x, y) == colore;
    }
    EXPECT_GT(colorati, 100);
    FinoAllaFraseSuccessiva(c);
    Tick(30);
    driver->Pump();
    driver->SaveScreenshotNamed("crediti-rimbalzo");
}

TEST_F(CreditsTest, AResizePutsTheLettersBackAtTheirStart) {
    FrmFinestraCreditsNascosti& c = Apri();
    Tick(10);
    ASSERT_EQ(c.Lettera(0)->PosXCenter(), 10200 - 3000);
    c.SetWidth(12000);
    // The start is worked out anew from the new width: an eighth of 12000 is 1500, and half of
    // that is 750.
    EXPECT_EQ(c.Lettera(0)->PosXCenter(), 12000 + 750);
    EXPECT_EQ(c.Pic(0).Width(), 12000);
}

class CreditsChiusuraTest : public CreditsTest, public ::testing::WithParamInterface<int> {};

TEST_P(CreditsChiusuraTest, AMouseButtonAnywhereClosesTheWindowAtOnce) {
    FrmFinestraCreditsNascosti& c = Apri();
    Tick(3);
    // The press alone must close the window. The release and the ten intervals after it then reach
    // a form already unloaded.
    driver->Press({500, 400}, GetParam());
    EXPECT_FALSE(c.IsLoaded());
    EXPECT_FALSE(c.Timer1().Enabled());
    driver->Release({500, 400}, GetParam());
    driver->AdvanceClock(1000);
    EXPECT_FALSE(c.IsLoaded()) << "the animation does not run on";
}

INSTANTIATE_TEST_SUITE_P(Pulsanti, CreditsChiusuraTest, ::testing::Values(forms::vbLeftButton, forms::vbRightButton));

TEST_F(CreditsTest, AKeyClosesTheWindow) {
    FrmFinestraCreditsNascosti& c = Apri();
    Tick(1);
    // The key goes to the surface now showing, because the two swap at every tick.
    c.Pic(c.PicCorrente()).SetFocus();
    driver->Type("x");
    EXPECT_FALSE(c.IsLoaded());
}

TEST_F(CreditsTest, AtTheFirstActivationTheCreditsRunModallyUntilAKeyAndGiveTheFocusBack) {
    Avvia(9);
    // Set before the main window appears, because its first activation is what opens the credits.
    gCreditsNascosti = true;
    int frasi_viste = -1;
    // The credits are modal, so MostraPrincipale() does not return until they close. This callback
    // acts while they are up, and its key lets the call go on.
    driver->SetScriptedUser([&](testsupport::HeadlessDriver& d, forms::Form& modal) {
        ASSERT_EQ(&modal, &FrmFinestraCreditsNascosti::Instance());
        auto& c = FrmFinestraCreditsNascosti::Instance();
        // The first phrase ends on tick 235; one more tick is well inside the second.
        d.AdvanceClock(100 * 236);
        frasi_viste = c.IndiceFrase();
        c.Pic(c.PicCorrente()).SetFocus();
        d.Type(" ");
    });
    FrmPrincipale& principale = MostraPrincipale();
    EXPECT_EQ(frasi_viste, 1) << "the animation ran while the window was up";
    EXPECT_FALSE(FrmFinestraCreditsNascosti::Instance().IsLoaded());
    EXPECT_TRUE(principale.IsActive());
    EXPECT_TRUE(principale.Enabled());
}

}  // namespace
}  // namespace vek
