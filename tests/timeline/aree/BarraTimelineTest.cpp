// The timeline window on the sample edition, driven like a reader: its toolbar and the
// drop-down each button opens, the switch and comparison lists, choosing a comparison or
// another timeline, the toolbar rebuilt after a reload, and the areas of its strips, whose
// titles show as tooltips and whose click opens the article 200 ms later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessioneCampione.h"
#include "articles/FrmFinestraLemma2002.h"
#include "common/FrmTooltip.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/jet/Database.h"
#include "shell/ModAmbienti.h"
#include "startup/CfgDatabase.h"
#include "support/ProgramFixture.h"
#include "timeline/AreeTimeline.h"
#include "timeline/FrmTimeline.h"
#include "windows/FinestraZEL2001.h"

namespace vek::test {
namespace {

// Twips per pixel at 96 dots per inch (1440 / 96). Control positions, sizes and panning are in
// twips, while areas, screen points and the mouse are in pixels, so values that cross over are
// multiplied or divided by this.
constexpr int px = 15;

// Drives the real timeline window through the headless driver. There is no SetUp: a test first
// calls Avvia, which fixes the disc, and then Apri. Time moves only when a test advances the
// clock, so delayed openings and tooltips can be checked to the millisecond.
class BarraTimelineTest : public ::testing::Test {
protected:
    // The same disc goes to the preparation of the copy and to the start of the program; the two
    // have to agree for the lists to show what that disc holds.
    void Avvia(std::optional<int> disco = 9) {
        copia = PreparaCopiaCampione(programma.env, utente, disco);
        AvviaFinoAllaPrincipale(utente, driver, disco);
    }
    void TearDown() override {
        // The windows are unloaded while the program they belong to is still set up, and only then
        // is the program put back.
        ScaricaFinestre();
        RipristinaProgramma();
        SetApertoreAmbienti({});  // a recorder would outlive the list it records into
    }

    // These helpers ask the window anew at each call, so they stay usable after it has been
    // unloaded and built again. A pointer kept by a test does not have that advantage.
    static FrmTimeline& F() { return FrmTimeline::Instance(); }
    static controls::ToolbarZel2001& Barra() { return *F().ToolbarZel(); }
    static controls::PulsanteZel2001& Pulsante(int i) { return *Barra().Pulsante(i); }
    static lists::ListaZEL2001& Lista() { return *F().ListaZEL(); }
    // Strip 0 shows the timeline that was opened and strip 1 the one it is compared with.
    static CartaInterattivaZEL2& Striscia(int i) { return *F().OCXCartaInterattiva(i); }

    // Opens a timeline as a link does.
    void Apri(std::int32_t sotto_tipo) {
        // sotto_tipo picks the timeline: 29 is the general one, 30 art and music, 34 sport and 35
        // history. A failed ASSERT leaves only this helper, and the test that called it goes on.
        ASSERT_EQ(AMBIENTE_ApriAmbiente(sotto_tipo, "1", true, -99, nullptr, "", "", ""), EsitoApertura::Aperto);
        driver.Pump();
    }
    // A press well after the last, so that two presses never make a double click.
    void Premi(int i) {
        driver.AdvanceClock(1000);
        driver.Click(Pulsante(i));
        driver.Pump();
    }
    // One pair per row, top to bottom: the timeline's code and the row's state, 0 for plain, 2 for
    // the one marked current and 3 for grey. The list counts rows from 1 but the vector from 0, so
    // Righe()[1] is row 2.
    std::vector<std::pair<std::int32_t, std::int32_t>> Righe() {
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        for (std::int32_t k = 1; k <= Lista().NumItem(); ++k) {
            out.push_back({static_cast<std::int32_t>(Lista().ItemDataNumerico(k)), Lista().StatoItem(k)});
        }
        return out;
    }
    // Clicks row k of the open list.
    void Scegli(std::int32_t k) {
        // Aims at the middle of row k, taking the height of a one-row list as the row height. With
        // rows of 20 px, row 2 is clicked 1 * 20 + 10 = 30 px below the list's top. This holds for
        // a list that is not scrolled.
        const gfx::Rect r = Lista().ScreenRect();
        const int riga = Lista().MaxAltezza(1) / px;
        driver.Click({r.left + 30, r.top + (k - 1) * riga + riga / 2});
        driver.Pump();
    }
    // The three toolbar buttons from left to right: 0 is released, 2 pressed and 3 disabled.
    std::vector<int> Stati() { return {Pulsante(1).stato(), Pulsante(2).stato(), Pulsante(3).stato()}; }
    // The screen point of pixel (x, y) of strip i's composed picture.
    static gfx::Point SulloSchermo(int i, int x, int y) {
        // The origin is that of the picture that moves under the strip, so it changes with the
        // panning. Take the point after panning and pumping, not before.
        const gfx::Point o = Striscia(i).PicPanning().ScreenOrigin();
        return {o.x + x, o.y + y};
    }

    TestProgram programma;
    testsupport::HeadlessDriver driver;
    UtenteCheIgnora utente;
    sample::SampleCopy copia;
};

TEST_F(BarraTimelineTest, TheFirstTimelineBuildsTheToolbarAndThePanelsButtons) {
    Avvia();
    Apri(35);
    FrmTimeline& f = F();
    EXPECT_TRUE(Barra().Visible());
    ASSERT_EQ(Barra().NumPulsanti(), 3);
    const char* captions[] = {"Cambia", "Confronta", "Cerca data"};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Pulsante(i).Caption(), captions[i - 1]);
        EXPECT_EQ(Pulsante(i).stato(), 0) << i;
        EXPECT_EQ(Pulsante(i).Width(), 120 * px) << i;
        EXPECT_EQ(Pulsante(i).Height(), 21 * px) << i;
    }
    controls::ToolbarZel2001& acdc = *f.ToolbarZelACDC();
    ASSERT_EQ(acdc.NumPulsanti(), 2);
    EXPECT_EQ(acdc.Pulsante(1)->Caption(), "a.C.");
    EXPECT_EQ(acdc.Pulsante(2)->Caption(), "d.C.");
    EXPECT_EQ(acdc.Pulsante(1)->stato(), 0);
    // "d.C." starts pressed and "a.C." released, so one of the two eras is chosen from the start.
    EXPECT_EQ(acdc.Pulsante(2)->stato(), 2);
    EXPECT_EQ(acdc.Pulsante(1)->Width(), 50 * px);
    EXPECT_EQ(f.PulsanteZelAvvia()->Caption(), "Avvia");
    EXPECT_FALSE(Lista().Visible());
    EXPECT_FALSE(f.PicSfondoSelezioni()->Visible());
    // Grey rows have to react to a click, or a timeline on another disc could not be chosen from
    // the list.
    EXPECT_TRUE(Lista().PermettiClickSuStatoDisabilitato());
    EXPECT_TRUE(f.ToolbarEListeInizializzate());
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(BarraTimelineTest, EachButtonDropsDownItsOwnListOrPanelAndAStripCloses) {
    Avvia();
    Apri(35);
    FrmTimeline& f = F();
    // "Cambia": every timeline, the one shown current, under the toolbar's left edge.
    Premi(1);
    EXPECT_EQ(Stati(), (std::vector<int>{2, 0, 0}));
    ASSERT_TRUE(Lista().Visible());
    EXPECT_EQ(Righe(), (std::vector<std::pair<std::int32_t, std::int32_t>>{
                           {29, 0}, {30, 0}, {31, 0}, {32, 0}, {33, 0}, {34, 0}, {35, 2}}));
    EXPECT_EQ(Lista().Left(), Barra().Left());
    // The list hangs one pixel below the toolbar. Here it gets 4 px more in width and 2 px more in
    // height than its contents; the comparison list further down gets neither.
    EXPECT_EQ(Lista().Top(), Barra().Top() + Barra().Height() + px);
    EXPECT_EQ(Lista().Width(), Lista().MaxLarghezza() + 4 * px);
    EXPECT_EQ(Lista().Height(), Lista().MaxAltezza() + 2 * px);
    // "Confronta": the list is filled again and moves under the second button.
    Premi(2);
    // Pressing one button releases the one pressed before, so one drop-down at a time is open.
    EXPECT_EQ(Stati(), (std::vector<int>{0, 2, 0}));
    ASSERT_TRUE(Lista().Visible());
    // The timeline on show, 35, is left out because it cannot be compared with itself, and 34 is
    // not offered either.
    EXPECT_EQ(Righe(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{29, 0}, {30, 0}, {31, 0}, {32, 0}, {33, 0}}));
    EXPECT_EQ(Lista().Left(), Barra().Left() + Pulsante(2).Left());
    EXPECT_EQ(Lista().Width(), Lista().MaxLarghezza());
    EXPECT_EQ(Lista().Height(), Lista().MaxAltezza());
    // Pressed again, it closes its list and leaves every button released.
    Premi(2);
    EXPECT_EQ(Stati(), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(Lista().Visible());
    // "Cerca data": the year panel under the third button, its text selected.
    f.TxtData()->SetText("1492");
    Premi(3);
    EXPECT_EQ(Stati(), (std::vector<int>{0, 0, 2}));
    ASSERT_TRUE(f.PicSfondoSelezioni()->Visible());
    EXPECT_FALSE(Lista().Visible());
    EXPECT_EQ(f.PicSfondoSelezioni()->Left(), Barra().Left() + Pulsante(3).Left());
    EXPECT_EQ(f.PicSfondoSelezioni()->Top(), Barra().Top() + Barra().Height() + px);
    // The whole text is selected, four characters for "1492", so typing replaces the old year.
    EXPECT_EQ(f.TxtData()->SelLength(), 4);
    driver.SaveScreenshotNamed("timeline-pannello-anno");
    // A click on a strip closes it and releases the button; so does a drag.
    driver.AdvanceClock(1000);
    driver.Click(driver.CenterOf(Striscia(2)));
    driver.Pump();
    EXPECT_EQ(Stati(), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(f.PicSfondoSelezioni()->Visible());
    Premi(1);
    ASSERT_TRUE(Lista().Visible());
    // Scrolling the strip by code stands in for a drag with the mouse and has to close the
    // drop-down too.
    EXPECT_TRUE(Striscia(0).ScrollTipo2(-300));
    driver.Pump();
    EXPECT_FALSE(Lista().Visible());
    EXPECT_EQ(Stati(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(BarraTimelineTest, ChoosingAComparisonReopensTheWindowWhereItStoodWithTheSecondStrip) {
    Avvia();
    Apri(35);
    FrmTimeline& f = F();
    // Picture and panning are moved away from their starting values first. Otherwise a window that
    // simply started afresh would pass the checks on where it stood. The panning is in twips:
    // -1500 px is -22500.
    F().SetCodiceImmagineCorrente(5);
    Striscia(0).SetPosPanningLeft(-1500 * px);
    driver.Pump();
    Premi(2);
    ASSERT_EQ(Righe()[1].first, 30);
    Scegli(2);
    EXPECT_EQ(f.TimeLineDiConfronto(), 30);
    EXPECT_EQ(f.FinestraZEL()->TitoloFinestra(), "Linea del tempo di Storia e di Arte e Musica");
    EXPECT_EQ(f.CodiceImmagineCorrente(), 5);
    EXPECT_TRUE(Striscia(1).Visible());
    // The strips have to share one offset, or the same year would no longer stand in one column
    // across them.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Striscia(i).PosPanningLeft(), -1500 * px) << i;
    EXPECT_EQ(f.mPrefissoTimeline(1), "TArt");
    EXPECT_EQ(Stati(), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(Lista().Visible());
    EXPECT_FALSE(Striscia(1).Aree().Vuota()) << "the comparison strip has areas of its own";
    // The comparison strip shows the same pair as the main one, so its areas carry the pair's
    // first code, 5.
    EXPECT_EQ(Striscia(1).Aree().Area(1).CodiceImmagine, 5);
    // The comparison list now marks it current.
    Premi(2);
    // The row found with state 0 before the choice now has state 2.
    EXPECT_EQ(Righe()[1], (std::pair<std::int32_t, std::int32_t>{30, 2}));
    driver.SaveScreenshotNamed("timeline-confronto-arte");
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(BarraTimelineTest, ChoosingAnotherTimelineOpensItThroughTheMainWindow200MillisecondsLater) {
    Avvia();
    Apri(35);
    Premi(1);
    // Scegli pumps events but leaves the clock alone, so the request for the new timeline is still
    // waiting when the next checks run.
    Scegli(1);  // "Linea del tempo Generale"
    // Inside the list's event the drop-down only closes, "Cambia" released.
    EXPECT_EQ(F().SottoTipoAmbiente(), 35);
    EXPECT_FALSE(Lista().Visible());
    EXPECT_EQ(Stati(), (std::vector<int>{0, 0, 0}));
    driver.AdvanceClock(200);
    driver.Pump();
    EXPECT_EQ(F().SottoTipoAmbiente(), 29);
    EXPECT_EQ(F().FinestraZEL()->TitoloFinestra(), "Linea del tempo Generale");
    EXPECT_EQ(F().CodiceImmagineCorrente(), 1);
    EXPECT_EQ(Barra().NumPulsanti(), 3) << "the buttons are made once per load";
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(BarraTimelineTest, AReloadedWindowBuildsItsToolbarAgainWithDCPressed) {
    Avvia();
    Apri(35);
    // This pointer is used only while the window stays loaded; after the Unload below, the toolbar
    // is fetched from the window again.
    controls::ToolbarZel2001* acdc = F().ToolbarZelACDC();
    // The year panel is opened first, because the era buttons cannot be clicked while it is
    // hidden.
    Premi(3);
    driver.Click(*acdc->Pulsante(1));
    driver.Pump();
    ASSERT_EQ(acdc->Pulsante(1)->stato(), 2);
    // Another timeline in the same window keeps the era buttons as they are.
    Apri(30);
    EXPECT_EQ(F().ToolbarZelACDC()->Pulsante(1)->stato(), 2);
    EXPECT_EQ(F().ToolbarZelACDC()->NumPulsanti(), 2);
    EXPECT_EQ(Barra().NumPulsanti(), 3);
    // Unloaded and opened again, the window builds them anew.
    F().Unload();
    driver.Pump();
    EXPECT_FALSE(F().ToolbarEListeInizializzate());
    Apri(35);
    EXPECT_TRUE(F().ToolbarEListeInizializzate());
    ASSERT_EQ(Barra().NumPulsanti(), 3);
    EXPECT_EQ(Pulsante(2).Caption(), "Confronta");
    ASSERT_EQ(F().ToolbarZelACDC()->NumPulsanti(), 2);
    // "a.C." was pressed before the unload, so finding it released shows that the buttons were
    // rebuilt and not carried over.
    EXPECT_EQ(F().ToolbarZelACDC()->Pulsante(1)->stato(), 0);
    EXPECT_EQ(F().ToolbarZelACDC()->Pulsante(2)->stato(), 2);
}

TEST_F(BarraTimelineTest, OnTheSportTimelineConfrontaStaysDisabled) {
    Avvia();
    Apri(34);
    EXPECT_EQ(Pulsante(2).stato(), 3);
    // Pressing a disabled button has to do nothing at all: its state stays 3 and no list drops
    // down.
    Premi(2);
    EXPECT_EQ(Pulsante(2).stato(), 3);
    EXPECT_FALSE(Lista().Visible());
    Premi(1);
    ASSERT_TRUE(Lista().Visible());
    driver.AdvanceClock(1000);
    driver.Click(driver.CenterOf(Striscia(2)));
    driver.Pump();
    // Closing a drop-down puts pressed buttons back to 0, but it must leave the 3 of the disabled
    // button as it is.
    EXPECT_EQ(Stati(), (std::vector<int>{0, 3, 0}));
    EXPECT_FALSE(Lista().Visible());
    // Another timeline enables it again.
    Apri(35);
    EXPECT_EQ(Pulsante(2).stato(), 0);
}

TEST_F(BarraTimelineTest, OnDiscFourTheSwitchListLeavesTheGeneralTimelineOut) {
    Avvia(4);
    Apri(31);
    Premi(1);
    // On this disc 32 is the only other timeline that can be opened directly; 30, 33, 34 and 35
    // stay in the list as grey rows.
    EXPECT_EQ(Righe(), (std::vector<std::pair<std::int32_t, std::int32_t>>{
                           {30, 3}, {31, 2}, {32, 0}, {33, 3}, {34, 3}, {35, 3}}));
    // A grey row can be chosen: the opener is asked for it, and asks for a disc that holds it.
    std::vector<RichiestaAmbiente> aperture;
    RegistraAperture(aperture);
    // Row 1 is timeline 30, which is grey. With the recorder in place, the request is noted and no
    // opening is attempted.
    Scegli(1);
    driver.AdvanceClock(200);
    driver.Pump();
    ASSERT_EQ(aperture.size(), 1u);
    // The request names the timeline environment, 28, and the timeline within it, 30, with code
    // "1" and no prefix.
    EXPECT_EQ(aperture[0].ambiente, 28);
    EXPECT_EQ(aperture[0].sotto_ambiente, 30);
    EXPECT_EQ(aperture[0].codice, "1");
    EXPECT_EQ(aperture[0].prefisso, "");
    // "Confronta" refills the list: the general timeline is offered here.
    Premi(2);
    // Timelines that are grey in the switch list are missing here instead of being shown grey, and
    // 31 is left out as the one on show.
    EXPECT_EQ(Righe(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{29, 0}, {32, 0}}));
}

TEST_F(BarraTimelineTest, OnDiscFiveTheComparisonListIsEmptyAndPlacedWithHeightZero) {
    Avvia(5);
    Apri(29);
    Premi(2);
    // Having nothing to compare with is not the same as being disabled: the button goes to 2 and
    // not to 3, and the list counts as visible although its height is 0.
    EXPECT_EQ(Pulsante(2).stato(), 2);
    EXPECT_TRUE(Lista().Visible());
    EXPECT_EQ(Lista().NumItem(), 0);
    EXPECT_EQ(Lista().Height(), 0);
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(BarraTimelineTest, AStripsAreasFollowItsPairAndAClickOpensTheArticle200MillisecondsLater) {
    Avvia();
    Apri(35);
    CartaInterattivaZEL2& s = Striscia(0);
    ASSERT_FALSE(s.Aree().Vuota());
    // The second picture's areas lie 2000 px to the right of its own corners.
    auto rs = gDatabaseSuHD->OpenRecordset(
        "SELECT * FROM TLIN_Link WHERE Prefisso = 'TSTO' AND Codice = '0002' ORDER BY CodiceArea");
    ASSERT_FALSE(rs->Eof());
    // The expected corner is read from the sample through the same parser the strip uses, so the
    // test needs no fixed coordinates. A corner at x 150, for example, has to turn up at 2150.
    const auto angoli = LeggiAngoliArea((*rs)["CoordinateVertici"].AsString());
    ASSERT_TRUE(angoli);
    bool trovata = false;
    for (std::size_t i = 1; i <= s.Aree().Numero(); ++i) {
        const maps::AreaSensibile& a = s.Aree().Area(i);
        if (a.Vertici.front() == gfx::Point{angoli->x1 + 2000, angoli->y1}) trovata = true;
    }
    EXPECT_TRUE(trovata);
    // The first area of the first picture, brought into view and clicked.
    const maps::AreaSensibile& prima = s.Aree().Area(1);
    s.SetPosPanningLeft(0);
    driver.Pump();
    // Five pixels in from the top left corner, so the point lies inside the area and not on its
    // border.
    const gfx::Point dentro = SulloSchermo(0, prima.Vertici[0].x + 5, prima.Vertici[0].y + 5);
    driver.MoveTo(dentro);
    // The pointer rests long enough for the tooltip to appear in the picture saved below.
    driver.AdvanceClock(1500);
    driver.Pump();
    driver.SaveScreenshotNamed("timeline-storia-tooltip");
    driver.Click(dentro);
    driver.AdvanceClock(199);
    driver.Pump();
    // Here the real opener is at work, so the sign of an opening is the article window itself
    // being loaded.
    EXPECT_FALSE(FrmFinestraLemma2002::Instance().IsLoaded()) << "nothing opens inside the strip's event";
    driver.AdvanceClock(1);
    driver.Pump();
    ASSERT_TRUE(FrmFinestraLemma2002::Instance().IsLoaded());
    // Only the first six characters of the two codes have to agree.
    EXPECT_EQ(FrmFinestraLemma2002::Instance().DatiLemmaCorrente().CodiceCorrente().substr(0, 6),
              prima.LinkTarget.substr(0, 6));
}

TEST_F(BarraTimelineTest, OverTwoOverlappingAreasTheTooltipNamesTheLowerCode) {
    Avvia();
    Apri(35);
    CartaInterattivaZEL2& s = Striscia(0);
    // The overlap of the second picture's two boxes.
    const maps::ListaAree& aree = s.Aree();
    // Strip 0 shows pictures 1 and 2, so the overlapping boxes of picture 2 lie from x 2000 on.
    // Pairs are tried until the first one whose rectangles intersect.
    std::optional<gfx::Rect> comune;
    std::string titolo;
    for (std::size_t i = 1; i <= aree.Numero() && !comune; ++i) {
        for (std::size_t j = i + 1; j <= aree.Numero() && !comune; ++j) {
            const auto& p = aree.Area(i).Vertici;
            const auto& q = aree.Area(j).Vertici;
            const gfx::Rect r = gfx::Rect{p[0].x, p[0].y, p[2].x, p[2].y}.Intersect({q[0].x, q[0].y, q[2].x, q[2].y});
            if (r.IsEmpty()) continue;
            comune = r;
            // Of the two overlapping areas, the one with the lower code gives the title, whichever
            // comes first in the list.
            titolo = aree.Area(aree.Area(i).CodiceArea < aree.Area(j).CodiceArea ? i : j).DescrizioneLink;
        }
    }
    ASSERT_TRUE(comune);
    ASSERT_FALSE(titolo.empty());
    // Pans so that the overlap begins 300 px from the strip's left edge and the pointer can reach
    // it. An overlap at x 2400 gives -(2400 - 300) * 15 = -31500 twips.
    s.SetPosPanningLeft(-(comune->left - 300) * px);
    driver.Pump();
    driver.MoveTo(SulloSchermo(0, comune->left + 2, comune->top + 2));
    driver.AdvanceClock(1500);
    driver.Pump();
    ASSERT_TRUE(FrmTooltip::Instance().IsLoaded());
    EXPECT_TRUE(FrmTooltip::Instance().Visible());
    // The tooltip's text has a blank before and after the title.
    EXPECT_EQ(FrmTooltip::Instance().MyToolTipString(), " " + titolo + " ");
}

TEST_F(BarraTimelineTest, AfterADragIntoTheNextPairOnlyItsAreasAnswer) {
    Avvia();
    Apri(35);
    CartaInterattivaZEL2& s = Striscia(0);
    // A pair is 4000 px wide, so this is the far end, with the pair's right edge on the strip's
    // right edge. Any further drag to the left has to bring in the next pair.
    s.SetPosPanningLeft(s.Width() - 4000 * px);
    EXPECT_TRUE(s.ScrollTipo2(-600));
    driver.Pump();
    // The window moves on by one picture and not by two: the pair 1 and 2 is followed by 2 and 3,
    // so picture 2 now lies on the left.
    ASSERT_EQ(F().CodiceImmagineCorrente(), 2);
    auto rs = gDatabaseSuHD->OpenRecordset(
        "SELECT COUNT(*) AS n FROM TLIN_Link WHERE Prefisso = 'TSTO' AND (Codice = '0002' OR Codice = '0003')");
    // This equality needs usable corners in every row of both pictures. A broken row would be
    // counted by the query but would give no area.
    ASSERT_EQ(s.Aree().Numero(), static_cast<std::size_t>((*rs)["n"].AsLong()));
    bool seconda = false;
    for (std::size_t i = 1; i <= s.Aree().Numero(); ++i) {
        EXPECT_EQ(s.Aree().Area(i).CodiceImmagine, 2);
        if (s.Aree().Area(i).Vertici.front().x >= 2000) seconda = true;
    }
    EXPECT_TRUE(seconda) << "picture 3's areas answer at x 2000 to 3999";
    // The strip's recordset has to follow the drag as well, and not stay with the rows of the old
    // pair.
    EXPECT_EQ(F().mRsLink(0)->RecordCount(), static_cast<std::int64_t>(s.Aree().Numero()));
}

TEST_F(BarraTimelineTest, TheLastHistoryPairHasNoAreasAndBrokenRowsAskNobody) {
    Avvia();
    // Two broken rows over the first history picture.
    gDatabaseSuHD->Execute("UPDATE TLIN_Link SET CoordinateVertici = '1,2,3' WHERE Prefisso = 'TSTO' AND "
                           "Codice = '0001' AND CodiceArea = 1");
    // Both updates come before Apri because the strip reads its rows when the pair is shown. The
    // new target is a code the catalogue lacks, so only the title is lost.
    gDatabaseSuHD->Execute("UPDATE TLIN_Link SET LinkTarget = '301999000000000' WHERE Prefisso = 'TSTO' AND "
                           "Codice = '0001' AND CodiceArea = 2");
    Apri(35);
    CartaInterattivaZEL2& s = Striscia(0);
    ASSERT_FALSE(s.Aree().Vuota());
    int senza_testo = 0;
    for (std::size_t i = 1; i <= s.Aree().Numero(); ++i) {
        const maps::AreaSensibile& a = s.Aree().Area(i);
        // The x below 2000 limits the check to picture 1, since picture 2 may use the same area
        // codes for its own boxes.
        EXPECT_FALSE(a.CodiceArea == 1 && a.Vertici.front().x < 2000) << "the row with three numbers is left out";
        if (a.CodiceArea == 2 && a.Vertici.front().x < 2000) {
            ++senza_testo;
            EXPECT_EQ(a.DescrizioneLink, "") << "area " << i;
        }
    }
    // Exactly one, so the check on the empty title above cannot have been skipped because the area
    // was missing.
    EXPECT_EQ(senza_testo, 1) << "the row whose link goes nowhere keeps its area";
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
    // Setting the picture rebuilds the areas for the pair that starts at 9. The old ones have to
    // go, leaving a list that exists but is empty.
    F().SetCodiceImmagineCorrente(9);
    EXPECT_TRUE(s.Aree().Esiste());
    EXPECT_TRUE(s.Aree().Vuota());
}

}  // namespace
}  // namespace vek::test
