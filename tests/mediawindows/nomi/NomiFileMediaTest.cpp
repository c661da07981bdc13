// Media file names on the sample edition: the preview of every type in both forms, the old
// endings looked for under their new ones whatever their case, a missing file answered by
// its type's preview in the form the type was given, a type without a preview, an existing
// file left alone and an empty type reported.
#include <gtest/gtest.h>

#include <string>

#include "mediawindows/ModOggettiMultimediali.h"
#include "SessioneCampione.h"
#include "support/ProgramFixture.h"

namespace vek {
namespace {

// The length test comes first because the sizes are unsigned: for a text shorter than the ending
// the subtraction would wrap and compare() would throw std::out_of_range. An empty ending matches
// any text.
bool FinisceCon(const std::string& testo, const std::string& fine) {
    return testo.size() >= fine.size() && testo.compare(testo.size() - fine.size(), fine.size(), fine) == 0;
}

TEST(NomeFilePreviewTabellaTest, EveryTypeInCharacterAndDecimalForm) {
    // An empty file name marks a type that has no preview. Lower-case 'a' is such a row although
    // 'A' has a preview, so the character is matched with its case.
    struct Riga {
        char tipo;
        const char* file;
    } const righe[] = {
        {'1', "0_PreviewImmagini.bmp"},  {'2', "0_PreviewImmagini.bmp"},
        {'3', "0_PreviewAudio.bmp"},     {'4', "0_PreviewFilmati.bmp"},
        {'5', "0_PreviewAnimazioni.bmp"}, {'6', "0_PreviewTabelle.bmp"},
        {'7', "0_PreviewCartine.bmp"},   {'8', "0_PreviewImmagini.bmp"},
        {'9', "0_PreviewAudio.bmp"},     {'A', "0_PreviewImmagini.bmp"},
        {'B', "0_PreviewImmagini.bmp"},  // a sound, with the picture preview
        {'H', "0_PreviewTabelleClimatiche.bmp"}, {'I', "0_PreviewTabelleEconomiche.bmp"},
        {'Q', "0_PreviewVisiteVirtuali.bmp"},
        {'Z', ""}, {'0', ""}, {'C', ""}, {'a', ""},
    };
    // Each row is asked twice, once as the character and once as its code in decimal: '1' becomes
    // "1" and "49", 'H' becomes "H" and "72". Both must give the same name.
    for (const Riga& r : righe) {
        const std::string carattere(1, r.tipo);
        const std::string decimale = std::to_string(static_cast<int>(r.tipo));
        EXPECT_EQ(NomeFilePreview(carattere), r.file) << carattere;
        EXPECT_EQ(NomeFilePreview(decimale), r.file) << decimale;
    }
    // "7" is the character (code 55), never the number 7.
    EXPECT_EQ(NomeFilePreview("7"), "0_PreviewCartine.bmp");
}

class NomiFileMediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        copia = test::PreparaCopiaCampione(programma.env, utente, 9);
        test::AvviaFinoAllaPrincipale(utente, driver, 9);
    }
    // Runs before the members below are destroyed, so the program, the driver and the scripted
    // user still exist while the windows are unloaded.
    void TearDown() override {
        test::ScaricaFinestre();
        test::RipristinaProgramma();
    }
    std::vector<std::string> MessaggiProgramma() const { return utente.Testi(); }

    test::TestProgram programma;
    testsupport::HeadlessDriver driver;
    test::UtenteCheIgnora utente;
    sample::SampleCopy copia;
};

TEST_F(NomiFileMediaTest, OldEndingsInAnyCaseAreLookedForUnderTheirNewOnes) {
    // A picture lies in a folder named by the first three characters of its code (10101 in 101),
    // while tables and sounds lie directly in theirs.
    struct Riga {
        const char* nome;
        const char* fine;
    } const righe[] = {
        {"10101.JPG", "\\Immagini\\101\\10101.JPG"}, {"10101.jpg", "\\Immagini\\101\\10101.JPG"},
        {"10101.FIF", "\\Immagini\\101\\10101.JPG"}, {"10101.fif", "\\Immagini\\101\\10101.JPG"},
        {"10101.fIf", "\\Immagini\\101\\10101.JPG"}, {"40408.XLS", "\\TabelleStatiche\\40408.ZEL"},
        {"40408.xls", "\\TabelleStatiche\\40408.ZEL"}, {"40408.xLs", "\\TabelleStatiche\\40408.ZEL"},
        {"10107.WAV", "\\Audio\\10107.MP3"},          {"10107.wav", "\\Audio\\10107.MP3"},
        {"10107.mp3", "\\Audio\\10107.MP3"},
    };
    for (const Riga& r : righe) {
        for (const char* tipo : {"1", "49"}) {
            // A fresh string for each call: the function takes the type by reference and can
            // rewrite it, so a shared one could carry a change into the next case.
            std::string t = tipo;
            const std::string path = NomeFileMediaCompletoDaTipoMediaENomeFile(t, r.nome);
            EXPECT_TRUE(FinisceCon(path, r.fine)) << r.nome << " -> " << path;
            EXPECT_EQ(t, tipo) << r.nome << ": an existing file keeps its type";
        }
    }
}

TEST_F(NomiFileMediaTest, AMissingFileGivesItsTypesPreviewAndThePictureTypeInTheSameForm) {
    // tipo_dopo is the picture type in the form that went in: a decimal "53" comes back as "50",
    // the code of '2', and a character "5" comes back as "2".
    struct Riga {
        const char* tipo;
        const char* preview;
        const char* tipo_dopo;
    } const righe[] = {
        {"53", "\\Bmp\\0_PreviewAnimazioni.bmp", "50"}, {"5", "\\Bmp\\0_PreviewAnimazioni.bmp", "2"},
        {"51", "\\Bmp\\0_PreviewAudio.bmp", "50"},      {"9", "\\Bmp\\0_PreviewAudio.bmp", "2"},
        {"B", "\\Bmp\\0_PreviewImmagini.bmp", "2"},     {"66", "\\Bmp\\0_PreviewImmagini.bmp", "50"},
        {"6", "\\Bmp\\0_PreviewTabelle.bmp", "2"},      {"H", "\\Bmp\\0_PreviewTabelleClimatiche.bmp", "2"},
        {"73", "\\Bmp\\0_PreviewTabelleEconomiche.bmp", "50"}, {"Q", "\\Bmp\\0_PreviewVisiteVirtuali.bmp", "2"},
        // A type with more than one character that is no number goes by its first one.
        {"5x", "\\Bmp\\0_PreviewAnimazioni.bmp", "2"},
    };
    for (const Riga& r : righe) {
        std::string tipo = r.tipo;
        // The name is the same for all rows, so the preview can only follow from the type: "51"
        // gives the sound preview although the name ends in .SWF.
        const std::string path = NomeFileMediaCompletoDaTipoMediaENomeFile(tipo, "99999.SWF");
        EXPECT_TRUE(FinisceCon(path, r.preview)) << r.tipo << " -> " << path;
        EXPECT_EQ(tipo, r.tipo_dopo) << r.tipo;
    }
    // Falling back to a preview is a normal answer and shows the user no message.
    EXPECT_TRUE(MessaggiProgramma().empty());
}

TEST_F(NomiFileMediaTest, AMissingFileOfATypeWithoutPreviewGivesNoPathAndKeepsTheType) {
    // The types come in both forms here too: "90" is the code of 'Z' and "48" that of '0'.
    for (const char* tipo : {"Z", "90", "C", "48"}) {
        std::string t = tipo;
        EXPECT_EQ(NomeFileMediaCompletoDaTipoMediaENomeFile(t, "99999.JPG"), "") << tipo;
        EXPECT_EQ(t, tipo);
    }
    // With its file there such a type is shown as it is.
    std::string t = "Z";
    // The type alone is no ground for an empty path; the lack of a preview matters only once the
    // file is not found.
    EXPECT_TRUE(FinisceCon(NomeFileMediaCompletoDaTipoMediaENomeFile(t, "10101.JPG"), "\\10101.JPG"));
    EXPECT_EQ(t, "Z");
    EXPECT_TRUE(MessaggiProgramma().empty());
}

TEST_F(NomiFileMediaTest, AnEmptyTypeIsReportedAndAnswersNoPath) {
    // The file named below exists, so the empty answer comes from the type alone.
    std::string tipo;
    EXPECT_EQ(NomeFileMediaCompletoDaTipoMediaENomeFile(tipo, "10101.JPG"), "");
    EXPECT_EQ(tipo, "");
    // ASSERT rather than EXPECT, because front() on an empty vector is undefined.
    ASSERT_EQ(MessaggiProgramma().size(), 1u);
    EXPECT_NE(MessaggiProgramma().front().find("NomeFileMediaCompletoDaTipoMediaENomeFile"), std::string::npos);
    EXPECT_NE(MessaggiProgramma().front().find("<5>"), std::string::npos);
}

}  // namespace
}  // namespace vek
