// The related-objects pop-up driven as a user drives it: a content window's Link button
// opens it, a row opens its object through the environment opener, a click elsewhere
// closes it and releases the button.
#include <gtest/gtest.h>

#include "CatalogoFixture.h"
#include "common/CodaUnload.h"
#include "controls/PulsanteZel2001.h"
#include "lists/ListaZEL2001.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "shell/FrmListaGenerica.h"
#include "shell/ListaCollegamenti.h"
#include "shell/Mod2000Oggetti.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"

namespace vek {
namespace {

// Clicks through the related-objects pop-up on a headless screen. Each test starts with two
// content windows whose Link buttons open the list for this same article, and a chosen row ends in
// an opener that only records the request. The pop-up is a singleton that finishes closing on a
// later tick, so tests advance the clock before checking that it is unloaded. Window positions are
// in twips, 15 to a pixel, while clicks and screen rectangles are in pixels.
constexpr const char* kArticolo = "000500000000000";

class PopupTest : public test::CatalogoFixture {
protected:
    void SetUp() override {
        CatalogoFixture::SetUp();
        // Cascata has N in the fifth place of its disc presence while the current disc is 5, which
        // makes it the object on another disc.
        Catalogo({
            {"L", kArticolo, "Articolo Cinque"},
            {"L", "000100000000000", "Articolo Uno"},
            {"M", "10001", "Cascata", "NN3NNNNN9"},
            {"AMUS", "0001", "Bach"},
        });
        Media({{"10001", jet::Value("1")}});
        // In the last relation the article is the contained object, so Bach reaches the list only
        // if both directions are searched.
        Relazioni({{"L", kArticolo, "L", "000100000000000"}, {"L", kArticolo, "M", "10001"}, {"AMUS", "0001", "L", kArticolo}});
        SetApertoreAmbienti([this](const RichiestaAmbiente& r) {
            aperture.push_back(r);
            return EsitoApertura::Aperto;
        });
        a = Finestra("FrmA", 100, 120, 300);
        b = Finestra("FrmB", 620, 120, 965);
    }
    void TearDown() override {
        // The opener captures this fixture and must not outlive it.
        SetApertoreAmbienti({});
        CatalogoFixture::TearDown();
    }

    struct Contenuto {
        std::shared_ptr<forms::Form> form;
        std::shared_ptr<controls::PulsanteZel2001> link;
    };
    // A content window at (x, y) pixels with its Link button at `link_x` pixels across the
    // screen, opening the list of `codice`.
    Contenuto Finestra(const char* nome, int x, int y, int link_x, std::string codice = kArticolo) {
        Contenuto c;
        c.form = std::make_shared<forms::Form>(nome);
        c.form->SetBorderStyle(0);
        c.form->Move(x * 15, y * 15, 400 * 15, 300 * 15);
        c.form->Load();
        c.link = c.form->Add<controls::PulsanteZel2001>("PulsanteLink");
        c.link->SetLarghezzaInPixel(55);
        // A control is placed relative to its window: for the first window (300 - 100) * 15 = 3000
        // twips.
        c.link->Move((link_x - x) * 15, 10 * 15);
        InizializzaPulsanteLink(*c.link);
        // The handler keeps a raw pointer because a shared one, stored inside the button itself,
        // would keep the button alive for ever.
        auto* link = c.link.get();
        c.link->Click = [link, codice] { ApriListaCollegamenti("L", codice, *link); };
        c.form->Show();
        return c;
    }
    FrmListaGenerica& Popup() { return FrmListaGenerica::Instance(); }
    // The middle of row `riga` (1-based) of the pop-up's list, on the screen.
    gfx::Point Riga(int riga) {
        lists::ListaZEL2001& lista = Popup().ListaZEL();
        const gfx::Rect r = lista.ScreenRect();
        // The row height is in twips and the rectangle in pixels, hence the division. Row 3 is hit
        // at two and a half heights from the top, which holds only while the list is not scrolled.
        const int h = lista.AltezzaItem() / 15;
        return {r.left + 20, r.top + (riga - 1) * h + h / 2};
    }

    Contenuto a, b;
    std::vector<RichiestaAmbiente> aperture;
};

TEST_F(PopupTest, LinkButtonOpensTheListUnderItself) {
    driver.Click(*a.link);
    FrmListaGenerica& popup = Popup();
    ASSERT_TRUE(popup.IsLoaded());
    EXPECT_TRUE(popup.Visible());
    EXPECT_EQ(popup.Azione(), 2);
    EXPECT_EQ(popup.BorderWidthInPixel(), 2);
    EXPECT_EQ(popup.PulsanteCollegato(), a.link.get());
    EXPECT_EQ(a.link->stato(), 2);
    const gfx::Rect sotto = a.link->ScreenRect();
    EXPECT_EQ(popup.Left(), sotto.left * 15);
    EXPECT_EQ(popup.Top(), sotto.bottom * 15);
    lists::ListaZEL2001& lista = popup.ListaZEL();
    ASSERT_EQ(lista.NumItem(), 3);
    // The rows are in alphabetical order, not in the order of the relations, where Bach comes
    // last.
    EXPECT_EQ(lista.testo(1), "Articolo Uno");
    EXPECT_EQ(lista.testo(2), "Bach - Atlante della Musica");
    EXPECT_EQ(lista.testo(3), "Cascata");
    EXPECT_EQ(lista.StatoItem(3), 3);
    EXPECT_EQ(lista.CDCollegati(3), "M");
    EXPECT_EQ(lista.ItemDataStringa(3), "10001");
    // The frame: the list inset by the border, the width the widest row plus ten borders.
    EXPECT_EQ(lista.Left(), 30);
    EXPECT_EQ(lista.Top(), 30);
    // The border is 2 pixels, 30 twips: ten of them add 300 to the width, and one above and one
    // below add 60 to the height.
    EXPECT_EQ(popup.Width(), lista.MaxLarghezza() + 300);
    EXPECT_EQ(popup.Height(), lista.MaxAltezza() + 60);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(PopupTest, ChosenRowOpensItsObjectEvenOnAnotherDisc) {
    driver.Click(*a.link);
    driver.Click(Riga(3));
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].ambiente, AMBIENTE_AmbienteDaPrefisso("M"));
    EXPECT_EQ(aperture[0].codice, "10001");
    EXPECT_EQ(aperture[0].prefisso, "M");
    EXPECT_TRUE(aperture[0].aggiungi_history);
    EXPECT_EQ(aperture[0].sotto_ambiente, -99);
    EXPECT_EQ(aperture[0].hilight, "");
    // The list is hidden at once; unloading and the release of the button are checked after the
    // clock has moved.
    EXPECT_FALSE(Popup().Visible());
    driver.AdvanceClock(50);
    EXPECT_FALSE(IsFinestraInCodaDiUnloadPerSP4(Popup()));
    EXPECT_FALSE(Popup().IsLoaded());
    EXPECT_EQ(a.link->stato(), 0);
}

TEST_F(PopupTest, ClickElsewhereClosesTheListAndReleasesTheButton) {
    driver.Click(*a.link);
    ASSERT_TRUE(Popup().Visible());
    // The point is inside the content window but away from its button and the list, so no row is
    // chosen.
    driver.Click({a.form->ScreenRect().left + 200, a.form->ScreenRect().top + 200});
    driver.AdvanceClock(50);
    EXPECT_FALSE(Popup().IsLoaded());
    EXPECT_EQ(a.link->stato(), 0);
    EXPECT_EQ(Popup().PulsanteCollegato(), nullptr);
    EXPECT_TRUE(aperture.empty());
}

TEST_F(PopupTest, AnotherLinkButtonMovesTheListAndReleasesTheFirst) {
    driver.Click(*a.link);
    driver.Click(*b.link);
    // Lets any unload left over from the first showing run: both buttons share one pop-up object,
    // and the second showing must survive it.
    driver.AdvanceClock(50);
    FrmListaGenerica& popup = Popup();
    ASSERT_TRUE(popup.IsLoaded());
    EXPECT_TRUE(popup.Visible());
    EXPECT_EQ(a.link->stato(), 0);
    EXPECT_EQ(b.link->stato(), 2);
    EXPECT_EQ(popup.PulsanteCollegato(), b.link.get());
    EXPECT_EQ(popup.ListaZEL().NumItem(), 3);
}

TEST_F(PopupTest, SecondPressOnTheSameLinkButtonClosesTheList) {
    driver.Click(*a.link);
    ASSERT_TRUE(Popup().Visible());
    driver.AdvanceClock(600);  // a separate press, not the second half of a double click
    driver.Click(*a.link);
    driver.AdvanceClock(50);
    EXPECT_FALSE(Popup().IsLoaded());
    // The pointer still lies on the button, so the check asks only that it is no longer in the
    // state that goes with an open list.
    EXPECT_NE(a.link->stato(), 2);
    driver.AdvanceClock(600);
    driver.Click(*a.link);
    EXPECT_TRUE(Popup().Visible());
    EXPECT_EQ(a.link->stato(), 2);
}

TEST_F(PopupTest, ButtonNearTheRightEdgeKeepsTheListOnTheScreen) {
    driver.Click(*b.link);
    const auto& app = forms::Application::Get();
    // A list starting at the button would run past the screen, so it is moved left until its right
    // edge meets the screen's.
    EXPECT_EQ(Popup().Left() + Popup().Width(), app.ScreenSize().cx * 15);
}

TEST_F(PopupTest, NothingRelatedShowsNothingAndReleasesTheButton) {
    // No relation mentions this code, so the list would be empty.
    Contenuto c = Finestra("FrmC", 100, 400, 120, "000900000000000");
    driver.Click(*c.link);
    EXPECT_FALSE(Popup().Visible());
    EXPECT_EQ(c.link->stato(), 0);
    EXPECT_EQ(Popup().PulsanteCollegato(), nullptr);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(PopupTest, LongListIsCutToTheHeightUnderTheMenuBar) {
    std::vector<test::Oggetto> oggetti;
    std::vector<test::Relazione> relazioni;
    for (int i = 0; i < 80; ++i) {
        const std::string codice = "Z" + std::to_string(1000 + i);
        oggetti.push_back({"M", codice, "Oggetto " + codice});
        relazioni.push_back({"L", kArticolo, "M", codice});
    }
    Catalogo(oggetti);
    // Replaces the three relations from SetUp, which is why exactly 80 rows are expected.
    Relazioni(relazioni);
    driver.Click(*a.link);
    FrmListaGenerica& popup = Popup();
    const auto& app = forms::Application::Get();
    EXPECT_EQ(popup.Height(), app.ScreenSize().cy * 15 - 15);  // no menu bar in this test
    // One pixel down, with a height one pixel less than the screen, the list ends exactly at the
    // bottom edge.
    EXPECT_EQ(popup.Top(), 15);
    EXPECT_EQ(popup.ListaZEL().NumItem(), 80);
}

TEST_F(PopupTest, WindowObjectKeepsItsValuesAcrossUnloading) {
    FrmListaGenerica& popup = Popup();
    popup.SetAzione(7);
    popup.SetBorderWidthInPixel(4);
    popup.Load();
    popup.Unload();
    EXPECT_EQ(popup.Azione(), 7);
    popup.Load();
    EXPECT_EQ(popup.Azione(), 7);
    EXPECT_EQ(popup.BorderWidthInPixel(), 4);
    // The border set before the first load still counts after the second: 4 pixels * 15 = 60
    // twips.
    EXPECT_EQ(popup.MyScaleLeft(), 60);
    // Leaves the shared pop-up unloaded for the next test.
    popup.Unload();
}

TEST_F(PopupTest, HistoryActionGoesToTheStepCountedFromTheNewest) {
    HISTORY_Svuota();
    for (const char* codice : {"000001000000000", "000002000000000", "000003000000000"}) {
        // Recorded for disc 5, the current one, because a step of another disc would not be
        // reopened.
        HISTORY_ADDItem(5, 1, "L", codice, std::string("Articolo ") + codice);
    }
    driver.Click(*a.link);
    // The rows still show related objects; only the action has changed, so the click counts by row
    // number and row 1 means slot 3 of the history.
    Popup().SetAzione(1);
    driver.Click(Riga(1));  // the newest step
    ASSERT_EQ(aperture.size(), 1u);
    EXPECT_EQ(aperture[0].codice, "000003000000000");
    driver.AdvanceClock(50);
    EXPECT_FALSE(Popup().IsLoaded());
}

TEST_F(PopupTest, OtherActionsOpenNothing) {
    driver.Click(*a.link);
    Popup().SetAzione(0);
    driver.Click(Riga(1));
    EXPECT_TRUE(aperture.empty());
    // With no action for the choice, the list does not close either.
    EXPECT_TRUE(Popup().Visible());
}

}  // namespace
}  // namespace vek
