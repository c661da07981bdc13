// The copy to the clipboard: a registered text as one RTF document read back by our
// reader and by unrtf, the page heading, weak registrations, the media object's kinds
// (table block, picture box, sound picture) and the media window's button states.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ProgrammiEsterni.h"
#include "articles/FrmCopiaeStampa.h"
#include "articles/ModCopiaeStampa.h"
#include "articles/VekTextCtrl.h"
#include "platform/forms/ClipboardObject.h"
#include "platform/forms/PictureBox.h"
#include "platform/grid/Grid.h"
#include "platform/richtext/RichTextEngine.h"
#include "support/HeadlessDriver.h"
#include "support/ProgramFixture.h"

namespace vek {
namespace {

using richtext::RichTextEngine;

// The base text is 12 points and "grande" 20, since \fs counts half points. The font differs from
// the footer's Arial, and \'e8 gives a character that takes two bytes in UTF-8.
constexpr const char* kArticolo =
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24 Testo dell'articolo con \\'e8 accento."
    "\\par Seconda riga \\fs40 grande\\par}";

class CopiaTest : public ::testing::Test {
protected:
    // The clipboard and the three registrations live outside the fixture, so whatever the previous
    // test left must be emptied before each one.
    CopiaTest() {
        forms::Clipboard().Clear();
        CopiaeStampa_OggettoTesto(std::weak_ptr<RichTextEngine>());
        CopiaeStampa_OggettoMultimediale({});
        CopiaeStampa_OggettoDidascalia({});
    }

    // The caller has to keep the returned pointer: the registration holds the engine weakly, and a
    // dropped one counts as no text.
    std::shared_ptr<RichTextEngine> Articolo(const char* rtf = kArticolo) {
        auto e = std::make_shared<RichTextEngine>();
        e->SetFText(rtf);
        return e;
    }

    // Where `text` starts in the engine's text, in characters.
    static int Posizione(const RichTextEngine& e, const std::string& text) {
        const std::string all = e.Text();
        const std::size_t at = all.find(text);
        if (at == std::string::npos) return -1;
        int chars = 0;
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. For \xC3\xA8
        // the first byte masks to 0xC0 and counts, the second to 0x80 and does not, so text after
        // the accent gets its character position rather than its byte offset.
        for (std::size_t i = 0; i < at; ++i) chars += (static_cast<unsigned char>(all[i]) & 0xC0) != 0x80 ? 1 : 0;
        return chars;
    }

    // Declared first, so the driver exists before the program is built and outlives it on the way
    // down.
    testsupport::HeadlessDriver driver;
    test::TestProgram program;
};

TEST_F(CopiaTest, TheArticleGoesOutAsOneDocumentBothReadersRead) {
    // Text already on the clipboard, to show that the copy replaces it instead of adding to it.
    forms::Clipboard().SetText("prima");
    auto articolo = Articolo();
    CopiaeStampa_OggettoTesto(articolo);
    CopiaeStampa_Copia(kCopiaTesto, "Titolo \xC3\xA8 {x}");

    const std::string rtf = forms::Clipboard().GetText(forms::vbCFRTF);
    ASSERT_FALSE(rtf.empty());
    EXPECT_NE(rtf.find("\\paperw12240\\margl720\\margr720"), std::string::npos);
    EXPECT_EQ(forms::Clipboard().GetText().find("prima"), std::string::npos);
    EXPECT_NE(forms::Clipboard().GetText().find("Testo dell'articolo con \xC3\xA8 accento."), std::string::npos);

    // Our reader: empty heading paragraph, the text in its own fonts and sizes, then three empty paragraphs and the footer line in Arial bold italic.
    RichTextEngine letto;
    letto.SetFText(rtf);
    const std::string testo = letto.Text();
    const int inizio = Posizione(letto, "Testo dell'articolo");
    const int grande = Posizione(letto, "grande");
    const int piede = Posizione(letto, kRigaPiePagina);
    // Strictly greater than 0, because the empty heading paragraph comes before the text. A text
    // that was not found gives -1 and stops the test here too.
    ASSERT_GT(inizio, 0);
    ASSERT_GT(grande, inizio);
    ASSERT_GT(piede, grande);
    EXPECT_EQ(testo.substr(0, 2), "\r\n") << "the heading is an empty paragraph";
    EXPECT_NE(testo.substr(grande, piede - grande).find("\r\n\r\n\r\n"), std::string::npos);
    letto.SetSelStart(inizio);
    EXPECT_EQ(letto.SelFontName(), "Times New Roman");
    // One character in, so the format read belongs to the word itself and does not hang on how the
    // boundary between two runs is resolved.
    letto.SetSelStart(grande + 1);
    EXPECT_EQ(letto.SelFontSize(), 20);
    letto.SetSelStart(piede + 1);
    EXPECT_EQ(letto.SelFontName(), "Arial");
    EXPECT_TRUE(letto.SelBold());
    EXPECT_TRUE(letto.SelItalic());
    EXPECT_EQ(letto.SelFontSize(), 8);
    EXPECT_EQ(letto.SelAlignment(), richtext::Alignment::Center);

    // A second reader.
    const std::optional<std::string> unrtf = test::TestoUnrtf(rtf);
    // Stops the test when there is no output, since the lines below dereference it. TestoUnrtf
    // gives nothing both when unrtf cannot start and when it exits with an error.
    ASSERT_TRUE(unrtf.has_value()) << "unrtf is installed by scripts/setup";
    EXPECT_NE(unrtf->find("Testo dell'articolo con"), std::string::npos) << *unrtf;
    EXPECT_NE(unrtf->find("Seconda riga"), std::string::npos) << *unrtf;
    EXPECT_NE(unrtf->find("Quendar New Media. Tutti i diritti riservati"), std::string::npos) << *unrtf;

    // The page heading holds the title line, escaped.
    EXPECT_EQ(FrmCopiaeStampa::Instance().testo().HeaderText(0), "\\uc1\\pard\\qc\\b\\i\\f0\\fs16 Titolo \\'e8 \\{x\\}\\par");
    EXPECT_EQ(articolo->SelFType(), richtext::kFormatRtf);
}

TEST_F(CopiaTest, AnEmptyTitleClearsThePageHeading) {
    auto articolo = Articolo();
    CopiaeStampa_OggettoTesto(articolo);
    CopiaeStampa_Copia(kCopiaTesto, "Primo");
    // The heading must really be there first, or the check after the second copy would prove
    // nothing. The form is shared, so the heading outlasts the copy that set it.
    ASSERT_FALSE(FrmCopiaeStampa::Instance().testo().HeaderText(0).empty());
    CopiaeStampa_Copia(kCopiaTesto, "");
    EXPECT_EQ(FrmCopiaeStampa::Instance().testo().HeaderText(0), "");
}

TEST_F(CopiaTest, SelectionKindCopiesTheSelectionOnly) {
    auto articolo = Articolo();
    articolo->SetSelStart(Posizione(*articolo, "Seconda"));
    // Seven characters, the length of "Seconda".
    articolo->SetSelLength(7);
    CopiaeStampa_OggettoTesto(articolo);
    CopiaeStampa_Copia(kCopiaSelezione, "");
    const std::string testo = forms::Clipboard().GetText();
    EXPECT_NE(testo.find("Seconda"), std::string::npos);
    EXPECT_EQ(testo.find("Testo dell"), std::string::npos);
    // The footer line is added to a copied selection as well as to a whole text.
    EXPECT_NE(testo.find("Tutti i diritti riservati"), std::string::npos);
}

TEST_F(CopiaTest, AClosedWindowsEngineCountsAsNone) {
    {
        // The only strong reference ends with this block, so both slots point to an engine that is
        // gone.
        auto articolo = Articolo();
        CopiaeStampa_OggettoTesto(articolo);
        CopiaeStampa_OggettoMultimediale(std::weak_ptr<RichTextEngine>(articolo));
    }
    forms::Clipboard().SetText("prima");
    CopiaeStampa_Copia(kCopiaTesto, "Titolo");
    // The old text is gone although nothing took its place: the clipboard is emptied even when
    // there is no text to copy.
    EXPECT_FALSE(forms::Clipboard().GetFormat(forms::vbCFText));
    EXPECT_FALSE(forms::Clipboard().GetFormat(forms::vbCFRTF));
    EXPECT_EQ(CopiaeStampa_TestoRegistrato(), nullptr);
}

TEST_F(CopiaTest, TheTextViewsRoadHoldsItsEngineWeakly) {
    auto vista = std::make_shared<VekTextCtrl>();
    vista->SetTestoRTF("{\\rtf1\\ansi Testo della vista}");
    CopiaeStampa_OggettoTesto(*vista);
    CopiaeStampa_Copia(kCopiaTesto, "Vista");
    EXPECT_NE(forms::Clipboard().GetText().find("Testo della vista"), std::string::npos);
    // This releases the last reference to the view, and its engine must go with it.
    vista.reset();
    EXPECT_EQ(CopiaeStampa_TestoRegistrato(), nullptr) << "the registration does not keep the view alive";
}

TEST_F(CopiaTest, MediaKinds) {
    // Red here and blue further down, so a picture left over from an earlier step cannot pass for
    // the new one.
    gfx::Bitmap rosso(4, 3, gfx::Rgb(255, 0, 0));

    // No media object: the clipboard is only emptied.
    forms::Clipboard().SetText("prima");
    CopiaeStampa_Copia(kCopiaMedia, "");
    EXPECT_FALSE(forms::Clipboard().GetFormat(forms::vbCFText));
    EXPECT_EQ(forms::Clipboard().GetData(), nullptr);

    // A picture box: its picture as a bitmap, what was there before gone.
    auto box = std::make_shared<forms::PictureBox>();
    box->SetAutoRedraw(true);
    box->SetPicture(forms::MakePicture(rosso));
    CopiaeStampa_OggettoMultimediale(std::weak_ptr<forms::Control>(box));
    forms::Clipboard().SetText("prima");
    CopiaeStampa_Copia(kCopiaMedia, "");
    forms::Picture copiata = forms::Clipboard().GetData();
    ASSERT_NE(copiata, nullptr);
    EXPECT_EQ(copiata->GetPixel(1, 1), gfx::Rgb(255, 0, 0));
    EXPECT_FALSE(forms::Clipboard().GetFormat(forms::vbCFText));

    // A sound player's picture.
    gfx::Bitmap blu(2, 2, gfx::Rgb(0, 0, 255));
    // Nothing in the test keeps this picture, so the slot itself has to hold it until the copy,
    // unlike the controls and engines, which it holds weakly.
    CopiaeStampa_OggettoMultimediale(forms::MakePicture(blu));
    CopiaeStampa_Copia(kCopiaMedia, "");
    ASSERT_NE(forms::Clipboard().GetData(), nullptr);
    EXPECT_EQ(forms::Clipboard().GetData()->GetPixel(0, 0), gfx::Rgb(0, 0, 255));

    // A text engine in the media slot has no picture: nothing, and no message.
    auto articolo = Articolo();
    CopiaeStampa_OggettoMultimediale(std::weak_ptr<RichTextEngine>(articolo));
    CopiaeStampa_Copia(kCopiaMedia, "");
    EXPECT_EQ(forms::Clipboard().GetData(), nullptr);
    EXPECT_TRUE(program.user.showings.empty());

    // Any other kind empties the clipboard and copies nothing.
    CopiaeStampa_OggettoTesto(articolo);
    forms::Clipboard().SetText("prima");
    CopiaeStampa_Copia(7, "");
    EXPECT_FALSE(forms::Clipboard().GetFormat(forms::vbCFText));
}

TEST_F(CopiaTest, ATableCopiesItsWholeUsedRangeAndLeavesBlockModeOff) {
    auto griglia = grid::MakeGrid();
    grid::Sheet sheet;
    // Cells are set by row and column. Row 1 is left empty on purpose: it must still come out as a
    // line.
    sheet.cells.Set({0, 0}, grid::Cell{.text = "Anno"});
    sheet.cells.Set({0, 1}, grid::Cell{.text = "Valore"});
    sheet.cells.Set({2, 0}, grid::Cell{.text = "2001"});
    sheet.cells.Set({2, 2}, grid::Cell{.text = "fine"});
    sheet.used_rows = 3;
    sheet.used_cols = 3;
    griglia->Load(sheet);
    // Only one cell is selected, so a copy limited to the selection would give just "fine".
    griglia->Change([](grid::GridModel& m) { m.SetSelection(2, 2, 2, 2); });
    CopiaeStampa_OggettoMultimediale(std::weak_ptr<forms::Control>(griglia));
    CopiaeStampa_Copia(kCopiaMedia, "");
    // Three columns give two tabs in every row, empty cells included, and each row ends with a
    // line break, the last one too.
    EXPECT_EQ(forms::Clipboard().GetText(), "Anno\tValore\t\r\n\t\t\r\n2001\t\tfine\r\n");
    EXPECT_FALSE(griglia->Model().BlockMode());
}

TEST(CopiaeStampaPulsanti, VisibilityByTheCodesFirstCharacter) {
    struct {
        const char* codice;
        bool copia;
        bool stampa;
    } casi[] = {
        {"1ABC", true, true}, {"2", true, true},   {"7x", true, true},   {"8", true, true},    {"A001", true, true},
        {"6TAB", true, false}, {"3", false, false}, {"9", false, false}, {"B", false, false}, {"4", false, false},
        {"5", false, false},  {"Q", false, false}, {"H", false, false}, {"I", false, false}, {"a001", false, false},
        {"Z", false, false},  {"", false, false},
    };
    // Only the first character decides, and its case counts: "A001" shows both buttons, "a001"
    // neither. "6TAB" can be copied but not printed, and an empty code shows nothing.
    for (const auto& c : casi) {
        EXPECT_EQ(CopiaeStampa_StatoVisibilitaPulsanteCopia(c.codice), c.copia) << '"' << c.codice << '"';
        EXPECT_EQ(CopiaeStampa_StatoVisibilitaPulsanteStampa(c.codice), c.stampa) << '"' << c.codice << '"';
    }
}

TEST(CopiaeStampaTesti, Fs4000BecomesFs20AsAWholeWordOnly) {
    // A space or a backslash ends the control word, so the first two are replaced; in \fs40001 the
    // number goes on, and it stays whole.
    EXPECT_EQ(SostituisciFs4000("\\fs4000 a\\fs4000\\b b\\fs40001 c"), "\\fs20 a\\fs20\\b b\\fs40001 c");
    EXPECT_EQ(IntestazioneCopia().find("Lemma"), std::string::npos);
    // The closing space ends the last RTF control word, so text appended to the heading is not
    // read as part of it.
    EXPECT_EQ(IntestazioneStampa().back(), ' ');
    EXPECT_NE(DocumentoPiePagina().find("\\'a9 2002 Quendar New Media"), std::string::npos);
}

}  // namespace
}  // namespace vek
