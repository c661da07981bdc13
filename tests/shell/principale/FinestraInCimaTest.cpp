// A road that leaves the main window active under the windows over it (Back and Forward on its
// bar, a program of the menu that ended) hands the activation on to the topmost of them that
// takes it, whose box takes the keys: with a tooltip up over them (the pointer resting on a
// button the road brought under it), never the tooltip.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "shell/FinestraInCima.h"

namespace vek {
namespace {

struct Cima {
    const char* nome;
    bool suggerimento;  // a tooltip up over the windows
    std::vector<std::string> schermo;  // afterwards, bottom first
};
void PrintTo(const Cima& c, std::ostream* os) { *os << c.nome; }

class FinestraInCimaTest : public ::testing::TestWithParam<Cima> {};

TEST_P(FinestraInCimaTest, TheWindowOnTopTakesTheKeysNeverATooltip) {
    const Cima& c = GetParam();
    testsupport::HeadlessDriver driver;
    forms::Application& app = driver.App();
    auto principale = std::make_shared<forms::Form>("Principale");
    auto ambiente = std::make_shared<forms::Form>("Ambiente");
    auto suggerimento = std::make_shared<forms::Form>("Suggerimento");
    principale->Load();
    auto ricerca = principale->Add<forms::TextBox>("Ricerca");
    principale->SetBounds({0, 0, 1000, 700});
    principale->Show();
    ambiente->Load();
    auto testo = ambiente->Add<forms::TextBox>("Testo");
    ambiente->SetBounds({100, 100, 900, 600});
    ambiente->Show(forms::Modal::No, principale.get());
    app.Activate(*principale);
    ASSERT_EQ(app.ActiveForm(), principale.get());
    // As the road ends, the pointer resting on a button its windows brought under it.
    if (c.suggerimento) {
        suggerimento->Load();
        suggerimento->SetBounds({500, 120, 560, 140});
        suggerimento->ShowNoActivate();
    }

    AttivaLaFinestraInCima(*principale);
    ASSERT_NE(app.ActiveForm(), nullptr);
    EXPECT_EQ(app.ActiveForm()->Name(), "Ambiente");
    std::vector<std::string> schermo;
    for (const forms::Form* f : app.ZOrder()) schermo.push_back(f->Name());
    EXPECT_EQ(schermo, c.schermo);
    driver.Type("ab");
    EXPECT_EQ(testo->Text(), "ab");
    EXPECT_EQ(ricerca->Text(), "");
}

// Without the tooltip the row passes on every build: it tells where the keys must go.
INSTANTIATE_TEST_SUITE_P(
    FinestraInCimaTest, FinestraInCimaTest,
    ::testing::Values(Cima{"con_un_suggerimento", true, {"Principale", "Suggerimento", "Ambiente"}},
                      Cima{"senza_suggerimento", false, {"Principale", "Ambiente"}}),
    [](const ::testing::TestParamInfo<Cima>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
