// Default instances renewed for a program started again in the same process: a window
// not loaded comes back with its state as new, a loaded one stays, and the instance
// replaced stays usable for whatever still refers to it.
#include <gtest/gtest.h>

#include "HeadlessDriver.h"
#include "platform/forms/DefaultInstance.h"
#include "platform/forms/Form.h"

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

}  // namespace
}  // namespace vek::forms
