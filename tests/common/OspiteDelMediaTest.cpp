// A host of a medium judged again after a read: it goes on only while it is still on its
// window in the same load, no read of it came in through the read's pumps, and the program
// is not ending. A read its own code starts further down the same call is part of it.
#include "common/OspiteDelMedia.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"

namespace vek {
namespace {

// A control that hosts media, as the media control and its players do.
class Ospite : public forms::Label {
public:
    OspiteDelMedia letture;
};

class Finestra : public forms::Form {
public:
    Finestra() : forms::Form("Finestra") { SetName("Finestra"); }
    std::weak_ptr<Ospite> ospite;

protected:
    void Design() override { ospite = Add<Ospite>("Ospite"); }
};

class OspiteDelMediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        forms::Application::Initialize(display::MakeHeadlessBackend(), std::make_unique<forms::VirtualClock>());
        finestra = std::make_shared<Finestra>();
        finestra->Load();
    }
    void TearDown() override {
        if (finestra->IsLoaded()) finestra->Unload();
        forms::Application::Shutdown();
    }
    // Runs `cosa` as the loop runs what a read's pump lets in.
    static void DuranteLaLettura(const std::function<void()>& cosa) {
        forms::Application::Get().Post(cosa);
        forms::Application::Get().DoEvents();
    }
    std::shared_ptr<Finestra> finestra;
};

struct Caso {
    const char* nome;
    std::function<void(Finestra&)> durante;  // run by the read's pump
    bool presente;
};

TEST_F(OspiteDelMediaTest, TheReadGoesOnOnlyWhileNothingOvertookItsHost) {
    const std::vector<Caso> casi = {
        {"nothing happened", [](Finestra&) {}, true},
        {"the window hidden", [](Finestra& f) { f.Hide(); }, true},
        {"the window closed", [](Finestra& f) { f.Unload(); }, false},
        {"the window closed and opened anew", [](Finestra& f) { f.Unload(); f.Load(); }, false},
        {"another read of the host began",
         [](Finestra& f) { (void)f.ospite.lock()->letture.Inizia(*f.ospite.lock()); }, false},
        {"the host's medium was stopped", [](Finestra& f) { f.ospite.lock()->letture.Interrompi(); }, false},
    };
    for (const Caso& c : casi) {
        if (!finestra->IsLoaded()) finestra->Load();
        std::shared_ptr<Ospite> ospite = finestra->ospite.lock();
        ASSERT_NE(ospite, nullptr);
        const OspiteDelMedia::Lettura lettura = ospite->letture.Inizia(*ospite);
        ospite.reset();  // the window alone holds it, as in the program
        DuranteLaLettura([&] { c.durante(*finestra); });
        EXPECT_EQ(lettura.Presente(), c.presente) << c.nome;
    }
}

// The program's end stops every read of every host.
TEST_F(OspiteDelMediaTest, TheProgramsEndEndsEveryRead) {
    std::shared_ptr<Ospite> ospite = finestra->ospite.lock();
    OspiteDelMedia strada;
    const OspiteDelMedia::Lettura del_controllo = ospite->letture.Inizia(*ospite);
    const OspiteDelMedia::Lettura della_finestra = strada.Inizia(*finestra);
    EXPECT_FALSE(OspiteDelMedia::FineDelProgramma());
    DuranteLaLettura([] { forms::Application::Get().Quit(); });
    EXPECT_TRUE(OspiteDelMedia::FineDelProgramma());
    EXPECT_FALSE(del_controllo.Presente());
    EXPECT_FALSE(della_finestra.Presente());
}

// A host freed during the read (its window let it go) is judged without being touched.
TEST_F(OspiteDelMediaTest, AHostFreedDuringTheReadIsGone) {
    auto ospite = std::make_shared<Ospite>();
    const OspiteDelMedia::Lettura lettura = ospite->letture.Inizia(*ospite);
    EXPECT_TRUE(lettura.Presente()) << "a control on no window is judged by its life alone";
    DuranteLaLettura([&] { ospite.reset(); });
    EXPECT_FALSE(lettura.Presente());
}

// The media control's repaint starts a read and calls the player, whose open starts one of
// its own: both at the same depth of the loop, so the inner read does not end the outer.
// A read the pump lets in ends both.
TEST_F(OspiteDelMediaTest, AReadStartedFurtherDownTheSameCallIsPartOfIt) {
    std::shared_ptr<Ospite> ospite = finestra->ospite.lock();
    const OspiteDelMedia::Lettura esterna = ospite->letture.Inizia(*ospite);
    std::optional<OspiteDelMedia::Lettura> interna;
    interna.emplace(ospite->letture.Inizia(*ospite));
    DuranteLaLettura([] {});
    EXPECT_TRUE(interna->Presente());
    EXPECT_TRUE(esterna.Presente());
    DuranteLaLettura([&] { (void)ospite->letture.Inizia(*ospite); });
    EXPECT_FALSE(interna->Presente());
    EXPECT_FALSE(esterna.Presente());
    // A read begun afterwards, at the outer depth, is current again.
    EXPECT_TRUE(ospite->letture.Inizia(*ospite).Presente());
}

// A window's own road is judged by the window's load.
TEST_F(OspiteDelMediaTest, AWindowsRoadIsJudgedByItsLoad) {
    OspiteDelMedia strada;
    const OspiteDelMedia::Lettura lettura = strada.Inizia(*finestra);
    DuranteLaLettura([] {});
    EXPECT_TRUE(lettura.Presente());
    DuranteLaLettura([&] {
        finestra->Unload();
        finestra->Load();
    });
    EXPECT_FALSE(lettura.Presente());
}

// A watch on what a window shows (a close's, across its stop's pump) ends when a road shows
// another medium in the window meanwhile, or the window leaves its load; taking it ends no
// read under way.
TEST_F(OspiteDelMediaTest, AWatchEndsWithTheNextMediumShownAndMarksNothing) {
    struct Osservazione {
        const char* nome;
        std::function<void(OspiteDelMedia&)> durante;  // run by the close's pump
        bool presente;
    };
    const std::vector<Osservazione> casi = {
        {"nothing happened", [](OspiteDelMedia&) {}, true},
        {"the window hidden", [this](OspiteDelMedia&) { finestra->Hide(); }, true},
        {"a medium shown in the window", [this](OspiteDelMedia& o) { (void)o.Inizia(*finestra); }, false},
        {"the window closed and opened anew",
         [this](OspiteDelMedia&) {
             finestra->Unload();
             finestra->Load();
         },
         false},
    };
    for (const Osservazione& c : casi) {
        OspiteDelMedia mostrati;
        const OspiteDelMedia::Lettura osservata = mostrati.Osserva(*finestra);
        EXPECT_TRUE(osservata.Presente()) << c.nome;
        DuranteLaLettura([&] { c.durante(mostrati); });
        EXPECT_EQ(osservata.Presente(), c.presente) << c.nome;
    }
    OspiteDelMedia mostrati;
    const OspiteDelMedia::Lettura lettura = mostrati.Inizia(*finestra);
    DuranteLaLettura([&] { EXPECT_TRUE(mostrati.Osserva(*finestra).Presente()); });
    EXPECT_TRUE(lettura.Presente()) << "a watch taken during a read leaves it going";
}

}  // namespace
}  // namespace vek
