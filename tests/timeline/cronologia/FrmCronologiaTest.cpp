// The older chronology window: nothing opens it, and loaded by hand it is the frame titled
// "CRONOLOGIA" around an empty grid; the frame fills the window at every resize and the
// grid stays where it was designed.
#include <gtest/gtest.h>

#include "SessioneCampione.h"
#include "common/FormAttivo.h"
#include "platform/grid/Grid.h"
#include "shell/ModAmbienti.h"
#include "support/ProgramFixture.h"
#include "timeline/FrmCronologia.h"
#include "timeline/FrmFinestraCronologia.h"
#include "windows/FinestraZEL2001.h"

namespace vek::test {
namespace {

class FrmCronologiaTest : public ProgramFixture {
protected:
    void SetUp() override { MostraPrincipaleSenzaAvvio(); }
    void TearDown() override {
        ScaricaFinestre();
        RipristinaProgramma();
    }
    testsupport::HeadlessDriver driver;
};

TEST_F(FrmCronologiaTest, LoadedByHandItIsAnEmptyGridInTheChronologysFrame) {
    EXPECT_FALSE(FrmCronologia::Instance().IsLoaded()) << "nothing loads it";
    FrmCronologia& f = FrmCronologia::Instance();
    f.Show();
    driver.Pump();
    ASSERT_NE(f.FinestraZEL(), nullptr);
    EXPECT_EQ(f.FinestraZEL()->TitoloFinestra(), "CRONOLOGIA");
    ASSERT_NE(f.vaSpread1(), nullptr);
    EXPECT_EQ(f.vaSpread1()->Model().DataRowCount(), 0);
    EXPECT_EQ(f.vaSpread1()->Model().DataColCount(), 0);
    EXPECT_EQ(gFormAttivo.get(), &f) << "its activation records it as the active window";
    const gfx::Rect griglia = {f.vaSpread1()->Left(), f.vaSpread1()->Top(), f.vaSpread1()->Width(),
                               f.vaSpread1()->Height()};
    f.Move(f.Left(), f.Top(), 9000, 6000);
    driver.Pump();
    EXPECT_EQ(f.FinestraZEL()->Left(), 0);
    EXPECT_EQ(f.FinestraZEL()->Top(), 0);
    EXPECT_EQ(f.FinestraZEL()->Width(), f.ScaleWidth());
    EXPECT_EQ(f.FinestraZEL()->Height(), f.ScaleHeight());
    EXPECT_EQ((gfx::Rect{f.vaSpread1()->Left(), f.vaSpread1()->Top(), f.vaSpread1()->Width(), f.vaSpread1()->Height()}),
              griglia);
    f.Unload();
    EXPECT_TRUE(user.showings.empty());
}

}  // namespace
}  // namespace vek::test
