// The help over a medium on the reader's road, the whole program headless on a private copy
// of the sample edition: the help stops every medium while it plays, and once it has gone
// each medium shows as it would have without it, whether it was on show (an animation, a
// panorama) or still read from a slow drive when the reader pressed the help button.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "BitmapDiff.h"
#include "LetturaSulDisco.h"
#include "StradeDelLettore.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/VekTextCtrl.h"
#include "maps/CacheImmaginiCarta.h"
#include "maps/CartaInterattivaZEL2.h"
#include "media/BarraAvanzamentoZEL2.h"
#include "media/FilmatoZEL2001.h"
#include "media/FlashZEL2001.h"
#include "media/MediaZEL2001.h"
#include "media/QtvrZEL2001.h"
#include "media/SonoroZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/player/OpensUnderWay.h"
#include "platform/player/detail/LoneThread.h"
#include "shell/frmFinestraHelp.h"
#include "windows/FinestraZEL2001.h"

namespace vek {
namespace {

// A medium of the DVD, as the reader reaches it.
struct MedioSottoAiuto {
    const char* nome;
    const char* parola;  // looked for from the quick search: it shows the medium
    const char* codice;
    const char* riga;    // the article's media line that shows it again; null: looked for again
    bool lenta;          // shown again from a held drive, the help pressed while it is read
    bool fisso;          // a still picture: after the help it is the same, pixel for pixel
};

void PrintTo(const MedioSottoAiuto& m, std::ostream* os) { *os << m.nome; }

const MedioSottoAiuto kMediSottoAiuto[] = {
    {"animazione", "Sistema solare", "50507", nullptr, false, false},
    {"panorama", "Visita virtuale", "50510", nullptr, false, true},
    {"video_in_lettura", "Vulcano", "40407", "Filmato: un'eruzione", true, false},
    {"animazione_in_lettura", "Sistema solare", "50507", "Animazione: i pianeti", true, false},
    {"panorama_in_lettura", "Visita virtuale", "50510", nullptr, true, true},
    {"suono_in_lettura", "Ascolto: un'aria d'opera", "70701", nullptr, true, true},
    {"immagine_in_lettura", "Divina Commedia", "10101", "Una pagina miniata", true, true},
};

// The player the media window shows, and what it shows.
struct MedioMostrato {
    std::string codice;
    std::string titolo;
    bool didascalia = false;
    gfx::Rect finestra;
    gfx::Rect posto;   // the player
    gfx::Rect quadro;  // its picture (above a video's seek bar; a sound's own)
};

forms::Control* PlayerDi(MediaZEL2001& controllo) {
    for (forms::Control* player : {static_cast<forms::Control*>(controllo.FilmatoZEL()),
                                   static_cast<forms::Control*>(controllo.FlashZEL()),
                                   static_cast<forms::Control*>(controllo.QtvrZEL()),
                                   static_cast<forms::Control*>(controllo.SonoroZEL()),
                                   static_cast<forms::Control*>(controllo.CartaInterattivaZEL())}) {
        if (player && player->Visible()) return player;
    }
    return nullptr;
}

MedioMostrato MedioDi(FrmFinestraMedia& media) {
    MedioMostrato m;
    m.codice = media.CodiceDelMediaCorrente();
    m.titolo = media.FinestraZEL()->TitoloBacchettone();
    m.didascalia = media.VekTextDida()->Visible();
    m.finestra = media.Bounds();
    forms::Control* player = PlayerDi(*media.MediaZEL());
    if (!player) return m;
    m.posto = player->ScreenRect();
    m.quadro = m.posto;
    if (const FilmatoZEL2001* video = media.MediaZEL()->FilmatoZEL(); player == video) {
        m.quadro.bottom = video->Barra().ScreenRect().top;
    }
    if (const SonoroZEL2001* suono = media.MediaZEL()->SonoroZEL(); player == suono) {
        m.quadro = suono->CartaInterattiva().ScreenRect();
    }
    return m;
}

class AiutoSulMedioTest : public test::LetturaSulDisco, public ::testing::WithParamInterface<MedioSottoAiuto> {
protected:
    void TearDown() override {
        disco->Lascia();
        // A medium that plays reads its file on: it stops before the threads are waited for.
        if (FrmFinestraMedia::Instance().IsLoaded()) FrmFinestraMedia::Instance().Unload();
        driver.AdvanceClock(100);
        player::detail::WaitForLoneThreads(std::chrono::seconds(30));
        LetturaSulDisco::TearDown();
    }

    // The medium shown again as the reader does: its media line, or the quick search.
    void MostraDiNuovo(const MedioSottoAiuto& m) {
        if (m.riga) {
            driver.Click(test::PuntoDelTesto(*FrmFinestraLemma2002::Instance().VekText(), m.riga));
        } else {
            test::CercaCon(driver, m.parola);
        }
    }

    std::shared_ptr<test::DiscoTrattenuto> disco = std::make_shared<test::DiscoTrattenuto>();
};

// The medium shown, then (from a slow drive) shown again and the help pressed half a second
// later, while it is read; the help plays to its end: the media window shows the medium as
// it first did, in the same place and size, with its title and caption, its picture on the
// screen (a still one the same, pixel for pixel), not an empty or grey area.
TEST_P(AiutoSulMedioTest, AfterTheHelpTheMediumShowsAsItWouldHaveWithoutIt) {
    const MedioSottoAiuto& m = GetParam();
    MotoriSulDisco(disco);
    AvviaSulDisco(test::kDvd);
    test::CercaCon(driver, m.parola);
    FrmFinestraMedia& media = FrmFinestraMedia::Instance();
    ASSERT_TRUE(media.IsLoaded() && media.Visible());
    ASSERT_EQ(media.CodiceDelMediaCorrente(), m.codice);
    driver.AdvanceClock(500);
    const MedioMostrato prima = MedioDi(media);
    ASSERT_GT(test::Colori(driver.Screen(), prima.quadro).size(), 4u) << "the medium on the screen";
    const gfx::Bitmap quadro_prima = test::Ritaglio(driver.Screen(), prima.quadro);

    if (m.lenta) {
        maps::CacheImmaginiCarta::Globale().Svuota();
        disco->Trattieni();
        driver.SetWaitsForOpens(false);
        MostraDiNuovo(m);
        driver.AdvanceClock(500);
        ASSERT_GT(player::OpensUnderWay(), 0) << "the medium is still read";
    }
    ASSERT_TRUE(test::ApriAiuto(driver));
    if (m.lenta) {
        disco->Lascia();
        driver.SetWaitsForOpens(true);
    }
    ASSERT_TRUE(test::AiutoFinoAllaFine(driver));
    driver.AdvanceClock(500);
    driver.SaveScreenshotNamed(std::string("lettore-dopo-aiuto-") + m.nome);

    ASSERT_TRUE(media.IsLoaded() && media.Visible());
    const MedioMostrato dopo = MedioDi(media);
    EXPECT_EQ(dopo.codice, prima.codice);
    EXPECT_EQ(dopo.titolo, prima.titolo);
    EXPECT_EQ(dopo.didascalia, prima.didascalia);
    EXPECT_EQ(dopo.finestra, prima.finestra) << "the window's own shape for the medium";
    ASSERT_NE(PlayerDi(*media.MediaZEL()), nullptr) << "the medium's player shows";
    EXPECT_EQ(dopo.posto, prima.posto) << "at its own place and size";
    EXPECT_EQ(dopo.quadro, prima.quadro);
    EXPECT_GT(test::Colori(driver.Screen(), dopo.quadro).size(), 4u) << "its picture, not an empty area";
    if (const auto* riproduttore = dynamic_cast<const RiproduttoreMedia*>(PlayerDi(*media.MediaZEL()))) {
        EXPECT_EQ(riproduttore->StatoRiproduzione(), RiproduttoreMedia::kInRiproduzione) << "it plays";
    }
    if (m.fisso) {
        EXPECT_EQ(testsupport::FirstDifference(test::Ritaglio(driver.Screen(), dopo.quadro), quadro_prima), "");
    }
    for (const std::string& messaggio : Messaggi()) ADD_FAILURE() << messaggio;
}

INSTANTIATE_TEST_SUITE_P(StradeDelLettoreTest, AiutoSulMedioTest, ::testing::ValuesIn(kMediSottoAiuto),
                         [](const ::testing::TestParamInfo<MedioSottoAiuto>& info) {
                             return std::string(info.param.nome);
                         });

}  // namespace
}  // namespace vek
