// The insert-disc window: what it shows, how its wait ends, and its button at start-up and
// during a disc change. The user acts while the window waits, between two drive scans.
#include "startup/FrmInsCD.h"

#include "HeadlessDriver.h"
#include "StartupFixture.h"
#include "controls/PulsanteZel2001.h"
#include "platform/gfx/Gfx.h"
#include "startup/CambioCD.h"
#include "startup/CfgSettings.h"
#include "startup/EsciDalProgramma.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"
#include "windows/FinestraZEL2001.h"

namespace vek {
namespace {

// Disc n's icon in the shared strip is filled with this colour.
gfx::Color ColoreIcona(int n) { return gfx::Rgb(20 * n, 255 - 20 * n, 100); }

class FrmInsCDTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        test::WriteText(dir / "Install" / "Vek2002.exe", "MZ");
        std::filesystem::create_directories(dir / "Install" / "Fultext");
        const auto bmp = dir / "Install" / "Bmp";
        std::filesystem::create_directories(bmp);
        gfx::Bitmap strip(171, 18, gfx::Rgb(0, 0, 0));
        for (int x = 0; x < 171; ++x) {
            for (int y = 0; y < 18; ++y) strip.SetPixel(x, y, ColoreIcona(x / 19 + 1));
        }
        gfx::SaveBmp(strip, (bmp / "0_IconeCD.bmp").string());
        for (const char* nome : {"0_Inser_CD99.bmp", "0_Inser_CD_Generica.bmp", "0_Inser_CD2.bmp", "0_Inser_CD3.bmp"}) {
            gfx::SaveBmp(gfx::Bitmap(180, 200, gfx::Rgb(240, 240, 240)), (bmp / nome).string());
        }
        gBaseDir = "C:\\";
        SetControlloAggiornamentiDopoCambio([this] { ++controlli_aggiornamento; });
        InstallaFinestraInserisciCD();
    }
    void TearDown() override {
        SetRichiestaInserimentoCD({});
        SetControlloAggiornamentiDopoCambio({});
        StartupFixture::TearDown();
    }
    // The drives hold these disc folders (made with MakeDisc), D: onwards.
    void Unita(std::initializer_list<const char*> cartelle) {
        std::string tabella = "C=Install,fixed\n";
        char lettera = 'D';
        for (const char* c : cartelle) tabella += std::string(1, lettera++) + "=" + c + ",cdrom\n";
        WriteSettings(tabella, "");
    }
    // Runs `passo` with the number of the scan (1, 2, ...) each time the window's wait rests.
    void AllaAttesa(std::function<void(int)> passo) {
        SetAttesaTraScansioni([this, passo] { passo(++attese); });
    }
    FrmInsCD& Finestra() { return FrmInsCD::Instance(); }
    void PremiPulsante() { driver.Press(testsupport::HeadlessDriver::CenterOf(Finestra().PulsanteZelAnnulla())); }
    void MostraPerAvvio() {
        Finestra().SetmDestCD(kQualsiasiCD);
        Finestra().pOriginalPath = "";
        Finestra().bEsciSubitoSuAnnulla = true;
        Finestra().Show(forms::Modal::Yes);
    }

    testsupport::HeadlessDriver driver;
    int attese = 0;
    int controlli_aggiornamento = 0;
};

TEST(IconeCD, LeftEdgesInTwips) {
    const struct {
        std::size_t indice, limite;
        int tpp;
        std::int32_t left;
    } casi[] = {
        {0, 1, 15, 1208}, {1, 1, 15, 1493},  // discs 3 and 9: 80.5 and 99.5 pixels
        {0, 0, 15, 1350},                    // one disc: centred on 90 pixels
        {0, 2, 15, 1065}, {2, 2, 15, 1635},  // three discs
        {0, 1, 12, 966},                     // 1080 - 114 twips
    };
    for (const auto& c : casi) {
        EXPECT_EQ(LeftIconaCD(c.indice, c.limite, c.tpp), c.left) << c.indice << "/" << c.limite << " at " << c.tpp;
    }
}

TEST_F(FrmInsCDTest, AtStartUpItAsksForAnyDiscAndClosesWhenOneArrives) {
    MakeDisc("CD3", 3);
    Unita({"Vuoto"});
    gNumeroCDCorrente = 0;
    AllaAttesa([&](int n) {
        if (n > 1) return;
        EXPECT_EQ(gNumeroCDCorrente, 1) << "the window wears disc 1's colours meanwhile";
        EXPECT_TRUE(Finestra().Visible());
        EXPECT_EQ(Finestra().PulsanteZelAnnulla().Caption(), "ANNULLA");
        EXPECT_EQ(Finestra().FinestraZEL().TitoloFinestra(), "AVVISO");
        EXPECT_FALSE(Finestra().PicOriginal().GetPicture()) << "no previous disc at start-up";
        EXPECT_TRUE(Finestra().PicCdDaInserire().GetPicture());
        // Esc and F1 do nothing at start-up.
        driver.PressKey(forms::vbKeyEscape);
        driver.PressKey(112);
        EXPECT_EQ(Finestra().PulsanteZelAnnulla().Caption(), "ANNULLA");
        Unita({"CD3"});
    });
    MostraPerAvvio();
    EXPECT_FALSE(Finestra().IsLoaded());
    EXPECT_GE(attese, 1);
    EXPECT_TRUE(IsCDInserito(3));
}

TEST_F(FrmInsCDTest, AtStartUpTheButtonEndsTheProgram) {
    Unita({"Vuoto"});
    gNumeroCDCorrente = 0;
    EXPECT_EXIT(
        {
            AllaAttesa([&](int) { PremiPulsante(); });
            MostraPerAvvio();
        },
        ::testing::ExitedWithCode(kCodiceUscitaImmediata), "");
}

TEST_F(FrmInsCDTest, TheGenericPictureCarriesTheIconsOfTheWantedDiscs) {
    MakeDisc("CD2", 2);
    MakeDisc("CD3", 3);
    Unita({"CD2"});
    gNumeroCDCorrente = 2;
    AllaAttesa([&](int n) {
        if (n > 1) return;
        forms::PictureBox& pic = Finestra().PicCdDaInserire();
        const int tpp = 15;
        // The middle of each icon: 19 x 18 pixels at 145 pixels from the top.
        EXPECT_EQ(pic.Point(1208 + 9 * tpp, (145 + 9) * tpp), static_cast<std::int32_t>(ColoreIcona(3)));
        EXPECT_EQ(pic.Point(1493 + 9 * tpp, (145 + 9) * tpp), static_cast<std::int32_t>(ColoreIcona(9)));
        EXPECT_EQ(pic.Point(1208 - 2 * tpp, (145 + 9) * tpp), static_cast<std::int32_t>(gfx::Rgb(240, 240, 240)));
        EXPECT_TRUE(Finestra().PicOriginal().GetPicture()) << "the previous disc's picture lies beneath";
        Unita({"CD3"});  // disc 3 takes disc 2's place in the drive
    });
    EXPECT_EQ(CambioCDGlobale({3, 9}, true), EsitoCambioCD::Pronto);
    EXPECT_EQ(gNumeroCDCorrente, 3);
    EXPECT_EQ(controlli_aggiornamento, 1) << "a change through the window checks the new disc for a newer program";
}

TEST_F(FrmInsCDTest, GivingUpWithThePreviousDiscGoneAsksForItBack) {
    MakeDisc("CD2", 2);
    Unita({"Vuoto"});
    gNumeroCDCorrente = 2;
    std::vector<std::string> didascalie;
    AllaAttesa([&](int n) {
        if (n == 1) {
            PremiPulsante();  // the nested wait for disc 2 runs inside this press
        } else if (n == 2) {
            didascalie.push_back(Finestra().PulsanteZelAnnulla().Caption());
            EXPECT_FALSE(Finestra().PicCdDaInserire().Visible()) << "the previous disc's picture shows";
            // Esc does nothing once the button was pressed.
            driver.PressKey(forms::vbKeyEscape);
            Unita({"CD2"});
        }
    });
    EXPECT_EQ(CambioCDGlobale({3}, true), EsitoCambioCD::Rifiutato);
    EXPECT_EQ(didascalie, std::vector<std::string>{"TERMINA IL PROGRAMMA"});
    EXPECT_EQ(gNumeroCDCorrente, 2);
    EXPECT_FALSE(Finestra().IsLoaded());
    EXPECT_EQ(controlli_aggiornamento, 0);
}

TEST_F(FrmInsCDTest, ASecondPressWhileThePreviousDiscIsAwayEndsTheProgram) {
    Unita({"Vuoto"});
    gNumeroCDCorrente = 2;
    EXPECT_EXIT(
        {
            AllaAttesa([&](int n) {
                if (n > 2) return;
                driver.App().Sleep(600);  // presses apart, never a double click
                PremiPulsante();
            });
            EXPECT_NE(CambioCDGlobale({3}, true), EsitoCambioCD::Pronto);
        },
        ::testing::ExitedWithCode(kCodiceUscitaImmediata), "");
}

TEST_F(FrmInsCDTest, GivingUpWithThePreviousDiscStillInADriveClosesAtOnce) {
    MakeDisc("CD2", 2);
    Unita({"CD2"});
    gNumeroCDCorrente = 2;
    AllaAttesa([&](int n) {
        if (n == 1) driver.PressKey(forms::vbKeyEscape);  // before any press, Esc is the button
    });
    EXPECT_EQ(CambioCDGlobale({3}, true), EsitoCambioCD::Rifiutato);
    EXPECT_EQ(attese, 1) << "the nested wait finds disc 2 at once";
    EXPECT_EQ(gNumeroCDCorrente, 2);
    EXPECT_FALSE(Finestra().IsLoaded());
}

// The program's end begins while the disc is awaited: the window gives nothing up and
// presses nothing, the old disc stays current and the change says it was interrupted.
TEST_F(FrmInsCDTest, TheProgramsEndDuringTheWaitEndsTheChangeAsInterrupted) {
    MakeDisc("CD2", 2);
    Unita({"CD2"});
    gNumeroCDCorrente = 2;
    AllaAttesa([&](int n) {
        if (n == 1) driver.App().Quit();
    });
    EXPECT_EQ(CambioCDGlobale({3}, true), EsitoCambioCD::Interrotto);
    EXPECT_EQ(attese, 1);
    EXPECT_EQ(gNumeroCDCorrente, 2);
    EXPECT_EQ(Finestra().PulsanteZelAnnulla().Caption(), kCaptionAnnulla) << "the button was pressed";
    EXPECT_EQ(controlli_aggiornamento, 0);
}

// The same end while another disc's root is asked for: the request tells its caller to stop
// and leaves the program's end to the loop.
TEST_F(FrmInsCDTest, TheProgramsEndWhileADiscRootIsAskedForStopsTheCaller) {
    MakeDisc("CD2", 2);
    Unita({"CD2"});
    gNumeroCDCorrente = 2;
    AllaAttesa([&](int n) {
        if (n == 1) driver.App().Quit();
    });
    std::string radice = "?";
    EXPECT_FALSE(RichiediPathCd(3, radice));
    EXPECT_EQ(radice, "");
    EXPECT_EQ(gNumeroCDCorrente, 2);
}

TEST_F(FrmInsCDTest, AFrameButtonActsAsTheButton) {
    MakeDisc("CD2", 2);
    Unita({"CD2"});
    gNumeroCDCorrente = 2;
    AllaAttesa([&](int n) {
        if (n != 1) return;
        std::int16_t indice = 1;
        Finestra().FinestraZEL().ClickPulsante(indice);
    });
    EXPECT_EQ(CambioCDGlobale({5}, true), EsitoCambioCD::Rifiutato);
    EXPECT_EQ(attese, 1);
}

}  // namespace
}  // namespace vek
