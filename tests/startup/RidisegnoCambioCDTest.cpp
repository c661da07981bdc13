// After a disc change, a window without CambioCD has each drawn control repainted in the new
// disc's colours, in the order that control asks for, through the drawn-control interface.
#include "HeadlessDriver.h"
#include "StartupFixture.h"
#include "common/ColoriCD.h"
#include "common/ControlloDiProva.h"
#include "platform/forms/Form.h"
#include "startup/CambioCD.h"
#include "startup/StartupGlobals.h"

#include <memory>
#include <string>
#include <vector>

namespace vek {
namespace {

using Passi = std::vector<std::string>;
using Ridisegno = ControlloDisegnato::RidisegnoCambioCD;

class RidisegnoCambioCDTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        PreparaInstallazione();
        SetControlloAggiornamentiDopoCambio([] {});
        MakeDisc("CD4", 4);
        WriteSettings("C=Install,fixed\nD=CD4,cdrom\n", "");
        gNumeroCDCorrente = 2;
        gColoriCD[4].ColorePrincipale = RGB(200, 100, 50);
    }
    void TearDown() override {
        SetControlloAggiornamentiDopoCambio({});
        StartupFixture::TearDown();
    }

    testsupport::HeadlessDriver driver;
};

struct CasoRidisegno {
    const char* nome;
    Ridisegno ridisegno;
    Passi passi;  // AutoRefresh was on before the change
};

// The painter's own switching (off, and a repaint only when it was on) nests inside.
const CasoRidisegno kCasi[] = {
    {"keeps its colours", Ridisegno::Nessuno, {}},
    {"colours only", Ridisegno::SoloColori, {"AutoRefresh off", "colori", "Refresh", "AutoRefresh on"}},
    {"repaint, then automatic repaint", Ridisegno::RefreshPrimaDiAutoRefresh,
     {"AutoRefresh off", "AutoRefresh off", "colori", "Refresh", "AutoRefresh on"}},
    {"automatic repaint, then repaint", Ridisegno::AutoRefreshPrimaDiRefresh,
     {"AutoRefresh off", "AutoRefresh off", "colori", "AutoRefresh on", "Refresh"}},
};

TEST_F(RidisegnoCambioCDTest, EachDrawnControlIsRepaintedOnceAsItAsks) {
    auto finestra = std::make_shared<forms::Form>("FrmSenzaCambioCD");
    finestra->Load();
    std::vector<std::shared_ptr<test::ControlloDiProva>> controlli;
    for (const CasoRidisegno& caso : kCasi) controlli.push_back(finestra->Add<test::ControlloDiProva>(caso.nome, caso.ridisegno));

    ASSERT_EQ(CambioCDGlobale({4}, true), EsitoCambioCD::Pronto);
    for (std::size_t i = 0; i < std::size(kCasi); ++i) {
        const CasoRidisegno& caso = kCasi[i];
        const test::ControlloDiProva& controllo = *controlli[i];
        EXPECT_EQ(controllo.passi, caso.passi) << caso.nome;
        if (caso.ridisegno == Ridisegno::Nessuno) {
            EXPECT_FALSE(controllo.colori) << caso.nome;
        } else {
            EXPECT_EQ(controllo.colori, gColoriCD[4]) << caso.nome;
            EXPECT_FALSE(controllo.sfondo_colorato) << caso.nome;
        }
        EXPECT_TRUE(controllo.AutoRefresh()) << caso.nome;
    }
}

// A window offering CambioCD repaints itself: its drawn controls are left to it.
class FinestraConCambioCD : public forms::Form {
public:
    FinestraConCambioCD() : forms::Form("FrmConCambioCD") {
        RegisterMethod("CambioCD", [this](forms::VariantList&) {
            ++chiamate;
            return forms::Variant();
        });
    }
    int chiamate = 0;
};

TEST_F(RidisegnoCambioCDTest, AWindowWithItsOwnCambioCDKeepsItsControlsAsTheyAre) {
    auto finestra = std::make_shared<FinestraConCambioCD>();
    finestra->Load();
    auto controllo = finestra->Add<test::ControlloDiProva>("Prova", Ridisegno::RefreshPrimaDiAutoRefresh);
    ASSERT_EQ(CambioCDGlobale({4}, true), EsitoCambioCD::Pronto);
    EXPECT_EQ(finestra->chiamate, 1);
    EXPECT_TRUE(controllo->passi.empty());
    EXPECT_FALSE(controllo->colori);
}

}  // namespace
}  // namespace vek
