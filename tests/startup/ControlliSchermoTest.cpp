// The display checks of the start and the free-resources warning.
#include "startup/ControlliSchermo.h"

#include "HeadlessDriver.h"
#include "StartupFixture.h"
#include "platform/registry/Registry.h"
#include "platform/system/FreeResources.h"
#include "startup/EsciDalProgramma.h"
#include "startup/Frm_Splash.h"

#include <gmock/gmock.h>

#include <cstdio>

namespace vek {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// Answers from the script and also writes each text on standard error, where a test of a
// refusal that ends the program can read it.
class UtenteCheRacconta : public ScriptedMessagePresenter {
public:
    std::optional<std::int32_t> MostraMessaggio(const RichiestaMessaggio& r) override {
        std::fprintf(stderr, "[box %d] %s\n", r.tipo_msg_box, r.messaggio.c_str());
        return ScriptedMessagePresenter::MostraMessaggio(r);
    }
    std::optional<std::int32_t> MsgBox(std::string_view testo, std::int32_t stile, std::string_view titolo) override {
        std::fprintf(stderr, "[system %d] %.*s\n", stile, static_cast<int>(testo.size()), testo.data());
        return ScriptedMessagePresenter::MsgBox(testo, stile, titolo);
    }
};

constexpr const char* kParteM1 = "impostazione video minima di 800x600 pixel a 16 bit";
constexpr const char* kParteM2 = "impostazione di Windows con i caratteri piccoli";
constexpr const char* kParteM3 = "Eseguo il cambio di risoluzione video?";
constexpr const char* kM4 = "Adeguamento della risoluzione video effettuato con successo. Riavviare l'opera.";

class ControlliSchermoTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        SetMessagePresenter(&racconta);
        WriteSettings("C=Install,fixed\n", "", true, "DatabasePassword=x\nScreenSize=1024x768\n");
    }
    void TearDown() override {
        SetInfoSchermo({});
        system::SetResources(nullptr);
        StartupFixture::TearDown();
    }
    void Schermo(int bit, int tpp, int w, int h) {
        SetInfoSchermo([=] {
            InfoSchermo info;
            info.bit_per_pixel = bit;
            info.twips_per_pixel_x = info.twips_per_pixel_y = tpp;
            info.larghezza_px = w;
            info.altezza_px = h;
            return info;
        });
    }
    std::string DimensioneSchermo() {
        registry::ResetDefault();
        return registry::Default().Setting(registry::setting::kScreenSize).value_or("");
    }

    testsupport::HeadlessDriver driver;
    UtenteCheRacconta racconta;
};

TEST_F(ControlliSchermoTest, AcceptedDisplaysSayNothing) {
    const struct {
        int bit, w, h;
    } casi[] = {{15, 1024, 768}, {16, 800, 600}, {32, 720, 480}, {24, 640, 400}, {32, 1280, 1024}};
    for (const auto& c : casi) {
        Schermo(c.bit, 15, c.w, c.h);
        GetMetrics();
        EXPECT_TRUE(racconta.showings.empty()) << c.bit << " bits at " << c.w << "x" << c.h;
    }
}

TEST_F(ControlliSchermoTest, APaletteDisplayIsRefusedBeforeAnythingElseIsLookedAt) {
    Schermo(8, 12, 640, 480);
    EXPECT_EXIT(GetMetrics(), ::testing::ExitedWithCode(kCodiceUscitaImmediata),
                AllOf(HasSubstr(kParteM1), HasSubstr("[system 64]"), Not(HasSubstr(kParteM2)), Not(HasSubstr(kParteM3))));
}

TEST_F(ControlliSchermoTest, LargeFontsAreRefused) {
    Schermo(16, 12, 1024, 768);
    EXPECT_EXIT(GetMetrics(), ::testing::ExitedWithCode(kCodiceUscitaImmediata),
                AllOf(HasSubstr(kParteM2), Not(HasSubstr(kParteM1))));
}

TEST_F(ControlliSchermoTest, ASmallScreenRefusingTheSwitchEndsWithNothingChanged) {
    Schermo(32, 15, 640, 480);
    racconta.Answer(vbNo);
    EXPECT_EXIT(GetMetrics(), ::testing::ExitedWithCode(kCodiceUscitaImmediata),
                AllOf(HasSubstr("[box 4] L'enciclopedia richiede una risoluzione minima di 800x600 pixel.\r\n" +
                                std::string(kParteM3)),
                      Not(HasSubstr(kM4))));
    EXPECT_EQ(DimensioneSchermo(), "1024x768");
}

TEST_F(ControlliSchermoTest, ASmallScreenAcceptingTheSwitchStoresItForTheNextStart) {
    Schermo(32, 15, 640, 480);
    racconta.Answer(vbYes);
    racconta.Answer(vbOK);
    EXPECT_EXIT(GetMetrics(), ::testing::ExitedWithCode(kCodiceUscitaImmediata),
                AllOf(HasSubstr(kParteM3), HasSubstr(std::string("[box 0] ") + kM4)));
    EXPECT_EQ(DimensioneSchermo(), "800x600");
}

TEST_F(ControlliSchermoTest, ThePanoramaComponentFollowsTheQuickTimeKey) {
    Schermo(32, 15, 1024, 768);
    gQuickTimeDisponibile = true;
    GetMetrics();
    EXPECT_FALSE(gQuickTimeDisponibile);
    test::WriteText(dir / "registry.ini",
                    test::ReadText(dir / "registry.ini") +
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Apple Computer, Inc.\\QuickTime]\nVersion=6\n");
    registry::ResetDefault();
    GetMetrics();
    EXPECT_TRUE(gQuickTimeDisponibile);
}

TEST_F(ControlliSchermoTest, FewFreeResourcesAreSaidWithTheSplashHidden) {
    Frm_Splash::Instance().Load();
    Frm_Splash::Instance().SetVisible(true);
    const struct {
        float libere;
        bool avviso;
    } casi[] = {{100, false}, {50, false}, {49, true}};
    for (const auto& c : casi) {
        racconta.showings.clear();
        system::SetResources(std::make_unique<system::FixedResources>(c.libere));
        CFG_ControlloRisorseLibere();
        ASSERT_EQ(racconta.showings.size(), c.avviso ? 1u : 0u) << c.libere;
    }
    EXPECT_FALSE(Frm_Splash::Instance().Visible());
    const RichiestaMessaggio& avviso = racconta.showings[0].richiesta;
    EXPECT_EQ(avviso.titolo, "AVVISO");
    EXPECT_EQ(avviso.messaggio,
              "L'Rozuvodazire Quendar Moravent 2002\r\nha rilevato che solo il 49% delle risorse\r\ndel sistema sono "
              "attualmente disponibili.\r\n\r\nSi consiglia di chiudere altri programmi attualmente in esecuzione, al "
              "fine di consentire una consultazione ottimale dell'opera.");
}

}  // namespace
}  // namespace vek
