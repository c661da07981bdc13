// Which window is on top, the whole program headless on a private copy of the sample edition:
// the environment the reader opens last comes up over those opened before, whoever opened
// them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgrammaSuDisco.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/VekTextCtrl.h"
#include "platform/forms/Application.h"
#include "shell/FrmMenu2002.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "timeline/FrmFinestraPercorsi.h"
#include "timeline/FrmTimeline.h"

namespace vek {
namespace {

constexpr int kDvd = 9;
constexpr const char* kPercorso = "001101000000000";  // "la poesia delle origini"
constexpr std::int16_t kVoceLineaDelTempoGenerale = 16;  // of the main menu

class OrdineFinestreE2eTest : public test::ProgrammaSuDisco {
protected:
    // The visible top-level window nearest the top of the screen, of those named.
    static std::string PiuInAlto(const std::vector<std::string>& nomi) {
        std::string sopra;
        for (const forms::Form* f : forms::Application::Get().ZOrder()) {
            if (!f->IsLoaded() || !f->Visible()) continue;
            for (const std::string& n : nomi) {
                if (f->Name() == n) sopra = n;
            }
        }
        return sopra;
    }
};

// An article opened from a link of a thematic path, then a timeline from the main menu: the
// timeline comes up over the article.
TEST_F(OrdineFinestreE2eTest, ATimelineFromTheMenuComesUpOverAnArticleOpenedFromAThematicPath) {
    AvviaSulDisco(kDvd);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    ASSERT_EQ(AMBIENTE_ApriAmbiente(kAmbientePercorsiTematici, kPercorso, true, kNessunAmbiente, nullptr, "", "",
                                      ""), EsitoApertura::Aperto);
    driver.AdvanceClock(500);
    FrmFinestraPercorsi& percorsi = FrmFinestraPercorsi::Instance();
    ASSERT_TRUE(percorsi.IsLoaded() && percorsi.Visible());
    ASSERT_NE(percorsi.FinestraLemmaIncorporata(), nullptr);
    driver.Click(test::PuntoDelTesto(*percorsi.FinestraLemmaIncorporata()->VekText(), "Divina Commedia"));
    driver.AdvanceClock(500);
    FrmFinestraLemma2002& articolo = FrmFinestraLemma2002::Instance();
    ASSERT_TRUE(articolo.IsLoaded() && articolo.Visible());
    EXPECT_EQ(PiuInAlto({"FrmFinestraPercorsi", "FrmFinestraLemma2002"}), "FrmFinestraLemma2002");

    FrmMenu2002::Instance().Mostra(true);
    driver.AdvanceClock(100);
    FrmMenu2002::Instance().ZELmenu_ItemClick(kVoceLineaDelTempoGenerale);
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed("ordine-finestre-linea-del-tempo-sopra-articolo");
    ASSERT_TRUE(FrmTimeline::Instance().IsLoaded() && FrmTimeline::Instance().Visible());
    EXPECT_EQ(PiuInAlto({"FrmFinestraPercorsi", "FrmFinestraLemma2002", "FrmTimeline"}), "FrmTimeline")
        << "the environment opened last is on top";
    for (const auto& s : user.showings) ADD_FAILURE() << s.richiesta.messaggio;
}

}  // namespace
}  // namespace vek
