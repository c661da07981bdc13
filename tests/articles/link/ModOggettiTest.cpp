// The layout of a media window for each kind of medium: for an animation the standalone
// window takes the upright shape and stays on screen, an embedded one keeps its size and only
// shows or hides the progress bar; every other kind shows the bar and gives the window back
// its own size.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/ModOggetti.h"
#include "platform/forms/AppObject.h"
#include "shell/principale/PrincipaleFixture.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"

namespace vek {
namespace {

class ResizeFlashTest : public test::PrincipaleFixture {
protected:
    void SetUp() override {
        Avvia(9);
        MostraPrincipale();
    }
    // A media window of sub-type `sottotipo`, loaded hidden.
    std::shared_ptr<FrmFinestraMedia> Finestra(std::int32_t sottotipo) {
        auto finestra = std::make_shared<FrmFinestraMedia>();
        forms::Form* proprietaria = nullptr;
        EXPECT_TRUE(ApriFinestra(*finestra, 7, -1, proprietaria, nullptr, sottotipo, false, -1, -1, -1, -1));
        return finestra;
    }
};

TEST_F(ResizeFlashTest, StandaloneWindowTakesTheUprightShapeAndStaysOnScreen) {
    const int schermo_w = forms::Screen().Width();
    const int schermo_h = forms::Screen().Height();
    struct Riga {
        std::int32_t minimo_px;
        std::int32_t left, top, height;
        std::int32_t atteso_left, atteso_top, atteso_w, atteso_h;
    } const righe[] = {
        {0, 300, 600, 2000, 300, 600, 2308, 3000},      // raised to 3000 high
        {100, 300, 600, 4500, 300, 600, 3462, 4501},    // width from the height, height back from it
        {300, 300, 600, 2000, 300, 600, 4500, 5850},    // the frame's minimum width (4500 twips) wins
        {0, 300, schermo_h - 1000, 4500, 300, schermo_h - 4501, 3462, 4501},  // bottom moved up to the edge
        {0, schermo_w - 1000, 600, 4500, schermo_w - 3462, 600, 3462, 4501},  // right edge likewise
    };
    for (const Riga& r : righe) {
        auto finestra = Finestra(7);
        finestra->FinestraZEL()->SetDimensioneOrizzontaleMinimaInPixel(r.minimo_px);
        finestra->Move(r.left, r.top, 6000, r.height);
        finestra->MediaZEL()->SetMostraBarraAvanzamento(true);
        resizeMediaperFlash(*finestra);
        // Geometry is kept in whole pixels.
        EXPECT_NEAR(finestra->Left(), r.atteso_left, 15) << r.height << " " << r.minimo_px;
        EXPECT_NEAR(finestra->Top(), r.atteso_top, 15) << r.height << " " << r.minimo_px;
        EXPECT_NEAR(finestra->Width(), r.atteso_w, 15) << r.height << " " << r.minimo_px;
        EXPECT_NEAR(finestra->Height(), r.atteso_h, 15) << r.height << " " << r.minimo_px;
        EXPECT_FALSE(finestra->MediaZEL()->MostraBarraAvanzamento());
    }
}

TEST_F(ResizeFlashTest, EmbeddedWindowsKeepTheirSizeAndOnlySetTheBar) {
    struct Riga {
        std::int32_t sottotipo;
        bool barra;
    } const righe[] = {{8, true}, {21, false}, {11, false}};
    for (const Riga& r : righe) {
        auto finestra = Finestra(r.sottotipo);
        finestra->Move(300, 600, 6000, 2010);
        const int w = finestra->Width();
        const int h = finestra->Height();
        finestra->MediaZEL()->SetMostraBarraAvanzamento(!r.barra);
        resizeMediaperFlash(*finestra);
        EXPECT_EQ(finestra->MediaZEL()->MostraBarraAvanzamento(), r.barra) << r.sottotipo;
        EXPECT_EQ(finestra->Width(), w) << r.sottotipo;
        EXPECT_EQ(finestra->Height(), h) << r.sottotipo;
    }
}

// Each kind of medium lays the window out for itself: after an animation, any other kind
// shows the bar again, and the standalone window gets back the size it had before the
// animations' shape (kept through a run of animations).
TEST_F(ResizeFlashTest, EachKindSetsItsOwnLayoutAfterAnAnimation) {
    struct Riga {
        std::int32_t sottotipo;
        const char* tipo;
        const char* sotto_tipo;
    } const righe[] = {
        {7, "52", "32"}, {7, "51", "32"}, {7, "50", "32"}, {7, "53", "32"},  // video, sound, picture, plain animation
        {21, "52", "32"}, {8, "51", "32"},
    };
    for (const Riga& r : righe) {
        SCOPED_TRACE(std::to_string(r.sottotipo) + " " + r.tipo);
        auto finestra = Finestra(r.sottotipo);
        finestra->Move(300, 600, 6000, 4500);
        const int w = finestra->Width();
        const int h = finestra->Height();
        ImpostaLayoutDelMedio(*finestra, "53", "50");
        ImpostaLayoutDelMedio(*finestra, "53", "50");  // a second animation
        if (r.sottotipo == 7) {
            EXPECT_NE(finestra->Width(), w);
        }
        ImpostaLayoutDelMedio(*finestra, r.tipo, r.sotto_tipo);
        EXPECT_TRUE(finestra->MediaZEL()->MostraBarraAvanzamento());
        EXPECT_EQ(finestra->Width(), w);
        EXPECT_EQ(finestra->Height(), h);
        EXPECT_EQ(finestra->Left(), 300);
        EXPECT_EQ(finestra->Top(), 600);
        EXPECT_FALSE(finestra->DimensioniPrimaDelFlash());
    }
}

// A window that never showed an animation keeps the size it has; one pushed to the screen's
// edge by the size it gets back stays on the screen.
TEST_F(ResizeFlashTest, TheSizeGivenBackStaysOnTheScreen) {
    auto finestra = Finestra(7);
    finestra->Move(300, 600, 6000, 4500);
    ImpostaLayoutDelMedio(*finestra, "52", "32");
    EXPECT_EQ(finestra->Width(), 6000);
    EXPECT_EQ(finestra->Height(), 4500);

    ImpostaLayoutDelMedio(*finestra, "53", "50");
    const int schermo_w = forms::Screen().Width();
    finestra->Move(schermo_w - finestra->Width(), 600, finestra->Width(), finestra->Height());
    ImpostaLayoutDelMedio(*finestra, "52", "32");
    EXPECT_EQ(finestra->Width(), 6000);
    EXPECT_NEAR(finestra->Left(), schermo_w - 6000, 15) << "moved left to stay on the screen";
}

}  // namespace
}  // namespace vek
