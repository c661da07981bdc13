// The prize-draw screen on the sample edition: which picture each disc shows, the check
// box and the setting it writes, where the window lies on two screen sizes, the main
// window held disabled until "Ok", the button, and a damaged picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "common/CodaUnload.h"
#include "common/ColoriCD.h"
#include "platform/registry/Registry.h"
#include "shell/FrmMenu2002.h"
#include "shell/principale/PrincipaleFixture.h"
#include "startup/CfgSettings.h"
#include "startup/StartupGlobals.h"
#include "update/FrmVintoOPerso.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

class VintoTest : public test::PrincipaleFixture {
protected:
    // Starts on disc `disco` and shows the main window, whose first activation decides.
    FrmPrincipale& Attiva(int disco, bool promozione, gfx::Size schermo = {1024, 768}) {
        // The start must come first, and the flag is set after it and before Show, because the
        // first activation reads the flag while the events are pumped.
        Avvia(disco, schermo);
        gMostraPromozione = promozione;
        FrmPrincipale& principale = FrmPrincipale::Instance();
        principale.Show();
        driver->Pump();
        return principale;
    }
    // HasInstance is asked first, so Instance is reached only when there is one and the question
    // itself brings no window into being.
    static bool Aperta() { return FrmVintoOPerso::HasInstance() && FrmVintoOPerso::Instance().IsLoaded(); }
    // An empty result means either that the key cannot be opened or that the value is missing. The
    // setting is a negative one: "1" means that the screen is not to be shown.
    static std::optional<std::string> Promozione() {
        registry::Registry& r = registry::Default();
        registry::RegKey chiave;
        if (r.OpenKey(registry::RootKey::LocalMachine, kChiaveInstallazione, chiave) != registry::RegStatus::Ok) {
            return std::nullopt;
        }
        std::string valore;
        const bool trovato = r.QueryString(chiave, "NonVisualizzaPromozione", valore) == registry::RegStatus::Ok;
        // The key is closed whether or not the value was found; the early return above has no open
        // key to close.
        r.CloseKey(chiave);
        return trovato ? std::optional<std::string>(valore) : std::nullopt;
    }
    // Presses "Ok" and lets the main window's unload timer take the window away.
    void PremiOk() {
        // The window must be open. The click only queues it for unloading, so without the clock
        // moving on it would still be loaded when the test looks.
        driver->Click(testsupport::HeadlessDriver::CenterOf(FrmVintoOPerso::Instance().PulsanteZel()));
        driver->AdvanceClock(100);
    }
};

// One disc with the state of the setting, and what is expected: whether the screen appears and, if
// so, whether it is the won one. For a screen not shown, vinto is not looked at.
struct CasoDisco {
    const char* nome;
    int disco;
    bool promozione;
    bool mostrata;
    bool vinto;
};

class VintoDecisioneTest : public VintoTest, public ::testing::WithParamInterface<CasoDisco> {};

TEST_P(VintoDecisioneTest, EachDiscShowsWhatItCarries) {
    const CasoDisco& c = GetParam();
    FrmPrincipale& principale = Attiva(c.disco, c.promozione);
    ASSERT_EQ(Aperta(), c.mostrata);
    // The main window is enabled exactly when no screen is shown, in every row of the table.
    EXPECT_EQ(principale.Enabled(), !c.mostrata);
    // Leaves before Instance is used, as there is no open window to examine.
    if (!c.mostrata) return;
    FrmVintoOPerso& v = FrmVintoOPerso::Instance();
    EXPECT_EQ(v.Vinto(), c.vinto);
    EXPECT_EQ(v.Percorso(), c.vinto ? "D:\\HaiVinto.jpg" : "D:\\NonHaiVinto.jpg");
    EXPECT_TRUE(v.Visible());
    EXPECT_EQ(v.Owner(), &principale);
    // The box and its label go with the screen for a disc that has not won; a won screen offers no
    // way to switch it off.
    EXPECT_EQ(v.ChkMostraLaSchermata().Visible(), !c.vinto);
    EXPECT_EQ(v.LblMostraLaSchermata().Visible(), !c.vinto);
    ASSERT_TRUE(v.GetPicture());
    EXPECT_EQ(v.GetPicture()->Width(), 640);
}

// The rows give the order of the decision. A won picture is shown even with the setting off, and
// it goes before the other picture when a disc has both, as disc 3 does. The not-won picture of
// disc 2 needs the setting on. Discs 1 and 9 have neither, so the setting changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Dischi, VintoDecisioneTest,
    ::testing::Values(CasoDisco{"BothPicturesShowTheWonOneWhateverTheSetting", 3, false, true, true},
                      CasoDisco{"BothPicturesWithThePromotion", 3, true, true, true},
                      CasoDisco{"NotWonWithThePromotion", 2, true, true, false},
                      CasoDisco{"NotWonSwitchedOff", 2, false, false, false},
                      CasoDisco{"NeitherPicture", 9, true, false, false},
                      CasoDisco{"NeitherPictureOnDiscOne", 1, true, false, false}),
    [](const ::testing::TestParamInfo<CasoDisco>& info) { return std::string(info.param.nome); });

TEST_F(VintoTest, ClearingTheBoxBeforeOkWritesOne) {
    Attiva(2, true);
    ASSERT_TRUE(Aperta());
    FrmVintoOPerso& v = FrmVintoOPerso::Instance();
    EXPECT_EQ(v.ChkMostraLaSchermata().Value(), forms::vbChecked);
    driver->SaveScreenshotNamed("vinto-non-hai-vinto");
    const auto prima = Promozione();
    // The value must not be "1" already, or finding "1" after "Ok" would prove nothing.
    ASSERT_NE(prima, std::optional<std::string>("1"));
    // The box starts ticked, so one click clears it. The click changes the box alone; the registry
    // is written when "Ok" is pressed.
    driver->Click(testsupport::HeadlessDriver::CenterOf(v.ChkMostraLaSchermata()));
    EXPECT_EQ(v.ChkMostraLaSchermata().Value(), forms::vbUnchecked);
    EXPECT_EQ(Promozione(), prima) << "nothing is written before Ok";
    PremiOk();
    EXPECT_EQ(Promozione(), std::optional<std::string>("1"));
    EXPECT_FALSE(Aperta());
    EXPECT_TRUE(gMostraPromozione) << "the current run is not affected";
    // The next start reads the setting and shows no screen.
    CFG_LeggiImpostazioni(registry::Default());
    // The value just written turns the flag off, which ties the "1" in the registry to the flag
    // that the activation reads.
    EXPECT_FALSE(gMostraPromozione);
}

TEST_F(VintoTest, OkWithTheBoxTickedWritesNothing) {
    Attiva(2, true);
    ASSERT_TRUE(Aperta());
    const auto prima = Promozione();
    PremiOk();
    EXPECT_FALSE(Aperta());
    // Compares the optional values, so a setting that was missing before must still be missing,
    // not merely different from "1".
    EXPECT_EQ(Promozione(), prima);
    EXPECT_NE(Promozione(), std::optional<std::string>("1"));
}

// The setting is compared before and after, since with no box on this screen "Ok" has no choice to
// record.
TEST_F(VintoTest, TheWonScreenHasNoBoxAndOkWritesNothing) {
    Attiva(3, true);
    ASSERT_TRUE(Aperta());
    driver->SaveScreenshotNamed("vinto-hai-vinto");
    const auto prima = Promozione();
    PremiOk();
    EXPECT_FALSE(Aperta());
    EXPECT_EQ(Promozione(), prima);
}

// The window is 640 by 480. Across, (800 - 640) / 2 = 80, and the last column is 719. Down, (600 -
// 480) / 2 = 60, plus the 10 pixels, gives 70, and the last row is 549. The right and bottom of a
// Rect lie one past the last pixel, hence the - 1.
TEST_F(VintoTest, OnAn800By600ScreenTheWindowLiesTenPixelsBelowTheCentre) {
    Attiva(3, true, {800, 600});
    ASSERT_TRUE(Aperta());
    const gfx::Rect r = FrmVintoOPerso::Instance().ScreenRect();
    EXPECT_EQ(r.left, 80);
    EXPECT_EQ(r.right - 1, 719);
    EXPECT_EQ(r.top, 70);
    EXPECT_EQ(r.bottom - 1, 549);
}

TEST_F(VintoTest, OnA1024By768ScreenTheWindowIsCentred) {
    Attiva(3, true);
    ASSERT_TRUE(Aperta());
    // Across, (1024 - 640) / 2 = 192; down, (768 - 480) / 2 = 144, with no extra 10 pixels on this
    // screen. The width and height below are the same size in twips: 640 * 15 and 480 * 15.
    EXPECT_EQ(FrmVintoOPerso::Instance().ScreenRect(), gfx::Rect::FromXYWH(192, 144, 640, 480));
    EXPECT_EQ(FrmVintoOPerso::Instance().Width(), 9600);
    EXPECT_EQ(FrmVintoOPerso::Instance().Height(), 7200);
}

TEST_F(VintoTest, TheMainWindowIsDisabledUntilTheWindowGoesThenEnabledAndFocused) {
    FrmPrincipale& principale = Attiva(2, true);
    ASSERT_TRUE(Aperta());
    EXPECT_FALSE(principale.Enabled());
    // A click on the main window does nothing while it is held.
    driver->Click({5, 5});
    EXPECT_FALSE(principale.Enabled());
    FrmVintoOPerso& v = FrmVintoOPerso::Instance();
    driver->Click(testsupport::HeadlessDriver::CenterOf(v.PulsanteZel()));
    // The click is made directly rather than through PremiOk, so the state between the click and
    // the timer can be seen: queued, yet still loaded.
    EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(v)) << "queued, not unloaded in its own handler";
    EXPECT_TRUE(v.IsLoaded());
    driver->AdvanceClock(100);
    EXPECT_FALSE(v.IsLoaded());
    EXPECT_TRUE(principale.Enabled());
    EXPECT_TRUE(principale.IsActive());
}

TEST_F(VintoTest, ClosingTheWindowAnyOtherWayAlsoFreesTheMainWindow) {
    FrmPrincipale& principale = Attiva(3, true);
    ASSERT_TRUE(Aperta());
    // Unloads without the button or the queue, and the main window is free at once, with no clock
    // to move. The release therefore hangs on the unload and not on the "Ok" handler.
    FrmVintoOPerso::Instance().Unload();
    EXPECT_TRUE(principale.Enabled());
}

TEST_F(VintoTest, TheOkButtonIs70By17InTheDiscsColours) {
    Attiva(2, true);
    ASSERT_TRUE(Aperta());
    PulsanteZel2001& ok = FrmVintoOPerso::Instance().PulsanteZel();
    EXPECT_EQ(ok.ScreenRect().Width(), 70);
    EXPECT_EQ(ok.ScreenRect().Height(), 17);
    // The window's left edge on a 1024 pixel wide screen, plus the button's place within it: 754.
    EXPECT_EQ(ok.ScreenRect().left, 192 + 562);
    EXPECT_EQ(ok.Caption(), "Ok");
    EXPECT_EQ(ok.TipoPulsante(), 0);
    EXPECT_TRUE(ok.GestioneDirettaMouse());
    // The face takes a colour of disc 2's record.
    const gfx::Point centro = testsupport::HeadlessDriver::CenterOf(ok);
    // Three pixels in from the left edge at mid height, to read the face and keep away from the
    // caption in the middle.
    const gfx::Color faccia = driver->PixelAt(ok.ScreenRect().left + 3, centro.y);
    const TipoColoriCD& colori = gColoriCD[2];
    bool del_disco = false;
    for (double c : {colori.ColorePrincipale, colori.ColoreSecondario, colori.ColoreSfondo1, colori.ColoreSfondo2,
                     colori.ColoreNeutroFinestre}) {
        // The colours are stored as doubles. They pass through a signed 32-bit integer because
        // converting a negative double straight to an unsigned type is undefined, while integer to
        // integer is not.
        del_disco = del_disco || faccia == static_cast<gfx::Color>(static_cast<std::int32_t>(c));
    }
    EXPECT_TRUE(del_disco) << std::hex << faccia;
}

TEST_F(VintoTest, TheMainMenuStaysHiddenWhileTheWindowIsUp) {
    Avvia(3);
    gMostraPromozione = true;
    // The menu is shown and checked before the main window appears, so finding it hidden later is
    // a change that the prize screen brought about. It is hidden and not unloaded, as the two last
    // checks tell apart.
    FrmMenu2002::Instance().Show();
    driver->Pump();
    ASSERT_TRUE(FrmMenu2002::Instance().Visible());
    FrmPrincipale::Instance().Show();
    driver->Pump();
    ASSERT_TRUE(Aperta());
    EXPECT_TRUE(FrmMenu2002::Instance().IsLoaded());
    EXPECT_FALSE(FrmMenu2002::Instance().Visible());
}

TEST_F(VintoTest, ADamagedPictureIsReportedAndTheWindowOpensWithoutIt) {
    Avvia(1);
    // Disc 1 as a folder of our own, with a picture cut short.
    const fs::path disco = env.Root() / "disco1";
    fs::create_directories(disco);
    // The disc's entries are linked rather than copied. Disc 1 has no won picture, so the file
    // written next gets a name of its own and does not go through a link into the sample disc.
    for (const auto& e : fs::directory_iterator(copy.root / "CdImages" / "CD1")) {
        fs::create_symlink(fs::canonical(e.path()), disco / e.path().filename());
    }
    {
        std::ifstream in(copy.root / "CdImages" / "CD3" / "HaiVinto.jpg", std::ios::binary);
        // The extra brackets round the first iterator keep this from being read as a function
        // declaration.
        std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream out(disco / "HaiVinto.jpg", std::ios::binary);
        // The first 200 bytes keep the start of a real picture, so the file is found and opened
        // but cannot be decoded whole.
        out << jpeg.substr(0, 200);
    }
    DriveD(disco.string());
    // The answer is queued before Show, because the message comes up while the events are pumped
    // and needs a reply there and then.
    user.Answer(6);  // "Ignora l'errore"
    FrmPrincipale::Instance().Show();
    driver->Pump();
    ASSERT_TRUE(Aperta());
    EXPECT_FALSE(FrmVintoOPerso::Instance().GetPicture());
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("Form_Load"), std::string::npos) << user.showings[0].richiesta.messaggio;
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("481"), std::string::npos) << user.showings[0].richiesta.messaggio;
    // The window counts as open even without its picture, so the main window is held as usual.
    EXPECT_FALSE(FrmPrincipale::Instance().Enabled());
}

}  // namespace
}  // namespace vek
