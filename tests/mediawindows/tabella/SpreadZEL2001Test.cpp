// The table view on the headless screen, driven as its media control drives it: tables
// written at test time (titles, dates, widths, wide, tall and small), each load code with
// its message and an emptied grid, the scroll bars (none and centred, one bringing the
// other, arrow steps, the thumb at its end), the table copied as text, and every sample
// table and grid fixture ending as a table or as code 2 or 3; nothing that lay under the
// view shows through it. Saves tabella-barre.png and tabella-errore.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "articles/ModCopiaeStampa.h"
#include "grid/BiffWriter.h"
#include "mediawindows/SpreadZEL2001.h"
#include "platform/forms/ClipboardObject.h"
#include "platform/forms/Forms.h"
#include "platform/gfx/Gfx.h"
#include "sample/SampleEdition.h"
#include "support/HeadlessDriver.h"
#include "support/ProgramFixture.h"
#include "support/SharedFixtures.h"

// libgsf and glib are built without frame pointers: only the slow unwinder sees the libgsf
// frames that the leak suppressions name (damaged compound files among the fixtures).
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace vek {
namespace {

namespace fs = std::filesystem;
namespace bw = grid::testing;

constexpr std::int32_t kBluInterfaccia = 0x4E0000;  // RGB(0, 0, 78)

// A strip of four 10 x 10 arrow cells, four states each.
std::shared_ptr<forms::PictureBox> Strip() {
    gfx::Bitmap bmp(40, 40, gfx::Rgb(200, 200, 200));
    auto box = std::make_shared<forms::PictureBox>();
    box->SetVisible(false);
    box->SetAutoSize(true);
    box->SetPicture(forms::MakePicture(std::move(bmp)));
    return box;
}

// A sheet of texts; a cell "#d<serial>" is a date, "#n<value>" a number.
bw::Sheet Celle(const std::vector<std::vector<std::string>>& righe, std::vector<bw::Rec> prima = {}) {
    bw::Sheet s(std::move(prima));
    for (int r = 0; r < static_cast<int>(righe.size()); ++r) {
        for (int c = 0; c < static_cast<int>(righe[r].size()); ++c) {
            const std::string& t = righe[r][c];
            if (t.empty()) continue;
            if (t.rfind("#d", 0) == 0) s.records.push_back(bw::Number(r, c, 15, std::stod(t.substr(2))));
            else if (t.rfind("#n", 0) == 0) s.records.push_back(bw::Number(r, c, 0, std::stod(t.substr(2))));
            else s.records.push_back(bw::Label(r, c, std::u16string(t.begin(), t.end())));
        }
    }
    return s;
}

bw::Bytes Libro(std::vector<bw::Sheet> fogli) {
    bw::Book book;
    book.globals = {bw::Xf(14)};  // XF 15: a date
    book.sheets = std::move(fogli);
    return bw::Compound(bw::Stream(book));
}

class SpreadZEL2001Test : public test::ProgramFixture {
protected:
    SpreadZEL2001Test() {
        form->Move(0, 0, 640 * 15, 480 * 15);
        form->Show();
        spread->SetName("SpreadZEL");
        form->AddChild(spread);
        std::int32_t l = 0, t = 0, w = 400 * 15, h = 300 * 15;
        spread->Move(l, t, w, h);
        driver.Pump();
    }

    std::string Scrivi(const std::string& nome, const bw::Bytes& bytes) {
        const fs::path p = env.Root() / nome;
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }
    std::string ScriviTesto(const std::string& nome, const std::string& testo) {
        return Scrivi(nome, bw::Bytes(testo.begin(), testo.end()));
    }

    // What the media control does to show a table.
    bool Mostra(std::string nome) {
        if (!spread->PictureBoxContenentePulsanti()) spread->SetPictureBoxContenentePulsanti(strip);
        spread->SetBackColor(kBluInterfaccia);
        spread->SetColoreCD(0x00A0FF);
        spread->SetVisible(false);
        const bool ok = Apri(nome, [this] {
            spread->SetVisible(true);
            spread->AggiornaResize();
            if (forms::Control* g = spread->Spread()) g->Refresh();
        });
        driver.Pump();
        return ok;
    }

    // Loads `nome`, waiting for the table's read; `poi` once the table is set up.
    bool Apri(const std::string& nome, const std::function<void()>& poi = nullptr) {
        std::optional<bool> caricata;
        spread->ApriFile(nome, [&](bool ok) {
            caricata = ok;
            if (poi) poi();
        });
        driver.Pump();
        EXPECT_TRUE(caricata.has_value()) << "the load ended";
        return caricata.value_or(false);
    }

    const grid::GridModel& Modello() { return spread->Griglia().Model(); }
    gfx::Rect Schermo(const forms::Control& c) { return c.ScreenRect(); }

    testsupport::HeadlessDriver driver{{640, 480}};
    std::shared_ptr<forms::Form> form = std::make_shared<forms::Form>("FrmProvaTabella");
    std::shared_ptr<SpreadZEL2001> spread = std::make_shared<SpreadZEL2001>();
    std::shared_ptr<forms::PictureBox> strip = Strip();
};

TEST_F(SpreadZEL2001Test, AWorkbookShowsItsFirstSheetWithoutItsTitleRowAndWithDatesDayFirst) {
    const std::string f = Scrivi("clima.ZEL", Libro({Celle({{"", "Clima di Palermo"},
                                                           {"Mese", "Dal", "Gradi"},
                                                           {"Gennaio", "#d36892", "#n11.5"},
                                                           {"Febbraio", "#d36923", "#n11.8"}}),
                                                     Celle({{"Altro", "foglio"}, {"x", "y"}})}));
    ASSERT_TRUE(Mostra(f));
    EXPECT_EQ(spread->CodiceLetturaTabella(), -1);
    EXPECT_TRUE(spread->Griglia().Visible());
    EXPECT_FALSE(spread->MessaggioErrore().Visible());
    EXPECT_EQ(Modello().TextAt(1, 1), "Mese") << "the title row went";
    EXPECT_EQ(Modello().TextAt(2, 2), "01/01/2001");
    EXPECT_EQ(Modello().TextAt(2, 3), "01/02/2001");
    EXPECT_EQ(Modello().TextAt(3, 3), "11,8");
    EXPECT_EQ(Modello().MaxCols(), 4);
    EXPECT_EQ(Modello().MaxRows(), 4);
    EXPECT_EQ(Modello().ActiveCol(), 1);
    EXPECT_EQ(Modello().ActiveRow(), 1);
    // The sliver column and row are one pixel each.
    const auto& layout = spread->Griglia().Layout();
    EXPECT_EQ(layout.ColLeft(5) - layout.ColLeft(4), 1);
    EXPECT_EQ(layout.RowTop(5) - layout.RowTop(4), 1);
    EXPECT_EQ(layout.HeaderWidth(), 0);
    EXPECT_EQ(layout.HeaderHeight(), 0);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(SpreadZEL2001Test, ColumnOneIsNarrowedToItsTextButNeverWidened) {
    // 40 characters wide, the longest text short: narrowed.
    const std::string larga = Scrivi("larga.ZEL", Libro({Celle({{"Anno", "Valore"}, {"2001", "#n5"}},
                                                               {bw::ColInfo(0, 0, 40 * 256)})}));
    ASSERT_TRUE(Mostra(larga));
    EXPECT_LT(Modello().ColWidth(1), 10);
    EXPECT_DOUBLE_EQ(Modello().ColWidth(1), spread->Griglia().MaxTextColWidth(1));
    // 3 characters wide, a long text: kept at 3.
    const std::string stretta = Scrivi(
        "stretta.ZEL", Libro({Celle({{"Una voce molto lunga", "b"}, {"c", "d"}}, {bw::ColInfo(0, 0, 3 * 256)})}));
    ASSERT_TRUE(Mostra(stretta));
    EXPECT_DOUBLE_EQ(Modello().ColWidth(1), 3);
    // Texts are measured while the table is read; one with characters beyond the code
    // page is measured once it has come, and narrows it the same.
    for (const std::u16string& testo : {std::u16string(u"Perché è così"), std::u16string(u"Ω → ∞")}) {
        bw::Sheet foglio = Celle({{"Anno", "Valore"}}, {bw::ColInfo(0, 0, 40 * 256)});
        foglio.records.push_back(bw::Label(1, 0, testo));
        ASSERT_TRUE(Mostra(Scrivi("segni.ZEL", Libro({foglio}))));
        EXPECT_LT(Modello().ColWidth(1), 20);
        EXPECT_DOUBLE_EQ(Modello().ColWidth(1), spread->Griglia().MaxTextColWidth(1));
    }
}

struct CasoCodice {
    const char* nome;
    std::int32_t codice;
    std::string messaggio;  // after "Il file <path>"
};

void PrintTo(const CasoCodice& c, std::ostream* os) { *os << c.nome; }

class CodiceTest : public SpreadZEL2001Test, public ::testing::WithParamInterface<CasoCodice> {
protected:
    std::string File(const std::string& nome) {
        if (nome == "Mancante") return (env.Root() / "mancante.ZEL").string();
        if (nome == "Testo") return ScriviTesto("testo.ZEL", "Mese;Gradi\nGennaio;11\n");
        if (nome == "Vuoto") return ScriviTesto("vuoto.ZEL", "");
        if (nome == "SenzaFlusso") return Scrivi("altro.ZEL", bw::Compound(bw::Stream({}), "Documento"));
        if (nome == "Cifrato") {
            bw::Book book;
            book.globals = {{0x002F, bw::Cat({bw::U16(1), bw::Bytes(52, 0)})}};
            book.sheets.push_back(Celle({{"a"}}));
            return Scrivi("cifrato.ZEL", bw::Compound(bw::Stream(book)));
        }
        if (nome == "Cartella") {
            fs::create_directories(env.Root() / "cartella.ZEL");
            return (env.Root() / "cartella.ZEL").string();
        }
        // A good workbook whose name hides it is not there.
        if (nome == "Nascosto") return Scrivi(".nascosto.ZEL", Libro({Celle({{"Mese", "Gradi"}, {"Gennaio", "#n11"}})}));
        // Cut inside the sheet: the cells before the cut stay.
        bw::Sheet s = Celle({{"Mese", "Gradi"}, {"Gennaio", "#n11"}});
        s.raw_tail = {0x04, 0x02, 0xFF, 0x00, 0x01};
        s.eof = false;
        return Scrivi("troncato.ZEL", Libro({s}));
    }
};

TEST_P(CodiceTest, EachLoadEndsWithItsCodeAndAFailureShowsWhyInPlaceOfTheGrid) {
    const CasoCodice& c = GetParam();
    const std::string f = File(c.nome);
    const bool ok = Mostra(f);
    EXPECT_EQ(ok, c.codice == -1);
    EXPECT_EQ(spread->CodiceLetturaTabella(), c.codice);
    EXPECT_EQ(spread->Griglia().Visible(), c.codice == -1);
    EXPECT_EQ(spread->MessaggioErrore().Visible(), c.codice != -1);
    if (c.codice != -1) {
        EXPECT_EQ(spread->MessaggioErrore().Caption(), "Il file <" + f + ">" + c.messaggio);
        EXPECT_EQ(Modello().MaxCols(), 0);
        EXPECT_EQ(Modello().MaxRows(), 0);
    } else {
        EXPECT_EQ(Modello().TextAt(1, 1), "Mese");
        EXPECT_EQ(Modello().TextAt(2, 2), "11");
    }
    EXPECT_TRUE(user.showings.empty()) << "no message box";
}

INSTANTIATE_TEST_SUITE_P(Casi, CodiceTest,
                         ::testing::Values(CasoCodice{"Mancante", 1, " non esiste"},
                                           CasoCodice{"Cartella", 1, " non esiste"},
                                           CasoCodice{"Nascosto", 1, " non esiste"},
                                           CasoCodice{"Testo", 2, " non è in formato Excel 7"},
                                           CasoCodice{"Vuoto", 2, " non è in formato Excel 7"},
                                           CasoCodice{"SenzaFlusso", 2, " non è in formato Excel 7"},
                                           CasoCodice{"Cifrato", 3, " non fornisce informazioni GetExcelSheetList"},
                                           CasoCodice{"Troncato", -1, ""}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(SpreadZEL2001Test, AWorkbookWhoseFirstSheetHoldsNoCellShowsAnEmptyTable) {
    ASSERT_TRUE(Mostra(Scrivi("foglio.ZEL", Libro({bw::Sheet(), Celle({{"non letto"}})}))));
    EXPECT_EQ(spread->CodiceLetturaTabella(), -1);
    EXPECT_TRUE(spread->Griglia().Visible());
    EXPECT_FALSE(spread->MessaggioErrore().Visible());
    // Only the sliver column and row after the (absent) data.
    EXPECT_EQ(Modello().MaxCols(), 1);
    EXPECT_EQ(Modello().MaxRows(), 1);
    EXPECT_EQ(Modello().TextAt(1, 1), "");
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(SpreadZEL2001Test, AFailedLoadAfterAGoodOneNeverShowsThePreviousTable) {
    const std::string buona = Scrivi("buona.ZEL", Libro({Celle({{"Mese", "Gradi"}, {"Gennaio", "#n11"}})}));
    ASSERT_TRUE(Mostra(buona));
    const std::string rotta = ScriviTesto("rotta.ZEL", "non una tabella");
    EXPECT_FALSE(Mostra(rotta));
    EXPECT_FALSE(spread->Griglia().Visible()) << "AggiornaResize keeps the emptied grid hidden";
    EXPECT_EQ(Modello().TextAt(1, 1), "");
    EXPECT_FALSE(spread->ScrollbarZelV().Visible());
    EXPECT_FALSE(spread->ScrollbarZelH().Visible());
    EXPECT_EQ(spread->Spread()->Visible(), false);
    // The message stands in the middle of the area, over the window colour.
    const gfx::Rect msg = Schermo(spread->MessaggioErrore());
    const gfx::Rect area = Schermo(*spread);
    EXPECT_NEAR(msg.top + msg.Height() / 2, area.top + area.Height() / 2, 2);
    driver.SaveScreenshotNamed("tabella-errore");
    bool testo_scuro = false;
    for (int y = msg.top; y < msg.bottom && !testo_scuro; ++y) {
        for (int x = msg.left; x < msg.right && !testo_scuro; ++x) testo_scuro = driver.PixelAt(x, y) == 0x000000;
    }
    EXPECT_TRUE(testo_scuro) << "the message's text is drawn";
    // A good table again brings the grid back.
    ASSERT_TRUE(Mostra(buona));
    EXPECT_TRUE(spread->Griglia().Visible());
    EXPECT_FALSE(spread->MessaggioErrore().Visible());
}

// The grid takes the focus after a load when it can; hidden while it loads, as the media
// control has it, it is left without and the load goes on.
TEST_F(SpreadZEL2001Test, TheGridTakesTheFocusAfterALoadOnlyWhenItCan) {
    std::string f = Scrivi("fuoco.ZEL", Libro({Celle({{"Mese", "Gradi"}, {"Gennaio", "#n11"}})}));
    spread->SetPictureBoxContenentePulsanti(strip);
    ASSERT_TRUE(Mostra(f));
    EXPECT_FALSE(spread->Griglia().HasFocus());
    ASSERT_TRUE(Apri(f));
    EXPECT_TRUE(spread->Griglia().HasFocus());
}

// A table of `colonne` x `righe` cells, all texts.
bw::Bytes Tabella(int colonne, int righe) {
    std::vector<std::vector<std::string>> celle(static_cast<std::size_t>(righe));
    for (int r = 0; r < righe; ++r) {
        for (int c = 0; c < colonne; ++c) celle[r].push_back("r" + std::to_string(r) + "c" + std::to_string(c));
    }
    return Libro({Celle(celle)});
}

TEST_F(SpreadZEL2001Test, ASmallTableHasNoBarsAndSitsCentred) {
    ASSERT_TRUE(Mostra(Scrivi("piccola.ZEL", Tabella(2, 3))));
    EXPECT_FALSE(spread->ScrollbarZelH().Visible());
    EXPECT_FALSE(spread->ScrollbarZelV().Visible());
    const gfx::Rect g = spread->Griglia().Bounds();
    EXPECT_EQ(spread->PicSfondoSpread().Width(), 400 * 15);
    EXPECT_EQ(spread->PicSfondoSpread().Height(), 300 * 15);
    EXPECT_NEAR(g.left, (400 - g.Width()) / 2, 1);
    EXPECT_NEAR(g.top, (300 - g.Height()) / 2, 1);
    // Beyond the grid the area shows the window colour.
    EXPECT_EQ(driver.PixelAt(Schermo(*spread).left + 2, Schermo(*spread).top + 2),
              gfx::ResolveColor(forms::vbWindowBackground));
}

TEST_F(SpreadZEL2001Test, AWideTableBringsTheVerticalBarAndBothStopShortOfEachOther) {
    // Wider than the area, and 17 rows of 17 pixels and the sliver: 290 pixels, lower than
    // the area's 300 until the horizontal bar takes its 16.
    ASSERT_TRUE(Mostra(Scrivi("larga.ZEL", Tabella(12, 17))));
    const gfx::Rect g = spread->Griglia().Bounds();
    ASSERT_GT(g.Width(), 400);
    ASSERT_EQ(g.Height(), 290);
    auto& h = spread->ScrollbarZelH();
    auto& v = spread->ScrollbarZelV();
    ASSERT_EQ(h.Height(), 16 * 15);
    EXPECT_TRUE(h.Visible());
    EXPECT_TRUE(v.Visible()) << "brought by the horizontal bar";
    EXPECT_EQ(h.Width() + v.Width(), 400 * 15);
    EXPECT_EQ(v.Height() + h.Height(), 300 * 15);
    EXPECT_EQ(v.Max(), 290 - 284);
    // A table one row lower fits under the horizontal bar alone.
    ASSERT_TRUE(Mostra(Scrivi("bassa.ZEL", Tabella(12, 16))));
    EXPECT_TRUE(h.Visible());
    EXPECT_FALSE(v.Visible());
    EXPECT_EQ(h.Width(), 400 * 15) << "along the whole bottom";
}

TEST_F(SpreadZEL2001Test, BothBarsScrollTheTableAndTheThumbAtItsEndShowsTheLastColumn) {
    ASSERT_TRUE(Mostra(Scrivi("grande.ZEL", Tabella(15, 60))));
    auto& h = spread->ScrollbarZelH();
    auto& v = spread->ScrollbarZelV();
    ASSERT_TRUE(h.Visible());
    ASSERT_TRUE(v.Visible());
    const int area_w = spread->LarghezzaAreaVisibile() / 15;
    const int griglia_w = spread->Griglia().Bounds().Width();
    EXPECT_EQ(h.Max(), griglia_w - area_w);
    EXPECT_EQ(h.SmallChange(), 225);
    EXPECT_EQ(h.LargeChange(), std::min(area_w, h.Max())) << "one visible width, as far as the range allows";
    EXPECT_EQ(h.Value(), 0);
    // The corner between the bars shows the control's own background.
    const gfx::Rect s = Schermo(*spread);
    EXPECT_EQ(driver.PixelAt(s.right - 3, s.bottom - 3), gfx::ResolveColor(kBluInterfaccia));
    driver.SaveScreenshotNamed("tabella-barre");

    // One arrow press moves 225 pixels.
    driver.Click(testsupport::HeadlessDriver::CenterOf(h.PulsanteScrollAvanti()));
    EXPECT_EQ(h.Value(), std::min(225, h.Max()));
    EXPECT_EQ(spread->PicSfondoSpread().Left(), -h.Value() * 15);
    EXPECT_EQ(spread->PicSfondoSpread().Left() + spread->PicSfondoSpread().Width(), area_w * 15);
    // The thumb dragged past the end: the last column's right edge meets the area's.
    const gfx::Rect bar = Schermo(h);
    const gfx::Rect cursore = h.ShpGadgetScroll().Bounds().Offset(bar.left, bar.top);
    driver.Drag({cursore.left + cursore.Width() / 2, cursore.top + cursore.Height() / 2}, {bar.right + 50, cursore.top + 2});
    EXPECT_EQ(h.Value(), h.Max());
    const int bordo = Schermo(spread->Griglia()).right;
    EXPECT_GE(bordo, s.left + area_w);
    EXPECT_LE(bordo - (s.left + area_w), 1);
    // The vertical bar moves the box down the same way.
    driver.Click(testsupport::HeadlessDriver::CenterOf(v.PulsanteScrollAvanti()));
    EXPECT_EQ(spread->PicSfondoSpread().Top(), -v.Value() * 15);
    // A resize goes back to the top-left corner.
    std::int32_t l = 0, t = 0, w = 380 * 15, hh = 290 * 15;
    spread->Move(l, t, w, hh);
    EXPECT_EQ(h.Value(), 0);
    EXPECT_EQ(v.Value(), 0);
    EXPECT_EQ(spread->PicSfondoSpread().Left(), 0);
    EXPECT_EQ(spread->PicSfondoSpread().Top(), 0);
    EXPECT_EQ(h.Max(), spread->Griglia().Bounds().Width() - spread->LarghezzaAreaVisibile() / 15);
}

TEST_F(SpreadZEL2001Test, ATallTableTakesItsWholeHeightWithoutAnyLimit) {
    ASSERT_TRUE(Mostra(Scrivi("alta.ZEL", Tabella(2, 3000))));
    auto& v = spread->ScrollbarZelV();
    ASSERT_TRUE(v.Visible());
    const int altezza = spread->Griglia().Bounds().Height();
    EXPECT_GT(altezza * 15, 32000) << "past the old 32000-twip room";
    EXPECT_EQ(v.Max(), altezza - spread->AltezzaAreaVisibile() / 15);
}

// 60,000 rows, each with its height as writers save a sheet: 17 pixels, and 40 for one row
// in a thousand, two of them among the last rows.
TEST_F(SpreadZEL2001Test, AVeryLongTablesLastRowsShowAndScrollWhereTheirHeightsPutThem) {
    constexpr int kRighe = 60000;
    const auto alta = [](int r) { return r % 1000 == 990 || r % 1000 == 996; };
    std::vector<bw::Rec> record;
    for (int r = 0; r < kRighe; ++r) record.push_back(bw::RowHeight(r, alta(r) ? 600 : 255));
    for (int r = 0; r < kRighe; ++r) {
        const std::string testo = "r" + std::to_string(r);
        record.push_back(bw::Label(r, 0, std::u16string(testo.begin(), testo.end())));
        record.push_back(bw::Number(r, 1, 0, r));
    }
    ASSERT_TRUE(Mostra(Scrivi("lunghissima.ZEL", Libro({bw::Sheet(std::move(record))}))));
    ASSERT_EQ(spread->Griglia().MaxRows(), kRighe + 1);
    // Each row's top, worked out here; the sliver row closes the table with one pixel.
    std::vector<int> top{0};
    for (int r = 0; r < kRighe; ++r) top.push_back(top.back() + (alta(r) ? 40 : 17));
    const int altezza = top.back() + 1;
    EXPECT_EQ(spread->Griglia().Bounds().Height(), altezza);
    auto& v = spread->ScrollbarZelV();
    ASSERT_TRUE(v.Visible());
    EXPECT_EQ(v.Max(), altezza - spread->AltezzaAreaVisibile() / 15);

    // The thumb dragged past the end: the table's foot meets the area's.
    const gfx::Rect barra = Schermo(v);
    const gfx::Rect cursore = v.ShpGadgetScroll().Bounds().Offset(barra.left, barra.top);
    const gfx::Point presa{cursore.left + cursore.Width() / 2, cursore.top + cursore.Height() / 2};
    driver.Drag(presa, {presa.x, barra.bottom + 50});
    ASSERT_EQ(v.Value(), v.Max());
    // The area shown: the control's top-left corner, the size of the last layout.
    const int area_top = Schermo(*spread).top, area_bottom = area_top + spread->AltezzaAreaVisibile() / 15;
    const int griglia_top = Schermo(spread->Griglia()).top;
    EXPECT_EQ(griglia_top + altezza, area_bottom);
    // The last rows, the tall ones among them, lie where their heights put them: text in the
    // first cell; in the second, right of its number, white down to the grey line at the foot.
    const int x = Schermo(spread->Griglia()).left;
    const int x_bianco = x + spread->Griglia().Layout().ColLeft(3) - 4;
    for (int riga = kRighe - 12; riga <= kRighe; ++riga) {
        SCOPED_TRACE(riga);
        const int su = griglia_top + top[riga - 1], giu = griglia_top + top[riga] - 1;
        bool inchiostro = false;
        for (int y = su; y < giu; ++y) {
            for (int dx = 0; dx < 40; ++dx) inchiostro |= (driver.PixelAt(x + dx, y) & 0xFFFFFF) == 0;
        }
        EXPECT_TRUE(inchiostro);
        EXPECT_EQ(driver.PixelAt(x_bianco, giu) & 0xFFFFFF, 0xC0C0C0u);
        EXPECT_EQ(driver.PixelAt(x_bianco, giu - 1) & 0xFFFFFF, 0xFFFFFFu);
    }
    // A click on the tall row near the foot makes its cell the active one.
    driver.Click({x + 5, griglia_top + top[kRighe - 4] + 30});
    EXPECT_EQ(spread->Griglia().Model().ActiveRow(), kRighe - 3);
    EXPECT_EQ(spread->Griglia().Model().TextAt(1, kRighe - 3), "r59996");
    // The wheel goes back three rows from the foot: a row's top then meets the area's.
    driver.Wheel(testsupport::HeadlessDriver::CenterOf(*spread), 1);
    const auto riga_in_cima = std::find(top.begin(), top.end(), v.Value());
    ASSERT_NE(riga_in_cima, top.end()) << v.Value() << " is no row's top";
    EXPECT_LT(v.Value(), v.Max());
    EXPECT_EQ(Schermo(spread->Griglia()).top + v.Value(), area_top);
    EXPECT_EQ(spread->PicSfondoSpread().Top(), -v.Value() * 15);
}

TEST_F(SpreadZEL2001Test, TheTableIsCopiedAsTextAndWithTheKeyboard) {
    ASSERT_TRUE(Mostra(Scrivi("copia.ZEL", Libro({Celle({{"Mese", "Gradi"}, {"Gennaio", "#n11.5"}, {"Marzo", "#d36955"}})}))));
    forms::Control* oggetto = spread->Spread();
    ASSERT_NE(oggetto, nullptr);
    CopiaeStampa_OggettoMultimediale(std::weak_ptr<forms::Control>(oggetto->shared_from_this()));
    CopiaeStampa_Copia(kCopiaMedia, "");
    // The whole grid, the sliver column and row included.
    EXPECT_EQ(forms::Clipboard().GetText(), "Mese\tGradi\t\r\nGennaio\t11,5\t\r\nMarzo\t05/03/2001\t\r\n\t\t\r\n");
    // Ctrl+C copies what the user selected with the mouse.
    const auto& layout = spread->Griglia().Layout();
    const gfx::Rect g = Schermo(spread->Griglia());
    driver.Drag({g.left + layout.ColLeft(1) + 3, g.top + layout.RowTop(2) + 3},
                {g.left + layout.ColLeft(2) + 3, g.top + layout.RowTop(3) + 3});
    forms::Clipboard().Clear();
    driver.PressKey('C', forms::vbCtrlMask);
    EXPECT_EQ(forms::Clipboard().GetText(), "Gennaio\t11,5\r\nMarzo\t05/03/2001\r\n");
    EXPECT_TRUE(Modello().Protect);
    EXPECT_TRUE(Modello().Locked(1, 1));
}

// The form's colour before the view shows, then its colour while the view shows: a pixel of
// the first left inside the view would be one the view said it paints and did not.
struct CasoCopertura {
    const char* cosa;
    bool carica;  // a good table, else a text file (a failed load)
    std::function<void(SpreadZEL2001&)> prepara;
    bool copre_tutto;
};

class CoperturaTest : public SpreadZEL2001Test, public ::testing::WithParamInterface<CasoCopertura> {};

TEST_P(CoperturaTest, TheViewLeavesNothingOfWhatLayUnderIt) {
    constexpr gfx::Color kPrima = gfx::Rgb(255, 0, 255);
    constexpr gfx::Color kDopo = gfx::Rgb(0, 160, 0);
    const CasoCopertura& caso = GetParam();
    const std::string nome = caso.carica ? Scrivi("grande.ZEL", Tabella(15, 60)) : ScriviTesto("testo.ZEL", "non una");
    spread->SetVisible(false);
    form->SetBackColor(kPrima);
    driver.Pump();
    form->SetBackColor(kDopo);
    if (caso.prepara) caso.prepara(*spread);
    EXPECT_EQ(Mostra(nome), caso.carica);
    // Half a page down and to the right, as the bars move the table.
    for (controls::ScrollbarZel2001* barra : {&spread->ScrollbarZelV(), &spread->ScrollbarZelH()}) {
        if (!barra->Visible()) continue;
        barra->SetValue(barra->Max() / 2);
        barra->UserScroll(barra->Max() / 2);
    }
    driver.Pump();
    EXPECT_EQ(spread->PaintsWholeRect(), caso.copre_tutto);
    const gfx::Rect s = Schermo(*spread);
    int rimasti = 0;
    for (int y = s.top; y < s.bottom; ++y) {
        for (int x = s.left; x < s.right; ++x) rimasti += driver.PixelAt(x, y) == kPrima;
    }
    EXPECT_EQ(rimasti, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, CoperturaTest,
    ::testing::Values(
        CasoCopertura{"a table scrolled half way", true, nullptr, true},
        CasoCopertura{"a failed load's message", false, nullptr, true},
        CasoCopertura{"a bordered control", true, [](SpreadZEL2001& s) { s.SetBorderStyle(1); }, false},
        CasoCopertura{"the picture box hidden", true, [](SpreadZEL2001& s) { s.PicSfondoSpread().SetVisible(false); },
                      false},
        CasoCopertura{"a bordered picture box", true,
                      [](SpreadZEL2001& s) { s.PicSfondoSpread().SetBorderStyle(1); }, false}),
    [](const ::testing::TestParamInfo<CasoCopertura>& info) {
        std::string nome;
        for (const char* c = info.param.cosa; *c; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) nome += *c;
        }
        return nome;
    });

TEST_F(SpreadZEL2001Test, TheSampleTablesShowAsTheirMakersMeantThem) {
    const fs::path cartella =
        sample::SharedSampleEdition(VEK_BINARY_DIR) / "CdImages" / "CD4" / "Dati" / "Media" / "TabelleStatiche";
    const auto tabella = [&](const std::string& codice) { return (cartella / (codice + ".ZEL")).string(); };
    const auto& m = [&]() -> const grid::GridModel& { return Modello(); };
    // A title row, a total row of formulas with their results, set widths.
    ASSERT_TRUE(Mostra(tabella("40409")));
    EXPECT_EQ(m().TextAt(1, 1), "Regione");
    EXPECT_EQ(m().TextAt(1, 22), "Italia");
    EXPECT_EQ(m().TextAt(2, 22), "56995744");
    EXPECT_EQ(m().TextAt(4, 22), "189,4");
    EXPECT_EQ(m().TextAt(4, 2), "165,9");
    EXPECT_DOUBLE_EQ(m().ColWidth(2), 14);
    // Dates, and formulas reading them.
    ASSERT_TRUE(Mostra(tabella("40410")));
    EXPECT_EQ(m().TextAt(2, 2), "02/06/1946");
    EXPECT_EQ(m().TextAt(3, 2), "56");
    // A wide table: the horizontal bar, and a date in its last column.
    ASSERT_TRUE(Mostra(tabella("40411")));
    EXPECT_TRUE(spread->ScrollbarZelH().Visible());
    EXPECT_EQ(m().TextAt(38, 2), "15/01/2002");
    // A tall table: the vertical bar, a date in its last row.
    ASSERT_TRUE(Mostra(tabella("40412")));
    EXPECT_TRUE(spread->ScrollbarZelV().Visible());
    EXPECT_FALSE(spread->ScrollbarZelH().Visible());
    EXPECT_EQ(m().TextAt(1, 366), "31/12/2001");
    // A small table: no bars.
    ASSERT_TRUE(Mostra(tabella("40413")));
    EXPECT_FALSE(spread->ScrollbarZelV().Visible());
    EXPECT_FALSE(spread->ScrollbarZelH().Visible());
    EXPECT_EQ(m().TextAt(1, 2), "Monte Bianco");
    // Two sheets: the first alone.
    ASSERT_TRUE(Mostra(tabella("40414")));
    EXPECT_EQ(m().TextAt(1, 1), "Lago");
    EXPECT_EQ(m().TextAt(2, 2), "369,98");
    // A text file, and a workbook cut short.
    EXPECT_FALSE(Mostra(tabella("40415")));
    EXPECT_EQ(spread->CodiceLetturaTabella(), 2);
    EXPECT_FALSE(Mostra(tabella("40416")));
    EXPECT_EQ(spread->CodiceLetturaTabella(), 3);
    EXPECT_TRUE(user.showings.empty());
}

// Every file that may reach the table view ends as a table or as code 2 or 3.
std::vector<fs::path> FileDiProva() {
    std::vector<fs::path> files;
    const auto aggiungi = [&](const fs::path& cartella, bool solo_tabelle) {
        if (!fs::is_directory(cartella)) return;
        for (const auto& e : fs::recursive_directory_iterator(cartella)) {
            if (!e.is_regular_file()) continue;
            std::string ext = e.path().extension().string();
            for (auto& ch : ext) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (!solo_tabelle || ext == ".ZEL" || ext == ".XLS") files.push_back(e.path());
        }
    };
    aggiungi(fs::path(VEK_SOURCE_DIR) / "fuzz" / "grid" / "corpus", false);
    aggiungi(sample::SharedSampleEdition(VEK_BINARY_DIR), true);
    if (test::HaveSharedFixtures()) aggiungi(test::SharedFixturesDir(), true);
    return files;
}

TEST_F(SpreadZEL2001Test, EverySampleTableAndGridFixtureEndsAsATableOrCodeTwoOrThree) {
    const auto files = FileDiProva();
    ASSERT_GE(files.size(), 5u);
    int tabelle = 0;
    for (const auto& f : files) {
        const bool ok = Mostra(f.string());
        const std::int32_t codice = spread->CodiceLetturaTabella();
        EXPECT_TRUE(codice == -1 || codice == 2 || codice == 3) << f << " " << codice;
        EXPECT_EQ(ok, codice == -1) << f;
        EXPECT_EQ(spread->Griglia().Visible(), ok) << f;
        if (ok) {
            ++tabelle;
            EXPECT_GE(Modello().MaxCols(), 1) << f;
        }
    }
    EXPECT_GE(tabelle, 2);
    EXPECT_TRUE(user.showings.empty());
}

}  // namespace
}  // namespace vek
