// The timeline window's "Cambia" list, the whole program headless on a private copy of the
// sample edition: a row chosen closes the list and releases the button at once, and the
// window shows the chosen timeline once the main window's link timer has run.
#include <gtest/gtest.h>

#include <string>

#include "ProgrammaSuDisco.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "lists/ListaZEL2001.h"
#include "platform/forms/Application.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "timeline/FrmTimeline.h"
#include "windows/FinestraZEL2001.h"

namespace vek {
namespace {

constexpr std::int32_t kLineaStoria = 35;
constexpr std::int32_t kLineaLetteratura = 31;

class LineaDelTempoE2eTest : public test::ProgrammaSuDisco {};

TEST_F(LineaDelTempoE2eTest, AChosenRowOfCambiaClosesTheListAndTheWindowSwitches) {
    AvviaSulDisco(9);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    ASSERT_EQ(AMBIENTE_ApriAmbiente(kLineaStoria, "1", true, kNessunAmbiente, nullptr, "", "", ""),
              EsitoApertura::Aperto);
    driver.AdvanceClock(1000);
    FrmTimeline& linea = FrmTimeline::Instance();
    ASSERT_TRUE(linea.IsLoaded() && linea.Visible());
    controls::PulsanteZel2001& cambia = *linea.ToolbarZel()->Pulsante(1);
    driver.Click(cambia);
    driver.AdvanceClock(1000);
    lists::ListaZEL2001& lista = *linea.ListaZEL();
    ASSERT_TRUE(lista.Visible());
    std::int32_t riga = 0;
    for (std::int32_t i = 1; i <= lista.NumItem() && riga == 0; ++i) {
        if (lista.testo(i) == "Linea del tempo di Letteratura") riga = i;
    }
    ASSERT_NE(riga, 0);
    const gfx::Rect r = lista.ScreenRect();
    const int h = lista.AltezzaItem() / 15;
    const gfx::Point sulla_riga{r.left + 30, r.top + (riga - 1) * h + h / 2};
    driver.SaveScreenshotNamed("linea-del-tempo-cambia-aperta");

    driver.Click(sulla_riga);
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed("linea-del-tempo-cambia-scelta");
    EXPECT_FALSE(lista.Visible()) << "the list is closed once a row is chosen";
    EXPECT_NE(forms::Application::Get().ControlAt(sulla_riga), &lista);
    EXPECT_EQ(cambia.stato(), 0) << "Cambia released";
    EXPECT_EQ(linea.SottoTipoAmbiente(), kLineaLetteratura);
    EXPECT_EQ(linea.FinestraZEL()->TitoloFinestra(), "Linea del tempo di Letteratura");
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

}  // namespace
}  // namespace vek
