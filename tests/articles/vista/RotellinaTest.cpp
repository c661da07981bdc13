// The mouse wheel over the text view and over the table view: three lines (rows) a notch
// from the one at the top, lines and rows of their own heights, the scroll bar following,
// never past either end; with nothing to scroll, nothing moves. The table is a workbook
// written at test time by an ordinary spreadsheet writer (python3-xlwt).
#include <optional>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "VistaProva.h"
#include "mediawindows/SpreadZEL2001.h"
#include "platform/grid/GridLayout.h"
#include "platform/richtext/RichTextEngine.h"
#include "support/TempDir.h"

namespace vek {
namespace {

constexpr int kTpp = 15;

// Paragraphs of two heights: a large heading every fourth line.
std::string TestoARigheDiverse(int righe) {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int i = 0; i < righe; ++i) {
        rtf += (i % 4 == 0 ? "\\fs40 Titolo " : "\\fs20 Riga ") + std::to_string(i) + "\\par ";
    }
    return rtf + "}";
}

// `righe` rows of two cells; row 2 (from 0) and every tenth row after it taller.
const char* kTabella = R"PY(
import sys, xlwt
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Dati")
for r in range(int(sys.argv[2])):
    sheet.write(r, 0, "Riga %d" % r)
    sheet.write(r, 1, r * 1.5)
    if r % 10 == 2:
        sheet.row(r).height_mismatch = True
        sheet.row(r).height = 700
book.save(sys.argv[1])
)PY";

class RotellinaTest : public vista_prova::VistaProva {
protected:
    // Scrolls by `scatti` notches over `punto` (positive away from the user).
    void Rotella(gfx::Point punto, int scatti) { driver.Wheel(punto, scatti); }

    // The top of line `i` of the text, in twips of the document.
    int TopRiga(int i) {
        const std::string cosa = (i % 4 == 0 ? "Titolo " : "Riga ") + std::to_string(i) + "\r";
        richtext::RichTextEngine& e = vista->alltext();
        return e.PointFromPosition(Posizione(cosa)).y * kTpp + e.ScrollTop();
    }

    // The table view over the text view's place, on a workbook of `righe` rows.
    SpreadZEL2001& Tabella(int righe) {
        const auto file = dir / ("tabella" + std::to_string(righe) + ".ZEL");
        test::WriteText(dir / "tabella.py", kTabella);
        const std::string comando = "/usr/bin/python3 '" + (dir / "tabella.py").string() + "' '" + file.string() +
                                    "' " + std::to_string(righe);
        EXPECT_EQ(std::system(comando.c_str()), 0);
        vista->SetVisible(false);
        spread = std::make_shared<SpreadZEL2001>();
        spread->SetName("SpreadZEL");
        form->AddChild(spread);
        std::int32_t l = 10 * kTpp, t = 10 * kTpp, w = vista_prova::kLarghezzaPx * kTpp,
                     h = vista_prova::kAltezzaPx * kTpp;
        spread->Move(l, t, w, h);
        spread->SetPictureBoxContenentePulsanti(strip);
        std::string nome = file.string();
        std::optional<bool> caricata;
        spread->ApriFile(nome, [&](bool ok) { caricata = ok; });
        driver.Pump();  // the table is read off the UI thread
        EXPECT_EQ(caricata, true);
        spread->AggiornaResize();
        driver.Pump();
        return *spread;
    }

    test::TempDir dir;
    std::shared_ptr<SpreadZEL2001> spread;
};

TEST_F(RotellinaTest, TheWheelScrollsTheTextThreeLinesANotchAndTheBarFollows) {
    vista->SetTestoRTF(TestoARigheDiverse(80));
    driver.Pump();
    richtext::RichTextEngine& e = vista->alltext();
    controls::ScrollbarZel2001& v = vista->ScrollbarZelV();
    ASSERT_TRUE(v.Visible());
    std::vector<int> top;
    for (int i = 0; i < 10; ++i) top.push_back(TopRiga(i));
    ASSERT_NE(top[1] - top[0], top[2] - top[1]) << "lines of two heights";
    const gfx::Point testo = testsupport::HeadlessDriver::CenterOf(*vista);
    const int cursore = e.SelStart();

    Rotella(testo, -1);  // toward the user: further down the text
    EXPECT_EQ(e.ScrollTop(), top[3]);
    EXPECT_EQ(v.Value(), v.Min() + top[3]) << "the bar shows where the text is";
    Rotella(testo, -2);
    EXPECT_EQ(e.ScrollTop(), top[9]);
    Rotella(testo, 1);
    EXPECT_EQ(e.ScrollTop(), top[6]);
    // Over the bar itself the wheel scrolls the text too.
    Rotella(testsupport::HeadlessDriver::CenterOf(v), 1);
    EXPECT_EQ(e.ScrollTop(), top[3]);
    EXPECT_EQ(e.SelStart(), cursore) << "the caret stays where it was";
    // The line now at the top is the one painted at the view's top edge.
    EXPECT_EQ(e.PointFromPosition(Posizione("Titolo 4\r")).y, (top[4] - top[3]) / kTpp);

    // Never past either end.
    Rotella(testo, 5);
    EXPECT_EQ(e.ScrollTop(), 0);
    EXPECT_EQ(v.Value(), v.Min());
    Rotella(testo, -100);
    EXPECT_EQ(e.ScrollTop(), e.DocumentHeight() - e.Height());
    EXPECT_EQ(v.Value(), v.Max());
}

TEST_F(RotellinaTest, AShortTextDoesNotMoveUnderTheWheel) {
    vista->SetTestoRTF(TestoARigheDiverse(3));
    driver.Pump();
    ASSERT_FALSE(vista->ScrollbarZelV().Visible());
    Rotella(testsupport::HeadlessDriver::CenterOf(*vista), -1);
    EXPECT_EQ(vista->alltext().ScrollTop(), 0);
}

TEST_F(RotellinaTest, TheWheelScrollsTheTableThreeRowsANotchAndTheBarFollows) {
    SpreadZEL2001& t = Tabella(60);
    controls::ScrollbarZel2001& v = t.ScrollbarZelV();
    ASSERT_TRUE(v.Visible());
    const grid::GridLayout& righe = t.Griglia().Layout();
    auto bordo = [&righe](int riga) { return righe.RowTop(riga); };
    ASSERT_EQ(bordo(1), 0);
    ASSERT_NE(bordo(4) - bordo(3), bordo(3) - bordo(2)) << "rows of two heights";
    const gfx::Point griglia = testsupport::HeadlessDriver::CenterOf(t);

    Rotella(griglia, -1);
    EXPECT_EQ(v.Value(), bordo(4));
    EXPECT_EQ(t.PicSfondoSpread().Top(), -bordo(4) * kTpp) << "the table moved with the bar";
    Rotella(griglia, -2);
    EXPECT_EQ(v.Value(), bordo(10));
    Rotella(griglia, 1);
    EXPECT_EQ(v.Value(), bordo(7));
    // Over the bar itself, too.
    Rotella(testsupport::HeadlessDriver::CenterOf(v), 1);
    EXPECT_EQ(v.Value(), bordo(4));
    // The row now at the top is the one the screen shows at the view's top edge.
    EXPECT_EQ(t.Griglia().ScreenRect().top + bordo(4), t.ScreenRect().top);

    Rotella(griglia, 5);
    EXPECT_EQ(v.Value(), 0);
    EXPECT_EQ(t.PicSfondoSpread().Top(), 0);
    Rotella(griglia, -100);
    EXPECT_EQ(v.Value(), v.Max());
    EXPECT_EQ(t.PicSfondoSpread().Top(), -v.Max() * kTpp);
}

TEST_F(RotellinaTest, ATableThatFitsDoesNotMoveUnderTheWheel) {
    SpreadZEL2001& t = Tabella(4);
    ASSERT_FALSE(t.ScrollbarZelV().Visible());
    const int prima = t.PicSfondoSpread().Top();
    Rotella(testsupport::HeadlessDriver::CenterOf(t), -1);
    EXPECT_EQ(t.PicSfondoSpread().Top(), prima);
    EXPECT_EQ(t.ScrollbarZelV().Value(), 0);
}

}  // namespace
}  // namespace vek
