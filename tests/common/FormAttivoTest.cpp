#include "common/FormAttivo.h"

#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/forms/Clock.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(FormAttivoTest, TheLastActivatedWindowIsKeptAfterItUnloads) {
    forms::Application::Initialize(display::MakeHeadlessBackend(), std::make_unique<forms::VirtualClock>());
    EXPECT_EQ(gFormAttivo, nullptr);
    auto lemma = std::make_shared<forms::Form>("FrmFinestraLemma2002");
    auto media = std::make_shared<forms::Form>("FrmFinestraMedia");
    for (const auto& f : {lemma, media}) {
        forms::Form* self = f.get();
        f->Activate = [self] { ImpostaFormAttivo(*self); };
    }
    lemma->Show();
    EXPECT_EQ(gFormAttivo, lemma);
    media->Show();
    EXPECT_EQ(gFormAttivo, media);
    media->Unload();
    EXPECT_EQ(gFormAttivo, lemma);  // the activation went back to the article window
    lemma->Unload();
    EXPECT_EQ(gFormAttivo, lemma);  // still named, no longer loaded
    EXPECT_FALSE(gFormAttivo->IsLoaded());
    gFormAttivo.reset();
    forms::Application::Shutdown();
}

}  // namespace
}  // namespace vek
