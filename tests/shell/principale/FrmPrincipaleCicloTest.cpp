// The main window's first activation (prize draw, hidden credits), its resize before the
// skin exists, the click on its bare surface and the menu check of its deactivation.
#include "PrincipaleFixture.h"
#include "platform/forms/Application.h"
#include "shell/FrmListaGenerica.h"
#include "shell/FrmMenu2002.h"
#include "update/FrmFinestraCreditsNascosti.h"
#include "update/FrmVintoOPerso.h"

#include <filesystem>

namespace vek {
namespace {

namespace fs = std::filesystem;

// One row of the prize-draw table. The first three flags are the input: which of the two pictures
// the disc holds and whether the promotion is on. The last two are the expected outcome, and vinto
// is compared only when mostrato is true.
struct CasoPremio {
    const char* nome;
    bool vinto_presente;
    bool non_vinto_presente;
    bool promozione;
    bool mostrato;
    bool vinto;
};

class PremioTest : public test::PrincipaleFixture, public ::testing::WithParamInterface<CasoPremio> {
protected:
    // Disc 1 in D: as a folder of our own: the disc's contents, with the prize-draw
    // pictures the case asks for.
    void DiscoConPremi(const CasoPremio& c) {
        // The folder is filled with links to disc 1's entries instead of copies, and drive D is
        // pointed at it last, once its contents are complete.
        const fs::path disco = env.Root() / "disco1";
        fs::create_directories(disco);
        for (const auto& e : fs::directory_iterator(copy.root / "CdImages" / "CD1")) {
            const std::string nome = e.path().filename().string();
            // Both pictures are left out whatever the source folder holds, so the case's flags
            // alone decide. A leftover link of the same name would also make the create_symlink
            // calls below throw.
            if (nome == "HaiVinto.jpg" || nome == "NonHaiVinto.jpg") continue;
            // The target is made absolute because a relative link target is resolved from the
            // folder that holds the link, not from the working directory.
            fs::create_symlink(fs::canonical(e.path()), disco / nome);
        }
        // Both names lead to the same image. The test tells the outcomes apart by Vinto and by the
        // path, so the picture's content does not matter.
        const fs::path jpg = fs::canonical(copy.root / "CdImages" / "CD2" / "NonHaiVinto.jpg");
        if (c.vinto_presente) fs::create_symlink(jpg, disco / "HaiVinto.jpg");
        if (c.non_vinto_presente) fs::create_symlink(jpg, disco / "NonHaiVinto.jpg");
        DriveD(disco.string());
    }
};

TEST_P(PremioTest, FirstActivationShowsThePrizeDrawPictureOfTheDisc) {
    const CasoPremio& c = GetParam();
    Avvia(1);
    // The drive and the promotion flag must be set before Show, because the draw is made during
    // the first activation.
    DiscoConPremi(c);
    gMostraPromozione = c.promozione;
    FrmPrincipale& principale = FrmPrincipale::Instance();
    principale.Show();
    driver->Pump();
    // The && asks for the instance only when one already exists. In a case that shows nothing, the
    // test therefore does not fetch the window.
    const bool mostrato = FrmVintoOPerso::HasInstance() && FrmVintoOPerso::Instance().IsLoaded();
    EXPECT_EQ(mostrato, c.mostrato);
    if (mostrato) {
        FrmVintoOPerso& premio = FrmVintoOPerso::Instance();
        EXPECT_TRUE(premio.Visible());
        EXPECT_EQ(premio.Vinto(), c.vinto);
        EXPECT_EQ(premio.Percorso(), c.vinto ? "D:\\HaiVinto.jpg" : "D:\\NonHaiVinto.jpg");
        EXPECT_EQ(premio.Owner(), &principale);
        // It runs once per run, however often the window is activated again.
        premio.Unload();
        // Hiding and showing the main window below activates it a second time. A second draw would
        // load the unloaded window again, which the last check would catch.
        driver->Pump();
        principale.Hide();
        principale.Show();
        driver->Pump();
        EXPECT_FALSE(premio.IsLoaded());
    }
}

// The winning picture takes precedence and needs no promotion: "Both" has the promotion off and
// still expects HaiVinto.jpg. The other picture needs the flag: the two "NotWon" rows hold the
// same disc and differ only in the promotion, and only the one with it on expects a window.
INSTANTIATE_TEST_SUITE_P(
    Premi, PremioTest,
    ::testing::Values(CasoPremio{"Both", true, true, false, true, true},
                      CasoPremio{"WonOnly", true, false, true, true, true},
                      CasoPremio{"NotWonWithPromotion", false, true, true, true, false},
                      CasoPremio{"NotWonWithoutPromotion", false, true, false, false, false},
                      CasoPremio{"Neither", false, false, true, false, false}),
    [](const ::testing::TestParamInfo<CasoPremio>& info) { return std::string(info.param.nome); });

class FrmPrincipaleCicloTest : public test::PrincipaleFixture {};

TEST_F(FrmPrincipaleCicloTest, HiddenCreditsShowOnceAtTheFirstActivation) {
    Avvia(9);
    // The flag is raised before the window is first shown, since that activation is what reads it.
    gCreditsNascosti = true;
    int crediti = 0;
    // The script answers a modal window while MostraPrincipale is still running, so it has to be
    // installed first. It also counts the showings, which a check made afterwards could not do.
    driver->SetScriptedUser([&](testsupport::HeadlessDriver& d, forms::Form& modal) {
        ASSERT_EQ(&modal, &FrmFinestraCreditsNascosti::Instance());
        ++crediti;
        d.Click(gfx::Point{500, 400});  // any click closes them
    });
    FrmPrincipale& principale = MostraPrincipale();
    EXPECT_EQ(crediti, 1);
    // The flag must be down again by now. The second Hide and Show then finds nothing to show, and
    // the count stays at 1.
    EXPECT_FALSE(gCreditsNascosti);
    EXPECT_FALSE(FrmFinestraCreditsNascosti::Instance().Visible());
    principale.Hide();
    principale.Show();
    driver->Pump();
    EXPECT_EQ(crediti, 1);
}

TEST_F(FrmPrincipaleCicloTest, ResizeBeforeTheFirstActivationPaintsNothing) {
    Avvia(9);
    FrmPrincipale& principale = FrmPrincipale::Instance();
    // Load without Show creates the window but does not activate it, so the resizes below reach a
    // window that has no skin yet.
    principale.Load();
    principale.SetWindowState(0);
    // The size is in twips: at 15 twips to the pixel, 9000 by 6000 is 600 by 400 pixels. Going
    // from normal to this size and then to maximised gives several resizes before any activation.
    principale.Move(0, 0, 9000, 6000);
    principale.SetWindowState(2);
    driver->Pump();
    EXPECT_EQ(principale.GlAltezzaBarraMenu, 0);
    EXPECT_FALSE(principale.PicBarraMenu(0)->GetPicture());
}

TEST_F(FrmPrincipaleCicloTest, ClickOnTheBareSurfaceClosesTheRelatedObjectsList) {
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    FrmListaGenerica& lista = FrmListaGenerica::Instance();
    // The list is loaded but never shown, so the click has to close it because it is loaded, not
    // because it is visible.
    lista.Load();
    principale.MostraRicerca(true);
    // Brings the main window in front of the search window just opened, so that the click lands on
    // the main window's own surface.
    principale.ZOrder(0);
    driver->Click(gfx::Point{900, 700});
    EXPECT_FALSE(lista.IsLoaded()) << "unloaded at once, not through the queue";
    EXPECT_EQ(gNumFormInCodaUnload, 0);
}

TEST_F(FrmPrincipaleCicloTest, MenuCheckSeesOnlyOtherVisibleWindows) {
    Avvia(9);
    FrmPrincipale& principale = MostraPrincipale();
    // The main menu is visible during the first check, and the answer is still true: that window
    // does not count as another one. The plain form shown below does count, until it is hidden.
    principale.MostraMenu(true);
    EXPECT_TRUE(principale.ControllaSeDeviAprireIlMenu());
    auto altra = std::make_shared<forms::Form>("FrmAltra");
    altra->Show();
    EXPECT_FALSE(principale.ControllaSeDeviAprireIlMenu());
    altra->Hide();
    EXPECT_TRUE(principale.ControllaSeDeviAprireIlMenu());
}

}  // namespace
}  // namespace vek
