// Default instances renewed for a program started again in the same process: a window
// not loaded comes back with its state as new, a loaded one stays, and the instance
// replaced stays usable for whatever still refers to it. An application that ends lets go
// of its windows, loaded or shown, so the next one starts from fresh ones.
#include <gtest/gtest.h>

#include <algorithm>

#include "HeadlessDriver.h"
#include "platform/forms/Application.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

namespace vek::forms {
namespace {

struct FrmConStato : Form {
    FrmConStato() : Form("FrmConStato") {}
    int ultimo_disco = 0;  // the window's own state, kept across an unload
};

struct FrmAltra : Form {
    FrmAltra() : Form("FrmAltra") {}
    int aperture = 0;
};

TEST(DefaultInstance, ARenewalGivesANewInstanceOnlyToWindowsNotLoaded) {
    testsupport::HeadlessDriver driver{{320, 240}};
    FrmConStato& prima = DefaultInstance<FrmConStato>::Get();
    prima.ultimo_disco = 9;
    prima.Load();
    prima.Unload();
    EXPECT_EQ(DefaultInstance<FrmConStato>::Get().ultimo_disco, 9) << "an unload keeps the window's state";
    FrmAltra& caricata = DefaultInstance<FrmAltra>::Get();
    caricata.aperture = 3;
    caricata.Load();

    RenewDefaultInstances();

    FrmConStato& dopo = DefaultInstance<FrmConStato>::Get();
    EXPECT_NE(&dopo, &prima);
    EXPECT_EQ(dopo.ultimo_disco, 0);
    EXPECT_FALSE(dopo.IsLoaded());
    EXPECT_EQ(prima.ultimo_disco, 9) << "the replaced instance is kept, not destroyed";
    EXPECT_EQ(&DefaultInstance<FrmAltra>::Get(), &caricata) << "a loaded window stays";
    EXPECT_EQ(caricata.aperture, 3);
    caricata.Unload();
    RenewDefaultInstances();
    EXPECT_NE(&DefaultInstance<FrmAltra>::Get(), &caricata);
    EXPECT_EQ(DefaultInstance<FrmAltra>::Get().aperture, 0);
}

TEST(DefaultInstance, AnEndedApplicationLeavesNoWindowLoadedForTheNextOne) {
    FrmConStato* prima = nullptr;
    std::shared_ptr<Form> ospite_vecchio;
    {
        testsupport::HeadlessDriver driver{{320, 240}};
        prima = &DefaultInstance<FrmConStato>::Get();
        prima->ultimo_disco = 4;
        prima->Show();
        // A window put inside a picture box of another, and that other shown.
        ospite_vecchio = std::make_shared<Form>("FrmOspite");
        ospite_vecchio->Show();
        auto box = ospite_vecchio->Add<PictureBox>("PicOspite");
        FrmAltra& dentro = DefaultInstance<FrmAltra>::Get();
        dentro.Load();
        dentro.SetParentWindow(box.get());
        dentro.Show();
        driver.Pump();
        ASSERT_FALSE(dentro.IsTopLevel());
    }
    EXPECT_FALSE(prima->IsLoaded()) << "the ended application unloaded it, with no event";
    EXPECT_FALSE(ospite_vecchio->IsLoaded());
    testsupport::HeadlessDriver driver{{320, 240}};
    FrmConStato& dopo = DefaultInstance<FrmConStato>::Get();
    EXPECT_NE(&dopo, prima) << "a fresh window for the next application";
    EXPECT_EQ(dopo.ultimo_disco, 0);
    dopo.Show();
    EXPECT_TRUE(dopo.IsLoaded());
    const auto& elencate = Application::Get().Forms();
    EXPECT_TRUE(std::any_of(elencate.begin(), elencate.end(), [&](const auto& f) { return f.get() == &dopo; }))
        << "the new application lists it";
    FrmAltra& altra = DefaultInstance<FrmAltra>::Get();
    EXPECT_TRUE(altra.IsTopLevel());
    altra.Show();
    EXPECT_TRUE(altra.IsLoaded());
}

}  // namespace
}  // namespace vek::forms
