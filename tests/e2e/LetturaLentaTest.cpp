// A medium read from a slow drive, the whole program headless on a private copy of the
// sample edition: while the drive is slow every read of a medium's file takes a set time
// (0.3 s, 1 s or 3 s), as a disc whose sectors are read again and again does. The engines
// open without running the loop, so whatever the reader does during the read reaches the
// program as at any other time. For each kind of medium, during its read, the reader closes
// the media window or the article, shows another medium, changes the disc, ends the
// program, types a word and Enter in the quick-search box, clicks "Media seguente" twelve
// times 150 ms apart or five times 600 ms apart, or opens the main menu. Each time what the
// reader did happens, nothing closed comes back once the read is over, no medium's file is
// left open, no box is left, and the next article and medium open normally.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "LetturaSulDisco.h"
#include "support/Attese.h"
#include "articles/VekTextCtrl.h"
#include "common/FrmAttendere.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/player/OpensUnderWay.h"
#include "platform/player/detail/LoneThread.h"
#include "search/FrmRicerca2002.h"
#include "shell/FrmMenu2002.h"
#include "shell/LayoutBarraMenu.h"
#include "startup/StartupGlobals.h"
#include "windows/FinestraZEL2001.h"

namespace vek {
namespace {

using test::Chiusura;
using test::Genere;
using test::kMedi;
using test::Medio;

// What the reader does during the read: one of the closings, or one of these.
enum class Gesto { Chiusura, Ricerca, Seguente12, Seguente5, MenuPrincipale };

struct Caso {
    Medio medio;
    Gesto gesto;
    Chiusura chiusura;  // for Gesto::Chiusura
    int ritardo_ms;
    std::string nome;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

// The sequence "Media seguente" walks on the DVD: a picture, the medium read, then other
// media, each once (the window finds its place by the code shown).
std::vector<std::string> Sequenza(const Medio& m) {
    return {"", "50502", m.codice, "50503", "50504", "50505", "50506", "50508", "10101", "50507"};
}
constexpr int kLetto = 2;  // its place in the sequence

// A word the quick-search box finds on the medium's disc, and the article it opens.
const char* ParolaDelDisco(int disco) { return disco == 1 ? "Romanzo storico" : "Gravitazione universale"; }

class DiscoLentoTest : public test::LetturaSulDisco {
protected:
    void SetUp() override {
        LetturaSulDisco::SetUp();
        MotoriSulDisco(disco);
    }
    void TearDown() override {
        disco->ritardo_ms = 0;
        disco->Lascia();
        EXPECT_TRUE(player::detail::WaitForLoneThreads(test::kGuardiaAttesa)) << "a reading thread did not end";
        LetturaSulDisco::TearDown();
    }

    static controls::PulsanteZel2001& Seguente() {
        return *FrmFinestraMedia::Instance().FinestraZEL()->ToolbarPrincipale().Pulsante(3);
    }

    // The sequence in a media window of its own kind, at its first medium (a picture).
    void ApriSequenza(const Medio& m) {
        FrmFinestraMedia& media = FrmFinestraMedia::Instance();
        forms::Form* proprietaria = nullptr;
        EXPECT_TRUE(ApriFinestra(media, kFinestraMedia, -1, proprietaria, nullptr, kFinestraAtlanteStorico, false,
                                 gPosizioneFinestraMedia.Left, gPosizioneFinestraMedia.Top,
                                 gPosizioneFinestraMedia.Width, gPosizioneFinestraMedia.Height));
        ASSERT_TRUE(media.SetArrayDiMedia(Sequenza(m)));
        ASSERT_TRUE(media.MostraMediaDaArray(1));
        media.Show(forms::Modal::No, nullptr);
        driver.AdvanceClock(600);
        ASSERT_EQ(media.CodiceDelMediaCorrente(), Sequenza(m)[1]) << ::testing::PrintToString(Messaggi());
    }

    // A press and release on "Media seguente", where it shows.
    void ClicSuSeguente() {
        const gfx::Point p = testsupport::HeadlessDriver::CenterOf(Seguente());
        ASSERT_EQ(forms::Application::Get().ControlAt(p), &Seguente()) << "the button is covered";
        driver.Click(p);
    }

    // Runs the loop for `ms` of real time, and at least one pass however long the thread
    // waited for its core: what the reading threads posted before now is always handled.
    void LoopPer(int ms) {
        const auto fine = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        auto& backend = driver.Backend();
        do {
            backend.WaitForWake(10);
            driver.App().DoEvents();
        } while (std::chrono::steady_clock::now() < fine);
    }

    // The drive is fast again: the read given up, or finished, ends at its next read, and
    // the loop then runs on for twice a read's time, so that anything the read still
    // owed the program would have come.
    void FineDellaLettura(int ritardo_ms) {
        disco->ritardo_ms = 0;
        disco->Lascia();
        const auto limite = std::chrono::steady_clock::now() + test::kGuardiaAttesa;
        while (player::detail::LoneThreadsRunning() > m_fili_prima && std::chrono::steady_clock::now() < limite) {
            driver.Backend().WaitForWake(10);
            driver.App().DoEvents();
        }
        EXPECT_LE(player::detail::LoneThreadsRunning(), m_fili_prima) << "a reading thread did not end";
        LoopPer(2 * ritardo_ms);
    }

    void Compie(const Caso& c) {
        FrmPrincipale& principale = FrmPrincipale::Instance();
        switch (c.gesto) {
            case Gesto::Chiusura: Azione(c.chiusura, c.medio)(); break;
            case Gesto::Ricerca:
                driver.Click(*principale.TxtRicerca());
                driver.PressKey(forms::vbKeyEnd);
                driver.PressKey(forms::vbKeyHome, forms::vbShiftMask);
                driver.PressKey(forms::vbKeyDelete);
                driver.Type(ParolaDelDisco(c.medio.disco));
                driver.AdvanceClock(1000);
                driver.PressKey(forms::vbKeyReturn);
                break;
            case Gesto::Seguente12:
            case Gesto::Seguente5: {
                const bool dodici = c.gesto == Gesto::Seguente12;
                for (int i = 0; i < (dodici ? 12 : 5); ++i) {
                    driver.AdvanceClock(dodici ? 150 : 600);
                    ClicSuSeguente();
                }
                break;
            }
            case Gesto::MenuPrincipale: driver.Click(*principale.LblPulsantiMenu(kItemMenu)); break;
        }
    }

    std::shared_ptr<test::DiscoTrattenuto> disco = std::make_shared<test::DiscoTrattenuto>();
    int m_fili_prima = 0;
};

class LetturaLentaTest : public DiscoLentoTest, public ::testing::WithParamInterface<Caso> {};

TEST_P(LetturaLentaTest, WhatTheReaderDoesDuringTheReadHappensAndNothingClosedComesBack) {
    const Caso& c = GetParam();
    const bool sequenza = c.gesto == Gesto::Seguente12 || c.gesto == Gesto::Seguente5;
    AvviaSulDisco(sequenza ? 9 : c.medio.disco);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    if (sequenza) ApriSequenza(c.medio);
    else ApriArticolo(c.medio.articolo);
    ASSERT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;
    m_fili_prima = player::detail::LoneThreadsRunning();

    // The read begins on the slow drive, held until the reader has acted; the reader acts
    // at once, as the window answers; then the drive reads on at its pace.
    disco->ritardo_ms = c.ritardo_ms;
    disco->Trattieni();
    driver.SetWaitsForOpens(false);
    if (sequenza) {
        ClicSuSeguente();
    } else {
        ASSERT_TRUE(Mostra(c.medio));
    }
    ASSERT_GT(player::OpensUnderWay(), 0) << "the reader acts while the medium is read";
    Compie(c);
    disco->Lascia();
    LoopPer(c.ritardo_ms);
    FineDellaLettura(c.ritardo_ms);
    driver.SetWaitsForOpens(true);

    const bool fine_programma = c.gesto == Gesto::Chiusura && c.chiusura == Chiusura::FineProgramma;
    switch (c.gesto) {
        case Gesto::Chiusura:
            ChiusuraAvvenuta(c.chiusura, c.medio);
            // A closed window holds no file.
            if (c.chiusura == Chiusura::FinestraMedia || c.chiusura == Chiusura::Articolo) {
                EXPECT_FALSE(Caricata("FrmFinestraMedia")) << "the closed window stays closed, no player stands alone";
                EXPECT_EQ(test::FileMultimedialiAperti(), std::vector<std::string>{});
            }
            break;
        case Gesto::Ricerca: {
            // Every key reached the box, and Enter opened the article the index found.
            const std::string parola = ParolaDelDisco(c.medio.disco);
            EXPECT_EQ(FrmPrincipale::Instance().TxtRicerca()->Text(), parola);
            ASSERT_TRUE(Caricata("FrmFinestraLemma2002"));
            EXPECT_NE(FrmFinestraLemma2002::Instance().FinestraZEL()->TitoloBacchettone().find(parola), std::string::npos)
                << FrmFinestraLemma2002::Instance().FinestraZEL()->TitoloBacchettone();
            break;
        }
        case Gesto::Seguente12:
        case Gesto::Seguente5: {
            // Each click moves one medium on, but the second half of a double click.
            const int mosse = c.gesto == Gesto::Seguente12 ? 6 : 5;
            ASSERT_TRUE(Caricata("FrmFinestraMedia"));
            EXPECT_EQ(FrmFinestraMedia::Instance().IndiceArrayDeiMedia(), kLetto + mosse);
            EXPECT_EQ(FrmFinestraMedia::Instance().CodiceDelMediaCorrente(),
                      Sequenza(c.medio)[static_cast<std::size_t>(kLetto + mosse)]);
            break;
        }
        case Gesto::MenuPrincipale:
            EXPECT_TRUE(FrmMenu2002::HasInstance() && FrmMenu2002::Instance().IsLoaded() &&
                        FrmMenu2002::Instance().Visible())
                << "the main menu opened";
            break;
    }
    // No box, but the disc question the reader answered.
    for (const std::string& m : Messaggi()) {
        if (c.chiusura != Chiusura::CambioDisco || m.find("inserire un altro CD") == std::string::npos) {
            ADD_FAILURE() << m;
        }
    }
    EXPECT_FALSE(FrmAttendere::HasInstance() && FrmAttendere::Instance().IsLoaded() &&
                 FrmAttendere::Instance().Visible())
        << "no wait box is left";
    if (fine_programma) return;
    ProgrammaRisponde();
    if (Caricata("FrmMenu2002")) FrmMenu2002::Instance().Mostra(false);
    if (Caricata("FrmFinestraMedia")) FrmFinestraMedia::Instance().Unload();
    driver.AdvanceClock(100);
    NessunFileAperto();

    // The next article and its medium open normally.
    const Medio& dopo = gNumeroCDCorrente == 1 ? kMedi[1] : kMedi[3];
    ApriArticolo(dopo.articolo);
    ASSERT_TRUE(Caricata("FrmFinestraLemma2002"));
    ASSERT_TRUE(Mostra(dopo));
    driver.AdvanceClock(300);
    ASSERT_TRUE(Caricata("FrmFinestraMedia"));
    EXPECT_EQ(FrmFinestraMedia::Instance().CodiceDelMediaCorrente(), dopo.codice);
    const MediaZEL2001& controllo = *FrmFinestraMedia::Instance().MediaZEL();
    const forms::Control* player = dopo.genere == Genere::Mp3 ? static_cast<const forms::Control*>(controllo.SonoroZEL())
                                                              : static_cast<const forms::Control*>(controllo.FlashZEL());
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->Visible()) << "the medium shows";
    for (const std::string& m : Messaggi()) {
        if (m.find("inserire un altro CD") == std::string::npos) ADD_FAILURE() << m;
    }
}


// A session of reads given up in every way, as a reader met it, on 0.3 s reads: afterwards,
// on a fast drive, the animation shows as an animation, the article shows its media window,
// and the quick search opens the article, with no box.
TEST_F(DiscoLentoTest, ASessionOfReadsGivenUpLeavesNothingBehind) {
    constexpr int kRitardo = 300;
    AvviaSulDisco(4);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    m_fili_prima = player::detail::LoneThreadsRunning();
    FrmPrincipale& principale = FrmPrincipale::Instance();
    // Each step: the medium read slowly, what the reader does meanwhile, the read's end.
    auto durante = [&](const std::function<void()>& mostra, const std::function<void()>& gesto) {
        disco->ritardo_ms = kRitardo;
        disco->Trattieni();
        driver.SetWaitsForOpens(false);
        mostra();
        gesto();
        FineDellaLettura(kRitardo);
        driver.SetWaitsForOpens(true);
    };
    const Medio& video = kMedi[0];
    const Medio& suono = kMedi[1];
    const Medio& animazione = kMedi[3];
    ApriArticolo(video.articolo);
    // A video read ended by a disc change (to disc 1: the article asked for is there).
    durante([&] { EXPECT_TRUE(Mostra(video)); }, [&] {
        SetAttesaTraScansioni([this] { DriveD(1); });
        ApriArticolo(video.altro_articolo);
    });
    ASSERT_EQ(gNumeroCDCorrente, 1);
    // A sound read interrupted by typing.
    ApriArticolo(suono.articolo);
    durante([&] { EXPECT_TRUE(Mostra(suono)); }, [&] {
        driver.Click(*principale.TxtRicerca());
        driver.Type("Romanzo");
    });
    principale.TxtRicerca()->SetText("");
    // Clicks during a sound read.
    durante([&] { EXPECT_TRUE(Mostra(suono)); }, [&] {
        for (int i = 0; i < 4; ++i) {
            driver.AdvanceClock(150);
            driver.Click(testsupport::HeadlessDriver::CenterOf(*FrmFinestraMedia::Instance().MediaZEL()));
        }
    });
    // A change to disc 5, and an animation read interrupted by the main menu.
    SetAttesaTraScansioni([this] { DriveD(5); });
    ApriArticolo(animazione.articolo);
    ASSERT_EQ(gNumeroCDCorrente, 5);
    durante([&] { EXPECT_TRUE(Mostra(animazione)); }, [&] { driver.Click(*principale.LblPulsantiMenu(kItemMenu)); });
    if (Caricata("FrmMenu2002")) FrmMenu2002::Instance().Mostra(false);
    // The exit asked for during another animation read, and answered No.
    durante([&] { EXPECT_TRUE(FrmFinestraLemma2002::Instance().MostraMedia("50507")); }, [&] {
        user.Answer(vbNo);
        driver.Click(*principale.LblPulsantiMenu(5));
    });
    ASSERT_TRUE(principale.IsLoaded());
    const std::size_t domande = user.showings.size();

    // On a fast drive the animation shows as an animation.
    ASSERT_TRUE(Mostra(animazione));
    driver.AdvanceClock(300);
    ASSERT_TRUE(Caricata("FrmFinestraMedia"));
    const MediaZEL2001& controllo = *FrmFinestraMedia::Instance().MediaZEL();
    ASSERT_NE(controllo.FlashZEL(), nullptr);
    EXPECT_TRUE(controllo.FlashZEL()->Visible());
    EXPECT_GT(const_cast<FlashZEL2001*>(controllo.FlashZEL())->FxVid1().TotalFrames(), 0);
    EXPECT_EQ(FrmFinestraMedia::Instance().CodiceDelMediaCorrente(), animazione.codice);
    // The article opened again shows its media window.
    FrmFinestraMedia::Instance().Unload();
    FrmFinestraLemma2002::Instance().Unload();
    driver.AdvanceClock(100);
    ApriArticolo(animazione.articolo);
    ASSERT_TRUE(Mostra(animazione));
    driver.AdvanceClock(300);
    EXPECT_TRUE(Caricata("FrmFinestraMedia") && FrmFinestraMedia::Instance().Visible());
    // The quick search opens the article on the disc in the drive.
    driver.Click(*principale.TxtRicerca());
    driver.Type("Atomo");
    driver.AdvanceClock(1000);
    driver.PressKey(forms::vbKeyReturn);
    driver.AdvanceClock(600);
    ASSERT_TRUE(Caricata("FrmFinestraLemma2002"));
    EXPECT_NE(FrmFinestraLemma2002::Instance().FinestraZEL()->TitoloBacchettone().find("Atomo"), std::string::npos);
    for (std::size_t i = domande; i < user.showings.size(); ++i) ADD_FAILURE() << user.showings[i].richiesta.messaggio;
}

// A video opened alone from the quick search's list, whose window the reader closes while
// the next video found there is read: no wait box stays, and no file is held.
TEST_F(DiscoLentoTest, AVideoFromTheSearchListClosedDuringItsReadLeavesNoBoxNorFile) {
    constexpr int kRitardo = 300;
    AvviaSulDisco(9);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    m_fili_prima = player::detail::LoneThreadsRunning();
    FrmPrincipale& principale = FrmPrincipale::Instance();
    const auto cerca = [&](const std::string& parole) {
        principale.TxtRicerca()->SetText("");
        driver.Click(*principale.TxtRicerca());
        driver.Type(parole);
        driver.AdvanceClock(1000);
        driver.PressKey(forms::vbKeyReturn);
    };
    cerca("Filmato: un'eruzione");
    driver.AdvanceClock(600);
    ASSERT_TRUE(Caricata("FrmFinestraMedia")) << ::testing::PrintToString(Messaggi());
    EXPECT_EQ(FrmFinestraMedia::Instance().CodiceDelMediaCorrente(), "40407");
    // The next one on a slow drive, its window closed during the read.
    disco->ritardo_ms = kRitardo;
    disco->Trattieni();
    driver.SetWaitsForOpens(false);
    cerca("Filmato: la battaglia");
    ASSERT_GT(player::OpensUnderWay(), 0) << "the reader acts while the video is read";
    FrmFinestraMedia::Instance().Unload();
    FineDellaLettura(kRitardo);
    driver.SetWaitsForOpens(true);
    EXPECT_FALSE(Caricata("FrmFinestraMedia")) << "the closed window stays closed";
    EXPECT_FALSE(FrmAttendere::HasInstance() && FrmAttendere::Instance().IsLoaded() &&
                 FrmAttendere::Instance().Visible())
        << "no wait box is left";
    EXPECT_EQ(test::FileMultimedialiAperti(), std::vector<std::string>{});
    EXPECT_EQ(Messaggi(), std::vector<std::string>{});
    ProgrammaRisponde();
}

// An article whose video shows with it, opened on a slow drive: its text is on the screen
// while the video is still read, and the video follows once its read ends.
TEST_F(DiscoLentoTest, AnArticleShowsItsTextWhileItsVideoIsRead) {
    constexpr int kRitardo = 1000;
    const Medio& video = kMedi[0];
    AvviaSulDisco(video.disco);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    disco->ritardo_ms = kRitardo;
    disco->Trattieni();
    driver.SetWaitsForOpens(false);
    ApriArticolo(video.articolo);
    ASSERT_GT(player::OpensUnderWay(), 0) << "the video is still read";
    ASSERT_TRUE(Caricata("FrmFinestraLemma2002"));
    FrmFinestraLemma2002& articolo = FrmFinestraLemma2002::Instance();
    EXPECT_TRUE(articolo.Visible());
    EXPECT_TRUE(articolo.VekText()->Visible());
    EXPECT_FALSE(articolo.VekText()->alltext().Text().empty()) << "the text does not wait for the video";
    // The drive fast again, the driver waits for the open's end.
    disco->ritardo_ms = 0;
    disco->Lascia();
    driver.SetWaitsForOpens(true);
    driver.AdvanceClock(300);
    ASSERT_TRUE(Caricata("FrmFinestraMedia"));
    EXPECT_EQ(FrmFinestraMedia::Instance().CodiceDelMediaCorrente(), video.codice);
    const FilmatoZEL2001* filmato = FrmFinestraMedia::Instance().MediaZEL()->FilmatoZEL();
    ASSERT_NE(filmato, nullptr);
    EXPECT_TRUE(filmato->Visible()) << "the video shows once read";
    EXPECT_EQ(Messaggi(), std::vector<std::string>{});
    FrmFinestraMedia::Instance().Unload();
    driver.AdvanceClock(100);
}

// The quick-search box typed in while a medium is read, its read ending between two keys
// (a drive answers at any moment): every key reaches the box, and Enter opens the article
// the index found, wherever in the word the end came.
class FineDuranteLaBattitura : public DiscoLentoTest, public ::testing::WithParamInterface<Medio> {};

TEST_P(FineDuranteLaBattitura, EveryKeyReachesTheBoxAndEnterOpensTheArticle) {
    const Medio& m = GetParam();
    AvviaSulDisco(m.disco);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    ApriArticolo(m.articolo);
    m_fili_prima = player::detail::LoneThreadsRunning();
    disco->Trattieni();
    driver.SetWaitsForOpens(false);
    ASSERT_TRUE(Mostra(m));
    ASSERT_GT(player::OpensUnderWay(), 0) << "the reader types while the medium is read";
    FrmPrincipale& principale = FrmPrincipale::Instance();
    driver.Click(*principale.TxtRicerca());
    driver.PressKey(forms::vbKeyEnd);
    driver.PressKey(forms::vbKeyHome, forms::vbShiftMask);
    driver.PressKey(forms::vbKeyDelete);
    const std::string parola = ParolaDelDisco(m.disco);
    constexpr std::size_t kPrima = 5;
    driver.Type(parola.substr(0, kPrima));
    // The drive answers: the read's end is handled before the next key.
    disco->Lascia();
    driver.SetWaitsForOpens(true);
    driver.Pump();
    ASSERT_EQ(player::OpensUnderWay(), 0);
    driver.Type(parola.substr(kPrima));
    driver.AdvanceClock(1000);
    driver.PressKey(forms::vbKeyReturn);
    driver.AdvanceClock(600);
    EXPECT_EQ(principale.TxtRicerca()->Text(), parola);
    ASSERT_TRUE(Caricata("FrmFinestraLemma2002"));
    EXPECT_NE(FrmFinestraLemma2002::Instance().FinestraZEL()->TitoloBacchettone().find(parola), std::string::npos)
        << FrmFinestraLemma2002::Instance().FinestraZEL()->TitoloBacchettone();
    EXPECT_EQ(Messaggi(), std::vector<std::string>{});
    if (Caricata("FrmFinestraMedia")) FrmFinestraMedia::Instance().Unload();
    driver.AdvanceClock(100);
    NessunFileAperto();
}

INSTANTIATE_TEST_SUITE_P(LetturaLentaTest, FineDuranteLaBattitura, ::testing::ValuesIn(test::kMedi),
                         [](const ::testing::TestParamInfo<Medio>& info) { return std::string(info.param.nome); });

std::vector<Caso> Casi() {
    std::vector<Caso> casi;
    const struct {
        Chiusura chiusura;
        const char* nome;
    } chiusure[] = {{Chiusura::FinestraMedia, "finestra_media"}, {Chiusura::Articolo, "articolo"},
                    {Chiusura::AltroMedio, "altro_medio"},       {Chiusura::CambioDisco, "cambio_disco"},
                    {Chiusura::FineProgramma, "fine_programma"}};
    const struct {
        Gesto gesto;
        const char* nome;
    } gesti[] = {{Gesto::Ricerca, "ricerca"},
                 {Gesto::Seguente12, "dodici_clic_a_150_ms"},
                 {Gesto::Seguente5, "cinque_clic_a_600_ms"},
                 {Gesto::MenuPrincipale, "menu_principale"}};
    auto aggiungi = [&](const Medio& m, Gesto g, Chiusura ch, int ms, const std::string& nome) {
        casi.push_back({m, g, ch, ms, std::string(m.nome) + "_" + nome + "_" + std::to_string(ms) + "_ms"});
    };
    for (const Medio& m : kMedi) {
        for (const auto& ch : chiusure) aggiungi(m, Gesto::Chiusura, ch.chiusura, 300, ch.nome);
        for (const auto& g : gesti) aggiungi(m, g.gesto, Chiusura::FinestraMedia, 300, g.nome);
        // Slower drives: the window closed, a word typed, and the clicks on "Media seguente".
        for (int ms : {1000, 3000}) {
            aggiungi(m, Gesto::Chiusura, Chiusura::FinestraMedia, ms, "finestra_media");
            aggiungi(m, Gesto::Ricerca, Chiusura::FinestraMedia, ms, "ricerca");
            aggiungi(m, Gesto::Seguente12, Chiusura::FinestraMedia, ms, "dodici_clic_a_150_ms");
            aggiungi(m, Gesto::Seguente5, Chiusura::FinestraMedia, ms, "cinque_clic_a_600_ms");
        }
    }
    return casi;
}

INSTANTIATE_TEST_SUITE_P(LetturaLentaTest, LetturaLentaTest, ::testing::ValuesIn(Casi()),
                         [](const ::testing::TestParamInfo<Caso>& info) { return info.param.nome; });

}  // namespace
}  // namespace vek
