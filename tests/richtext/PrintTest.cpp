// Printing by regions: pagination of a long text, the page events in order and on the
// page they belong to, and the printer object of the forms layer.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/forms/Printer.h"
#include "platform/gfx/Gfx.h"
#include "platform/richtext/RichTextEngine.h"

namespace vek::richtext {
namespace {

constexpr int kTpp = 15;

// Pages as bitmaps of 400 x 300 pixels; every event is logged with the page current.
class BitmapPages : public PageTarget {
public:
    BitmapPages() { AddPage(); }
    gfx::Dc& PageDc() override { return *m_dcs.back(); }
    void NewPage() override {
        log.push_back("new");
        AddPage();
    }
    std::vector<std::unique_ptr<gfx::Bitmap>> pages;
    std::vector<std::string> log;

private:
    void AddPage() {
        pages.push_back(std::make_unique<gfx::Bitmap>(400, 300, gfx::Rgb(255, 255, 255)));
        m_dcs.push_back(std::make_unique<gfx::Dc>(*pages.back()));
    }
    std::vector<std::unique_ptr<gfx::Dc>> m_dcs;
};

std::string LongText(int paragraphs) {
    std::string rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\qj ";
    for (int i = 0; i < paragraphs; ++i)
        rtf += "Paragrafo " + std::to_string(i) + ": un testo abbastanza lungo da andare a capo almeno una volta "
               "nella larghezza della regione stampata.\\par ";
    return rtf + "}";
}

bool InkIn(const gfx::Bitmap& bmp, gfx::Rect r) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (bmp.GetPixel(x, y) != gfx::Rgb(255, 255, 255)) return true;
    return false;
}

TEST(Printing, LongTextFlowsOverPagesWithTheEventsInOrder) {
    RichTextEngine e;
    e.SetFText(LongText(30));
    BitmapPages pages;
    e.PrintThisPage = [&] { pages.log.push_back("this" + std::to_string(pages.pages.size() - 1)); };
    e.PrintEndPage = [&](int page) {
        pages.log.push_back("end" + std::to_string(page));
        // The decoration goes on the page that has just been filled.
        pages.PageDc().FillRect(gfx::Rect::FromXYWH(380, 5, 10, 10), gfx::Rgb(0, 0, 0));
    };
    // Region: left 300, top 600, right 5700, bottom 3600 twips (20..380 x 40..240 pixels).
    int n = e.PrintRegion(pages, 300, 600, 5700, 3600);
    ASSERT_GE(n, 3);
    ASSERT_EQ(pages.pages.size(), static_cast<std::size_t>(n));
    std::vector<std::string> expected;
    for (int p = 0; p < n; ++p) {
        if (p > 0) expected.push_back("new");
        expected.push_back("this" + std::to_string(p));
        expected.push_back("end" + std::to_string(p));
    }
    EXPECT_EQ(pages.log, expected);
    for (int p = 0; p < n; ++p) {
        const gfx::Bitmap& page = *pages.pages[p];
        EXPECT_EQ(page.GetPixel(385, 10), gfx::Rgb(0, 0, 0)) << "decoration on page " << p;
        EXPECT_TRUE(InkIn(page, {20, 40, 380, 240})) << "text on page " << p;
        EXPECT_FALSE(InkIn(page, {0, 0, 370, 40})) << "nothing above the region on page " << p;
        EXPECT_FALSE(InkIn(page, {0, 240, 400, 300})) << "nothing below the region on page " << p;
        EXPECT_FALSE(InkIn(page, {0, 40, 20, 240})) << "nothing left of the region on page " << p;
    }
}

TEST(Printing, MarginsAndFormattingWidthNarrowTheText) {
    RichTextEngine e;
    e.SetFText(LongText(2));
    e.SetMargins(720, 0);
    e.SetFormattingWidth(3000);
    BitmapPages pages;
    e.PrintRegion(pages, 0, 0, 6000, 4500);
    const gfx::Bitmap& page = *pages.pages[0];
    EXPECT_FALSE(InkIn(page, {0, 0, 720 / kTpp, 300}));
    EXPECT_TRUE(InkIn(page, {720 / kTpp, 0, 3000 / kTpp, 100}));
    EXPECT_FALSE(InkIn(page, {3000 / kTpp + 1, 0, 400, 300}));
}

TEST(Printing, IntoAPdfDocument) {
    std::string path = std::string(VEK_BINARY_DIR) + "/richtext-print.pdf";
    gfx::PdfDocument pdf(path, {794, 1123});
    struct Pdf : PageTarget {
        explicit Pdf(gfx::PdfDocument& d) : doc(d) {}
        gfx::Dc& PageDc() override { return doc.Page(); }
        void NewPage() override { doc.NewPage(); }
        gfx::PdfDocument& doc;
    } target(pdf);
    RichTextEngine e;
    e.SetFText(LongText(120));
    int n = e.PrintRegion(target, 0, 1000, 11906 - 1440, 16838 - 2000);
    EXPECT_EQ(pdf.PageCount(), n);
    EXPECT_GE(n, 2);
    pdf.Finish();
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

TEST(Printing, OnThePrinterObjectWithPageNumbersOnTheSamePage) {
    std::string path = std::string(VEK_BINARY_DIR) + "/richtext-printer.pdf";
    std::filesystem::remove(path);
    forms::PrinterSettings settings;
    settings.configured = true;
    settings.output_file = path;
    forms::Printer printer(settings);
    RichTextEngine e;
    e.SetFText(LongText(80));
    e.SetHeaderText(0, "Titolo");
    std::vector<int> printed_on;
    e.PrintEndPage = [&](int page) {
        printed_on.push_back(printer.Page());
        printer.SetCurrentY(100);
        printer.SetCurrentX(printer.Width() / 2 + 3000);
        printer.Print("Pagina " + std::to_string(page + 1));
    };
    int n = e.PrintRegion(printer, 0, 1000, static_cast<int>(printer.Width()) - 1440,
                          static_cast<int>(printer.ScaleHeight()) - 2000);
    ASSERT_GE(n, 2);
    for (int p = 0; p < n; ++p) EXPECT_EQ(printed_on[p], p + 1);
    EXPECT_EQ(printer.Page(), n);
    printer.EndDoc();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(e.HeaderText(0), "Titolo");
}

}  // namespace
}  // namespace vek::richtext
