// The text view on the headless screen: clicks and double clicks by the pointer, the
// scroll bars and the layout, the media icons, the colours and a screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "TempDir.h"
#include "VistaProva.h"
#include "common/ImpostaColoriOggettoConColoriCD.h"
#include "controls/ScrollbarZel2001.h"
#include "platform/forms/Application.h"
#include "startup/CfgDatabase.h"
#include "startup/CfgSettings.h"
#include "support/ErrorOf.h"

namespace vek::vista_prova {
namespace {

// Drives a shown text view through a simulated pointer, keyboard and clock, then compares the
// events the fixture recorded, the engine's colours and scroll position, and the scroll bars'
// values. A load empties the icon table, so tests that need icons add them after it. The layout of
// a long text is completed only when the driver pumps the idle work. Screen points are in pixels
// while the bars, the engine's sizes and the mouse events are in twips, so kTpp converts between
// them.
constexpr int kTpp = 15;

// A text with a plain word, a word under the "no link" number, a text link numbered 5
// and three media icons (the letters X, Y, Z) numbered 1000 to 1002.
class ClickProva : public VistaProva {
protected:
    // The base fixture has already built and shown the view, so this only loads the text and links
    // words found by searching it. The icons come after the load, which would otherwise empty them
    // from the table.
    ClickProva() {
        vista->SetTestoRTF("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Piano Zero Cinque X Y Z fine\\par}");
        richtext::RichTextEngine& e = vista->alltext();
        auto lega = [&](const std::string& parola, int numero) {
            e.SetSelStart(Posizione(parola));
            e.SetSelLength(static_cast<int>(parola.size()));
            e.SetSelLink(numero);
        };
        lega("Zero", -2147483647 - 1);
        lega("Cinque", 5);
        // Link number and table index move together: X is 1000 with index 0 and tag 70, Z is 1002
        // with index 2 and tag 72.
        for (int i = 0; i < 3; ++i) {
            const std::string icona(1, static_cast<char>('X' + i));
            lega(icona, 1000 + i);
            vista->AddMediaBookmark(Posizione(icona), 70 + i);
        }
        e.SetSelStart(0);
        vista->Refresh();
    }
    // Aims at the word's second character when it has one, else at its only character. For Piano
    // at position 0 with five letters, 1 < 5 picks 1; for an icon letter at p, p + 1 < p + 1 fails
    // and p is used.
    void Clicca(const std::string& parola) {
        driver.AdvanceClock(2000);  // never a double click with the click before
        driver.Click(Punto(Posizione(parola) + 1 < Posizione(parola) + static_cast<int>(parola.size())
                               ? Posizione(parola) + 1
                               : Posizione(parola)));
    }
};

struct CasoClick {
    const char* parola;
    std::vector<std::string> eventi;
};

TEST_F(ClickProva, EachKindOfLinkRaisesItsEvents) {
    // A text link raises its event alone, with a tag one below its number, so 5 gives H4. An icon
    // raises its link event with the tag from the table and then the plain click, in that order.
    const CasoClick casi[] = {
        {"Piano", {"Click"}},
        {"Zero", {"Click"}},
        {"Cinque", {"ClickSuLink H4"}},
        {"Z", {"ClickSuLink M72", "Click"}},
        {"X", {"ClickSuLink M70", "Click"}},
    };
    for (const CasoClick& c : casi) {
        ordine.clear();
        Clicca(c.parola);
        EXPECT_EQ(ordine, c.eventi) << c.parola;
    }
}

TEST_F(ClickProva, AnIconClickMarksItAndUnmarksTheOneBefore) {
    richtext::RichTextEngine& e = vista->alltext();
    // IconaSegnata gives the marked icon's character position, not its table index. Z is marked
    // first so that the click on Y has an earlier mark to undo.
    Clicca("Z");
    EXPECT_EQ(vista->IconaSegnata(), Posizione("Z"));
    Clicca("Y");
    EXPECT_EQ(vista->IconaSegnata(), Posizione("Y"));
    e.SetSelStart(Posizione("Z"));
    e.SetSelLength(1);
    EXPECT_EQ(e.SelColor(), gfx::Color(kColoreIconaMediaNormale));
    e.SetSelStart(Posizione("Y"));
    e.SetSelLength(1);
    EXPECT_EQ(e.SelColor(), gfx::Color(kColoreIconaMediaSegnata));
    // Drawing is back on after the click.
    EXPECT_EQ(e.RedrawMode(), -1);
}

TEST_F(ClickProva, AnIconOutsideTheTableIsReportedAndTheClickGoesOn) {
    // Number 1002 with only two icons left in the table.
    vista->SetTestoRTF("{\\rtf1 Piano Z}");
    // The reload dropped the constructor's three icons. Link number 1002 asks for index 2 while
    // the new entries stop at 1; their positions need not match the letter, since only the table's
    // size matters here.
    vista->AddMediaBookmark(0, 1);
    vista->AddMediaBookmark(1, 2);
    richtext::RichTextEngine& e = vista->alltext();
    e.SetSelStart(Posizione("Z"));
    e.SetSelLength(1);
    e.SetSelLink(1002);
    user.Answer(6);
    Clicca("Z");
    ASSERT_EQ(user.showings.size(), 1u);
    // The failure stops the link event but not the plain click that follows, and drawing is
    // switched back on.
    EXPECT_TRUE(link.empty());
    EXPECT_EQ(click, 1);
    EXPECT_EQ(e.RedrawMode(), -1);
}

struct CasoParola {
    const char* rtf;
    const char* sotto;
    std::vector<std::string> parole;
};

TEST_F(VistaProva, DoubleClickPicksTheWord) {
    // Trailing punctuation, at signs and the paragraph break are taken off the picked word. A word
    // without a letter, such as 1999, raises no event, so its list stays empty.
    const CasoParola casi[] = {
        {"{\\rtf1 Poi Roma, capitale}", "Roma", {"Roma"}},
        {"{\\rtf1 Nel 1999. Poi}", "1999", {}},
        {"{\\rtf1 Tutta la riga\\par Nuovo}", "riga", {"riga"}},
        {"{\\rtf1 La citt\\'e0, poi}", "citt", {"citt\xC3\xA0"}},
        {"{\\rtf1 Scrivi a @info@: subito}", "info", {"info"}},
    };
    for (const CasoParola& c : casi) {
        vista->SetTestoRTF(c.rtf);
        parole.clear();
        driver.AdvanceClock(2000);
        driver.DoubleClick(Punto(Posizione(c.sotto) + 1));
        EXPECT_EQ(parole, c.parole) << c.rtf;
        EXPECT_EQ(vista->alltext().RedrawMode(), -1);
    }
}

// The pane is 300 by 200 pixels, so at 15 twips a pixel the engine fills 4500 by 3000. The line
// width leaves room for the vertical bar even while the bar is hidden, plus a margin of 75 twips.
TEST_F(VistaProva, ShortTextHasNoScrollBars) {
    vista->SetTestoRTF("{\\rtf1 Poche parole.}");
    EXPECT_FALSE(vista->ScrollbarZelV().Visible());
    EXPECT_FALSE(vista->ScrollbarZelH().Visible());
    const richtext::RichTextEngine& e = vista->alltext();
    EXPECT_EQ(e.Width(), kLarghezzaPx * kTpp);
    EXPECT_EQ(e.Height(), kAltezzaPx * kTpp);
    // The lines stay clear of the vertical bar.
    EXPECT_EQ(e.FormattingWidth(), kLarghezzaPx * kTpp - vista->ScrollbarZelV().Width() - 5 * kTpp);
}

// Builds numbered paragraphs and a last line without a paragraph mark: 60 gives Riga numero 0 to
// Riga numero 59 and then Ultima. The blank after each \par only ends the control word and adds no
// text.
std::string TestoLungo(int paragrafi) {
    std::string rtf = "{\\rtf1\\ansi\\fs24 ";
    for (int i = 0; i < paragrafi; ++i) rtf += "Riga numero " + std::to_string(i) + "\\par ";
    return rtf + "Ultima}";
}

// A long text shows at once: the view is laid out as far as it shows, the bar appears
// with an estimate of the document, and the idle program lays out the rest and gives the
// bar the document's real height.
TEST_F(VistaProva, LongTextShowsFirstAndTheBarTakesTheWholeDocumentWhenIdle) {
    vista->SetTestoRTF(TestoLungo(2000));
    richtext::RichTextEngine& e = vista->alltext();
    controls::ScrollbarZel2001& v = vista->ScrollbarZelV();
    EXPECT_FALSE(e.LayoutComplete());
    ASSERT_TRUE(v.Visible());
    EXPECT_GT(v.Max(), v.Min());
    driver.Pump();
    EXPECT_TRUE(e.LayoutComplete());
    EXPECT_TRUE(v.Visible());
    EXPECT_EQ(v.Max(), e.DocumentHeight());
    EXPECT_EQ(v.Min(), e.Height());
}

TEST_F(VistaProva, TallTextGivesTheVerticalBarTheDocument) {
    vista->SetTestoRTF(TestoLungo(60));
    driver.Pump();  // the rest of the text is laid out once the program is idle
    const richtext::RichTextEngine& e = vista->alltext();
    controls::ScrollbarZel2001& v = vista->ScrollbarZelV();
    ASSERT_TRUE(v.Visible());
    EXPECT_FALSE(vista->ScrollbarZelH().Visible());
    // The bar's range starts at the pane's height and ends at the document's, so Value marks the
    // bottom edge of what shows and ScrollTop is Value - Min. With a pane of 3000 twips and a
    // document of 15000, the bar would run from 3000 to 15000 and the text scroll from 0 to 12000.
    EXPECT_EQ(v.Min(), e.Height());
    EXPECT_EQ(v.Max(), e.DocumentHeight());
    EXPECT_GT(v.Max(), v.Min());
    EXPECT_EQ(v.Value(), v.Min());
    EXPECT_EQ(v.LargeChange(), e.Height());
    EXPECT_EQ(v.SmallChange(), 15 * kTpp);
    EXPECT_EQ(v.Left() + v.Width(), static_cast<int>(vista->ScaleWidth()));
    EXPECT_EQ(v.Height(), static_cast<int>(vista->ScaleHeight()));
    // The bar moved to its end shows the end of the text.
    v.UserScroll(v.Max());
    EXPECT_EQ(e.ScrollTop(), v.Max() - v.Min());
    const gfx::Point ultima = e.PointFromPosition(e.TextLength());
    EXPECT_GE(ultima.y, 0);
    EXPECT_LT(ultima.y, kAltezzaPx);
}

TEST_F(VistaProva, TheBarsArrowScrollsTheText) {
    vista->SetTestoRTF(TestoLungo(60));
    const richtext::RichTextEngine& e = vista->alltext();
    controls::ScrollbarZel2001& v = vista->ScrollbarZelV();
    ASSERT_TRUE(v.Visible());
    const gfx::Point o = v.ScreenOrigin();
    // The bar's size is in twips and the click in pixels, hence the divisions. The arrow cell is
    // taken as a square as wide as the bar, so half a width up from the bottom is its middle.
    const int w = v.Width() / kTpp;
    const int h = v.Height() / kTpp;
    driver.Click({o.x + w / 2, o.y + h - w / 2});  // the down arrow
    EXPECT_EQ(v.Value(), v.Min() + v.SmallChange());
    EXPECT_EQ(e.ScrollTop(), v.SmallChange());
    // A click on plain text keeps the text where the bar shows it.
    driver.AdvanceClock(2000);
    driver.Click(Punto(Posizione("Riga numero 5")));
    EXPECT_EQ(e.ScrollTop(), v.Value() - v.Min());
    EXPECT_EQ(click, 1);
}

TEST_F(VistaProva, PageDownRepaintsTheBarALetterDoesNot) {
    vista->SetTestoRTF(TestoLungo(60));
    richtext::RichTextEngine& e = vista->alltext();
    controls::ScrollbarZel2001& v = vista->ScrollbarZelV();
    driver.Click(Punto(0));
    // The engine scrolled behind the bar's back: a letter leaves the bar where it was.
    e.SetScrollTop(3000);
    driver.PressKey('A');
    EXPECT_EQ(v.Value(), v.Min());
    // Page down makes the bar take its value from the engine again. Comparing with the engine's
    // ScrollTop, not a fixed figure, leaves the size of the page step open.
    driver.PressKey(forms::vbKeyPageDown);
    EXPECT_GT(e.ScrollTop(), 0);
    EXPECT_EQ(v.Value(), e.ScrollTop() + v.Min());
}

TEST_F(VistaProva, AWideLayoutGivesTheHorizontalBarAndACorner) {
    vista->SetColoreCD(RGB(0, 128, 0));
    // A picture 600 pixels wide in a 300 pixel pane, and enough text for both bars.
    std::string rtf = "{\\rtf1 {\\pict\\pngblip\\picwgoal9000\\pichgoal300 00}\\par ";
    for (int i = 0; i < 40; ++i) rtf += "riga\\par ";
    vista->SetTestoRTF(rtf + "}");
    vista->ForzaResize();
    vista->Refresh();
    driver.Pump();
    const richtext::RichTextEngine& e = vista->alltext();
    controls::ScrollbarZel2001& v = vista->ScrollbarZelV();
    controls::ScrollbarZel2001& h = vista->ScrollbarZelH();
    const int larghezza = static_cast<int>(vista->ScaleWidth());
    const int altezza = static_cast<int>(vista->ScaleHeight());
    ASSERT_TRUE(h.Visible());
    ASSERT_TRUE(v.Visible());
    EXPECT_EQ(h.Orientamento(), 0);
    EXPECT_EQ(h.Top(), altezza - h.Height());
    EXPECT_EQ(h.Left(), 0);
    EXPECT_EQ(h.Width(), larghezza - v.Width());
    EXPECT_EQ(e.Height(), altezza - h.Height());
    EXPECT_EQ(v.Height(), altezza - h.Height());
    EXPECT_EQ(h.Min(), 0);
    // The range is the layout's width less the visible width and the margin. For instance, a
    // layout of 9000 twips in a pane of 4500 with a bar of 240 would give 9000 - 4260 - 75 = 4665.
    // Unlike the vertical bar it starts at 0, so its value is ScrollLeft itself.
    EXPECT_EQ(h.Max(), e.FormattingWidth() - (larghezza - v.Width()) - 5 * kTpp);
    // The bar keeps LargeChange within its Max.
    EXPECT_EQ(h.LargeChange(), std::min(e.FormattingWidth(), h.Max()));
    h.UserScroll(h.Max());
    EXPECT_EQ(e.ScrollLeft(), h.Max());
    // The corner between the bars shows the disc colour.
    const gfx::Point o = vista->ScreenOrigin();
    EXPECT_EQ(driver.PixelAt(o.x + kLarghezzaPx - 2, o.y + kAltezzaPx - 2), gfx::Rgb(0, 128, 0));
}

TEST_F(VistaProva, ALoadEmptiesTheIconsAMergeKeepsTheText) {
    test::TempDir dir;
    const auto primo = dir.Path() / "primo.rtf";
    const auto secondo = dir.Path() / "secondo.rtf";
    // Each stream is a temporary that closes at the end of its statement, so the file is written
    // out before the view reads it.
    std::ofstream(primo) << "{\\rtf1 uno}";
    std::ofstream(secondo) << "{\\rtf1 due}";
    vista->LeggiFileRTF(primo.string());
    EXPECT_EQ(vista->MaxIndexMediaBookmark(), -1);
    vista->AddMediaBookmark(0, 3);
    vista->AddMediaBookmark(1, 4);
    EXPECT_EQ(vista->MaxIndexMediaBookmark(), 1);
    EXPECT_TRUE(vista->SelectMediaIcon(1, false));
    // The second argument asks for a merge: the new text goes after the old, but the icon table
    // and the mark are reset as well.
    vista->LeggiFileRTF(secondo.string(), true);
    EXPECT_EQ(vista->alltext().Text(), "unodue");
    EXPECT_EQ(vista->MaxIndexMediaBookmark(), -1);
    EXPECT_EQ(vista->IconaSegnata(), -1);
    vista->LeggiFileRTF(primo.string());
    EXPECT_EQ(vista->alltext().Text(), "uno");
    EXPECT_TRUE(user.showings.empty());
}

// The file streams through the load filter after the article header, which passes as it
// is; a string put in with TestoRTF is not filtered.
TEST_F(VistaProva, FilesLoadThroughTheFilterPastTheHeader) {
    const std::int16_t dimensione = gDimensioneTesto;
    const std::string intestazione = IntestazioneRTFLemma;
    // RTF font sizes are in half points, so 28 stands for 14 points and the header's \fs20 for 10.
    // The filter is expected to turn the body's \fs20 marks into the size set here while the
    // header keeps its own.
    gDimensioneTesto = 28;
    IntestazioneRTFLemma = "{\\rtf1\\ansi\\fs20 Testata ";
    std::string corpo;
    // Many buffers' worth, so marks fall on every kind of cut.
    for (int i = 0; i < 3000; ++i) corpo += "\\fs20 c" + std::to_string(i % 10) + " ";
    corpo += "\\fs20 Fine}";
    test::TempDir dir;
    const auto file = dir.Path() / "lemma.rtf";
    std::ofstream(file, std::ios::binary) << IntestazioneRTFLemma << corpo;
    vista->LeggiFileRTF(file.string());
    richtext::RichTextEngine& e = vista->alltext();
    const std::string testo = e.Text();
    ASSERT_EQ(testo.substr(0, 8), "Testata ");
    ASSERT_EQ(testo.substr(testo.size() - 4), "Fine");
    struct Dove {
        int pos;
        double punti;
    };
    // Testata and its blank take positions 0 to 7, so position 8 is the first character behind the
    // header. The middle and the last character show that the filter works on to the end of the
    // file.
    for (const Dove& d : {Dove{0, 10}, Dove{8, 14}, Dove{static_cast<int>(testo.size()) / 2, 14},
                          Dove{static_cast<int>(testo.size()) - 1, 14}}) {
        e.SetSelStart(d.pos);
        e.SetSelLength(1);
        EXPECT_EQ(e.SelFontSize(), d.punti) << d.pos;
    }
    vista->SetTestoRTF(IntestazioneRTFLemma + "\\fs20 corpo}");
    e.SetSelStart(Posizione("corpo"));
    e.SetSelLength(1);
    EXPECT_EQ(e.SelFontSize(), 10);
    gDimensioneTesto = dimensione;
    IntestazioneRTFLemma = intestazione;
}

TEST_F(VistaProva, AMissingFileIsReportedUnderTheLoad) {
    // A failed load has to finish properly too: one message, an empty icon table and drawing
    // switched on again.
    user.Answer(6);
    vista->LeggiFileRTF("/nonexistent/lemma.rtf");
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(vista->MaxIndexMediaBookmark(), -1);
    EXPECT_EQ(vista->alltext().RedrawMode(), -1);
}

TEST_F(VistaProva, SelectMediaIconColoursTheIconsAndRaisesOnlyWhenAsked) {
    vista->SetTestoRTF("{\\rtf1 A B C}");
    for (int i = 0; i < 3; ++i) vista->AddMediaBookmark(i * 2, 10 + i);
    richtext::RichTextEngine& e = vista->alltext();
    auto colore = [&](int pos) {
        e.SetSelStart(pos);
        e.SetSelLength(1);
        return e.SelColor();
    };
    EXPECT_TRUE(vista->SelectMediaIcon(0, false));
    EXPECT_TRUE(vista->SelectMediaIcon(2, false));
    EXPECT_TRUE(link.empty());
    // Colours hold red in the low byte, so 255 is red. Icon 0 was marked and then unmarked by the
    // call for icon 2, which leaves it white rather than in its first colour; icon 1 was not
    // touched and is still black.
    EXPECT_EQ(colore(0), gfx::Color(0xFFFFFF));
    EXPECT_EQ(colore(4), gfx::Color(255));
    EXPECT_EQ(colore(2), 0u);
    // The marked icon again: white, then red once more; with the event this time.
    EXPECT_TRUE(vista->SelectMediaIcon(2));
    EXPECT_EQ(colore(4), gfx::Color(255));
    ASSERT_EQ(link.size(), 1u);
    EXPECT_EQ(link[0], std::make_pair(std::int32_t{12}, std::string("M")));
    for (std::int32_t fuori : {-1, 3, 1000}) EXPECT_EQ(test::ErrorOf([&] { EXPECT_TRUE(vista->SelectMediaIcon(fuori)); }), 9);
}

TEST_F(VistaProva, ForeColorLeavesTheTextColourAlone) {
    vista->SetTestoRTF("{\\rtf1\\fs40 Testo nero}");
    vista->SetForeColorTesto(RGB(255, 0, 0));
    vista->SetForeColorHiLight(RGB(255, 0, 0));
    driver.Pump();
    EXPECT_EQ(vista->ForeColorTesto(), 255);
    richtext::RichTextEngine& e = vista->alltext();
    e.SetSelStart(0);
    e.SetSelLength(5);
    EXPECT_EQ(e.SelColor(), 0u);
    const gfx::Point o = vista->ScreenOrigin();
    int rossi = 0, neri = 0;
    for (int y = o.y; y < o.y + 40; ++y)
        for (int x = o.x; x < o.x + 200; ++x) {
            rossi += driver.PixelAt(x, y) == gfx::Rgb(255, 0, 0);
            neri += driver.PixelAt(x, y) == gfx::Rgb(0, 0, 0);
        }
    EXPECT_EQ(rossi, 0);
    EXPECT_GT(neri, 20);
}

TEST_F(VistaProva, BadRtfIsSilentAndTheLoadStillEnds) {
    // An entry is added first, so that the empty table afterwards shows that even this load
    // cleared it.
    vista->AddMediaBookmark(0, 1);
    vista->SetTestoRTF("{\\rtf1 {\\pict\\pngblip zz}}}}{{{\\'zz \\bin99999999");
    EXPECT_TRUE(user.showings.empty());
    EXPECT_EQ(vista->MaxIndexMediaBookmark(), -1);
    EXPECT_EQ(vista->alltext().RedrawMode(), -1);
    EXPECT_EQ(vista->alltext().FormattingWidth(),
              kLarghezzaPx * kTpp - vista->ScrollbarZelV().Width() - 5 * kTpp);
}

TEST_F(VistaProva, TheDiscColoursGiveTheTextBackgroundAndColour) {
    const TipoColoriCD colori = ColoriDisco();
    struct Caso {
        bool sfondo_colorato;
        bool auto_refresh;
        std::int32_t sfondo;
    };
    for (const Caso& c : {Caso{false, true, 0xFFFFFF}, Caso{true, true, static_cast<std::int32_t>(colori.ColoreSfondo1)},
                          Caso{true, false, static_cast<std::int32_t>(colori.ColoreSfondo1)}}) {
        // Each case starts from a known colour, set and shown while AutoRefresh is off. Only then
        // does AutoRefresh take the case's value, which the helper must leave as it found it.
        vista->SetAutoRefresh(false);
        vista->SetBackColorTesto(RGB(1, 2, 3));
        vista->Refresh();
        vista->SetAutoRefresh(c.auto_refresh);
        ImpostaColoriOggettoConColoriCD(*vista, colori, c.sfondo_colorato);
        EXPECT_EQ(vista->BackColorTesto(), c.sfondo);
        EXPECT_EQ(vista->ForeColorTesto(), static_cast<std::int32_t>(colori.ColoreTesto1));
        EXPECT_EQ(vista->AutoRefresh(), c.auto_refresh);
        // Shown at once with AutoRefresh, at the next Refresh without.
        EXPECT_EQ(vista->alltext().BackColor(), c.auto_refresh ? gfx::Color(c.sfondo) : gfx::Rgb(1, 2, 3));
        vista->Refresh();
        EXPECT_EQ(vista->alltext().BackColor(), gfx::Color(c.sfondo));
    }
    // By name, as late binding reaches the view.
    vista->SetMember("BackColor", forms::Variant{std::int64_t{0x123456}});
    EXPECT_EQ(vista->BackColorTesto(), 0x123456);
    EXPECT_EQ(forms::CLng(vista->GetMember("ForeColor")), static_cast<std::int64_t>(colori.ColoreTesto1));
}

TEST_F(VistaProva, PointerMovesReachTheHost) {
    std::vector<std::tuple<int, int, float, float>> mosse;
    vista->MouseMoveTesto = [&](int b, int s, float x, float y) { mosse.emplace_back(b, s, x, y); };
    const gfx::Point o = vista->ScreenOrigin();
    driver.MoveTo({o.x + 20, o.y + 30});
    ASSERT_FALSE(mosse.empty());
    // The host receives twips measured from the view's own corner, so 20 and 30 pixels arrive as
    // 300 and 450. No button or shift key is down, hence the two zeros.
    EXPECT_EQ(mosse.back(), std::make_tuple(0, 0, 20.0f * kTpp, 30.0f * kTpp));
}

TEST_F(VistaProva, ScreenshotWithLinksAMarkedIconAndSmallCapitals) {
    vista->SetTestoRTF(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fnil\\fcharset2 Wingdings;}}"
        "{\\colortbl;\\red0\\green0\\blue255;\\red255\\green255\\blue255;}\\f0\\fs24 "
        "{\\b Firenze} \\endash  Nel {\\scaps Rinascimento} la citt\\'e0 fu il centro di "
        "{\\cf1\\ul Lorenzo il Magnifico} e della sua corte. {\\f1\\fs28\\cf2 8} Un'immagine della "
        "citt\\'e0 {\\f1\\fs28\\cf2 9} e un suono.\\par Altro testo, con {\\cf1\\ul un altro link}.\\par}");
    richtext::RichTextEngine& e = vista->alltext();
    e.SetSelStart(Posizione("Lorenzo"));
    e.SetSelLength(19);
    e.SetSelLink(1);
    // Positions count characters, the text's bytes are UTF-8.
    auto carattere = [&](char c) {
        const std::string testo = e.Text();
        const std::string prima_di = testo.substr(0, testo.find(c));
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so each character
        // counts once: città is six bytes but five characters.
        return static_cast<int>(std::count_if(prima_di.begin(), prima_di.end(), [](char b) {
            return (static_cast<unsigned char>(b) & 0xC0) != 0x80;
        }));
    };
    const int prima = carattere('8');
    const int seconda = carattere('9');
    vista->AddMediaBookmark(prima, 0);
    vista->AddMediaBookmark(seconda, 1);
    EXPECT_TRUE(vista->SelectMediaIcon(1, false));
    e.SetSelStart(0);
    vista->Refresh();
    driver.Pump();
    e.SetSelStart(seconda);
    e.SetSelLength(1);
    EXPECT_EQ(e.SelColor(), gfx::Color(255));
    // The marked icon shows red, the links blue.
    int rossi = 0, blu = 0;
    // The loops cover the form's 360 by 260 pixels from the screen's corner. The RTF's colour
    // table holds only blue and white, so the text gets its red only from the mark.
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 360; ++x) {
            rossi += driver.PixelAt(x, y) == gfx::Rgb(255, 0, 0);
            blu += driver.PixelAt(x, y) == gfx::Rgb(0, 0, 255);
        }
    EXPECT_GT(rossi, 5);
    EXPECT_GT(blu, 50);
    const std::string path = driver.SaveScreenshotNamed("vista_testo_link_icona_maiuscoletto");
    EXPECT_TRUE(std::ifstream(path).good());
}

}  // namespace
}  // namespace vek::vista_prova
