// The article-loading notice disables the other windows while it is loaded and enables
// exactly those again.
#include "common/frmSplashPerAvviso.h"

#include "HeadlessDriver.h"
#include "common/MessagePresenter.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

// Runs the splash form's Load and Unload against forms that Finestra creates, names and shows,
// then checks two results: the text in mForms and the Enabled state of the forms. Load records a
// window it disables as its name in angle brackets, and Unload leaves that text in place.
// Instance() hands the tests one shared splash, so each test unloads what it loaded.
class FrmSplashPerAvvisoTest : public test::ProgramFixture {
protected:
    std::shared_ptr<forms::Form> Finestra(const std::string& name) {
        auto f = std::make_shared<forms::Form>(name);
        f->SetName(name);
        f->Show();
        return f;
    }
    frmSplashPerAvviso& Splash() { return frmSplashPerAvviso::Instance(); }

    testsupport::HeadlessDriver driver;
};

TEST_F(FrmSplashPerAvvisoTest, DisablesTheEnabledWindowsAndEnablesExactlyThoseAgain) {
    auto a = Finestra("FrmA");
    auto b = Finestra("FrmB");
    auto gia = Finestra("FrmGiaDisabilitata");
    // Disabled before Load, so it never enters mForms; Unload would otherwise switch it on with
    // FrmA and FrmB.
    gia->SetEnabled(false);
    Splash().Load();
    EXPECT_EQ(Splash().mForms, "<FrmA><FrmB>");
    EXPECT_FALSE(a->Enabled());
    EXPECT_FALSE(b->Enabled());
    Splash().Unload();
    EXPECT_TRUE(a->Enabled());
    EXPECT_TRUE(b->Enabled());
    EXPECT_FALSE(gia->Enabled()) << "a window disabled before stays disabled";
    EXPECT_EQ(Splash().mForms, "<FrmA><FrmB>") << "kept after the unload";
}

TEST_F(FrmSplashPerAvvisoTest, WithNoOtherWindowNothingIsRecorded) {
    Splash().Load();
    EXPECT_EQ(Splash().mForms, "");
    EXPECT_EQ(Splash().Caption(), "Lemma in caricamento");
    Splash().Unload();
}

TEST_F(FrmSplashPerAvvisoTest, AWindowInsideAnotherIsLeftAlone) {
    auto host = Finestra("FrmHost");
    auto box = host->Add<forms::PictureBox>("Contenitore");
    auto figlia = Finestra("FrmFiglia");
    // With a parent window set, this form counts as part of FrmHost: only the host is listed and
    // disabled.
    figlia->SetParentWindow(box.get());
    Splash().Load();
    EXPECT_EQ(Splash().mForms, "<FrmHost>");
    EXPECT_TRUE(figlia->Enabled());
    Splash().Unload();
    EXPECT_TRUE(host->Enabled());
}

}  // namespace
}  // namespace vek
