// The program from its entry point to the main window, headless, on a private copy of the
// sample edition: with and without the intro, without the splash picture, with no disc in
// any drive, and a second start while a copy runs.
#include "HeadlessDriver.h"
#include "EdizioneCampione.h"
#include "FinestraPrincipaleE2e.h"
#include "support/ProgramFixture.h"
#include "common/CodaUnload.h"
#include "common/MessagePresenter.h"
#include "common/SystemHelpers.h"
#include "media/MediaZEL2001.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/player/FlashPlayer.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "sample/SampleEdition.h"
#include "shell/FrmPrincipale.h"
#include "startup/AvvioProgramma.h"
#include "startup/CCDRom.h"
#include "startup/CfgDatabase.h"
#include "startup/EsciDalProgramma.h"
#include "startup/FrmInsCD.h"
#include "startup/FrmSiglaIniziale.h"
#include "startup/Frm_Splash.h"
#include "startup/IstanzaUnica.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"
#include "update/FrmVintoOPerso.h"
#include "windows/FinestraZEL2001.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vek {
namespace {

namespace fs = std::filesystem;

// Fixture for starting the whole program on a fresh copy of the sample edition. A test sets drive
// D and the wait callback first, because the disc search reads them during the start. Main then
// returns with the splash still up, and FinoAllaFinestraPrincipale pumps the driver until the main
// window is there. Checks on the splash, the intro or the waiting window therefore belong between
// those two calls or inside the callback.
class AvvioTest : public vek::test::ProgramFixture {
protected:
    // Has to run before DriveD or Main, since both work on the folders of this copy.
    void SetUp() override {
        copy = testsupport::CopiaEdizioneCampione(env);
    }
    // GoogleTest runs this even after a failed ASSERT_ has left the test body, so a half-started
    // program is closed too.
    void TearDown() override { test::ChiudiProgrammaAvviato(); }
    // The folder is relative to the copy's root. "CdImages/CD3" puts disc 3 in the drive, while
    // "ZLemmi" is a folder the search does not accept as a disc. It may be called again while the
    // program waits, which is how a test inserts a disc.
    void DriveD(const std::string& folder) { testsupport::ImpostaDrive(copy, 'D', folder); }
    bool FinoAllaFinestraPrincipale() { return test::FinoAllaFinestraPrincipale(driver, false); }
    // The prize-draw screen of the main window's first activation, closed as its user would.
    void ChiudiConcorso() {
        // Whether the screen appears depends on the disc in the drive, so this does nothing when
        // it is absent and can be called after any start.
        if (FrmVintoOPerso::HasInstance() && FrmVintoOPerso::Instance().IsLoaded()) {
            FrmVintoOPerso::Instance().Unload();
            driver.AdvanceClock(50);
        }
    }

    testsupport::HeadlessDriver driver;
    sample::SampleCopy copy;
};

TEST_F(AvvioTest, WithNoSiglaTheMainWindowComesAtOnceAndTheSplashGoes) {
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    EXPECT_TRUE(gNoSigla);
    // Main comes back while the start is still in progress. This check cannot move below the next
    // wait, which ends with the splash unloaded.
    ASSERT_TRUE(Frm_Splash::Instance().IsLoaded());
    EXPECT_TRUE(Frm_Splash::Instance().Visible()) << "the splash shows its picture while the start runs";
    ASSERT_TRUE(FinoAllaFinestraPrincipale());
    EXPECT_EQ(gNumeroCDCorrente, 9);
    EXPECT_FALSE(Frm_Splash::Instance().IsLoaded());
    // HasInstance is stricter than IsLoaded here: an intro window created and then unloaded would
    // fail too.
    EXPECT_FALSE(FrmSiglaIniziale::HasInstance()) << "no intro window with NOSIGLA";
    EXPECT_TRUE(gDatabaseSuHD);
    EXPECT_FALSE(FrmVintoOPerso::HasInstance() && FrmVintoOPerso::Instance().IsLoaded())
        << "the DVD holds no prize-draw picture";
    driver.SaveScreenshotNamed("e2e-avvio-nosigla");
    // Turns every message box shown during the start into its own failure carrying its text, so
    // one run reports them all.
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

// The program's log receives what the Flash engine notes of a movie (here a tag it leaves
// out), as it receives the program's own lines.
TEST_F(AvvioTest, WhatTheFlashEngineNotesGoesIntoTheProgramsLog) {
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    ASSERT_TRUE(FinoAllaFinestraPrincipale());
    // One frame holding a video stream's definition (tag 60), which the engine leaves out.
    const std::string filmato("FWS\x06\x13\x00\x00\x00" "\x00" "\x00\x0c" "\x01\x00" "\x00\x0f" "\x40\x00" "\x00\x00", 19);
    const fs::path swf = env.Root() / "nota.swf";
    test::WriteText(swf, filmato);
    // The player is a control and needs a loaded form to live on, so the test makes a bare one
    // instead of borrowing a program window.
    auto form = std::make_shared<forms::Form>("FrmProvaFlash");
    form->Load();
    auto flash = player::MakeFlashPlayer();
    form->AddChild(flash);
    flash->SetMovie(swf.string());
    driver.Pump();
    // Once started, the program writes its log in its own folder.
    const std::string log = test::ReadText(system::ResolvePath(PathProgramma()) / std::string(kNomeFileLog));
    // The prefix and the tag number are looked for separately, which leaves the wording between
    // them free to change.
    EXPECT_NE(log.find("Flash: "), std::string::npos) << log;
    EXPECT_NE(log.find("60"), std::string::npos) << log;
    form->Unload();
}

TEST_F(AvvioTest, WithoutNoSiglaTheIntroWindowHandsOverToTheMainWindow) {
    ASSERT_TRUE(Main("vek2002"));
    ASSERT_TRUE(FinoAllaFinestraPrincipale());
    ASSERT_TRUE(FrmSiglaIniziale::HasInstance());
    // Together with the HasInstance check above, this shows that the intro was created and then
    // went away, not that it was skipped.
    EXPECT_FALSE(FrmSiglaIniziale::Instance().IsLoaded()) << "the intro window has unloaded itself";
    EXPECT_FALSE(Frm_Splash::Instance().IsLoaded());
    // A closed form can wait in the unload queue; zero means the handover left none behind.
    EXPECT_EQ(gNumFormInCodaUnload, 0);
    ChiudiConcorso();
    driver.SaveScreenshotNamed("e2e-avvio");
}

TEST_F(AvvioTest, TheDvdsIntroVideoPlaysAndItsEndShowsTheMainWindow) {
    ASSERT_TRUE(Main("vek2002"));
    // Up to the intro on the screen.
    bool in_onda = false;
    // Tries up to 100 rounds, 10 ms apart, so at most one second of test clock passes. The clock
    // stands still once the intro is visible, which leaves the video near its beginning for the
    // checks below.
    for (int i = 0; i < 100 && !in_onda; ++i) {
        driver.Pump();
        in_onda = FrmSiglaIniziale::HasInstance() && FrmSiglaIniziale::Instance().IsLoaded() &&
                  FrmSiglaIniziale::Instance().Visible();
        if (!in_onda) driver.AdvanceClock(10);
    }
    ASSERT_TRUE(in_onda);
    FrmSiglaIniziale& sigla = FrmSiglaIniziale::Instance();
    const MediaZEL2001& media = sigla.ShockwaveSigla();
    EXPECT_EQ(media.SottoTipoOggetto(), "49") << "the DVD's intro is its video";
    EXPECT_NE(media.NomeFile1().find("9_Sigla.avi"), std::string::npos);
    EXPECT_FALSE(Frm_Splash::Instance().IsLoaded());
    EXPECT_FALSE(FrmPrincipale::Instance().Visible()) << "the main window waits for the intro";
    // One second has to be shorter than the sample's video, or the two checks after the screenshot
    // would find the intro already gone.
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed("e2e-avvio-sigla");
    EXPECT_TRUE(sigla.IsLoaded()) << "the video is still playing";
    EXPECT_FALSE(FrmPrincipale::Instance().Visible());
    ASSERT_TRUE(FinoAllaFinestraPrincipale()) << "the end of the video hands over to the main window";
    EXPECT_FALSE(sigla.IsLoaded());
    EXPECT_EQ(gNumFormInCodaUnload, 0);
    ChiudiConcorso();
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

TEST_F(AvvioTest, ADiscWithTheWinningPictureShowsItOverTheMainWindow) {
    // Must come before Main: the disc number and the picture's path both come from what drive D
    // holds during the start.
    DriveD("CdImages/CD3");
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    ASSERT_TRUE(FinoAllaFinestraPrincipale());
    EXPECT_EQ(gNumeroCDCorrente, 3);
    ASSERT_TRUE(FrmVintoOPerso::HasInstance() && FrmVintoOPerso::Instance().IsLoaded());
    EXPECT_TRUE(FrmVintoOPerso::Instance().Vinto());
    EXPECT_EQ(FrmVintoOPerso::Instance().Percorso(), "D:\\HaiVinto.jpg");
    driver.SaveScreenshotNamed("e2e-avvio-concorso");
    ChiudiConcorso();
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

TEST_F(AvvioTest, AMissingSplashPictureStillStartsTheProgram) {
    // Removed from the private copy before the start, so the splash finds no picture when it
    // loads.
    fs::remove(copy.root / "Bmp" / "0_spl_bkg.bmp");
    ASSERT_TRUE(Main("NOSIGLA"));
    EXPECT_FALSE(Frm_Splash::Instance().Visible());
    ASSERT_TRUE(FinoAllaFinestraPrincipale());
    EXPECT_EQ(gNumeroCDCorrente, 9);
}

TEST_F(AvvioTest, WithNoDiscTheInsertDiscWindowWaitsForOne) {
    DriveD("ZLemmi");
    int attese = 0;
    // Runs between two scans of the drives. The first call returns at once, so a second scan also
    // finds nothing; the second call checks the window and inserts disc 3. The third scan
    // succeeds, which is why the count ends at exactly 2.
    SetAttesaTraScansioni([&] {
        if (++attese != 2) return;
        FrmInsCD& finestra = FrmInsCD::Instance();
        ASSERT_TRUE(finestra.Visible());
        // The program is inside its wait here, so pending events and painting have to be driven by
        // hand before the screenshot and the measurements.
        driver.Pump();
        driver.App().PaintNow();
        driver.SaveScreenshotNamed("e2e-inserisci-cd");
        // The disc's picture shows whole between the title, which it leaves whole, and the button.
        const gfx::Rect figura = finestra.PicCdDaInserire().ScreenRect();
        // Screen coordinates grow downwards: the picture starts at or below the title's bottom
        // edge and ends at or above the button's top edge.
        EXPECT_GE(figura.top, finestra.FinestraZEL().LblTitoloFinestra().ScreenRect().bottom);
        EXPECT_LE(figura.bottom, finestra.PulsanteZelAnnulla().ScreenRect().top);
        DriveD("CdImages/CD3");  // the user puts disc 3 in
    });
    ASSERT_TRUE(Main("NOSIGLA"));
    ASSERT_TRUE(FinoAllaFinestraPrincipale());
    EXPECT_EQ(attese, 2);
    EXPECT_EQ(gNumeroCDCorrente, 3);
    EXPECT_FALSE(FrmInsCD::Instance().IsLoaded());
    ChiudiConcorso();
    driver.SaveScreenshotNamed("e2e-avvio-cd3");
}

TEST_F(AvvioTest, TheSplashShowsTheProgramsVersionAtItsBottomRightCorner) {
    ASSERT_TRUE(Main("NOSIGLA"));
    Frm_Splash& splash = Frm_Splash::Instance();
    ASSERT_TRUE(splash.Visible());
    EXPECT_EQ(splash.LblVersione().Caption(), "Versione: " + FileInfo("C:\\Vek2002.exe", true));
    // The comparison above would also hold if FileInfo gave "-1" on both sides, so that result is
    // ruled out separately.
    EXPECT_NE(splash.LblVersione().Caption(), "Versione: -1");
    // Form units per pixel. The label's right edge is 5 * 15 = 75 units from the splash's right
    // edge, and its bottom is 2 * 15 = 30 units from the lower one.
    const int tpp = 15;
    EXPECT_EQ(splash.LblVersione().Left() + splash.LblVersione().Width(), splash.ScaleWidth() - 5 * tpp);
    EXPECT_EQ(splash.LblVersione().Top() + splash.LblVersione().Height(), splash.ScaleHeight() - 2 * tpp);
    EXPECT_EQ(splash.Width(), splash.ImgSplash().Width());
    // The white version text stands where the picture is dark enough to read it on.
    const forms::Picture& figura = splash.ImgSplash().GetPicture();
    ASSERT_TRUE(figura);
    const forms::Label& versione = splash.LblVersione();
    int piu_chiaro = 0;
    // Dividing by tpp turns the label's form units into pixels, used directly as picture
    // coordinates. That relies on the picture filling the splash from its top left corner.
    for (int y = versione.Top() / tpp; y < (versione.Top() + versione.Height()) / tpp; ++y) {
        for (int x = versione.Left() / tpp; x < (versione.Left() + versione.Width()) / tpp; ++x) {
            const gfx::Color c = figura->GetPixel(x, y);
            // Weighted brightness; the weights add up to 1000, so white gives 255, black 0 and
            // pure green 149. Keeping the maximum means that a single light pixel under the label
            // is enough to fail.
            piu_chiaro = std::max(piu_chiaro, (gfx::RedOf(c) * 299 + gfx::GreenOf(c) * 587 + gfx::BlueOf(c) * 114) / 1000);
        }
    }
    EXPECT_LT(piu_chiaro, 200) << "no light patch under the version";
    // Centred on the screen.
    EXPECT_EQ(splash.Left(), (1024 * tpp - splash.Width()) / 2);
    ASSERT_TRUE(FinoAllaFinestraPrincipale());
}

TEST_F(AvvioTest, NoSplashHidesTheSplashBeforeTheDiscIsLookedFor) {
    DriveD("ZLemmi");
    // Starts as true, the failing value, so the test also fails if the callback is not reached.
    bool visibile_durante_attesa = true;
    SetAttesaTraScansioni([&] {
        visibile_durante_attesa = Frm_Splash::Instance().Visible();
        DriveD("CdImages/CD9");
    });
    ASSERT_TRUE(Main("/nosplash /nosigla"));
    EXPECT_TRUE(Frm_Splash::Instance().Visible()) << "shown while it loads";
    ASSERT_TRUE(FinoAllaFinestraPrincipale());
    EXPECT_FALSE(visibile_durante_attesa);
}

TEST_F(AvvioTest, WithoutNoSplashTheSplashStaysUpWhileTheDiscIsLookedFor) {
    DriveD("ZLemmi");
    // The opposite starting value from the test before, for the same reason: a callback that did
    // not run must not pass.
    bool visibile_durante_attesa = false;
    SetAttesaTraScansioni([&] {
        visibile_durante_attesa = Frm_Splash::Instance().Visible();
        DriveD("CdImages/CD9");
    });
    ASSERT_TRUE(Main("NOSIGLA"));
    ASSERT_TRUE(FinoAllaFinestraPrincipale());
    EXPECT_TRUE(visibile_durante_attesa);
}

TEST_F(AvvioTest, ALaterActivationOfTheSplashDoesNotStartAgain) {
    ASSERT_TRUE(Main("vek2002"));
    // This pump delivers the splash's first activation, which performs the start; the disc number
    // is recorded only after it.
    driver.Pump();
    ASSERT_TRUE(Frm_Splash::Instance().AvvioEseguito());
    const std::int16_t disco = gNumeroCDCorrente;
    // With another disc in the drive, a repeated search would change the number to 3 and show up
    // in the last check.
    DriveD("CdImages/CD3");
    // Activate is a handler that may be empty, and the splash may already be unloaded, so both are
    // tested before the call.
    if (Frm_Splash::Instance().IsLoaded() && Frm_Splash::Instance().Activate) Frm_Splash::Instance().Activate();
    EXPECT_TRUE(Frm_Splash::Instance().AvvioAllaPrimaAttivazione());
    driver.Pump();
    EXPECT_EQ(gNumeroCDCorrente, disco) << "the disc was not looked for again";
}

TEST_F(AvvioTest, ClosingTheProgramsWindowWhileADiscIsAwaitedEndsTheProgram) {
    DriveD("ZLemmi");
    // The block runs in a child process, which must end with this exit code; returning normally
    // from the block fails the test. The empty pattern accepts any error output.
    EXPECT_EXIT(
        {
            SetAttesaTraScansioni([&] {
                // The quit event is injected and pumped from inside the wait, so it arrives while
                // the program is still looking for a disc.
                display::InputEvent chiudi;
                chiudi.type = display::InputEvent::Type::Quit;
                driver.Backend().Inject(chiudi);
                driver.Pump();
            });
            Main("NOSIGLA");
            FinoAllaFinestraPrincipale();
        },
        ::testing::ExitedWithCode(kCodiceUscitaImmediata), "");
}

TEST_F(AvvioTest, ASecondStartEndsAndBringsTheRunningCopyForward) {
    // The running copy: it holds the lock and listens.
    const fs::path lock = env.LockDir() / "vek2002.lock";
    fs::create_directories(env.LockDir());
    // flock ties the lock to this opening of the file, so another opening conflicts with it even
    // within one process. That lets the test play the running copy while Main plays the second.
    // The descriptor must stay open until the checks are done.
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    int richieste = 0;
    ASSERT_TRUE(AscoltaAltreIstanze([&] { ++richieste; }));

    EXPECT_FALSE(Main("vek2002"));
    EXPECT_FALSE(Frm_Splash::HasInstance()) << "the second copy opens no window";
    // The second start only leaves a request; the listener's callback runs when the running copy
    // checks for requests, so the count is read after this call.
    ControllaRichiesteIstanza();
    EXPECT_EQ(richieste, 1);
    EXPECT_TRUE(user.showings.empty());
    ::close(fd);
}

TEST_F(AvvioTest, AfterClosingEveryWindowASecondStartStillBringsTheRunningCopyForward) {
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    ASSERT_TRUE(FinoAllaFinestraPrincipale());
    ChiudiConcorso();
    FrmPrincipale& principale = FrmPrincipale::Instance();
    // The menu bar's close-every-window button.
    ASSERT_TRUE(principale.PremutoPulsanteBarraMenu(3, false));
    driver.AdvanceClock(500);
    ASSERT_TRUE(principale.IsLoaded());
    // State 1 is minimised and 0 is normal, so the return to 0 below can only come from the
    // request to come forward.
    principale.SetWindowState(1);
    ASSERT_EQ(principale.WindowState(), 1);

    // Called in the same process, this acts as the second copy: it finds the running one and
    // signals it. The clock then has to advance for the running copy to notice.
    EXPECT_TRUE(AppStillRunning()) << "a second copy finds this one";
    driver.AdvanceClock(500);
    EXPECT_EQ(principale.WindowState(), 0) << "this copy came forward";
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

}  // namespace
}  // namespace vek
