// The atlas home page on the sample edition: its composition by pixels at 800 x 600 and
// 1024 x 768, the logo of the DVD and of a CD, what its items hand to the environment
// opener, the codes' history steps, a laboratory program started through a stand-in
// runner, a refused disc, the close button, and the road from the opener to an atlas.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "SessioneCampione.h"
#include "atlases/FrmHomeAtlanti.h"
#include "atlases/FrmSfondoAtlanti.h"
#include "common/CodaUnload.h"
#include "common/FrmAttendere.h"
#include "controls/ToolbarZel2001.h"
#include "controls/ZELMenu2001.h"
#include "platform/forms/Image.h"
#include "platform/forms/PictureBox.h"
#include "platform/registry/Registry.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"
#include "startup/CambioCD.h"
#include "startup/ProgrammiCompagni.h"
#include "startup/StartupGlobals.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

template <int kLarghezza, int kAltezza, int kDisco>
class HomeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        copia = test::PreparaCopiaCampione(env, utente, kDisco);
        test::AvviaFinoAllaPrincipale(utente, driver, kDisco);
        HISTORY_Svuota();
    }
    void TearDown() override {
        SetApertoreAmbienti({});
        SetChiusuraAmbientiSulCD({});
        SetOsservatoreAttesaProgramma({});
        test::ScaricaFinestre();
        test::RipristinaProgramma();
    }
    static FrmHomeAtlanti& Home() { return FrmHomeAtlanti::Instance(); }
    // The page of `tipo` composed and presented.
    void Componi(std::int32_t tipo) {
        EXPECT_TRUE(Home().SetCodiceAtlante(tipo));
        driver.Pump();
    }
    // The middle of menu item `item` on the screen.
    gfx::Point PuntoVoce(int item) {
        controls::ZELMenu2001& menu = *Home().ZELMenuAtlante();
        const gfx::Point centro = testsupport::HeadlessDriver::CenterOf(menu);
        const int pixel = 15;
        const int top = centro.y - menu.Height() / pixel / 2;
        const auto& voce = menu.Items()[static_cast<std::size_t>(item)];
        return {centro.x, top + (voce.Inizio + voce.Fine) / 2 / pixel};
    }
    // A file of the edition's discs, read as a picture.
    gfx::Bitmap Immagine(const std::string& relativo) const {
        return *forms::LoadPicture((copia.root / "CdImages" / relativo).string());
    }
    static bool Uguali(const gfx::Bitmap& a, const gfx::Bitmap& b) {
        return a.Width() == b.Width() && a.Height() == b.Height() &&
               std::equal(a.Data(), a.Data() + static_cast<std::size_t>(a.Width()) * a.Height(), b.Data());
    }
    gfx::Color Sopra() const { return static_cast<gfx::Color>(Home().ColoreSopra()); }
    gfx::Color Sotto() const { return static_cast<gfx::Color>(Home().ColoreSotto()); }

    testsupport::TestEnvironment env;
    test::UtenteCheIgnora utente;
    testsupport::HeadlessDriver driver{gfx::Size{kLarghezza, kAltezza}};
    sample::SampleCopy copia;
    std::vector<RichiestaAmbiente> aperture;
};

using HomeDVD800 = HomeFixture<800, 600, 9>;
using HomeDVD = HomeFixture<1024, 768, 9>;
using HomeCD7 = HomeFixture<1024, 768, 7>;

TEST_F(HomeDVD800, TheMusicPageIsComposedFromItsPictures) {
    Componi(7);
    FrmHomeAtlanti& h = Home();
    ASSERT_TRUE(h.Visible());
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
    // The whole screen but a strip as high as the menu bar and one pixel.
    EXPECT_EQ(h.Left(), 0);
    EXPECT_EQ(h.Top(), 0);
    EXPECT_EQ(h.Width(), 800 * 15);
    EXPECT_EQ(h.Height(), FrmPrincipale::Instance().AltezzaUtile());
    // On 600 lines the home picture's top edge is 86 pixels down; it is centred across.
    forms::Image& foto = *h.ImgHomeAtlanti();
    EXPECT_EQ(foto.Top(), 86 * 15);
    EXPECT_EQ(foto.Left(), (800 - 480) / 2 * 15);
    EXPECT_EQ(h.ZELMenuAtlante()->Left(), 150);
    EXPECT_EQ(h.ZELMenuAtlante()->Top(), 1140);
    EXPECT_EQ(h.ZELMenuAtlante()->ListCount(), 6);
    // The strip's corners give the two bands' colours.
    const gfx::Bitmap striscia = Immagine("CD9/Dati/Atlanti/Musica/AMus_Side.bmp");
    EXPECT_EQ(Sopra(), striscia.GetPixel(0, 0));
    EXPECT_EQ(Sotto(), striscia.GetPixel(39, 399));
    ASSERT_NE(Sopra(), Sotto());
    // Probes: above the picture the band, beside it the strip's copies from the picture's
    // top edge down, the last whole copy reaching the right edge.
    EXPECT_EQ(driver.PixelAt(700, 85), Sopra());
    EXPECT_EQ(driver.PixelAt(690, 86 + 20), striscia.GetPixel(10, 20));
    EXPECT_EQ(driver.PixelAt(770, 86 + 20), striscia.GetPixel(10, 20));
    EXPECT_EQ(driver.PixelAt(799, 86 + 20), striscia.GetPixel(39, 20));
    EXPECT_EQ(driver.PixelAt(20, 86 + 350), striscia.GetPixel(20, 350));
    // Below the copies, the lower band.
    EXPECT_EQ(driver.PixelAt(20, 86 + 400 + 10), Sotto());
    EXPECT_EQ(driver.PixelAt(799, h.Height() / 15 - 1), Sotto());
    // The home picture lies above the copies.
    const gfx::Bitmap foto_file = Immagine("CD9/Dati/Atlanti/Musica/AMus_Home.bmp");
    EXPECT_EQ(driver.PixelAt(160 + 240, 86 + 180), foto_file.GetPixel(240, 180));
    // The DVD shows the atlas's own logo, at the top-left corner.
    EXPECT_TRUE(Uguali(*h.ImgLogo()->GetPicture(), Immagine("CD9/Dati/Atlanti/Musica/AMus_LogoColor.bmp")));
    EXPECT_EQ(h.ImgLogo()->Left(), 0);
    EXPECT_EQ(h.ImgLogo()->Top(), 0);
    driver.SaveScreenshotNamed("atlases-home-musica-800x600-dvd");
}

TEST_F(HomeDVD800, TheCloseButtonStandsAtTheTopRightAndQueuesThePage) {
    Componi(7);
    controls::ToolbarZel2001& chiudi = *Home().ToolbarZelChiudiAmbiente();
    ASSERT_TRUE(chiudi.Visible());
    EXPECT_EQ(chiudi.Top(), 5 * 15);
    EXPECT_EQ(chiudi.Left() + chiudi.Width(), (800 - 5) * 15);
    driver.Click(chiudi);
    EXPECT_FALSE(Home().Enabled());
    EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(Home()));
    driver.AdvanceClock(100);
    EXPECT_FALSE(Home().IsLoaded());
}

TEST_F(HomeDVD, AtFullHeightThePictureIsCentredAndTheBandBelowHasTheStripsLastColour) {
    Componi(9);
    FrmHomeAtlanti& h = Home();
    forms::Image& foto = *h.ImgHomeAtlanti();
    // Centred to the pixel.
    EXPECT_EQ(foto.Top() / 15, (static_cast<int>(h.ScaleHeight()) / 15 - 360) / 2);
    EXPECT_EQ(h.ZELMenuAtlante()->ListCount(), 4);
    // The history page is the ".jpg" one: its strip is read from the ".jpg" file.
    const gfx::Bitmap striscia = Immagine("CD9/Dati/Atlanti/Storico/ASto_Side.jpg");
    EXPECT_EQ(Sopra(), striscia.GetPixel(0, 0));
    EXPECT_EQ(Sotto(), striscia.GetPixel(39, 399));
    const int top = foto.Top() / 15;
    // Below the strip's copies (400 lines from the picture's top edge) the lower band.
    EXPECT_EQ(driver.PixelAt(1000, top + 400), Sotto());
    EXPECT_EQ(driver.PixelAt(1000, top + 399), striscia.GetPixel(0, 399));
    EXPECT_EQ(driver.PixelAt(1000, top - 1), Sopra());
}

TEST_F(HomeCD7, OnACdTheLogoIsTheDiscsAndTheMusicPageTakesItsColours) {
    Componi(7);
    EXPECT_TRUE(Uguali(*Home().ImgLogo()->GetPicture(), Immagine("CD7/Dati/Bmp/7_LogoColor.bmp")));
    EXPECT_EQ(Sopra(), Immagine("CD7/Dati/Atlanti/Musica/AMus_Side.bmp").GetPixel(0, 0));
    EXPECT_NE(Sopra(), Immagine("CD9/Dati/Atlanti/Musica/AMus_Side.bmp").GetPixel(0, 0));
    EXPECT_TRUE(utente.showings.empty());
    driver.SaveScreenshotNamed("atlases-home-musica-1024x768-cd7");
}

TEST_F(HomeCD7, ARefusedDiscComposesNothingAndQueuesThePage) {
    int domande = 0;
    SetChiusuraAmbientiSulCD([&] {
        ++domande;
        return false;
    });
    Componi(16);  // the poetry page is on disc 4
    EXPECT_EQ(domande, 1);
    EXPECT_EQ(gNumeroCDCorrente, 7);
    EXPECT_FALSE(Home().Visible());
    EXPECT_FALSE(Home().ZELMenuAtlante()->GetPicture(0));
    EXPECT_FALSE(Home().ImgHomeAtlanti()->GetPicture());
    EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(Home()));
    driver.AdvanceClock(100);
    EXPECT_FALSE(Home().IsLoaded());
    EXPECT_TRUE(utente.showings.empty());
}

// A disc 7 of the test's own in drive D: its music page has a ".jpg" side strip but no
// ".jpg" home picture, and no ".bmp" side strip, and the disc has no logo.
TEST_F(HomeDVD800, WithoutItsStripThePageStillShowsPlainBandsAndNothingTiled) {
    const fs::path disco = copia.root / "MioCD7";
    const fs::path musica = disco / "Dati" / "Atlanti" / "Musica";
    fs::create_directories(musica);
    fs::create_directories(disco / "Ico");
    fs::copy_file(copia.root / "CdImages/CD7/Ico/VEK2002_7.ICO", disco / "Ico" / "VEK2002_7.ICO");
    // The disc's skin, for the main window, without the logo.
    fs::copy(copia.root / "CdImages/CD7/Dati/Bmp", disco / "Dati" / "Bmp", fs::copy_options::recursive);
    for (const auto& e : fs::recursive_directory_iterator(disco / "Dati" / "Bmp")) {
        if (e.path().filename() == "7_LogoColor.bmp") fs::remove(e.path());
    }
    const fs::path originale = copia.root / "CdImages/CD7/Dati/Atlanti/Musica";
    for (const char* nome : {"AMus_MenuN.bmp", "AMus_MenuR.bmp", "AMus_Home.bmp"}) {
        fs::copy_file(originale / nome, musica / nome);
    }
    fs::copy_file(copia.root / "CdImages/CD6/Dati/Atlanti/Storico/ASto_Side.jpg", musica / "AMus_Side.jpg");
    testsupport::ImpostaDrive(copia, 'D', "MioCD7");
    gNumeroCDCorrente = 7;
    Componi(7);
    FrmHomeAtlanti& h = Home();
    ASSERT_TRUE(h.Visible());
    EXPECT_EQ(utente.Testi(), (std::vector<std::string>{"Non trovato file <D:\\Dati\\Atlanti\\Musica\\AMus_Side.bmp>",
                                                        "Non trovato file <D:\\Dati\\Bmp\\Menu Principale\\7_LogoColor.bmp>"}));
    EXPECT_FALSE(h.PicRiempiSfondo()->GetPicture()) << "the .jpg strip is not taken without the .jpg home";
    EXPECT_FALSE(h.ImgLogo()->GetPicture());
    EXPECT_EQ(h.ZELMenuAtlante()->ListCount(), 6);
    // Both bands take the empty box's own colour; beside the picture nothing is drawn.
    EXPECT_EQ(Sopra(), Sotto());
    EXPECT_EQ(driver.PixelAt(700, 40), Sopra());
    EXPECT_EQ(driver.PixelAt(700, 86 + 360 + 5), Sotto());
    EXPECT_NE(driver.PixelAt(700, 86 + 20), Sopra());
    EXPECT_EQ(driver.PixelAt(700, 86 + 20), driver.PixelAt(790, 86 + 300));
}

TEST_F(HomeDVD, AnEnvironmentWithoutAPageComposesNothing) {
    Componi(6);
    EXPECT_FALSE(Home().Visible());
    EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(Home()));
    EXPECT_TRUE(utente.showings.empty());
    driver.AdvanceClock(100);
    EXPECT_FALSE(Home().IsLoaded());
}

TEST_F(HomeDVD, ItemsHandTheOpenerTheirEnvironmentAndCode) {
    test::RegistraAperture(aperture);
    const struct {
        std::int32_t pagina;
        int item;
        std::int32_t ambiente;
        const char* codice;
        std::int32_t tipo_finestra;
    } casi[] = {
        {7, 0, 8, "1", 15},       {7, 5, 8, "16", 15},       {5, 2, 6, "7", 0},
        {9, 1, 10, "GE205", 0},   {12, 3, 13, "4", 16},      {16, 7, 17, "APOE063", 17},
        {18, 0, 19, "ATEA019", 18}, {14, 1, 15, "200", 13},
    };
    for (const auto& c : casi) {
        aperture.clear();
        FrmSfondoAtlanti::Instance().SetTipoFinestra(0);
        Componi(c.pagina);
        ASSERT_TRUE(Home().Visible()) << c.pagina;
        driver.Click(PuntoVoce(c.item));
        ASSERT_EQ(aperture.size(), 1u) << c.pagina << "/" << c.item;
        EXPECT_EQ(aperture[0].ambiente, c.ambiente) << c.pagina << "/" << c.item;
        EXPECT_EQ(aperture[0].codice, c.codice) << c.pagina << "/" << c.item;
        EXPECT_TRUE(aperture[0].aggiungi_history);
        EXPECT_EQ(aperture[0].sotto_ambiente, -99);
        EXPECT_EQ(aperture[0].finestra_chiamante, nullptr);
        if (c.tipo_finestra != 0) {
            EXPECT_EQ(FrmSfondoAtlanti::Instance().TipoFinestra(), c.tipo_finestra);
        }
        // The page goes through the queue; no wait window is left up.
        EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(Home())) << c.pagina;
        EXPECT_FALSE(FrmAttendere::HasInstance() && FrmAttendere::Instance().IsLoaded()) << c.pagina;
        driver.AdvanceClock(100);
        EXPECT_FALSE(Home().IsLoaded()) << c.pagina;
    }
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(HomeDVD, ACodeIndexRecordsItsOwnStepAndOpensNothing) {
    test::RegistraAperture(aperture);
    Componi(20);
    ASSERT_EQ(Home().ZELMenuAtlante()->ListCount(), 4);
    driver.Click(PuntoVoce(2));
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, 21);
    EXPECT_EQ(aperture[0].codice, "CODI00871");
    EXPECT_FALSE(aperture[0].aggiungi_history);
    ASSERT_EQ(gIndiceHistoryMassimo, 1);
    const VoceHistory& passo = gArrayHistory[1];
    EXPECT_EQ(passo.TipoAmbiente, 21);
    EXPECT_EQ(passo.Prefisso, "");
    EXPECT_EQ(passo.Codice, "CODI00871");
    EXPECT_EQ(passo.Descrizione, " Indice analitico (civile)");
    EXPECT_EQ(passo.NumeroCD, 9);
    driver.AdvanceClock(100);
    EXPECT_FALSE(Home().IsLoaded());
}

TEST_F(HomeDVD, ALaboratoryItemRunsItsProgramAndThePageComesBack) {
    // A stand-in runner of Windows programs that writes its arguments to a file.
    const fs::path script = env.Root() / "runner.sh";
    const fs::path eseguito = env.Root() / "ran.txt";
    test::WriteText(script, "#!/bin/sh\necho \"$@\" > \"" + eseguito.string() + "\"\n");
    ::chmod(script.c_str(), 0755);
    registry::Default().SetSetting("ExeRunner", script.string());
    Componi(4);
    ASSERT_EQ(Home().ZELMenuAtlante()->ListCount(), 12);
    bool pagina_nascosta = true;
    int passate = 0;
    SetOsservatoreAttesaProgramma([&] {
        ++passate;
        pagina_nascosta = pagina_nascosta && !Home().Visible();
    });
    driver.Click(PuntoVoce(9));
    EXPECT_NE(test::ReadText(eseguito).find("CdImages/CD9/Dati/Laboratorio/Labo_Frattali.exe"), std::string::npos);
    EXPECT_TRUE(pagina_nascosta);
    // The page stays, shown again, and the main window is usable again.
    EXPECT_TRUE(Home().Visible());
    EXPECT_FALSE(IsFinestraInCodaDiUnloadPerSP4(Home()));
    EXPECT_TRUE(FrmPrincipale::Instance().Enabled());
    EXPECT_TRUE(FrmPrincipale::Instance().Visible());
    EXPECT_FALSE(FrmAttendere::HasInstance() && FrmAttendere::Instance().IsLoaded());
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(HomeDVD, AFailedLaboratoryProgramIsSaidAndThePageComesBack) {
    Componi(4);
    driver.Click(PuntoVoce(0));  // no runner set: the program cannot start
    EXPECT_EQ(utente.Testi(),
              std::vector<std::string>{"Impossibile eseguire la simulazione: D:\\Dati\\Laboratorio\\Labo_EvoluzioneStellare.exe"});
    EXPECT_TRUE(Home().Visible());
    EXPECT_TRUE(FrmPrincipale::Instance().Enabled());
}

// From the main window: the opener brings the music home up, an item on the screen opens
// the music atlas through the real opener, and the page leaves.
TEST_F(HomeDVD, TheOpenerBringsTheMusicHomeAndAnItemOpensTheAtlas) {
    ASSERT_EQ(AMBIENTE_ApriAmbiente(7, "", true, -99, nullptr, "", "", ""), EsitoApertura::Aperto);
    driver.Pump();
    ASSERT_TRUE(Home().Visible());
    EXPECT_EQ(Home().CodiceAtlante(), 7);
    driver.SaveScreenshotNamed("atlases-home-musica-1024x768-dvd");
    driver.Click(PuntoVoce(0));
    driver.AdvanceClock(200);
    EXPECT_FALSE(Home().IsLoaded());
    FrmSfondoAtlanti& sfondo = FrmSfondoAtlanti::Instance();
    EXPECT_TRUE(sfondo.IsLoaded());
    EXPECT_EQ(sfondo.TipoFinestra(), 15);
    EXPECT_FALSE(FrmAttendere::HasInstance() && FrmAttendere::Instance().IsLoaded());
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

}  // namespace
}  // namespace vek
