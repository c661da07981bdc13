// A picture, a table and a sound's picture read from a slow drive in the media window, the
// whole program headless on a private copy of the sample edition (the DVD): every read of
// the drive takes 0.3 s, and while the test holds the drive's gate shut every read waits
// at it, so the reader surely acts while the file is read. Meanwhile the program answers
// (keys reach the quick-search box, posted work runs, no modal loop, no box); the medium
// shows once its read has come; the media window closed meanwhile gives the read up at
// once, stays closed and holds no file; a second medium chosen meanwhile is the one shown
// and the first never comes back.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "LetturaSulDisco.h"
#include "support/Attese.h"
#include "maps/CartaInterattivaZEL2.h"
#include "media/MediaZEL2001.h"
#include "media/SonoroZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/RegoleSpreadZEL.h"
#include "mediawindows/SpreadZEL2001.h"
#include "platform/player/OpensUnderWay.h"
#include "platform/player/detail/LoneThread.h"
#include "shell/FrmPrincipale.h"

namespace vek {
namespace {

using namespace std::chrono_literals;

constexpr auto kRitardo = 300ms;  // each read of the slow drive

enum class Tipo { Immagine, Tabella, Sonoro };

struct Medio {
    const char* codice;
    Tipo tipo;
    const char* immagine;  // the file of the picture shown (a sound's own picture)
};

void PrintTo(const Medio& m, std::ostream* os) { *os << m.codice; }

// On the DVD, none shown before in the run: two pictures, a table, a sound and its picture.
constexpr Medio kImmagine{"50503", Tipo::Immagine, "50503.JPG"};
constexpr Medio kAltraImmagine{"50504", Tipo::Immagine, "50504.JPG"};
constexpr Medio kTabella{"40408", Tipo::Tabella, ""};
constexpr Medio kSonoro{"10107", Tipo::Sonoro, "10197.JPG"};

// An article of the DVD that shows media.
constexpr const char* kArticolo = "301501000000000";

bool FinisceCon(const std::string& testo, const std::string& fine) {
    return testo.size() >= fine.size() && testo.compare(testo.size() - fine.size(), fine.size(), fine) == 0;
}

bool Visibile(const forms::Control* c) { return c != nullptr && c->Visible(); }

// Whether the media window shows `m` whole, and nothing else over it.
::testing::AssertionResult Mostrato(const Medio& m) {
    if (!FrmFinestraMedia::Instance().IsLoaded()) return ::testing::AssertionFailure() << "no media window";
    MediaZEL2001& media = *FrmFinestraMedia::Instance().MediaZEL();
    const CartaInterattivaZEL2* carta = media.CartaInterattivaZEL();
    SpreadZEL2001* spread = media.SpreadZEL();
    SonoroZEL2001* sonoro = media.SonoroZEL();
    switch (m.tipo) {
        case Tipo::Immagine:
            if (!Visibile(carta) || !carta->Picture()) return ::testing::AssertionFailure() << "no picture shown";
            if (!FinisceCon(carta->NomeFileImmagineCorrenteNonTrasparente(), m.immagine))
                return ::testing::AssertionFailure() << "the picture shown is " << carta->NomeFileImmagineCorrenteNonTrasparente();
            if (Visibile(spread) || Visibile(sonoro)) return ::testing::AssertionFailure() << "another medium shows";
            return ::testing::AssertionSuccess();
        case Tipo::Tabella:
            if (!Visibile(spread) || spread->CodiceLetturaTabella() != kTabellaCaricata || !spread->Griglia().Visible())
                return ::testing::AssertionFailure() << "no table shown";
            if (Visibile(carta) || Visibile(sonoro)) return ::testing::AssertionFailure() << "another medium shows";
            return ::testing::AssertionSuccess();
        case Tipo::Sonoro: {
            if (!Visibile(sonoro) || !sonoro->CartaInterattiva().Visible() || !sonoro->CartaInterattiva().Picture())
                return ::testing::AssertionFailure() << "no sound with its picture shown";
            const std::string nome = sonoro->CartaInterattiva().NomeFileImmagineCorrenteNonTrasparente();
            if (!FinisceCon(nome, m.immagine)) return ::testing::AssertionFailure() << "the sound's picture is " << nome;
            if (Visibile(carta) || Visibile(spread)) return ::testing::AssertionFailure() << "another medium shows";
            return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure();
}

class LetturaLentaImmaginiTest : public test::LetturaSulDisco {
protected:
    void SetUp() override {
        LetturaSulDisco::SetUp();
        disco->ritardo_ms = static_cast<int>(kRitardo.count());
        MotoriSulDisco(disco);
        AvviaSulDisco(9);
        driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
        ApriArticolo(kArticolo);
        ASSERT_TRUE(Messaggi().empty()) << Messaggi().front();
        m_fili_prima = player::detail::LoneThreadsRunning();
    }
    void TearDown() override {
        disco->Lascia();
        EXPECT_TRUE(player::detail::WaitForLoneThreads(test::kGuardiaAttesa)) << "a reading thread did not end";
        LetturaSulDisco::TearDown();
    }

    // `m` shown as its article shows it, its read held at the drive's gate.
    void MostraTrattenuto(const Medio& m) {
        disco->Trattieni();
        driver.SetWaitsForOpens(false);
        ASSERT_TRUE(FrmFinestraLemma2002::Instance().MostraMedia(m.codice));
    }

    // The gate opens: every read under way goes on, and the loop runs until each has come
    // (the driver waits for the opens under way) and every reading thread has ended.
    void FineDelleLetture() {
        disco->Lascia();
        driver.SetWaitsForOpens(true);
        driver.Pump();
        const auto limite = std::chrono::steady_clock::now() + test::kGuardiaAttesa;
        while (player::detail::LoneThreadsRunning() > m_fili_prima && std::chrono::steady_clock::now() < limite) {
            driver.Backend().WaitForWake(10);
            driver.App().DoEvents();
        }
        EXPECT_LE(player::detail::LoneThreadsRunning(), m_fili_prima) << "a reading thread did not end";
        driver.Pump();
    }

    // Keys reach the quick-search box while the read goes on.
    void TastiArrivano() {
        FrmPrincipale& principale = FrmPrincipale::Instance();
        driver.Click(*principale.TxtRicerca());
        driver.PressKey(forms::vbKeyEnd);
        driver.PressKey(forms::vbKeyHome, forms::vbShiftMask);
        driver.PressKey(forms::vbKeyDelete);
        driver.Type("Luna");
        EXPECT_EQ(principale.TxtRicerca()->Text(), "Luna");
    }

    std::shared_ptr<test::DiscoTrattenuto> disco = std::make_shared<test::DiscoTrattenuto>();
    int m_fili_prima = 0;
};

// ---- The medium shows after its read, and the program answers meanwhile ----

class MostraDopoLaLettura : public LetturaLentaImmaginiTest, public ::testing::WithParamInterface<Medio> {};

TEST_P(MostraDopoLaLettura, TheProgramAnswersWhileTheFileIsReadAndTheMediumShowsAfter) {
    const Medio& m = GetParam();
    MostraTrattenuto(m);
    ASSERT_GT(player::OpensUnderWay(), 0) << "the file is read off the interface thread";
    ASSERT_TRUE(FrmFinestraMedia::Instance().IsLoaded());
    EXPECT_FALSE(Mostrato(m)) << "nothing of the medium shows before its read has come";
    TastiArrivano();
    ProgrammaRisponde();
    EXPECT_GT(player::OpensUnderWay(), 0) << "the read is still held";

    FineDelleLetture();
    EXPECT_TRUE(Mostrato(m));
    EXPECT_EQ(FrmFinestraMedia::Instance().CodiceDelMediaCorrente(), m.codice);
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
    driver.App().PaintNow();
    driver.SaveScreenshotNamed(std::string("lettura-lenta-") + m.codice);
}

INSTANTIATE_TEST_SUITE_P(Media, MostraDopoLaLettura, ::testing::Values(kImmagine, kTabella, kSonoro),
                         [](const auto& info) { return std::string("codice_") + info.param.codice; });

// ---- The media window closed during the read ----

class ChiusaDuranteLaLettura : public LetturaLentaImmaginiTest, public ::testing::WithParamInterface<Medio> {};

TEST_P(ChiusaDuranteLaLettura, TheReadIsGivenUpAtOnceAndNothingComesBack) {
    const Medio& m = GetParam();
    MostraTrattenuto(m);
    ASSERT_GT(player::OpensUnderWay(), 0) << "the file is read off the interface thread";
    FrmFinestraMedia::Instance().Unload();
    EXPECT_EQ(player::OpensUnderWay(), 0) << "the close gives the read up at once";

    FineDelleLetture();
    EXPECT_FALSE(Caricata("FrmFinestraMedia")) << "the closed window stays closed";
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
    NessunFileAperto();
    ProgrammaRisponde();
    // The window opens again with the same medium, which shows.
    ASSERT_TRUE(FrmFinestraLemma2002::Instance().MostraMedia(m.codice));
    driver.AdvanceClock(300);
    EXPECT_TRUE(Mostrato(m));
}

INSTANTIATE_TEST_SUITE_P(Media, ChiusaDuranteLaLettura, ::testing::Values(kImmagine, kTabella, kSonoro),
                         [](const auto& info) { return std::string("codice_") + info.param.codice; });

// ---- A second medium chosen during the read ----

struct Coppia {
    Medio primo;
    Medio secondo;
};

void PrintTo(const Coppia& c, std::ostream* os) { *os << c.primo.codice << "_poi_" << c.secondo.codice; }

class SecondoDuranteLaLettura : public LetturaLentaImmaginiTest, public ::testing::WithParamInterface<Coppia> {};

TEST_P(SecondoDuranteLaLettura, TheSecondMediumIsTheOneShownAndTheFirstNeverComes) {
    const Coppia& c = GetParam();
    MostraTrattenuto(c.primo);
    ASSERT_GT(player::OpensUnderWay(), 0) << "the first file is read off the interface thread";
    ASSERT_TRUE(FrmFinestraLemma2002::Instance().MostraMedia(c.secondo.codice));

    FineDelleLetture();
    EXPECT_EQ(FrmFinestraMedia::Instance().CodiceDelMediaCorrente(), c.secondo.codice);
    EXPECT_TRUE(Mostrato(c.secondo)) << "the medium chosen last shows";
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
    NessunFileAperto();
    // Whatever the first read still owed the program has had time to come: it did not.
    driver.AdvanceClock(2 * static_cast<int>(kRitardo.count()));
    EXPECT_TRUE(Mostrato(c.secondo)) << "the first medium does not come back";
}

INSTANTIATE_TEST_SUITE_P(Media, SecondoDuranteLaLettura,
                         ::testing::Values(Coppia{kImmagine, kAltraImmagine}, Coppia{kImmagine, kTabella},
                                           Coppia{kTabella, kImmagine}, Coppia{kSonoro, kImmagine}),
                         [](const auto& info) {
                             return std::string(info.param.primo.codice) + "_poi_" + info.param.secondo.codice;
                         });

}  // namespace
}  // namespace vek
