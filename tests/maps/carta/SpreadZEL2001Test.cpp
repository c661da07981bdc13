// The table view's members as its host uses them: a missing table is refused without a
// message box, and the strip, place, visibility and colour are kept.
#include <gtest/gtest.h>

#include <optional>

#include "HeadlessDriver.h"
#include "mediawindows/SpreadZEL2001.h"
#include "support/ProgramFixture.h"

namespace vek {
namespace {

class SpreadTest : public vek::test::ProgramFixture {
protected:
    testsupport::HeadlessDriver driver;
};

TEST_F(SpreadTest, AMissingTableIsRefusedAndNothingIsReported) {
    auto form = std::make_shared<forms::Form>("ModuloSpread");
    form->Move(0, 0, 9600, 7200);
    auto spread = std::make_shared<SpreadZEL2001>();
    spread->SetName("SpreadZEL");
    form->AddChild(spread);
    form->Show();
    std::optional<bool> caricata;
    spread->ApriFile("/nowhere/Tabella.xls", [&](bool ok) { caricata = ok; });
    driver.Pump();
    EXPECT_EQ(caricata, false);
    EXPECT_EQ(spread->CodiceLetturaTabella(), 1);
    EXPECT_FALSE(spread->Spread()->Visible());
    EXPECT_TRUE(user.showings.empty());

    EXPECT_EQ(spread->PictureBoxContenentePulsanti(), nullptr);
    auto strip = std::make_shared<forms::PictureBox>();
    spread->SetPictureBoxContenentePulsanti(strip);
    EXPECT_EQ(spread->PictureBoxContenentePulsanti(), strip);

    std::int32_t l = 150, t = 300, w = 3000, h = 1500;
    spread->Move(l, t, w, h);
    EXPECT_EQ(spread->Left(), 150);
    EXPECT_EQ(spread->Width(), 3000);
    spread->SetVisible(false);
    EXPECT_FALSE(spread->Visible());
    spread->SetBackColor(0x123456);
    EXPECT_EQ(spread->BackColor(), 0x123456u);
}

}  // namespace
}  // namespace vek
