// The intro window: which movie a disc plays, how its media control is set up, the three
// endings of the movie, and what the window does when the disc has none.
#include "startup/FrmSiglaIniziale.h"

#include "Attese.h"
#include "HeadlessDriver.h"
#include "StartupFixture.h"
#include "common/CodaUnload.h"
#include "common/ErrorReporter.h"
#include "media/MediaZEL2001.h"
#include "platform/forms/Application.h"
#include "sample/SampleEdition.h"
#include "shell/FrmPrincipale.h"
#include "startup/CfgSettings.h"
#include "startup/Frm_Splash.h"
#include "startup/StartupGlobals.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vek {
namespace {

class FrmSiglaInizialeTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        test::WriteText(dir / "Install" / "Vek2002.exe", "MZ");
        MakeDisc("CD3", 3);
        WriteSettings("C=Install,fixed\nD=CD3,cdrom\n", "");
        gBaseDir = "C:\\";
        gNumeroCDCorrente = 3;
    }
    void TearDown() override {
        // A window a case left queued for unloading goes with the case: the next case in the
        // same process starts with the queue empty.
        gCodaUnloadForm.fill(nullptr);
        gNumFormInCodaUnload = 0;
        StartupFixture::TearDown();
    }
    // Loads the intro window over a loaded splash: it must queue itself for unloading,
    // stay out of sight and leave the splash alone, as on a disc without a movie.
    FrmSiglaIniziale& CaricaESiAccoda() {
        Frm_Splash::Instance().Load();
        FrmSiglaIniziale& sigla = FrmSiglaIniziale::Instance();
        sigla.Load();
        EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(sigla));
        EXPECT_FALSE(sigla.Visible());
        EXPECT_TRUE(Frm_Splash::Instance().IsLoaded());
        return sigla;
    }
    testsupport::HeadlessDriver driver;
};

// Whether the process holds `file` open, as the kernel lists the process's descriptors.
bool FileAperto(const std::filesystem::path& file) {
    const std::filesystem::path cercato = std::filesystem::weakly_canonical(file);
    std::error_code ec;
    for (const auto& d : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code ec_link;
        const std::filesystem::path aperto = std::filesystem::read_symlink(d.path(), ec_link);
        if (!ec_link && aperto == cercato) return true;
    }
    return false;
}

TEST_F(FrmSiglaInizialeTest, TheVideoIsPreferredToTheFlashMovie) {
    const auto dati = dir / "CD3" / "Dati";
    EXPECT_FALSE(TrovaFilmatoSigla(3)) << "neither file";
    test::WriteText(dati / "3_Sigla.swf", "FWS");
    auto filmato = TrovaFilmatoSigla(3);
    ASSERT_TRUE(filmato);
    EXPECT_EQ(filmato->percorso, "D:\\Dati\\3_Sigla.swf");
    EXPECT_EQ(filmato->sotto_tipo, 50);
    test::WriteText(dati / "3_Sigla.avi", "RIFF");
    filmato = TrovaFilmatoSigla(3);
    ASSERT_TRUE(filmato);
    EXPECT_EQ(filmato->percorso, "D:\\Dati\\3_Sigla.avi");
    EXPECT_EQ(filmato->sotto_tipo, 49);
}

TEST_F(FrmSiglaInizialeTest, WithoutAMovieItQueuesItselfAndLeavesTheSplashAlone) {
    FrmSiglaIniziale& sigla = CaricaESiAccoda();
    EXPECT_NEAR(sigla.Text1().Top(), -1000, 15) << "out of sight above the window, to the pixel";
}

TEST_F(FrmSiglaInizialeTest, TheMovieIsHandedToTheMediaControlWithItsSubType) {
    struct Caso {
        const char* file;
        const char* sotto_tipo;
    };
    const Caso casi[] = {{"3_Sigla.swf", "50"}, {"3_Sigla.avi", "49"}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.file);
        // A video must be a real one: the control measures it as it opens it.
        if (std::string(caso.sotto_tipo) == "49") {
            std::filesystem::copy_file(
                sample::SharedSampleEdition(VEK_BINARY_DIR) / "CdImages" / "CD9" / "Dati" / "9_Sigla.avi",
                dir / "CD3" / "Dati" / caso.file);
        } else {
            test::WriteText(dir / "CD3" / "Dati" / caso.file, "x");
        }
        Frm_Splash::Instance().Load();
        FrmSiglaIniziale& sigla = FrmSiglaIniziale::Instance();
        sigla.Load();
        EXPECT_FALSE(IsFinestraInCodaDiUnloadPerSP4(sigla));
        EXPECT_TRUE(sigla.Visible());
        EXPECT_FALSE(Frm_Splash::Instance().IsLoaded()) << "the intro closes the splash";
        const int tpp = forms::Application::Get().TwipsPerPixel();
        EXPECT_EQ(sigla.Width(), 640 * tpp);
        EXPECT_EQ(sigla.Height(), 480 * tpp);
        const MediaZEL2001& media = sigla.ShockwaveSigla();
        EXPECT_EQ(media.Left(), 0);
        EXPECT_EQ(media.Top(), 0);
        EXPECT_EQ(media.Width(), 640 * tpp);
        EXPECT_EQ(media.Height(), 480 * tpp);
        EXPECT_EQ(media.TipoOggetto(), "5");
        EXPECT_EQ(media.SottoTipoOggetto(), caso.sotto_tipo);
        EXPECT_EQ(media.NomeFile1(), std::string("D:\\Dati\\") + caso.file);
        EXPECT_EQ(media.NomeFile2(), "");
        EXPECT_FALSE(media.MostraBarraAvanzamento());
        EXPECT_EQ(media.BackColor(), gfx::Rgb(0, 0, 78));
        EXPECT_TRUE(media.Visible());
        sigla.Unload();
    }
}

TEST_F(FrmSiglaInizialeTest, EachEndingOfTheMovieQueuesTheWindowAndItsUnloadShowsTheMainWindow) {
    const std::vector<std::pair<std::string, std::function<void(MediaZEL2001&)>>> casi = {
        {"end of play", [](MediaZEL2001& m) { m.FinePlay(); }},
        {"double click", [](MediaZEL2001& m) { m.DblClick(); }},
        {"focus", [](MediaZEL2001& m) { m.GotFocus(); }},
    };
    test::WriteText(dir / "CD3" / "Dati" / "3_Sigla.swf", "x");
    for (const auto& [nome, evento] : casi) {
        SCOPED_TRACE(nome);
        FrmPrincipale::Instance().Load();
        FrmSiglaIniziale& sigla = FrmSiglaIniziale::Instance();
        sigla.Load();
        ASSERT_FALSE(IsFinestraInCodaDiUnloadPerSP4(sigla));
        evento(sigla.ShockwaveSigla());
        evento(sigla.ShockwaveSigla());
        EXPECT_TRUE(sigla.IsLoaded()) << "never unloaded inside the control's event";
        EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(sigla));
        EXPECT_EQ(gNumFormInCodaUnload, 1) << "queued once";
        driver.AdvanceClock(50);
        EXPECT_FALSE(sigla.IsLoaded());
        EXPECT_TRUE(FrmPrincipale::Instance().Visible());
        FrmPrincipale::Instance().Unload();
    }
}

// However the intro goes (the movie's end, a double click, the focus, a click on the window,
// or the window unloaded as at the program's end), its movie's file is no longer open: a
// real drive could eject the disc.
TEST_F(FrmSiglaInizialeTest, NoFileOfTheIntroIsOpenOnceItHasGone) {
    struct Fine {
        const char* nome;
        std::function<void(FrmSiglaIniziale&)> chiudi;
    };
    const std::vector<Fine> fini = {
        {"end of play", [](FrmSiglaIniziale& s) { s.ShockwaveSigla().FinePlay(); }},
        {"double click", [](FrmSiglaIniziale& s) { s.ShockwaveSigla().DblClick(); }},
        {"focus", [](FrmSiglaIniziale& s) { s.ShockwaveSigla().GotFocus(); }},
        {"click on the window", [](FrmSiglaIniziale& s) { s.Form_Click(); }},
        {"unloaded", [](FrmSiglaIniziale& s) { s.Unload(); }},
    };
    const auto edizione = sample::SharedSampleEdition(VEK_BINARY_DIR) / "CdImages";
    struct Filmato {
        std::filesystem::path da;
        const char* nome;
        bool tenuto_mentre_suona;  // the engine reads the file as it plays
    };
    const Filmato filmati[] = {
        {edizione / "CD9" / "Dati" / "9_Sigla.avi", "3_Sigla.avi", true},
        {edizione / "CD3" / "Dati" / "3_Sigla.swf", "3_Sigla.swf", false},
    };
    // The main window stays loaded throughout: its unload is the program's end, after
    // which no medium is read any more.
    FrmPrincipale::Instance().Load();
    for (const Filmato& filmato : filmati) {
        const std::filesystem::path file = dir / "CD3" / "Dati" / filmato.nome;
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::copy_file(filmato.da, file, std::filesystem::copy_options::overwrite_existing);
        for (const Fine& fine : fini) {
            SCOPED_TRACE(std::string(filmato.nome) + ", " + fine.nome);
            FrmSiglaIniziale& sigla = FrmSiglaIniziale::Instance();
            sigla.Load();
            driver.Pump();  // the movie opens
            ASSERT_TRUE(sigla.Visible());
            if (filmato.tenuto_mentre_suona) {
                ASSERT_TRUE(FileAperto(file)) << "the movie plays from its file";
            }
            fine.chiudi(sigla);
            driver.AdvanceClock(50);
            ASSERT_FALSE(sigla.IsLoaded());
            // A read given up ends on its own thread, which lets the file go as it ends:
            // waited for with the loop running.
            test::PompaFinche(driver, [&] { return !FileAperto(file); });
            EXPECT_FALSE(FileAperto(file));
        }
        std::filesystem::remove(file);
    }
    FrmPrincipale::Instance().Unload();
}

TEST_F(FrmSiglaInizialeTest, ADamagedVideoIsReportedAndTheIntroEndsInsteadOfStayingBlack) {
    test::WriteText(dir / "CD3" / "Dati" / "3_Sigla.avi", "RIFF, but no video follows");
    SetPresenter();
    for (int i = 0; i < 8; ++i) user.Answer(kRispostaContinua);  // "Ignora l'errore"
    FrmPrincipale::Instance().Load();
    FrmSiglaIniziale& sigla = FrmSiglaIniziale::Instance();
    sigla.Load();
    driver.Pump();  // the video's opening ends
    ASSERT_GE(user.showings.size(), 1u) << "the failure is reported";
    bool misura_segnalata = false;
    for (const auto& showing : user.showings) {
        misura_segnalata |= showing.richiesta.messaggio.find("CalcolaDimensioniOriginaliMedia") != std::string::npos;
    }
    EXPECT_TRUE(misura_segnalata) << "the measuring step names itself";
    EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(sigla));
    driver.AdvanceClock(50);
    EXPECT_FALSE(sigla.IsLoaded());
    EXPECT_TRUE(FrmPrincipale::Instance().Visible()) << "the program goes on to its main window";
    FrmPrincipale::Instance().Unload();
}

TEST_F(FrmSiglaInizialeTest, AClickOnTheWindowStopsTheMovieAndUnloadsAtOnce) {
    test::WriteText(dir / "CD3" / "Dati" / "3_Sigla.swf", "x");
    FrmPrincipale::Instance().Load();
    FrmSiglaIniziale& sigla = FrmSiglaIniziale::Instance();
    sigla.Load();
    sigla.Form_Click();
    EXPECT_FALSE(sigla.IsLoaded());
    EXPECT_TRUE(FrmPrincipale::Instance().Visible());
    driver.AdvanceClock(50);
    EXPECT_EQ(gNumFormInCodaUnload, 0);
}

}  // namespace
}  // namespace vek
