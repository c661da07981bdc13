// An environment whose window is not available yet, asked for over the main window of the
// sample edition: the program's own error box says so, the user goes on, and nothing is
// left open. The box is saved as ambienti-non-disponibile-cd9.png.
#include "shell/principale/PrincipaleFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/FrmMessaggio.h"
#include "atlases/FrmSfondoAtlanti.h"

namespace vek {
namespace {

class NonDisponibileScreenshotTest : public test::PrincipaleFixture {};

TEST_F(NonDisponibileScreenshotTest, TheErrorBoxSaysSoAndTheUserGoesOn) {
    Avvia(9);
    MostraPrincipale();
    SetApertoreAmbienti({});
    SetMessagePresenter(nullptr);
    std::string testo, salvato;
    int mostrate = 0;
    driver->SetScriptedUser([&](testsupport::HeadlessDriver& d, forms::Form& modal) {
        auto* box = dynamic_cast<FrmMessaggio*>(&modal);
        ASSERT_NE(box, nullptr) << modal.Name();
        ++mostrate;
        testo = box->LblTestoAvviso().Caption();
        d.Pump();
        d.App().PaintNow();
        salvato = d.SaveScreenshotNamed("ambienti-non-disponibile-cd9");
        d.Click(*box->ToolbarZel().Pulsante(3));  // "Ignora l'errore"
    });
    EXPECT_FALSE(AMBIENTE_ApriAmbiente(8, "A", true, -99, nullptr, "", "", ""));
    EXPECT_EQ(mostrate, 1);
    EXPECT_NE(testo.find("Funzione non ancora disponibile"), std::string::npos) << testo;
    EXPECT_TRUE(std::filesystem::exists(salvato));
    EXPECT_FALSE(FrmSfondoAtlanti::Instance().IsLoaded());
    EXPECT_TRUE(FrmPrincipale::Instance().Visible());
}

}  // namespace
}  // namespace vek
