// The media window closed at any pass of the loop during a media road, the whole program
// headless on a private copy of the sample edition (the DVD). The media players still run
// the program's own pumps (stopping the players of the kind shown before, Play at a
// medium's end, a portion of an animation), and what a pass runs may unload the media
// window, which releases its media control and players. For each road the window is closed at
// the first, second, ... pass of the loop after the road begins, until the road's last
// pump is behind, by its own Unload and by the queued unload its ✕ makes: each time nothing
// touches what went (the sanitizer build reports any use of it), no box is shown, the
// program answers, and the window opens again with the next medium.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "Contapassi.h"
#include "ProgrammaSuDisco.h"
#include "articles/FrmFinestraLemma2002.h"
#include "common/OspiteDelMedia.h"
#include "media/FilmatoZEL2001.h"
#include "media/FlashZEL2001.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/forms/Application.h"
#include "shell/FrmPrincipale.h"
#include "shell/TipiAmbiente.h"

namespace vek {
namespace {

// What the road does once the first medium shows.
enum class Poi { AltroMedio, PlayAllaFine, Porzione };

struct Strada {
    const char* nome;
    const char* primo;    // the medium shown first
    Poi poi;
    const char* secondo;  // the medium shown next (AltroMedio)
};

void PrintTo(const Strada& s, std::ostream* os) { *os << s.nome; }

// On the DVD: a video, an animation, a panorama, a picture, a table and a sound.
const Strada kStrade[] = {
    {"immagine_dopo_video", "40407", Poi::AltroMedio, "50502"},
    {"immagine_dopo_animazione", "50501", Poi::AltroMedio, "50502"},
    {"tabella_dopo_video", "40407", Poi::AltroMedio, "40408"},
    {"immagine_dopo_panorama", "50510", Poi::AltroMedio, "50502"},
    {"tabella_dopo_panorama", "50510", Poi::AltroMedio, "40408"},
    {"sonoro_dopo_panorama", "50510", Poi::AltroMedio, "70701"},
    {"video_dopo_panorama", "50510", Poi::AltroMedio, "40407"},
    {"animazione_dopo_panorama", "50510", Poi::AltroMedio, "50501"},
    {"play_alla_fine_del_video", "40407", Poi::PlayAllaFine, nullptr},
    {"play_alla_fine_dell_animazione", "50501", Poi::PlayAllaFine, nullptr},
    {"porzione_dell_animazione", "50501", Poi::Porzione, nullptr},
};

using Chiusura = test::ChiusuraAlPasso;

// An article of the DVD that shows media.
constexpr const char* kArticolo = "301501000000000";
// Passes tried past the road's last pump.
constexpr int kPassiOltre = 3;

using test::Contapassi;
using test::Posta;

class PompeDelMedioTest : public test::ProgrammaSuDisco,
                          public ::testing::WithParamInterface<std::tuple<Strada, Chiusura>> {
protected:
    void TearDown() override {
        OspiteDelMedia::ImpostaOsservatorePompe(nullptr);
        ProgrammaSuDisco::TearDown();
    }

    void ApriArticolo() {
        std::int32_t sotto = kNessunAmbiente;
        FrmPrincipale::Instance().ClickSuLink("L", kArticolo, kAmbienteLemma, sotto);
        driver.AdvanceClock(600);
    }

    static MediaZEL2001* Controllo() {
        FrmFinestraMedia& finestra = FrmFinestraMedia::Instance();
        return finestra.IsLoaded() ? finestra.MediaZEL() : nullptr;
    }

    // The first medium shown, and brought to where the road begins.
    void Prepara(const Strada& s) {
        if (!FrmFinestraLemma2002::Instance().IsLoaded()) ApriArticolo();
        ASSERT_TRUE(FrmFinestraLemma2002::Instance().MostraMedia(s.primo));
        driver.AdvanceClock(300);
        if (s.poi != Poi::PlayAllaFine) return;
        // Played to its end; an animation loops on, so it is held on its last frame.
        driver.AdvanceClock(60000);
        if (FlashZEL2001* f = Controllo() ? Controllo()->FlashZEL() : nullptr; f && f->Visible()) {
            f->FxVid1().GotoFrame(f->FxVid1().TotalFrames() - 1);
            f->FxVid1().Stop();
        }
    }

    // The road itself, from the first medium shown; whether its caller may go on.
    static Avanti Percorri(const Strada& s) {
        MediaZEL2001* media = Controllo();
        EXPECT_NE(media, nullptr);
        if (media == nullptr) return false;
        switch (s.poi) {
            case Poi::AltroMedio: return FrmFinestraLemma2002::Instance().MostraMedia(s.secondo);
            case Poi::PlayAllaFine:
                // Play may unload the window: nothing of it is read after. The bar's click is
                // an event, which ends the road itself.
                if (FilmatoZEL2001* v = media->FilmatoZEL(); v && v->Visible())
                    v->Barra().PremutoPlay();
                else if (FlashZEL2001* f = media->FlashZEL(); f && f->Visible())
                    f->Barra().PremutoPlay();
                return true;
            case Poi::Porzione: return media->EseguiPlayPorzioneDaA(2, 5);
        }
        return true;
    }

    // The road with the window closed at pass `k` (0: never). Answers whether the loop came
    // to pass `k`; `passi` takes the passes counted up to the road's last pump.
    bool PercorriChiudendo(const Strada& s, Chiusura chiusura, int k, int* passi = nullptr) {
        auto contapassi = std::make_shared<Contapassi>();
        contapassi->ospite = [] { return static_cast<forms::Form*>(&FrmFinestraMedia::Instance()); };
        contapassi->k = k;
        contapassi->chiusura = chiusura;
        int ultima_pompa = 0;
        OspiteDelMedia::ImpostaOsservatorePompe(
            [&ultima_pompa, contapassi](PompaDelMedio) { ultima_pompa = contapassi->passi; });
        Posta(contapassi);
        const bool prosegue = static_cast<bool>(Percorri(s));
        // Nothing closed: the road goes on.
        if (k == 0) {
            EXPECT_TRUE(prosegue) << "the road ended with its window open";
        }
        const int dopo_il_percorso = contapassi->passi;
        driver.AdvanceClock(300);
        const bool chiusa = k > 0 && contapassi->passi >= k;
        contapassi->fermo = true;
        OspiteDelMedia::ImpostaOsservatorePompe(nullptr);
        if (passi) *passi = std::max(ultima_pompa, dopo_il_percorso);
        return chiusa;
    }
};

TEST_P(PompeDelMedioTest, TheMediaWindowClosedAtAnyPassOfTheRoadIsNeverTouchedAgain) {
    const auto& [s, chiusura] = GetParam();
    AvviaSulDisco(9);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    // The road once whole: how many passes it runs.
    Prepara(s);
    ASSERT_NE(Controllo(), nullptr) << ::testing::PrintToString(Messaggi());
    int passi = 0;
    PercorriChiudendo(s, chiusura, 0, &passi);
    passi += kPassiOltre;
    ASSERT_TRUE(Messaggi().empty()) << Messaggi().front();
    for (int k = 1; k <= passi; ++k) {
        SCOPED_TRACE("the window closed at pass " + std::to_string(k));
        Prepara(s);
        ASSERT_NE(Controllo(), nullptr) << ::testing::PrintToString(Messaggi());
        if (!PercorriChiudendo(s, chiusura, k)) break;  // the loop ran fewer passes: every one was tried
        driver.AdvanceClock(100);
        EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
        EXPECT_FALSE(FrmFinestraMedia::Instance().IsLoaded()) << "the window closed stays closed";
        test::ProgrammaRisponde(driver);
        if (::testing::Test::HasFailure()) break;
    }
    // The window opens again, with a medium.
    ASSERT_TRUE(FrmFinestraLemma2002::Instance().MostraMedia("50502"));
    driver.AdvanceClock(300);
    ASSERT_NE(Controllo(), nullptr);
    EXPECT_EQ(FrmFinestraMedia::Instance().CodiceDelMediaCorrente(), "50502");
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

INSTANTIATE_TEST_SUITE_P(PompeDelMedioTest, PompeDelMedioTest,
                         ::testing::Combine(::testing::ValuesIn(kStrade),
                                            ::testing::Values(Chiusura::Unload, Chiusura::Croce)),
                         test::NomeDellaStrada<Strada>);

}  // namespace
}  // namespace vek
