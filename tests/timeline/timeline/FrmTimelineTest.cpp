// The timelines window on a private copy of the sample edition whose timelines are the tests'
// own (LineeDiProva.h): what each timeline opens with, the comparison, the picture pairs as
// codes are set and strips dragged past their ends, the strips moving together, the scroll
// buttons, the layout, the release of its data, and missing or damaged pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SessioneLinee.h"
#include "common/FrmAttendere.h"
#include "controls/PulsanteZel2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "platform/forms/Application.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "search/FrmRicerca2002.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"
#include "support/ProgramFixture.h"
#include "timeline/FrmTimeline.h"
#include "timeline/ScalaAnni.h"
#include "windows/FinestraZEL2001.h"

namespace vek::test {
namespace {

// Checks the timeline window by opening it, directly or through the program's opener, then moving
// it and reading back its codes, geometry, connections and pictures. Strips 0 and 1 carry the
// timeline and its comparison, strip 2 the year scale, and they are expected to share one picture
// code and one horizontal position while each keeps its own height position. A code n stands for
// the overlapping pair (n, n + 1), so ten pictures give nine pairs. Panning positions are in
// twips, 15 to the pixel: 0 shows the pair's left end, and negative values move towards later
// years.
constexpr std::int32_t px = 15;

// Opens the window in two ways: Init below goes straight to the form, so a test can choose
// comparison and position, while ApriLinea goes through the opener and its history. Messages the
// window shows collect in utente.showings, which most tests expect to stay empty.
class TimelineTest : public SessioneLinee {
protected:
    static CartaInterattivaZEL2& Striscia(int i) { return *F().OCXCartaInterattiva(i); }

    // A confronto of -99 means no comparison, and a pos of 0 means no position was given. Init
    // comes before Show, and the pump lets queued events run before a test reads the window.
    void Init(std::int32_t codice, std::int32_t sotto_tipo, std::int32_t confronto = -99, std::int32_t pos = 0) {
        F().Init(codice, sotto_tipo, confronto, pos);
        F().Show();
        driver.Pump();
    }

    // The pictures strip `i` holds: its left and its right one, read off the composed picture.
    static std::pair<ImmagineRiconosciuta, ImmagineRiconosciuta> Coppia(int i) {
        // The composed bitmap holds two pictures of 2000 px side by side, so x = 1000 and x = 3000
        // fall in the middle of each half, away from the seam. The test pictures are recognised
        // from that single pixel.
        const gfx::Bitmap& b = Striscia(i).PictureBoxPerCopiaeStampa().ImageBitmap();
        const int y = b.Height() / 2;
        return {RiconosciImmagine(b.GetPixel(1000, y)), RiconosciImmagine(b.GetPixel(3000, y))};
    }
    // The right picture is the next one in the same list: Attesa("TSTO", 5) is TSTO 5 beside TSTO
    // 6.
    static std::pair<ImmagineRiconosciuta, ImmagineRiconosciuta> Attesa(const std::string& prefisso, int n) {
        return {{prefisso, n}, {prefisso, n + 1}};
    }
    // The left position of the pair's right end in strip `i`.
    static std::int32_t FineDestra(int i) { return Striscia(i).Width() - 4000 * px; }

};

TEST_F(TimelineTest, EachTimelineOpensAsItsTableSays) {
    // codice is the prefix as the window keeps it, scala the prefix of the year scale's pictures,
    // and anno the year the opening seeks. Only sport has a scale of its own, TDSP, and only
    // religion and philosophy starts later than the year -3000.
    const struct {
        std::int32_t sotto_tipo;
        const char* titolo;
        const char* codice;
        const char* scala;
        std::int32_t anno;
    } casi[] = {
        {29, "Linea del tempo Generale", "TGen", "TDAT", -3000},
        {30, "Linea del tempo di Arte e Musica", "TArt", "TDAT", -3000},
        {31, "Linea del tempo di Letteratura", "TLet", "TDAT", -3000},
        {32, "Linea del tempo di Religione e Filosofia", "TFil", "TDAT", -700},
        {33, "Linea del tempo di Scienze", "TSci", "TDAT", -3000},
        {34, "Linea del tempo di Sport", "TSpo", "TDSP", -3000},
        {35, "Linea del tempo di Storia", "TSto", "TDAT", -3000},
    };
    // The same window is opened seven times in a row without an unload, so each pass also shows
    // that nothing of the previous timeline lingers in the title, prefixes or pictures.
    for (const auto& c : casi) {
        ASSERT_TRUE(ApriLinea(c.sotto_tipo)) << c.titolo;
        FrmTimeline& f = F();
        ASSERT_TRUE(f.IsLoaded()) << c.titolo;
        EXPECT_TRUE(f.IsInit()) << c.titolo;
        EXPECT_EQ(f.FinestraZEL()->TitoloFinestra(), c.titolo);
        EXPECT_EQ(f.SottoTipoAmbiente(), c.sotto_tipo);
        EXPECT_EQ(f.TimeLineDiConfronto(), -99) << c.titolo;
        EXPECT_EQ(f.mPrefissoTimeline(0), c.codice);
        EXPECT_EQ(f.mPrefissoTimeline(2), c.scala);
        EXPECT_FALSE(Striscia(1).Visible()) << c.titolo;
        EXPECT_EQ(f.mDatabaseTimeline(1), nullptr) << c.titolo;
        EXPECT_EQ(f.Height(), 572 * px) << c.titolo;
        EXPECT_EQ(f.Left(), 0) << c.titolo;
        EXPECT_EQ(f.Top(), f.FinestraZEL()->NumPixelDaLasciareLiberiSopra() * px) << c.titolo;
        // The hourglass and the wait window are gone once the timeline is open.
        EXPECT_EQ(utente.MousePointer(), vbDefault) << c.titolo;
        EXPECT_FALSE(FrmAttendere::HasInstance() && FrmAttendere::Instance().IsLoaded()) << c.titolo;
        EXPECT_EQ(f.Width(), 1024 * px) << c.titolo;
        EXPECT_EQ(Striscia(2).Height(), 24 * px) << c.titolo;
        EXPECT_EQ(f.CodiceImmagineCorrente(), 1) << c.titolo;
        // The window keeps mixed case ("TGen") while the test pictures are named in capitals
        // ("TGEN"). The cast to unsigned char is needed because toupper is undefined for negative
        // char values.
        const std::string prefisso = [&] {
            std::string p = c.codice;
            for (char& ch : p) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            return p;
        }();
        EXPECT_EQ(Coppia(0), Attesa(prefisso, 1)) << c.titolo;
        EXPECT_EQ(Coppia(2), Attesa(c.scala, 1)) << c.titolo;
        // The start year comes to the middle, as far as the pair's left end allows.
        const std::int16_t x = CalcolaCoordinataXAnno(static_cast<std::int16_t>(c.anno), c.sotto_tipo == 34);
        // Putting x in the middle needs -x * px + width / 2. In a strip 1000 px wide, x = 1200
        // gives -18000 + 7500 = -10500, while x = 100 gives 6000, which would leave a gap on the
        // left and is cut to 0.
        const std::int32_t atteso = std::min(0, -x * px + Striscia(0).Width() / 2);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Striscia(i).PosPanningLeft(), atteso) << c.titolo << " strip " << i;
        // The streamed text is evaluated only when the check fails, that is when showings has an
        // entry, so front() is never called on an empty list.
        EXPECT_TRUE(utente.showings.empty()) << c.titolo << ": " << utente.showings.front().richiesta.messaggio;
    }
    // The religion and philosophy timeline opens away from its left end.
    ASSERT_TRUE(ApriLinea(32));
    // The minimum above also accepts strips resting at 0, so this makes sure that at least one
    // timeline is really scrolled to its year.
    EXPECT_LT(Striscia(0).PosPanningLeft(), 0);
}

TEST_F(TimelineTest, AComparisonJoinsTheTitlesAndShowsASecondStrip) {
    Init(1, 35, 30);
    FrmTimeline& f = F();
    EXPECT_EQ(f.FinestraZEL()->TitoloFinestra(), "Linea del tempo di Storia e di Arte e Musica");
    EXPECT_EQ(f.TimeLineDiConfronto(), 30);
    EXPECT_EQ(f.mPrefissoTimeline(1), "TArt");
    EXPECT_NE(f.mDatabaseTimeline(1), nullptr);
    EXPECT_TRUE(Striscia(1).Visible());
    // 1200 px do not fit: the window takes the main window's usable height.
    EXPECT_EQ(f.Height(), FrmPrincipale::Instance().AltezzaUtile());
    EXPECT_EQ(Coppia(0), Attesa("TSTO", 1));
    EXPECT_EQ(Coppia(1), Attesa("TART", 1));
    EXPECT_EQ(Coppia(2), Attesa("TDAT", 1));
    // Opening without it again hides the strip and closes its connection.
    Init(1, 35);
    EXPECT_FALSE(Striscia(1).Visible());
    EXPECT_EQ(f.mDatabaseTimeline(1), nullptr);
    EXPECT_EQ(f.FinestraZEL()->TitoloFinestra(), "Linea del tempo di Storia");
    EXPECT_EQ(f.Height(), 572 * px);
}

// The position -4995 is 333 px, a whole number of pixels. It is given with code 1, which would
// otherwise seek the year -700, so finding it unchanged in all three strips shows that a given
// position wins.
TEST_F(TimelineTest, AGivenPanningPositionHoldsForEveryStripAndSeeksNoYear) {
    // Also when the comparison makes the strips lower than they were.
    Init(1, 32);
    Init(1, 32, 30, -4995);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Striscia(i).PosPanningLeft(), -4995) << i;
    // A code other than 1 seeks no year either: the strips show their pair centred.
    Init(2, 32);
    for (int i = 0; i < 3; ++i) {
        // Half of the lowest position is the middle of the pair: a strip 1000 px wide stands at
        // (15000 - 60000) / 2 = -22500.
        EXPECT_EQ(Striscia(i).PosPanningLeft(), (Striscia(i).Width() - 4000 * px) / 2) << i;
    }
    EXPECT_EQ(Coppia(0), Attesa("TFIL", 2));
}

// The steps depend on their order, each starting from the pair the previous one left. Code 10 has
// no right neighbour and becomes 9, whereas 42 is kept as the current code although pair 9 stays
// on show, and the window must still find its way back to 1 from there.
TEST_F(TimelineTest, SettingTheCodeShowsThatPairInEveryStrip) {
    Init(1, 35, 30);
    const struct {
        std::int32_t codice;
        std::int32_t corrente;
        int coppia;  // first picture shown
    } passi[] = {
        {4, 4, 4},
        {4, 4, 4},    // the code shown already changes nothing
        {10, 9, 9},   // the last picture shows the last pair
        {42, 42, 9},  // a code the lists lack leaves the strips as they are
        {1, 1, 1},
    };
    for (const auto& p : passi) {
        // The count of drawings is taken before the call, so that the repeated 4 can be told from
        // a reload that ends with the same pictures.
        const int disegni = Striscia(0).Disegni();
        F().SetCodiceImmagineCorrente(p.codice);
        EXPECT_EQ(F().CodiceImmagineCorrente(), p.corrente) << p.codice;
        EXPECT_EQ(Coppia(0), Attesa("TSTO", p.coppia)) << p.codice;
        EXPECT_EQ(Coppia(1), Attesa("TART", p.coppia)) << p.codice;
        EXPECT_EQ(Coppia(2), Attesa("TDAT", p.coppia)) << p.codice;
        // The loop variable is a reference into passi, so comparing addresses picks out the second
        // step even though its values equal those of the first.
        if (&p == &passi[1]) {
            EXPECT_EQ(Striscia(0).Disegni(), disegni);
        }
    }
    EXPECT_TRUE(utente.showings.empty());
}

// Consecutive pairs share a picture: leaving (5, 6) on the right keeps picture 6, now as the left
// half of (6, 7). Only strip 0 is dragged, so whatever the other two show came from the window.
// The two different heights set here would reveal a reload that resets the vertical position or
// copies it between strips.
TEST_F(TimelineTest, DraggingPastEitherEndOfAPairLoadsTheNeighbourInEveryStrip) {
    Init(5, 35, 30);
    ASSERT_EQ(Coppia(0), Attesa("TSTO", 5));
    // Each strip at its own height.
    Striscia(0).SetPosPanningTop(-40 * px);
    Striscia(1).SetPosPanningTop(-10 * px);
    const std::int32_t top_scala = Striscia(2).PosPanningTop();

    // Past the right end of (5, 6): (6, 7).
    Striscia(0).SetPosPanningLeft(FineDestra(0));
    EXPECT_TRUE(Striscia(0).ScrollTipo2(-600));
    driver.Pump();
    EXPECT_EQ(F().CodiceImmagineCorrente(), 6);
    EXPECT_EQ(Coppia(0), Attesa("TSTO", 6));
    EXPECT_EQ(Coppia(1), Attesa("TART", 6));
    EXPECT_EQ(Coppia(2), Attesa("TDAT", 6));
    EXPECT_EQ(Striscia(0).PosPanningTop(), -40 * px);
    EXPECT_EQ(Striscia(1).PosPanningTop(), -10 * px);
    EXPECT_EQ(Striscia(2).PosPanningTop(), top_scala);
    // The drag went on into the new pair, and took the other strips along.
    EXPECT_EQ(Striscia(1).PosPanningLeft(), Striscia(0).PosPanningLeft());
    EXPECT_EQ(Striscia(2).PosPanningLeft(), Striscia(0).PosPanningLeft());

    // Back past the left end of (6, 7), twice: (5, 6), then (4, 5).
    for (int atteso : {5, 4}) {
        Striscia(0).SetPosPanningLeft(0);
        EXPECT_TRUE(Striscia(0).ScrollTipo2(600));
        driver.Pump();
        EXPECT_EQ(F().CodiceImmagineCorrente(), atteso);
        EXPECT_EQ(Coppia(0), Attesa("TSTO", atteso));
        EXPECT_EQ(Coppia(2), Attesa("TDAT", atteso));
        EXPECT_EQ(Striscia(0).PosPanningTop(), -40 * px);
        EXPECT_EQ(Striscia(1).PosPanningTop(), -10 * px);
    }
    EXPECT_TRUE(utente.showings.empty());
}

TEST_F(TimelineTest, AnyStripDraggedPastItsPairMovesEveryStripOn) {
    Init(5, 35, 30);
    // Strip 0 is covered by the test before, which leaves the comparison and the scale as the ones
    // to drag. Setting code 5 again undoes the step to 6 made by the first pass.
    for (int trascinata : {1, 2}) {
        F().SetCodiceImmagineCorrente(5);
        for (int i = 0; i < 3; ++i) Striscia(i).SetPosPanningLeft(FineDestra(i));
        EXPECT_TRUE(Striscia(trascinata).ScrollTipo2(-600));
        EXPECT_EQ(F().CodiceImmagineCorrente(), 6) << trascinata;
        EXPECT_EQ(Coppia(0), Attesa("TSTO", 6)) << trascinata;
        EXPECT_EQ(Coppia(1), Attesa("TART", 6)) << trascinata;
        EXPECT_EQ(Coppia(2), Attesa("TDAT", 6)) << trascinata;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Striscia(i).PosPanningLeft(), Striscia(trascinata).PosPanningLeft()) << trascinata << " " << i;
        }
    }
}

// ScrollTipo2 is expected to return true even when nothing can move, so its result does not tell
// whether the strip went anywhere. The position and the code do: they stay at 0 with code 1 on the
// left, and at the right end with code 9 on the right, where pair (9, 10) is the last.
TEST_F(TimelineTest, TheTimelineStopsAtItsFirstAndLastPicture) {
    Init(1, 35);
    Striscia(0).SetPosPanningLeft(0);
    EXPECT_TRUE(Striscia(0).ScrollTipo2(600));
    EXPECT_EQ(F().CodiceImmagineCorrente(), 1);
    EXPECT_EQ(Striscia(0).PosPanningLeft(), 0);
    EXPECT_EQ(Coppia(0), Attesa("TSTO", 1));

    F().SetCodiceImmagineCorrente(9);
    Striscia(0).SetPosPanningLeft(FineDestra(0));
    EXPECT_TRUE(Striscia(0).ScrollTipo2(-600));
    EXPECT_EQ(F().CodiceImmagineCorrente(), 9);
    EXPECT_EQ(Striscia(0).PosPanningLeft(), FineDestra(0));
    EXPECT_EQ(Coppia(0), Attesa("TSTO", 9));
    EXPECT_TRUE(utente.showings.empty());
}

TEST_F(TimelineTest, DraggingTheYearScaleMovesTheOtherStripsSideways) {
    Init(3, 35, 30);
    Striscia(0).SetPosPanningTop(-40 * px);
    Striscia(1).SetPosPanningTop(-10 * px);
    // Only the scale is placed here. The other strips must take over its resulting position,
    // -19995 - 3000 = -22995, rather than add 3000 twips to wherever they stood. The values lie
    // well inside the pair, so no neighbour is loaded.
    Striscia(2).SetPosPanningLeft(-19995);
    EXPECT_TRUE(Striscia(2).ScrollTipo2(-3000));
    EXPECT_EQ(Striscia(2).PosPanningLeft(), -22995);
    EXPECT_EQ(Striscia(0).PosPanningLeft(), -22995);
    EXPECT_EQ(Striscia(1).PosPanningLeft(), -22995);
    EXPECT_EQ(Striscia(0).PosPanningTop(), -40 * px);
    EXPECT_EQ(Striscia(1).PosPanningTop(), -10 * px);
}

// One step is 120 * 15 = 1800 twips, so from -19995 the first click leads to -21795. All the steps
// of this test stay inside pair (3, 4), and the position therefore counts the clicks directly.
TEST_F(TimelineTest, AScrollButtonClickMovesTheStrips120PixelsAndRepeatsWhileHeld) {
    Init(3, 35, 30);
    for (int i = 0; i < 3; ++i) Striscia(i).SetPosPanningLeft(-19995);
    controls::PulsanteZel2001& destra = *F().PulsanteZelScroll(1);
    driver.Click(destra);
    driver.Pump();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Striscia(i).PosPanningLeft(), -19995 - 120 * px) << i;

    // Held: a click at the press, one after 200 ms, then one every 100 ms. (Past the
    // double-click time, so that the press is a press.)
    driver.AdvanceClock(1000);
    const gfx::Point centro = testsupport::HeadlessDriver::CenterOf(destra);
    driver.Press(centro);
    driver.Pump();
    EXPECT_EQ(Striscia(0).PosPanningLeft(), -19995 - 2 * 120 * px);
    // Stopping at 199 ms and then adding 1 pins the first repeat to exactly 200 ms. The 200 ms
    // that follow hold two repeats of 100 ms each, five steps in all: -19995 - 9000 = -28995.
    driver.AdvanceClock(199);
    EXPECT_EQ(Striscia(0).PosPanningLeft(), -19995 - 2 * 120 * px);
    driver.AdvanceClock(1);
    EXPECT_EQ(Striscia(0).PosPanningLeft(), -19995 - 3 * 120 * px);
    driver.AdvanceClock(200);
    EXPECT_EQ(Striscia(0).PosPanningLeft(), -19995 - 5 * 120 * px);
    driver.Release(centro);
    // Half a second would bring several more steps if the release had not stopped the repeating.
    driver.AdvanceClock(500);
    EXPECT_EQ(Striscia(0).PosPanningLeft(), -19995 - 5 * 120 * px);
    EXPECT_EQ(Striscia(2).PosPanningLeft(), Striscia(0).PosPanningLeft());

    // The left button brings earlier years back.
    driver.AdvanceClock(1000);
    driver.Click(*F().PulsanteZelScroll(0));
    driver.Pump();
    EXPECT_EQ(Striscia(0).PosPanningLeft(), -19995 - 4 * 120 * px);
}

// Everything is measured against the frame's inner area, so the checks do not depend on the
// thickness of its borders or title. The strips are laid out again at each opening, first alone
// and then with a comparison.
TEST_F(TimelineTest, TheLayoutFillsTheFrameAboveTheYearScale) {
    for (bool confronto : {false, true}) {
        Init(1, 35, confronto ? 30 : -99);
        FinestraZEL2001& f = *F().FinestraZEL();
        const std::int32_t fondo = f.ScaleTop() + f.ScaleHeight();
        EXPECT_EQ(Striscia(2).Top() + Striscia(2).Height(), fondo) << confronto;
        EXPECT_EQ(Striscia(2).Width(), f.ScaleWidth()) << confronto;
        EXPECT_EQ(Striscia(0).Top(), f.ScaleTop()) << confronto;
        if (confronto) {
            EXPECT_EQ(Striscia(1).Top(), Striscia(0).Top() + Striscia(0).Height() + 3 * px);
            EXPECT_EQ(Striscia(1).Height(), Striscia(0).Height());
            EXPECT_GE(Striscia(2).Top() - (Striscia(1).Top() + Striscia(1).Height()), 3 * px);
            // Two strips of equal height may leave one twip over when the space is odd, and it
            // goes to the gap above the scale.
            EXPECT_LE(Striscia(2).Top() - (Striscia(1).Top() + Striscia(1).Height()), 3 * px + 1);
        } else {
            EXPECT_EQ(Striscia(0).Top() + Striscia(0).Height(), Striscia(2).Top());
        }
        // The scroll buttons, 21 px square, sit in the bottom corners.
        controls::PulsanteZel2001& sinistra = *F().PulsanteZelScroll(0);
        controls::PulsanteZel2001& destra = *F().PulsanteZelScroll(1);
        EXPECT_EQ(sinistra.Width(), 21 * px);
        EXPECT_EQ(sinistra.Left(), f.ScaleLeft());
        EXPECT_EQ(sinistra.Top() + sinistra.Height(), fondo);
        EXPECT_EQ(destra.Left() + destra.Width(), f.ScaleLeft() + f.ScaleWidth());
        EXPECT_EQ(F().lblSfondoBianco()->Height(), f.ScaleHeight());
    }
}

// A recordset from the first opening is kept for each strip, because the window's own pointers are
// replaced by the second Init and could no longer tell whether the old connections were closed.
// Using such a recordset afterwards must raise error 3420.
TEST_F(TimelineTest, InitTwiceKeepsOneConnectionAndOneListPerStrip) {
    FrmTimeline& f = F();
    Init(1, 35, 30);
    // A query on the first opening's own connection of each strip.
    std::vector<std::unique_ptr<jet::Recordset>> vecchie;
    for (int i = 0; i < 3; ++i) vecchie.push_back(f.mDatabaseTimeline(i)->OpenRecordset("TLIN_Immagini"));
    Init(1, 35, 30);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(f.mDatabaseTimeline(i), nullptr) << i;
        EXPECT_TRUE(f.mDatabaseTimeline(i)->IsOpen()) << i;
        EXPECT_NE(f.mRsImmagini(i), nullptr) << i;
        // The first connections were closed by the second opening.
        try {
            vecchie[static_cast<std::size_t>(i)]->MoveFirst();
            ADD_FAILURE() << "strip " << i << ": its first connection is still open";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number, 3420) << i;
        }
    }
    // Without a comparison strip 1 must lose both its connection and its list, and opening that
    // way twice must cope with there being nothing to close.
    Init(1, 35);
    Init(1, 35);
    EXPECT_EQ(f.mDatabaseTimeline(1), nullptr);
    EXPECT_EQ(f.mRsImmagini(1), nullptr);
    EXPECT_NE(f.mRsImmagini(0), nullptr);
    EXPECT_NE(f.mRsImmagini(2), nullptr);
    EXPECT_TRUE(utente.showings.empty());
}

// The form object outlives its unload, which is why f can still be asked afterwards. IsInit must
// then be false again, so that a later opening rebuilds the toolbar and lists.
TEST_F(TimelineTest, IsInitHoldsFromInitToTheUnload) {
    FrmTimeline& f = F();
    EXPECT_FALSE(f.IsInit());
    Init(1, 35);
    EXPECT_TRUE(f.IsInit());
    EXPECT_TRUE(f.ToolbarEListeInizializzate());
    f.Unload();
    driver.Pump();
    EXPECT_FALSE(f.IsInit());
    EXPECT_FALSE(f.ToolbarEListeInizializzate());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.mRsImmagini(i), nullptr) << i;
}

TEST_F(TimelineTest, TheOpenerScrollsTheShownTimelineOrOpensAnother) {
    FrmTimeline& f = F();
    // The history is emptied first so that this opening becomes entry 1, the first one used.
    HISTORY_Svuota();
    ASSERT_TRUE(ApriLinea(35, "4"));
    EXPECT_EQ(f.FinestraZEL()->TipoFinestra(), 23);
    ASSERT_EQ(gIndiceHistoryMassimo, 1);
    EXPECT_EQ(gArrayHistory[1].TipoAmbiente, 35);
    EXPECT_EQ(gArrayHistory[1].Prefisso, "");
    EXPECT_EQ(f.CodiceImmagineCorrente(), 4);
    EXPECT_EQ(Coppia(0), Attesa("TSTO", 4));
    // A mark the opening would wipe: the same timeline is only scrolled.
    f.FinestraZEL()->SetTitoloFinestra("segno");
    const struct {
        const char* codice;
        std::int32_t immagine;
        int coppia;
    } scorrimenti[] = {{"6b", 6, 6}, {"b42", 0, 6}, {" 7", 7, 7}};
    for (const auto& s : scorrimenti) {
        ASSERT_TRUE(ApriLinea(35, s.codice)) << s.codice;
        EXPECT_EQ(f.CodiceImmagineCorrente(), s.immagine) << s.codice;
        EXPECT_EQ(Coppia(0), Attesa("TSTO", s.coppia)) << s.codice;
    }
    EXPECT_EQ(f.FinestraZEL()->TitoloFinestra(), "segno");
    // Another timeline opens afresh.
    ASSERT_TRUE(ApriLinea(30, "2"));
    EXPECT_EQ(f.FinestraZEL()->TitoloFinestra(), "Linea del tempo di Arte e Musica");
    EXPECT_EQ(f.SottoTipoAmbiente(), 30);
    EXPECT_EQ(Coppia(0), Attesa("TART", 2));
    // Environment 28 with the timeline as its sub-environment opens the same way.
    ASSERT_EQ(AMBIENTE_ApriAmbiente(28, "1", true, 34, nullptr, "", "", ""), EsitoApertura::Aperto);
    driver.Pump();
    EXPECT_EQ(f.SottoTipoAmbiente(), 34);
    EXPECT_EQ(f.mPrefissoTimeline(2), "TDSP");
    // The history records the timeline's own number, 34, and not the 28 it was opened through.
    EXPECT_EQ(gArrayHistory[gIndiceHistoryMassimo].TipoAmbiente, 34);
    EXPECT_TRUE(utente.showings.empty());
}

TEST_F(TimelineTest, AnUnknownSubTypeIsSaidInAPlainBox) {
    EXPECT_EQ(F().DaTipoAmbienteAStringaCodifica(40), "");
    ASSERT_EQ(utente.showings.size(), 1u);
    EXPECT_EQ(utente.showings[0].box, ScriptedMessagePresenter::Showing::Box::Sistema);
    EXPECT_EQ(utente.showings[0].richiesta.messaggio, "SottoTipoAmbiente non gestito 40");
}

TEST_F(TimelineTest, ATimelineOfOnePictureOpensNothing) {
    // The rows go before Init, which opens the list of pictures. With only picture 1 left no pair
    // can be formed, so strip 0 stays without an image while the scale, which has its own list,
    // opens as usual.
    gDatabaseSuHD->Execute("DELETE FROM TLIN_Immagini WHERE Prefisso = 'TGEN' AND Codice <> '0001'");
    Init(1, 29);
    EXPECT_TRUE(F().IsInit());
    EXPECT_EQ(Striscia(0).iWidth(), 0);
    EXPECT_EQ(Coppia(2), Attesa("TDAT", 1));
    EXPECT_TRUE(utente.showings.empty());
}

TEST_F(TimelineTest, AMissingPictureKeepsTheStripsOldPairSilently) {
    // The list still names picture 7, only its file is gone. Opening at 5 needs pictures 5 and 6
    // alone, so the gap shows only when the next pair is wanted.
    std::filesystem::remove(copia.root / "Bmp" / NomeImmagineDiProva("TSTO", 7));
    Init(5, 35);
    // The drag past (5, 6) finds no picture 7 and stops at the edge.
    Striscia(0).SetPosPanningLeft(FineDestra(0));
    EXPECT_TRUE(Striscia(0).ScrollTipo2(-600));
    EXPECT_EQ(F().CodiceImmagineCorrente(), 5);
    EXPECT_EQ(Striscia(0).PosPanningLeft(), FineDestra(0));
    EXPECT_EQ(Coppia(0), Attesa("TSTO", 5));
    // Asked for (6, 7), the timeline keeps (5, 6) while the scale moves on.
    F().SetCodiceImmagineCorrente(6);
    // The two ways of reaching the gap differ: a drag leaves the code at 5, whereas setting it
    // makes 6 the current code even though strip 0 could not follow.
    EXPECT_EQ(F().CodiceImmagineCorrente(), 6);
    EXPECT_EQ(Coppia(0), Attesa("TSTO", 5));
    EXPECT_EQ(Coppia(2), Attesa("TDAT", 6));
    EXPECT_TRUE(utente.showings.empty());
}

TEST_F(TimelineTest, ADamagedPictureIsReportedAndTheWindowGoesOn) {
    {
        // The enclosing braces close the stream, and so write the bytes out, before Init reads the
        // picture. Truncating leaves nothing of the former contents behind.
        std::ofstream rotto(copia.root / "Bmp" / NomeImmagineDiProva("TSTO", 3), std::ios::binary | std::ios::trunc);
        rotto << "\xFF\xD8\xFF\xE0 non una immagine";
    }
    Init(3, 35);
    EXPECT_FALSE(utente.showings.empty());
    EXPECT_TRUE(F().IsInit());
    EXPECT_EQ(F().CodiceImmagineCorrente(), 3);
    EXPECT_EQ(Coppia(2), Attesa("TDAT", 3));
    // The next pair opens as usual.
    utente.showings.clear();
    F().SetCodiceImmagineCorrente(5);
    EXPECT_EQ(Coppia(0), Attesa("TSTO", 5));
    EXPECT_TRUE(utente.showings.empty());
}

// The pair is x / 2000 + 1, at most 9. For 1492 that is 8768 / 2000 + 1 = 5, whose left edge lies
// at x = 8000, so the strip goes to (8000 - 8768) * 15 = -11520 plus half its width. For 99999 the
// quotient would give 10, and the year is centred within pair 9 instead.
TEST_F(TimelineTest, TheDatePanelBringsTheYearToTheMiddleOfItsPair) {
    Init(1, 35, 30);
    FrmTimeline& f = F();
    const struct {
        const char* testo;
        int coppia;
        // A value of -1 marks the row whose x is worked out below from the year 300 instead of
        // being written here.
        std::int32_t x;  // the year's x
    } casi[] = {
        {"1492", 5, 8768},  // 14.7575 x 1492 - 13250 = 8768.19
        {"", 2, 2981},      // no number: the year 0
        {"99999", 9, 19217},  // the year 2000, in picture 10, the last one
        {"-300", 2, -1},      // the year 300: a typed minus is no "a.C."
    };
    for (const auto& c : casi) {
        // The panel is shown directly and not through the toolbar, so that Enter is tested apart
        // from the button that normally opens it. A finished search must hide it again, which is
        // why each row shows it anew.
        f.PicSfondoSelezioni()->SetVisible(true);
        f.TxtData()->SetText(c.testo);
        f.TxtData()->SetFocus();
        driver.KeyDown(forms::vbKeyReturn);
        driver.Pump();
        EXPECT_EQ(f.CodiceImmagineCorrente(), c.coppia) << c.testo;
        EXPECT_EQ(Coppia(0), Attesa("TSTO", c.coppia)) << c.testo;
        EXPECT_EQ(Coppia(1), Attesa("TART", c.coppia)) << c.testo;
        EXPECT_FALSE(f.PicSfondoSelezioni()->Visible()) << c.testo;
        const std::int32_t w = Striscia(0).Width();
        if (c.x >= 0) {
            EXPECT_EQ(Striscia(0).PosPanningLeft(), ((c.coppia - 1) * 2000 - c.x) * px + w / 2) << c.testo;
        } else {
            const std::int32_t x = CalcolaCoordinataXAnno(300, false);
            EXPECT_EQ(Striscia(0).PosPanningLeft(), ((c.coppia - 1) * 2000 - x) * px + w / 2) << c.testo;
        }
        EXPECT_EQ(Striscia(1).PosPanningLeft(), Striscia(0).PosPanningLeft()) << c.testo;
        EXPECT_EQ(Striscia(2).PosPanningLeft(), Striscia(0).PosPanningLeft()) << c.testo;
    }
    EXPECT_TRUE(utente.showings.empty());
}

// The panel measures 123 by 73 px. The button keeps one pixel free on the left, right and bottom,
// hence the 2 * px taken from the width. Five characters are the most the text takes, just enough
// for the "99999" searched for above.
TEST_F(TimelineTest, TheDatePanelsStartButtonRunsAlongItsBottom) {
    Init(1, 35);
    FrmTimeline& f = F();
    forms::PictureBox& pannello = *f.PicSfondoSelezioni();
    EXPECT_EQ(pannello.Width(), 1845);
    EXPECT_EQ(pannello.Height(), 1095);
    f.PicSfondoSelezioni_Resize();
    const controls::PulsanteZel2001& avvia = *f.PulsanteZelAvvia();
    EXPECT_EQ(avvia.Left(), px);
    EXPECT_EQ(avvia.Top(), pannello.ScaleHeight() - avvia.Height() - px);
    EXPECT_EQ(avvia.Width(), pannello.ScaleWidth() - 2 * px);
    EXPECT_EQ(f.TxtData()->MaxLength(), 5);
}

TEST_F(TimelineTest, ActivatingTheWindowHidesTheMainSearch) {
    Init(1, 35);
    for (int volta = 0; volta < 2; ++volta) {
        // The first pass starts with the main search shown and the second with it hidden. Hiding
        // and showing the window activates it again, and the search must end up hidden from either
        // state.
        FrmPrincipale::Instance().MostraRicerca(volta == 0);
        driver.Pump();
        F().Hide();
        F().Show();
        driver.Pump();
        EXPECT_TRUE(F().FinestraZEL()->FinestraAttiva()) << volta;
        EXPECT_FALSE(FrmRicerca2002::HasInstance() && FrmRicerca2002::Instance().Visible()) << volta;
    }
}

TEST_F(TimelineTest, TheFramesCloseButtonUnloadsTheWindowAfterItsEvent) {
    ASSERT_TRUE(ApriLinea(35));
    FrmTimeline& f = F();
    ASSERT_EQ(f.FinestraZEL()->TipoFinestra(), 23);
    f.FinestraZEL_ClickPulsante(1);
    // Queued: still there while the click's event runs.
    EXPECT_TRUE(f.IsLoaded());
    // Moving the clock lets the queued unload run, once the handler has returned and the frame is
    // no longer in use by its own event.
    driver.AdvanceClock(500);
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_FALSE(f.IsInit());
    // Opened again, it builds everything anew.
    ASSERT_TRUE(ApriLinea(35, "3"));
    EXPECT_TRUE(f.IsInit());
    EXPECT_TRUE(f.ToolbarEListeInizializzate());
    EXPECT_EQ(Coppia(0), Attesa("TSTO", 3));
    EXPECT_TRUE(utente.showings.empty());
}

}  // namespace
}  // namespace vek::test
