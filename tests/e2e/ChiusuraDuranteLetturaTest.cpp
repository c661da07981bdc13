// A medium closed while it is read, the whole program headless on a private copy of the
// sample edition. The engines run the forms loop while they read a medium's file, so
// whatever the user does then reaches the program with the code that started the read
// still on the stack. For each kind of medium, shown from an article, the user (or the
// program's end) acts while the file is read: the media window closes, the article that
// shows it closes, another medium is shown, the disc is changed, the program ends. Each
// time nothing touches what went (the sanitizer build reports any use of it), no box is
// left behind, the program still answers and no medium's file is still open.
//
// The drive holds the first read of a medium until the action has run on the UI thread
// (posted from the read itself), so the action always comes while the file is read.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "LetturaSulDisco.h"
#include "ProgrammaSuDisco.h"
#include "support/Attese.h"
#include "articles/FrmFinestraLemma2002.h"
#include "common/FrmMessaggio.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "media/FilmatoZEL2001.h"
#include "media/FlashZEL2001.h"
#include "media/MediaZEL2001.h"
#include "media/QtvrZEL2001.h"
#include "media/SonoroZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/ModMedia.h"
#include "platform/forms/Application.h"
#include "platform/player/detail/AvByteReader.h"
#include "platform/player/detail/LoneThread.h"
#include "platform/player/detail/MediaRead.h"
#include "platform/player/video/detail/AvVideoEngine.h"
#include "platform/player/video/detail/AvVideoFile.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "startup/CambioCD.h"
#include "startup/StartupGlobals.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {
namespace {

using player::detail::ByteReader;
using test::PassThroughReader;
using test::Genere;
using test::kMedi;
using test::Medio;
using test::Chiusura;

// What the drive does on the first read of a medium's file once armed: posts the test's
// action to the UI thread and holds the read until it has run; or, held, holds the read
// until the test lets it go.
class AzioneDuranteLaLettura {
public:
    // UI thread: the next read of a medium brings `azione` about.
    void Arma(std::function<void()> azione) {
        std::lock_guard lock(m_mutex);
        m_azione = std::move(azione);
        m_armata = true;
    }
    // UI thread: the next read of a medium waits until Rilascia.
    void Trattieni() {
        std::lock_guard lock(m_mutex);
        m_trattenuta = true;
    }
    // Waits until the held read has begun (up to the guard against a hang); true once it has.
    bool AttendiLaLettura() {
        std::unique_lock lock(m_mutex);
        return m_cambiato.wait_for(lock, test::kGuardiaAttesa, [this] { return m_fatta; });
    }
    void Rilascia() {
        std::lock_guard lock(m_mutex);
        m_rilasciata = true;
        m_cambiato.notify_all();
    }

    // Reading thread. Answers once the action ran (or could not run within the bound).
    void PrimaLettura() {
        {
            std::unique_lock lock(m_mutex);
            if (m_trattenuta && !m_fatta) {
                m_fatta = true;
                m_cambiato.notify_all();
                m_cambiato.wait_for(lock, test::kGuardiaAttesa, [this] { return m_rilasciata; });
                return;
            }
            if (!m_armata || m_postata) return;
            m_postata = true;
        }
        forms::Application* app = &forms::Application::Get();
        app->PostFromAnyThread([this] {
            if (m_azione) m_azione();
            std::lock_guard lock(m_mutex);
            m_fatta = true;
            m_cambiato.notify_all();
        });
        std::unique_lock lock(m_mutex);
        m_cambiato.wait_for(lock, test::kGuardiaAttesa, [this] { return m_fatta; });
    }
    bool Fatta() const {
        std::lock_guard lock(m_mutex);
        return m_fatta;
    }

private:
    std::function<void()> m_azione;
    mutable std::mutex m_mutex;
    std::condition_variable m_cambiato;
    bool m_armata = false;
    bool m_postata = false;
    bool m_fatta = false;  // the action ran, or the held read began
    bool m_trattenuta = false;
    bool m_rilasciata = false;
};

// A medium's file as a CD gives it: a little at a time, its first read held as above.
class LettoreDelDisco : public PassThroughReader {
public:
    LettoreDelDisco(std::unique_ptr<ByteReader> file, std::shared_ptr<AzioneDuranteLaLettura> azione)
        : PassThroughReader(std::move(file)), m_azione(std::move(azione)) {}
    long Read(std::uint8_t* into, std::size_t size) override {
        m_azione->PrimaLettura();
        return PassThroughReader::Read(into, std::min<std::size_t>(size, 4096));
    }

private:
    std::shared_ptr<AzioneDuranteLaLettura> m_azione;
};


struct Caso {
    Medio medio;
    Chiusura chiusura;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.medio.nome << " " << static_cast<int>(c.chiusura); }

class LetturaTrattenutaTest : public test::LetturaSulDisco {
protected:
    // Every engine the players make from now on reads through the held drive. The drive
    // holds its read until the action ran: nothing waits for the opens it holds.
    void MotoriSulDisco(std::shared_ptr<AzioneDuranteLaLettura> azione) {
        driver.SetWaitsForOpens(false);
        LetturaSulDisco::MotoriSulDisco([azione](std::unique_ptr<ByteReader> file) -> std::unique_ptr<ByteReader> {
            return std::make_unique<LettoreDelDisco>(std::move(file), azione);
        });
    }
    // Runs the loop until the drive's action has run (posted from the read), then for
    // `ms` of the clock.
    void DopoLAzione(const AzioneDuranteLaLettura& azione, std::int64_t ms) {
        const auto limite = std::chrono::steady_clock::now() + test::kGuardiaAttesa;
        while (!azione.Fatta() && std::chrono::steady_clock::now() < limite) {
            driver.Backend().WaitForWake(10);
            driver.App().DoEvents();
        }
        EXPECT_TRUE(azione.Fatta()) << "the drive's action never ran";
        driver.AdvanceClock(ms);
    }
};

class ChiusuraDuranteLetturaTest : public LetturaTrattenutaTest, public ::testing::WithParamInterface<Caso> {};

TEST_P(ChiusuraDuranteLetturaTest, WhatTheUserDoesDuringTheReadTouchesNothingThatWent) {
    const Caso& c = GetParam();
    AvviaSulDisco(c.medio.disco);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    auto azione = std::make_shared<AzioneDuranteLaLettura>();
    MotoriSulDisco(azione);
    ApriArticolo(c.medio.articolo);
    ASSERT_TRUE(FrmFinestraLemma2002::Instance().IsLoaded()) << ::testing::PrintToString(Messaggi());
    ASSERT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;

    azione->Arma(Azione(c.chiusura, c.medio));
    const bool prosegue = static_cast<bool>(Mostra(c.medio));
    // The road goes on unless the user's action came during it; one that closed the article
    // or ended the program ends it.
    if (!azione->Fatta()) {
        EXPECT_TRUE(prosegue) << "nothing happened during the road";
    } else if (c.chiusura == Chiusura::Articolo || c.chiusura == Chiusura::FineProgramma) {
        EXPECT_FALSE(prosegue) << "the road went on past its article's end";
    }
    DopoLAzione(*azione, 300);
    ASSERT_TRUE(azione->Fatta()) << "the medium was read";

    ChiusuraAvvenuta(c.chiusura, c.medio);
    // No box but the disc question the user answered.
    for (const std::string& m : Messaggi()) {
        if (c.chiusura != Chiusura::CambioDisco || m.find("inserire un altro CD") == std::string::npos) {
            ADD_FAILURE() << m;
        }
    }
    if (c.chiusura != Chiusura::FineProgramma) ProgrammaRisponde();
    // Whichever way the medium went, once no window shows it its file is closed.
    if (Caricata("FrmFinestraMedia")) FrmFinestraMedia::Instance().Unload();
    NessunFileAperto();
}

std::vector<Caso> Casi() {
    std::vector<Caso> casi;
    for (const Medio& m : kMedi) {
        for (Chiusura ch : {Chiusura::FinestraMedia, Chiusura::Articolo, Chiusura::AltroMedio, Chiusura::CambioDisco,
                            Chiusura::FineProgramma}) {
            casi.push_back({m, ch});
        }
    }
    return casi;
}

std::string NomeDelCaso(const ::testing::TestParamInfo<Caso>& info) {
    static const char* const kChiusure[] = {"finestra_media", "articolo", "altro_medio", "cambio_disco",
                                            "fine_programma"};
    return std::string(info.param.medio.nome) + "_" + kChiusure[static_cast<int>(info.param.chiusura)];
}

INSTANTIATE_TEST_SUITE_P(ChiusuraDuranteLetturaTest, ChiusuraDuranteLetturaTest, ::testing::ValuesIn(Casi()),
                         NomeDelCaso);

// "Media seguente" clicked while an animation of a sequence is read. The sequence is the
// historical atlas's: its window shows each medium itself. The reader clicks the button at
// a steady pace; every click moves one medium on, but the second half of a double click
// (a press within the double-click time of a first press), and a click past the last
// medium moves nothing. The medium finally shown is the one the moves reach; the reads
// given up on the way show nothing over it.
struct Clic {
    const char* nome;
    int clic;           // clicks on the button, while the animation is read
    int intervallo_ms;  // between one click and the next
    bool doppio;        // the clicks as one double click (two presses 50 ms apart)
    int mosse;          // the media moved on from the animation
};

void PrintTo(const Clic& c, std::ostream* os) { *os << c.nome; }

const Clic kClic[] = {
    // Each second click is the second half of a double click with the one before it.
    {"dodici_clic_a_150_ms", 12, 150, false, 6},
    {"doppio_clic", 2, 0, true, 1},
    {"tre_clic_lenti", 3, 600, false, 3},
    // Past the last medium: the sequence has six after the animation.
    {"oltre_l_ultimo", 9, 600, false, 6},
};

// Disc 5's media: a picture, the animation whose read is held, then pictures with a second
// animation among them.
const std::vector<std::string> kSequenza = {"",      "50502", "50501", "50503", "50507",
                                            "50504", "50505", "50506", "50508"};
constexpr int kAnimazione = 2;

class SeguenteDuranteLetturaTest : public LetturaTrattenutaTest, public ::testing::WithParamInterface<Clic> {
protected:
    static controls::PulsanteZel2001& Seguente() {
        return *FrmFinestraMedia::Instance().FinestraZEL()->ToolbarPrincipale().Pulsante(3);
    }
    // A press and release on "Media seguente", where it shows.
    void ClicSuSeguente() {
        const gfx::Point p = testsupport::HeadlessDriver::CenterOf(Seguente());
        ASSERT_EQ(forms::Application::Get().ControlAt(p), &Seguente()) << "the button is covered";
        driver.Click(p);
    }
};

TEST_P(SeguenteDuranteLetturaTest, EveryClickButTheSecondHalfOfADoubleClickMovesOneMedium) {
    const Clic& c = GetParam();
    AvviaSulDisco(5);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    auto azione = std::make_shared<AzioneDuranteLaLettura>();
    MotoriSulDisco(azione);

    // The sequence in the historical atlas's media window, at its first medium.
    FrmFinestraMedia& media = FrmFinestraMedia::Instance();
    forms::Form* proprietaria = nullptr;
    EXPECT_TRUE(ApriFinestra(media, kFinestraMedia, -1, proprietaria, nullptr, kFinestraAtlanteStorico, false,
                             gPosizioneFinestraMedia.Left, gPosizioneFinestraMedia.Top, gPosizioneFinestraMedia.Width,
                             gPosizioneFinestraMedia.Height));
    ASSERT_TRUE(media.SetArrayDiMedia(kSequenza));
    ASSERT_TRUE(media.MostraMediaDaArray(1));
    media.Show(forms::Modal::No, nullptr);
    driver.AdvanceClock(600);
    ASSERT_EQ(media.CodiceDelMediaCorrente(), kSequenza[1]) << ::testing::PrintToString(Messaggi());

    // One click moves on to the animation, whose read the drive holds while the reader
    // clicks on, the first click well after the one that began the read.
    azione->Trattieni();
    ClicSuSeguente();
    ASSERT_TRUE(azione->AttendiLaLettura()) << "the animation is read";
    driver.AdvanceClock(600);
    for (int i = 0; i < c.clic; ++i) {
        if (i > 0) driver.AdvanceClock(c.doppio ? 50 : c.intervallo_ms);
        ClicSuSeguente();
    }
    azione->Rilascia();
    EXPECT_TRUE(player::detail::WaitForLoneThreads(test::kGuardiaAttesa));
    driver.AdvanceClock(600);

    const int atteso = kAnimazione + c.mosse;
    EXPECT_EQ(media.IndiceArrayDeiMedia(), atteso);
    EXPECT_EQ(media.CodiceDelMediaCorrente(), kSequenza[static_cast<std::size_t>(atteso)]);
    const MediaZEL2001& controllo = *media.MediaZEL();
    EXPECT_EQ(controllo.TipoMediaAttivo(), '1') << "a picture shows";
    if (const forms::Control* flash = controllo.FlashZEL()) {
        EXPECT_FALSE(flash->Visible());
    }
    const bool ultimo = atteso == static_cast<int>(kSequenza.size()) - 1;
    EXPECT_EQ(Seguente().stato() == 3, ultimo) << "the button is off at the last medium alone";
    EXPECT_EQ(Messaggi(), std::vector<std::string>{});
    ProgrammaRisponde();
    media.Unload();
    NessunFileAperto();
}

INSTANTIATE_TEST_SUITE_P(SeguenteDuranteLetturaTest, SeguenteDuranteLetturaTest, ::testing::ValuesIn(kClic),
                         [](const ::testing::TestParamInfo<Clic>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
