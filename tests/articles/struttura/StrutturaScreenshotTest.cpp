// Pictures of the structure window: beside an article (headings and media), and in the
// historical atlas with its " Menu " of views open.
#include <gtest/gtest.h>

#include <filesystem>

#include "StrutturaFixture.h"
#include "atlases/FrmAtlanteStorico.h"
#include "lists/ListaZEL2001.h"
#include "platform/forms/PictureBox.h"

namespace vek::test {
namespace {

// Fills the structure window in two settings, checks a few pixel positions and saves a picture of
// each. The first test opens the window directly with no owner; the second goes through
// ApriIndiceAtlante, which needs the atlas window open first because the tree sits in the atlas's
// frame. The checks compare screen rectangles in pixels, while window sizes are given in twips.
TEST_F(StrutturaTest, ScreenshotBesideAnArticle) {
    FrmFinestraStruttura& s = FrmFinestraStruttura::Instance();
    forms::Form* owner = nullptr;
    EXPECT_TRUE(ApriFinestra(s, 5, -1, owner, nullptr, 5, true, 75, 900, 3930, 6000));
    Riempi(s, {{1, "Introduzione", 0, ""},
               {1, "Storia", 1250, ""},
               {2, "Le origini", 1400, ""},
               {3, "La fondazione", 1520, ""},
               {2, "Il ponte", 1, "M1002"},
               {1, "Geografia", 2400, ""},
               {2, "La piazza", 0, "M1001"},
               {1, "Bibliografia", 3100, ""}});
    s.SetPulsanteCollegato(nullptr);
    // One row alone has the number 1250, so the number is enough to find "Storia".
    s.TlistZEL()->SelezionaItemDaItemDataNumerico(1250);
    driver.Pump();
    // The go-to button spans the window's width under the tree.
    const gfx::Rect vai = s.PulsanteZelVaiA()->ScreenRect();
    // ScaleWidth is in twips and ScreenRect in pixels, at 15 twips to the pixel: a width of 3930
    // would be 262.
    EXPECT_EQ(vai.Width(), s.FinestraZEL()->ScaleWidth() / 15);
    // A rectangle's bottom is one past its last row of pixels, so equal values mean that the
    // button touches the tree without a gap.
    EXPECT_EQ(vai.top, s.TlistZEL()->ScreenRect().bottom);
    EXPECT_FALSE(s.PulsanteZelPerAtlanteStorico()->Visible());
    EXPECT_TRUE(std::filesystem::exists(driver.SaveScreenshotNamed("struttura-articolo")));
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(StrutturaTest, ScreenshotOfTheHistoricalAtlasWithItsMenuOpen) {
    FrmAtlanteStorico& atlante = FrmAtlanteStorico::Instance();
    FrmFinestraStruttura& s = ApriIndiceAtlante(atlante, 11, 11);
    Riempi(s, {{1, "Preistoria", 0, ""},
               {2, "Il Paleolitico", 201, ""},
               {2, "Il Neolitico", 202, ""},
               {1, "Età antica", 0, ""},
               {2, "L'Impero romano", 203, ""},
               {1, "Medioevo", 0, ""},
               {2, "Carlo Magno", 322, ""}});
    s.SetPulsanteCollegato(CorniceDi(atlante).ToolbarPrincipale().Pulsante(2));
    driver.Click(*s.PulsanteZelPerAtlanteStorico());
    driver.Pump();
    // A hidden list would make the pixel checks below meaningless, so the test stops here.
    ASSERT_TRUE(s.FraSfondoLista()->Visible());
    // The drop-down's black border, one pixel round the list.
    const gfx::Rect lista = s.ListaZEL()->ScreenRect();
    // One pixel left of the list is already outside it, and so is the row at `bottom`; the shift
    // of 3 keeps both probes away from the corner.
    EXPECT_EQ(driver.PixelAt(lista.left - 1, lista.top + 3), gfx::Rgb(0, 0, 0));
    EXPECT_EQ(driver.PixelAt(lista.left + 3, lista.bottom), gfx::Rgb(0, 0, 0));
    EXPECT_TRUE(std::filesystem::exists(driver.SaveScreenshotNamed("struttura-atlante-storico-menu")));
    EXPECT_TRUE(user.showings.empty());
}

}  // namespace
}  // namespace vek::test
