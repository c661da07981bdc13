// The search window on the screen with both lists filled and the advanced filter beside it,
// saved as screenshots/ricerca-liste-piene.png.
#include "RicercaFixture.h"

#include "controls/PulsanteZel2001.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"
#include "search/FrmRicercaAvanzata2002.h"

namespace vek {
namespace {

class RicercaScreenshotTest : public test::RicercaFixture {};

TEST_F(RicercaScreenshotTest, BothListsFilledAndTheFilterBeside) {
    Avvia();
    motore.Risultati("giulio", {{"301302000000000", "L", ""},
                                {"301102000000000", "L", ""},
                                {"301303000000000", "L", ""},
                                {"30302", "M", ""},
                                {"399999000000000", "L", ""}});
    Digita("giulio");
    driver->AdvanceClock(1000);
    ASSERT_EQ(Ricerca().RisultatiFulcrumInUso(), 5);
    driver->Click(*Ricerca().PulsanteZelRicercaAvanzata());
    ASSERT_TRUE(FrmRicercaAvanzata2002::Instance().Visible());
    driver->Pump();
    const std::string file = driver->SaveScreenshotNamed("ricerca-liste-piene");
    EXPECT_FALSE(file.empty());

    // The drawn border: light grey outside, dark grey inside, at the top-left corner.
    const gfx::Rect finestra = Ricerca().ScreenRect();
    EXPECT_EQ(driver->PixelAt(finestra.left, finestra.top), gfx::Rgb(0xDD, 0xDD, 0xDD));
    EXPECT_EQ(driver->PixelAt(finestra.left + 1, finestra.top + 1), gfx::Rgb(0x55, 0x55, 0x55));
    // The captions in the disc's colours, above each list.
    const gfx::Rect etichetta = Ricerca().Label1(1)->ScreenRect();
    const gfx::Rect fulcrum = Fulcrum().ScreenRect();
    EXPECT_LE(etichetta.bottom, fulcrum.top + 2);
    EXPECT_LE(Indice().ScreenRect().bottom, etichetta.top);
    // Each list's rows are drawn: the row colours differ from the window's background
    // somewhere in the first row of both lists.
    const auto riga_disegnata = [&](const gfx::Rect& lista) {
        const gfx::Color sfondo = driver->PixelAt(finestra.left + 3, finestra.top + 3);
        for (int x = lista.left + 20; x < lista.right - 20; ++x) {
            if (driver->PixelAt(x, lista.top + 8) != sfondo) return true;
        }
        return false;
    };
    EXPECT_TRUE(riga_disegnata(Indice().ScreenRect()));
    EXPECT_TRUE(riga_disegnata(fulcrum));
    // The filter's bottom-left corner at the window's bottom-right corner.
    const gfx::Rect filtro = FrmRicercaAvanzata2002::Instance().ScreenRect();
    EXPECT_EQ(filtro.left, finestra.right);
    EXPECT_EQ(filtro.bottom, finestra.bottom);
}

}  // namespace
}  // namespace vek
