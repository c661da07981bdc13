// Printed documents: pages drawn through a Dc end up in a PDF file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "GfxTestUtil.h"
#include "platform/base/VbError.h"
#include "platform/gfx/Gfx.h"
#include "support/TempDir.h"

namespace vek::gfx {
namespace {

// Draws through the Dc that PdfDocument hands out, then reads the finished file back as raw bytes
// and searches it for PDF markers. The order of calls matters: Page gives the surface for the
// current page, NewPage starts each further one, and Finish comes before the file is read.
// CountPages finds each "/Type /Page" and compares 12 characters, so the "/Type /Pages" tree node,
// which starts the same way, is not counted. The fixture's path is shared by the tests of one
// process, and TearDown removes it after each.
int CountPages(const std::string& pdf) {
    int n = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        n += pdf.compare(at, 12, "/Type /Pages") != 0;
    return n;
}

class PdfTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitializeFonts(test::FontsConfig()); }
    // The process id keeps test processes running at the same time from writing over each other's
    // file.
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("vek_gfx_" + std::to_string(::getpid()) + ".pdf");
    void TearDown() override { std::filesystem::remove(path); }
};

TEST_F(PdfTest, EveryPageIsWritten) {
    PdfDocument doc(path.string(), {794, 1123});  // A4 at 96 dpi
    Bitmap picture(4, 4, Rgb(255, 0, 0));
    for (int page = 0; page < 3; ++page) {
        // The first page needs no NewPage; calling it on every pass would break the count of three
        // below.
        if (page > 0) doc.NewPage();
        Dc& dc = doc.Page();
        EXPECT_EQ(dc.Target(), nullptr);
        EXPECT_EQ(dc.TargetSize(), (Size{794, 1123}));
        dc.TextOut(96, 96, "Pagina " + std::to_string(page + 1), Rgb(0, 0, 0));
        dc.Line(96, 120, 400, 120, Rgb(0, 0, 255));
        dc.FrameRect({90, 90, 500, 130}, Rgb(0, 0, 0));
        dc.Ellipse({100, 200, 200, 260}, Rgb(0, 255, 0), Rgb(0, 0, 0));
        dc.BitBlt(300, 300, 4, 4, picture, 0, 0);
        dc.StretchBlt({300, 400, 340, 440}, picture, {0, 0, 4, 4});
        EXPECT_EQ(dc.GetPixel(96, 96), 0xFFFFFFFFu);  // paper cannot be read back
    }
    EXPECT_EQ(doc.PageCount(), 3);
    doc.Finish();
    std::string pdf = vek::test::ReadText(path);
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_EQ(CountPages(pdf), 3);
    // A4 at 96 dpi is 595.5 x 842.25 points.
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 595.5 842.25 ]"), std::string::npos);
}

TEST_F(PdfTest, DrawingAfterFinishIsAnError) {
    PdfDocument doc(path.string(), {100, 100});
    // Taken before Finish, so the first check below exercises a Dc that is already held, and the
    // second a fresh call to Page.
    Dc& dc = doc.Page();
    doc.Finish();
    EXPECT_THROW(dc.FillRect({0, 0, 10, 10}, Rgb(0, 0, 0)), VbError);
    EXPECT_THROW(doc.Page(), VbError);
    EXPECT_EQ(CountPages(vek::test::ReadText(path)), 1);
}

TEST_F(PdfTest, UnwritablePathIsRefused) {
    // The refusal may come from the constructor, the drawing or Finish, so all three stand inside
    // the try; ADD_FAILURE is reached only if none of them throws.
    try {
        PdfDocument doc("/nonexistent-folder/x.pdf", {100, 100});
        doc.Page().FillRect({0, 0, 1, 1}, Rgb(0, 0, 0));
        doc.Finish();
        ADD_FAILURE() << "no error";
    } catch (const VbError& e) {
        EXPECT_TRUE(e.number == vberr::kPathFileAccessError || e.number == vberr::kPrinterError);
    }
}

}  // namespace
}  // namespace vek::gfx
