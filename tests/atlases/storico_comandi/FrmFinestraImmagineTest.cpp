// The picture window: its size and place from the picture (a picture larger than the screen
// too), an empty window for a missing file, the linked button pressed while it is open and
// released when it goes, a button whose window is gone left alone, and its state kept
// across unloading.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "SessioneCampione.h"
#include "atlases/FrmFinestraImmagine.h"
#include "common/CodaUnload.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "platform/forms/Application.h"
#include "platform/forms/PictureBox.h"
#include "support/ProgramFixture.h"
#include "windows/FinestraZEL2001.h"

namespace vek::test {
namespace {

namespace fs = std::filesystem;

class FrmFinestraImmagineTest : public ProgramFixture {
protected:
    void SetUp() override {
        MostraPrincipaleSenzaAvvio();
        gStatoFinestraImmagine = {};
        fs::create_directories(cartella);
        proprietaria = std::make_shared<forms::Form>("FrmProprietaria");
        proprietaria->Load();
        pulsante = proprietaria->Add<controls::PulsanteZel2001>("PulsanteLegenda");
    }
    void TearDown() override {
        gStatoFinestraImmagine = {};
        ScaricaFinestre();
        if (proprietaria->IsLoaded()) proprietaria->Unload();
        RipristinaProgramma();
    }
    // A picture of w x h pixels on disc; its full path.
    std::string Immagine(int w, int h, const std::string& nome = "legenda.bmp") {
        const fs::path p = cartella / nome;
        gfx::SaveBmp(gfx::Bitmap(w, h, gfx::Rgb(200, 10, 10)), p.string());
        return p.string();
    }
    FrmFinestraImmagine& Apri(const std::string& percorso) {
        FrmFinestraImmagine& f = FrmFinestraImmagine::Instance();
        f.SetNomeFileImmagine(percorso);
        f.SetPulsanteCollegato(pulsante.get());
        f.Show(forms::Modal::No, proprietaria.get());
        driver.Pump();
        return f;
    }
    void Svuota() {
        bool principale = false;
        SvuotaCodaDiUnload(principale);
        driver.Pump();
    }

    testsupport::HeadlessDriver driver;
    const fs::path cartella = env.Root() / "immagini";
    std::shared_ptr<forms::Form> proprietaria;
    std::shared_ptr<controls::PulsanteZel2001> pulsante;
};

TEST_F(FrmFinestraImmagineTest, ThePictureSizesTheWindowWhichIsCentredAndCannotBeResized) {
    FrmFinestraImmagine& f = Apri(Immagine(300, 200));
    ASSERT_TRUE(f.IsLoaded());
    FinestraZEL2001& cornice = *f.FinestraZEL();
    const int px = 15;
    EXPECT_EQ(f.Width(), 300 * px + 2 * cornice.ScaleLeft());
    EXPECT_EQ(f.Height(), 200 * px + cornice.ScaleTop() + 2 * px);
    EXPECT_EQ(f.Left(), (1024 * px - f.Width()) / 2);
    EXPECT_EQ(f.Top(), (768 * px - f.Height()) / 2);
    EXPECT_FALSE(cornice.AbilitazioneResize());
    // The frame fills the window; the picture sits at the top-left of its free area, unscaled.
    EXPECT_EQ(cornice.Width(), f.Width());
    EXPECT_EQ(cornice.Height(), f.Height());
    EXPECT_EQ(f.PicImmagine()->Left(), cornice.ScaleLeft());
    EXPECT_EQ(f.PicImmagine()->Top(), cornice.ScaleTop());
    EXPECT_EQ(f.PicImmagine()->Width(), 300 * px);
    EXPECT_EQ(f.PicImmagine()->Height(), 200 * px);
    // One title-bar button, "Chiudi".
    ASSERT_EQ(cornice.ToolbarPrincipale().NumPulsanti(), 1);
    EXPECT_EQ(cornice.ToolbarPrincipale().Pulsante(1)->ToolTip(), "Chiudi");
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(FrmFinestraImmagineTest, APictureLargerThanTheScreenIsNotClamped) {
    FrmFinestraImmagine& f = Apri(Immagine(1100, 900));
    const int px = 15;
    EXPECT_GT(f.Width(), 1024 * px);
    EXPECT_GT(f.Height(), 768 * px);
    EXPECT_LT(f.Left(), 0);
    EXPECT_LT(f.Top(), 0);
    EXPECT_EQ(f.Left(), (1024 * px - f.Width()) / 2);
}

TEST_F(FrmFinestraImmagineTest, AMissingPictureOpensAnEmptyWindowWithoutAWordAndItsCloseWorks) {
    for (const std::string& percorso : {std::string(), (cartella / "manca.bmp").string()}) {
        FrmFinestraImmagine& f = Apri(percorso);
        ASSERT_TRUE(f.IsLoaded());
        EXPECT_EQ(f.Width(), 4680);
        EXPECT_EQ(f.Height(), 3195);
        EXPECT_FALSE(f.PicImmagine()->GetPicture());
        EXPECT_FALSE(f.FinestraZEL()->AbilitazioneResize());
        EXPECT_EQ(pulsante->stato(), 2);
        std::int16_t chiudi = 1;
        f.FinestraZEL()->ClickPulsante(chiudi);
        EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(f)) << "closing goes through the queue";
        Svuota();
        EXPECT_FALSE(f.IsLoaded());
        EXPECT_EQ(pulsante->stato(), 0) << "the window released its button";
    }
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(FrmFinestraImmagineTest, ADamagedPictureIsReportedOnceAndTheWindowKeepsItsDesignSize) {
    const fs::path rotta = cartella / "rotta.bmp";
    test::WriteText(rotta, "BM questo non e' un bitmap");
    user.Answer(vbIgnore);
    FrmFinestraImmagine& f = Apri(rotta.string());
    ASSERT_TRUE(f.IsLoaded());
    EXPECT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(f.Width(), 4680);
    EXPECT_EQ(f.Height(), 3195);
    EXPECT_FALSE(f.PicImmagine()->GetPicture());
    EXPECT_FALSE(f.FinestraZEL()->AbilitazioneResize());
    EXPECT_EQ(pulsante->stato(), 2);
}

TEST_F(FrmFinestraImmagineTest, LinkingPressesOnlyAReleasedButtonAndUnloadingReleasesOnlyAPressedOne) {
    const std::string percorso = Immagine(20, 10);
    struct Caso {
        std::int32_t prima;
        std::int32_t aperta;
        std::int32_t chiusa;
    };
    const Caso casi[] = {{0, 2, 0}, {2, 2, 0}, {1, 1, 1}, {3, 3, 3}};
    for (const Caso& c : casi) {
        pulsante->Setstato(c.prima);
        FrmFinestraImmagine& f = Apri(percorso);
        EXPECT_EQ(pulsante->stato(), c.aperta) << "linked in state " << c.prima;
        f.Unload();
        EXPECT_EQ(pulsante->stato(), c.chiusa) << "linked in state " << c.prima;
    }
}

TEST_F(FrmFinestraImmagineTest, AButtonWhoseWindowIsGoneIsLeftAlone) {
    FrmFinestraImmagine& f = Apri(Immagine(20, 10));
    ASSERT_EQ(pulsante->stato(), 2);
    // The window only holds the button weakly: once its own window has gone (and the loop
    // is back at its outermost level, where what an unload released is freed), so has it.
    std::weak_ptr<controls::PulsanteZel2001> rimasto = pulsante;
    pulsante.reset();
    proprietaria->Unload();
    driver.Pump();
    EXPECT_TRUE(rimasto.expired());
    if (f.IsLoaded()) f.Unload();
    EXPECT_EQ(f.PulsanteCollegato(), nullptr);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(FrmFinestraImmagineTest, ThePathAndTheButtonOutliveTheUnloadAndSettingThemLoadsNothing) {
    FrmFinestraImmagine& f = FrmFinestraImmagine::Instance();
    const std::string percorso = Immagine(40, 30);
    f.SetNomeFileImmagine(percorso);
    f.SetPulsanteCollegato(pulsante.get());
    EXPECT_FALSE(f.IsLoaded());
    f.Show(forms::Modal::No, proprietaria.get());
    driver.Pump();
    f.Unload();
    EXPECT_EQ(f.NomeFileImmagine(), percorso);
    EXPECT_EQ(f.PulsanteCollegato(), nullptr) << "the released button is forgotten";
    // Shown again without being told anything: the same picture.
    f.Show(forms::Modal::No, proprietaria.get());
    driver.Pump();
    ASSERT_TRUE(f.PicImmagine()->GetPicture());
    EXPECT_EQ(f.PicImmagine()->GetPicture()->Width(), 40);
}

}  // namespace
}  // namespace vek::test
