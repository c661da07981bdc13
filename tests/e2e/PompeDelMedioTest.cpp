// The media window closed from inside a pump of a media road, the whole program headless on
// a private copy of the sample edition (the DVD). The media players still run the program's
// own pumps (stopping the players of the kind shown before, Play at a medium's end, a
// portion of an animation), and what a pump runs may be the queued unload of the media
// window, which frees its media control and players. For each road the window is unloaded
// at the first, second, ... pump the road runs, until the road runs no more: each time
// nothing touches what went (the sanitizer build reports any use of it), no box is shown,
// the program answers, and the window opens again with the next medium.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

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

// On the DVD: a video, an animation, a panorama, a picture and a table.
const Strada kStrade[] = {
    {"immagine_dopo_video", "40407", Poi::AltroMedio, "50502"},
    {"immagine_dopo_animazione", "50501", Poi::AltroMedio, "50502"},
    {"immagine_dopo_panorama", "50510", Poi::AltroMedio, "50502"},
    {"tabella_dopo_video", "40407", Poi::AltroMedio, "40408"},
    {"video_dopo_panorama", "50510", Poi::AltroMedio, "40407"},
    {"play_alla_fine_del_video", "40407", Poi::PlayAllaFine, nullptr},
    {"play_alla_fine_dell_animazione", "50501", Poi::PlayAllaFine, nullptr},
    {"porzione_dell_animazione", "50501", Poi::Porzione, nullptr},
};

// An article of the DVD that shows media.
constexpr const char* kArticolo = "301501000000000";
// Far more pumps than any road runs.
constexpr int kPompeAlPiu = 12;

class PompeDelMedioTest : public test::ProgrammaSuDisco, public ::testing::WithParamInterface<Strada> {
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
        FrmFinestraLemma2002::Instance().MostraMedia(s.primo);
        driver.AdvanceClock(300);
        if (s.poi != Poi::PlayAllaFine) return;
        // Played to its end; an animation loops on, so it is held on its last frame.
        driver.AdvanceClock(60000);
        if (FlashZEL2001* f = Controllo() ? Controllo()->FlashZEL() : nullptr; f && f->Visible()) {
            f->FxVid1().GotoFrame(f->FxVid1().TotalFrames() - 1);
            f->FxVid1().Stop();
        }
    }

    // The road itself, from the first medium shown.
    static void Percorri(const Strada& s) {
        MediaZEL2001* media = Controllo();
        ASSERT_NE(media, nullptr);
        switch (s.poi) {
            case Poi::AltroMedio: FrmFinestraLemma2002::Instance().MostraMedia(s.secondo); break;
            case Poi::PlayAllaFine:
                // Play may unload the window: nothing of it is read after.
                if (FilmatoZEL2001* v = media->FilmatoZEL(); v && v->Visible())
                    v->Barra().PremutoPlay();
                else if (FlashZEL2001* f = media->FlashZEL(); f && f->Visible())
                    f->Barra().PremutoPlay();
                break;
            case Poi::Porzione: media->EseguiPlayPorzioneDaA(2, 5); break;
        }
    }
};

TEST_P(PompeDelMedioTest, TheMediaWindowUnloadedAtAnyPumpOfTheRoadIsNeverTouchedAgain) {
    const Strada& s = GetParam();
    AvviaSulDisco(9);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    int colpite = 0;
    for (int k = 1; k <= kPompeAlPiu; ++k) {
        SCOPED_TRACE("the window unloaded at pump " + std::to_string(k));
        Prepara(s);
        ASSERT_NE(Controllo(), nullptr) << ::testing::PrintToString(Messaggi());
        int pompe = 0;
        OspiteDelMedia::ImpostaOsservatorePompe([&pompe, k](PompaDelMedio) {
            if (++pompe != k) return;
            forms::Application::Get().Post([] {
                if (FrmFinestraMedia::Instance().IsLoaded()) FrmFinestraMedia::Instance().Unload();
            });
        });
        Percorri(s);
        driver.AdvanceClock(300);
        OspiteDelMedia::ImpostaOsservatorePompe(nullptr);
        EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
        if (pompe < k) break;  // the road runs fewer pumps: every one was tried
        ++colpite;
        EXPECT_FALSE(FrmFinestraMedia::Instance().IsLoaded()) << "the window unloaded stays unloaded";
        // The program answers.
        bool gestito = false;
        forms::Application::Get().Post([&gestito] { gestito = true; });
        driver.AdvanceClock(100);
        EXPECT_TRUE(gestito);
        EXPECT_EQ(forms::Application::Get().ModalDepth(), 0);
    }
    EXPECT_GT(colpite, 0) << "the road runs a pump";
    // The window opens again, with a medium.
    FrmFinestraLemma2002::Instance().MostraMedia("50502");
    driver.AdvanceClock(300);
    ASSERT_NE(Controllo(), nullptr);
    EXPECT_EQ(FrmFinestraMedia::Instance().CodiceDelMediaCorrente(), "50502");
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
}

std::string NomeDellaStrada(const ::testing::TestParamInfo<Strada>& info) { return info.param.nome; }

INSTANTIATE_TEST_SUITE_P(PompeDelMedioTest, PompeDelMedioTest, ::testing::ValuesIn(kStrade), NomeDellaStrada);

}  // namespace
}  // namespace vek
