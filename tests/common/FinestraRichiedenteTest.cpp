// The window that asked for a disc, judged again after the question: present only while it
// is loaded in the very load it asked from.
#include "common/FinestraRichiedente.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"

namespace vek {
namespace {

// A window with one control, as every window of the program has.
class Finestra : public forms::Form {
public:
    Finestra() : forms::Form("Finestra") { SetName("Finestra"); }
    std::shared_ptr<forms::Label> etichetta;

protected:
    void Design() override { etichetta = Add<forms::Label>("Etichetta"); }
};

// A window that builds no control at all.
class FinestraVuota : public forms::Form {
public:
    FinestraVuota() : forms::Form("FinestraVuota") { SetName("FinestraVuota"); }
};

class FinestraRichiedenteTest : public ::testing::Test {
protected:
    void SetUp() override {
        forms::Application::Initialize(display::MakeHeadlessBackend(), std::make_unique<forms::VirtualClock>());
        finestra = std::make_shared<Finestra>();
        finestra->Load();
    }
    void TearDown() override {
        if (finestra->IsLoaded()) finestra->Unload();
        finestra->etichetta.reset();
        forms::Application::Shutdown();
    }
    std::shared_ptr<Finestra> finestra;
};

// What happens to the window while the question is up, and whether what follows may go on.
struct Caso {
    const char* nome;
    std::function<void(Finestra&)> durante_la_domanda;
    bool presente;
};

TEST_F(FinestraRichiedenteTest, PresentOnlyInTheLoadItAskedFrom) {
    const std::vector<Caso> casi = {
        {"left alone", [](Finestra&) {}, true},
        {"hidden", [](Finestra& f) { f.Hide(); }, true},
        {"unloaded", [](Finestra& f) { f.Unload(); }, false},
        {"unloaded, then loaded anew", [](Finestra& f) { f.Unload(); f.Load(); }, false},
    };
    for (const Caso& c : casi) {
        if (!finestra->IsLoaded()) finestra->Load();
        const FinestraRichiedente dalla_finestra(finestra.get());
        const FinestraRichiedente dal_controllo(*finestra->etichetta);
        c.durante_la_domanda(*finestra);
        EXPECT_EQ(dalla_finestra.Presente(), c.presente) << c.nome;
        EXPECT_EQ(dal_controllo.Presente(), c.presente) << c.nome;
    }
}

// A control kept alive past its window's unload (a click in progress holds it) no longer
// makes the window present, nor does the window's new load.
TEST_F(FinestraRichiedenteTest, AControlHeldPastTheUnloadIsNoLongerTheWindows) {
    const std::shared_ptr<forms::Label> tenuto = finestra->etichetta;
    const FinestraRichiedente richiedente(*tenuto);
    int documento = 7;
    ASSERT_EQ(richiedente.Raggiungi(documento), &documento);
    finestra->Unload();
    EXPECT_FALSE(richiedente.Presente());
    EXPECT_EQ(richiedente.Raggiungi(documento), nullptr);
    finestra->Load();
    EXPECT_FALSE(richiedente.Presente()) << "the new load is not the one that asked";
}

TEST_F(FinestraRichiedenteTest, NobodyAskingLetsEveryStepGoOn) {
    int documento = 1;
    const auto senza_finestra = std::make_shared<forms::Label>();  // on no window
    for (const FinestraRichiedente& r :
         {FinestraRichiedente(), FinestraRichiedente(nullptr), FinestraRichiedente(*senza_finestra)}) {
        EXPECT_TRUE(r.Presente());
        EXPECT_EQ(r.Raggiungi(documento), &documento);
    }
}

TEST_F(FinestraRichiedenteTest, AWindowNotLoadedWhenItAsksHasGone) {
    finestra->Unload();
    EXPECT_FALSE(FinestraRichiedente(finestra.get()).Presente());
}

TEST_F(FinestraRichiedenteTest, AWindowWithoutControlsIsJudgedByItsLoadAlone) {
    auto vuota = std::make_shared<FinestraVuota>();
    vuota->Load();
    const FinestraRichiedente richiedente(vuota.get());
    EXPECT_TRUE(richiedente.Presente());
    vuota->Unload();
    EXPECT_FALSE(richiedente.Presente());
}

}  // namespace
}  // namespace vek
