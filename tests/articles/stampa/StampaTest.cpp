// Printouts on the program's printer, written to a PDF and read back with pdftotext and
// pdftoppm: the question and the printer warning, a long article over pages with its
// page furniture, a picture with and without its caption, a request put off while the
// message box is up, and the furniture keeping the printer's font.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ProgrammiEsterni.h"
#include "articles/FrmCopiaeStampa.h"
#include "articles/ModCopiaeStampa.h"
#include "articles/VekTextCtrl.h"
#include "common/FrmMessaggio.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Printer.h"
#include "platform/richtext/RichTextEngine.h"
#include "support/HeadlessDriver.h"
#include "support/ProgramFixture.h"
#include "support/ScopedVariable.h"
#include "support/TempDir.h"

namespace vek {
namespace {

namespace fs = std::filesystem;
using richtext::RichTextEngine;

// The printer's margin in pixels of the rendered page: at 96 dpi a pixel is 1440 / 96 = 15 twips,
// so 240 twips are 16 pixels. The pixel checks below add it because the printer's coordinates
// start at the printable area, not at the paper's edge.
constexpr int kMarginePx = forms::Printer::kMargin / forms::Printer::kTwipsPerPixel;

// Paragraphs are numbered from 0, so 90 of them end at "Paragrafo 89:". The colon keeps a search
// for paragraph 8 from matching 89.
std::string ArticoloLungo(int paragrafi) {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int i = 0; i < paragrafi; ++i)
        rtf += "Paragrafo " + std::to_string(i) + ": un testo abbastanza lungo da andare a capo almeno una volta "
               "nella larghezza della regione stampata, che finisce qui.\\par ";
    return rtf + "}";
}

// pdftotext may split the footer's italic words where the glyphs sit apart: compare
// without blanks.
std::string SenzaSpazi(std::string text) {
    // Only spaces go; line breaks and form feeds stay, so a match cannot run across two lines.
    std::erase(text, ' ');
    return text;
}

// The search resumes one character after each match. Counting "\f" gives the number of pages, as
// pdftotext ends each with a form feed.
int Conta(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// All three channels must be low, so the pure red and blue of the test pictures and the white
// paper do not count as ink.
bool Scuro(gfx::Color c) { return gfx::RedOf(c) < 128 && gfx::GreenOf(c) < 128 && gfx::BlueOf(c) < 128; }

// The right and bottom edges are left out, so two rectangles that share an edge count no pixel
// twice.
int PixelScuri(const gfx::Bitmap& b, gfx::Rect r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += Scuro(b.GetPixel(x, y)) ? 1 : 0;
    return n;
}

class StampaTest : public ::testing::Test {
protected:
    // The registrations outlast a test, so they are emptied here. The printer's settings are not,
    // so a test that prints chooses its own.
    StampaTest() {
        CopiaeStampa_OggettoTesto(std::weak_ptr<RichTextEngine>());
        CopiaeStampa_OggettoMultimediale({});
        CopiaeStampa_OggettoDidascalia({});
    }

    // An output file and no command: the printout is delivered to `pdf`, and its presence on disk
    // tells whether anything was printed.
    void StampanteSuFile() {
        forms::PrinterSettings s;
        s.configured = true;
        s.command.clear();
        s.output_file = pdf.string();
        forms::GetPrinter().SetSettings(s);
    }
    // Default settings count as no printer available.
    void SenzaStampante() { forms::GetPrinter().SetSettings({}); }

    std::string TestoStampato() {
        std::optional<std::string> testo = test::TestoPdf(pdf);
        // An expectation rather than an assertion, because gtest's ASSERT macros cannot be used in
        // a function that returns a value. After a failure the caller goes on with an empty text.
        EXPECT_TRUE(testo.has_value()) << "pdftotext is installed by scripts/setup";
        return testo.value_or("");
    }

    // Page `pagina` as a picture, also kept in the build's screenshots as `nome`.png.
    gfx::Bitmap Pagina(int pagina, const std::string& nome) {
        const fs::path png = fs::path(VEK_BINARY_DIR) / "screenshots" / (nome + ".png");
        EXPECT_TRUE(test::PaginaPdfInPng(pdf, pagina, png)) << "pdftoppm is installed by scripts/setup";
        return gfx::LoadPicture(png.string());
    }

    testsupport::HeadlessDriver driver;
    test::TestProgram program;
    test::TempDir dir;
    // Built from `dir`, so it has to stay declared after it: members are initialized in order of
    // declaration.
    const fs::path pdf = dir / "stampa.pdf";
};

TEST_F(StampaTest, AnsweringNoTouchesNoPrinter) {
    StampanteSuFile();
    CopiaeStampa_OggettoTesto(std::make_shared<RichTextEngine>());
    // The answer is queued before the request, which asks its question and reads the reply within
    // the same call.
    program.user.Answer(vbNo);
    // A refusal also returns true, so the result does not tell whether anything was printed.
    EXPECT_TRUE(CopiaeStampa_Stampa(kStampaTesto, true, "Titolo"));
    ASSERT_EQ(program.user.showings.size(), 1u);
    EXPECT_EQ(program.user.showings[0].richiesta.messaggio, kDomandaStampa);
    EXPECT_EQ(program.user.showings[0].richiesta.tipo_msg_box, 4);
    EXPECT_FALSE(fs::exists(pdf));
    // Nor is an unavailable printer noticed.
    SenzaStampante();
    program.user.Answer(vbNo);
    EXPECT_TRUE(CopiaeStampa_Stampa(kStampaImmagine, true, "Titolo"));
    // One question for each of the two requests; a printer warning would have made it three.
    EXPECT_EQ(program.user.showings.size(), 2u);
}

TEST_F(StampaTest, AnUnavailablePrinterGivesExactlyOneWarning) {
    SenzaStampante();
    auto testo = std::make_shared<RichTextEngine>();
    testo->SetFText(ArticoloLungo(2));
    CopiaeStampa_OggettoTesto(testo);
    // For the picture kind no media object is registered, and the printer warning is still the
    // only message after the question.
    for (std::int16_t tipo : {kStampaTesto, kStampaImmagine}) {
        program.user.showings.clear();
        program.user.Answer(vbYes);
        EXPECT_TRUE(CopiaeStampa_Stampa(tipo, true, "Titolo"));
        ASSERT_EQ(program.user.showings.size(), 2u) << "kind " << tipo;
        EXPECT_EQ(program.user.showings[1].richiesta.titolo, "AVVISO");
        EXPECT_EQ(program.user.showings[1].richiesta.messaggio, kAvvisoStampante);
    }
}

// No print program on the machine: the printout, text or picture, is kept as a PDF in the
// user's documents folder and one notice says where; no error is reported.
TEST_F(StampaTest, WithNoPrintCommandThePrintoutIsKeptInTheDocumentsAndTheNoticeSaysWhere) {
    // The documents folder is moved into the temporary directory, so the test neither writes to
    // the user's own folder nor finds a printout already there, which would change the file names
    // expected below.
    const fs::path casa = dir / "casa";
    fs::create_directories(casa / "Documenti");
    test::ScopedVariable home("HOME", casa.string());
    test::ScopedVariable config("XDG_CONFIG_HOME", (casa / ".config").string());
    // The folder's name is read from this file, with $HOME standing for the directory set above.
    // "Documenti" rather than "Documents" shows that the setting is followed.
    test::WriteText(casa / ".config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documenti\"\n");
    forms::PrinterSettings s;
    s.configured = true;
    s.command = "vek2002-nessuna-stampante";  // no such program anywhere on the path
    forms::GetPrinter().SetSettings(s);
    auto articolo = std::make_shared<RichTextEngine>();
    articolo->SetFText(ArticoloLungo(3));
    CopiaeStampa_OggettoMultimediale(articolo);
    CopiaeStampa_OggettoTesto(articolo);
    auto box = std::make_shared<forms::PictureBox>();
    box->SetBounds({0, 0, 80, 60});
    box->SetPicture(forms::MakePicture(gfx::Bitmap(80, 60, gfx::Rgb(0, 0, 255))));
    const struct {
        std::int16_t tipo;
        const char* file;
    } casi[] = {{kStampaTesto, "Stampa Vek2002.pdf"}, {kStampaImmagine, "Stampa Vek2002 (2).pdf"}};
    // The order matters: the text takes the plain name, and the picture, finding it in use, gets "
    // (2)".
    for (const auto& c : casi) {
        // Only the media slot changes; the text stays registered, so the kind alone decides what
        // is printed.
        if (c.tipo == kStampaImmagine) CopiaeStampa_OggettoMultimediale(box);
        program.user.showings.clear();
        program.user.Answer(vbYes);
        EXPECT_TRUE(CopiaeStampa_Stampa(c.tipo, true, "Titolo"));
        const fs::path salvata = casa / "Documenti" / c.file;
        ASSERT_TRUE(fs::exists(salvata)) << c.file;
        ASSERT_EQ(program.user.showings.size(), 2u) << "the question, then the notice alone";
        EXPECT_EQ(program.user.showings[1].richiesta.titolo, "AVVISO");
        EXPECT_EQ(program.user.showings[1].richiesta.messaggio,
                  "La stampante non \xC3\xA8 al momento disponibile. La stampa \xC3\xA8 stata salvata nel file:\r\n" +
                      salvata.string());
        const std::optional<std::string> testo = test::TestoPdf(salvata);
        ASSERT_TRUE(testo.has_value()) << "pdftotext is installed by scripts/setup";
        EXPECT_NE(testo->find("Titolo"), std::string::npos) << "the page's heading";
        if (c.tipo == kStampaTesto) {
            EXPECT_NE(testo->find("Paragrafo 2:"), std::string::npos);
        }
    }
}

TEST_F(StampaTest, ALongArticleSpansPagesEachWithItsFurniture) {
    StampanteSuFile();
    auto articolo = std::make_shared<RichTextEngine>();
    // Ninety paragraphs, each longer than a line, are more than one page holds.
    articolo->SetFText(ArticoloLungo(90));
    // As the article window registers for a printout: media = text = its engine.
    CopiaeStampa_OggettoMultimediale(articolo);
    CopiaeStampa_OggettoTesto(articolo);
    CopiaeStampa_OggettoDidascalia({});
    program.user.Answer(vbYes);
    EXPECT_TRUE(CopiaeStampa_Stampa(kStampaTesto, true, "Storia della stampa"));
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(program.user.showings.size(), 1u);

    const std::string testo = TestoStampato();
    const int pagine = Conta(testo, "\f");
    ASSERT_GE(pagine, 2);
    std::size_t inizio = 0;
    // Each page is the text between two form feeds, and `inizio` moves past the one just found.
    // The heading, the number and the footer must appear exactly once in each piece; the
    // paragraphs contain none of them, so a second match would mean furniture drawn twice.
    for (int p = 1; p <= pagine; ++p) {
        const std::size_t fine = testo.find('\f', inizio);
        const std::string pagina = testo.substr(inizio, fine - inizio);
        EXPECT_EQ(Conta(pagina, "Pagina " + std::to_string(p)), 1) << "page " << p;
        EXPECT_EQ(Conta(pagina, "Storia della stampa"), 1) << "page " << p;
        EXPECT_EQ(Conta(SenzaSpazi(pagina), SenzaSpazi(kRigaPiePagina)), 1) << "page " << p;
        inizio = fine + 1;
    }
    // The first and last paragraphs show that the printout covers the article from end to end.
    EXPECT_NE(testo.find("Paragrafo 0:"), std::string::npos);
    EXPECT_NE(testo.find("Paragrafo 89:"), std::string::npos);

    // The text starts 1000 twips down and 720 in, breaks lines inside the region (which
    // ends 1440 before the paper's right edge) and leaves the foot to the footer line.
    const gfx::Bitmap page = Pagina(1, "articles-stampa-pagina-testo");
    // With whole-number division the region starts at row 16 + 66 = 82 and column 16 + 48 = 64,
    // and ends at column 16 + 697 = 713.
    const int top_px = kMarginePx + 1000 / 15;
    const int left_px = kMarginePx + 720 / 15;
    const int right_px = kMarginePx + (11906 - 1440) / 15;
    EXPECT_GT(PixelScuri(page, {left_px, top_px, right_px, top_px + 200}), 100);
    // The blank strips on either side stop one pixel short of the region, which leaves room for
    // rounding at its edges.
    EXPECT_EQ(PixelScuri(page, {0, top_px, left_px - 1, top_px + 600}), 0) << "left margin";
    EXPECT_EQ(PixelScuri(page, {right_px + 1, top_px, page.Width(), top_px + 600}), 0) << "right of the region";
    // The page number is drawn 100 twips down, at row 16 + 6 = 22, so the top 40 rows take it in.
    EXPECT_GT(PixelScuri(page, {0, 0, page.Width(), 40}), 0) << "page number";
    EXPECT_GT(PixelScuri(page, {0, page.Height() - 90, page.Width(), page.Height() - 60}), 0) << "footer line";
    // Printing leaves the media slot as the window registered it.
    EXPECT_TRUE(std::holds_alternative<std::weak_ptr<RichTextEngine>>(CopiaeStampa_MediaRegistrato()));
}

TEST_F(StampaTest, TheTextViewsRoadPrintsItsText) {
    StampanteSuFile();
    auto vista = std::make_shared<VekTextCtrl>();
    vista->SetTestoRTF("{\\rtf1\\ansi Testo della vista da stampare}");
    // The view is passed by reference to both slots, the same way the article window registers its
    // engine for both.
    CopiaeStampa_OggettoMultimediale(*vista);
    CopiaeStampa_OggettoTesto(*vista);
    CopiaeStampa_OggettoDidascalia({});
    program.user.Answer(vbYes);
    EXPECT_TRUE(CopiaeStampa_Stampa(kStampaTesto, true, "Vista"));
    EXPECT_NE(TestoStampato().find("Testo della vista da stampare"), std::string::npos);
}

TEST_F(StampaTest, AnEmptyTitleLeavesNoPageHeading) {
    StampanteSuFile();
    auto articolo = std::make_shared<RichTextEngine>();
    articolo->SetFText(ArticoloLungo(3));
    CopiaeStampa_OggettoTesto(articolo);
    // The copy leaves its heading in the form that printing uses too, so without clearing, the old
    // title would come out on the page.
    CopiaeStampa_Copia(kCopiaTesto, "Titolo vecchio");
    // With the second argument false no question is asked, so no answer is queued.
    EXPECT_TRUE(CopiaeStampa_Stampa(kStampaTesto, false, ""));
    const std::string testo = TestoStampato();
    EXPECT_EQ(testo.find("Titolo vecchio"), std::string::npos);
    EXPECT_EQ(Conta(testo, "Pagina 1"), 1);
}

TEST_F(StampaTest, APictureIsFittedCentredAndCaptionedBelow) {
    StampanteSuFile();
    // 800 x 600 pixels, left half red and right half blue.
    gfx::Bitmap foto(800, 600, gfx::Rgb(255, 0, 0));
    // Two halves of different colours show that the whole picture is printed and not mirrored,
    // which a single colour could not.
    for (int y = 0; y < 600; ++y)
        for (int x = 400; x < 800; ++x) foto.SetPixel(x, y, gfx::Rgb(0, 0, 255));
    auto box = std::make_shared<forms::PictureBox>();
    // The box measures 800 x 600 pixels; at 15 twips each that is the 12000 x 9000 the fitting
    // starts from.
    box->SetBounds({0, 0, 800, 600});
    box->SetPicture(forms::MakePicture(std::move(foto)));
    auto didascalia = std::make_shared<RichTextEngine>();
    didascalia->SetFText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Didascalia della foto}");
    CopiaeStampa_OggettoMultimediale(box);
    CopiaeStampa_OggettoDidascalia(didascalia);
    program.user.Answer(vbYes);
    EXPECT_TRUE(CopiaeStampa_Stampa(kStampaImmagine, true, "Una foto"));
    ASSERT_TRUE(fs::exists(pdf));

    const std::string testo = TestoStampato();
    EXPECT_EQ(Conta(testo, "\f"), 1) << "one page";
    EXPECT_NE(testo.find("Didascalia della foto"), std::string::npos);
    EXPECT_NE(testo.find("Pagina 1"), std::string::npos);
    EXPECT_NE(testo.find("Una foto"), std::string::npos);
    EXPECT_NE(SenzaSpazi(testo).find(SenzaSpazi(kRigaPiePagina)), std::string::npos);

    // 12000 x 9000 twips in 9926 x 14858: 9926 x 7444 at (615, 4547).
    const FXImagePerStampa& fx = *FrmCopiaeStampa::Instance().FXImage();
    // The room is the printable area less 1500 each way: 11426 - 1500 = 9926 and 16358 - 1500 =
    // 14858. The width limits, so the height is 9000 * 9926 / 12000 = 7444.5, cut to 7444.
    EXPECT_EQ(fx.PrinterWidth(), 9926);
    EXPECT_EQ(fx.PrinterHeight(), 7444);
    // The picture is centred on the paper and then moved 375 left: (11906 - 9926) / 2 - 375 = 615.
    // Downwards it moves up by 150: (16838 - 7444) / 2 - 150 = 4547.
    EXPECT_EQ(fx.PrinterLeft(), 615);
    EXPECT_EQ(fx.PrinterTop(), 4547);
    const gfx::Bitmap page = Pagina(1, "articles-stampa-pagina-immagine");
    // In pixels the picture starts at (57, 319) and measures 661 x 496.
    const int x0 = kMarginePx + 615 / 15, y0 = kMarginePx + 4547 / 15, w = 9926 / 15, h = 7444 / 15;
    // The samples are taken in the middle of each half, at columns 222 and 552, away from the seam
    // where scaling may blend the two colours.
    EXPECT_EQ(page.GetPixel(x0 + w / 4, y0 + h / 2), gfx::Rgb(255, 0, 0));
    EXPECT_EQ(page.GetPixel(x0 + 3 * w / 4, y0 + h / 2), gfx::Rgb(0, 0, 255));
    // Three pixels to the left there must be bare paper, which ties the picture's edge to the
    // computed position.
    EXPECT_EQ(page.GetPixel(x0 - 3, y0 + h / 2), gfx::Rgb(255, 255, 255));
    // The caption below the picture, inside the room under it.
    const int caption_top = kMarginePx + (4547 + 7444) / 15;
    EXPECT_GT(PixelScuri(page, {0, caption_top, page.Width(), page.Height() - 90}), 50);

    // The media slot keeps what the window registered.
    const auto* slot = std::get_if<std::weak_ptr<forms::Control>>(&CopiaeStampa_MediaRegistrato());
    // get_if gives null when the slot holds another kind of object, so this must stop the test
    // before the pointer is used.
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->lock(), box);
}

TEST_F(StampaTest, APictureWithoutCaptionEndsTheDocumentAfterIt) {
    StampanteSuFile();
    auto box = std::make_shared<forms::PictureBox>();
    // 40 x 30 pixels are 600 x 450 twips, far less than the room, and a picture is only ever
    // reduced to fit, never enlarged.
    box->SetBounds({0, 0, 40, 30});
    box->SetPicture(forms::MakePicture(gfx::Bitmap(40, 30, gfx::Rgb(0, 128, 0))));
    CopiaeStampa_OggettoMultimediale(std::weak_ptr<forms::Control>(box));
    EXPECT_TRUE(CopiaeStampa_Stampa(kStampaImmagine, false, ""));
    ASSERT_TRUE(fs::exists(pdf)) << "the document is ended and delivered";
    // A small picture prints at its own size.
    EXPECT_EQ(FrmCopiaeStampa::Instance().FXImage()->PrinterWidth(), 600);
    EXPECT_EQ(FrmCopiaeStampa::Instance().FXImage()->PrinterHeight(), 450);
    // One form feed: without a caption no second, empty page follows the picture.
    EXPECT_EQ(Conta(TestoStampato(), "\f"), 1);
}

TEST_F(StampaTest, AnOtherKindPrintsNothingAfterTheCheck) {
    StampanteSuFile();
    CopiaeStampa_OggettoTesto(std::make_shared<RichTextEngine>());
    // A text is registered and the printer is ready, so only the unknown kind can keep the file
    // from being written. The call still returns true and shows no message.
    EXPECT_TRUE(CopiaeStampa_Stampa(5, false, "Titolo"));
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_TRUE(program.user.showings.empty());
}

TEST_F(StampaTest, ARequestWhileTheMessageBoxIsUpRunsOnceItHasGone) {
    StampanteSuFile();
    auto articolo = std::make_shared<RichTextEngine>();
    articolo->SetFText(ArticoloLungo(2));
    CopiaeStampa_OggettoTesto(articolo);
    // The box loaded by hand (its missing background picture reported and passed over).
    FrmMessaggio::Instance().Load();
    // Drops whatever loading the box reported, so that the list below holds only what the print
    // requests ask.
    program.user.showings.clear();
    EXPECT_TRUE(CopiaeStampa_Stampa(kStampaTesto, true, "Prima"));
    // Only one request is kept waiting, and this one takes the place of "Prima".
    EXPECT_TRUE(CopiaeStampa_Stampa(kStampaTesto, true, "Rinviata"));
    EXPECT_TRUE(CopiaeStampa_StampaRinviata());
    // A whole second passes with the box still up: the request has to go on waiting, not run after
    // a fixed delay.
    driver.AdvanceClock(1000);
    for (const auto& s : program.user.showings) ADD_FAILURE() << "asked over the box: " << s.richiesta.messaggio;
    EXPECT_FALSE(fs::exists(pdf));

    FrmMessaggio::Instance().Unload();
    // Queued before the clock moves, because the postponed question is asked while the clock
    // advances and not during the original call.
    program.user.Answer(vbYes);
    // The postponed request must notice within 300 ms that the box has gone.
    driver.AdvanceClock(300);
    EXPECT_FALSE(CopiaeStampa_StampaRinviata());
    ASSERT_EQ(program.user.showings.size(), 1u) << "the later request replaced the first";
    ASSERT_TRUE(fs::exists(pdf));
    // The title on the page shows which of the two requests was printed.
    EXPECT_NE(TestoStampato().find("Rinviata"), std::string::npos);
}

TEST_F(StampaTest, PageFurnitureKeepsThePrintersFontAndStaysOnThePaper) {
    StampanteSuFile();
    forms::Printer& p = forms::GetPrinter();
    // An uncommon mix, with a fractional size and italic without bold, so that a property left
    // unrestored or rounded shows up in the checks below.
    p.SetFontName("Courier New");
    p.SetFontSize(10.5);
    p.SetFontBold(false);
    p.SetFontItalic(true);
    FrmCopiaeStampa& form = FrmCopiaeStampa::Caricata();
    // A heading wider than the page.
    form.testo().SetHeaderText(0, std::string(120, 'W'));
    // Called directly, as at the end of the first page, so no article is needed. The number
    // printed is the argument plus one, hence "Pagina 2".
    form.testo_PrintEndPage(1);
    EXPECT_EQ(p.FontName(), "Courier New");
    EXPECT_EQ(p.FontSize(), 10.5);
    EXPECT_FALSE(p.FontBold());
    EXPECT_TRUE(p.FontItalic());
    // The font is checked before this point, while the document is still open; ending it is what
    // writes the PDF read below.
    p.EndDoc();

    EXPECT_NE(TestoStampato().find("Pagina 2"), std::string::npos);
    const gfx::Bitmap page = Pagina(1, "articles-stampa-intestazione-larga");
    // The heading's line (400 twips down) starts at the printable area's left edge.
    const int top = kMarginePx + 400 / 15;
    // Centring a line wider than the page would give a negative start. It is held at the margin
    // instead, so the strip to the left, from row 16 + 26 = 42, stays blank and the ink begins
    // right after it.
    EXPECT_EQ(PixelScuri(page, {0, top, kMarginePx - 1, top + 16}), 0);
    EXPECT_GT(PixelScuri(page, {kMarginePx, top, kMarginePx + 20, top + 16}), 0);
    // "Pagina 2" starts at half the paper plus 3000 twips.
    const int numero_x = kMarginePx + (11906 / 2 + 3000) / 15;
    const int numero_y = kMarginePx + 100 / 15;
    EXPECT_EQ(PixelScuri(page, {numero_x - 20, numero_y, numero_x - 1, numero_y + 12}), 0);
    EXPECT_GT(PixelScuri(page, {numero_x, numero_y, numero_x + 60, numero_y + 12}), 0);
}

}  // namespace
}  // namespace vek
