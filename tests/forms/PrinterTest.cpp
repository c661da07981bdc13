// The printer: twips geometry and the old Print positioning, documents written to a PDF
// (looked at as pictures through pdftoppm where it is installed), the print command run
// without a shell, and the error when no printer is configured. A document being composed
// when the process ends without its destructors (a termination signal's end) leaves no file.
#include "platform/forms/Printer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/TemporaryFiles.h"
#include "platform/base/VbError.h"
#include "support/FileLasciati.h"
#include "support/ScopedVariable.h"
#include "support/TempDir.h"

extern char** environ;

namespace vek::forms {
namespace {

namespace fs = std::filesystem;

int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Pages as cairo writes them: "/Type /Page" for each, "/Type /Pages" for the tree.
int PdfPageCount(const std::string& pdf) { return CountOf(pdf, "/Type /Page") - CountOf(pdf, "/Type /Pages"); }

int RunProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(m_dir / "tmp"); }

    PrinterSettings ToFile(const std::string& name) {
        PrinterSettings s;
        s.configured = true;
        s.command.clear();
        s.output_file = (m_dir / name).string();
        return s;
    }

    // A stand-in for lp: writes its arguments, one a line, to `<first>.args` and copies
    // the document (its last argument) to `<first>.pdf`; or fails with `exit_code`.
    fs::path FakeCommand(const std::string& name, int exit_code = 0) {
        fs::path script = m_dir / name;
        std::ofstream out(script);
        out << "#!/bin/sh\n";
        if (exit_code != 0) {
            out << "exit " << exit_code << "\n";
        } else {
            out << "job=\"$1\"\nshift\nprintf '%s\\n' \"$@\" > \"$job.args\"\n"
                   "for last; do :; done\ncp \"$last\" \"$job.pdf\"\n";
        }
        out.close();
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }

    std::vector<std::string> LeftInTemp() {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(m_dir / "tmp")) names.push_back(e.path().filename().string());
        return names;
    }

    // Page `page` of `pdf` as a picture at 96 dpi (one pixel per page pixel), or
    // nothing when pdftoppm is not there.
    std::optional<gfx::Bitmap> Render(const fs::path& pdf, int page) {
        fs::path prefix = m_dir / ("page" + std::to_string(page));
        if (RunProgram({"pdftoppm", "-r", "96", "-png", "-f", std::to_string(page), "-l", std::to_string(page),
                        "-singlefile", pdf.string(), prefix.string()}) != 0) {
            return std::nullopt;
        }
        return gfx::LoadPicture(prefix.string() + ".png");
    }

    test::TempDir m_temp;
    const fs::path m_dir = m_temp.Path();
    // Our own temporary folder, so that left-over files can be seen.
    test::ScopedVariable m_tmpdir{"TMPDIR", (m_dir / "tmp").string()};
    // A home of our own, where a printout that could not be printed is kept.
    const fs::path m_home = m_dir / "casa";
    test::ScopedVariable m_home_var{"HOME", m_home.string()};
    test::ScopedVariable m_config{"XDG_CONFIG_HOME", (m_home / ".config").string()};
    test::ScopedVariable m_documenti{"XDG_DOCUMENTS_DIR", (m_home / "Documenti").string()};
};

bool IsDark(gfx::Color c) { return gfx::RedOf(c) < 128 && gfx::GreenOf(c) < 128 && gfx::BlueOf(c) < 128; }
bool Near(gfx::Color c, gfx::Color want) {
    return std::abs(gfx::RedOf(c) - gfx::RedOf(want)) < 24 && std::abs(gfx::GreenOf(c) - gfx::GreenOf(want)) < 24 &&
           std::abs(gfx::BlueOf(c) - gfx::BlueOf(want)) < 24;
}
int DarkPixels(const gfx::Bitmap& b, gfx::Rect r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += IsDark(b.GetPixel(x, y)) ? 1 : 0;
    return n;
}

// Left half red, right half blue: shows both where and which way round it landed.
gfx::Bitmap TwoColourPicture() {
    gfx::Bitmap b(4, 2, gfx::Rgb(255, 0, 0));
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x) b.SetPixel(x, y, gfx::Rgb(0, 0, 255));
    return b;
}

TEST_F(PrinterTest, UnconfiguredPrinterRaises482OnEveryUse) {
    PrinterSettings off;  // the default: not configured
    PrinterSettings nothing_to_send;
    nothing_to_send.configured = true;
    nothing_to_send.command = "   ";
    for (const PrinterSettings& settings : {off, nothing_to_send}) {
        Printer printer(settings);
        const std::function<void()> uses[] = {
            [&] { printer.SetCurrentX(0); },  // the program's own check before printing
            [&] { printer.CurrentY(); },
            [&] { printer.Width(); },
            [&] { printer.SetOrientation(vbPRORPortrait); },
            [&] { printer.SetFontSize(8); },
            [&] { printer.Print("x"); },
            [&] { printer.TextWidth("x"); },
            [&] { printer.Line(0, 0, 100, 100); },
            [&] { printer.NewPage(); },
            [&] { printer.PageDc(); },
            [&] { printer.EndDoc(); },
        };
        for (std::size_t i = 0; i < std::size(uses); ++i) {
            try {
                uses[i]();
                ADD_FAILURE() << "use " << i << " did not raise";
            } catch (const VbError& e) {
                EXPECT_EQ(e.number, vberr::kPrinterError) << i;
                EXPECT_EQ(e.description, "Errore della stampante") << i;
            }
        }
    }
    EXPECT_TRUE(LeftInTemp().empty());
}

TEST_F(PrinterTest, GeometryFollowsOrientation) {
    struct Case {
        int orientation;
        double width, height, scale_width, scale_height;
    };
    const Case cases[] = {
        {vbPRORPortrait, 11906, 16838, 11426, 16358},
        {vbPRORLandscape, 16838, 11906, 16358, 11426},
    };
    Printer printer(ToFile("g.pdf"));
    EXPECT_EQ(printer.Orientation(), vbPRORPortrait);
    for (const Case& c : cases) {
        printer.SetOrientation(c.orientation);
        EXPECT_EQ(printer.Width(), c.width);
        EXPECT_EQ(printer.Height(), c.height);
        EXPECT_EQ(printer.ScaleWidth(), c.scale_width);
        EXPECT_EQ(printer.ScaleHeight(), c.scale_height);
    }
    for (int bad : {0, 3, -1}) {
        try {
            printer.SetOrientation(bad);
            ADD_FAILURE() << bad;
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, vberr::kInvalidPropertyValue);
        }
    }
    EXPECT_EQ(printer.Orientation(), vbPRORLandscape);
}

TEST_F(PrinterTest, PrintMovesTheCurrentPositionAsTheOldPrintDid) {
    Printer printer(ToFile("p.pdf"));
    printer.SetFontName("Arial");
    printer.SetFontSize(12);
    const double line = printer.TextHeight("");
    ASSERT_GT(line, 0);
    EXPECT_EQ(printer.TextHeight("a\r\nb\nc"), 3 * line);
    EXPECT_EQ(printer.TextWidth("ab\r\nabcdef"), printer.TextWidth("abcdef"));

    printer.SetCurrentX(300);
    printer.SetCurrentY(500);
    printer.Print("Pagina ", false);  // a trailing ";": the line goes on
    EXPECT_EQ(printer.CurrentX(), 300 + printer.TextWidth("Pagina "));
    EXPECT_EQ(printer.CurrentY(), 500);
    printer.Print("1");
    EXPECT_EQ(printer.CurrentX(), 0);
    EXPECT_EQ(printer.CurrentY(), 500 + line);
    printer.Print("due\r\nrighe");
    EXPECT_EQ(printer.CurrentY(), 500 + 3 * line);
    printer.Print();  // an empty line still takes its height
    EXPECT_EQ(printer.CurrentY(), 500 + 4 * line);
    printer.Line(100, 200, 900, 1200);
    EXPECT_EQ(printer.CurrentX(), 900);
    EXPECT_EQ(printer.CurrentY(), 1200);
    printer.NewPage();
    EXPECT_EQ(printer.Page(), 2);
    EXPECT_EQ(printer.CurrentX(), 0);
    EXPECT_EQ(printer.CurrentY(), 0);
    printer.EndDoc();
    EXPECT_EQ(printer.CurrentY(), 0);
    EXPECT_EQ(printer.Page(), 1);
}

TEST_F(PrinterTest, FontPropertiesMeasureAsTheyPrint) {
    Printer printer(ToFile("f.pdf"));
    printer.SetFontSize(8);
    const double small = printer.TextWidth("Pagina 1");
    printer.SetFontSize(16);
    EXPECT_GT(printer.TextWidth("Pagina 1"), small * 1.6);
    printer.SetFontBold(true);
    printer.SetFontItalic(true);
    printer.SetFontUnderline(true);
    EXPECT_TRUE(printer.FontBold());
    EXPECT_TRUE(printer.FontItalic());
    EXPECT_TRUE(printer.FontUnderline());
    printer.SetFontSize(10.5);
    EXPECT_EQ(printer.FontSize(), 10.5);
    EXPECT_THROW(printer.SetFontSize(0), VbError);
}

TEST_F(PrinterTest, TwoPageDocumentWrittenToAFile) {
    Printer printer(ToFile("stampa.pdf"));
    printer.SetFontSize(20);
    printer.SetCurrentY(3000);
    printer.Print("MMMM");
    const double text_width = printer.TextWidth("MMMM");
    const double text_height = printer.TextHeight("MMMM");
    printer.PaintPicture(TwoColourPicture(), 1500, 6000, 3000, 1500);  // 200 x 100 pixels
    printer.NewPage();
    printer.Line(1500, 1500, 4500, 3000, gfx::Rgb(0, 0, 0), LineKind::FilledBox);
    EXPECT_FALSE(fs::exists(m_dir / "stampa.pdf"));  // not before EndDoc
    printer.EndDoc();

    std::string pdf = test::ReadText(m_dir / "stampa.pdf");
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(PdfPageCount(pdf), 2);
    EXPECT_NE(pdf.find("/Subtype /Image"), std::string::npos);
    // Nothing else is left beside the document or in the temporary folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 2);  // tmp, stampa.pdf
    EXPECT_TRUE(LeftInTemp().empty());

    auto page1 = Render(m_dir / "stampa.pdf", 1);
    if (!page1) GTEST_SKIP() << "pdftoppm is not installed";
    ASSERT_EQ(page1->Width(), 794);
    ASSERT_EQ(page1->Height(), 1123);
    // Positions are twips from the printable area, which starts 16 pixels in.
    const gfx::Rect cell = gfx::Rect::FromXYWH(16, 16 + 200, static_cast<int>(text_width / 15),
                                               static_cast<int>(text_height / 15));
    EXPECT_GT(DarkPixels(*page1, cell), 100);
    EXPECT_EQ(DarkPixels(*page1, gfx::Rect::FromXYWH(0, 0, 794, cell.top - 2)), 0);
    EXPECT_EQ(DarkPixels(*page1, gfx::Rect::FromXYWH(cell.right + 4, cell.top, 200, cell.Height())), 0);
    EXPECT_TRUE(Near(page1->GetPixel(16 + 100 + 50, 16 + 400 + 50), gfx::Rgb(255, 0, 0)));
    EXPECT_TRUE(Near(page1->GetPixel(16 + 100 + 150, 16 + 400 + 50), gfx::Rgb(0, 0, 255)));
    EXPECT_TRUE(Near(page1->GetPixel(16 + 100 + 100 - 8, 16 + 400 - 4), gfx::Rgb(255, 255, 255)));  // above it
    EXPECT_TRUE(Near(page1->GetPixel(16 + 300 + 4, 16 + 450), gfx::Rgb(255, 255, 255)));           // right of it

    auto page2 = Render(m_dir / "stampa.pdf", 2);
    ASSERT_TRUE(page2.has_value());
    EXPECT_TRUE(IsDark(page2->GetPixel(16 + 150, 16 + 150)));
    EXPECT_FALSE(IsDark(page2->GetPixel(16 + 150, 16 + 210)));
    EXPECT_EQ(DarkPixels(*page2, gfx::Rect::FromXYWH(0, 0, 794, 16 + 95)), 0);
}

TEST_F(PrinterTest, LandscapeDocumentHasLandscapePages) {
    Printer printer(ToFile("l.pdf"));
    printer.SetOrientation(vbPRORLandscape);
    printer.Print("orizzontale");
    printer.EndDoc();
    auto page = Render(m_dir / "l.pdf", 1);
    if (!page) GTEST_SKIP() << "pdftoppm is not installed";
    EXPECT_EQ(page->Width(), 1123);
    EXPECT_EQ(page->Height(), 794);
}

TEST_F(PrinterTest, PageDcDrawsARegionGivenInTwips) {
    Printer printer(ToFile("r.pdf"));
    const gfx::Rect region = printer.PageRect(1500, 3000, 1500, 750);
    EXPECT_EQ(region, gfx::Rect::FromXYWH(116, 216, 100, 50));
    gfx::Dc& dc = printer.PageDc();
    dc.SetOrigin({region.left, region.top});
    dc.SetClip(region);  // the clip is in page pixels, the origin not applied to it
    dc.FillRect({-50, -50, 500, 500}, gfx::Rgb(0, 0, 0));  // the clip keeps it in the region
    // The printer's own drawing is not moved or clipped by what the caller set...
    printer.Line(0, 9000, 1500, 9000 + 1500, gfx::Rgb(0, 0, 0), LineKind::FilledBox);
    // ...and the caller's origin and clip are still there afterwards.
    EXPECT_EQ(dc.Origin(), (gfx::Point{116, 216}));
    ASSERT_TRUE(dc.Clip().has_value());
    printer.EndDoc();

    auto page = Render(m_dir / "r.pdf", 1);
    if (!page) GTEST_SKIP() << "pdftoppm is not installed";
    EXPECT_EQ(DarkPixels(*page, region), region.Width() * region.Height());
    EXPECT_EQ(DarkPixels(*page, gfx::Rect::FromXYWH(0, 0, 794, 214)), 0);
    EXPECT_EQ(DarkPixels(*page, gfx::Rect::FromXYWH(220, 200, 500, 100)), 0);
    EXPECT_TRUE(IsDark(page->GetPixel(16 + 50, 16 + 600 + 50)));
}

TEST_F(PrinterTest, EndDocWithNothingDrawnPrintsNothing) {
    fs::path command = FakeCommand("fake-lp");
    PrinterSettings settings;
    settings.configured = true;
    settings.command = command.string() + " " + (m_dir / "job").string();
    Printer printer(settings);
    printer.SetCurrentX(0);
    printer.EndDoc();
    EXPECT_FALSE(fs::exists(m_dir / "job.args"));
    EXPECT_TRUE(LeftInTemp().empty());
}

TEST_F(PrinterTest, PrintCommandGetsTheDocumentWithoutAShell) {
    fs::path command = FakeCommand("fake lp");
    PrinterSettings settings;
    settings.configured = true;
    // Quotes keep blanks in one argument; nothing else is interpreted.
    settings.command = "\"" + command.string() + "\" \"" + (m_dir / "my job").string() + "\" -o media=A4 $(id);x";
    Printer printer(settings);
    printer.Print("Pagina 1");
    printer.NewPage();
    printer.Print("Pagina 2");
    printer.EndDoc();

    std::string args = test::ReadText(m_dir / "my job.args");
    std::vector<std::string> lines;
    std::istringstream in(args);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 4u) << args;
    EXPECT_EQ(lines[0], "-o");
    EXPECT_EQ(lines[1], "media=A4");
    EXPECT_EQ(lines[2], "$(id);x");
    EXPECT_EQ(fs::path(lines[3]).parent_path(), m_dir / "tmp");
    EXPECT_EQ(fs::path(lines[3]).extension(), ".pdf");
    EXPECT_EQ(PdfPageCount(test::ReadText(m_dir / "my job.pdf")), 2);
    EXPECT_FALSE(fs::exists(lines[3]));  // the printer's own copy is gone once the command is done
    EXPECT_TRUE(LeftInTemp().empty());
}

// The print command may outlive the program: it holds none of the program's descriptors,
// whatever their numbers, only its standard ones and, on descriptor 3, its own printout (whose
// lock tells that the command still reads it).
TEST_F(PrinterTest, ThePrintCommandHoldsNoneOfTheProgramsDescriptors) {
    const fs::path script = m_dir / "fds-lp";
    {
        std::ofstream out(script);
        out << "#!/bin/sh\njob=\"$1\"\n: > \"$job.fds\"\n"
               "for fd in 0 1 2 3 57 123 250; do [ -e /proc/$$/fd/$fd ] && echo $fd >> \"$job.fds\"; done\n"
               "for last; do :; done\n[ \"$(readlink /proc/$$/fd/3)\" = \"$last\" ] && echo printout >> \"$job.fds\"\n"
               "exit 0\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    const fs::path held = m_dir / "tenuto";
    test::WriteText(held, "x");
    const int fd = ::open(held.c_str(), O_RDONLY);  // inheritable, as a stream's file is
    ASSERT_GE(fd, 0);
    const int numbers[] = {57, 123, 250};
    for (int n : numbers) ASSERT_EQ(::dup2(fd, n), n);
    ::close(fd);
    PrinterSettings settings;
    settings.configured = true;
    settings.command = script.string() + " " + (m_dir / "job").string();
    Printer printer(settings);
    printer.Print("stampato");
    const std::optional<std::string> kept = printer.EndDoc();
    for (int n : numbers) ::close(n);
    EXPECT_EQ(kept, std::nullopt);
    EXPECT_EQ(test::ReadText(m_dir / "job.fds"), "0\n1\n2\n3\nprintout\n");
}

// Printouts an earlier run left in the temporary folder (killed, or its end cut short by a
// drive) go at the start: this user's, under the printouts' own name, and only when nobody
// holds their lock (a print command still reading one holds it).
TEST_F(PrinterTest, PrintoutsLeftInTheTemporaryFolderGoButNotOnesInUse) {
    using test::Genere;
    const fs::path tmp = m_dir / "tmp";
    const test::FileLasciati lasciati(tmp, {
                                               {"vek2002-stampa-Ab12Cd.pdf", Genere::File, false},
                                               {"vek2002-stampa-q9Z0xW.pdf", Genere::File, false},
                                               {"vek2002-stampa-InUso1.pdf", Genere::File, true},
                                               {"vek2002-stampa-Ab12Cd.txt", Genere::File, true},
                                               {"vek2002-stampa-Ab12.pdf", Genere::File, true},
                                               {"altro-Ab12Cd.pdf", Genere::File, true},
                                               {"vek2002-stampa-Usr123.pdf", Genere::DiAltri, true},
                                               {"vek2002-stampa-Dir123.pdf", Genere::Cartella, true},
                                               {"vek2002-stampa-Lnk123.pdf", Genere::Collegamento, true},
                                           });
    const int in_uso = ::open((tmp / "vek2002-stampa-InUso1.pdf").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(in_uso, 0);
    ASSERT_EQ(::flock(in_uso, LOCK_EX), 0);
    RemoveLeftPrintouts();
    ::close(in_uso);
    lasciati.Controlla();
}

// No print program, or one that fails (lp with no printer set up): the printout is kept as
// a PDF in the user's documents folder, never over a file already there.
TEST_F(PrinterTest, APrintoutThePrintCommandCannotPrintIsKeptInTheDocumentsFolder) {
    fs::create_directories(m_home / "Documenti");
    test::WriteText(m_home / "Documenti" / "Stampa Vek2002.pdf", "del lettore");
    const std::string cases[] = {FakeCommand("broken-lp", 3).string(), (m_dir / "no-such-lp").string()};
    int n = 2;
    for (const std::string& command : cases) {
        PrinterSettings settings;
        settings.configured = true;
        settings.command = command;
        Printer printer(settings);
        printer.SetCurrentY(1000);
        printer.Print("testo");
        printer.NewPage();
        printer.Print("seconda pagina");
        const std::optional<std::string> kept = printer.EndDoc();
        const fs::path expected = m_home / "Documenti" / ("Stampa Vek2002 (" + std::to_string(n++) + ").pdf");
        ASSERT_EQ(kept, expected.string()) << command;
        EXPECT_EQ(PdfPageCount(test::ReadText(expected)), 2) << command;
        // Our own copy is gone; the printer starts afresh.
        EXPECT_TRUE(LeftInTemp().empty()) << command;
        EXPECT_EQ(printer.CurrentY(), 0);
        EXPECT_EQ(printer.Page(), 1);
    }
    EXPECT_EQ(test::ReadText(m_home / "Documenti" / "Stampa Vek2002.pdf"), "del lettore");
    // A printout printed keeps nothing.
    PrinterSettings settings;
    settings.configured = true;
    settings.command = FakeCommand("fake-lp").string() + " " + (m_dir / "job").string();
    Printer printer(settings);
    printer.Print("stampato");
    EXPECT_EQ(printer.EndDoc(), std::nullopt);
    EXPECT_FALSE(fs::exists(m_home / "Documenti" / "Stampa Vek2002 (4).pdf"));
}

TEST_F(PrinterTest, WhenNoPrinterAndNoDocumentsFolderServeEndDocRaises482WithTheCommandsStatus) {
    // The home is not there: nowhere to keep the printout.
    struct Case {
        std::string command;
        std::string detail;
    };
    const Case cases[] = {
        {FakeCommand("broken-lp", 3).string(), "(broken-lp: stato 3)"},
        {(m_dir / "no-such-lp").string(), "(no-such-lp: stato 127)"},
    };
    for (const Case& c : cases) {
        PrinterSettings settings;
        settings.configured = true;
        settings.command = c.command;
        Printer printer(settings);
        printer.Print("testo");
        try {
            (void)printer.EndDoc();
            ADD_FAILURE() << c.command;
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, vberr::kPrinterError);
            EXPECT_EQ(e.description, "Errore della stampante " + c.detail);
        }
        EXPECT_TRUE(LeftInTemp().empty()) << c.command;
        EXPECT_FALSE(fs::exists(m_home));
    }
}

TEST_F(PrinterTest, KillDocDropsTheDocument) {
    Printer printer(ToFile("k.pdf"));
    printer.Print("da buttare");
    printer.NewPage();
    printer.KillDoc();
    EXPECT_FALSE(fs::exists(m_dir / "k.pdf"));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);  // tmp only
    printer.Print("nuovo");
    printer.EndDoc();
    EXPECT_EQ(PdfPageCount(test::ReadText(m_dir / "k.pdf")), 1);
}

TEST_F(PrinterTest, UnwritableOutputRaises482AtFirstDrawing) {
    PrinterSettings settings = ToFile("missing-folder/out.pdf");
    Printer printer(settings);
    printer.SetCurrentX(0);  // no document yet: nothing to fail
    try {
        printer.Print("x");
        ADD_FAILURE();
    } catch (const VbError& e) {
        EXPECT_EQ(e.number, vberr::kPrinterError);
    }
}

TEST_F(PrinterTest, EmptyPictureIsRefused) {
    Printer printer(ToFile("e.pdf"));
    try {
        printer.PaintPicture(gfx::Bitmap(), 0, 0);
        ADD_FAILURE();
    } catch (const VbError& e) {
        EXPECT_EQ(e.number, vberr::kInvalidPicture);
    }
    try {
        printer.PaintPicture(Picture(), 0, 0);
        ADD_FAILURE();
    } catch (const VbError& e) {
        EXPECT_EQ(e.number, vberr::kInvalidPicture);
    }
}

TEST_F(PrinterTest, OpenDocumentIsDeliveredWhenThePrinterGoes) {
    {
        Printer printer(ToFile("fine.pdf"));
        printer.Print("senza EndDoc");
    }
    EXPECT_EQ(PdfPageCount(test::ReadText(m_dir / "fine.pdf")), 1);
}

// The process ends in the middle of a document, its destructors never run (the end a
// termination signal makes without the loop): the document's file goes all the same, whether
// it was for the print command or for a file, and the file named is never written.
class DocumentoInterrotto : public PrinterTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DocumentoInterrotto, LeavesNoFileBehind) {
    const bool su_file = GetParam();
    EXPECT_EXIT(
        {
            PrinterSettings settings = su_file ? ToFile("fine.pdf") : PrinterSettings{};
            if (!su_file) {
                settings.configured = true;
                settings.command = FakeCommand("lp-finto").string() + " lavoro";
            }
            Printer printer(settings);
            printer.Print("Una pagina");
            printer.NewPage();
            printer.Print("Un'altra");
            RemoveTemporaryFiles();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(LeftInTemp(), std::vector<std::string>{});
    std::vector<std::string> accanto;
    for (auto& e : fs::directory_iterator(m_dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("fine.pdf", 0) == 0) accanto.push_back(name);
    }
    EXPECT_EQ(accanto, std::vector<std::string>{}) << "nothing under or beside the target";
}

INSTANTIATE_TEST_SUITE_P(Destinazioni, DocumentoInterrotto, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "ToFile" : "ToCommand"; });

}  // namespace
}  // namespace vek::forms
