// The file locator over a drive table: the installation on C:, disc 3 in D:.
#include "startup/ModGloMoravent.h"

#include "StartupFixture.h"
#include "startup/CambioCD.h"
#include "startup/CfgSettings.h"
#include "startup/EsciDalProgramma.h"
#include "startup/StartupGlobals.h"

namespace vek {
namespace {

// Asks the file locator and the root functions PathCd, PathProgramma and PathDirectoryMoravent2001
// for paths, over temporary folders that the written settings map to drive letters. SetUp gives an
// installation on C: and disc 3 in D:; the tests then change the drive table, the disc folders or
// the globals before asking. The user's reply to a disc request and the running program's folder
// come in through callbacks. The last test needs none of this and checks the extension chosen for
// a media type.
class LocatorTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        // This file marks C: as the program's folder; the tests that delete it get a fallback path
        // instead.
        test::WriteText(dir / "Install" / "Vek2002.exe", "MZ");
        std::filesystem::create_directories(dir / "Install" / "Fultext");
        MakeDisc("CD3", 3);
        WriteSettings("C=Install,fixed\nD=CD3,cdrom\n", "");
        // Both globals are set anew for each test because the calls under test change them:
        // PathProgramma can rewrite gBaseDir, and a disc change rewrites gNumeroCDCorrente.
        gBaseDir = "C:\\";
        gNumeroCDCorrente = 3;
    }
};

// A bare name and the full path expected for it, where an empty path means that the locator knows
// no place for the name.
struct Riga {
    const char* nome;
    const char* path;
};

TEST_F(LocatorTest, BareNamesToPaths) {
    // This bitmap exists directly in Dati\Bmp and is expected there, while 9_barra.bmp, which is
    // not created, is expected in Menu Principale.
    test::WriteText(dir / "CD3" / "Dati" / "Bmp" / "3_presente.bmp", "");
    test::WriteText(dir / "CD3" / "Dati" / "Media" / "Filmati" / "40001.avi", "");
    test::WriteText(dir / "CD3" / "Dati" / "Media" / "Animazioni" / "50001.SWF", "");
    // Being in the installation, PERC0001.rtf resolves to C:\. PERC0002.rtf is not there and
    // resolves to Dati\Percorsi on the disc.
    test::WriteText(dir / "Install" / "PERC0001.rtf", "");
    // Most of these files are never created, so a returned path does not prove that the file
    // exists. Letter case can matter: ASTO_LEG03.jpg goes to Legende, but asto_leg03.jpg stays in
    // Storico. Numbered pictures go in a folder named by their first three digits, so 12345.fif
    // lands in 123 and also becomes .JPG. A leading disc number does not by itself change the
    // disc: 5_Lemmario.mdb is still sought on disc 3 in D:.
    const Riga righe[] = {
        // Skin bitmaps and databases in disc form; the folder part of the argument is ignored.
        {"C:\\Temp\\0_VEK2002.mdb", "C:\\Mdb\\0_VEK2002.mdb"},
        {"0_spl_bkg.bmp", "C:\\Bmp\\0_spl_bkg.bmp"},
        {"3_presente.bmp", "D:\\Dati\\Bmp\\3_presente.bmp"},
        {"9_barra.bmp", "D:\\Dati\\Bmp\\Menu Principale\\9_barra.bmp"},
        {"5_Lemmario.mdb", "D:\\Dati\\Lib\\5_Lemmario.mdb"},
        // Pictures by prefix.
        {"AGEO0001.jpg", "D:\\Dati\\Atlanti\\Geografico\\AGEO0001.jpg"},
        {"amus0001.gif", "D:\\Dati\\Atlanti\\Musica\\amus0001.gif"},
        {"TMUS1.bmp", "D:\\Dati\\Timeline\\Musica\\TMUS1.bmp"},
        {"AART1.jpg", "D:\\Dati\\Atlanti\\Arte\\AART1.jpg"},
        {"TART1.jpg", "D:\\Dati\\Timeline\\Arte\\TART1.jpg"},
        {"APOE1.jpg", "D:\\Dati\\Antologie\\Poesia\\APOE1.jpg"},
        {"ATEA1.jpg", "D:\\Dati\\Antologie\\Teatro\\ATEA1.jpg"},
        {"ASTO_LEG03.jpg", "D:\\Dati\\Atlanti\\Storico\\Legende\\ASTO_LEG03.jpg"},
        {"asto_leg03.jpg", "D:\\Dati\\Atlanti\\Storico\\asto_leg03.jpg"},
        {"ASTO_SIN01.jpg", "D:\\Dati\\Atlanti\\Storico\\Sinossi\\ASTO_SIN01.jpg"},
        {"ASTO0001.jpg", "D:\\Dati\\Atlanti\\Storico\\ASTO0001.jpg"},
        {"CTEM_LEG1.bmp", "D:\\Dati\\Atlanti\\CarteTematiche\\Legende\\CTEM_LEG1.bmp"},
        {"CTEM0001.bmp", "D:\\Dati\\Atlanti\\CarteTematiche\\CTEM0001.bmp"},
        {"TSTO0001.jpg", "D:\\Dati\\Timeline\\Storia\\TSTO0001.jpg"},
        {"TDat09.jpg", "D:\\Dati\\Timeline\\Date\\TDat09.jpg"},
        {"TLET1.jpg", "D:\\Dati\\Timeline\\Letteratura\\TLET1.jpg"},
        {"TFIL1.jpg", "D:\\Dati\\Timeline\\Filosofia\\TFIL1.jpg"},
        {"TSCI1.jpg", "D:\\Dati\\Timeline\\Scienze\\TSCI1.jpg"},
        {"TSPO1.jpg", "D:\\Dati\\Timeline\\Sport\\TSPO1.jpg"},
        {"TGEN1.jpg", "D:\\Dati\\Timeline\\Generale\\TGEN1.jpg"},
        {"ACOR1.jpg", "D:\\Dati\\Atlanti\\CorpoUmano\\ACOR1.jpg"},
        {"LABO1.jpg", "D:\\Dati\\Laboratorio\\LABO1.jpg"},
        {"CODI1.jpg", "D:\\Dati\\Codici\\CODI1.jpg"},
        {"ICON_AUDIO.bmp", "C:\\Bmp\\IconeMedia\\Icone\\ICON_AUDIO.bmp"},
        {"FORM0042.jpg", "D:\\Dati\\Media\\Formule\\0042.jpg"},
        {"10234.JPG", "D:\\Dati\\Media\\Immagini\\102\\10234.JPG"},
        {"A0012.BMP", "D:\\Dati\\Media\\Bandiere\\A0012.BMP"},
        {"a0012.obj", "D:\\Dati\\Media\\Bandiere\\a0012.obj"},
        {"HaiVinto.jpg", ""},
        {"00123.jpg", "D:\\Dati\\Media\\Immagini\\001\\00123.jpg"},
        {"0abc.jpg", ""},
        // Extension fixes.
        {"12345.fif", "D:\\Dati\\Media\\Immagini\\123\\12345.JPG"},
        {"grafico.xls", "D:\\Dati\\Media\\TabelleStatiche\\grafico.ZEL"},
        {"scheda.jpeg", ""},
        {"leggimi.txt", ""},
        {"ab", ""},
        // Databases by prefix.
        {"AGEO.mdb", "D:\\Dati\\Atlanti\\Geografico\\AGEO.mdb"},
        {"ASTO.mdb", "D:\\Dati\\Atlanti\\Storico\\ASTO.mdb"},
        {"CTEM.mdb", "D:\\Dati\\Atlanti\\CarteTematiche\\CTEM.mdb"},
        {"ACOR.mdb", "D:\\Dati\\Atlanti\\CorpoUmano\\ACOR.mdb"},
        {"APOE.mdb", "D:\\Dati\\Antologie\\Poesia\\APOE.mdb"},
        {"AMUS.mdb", "D:\\Dati\\Atlanti\\Musica\\AMUS.mdb"},
        {"AART.mdb", "D:\\Dati\\Atlanti\\Arte\\AART.mdb"},
        {"ATEA.mdb", "D:\\Dati\\Antologie\\Teatro\\ATEA.mdb"},
        {"TSPO.mdb", "D:\\Dati\\Timeline\\Sport\\TSPO.mdb"},
        {"TDAT.mdb", "D:\\Dati\\Timeline\\Date\\TDAT.mdb"},
        {"CODI.mdb", "D:\\Dati\\Codici\\CODI.mdb"},
        {"ALTRO.mdb", ""},
        // Movies.
        {"0_intro.avi", "C:\\0_intro.avi"},
        {"3_Sigla.avi", "D:\\Dati\\3_Sigla.avi"},
        {"5_help_Glossari.swf", "D:\\Dati\\5_help_Glossari.swf"},
        {"ACOR0001.mov", "D:\\Dati\\Atlanti\\CorpoUmano\\ACOR0001.mov"},
        {"HELP0001.swf", "D:\\Dati\\Help\\HELP0001.swf"},
        {"40001.avi", "D:\\Dati\\Media\\Filmati\\40001.avi"},
        {"50001.SWF", "D:\\Dati\\Media\\Animazioni\\50001.SWF"},
        {"Q0007.MOV", "D:\\Dati\\Media\\Qtvr\\Q0007.MOV"},
        // Rich text.
        {"ASTO1.rtf", "D:\\Dati\\Atlanti\\Storico\\Rtf\\ASTO1.rtf"},
        {"AMUS1.rtf", "D:\\Dati\\Atlanti\\Musica\\Rtf\\AMUS1.rtf"},
        {"AART1.rtf", "D:\\Dati\\Atlanti\\Arte\\Rtf\\AART1.rtf"},
        {"APOE1.rtf", "D:\\Dati\\Antologie\\Poesia\\Rtf\\APOE1.rtf"},
        {"ATEA1.rtf", "D:\\Dati\\Antologie\\Teatro\\Rtf\\ATEA1.rtf"},
        {"PERC0001.rtf", "C:\\PERC0001.rtf"},
        {"PERC0002.rtf", "D:\\Dati\\Percorsi\\PERC0002.rtf"},
        {"HELP.rtf", "C:\\HELP.rtf"},
        {"ALTRO.rtf", ""},
        // Programs, sounds, libraries.
        {"BIOD.exe", "D:\\Dati\\Atlanti\\Biodiversita\\BIOD.exe"},
        {"Labo_Diffusione.exe", "D:\\Dati\\Laboratorio\\Labo_Diffusione.exe"},
        {"AMIT.exe", "D:\\Dati\\Atlanti\\Mitologico\\AMIT.exe"},
        {"ASPO.exe", "D:\\Dati\\Atlanti\\Sport\\ASPO.exe"},
        {"Credits.exe", "D:\\Dati\\Credits.exe"},
        {"Setup.exe", ""},
        {"AMUS0001.mp3", "D:\\Dati\\Atlanti\\Musica\\Mp3\\AMUS0001.mp3"},
        {"30001.MP3", "D:\\Dati\\Media\\Audio\\30001.MP3"},
        {"3_lib.lib", "D:\\Dati\\Lib\\3_lib.lib"},
    };
    for (const auto& r : righe) EXPECT_EQ(RitornaPathNameCompletoDaNomeFile(r.nome), r.path) << r.nome;
    // Names without a known place must give an empty path quietly, with no message to the user.
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(LocatorTest, HelpMovieOfAnotherDiscAsksForThatDisc) {
    MakeDisc("CD5", 5);
    std::vector<std::int32_t> chiesti;
    // The callback plays the user. Returning true is not enough: the drive table must show the
    // requested disc by then, since the next test also returns true, leaves the table alone and
    // sees the program end.
    SetRichiestaInserimentoCD([&](const std::vector<std::int32_t>& cd) {
        chiesti = cd;
        WriteSettings("C=Install,fixed\nD=CD5,cdrom\n", "");  // the user puts disc 5 in
        return true;
    });
    // The 5 before _HELP names the disc. Disc 3 is current, so the locator has to obtain disc 5
    // before it can build the path. The lower-case 5_help_Glossari.swf in the table above causes
    // no such request.
    EXPECT_EQ(RitornaPathNameCompletoDaNomeFile("5_HELP_Glossari.swf"), "D:\\Dati\\Help\\5_HELP_Glossari.swf");
    EXPECT_EQ(chiesti, std::vector<std::int32_t>{5});
    EXPECT_EQ(gNumeroCDCorrente, 5);
    // The callback holds references to this test's locals, so it must be removed before they go
    // out of scope.
    SetRichiestaInserimentoCD({});
}

TEST_F(LocatorTest, RefusedDiscEndsTheProgram) {
    // The block runs in a child process, so the callback set inside it does not remain in this one
    // and needs no removal.
    EXPECT_EXIT(
        {
            SetRichiestaInserimentoCD([](const std::vector<std::int32_t>&) { return true; });  // the user gives up
            RitornaPathNameCompletoDaNomeFile("5_HELP_Glossari.swf");
        },
        ::testing::ExitedWithCode(kCodiceUscitaImmediata), "");
}

TEST_F(LocatorTest, AbsentCurrentDiscGivesNoRootRatherThanAnotherDisc) {
    // Disc 3 stays the current one while the only reader now holds disc 2. D: must not be given as
    // the root of disc 3, because files would then be sought on the wrong disc.
    MakeDisc("CD2", 2);
    WriteSettings("C=Install,fixed\nD=CD2,cdrom\n", "");
    EXPECT_EQ(PathCd(3), "");
    // The empty root is joined as it is, which leaves a path that starts with a backslash and has
    // no drive letter.
    EXPECT_EQ(RitornaPathNameCompletoDaNomeFile("3_Lemmario.mdb"), "\\Dati\\Lib\\3_Lemmario.mdb");
}

TEST_F(LocatorTest, DvdCurrentAnswersForEveryDisc) {
    MakeDisc("DVD", 9);
    WriteSettings("C=Install,fixed\nE=DVD,cdrom\n", "");
    // Disc 9 is the DVD. With it current and in E:, disc 4 gets the root E:, and a help movie
    // numbered 4 resolves there without a change of disc.
    gNumeroCDCorrente = 9;
    EXPECT_EQ(PathCd(4), "E:");
    EXPECT_EQ(RitornaPathNameCompletoDaNomeFile("4_HELP_x.swf"), "E:\\Dati\\Help\\4_HELP_x.swf");
}

TEST_F(LocatorTest, CdSuHdReadsDiscsFromTheInstallation) {
    gCDSuHD = true;
    EXPECT_EQ(PathDirectoryMoravent2001(), "C:");
    // The disc root is now a folder below the installation root: C: followed by \CdImages\CD5. The
    // disc still in D: plays no part.
    EXPECT_EQ(PathCd(5), "C:\\CdImages\\CD5");
}

TEST_F(LocatorTest, CdSuHdDevelopmentRootIsCheckedThroughTheDrives) {
    gCDSuHD = true;
    // This file under cdimages\CD1 is all the test puts in the development tree, and it is enough
    // for Moravent2001 to be taken as the root instead of plain C:.
    test::WriteText(dir / "Dev" / "Moravent2001" / "cdimages" / "CD1" / "AUTORUN.INF", "");
    WriteSettings("C=Dev,fixed\n", "");
    EXPECT_EQ(PathDirectoryMoravent2001(), "C:\\Moravent2001");
}

TEST_F(LocatorTest, ProgramFolderFallsBackToTheRunningProgramsFolder) {
    std::filesystem::remove(dir / "Install" / "Vek2002.exe");
    test::WriteText(dir / "Bin" / "Vek2002.exe", "MZ");
    SetCartellaEseguibile([&] { return dir / "Bin"; });
    // E: is the temporary folder itself, so the running program's folder, dir / "Bin", can be
    // written as E:\Bin.
    WriteSettings("C=Install,fixed\nD=CD3,cdrom\nE=.,fixed\n", "");
    EXPECT_EQ(PathProgramma(), "E:\\Bin");
    EXPECT_EQ(gBaseDir, "E:\\Bin");
    // Only the program's folder has moved; the installation root is still C:.
    EXPECT_EQ(PathDirectoryMoravent2001(), "C:");
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(LocatorTest, ProgramFileNowhereIsSaidOnce) {
    std::filesystem::remove(dir / "Install" / "Vek2002.exe");
    SetCartellaEseguibile([&] { return dir / "Bin"; });
    EXPECT_EQ(PathProgramma(), "C:\\DirectoryProgramma");
    // The second call returns the same fallback path but must not repeat the message, so the count
    // below stays at one.
    EXPECT_EQ(PathProgramma(), "C:\\DirectoryProgramma");
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(user.showings[0].richiesta.messaggio, "Non trovato il path programma!!");
}

TEST(MediaExtension, ByTypeAndWhichFile) {
    const struct {
        char tipo;
        char sotto;
        // Picks one of the files belonging to an item: type B gives .MP3 for 1 and .BMP for 2.
        std::int16_t quale;
        const char* atteso;  // nullptr: no value
    } casi[] = {
        {'1', ' ', 1, ".JPG"}, {'7', ' ', 2, ".JPG"}, {'3', ' ', 1, ".MP3"}, {'9', ' ', 2, ".JPG"},
        {'B', ' ', 1, ".MP3"}, {'B', ' ', 2, ".BMP"}, {'4', '2', 1, ".MOV"}, {'4', ' ', 2, ".AVI"},
        {'5', '2', 1, ".SWF"}, {'5', '1', 1, ".AVI"}, {'6', ' ', 1, ".ZEL"}, {'A', ' ', 2, ".BMP"},
        {'Q', ' ', 1, ".MOV"}, {'Z', ' ', 1, nullptr}, {'0', ' ', 1, nullptr},
    };
    for (const auto& c : casi) {
        const auto e = RitornaEstensioneDaTipoFile(c.tipo, c.sotto, c.quale);
        // Rows without a value need their own branch, because a std::string cannot be built from a
        // null pointer.
        if (c.atteso) {
            EXPECT_EQ(e, std::optional<std::string>(c.atteso)) << c.tipo << c.sotto << c.quale;
        } else {
            EXPECT_FALSE(e.has_value()) << c.tipo;
        }
    }
}

}  // namespace
}  // namespace vek
