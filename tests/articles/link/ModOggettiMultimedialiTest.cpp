// Media file names: the path of a medium's file on the disc, the old endings looked for
// under their new ones, and the preview that stands in for a missing file.
#include <gtest/gtest.h>

#include <string>

#include "mediawindows/ModOggettiMultimediali.h"
#include "shell/principale/PrincipaleFixture.h"
#include "VociProva.h"

namespace vek {
namespace {

using prova::FinisceCon;

// A type comes either as the character itself or as its character code in decimal: 53 is the
// character 5, and 66 is B. A text that is not wholly a number falls back to its first character:
// 55x gives the preview of 5, though 55 alone would be the code of 7. Unknown types give an empty
// name.
TEST(NomeFilePreviewTest, EachTypeInEitherFormHasItsPreview) {
    struct Riga {
        const char* tipo;
        const char* file;
    } const righe[] = {
        {"5", "0_PreviewAnimazioni.bmp"}, {"53", "0_PreviewAnimazioni.bmp"}, {"B", "0_PreviewImmagini.bmp"},
        {"66", "0_PreviewImmagini.bmp"},  {"3", "0_PreviewAudio.bmp"},       {"7", "0_PreviewCartine.bmp"},
        {"Q", "0_PreviewVisiteVirtuali.bmp"}, {"73", "0_PreviewTabelleEconomiche.bmp"},
        {"Z", ""}, {"0", ""},
        {"55x", "0_PreviewAnimazioni.bmp"},  // no number: read by its first character, "5"
    };
    for (const Riga& r : righe) EXPECT_EQ(NomeFilePreview(r.tipo), r.file) << r.tipo;
}

// The program is started because the paths depend on its set-up; no window is needed.
class NomeFileMediaTest : public test::PrincipaleFixture {
protected:
    void SetUp() override { Avvia(9); }
};

TEST_F(NomeFileMediaTest, AFileOnTheDiscIsFoundUnderItsNewEndingAndKeepsTheType) {
    struct Riga {
        const char* tipo;
        const char* nome;
        const char* fine;
    } const righe[] = {
        {"49", "10101.JPG", "\\Dati\\Media\\Immagini\\101\\10101.JPG"},
        {"1", "10101.fif", "\\Dati\\Media\\Immagini\\101\\10101.JPG"},
        {"54", "40408.xls", "\\Dati\\Media\\TabelleStatiche\\40408.ZEL"},
        {"51", "10107.wav", "\\Dati\\Media\\Audio\\10107.MP3"},
        {"53", "50501.SWF", "\\Dati\\Media\\Animazioni\\50501.SWF"},
    };
    for (const Riga& r : righe) {
        // The type is passed by reference and may be rewritten, so each row needs its own string.
        // Here it must come back as it went in.
        std::string tipo = r.tipo;
        const std::string path = NomeFileMediaCompletoDaTipoMediaENomeFile(tipo, r.nome);
        EXPECT_TRUE(FinisceCon(path, r.fine)) << r.nome << " -> " << path;
        EXPECT_EQ(tipo, r.tipo) << r.nome;
    }
}

// The preview is a picture, so the type changes with it: 53 becomes 50, the code of the character
// 2, and 5 becomes 2. A caller must use the type as it stands after the call, or the bitmap would
// be treated as an animation or a sound.
TEST_F(NomeFileMediaTest, AMissingFileGivesThePreviewAndThePictureTypeInTheFormGiven) {
    struct Riga {
        const char* tipo;
        const char* preview;
        const char* tipo_dopo;
    } const righe[] = {
        {"53", "\\Bmp\\0_PreviewAnimazioni.bmp", "50"},
        {"5", "\\Bmp\\0_PreviewAnimazioni.bmp", "2"},
        {"3", "\\Bmp\\0_PreviewAudio.bmp", "2"},
    };
    for (const Riga& r : righe) {
        std::string tipo = r.tipo;
        const std::string path = NomeFileMediaCompletoDaTipoMediaENomeFile(tipo, "99999.SWF");
        EXPECT_TRUE(FinisceCon(path, r.preview)) << r.tipo << " -> " << path;
        EXPECT_EQ(tipo, r.tipo_dopo) << r.tipo;
    }
}

}  // namespace
}  // namespace vek
