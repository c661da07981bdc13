// Every window that hosts a medium closed at any pass of the loop during its road, the whole
// program headless on a private copy of the sample edition (the DVD): the media library (a
// row with a medium, a row without, its opening), the atlases' media panel, the help over
// each kind of medium and the intro. For each road the host is closed at the first, second,
// ... pass of the loop after the road begins, by its own Unload and by the queued unload its
// ✕ makes: each time nothing touches what went (the sanitizer build reports any use of it),
// no box is shown, the program answers, and the road runs whole again after.
//
// And a picture that cannot be read (a damaged disc: every read fails), the media window's
// ✕ clicked before the failure comes: the failure box's loop closes the window, and
// Riprova or Ignora then finds its control released, reads nothing again and draws nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

#include "Contapassi.h"
#include "LetturaSulDisco.h"
#include "articles/FrmFinestraLemma2002.h"
#include "atlases/FrmAtlanteStandard.h"
#include "common/Avanti.h"
#include "common/ErrorReporter.h"
#include "lists/ListaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/FrmMediateche.h"
#include "platform/forms/Application.h"
#include "platform/player/OpensUnderWay.h"
#include "platform/player/detail/LoneThread.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "shell/frmFinestraHelp.h"
#include "startup/FrmSiglaIniziale.h"
#include "support/Attese.h"

namespace vek {
namespace {

using Chiusura = test::ChiusuraAlPasso;

// Passes tried past the road's own.
constexpr int kPassiOltre = 3;
// An article of the DVD that shows media.
constexpr const char* kArticolo = "301501000000000";
// The library of visits and two of its rows.
constexpr std::int32_t kMediatecaVisite = 44;
constexpr const char* kRigaConMedio = "Visita: un castello medievale";
constexpr const char* kRigaSenzaMedio = "Visita: un anfiteatro romano";
// The music atlas: page 4 shows a medium, page 2 none.
constexpr std::int32_t kPaginaConMedio = 4;
constexpr std::int32_t kPaginaSenzaMedio = 2;

using test::Contapassi;
using test::Posta;

int RigaDellaLista(lists::ListaZEL2001& l, const std::string& testo) {
    for (int i = 1; i <= l.NumItem(); ++i) {
        if (l.testo(i) == testo) return i;
    }
    ADD_FAILURE() << "no row " << testo;
    return 1;
}

class OspitiDelMedioTest;

// A host's road: what comes before it (run again before each try), the road itself, and
// the host closed.
struct Strada {
    const char* nome;
    void (*prepara)(OspitiDelMedioTest&);
    void (*percorri)(OspitiDelMedioTest&);
    forms::Form* (*ospite)();
};

void PrintTo(const Strada& s, std::ostream* os) { *os << s.nome; }

class OspitiDelMedioTest : public test::LetturaSulDisco {
public:
    // ---- The library ----
    static forms::Form* Mediateca() { return &FrmMediateche::Instance(); }
    void ApriMediateca() {
        ASSERT_EQ(AMBIENTE_ApriAmbiente(kMediatecaVisite, "123", true, kNessunAmbiente, nullptr, "", "", ""),
                  EsitoApertura::Aperto);
    }
    // The opening as a road of its own: it answers that its caller may go on exactly when the
    // library is still there.
    void ApriMediatecaComeStrada() {
        const EsitoApertura esito =
            AMBIENTE_ApriAmbiente(kMediatecaVisite, "123", true, kNessunAmbiente, nullptr, "", "", "");
        EXPECT_EQ(esito, FrmMediateche::Instance().IsLoaded() ? EsitoApertura::Aperto : EsitoApertura::Interrotto);
    }
    void MediatecaAperta() {
        if (!FrmMediateche::Instance().IsLoaded()) {
            ApriMediateca();
            driver.AdvanceClock(300);
        }
        ASSERT_TRUE(FrmMediateche::Instance().IsLoaded());
    }
    // The row reading `testo` made current, as a click on it does: the selection's road
    // answers that its caller may go on exactly when the library is still there.
    static void SelezionaRiga(const char* testo) {
        lists::ListaZEL2001& l = *FrmMediateche::Instance().ListaZEL();
        const Avanti avanti = l.EseguitoClickODoppioClick(0, RigaDellaLista(l, testo));
        EXPECT_EQ(static_cast<bool>(avanti), FrmMediateche::Instance().IsLoaded());
    }
    void SuRiga(const char* testo) {
        MediatecaAperta();
        SelezionaRiga(testo);
        driver.AdvanceClock(300);
    }

    // ---- The atlas ----
    static forms::Form* Atlante() { return &FrmAtlanteStandard::Instance(); }
    void SuPagina(std::int32_t pagina) {
        if (!FrmAtlanteStandard::Instance().IsLoaded()) {
            ASSERT_EQ(AMBIENTE_ApriAmbiente(kAmbienteAtlanteMusica, "AMUS000" + std::to_string(pagina), true,
                                            kNessunAmbiente, nullptr, "", "", ""),
                      EsitoApertura::Aperto);
        } else {
            ASSERT_TRUE(FrmAtlanteStandard::Instance().VaiAlCodice(pagina));
        }
        driver.AdvanceClock(300);
        ASSERT_TRUE(FrmAtlanteStandard::Instance().IsLoaded());
    }

    // ---- The article, which shows its first medium as it loads ----
    static forms::Form* Articolo() { return &FrmFinestraLemma2002::Instance(); }
    void ArticoloChiuso() {
        for (forms::Form* f : {static_cast<forms::Form*>(&FrmFinestraMedia::Instance()), Articolo()}) {
            if (f->IsLoaded()) f->Unload();
        }
        driver.AdvanceClock(100);
    }
    void ApriLArticolo() { ApriArticolo(kArticolo); }
    // The opener as a road of its own: a stop is told apart from an article not shown, and
    // the caller may go on exactly while the article window is still there.
    void ApriArticoloComeStrada() {
        const EsitoApertura esito =
            AMBIENTE_ApriAmbiente(kAmbienteLemma, kArticolo, true, kNessunAmbiente, nullptr, "", "L", "");
        EXPECT_NE(esito, EsitoApertura::NonAperto);
        Risponde(ProsegueDopoApertura(esito));
    }

    // ---- The help over a medium ----
    static forms::Form* Aiuto() { return frmFinestraHelp::HasInstance() ? &frmFinestraHelp::Instance() : nullptr; }
    void MedioMostrato(const char* codice) {
        if (frmFinestraHelp::HasInstance() && frmFinestraHelp::Instance().IsLoaded()) {
            frmFinestraHelp::Instance().Unload();
        }
        if (!FrmFinestraLemma2002::Instance().IsLoaded()) ApriArticolo(kArticolo);
        ASSERT_TRUE(FrmFinestraLemma2002::Instance().MostraMedia(codice));
        driver.AdvanceClock(300);
        ASSERT_TRUE(FrmFinestraMedia::Instance().IsLoaded());
    }
    // AIUTO on the main window's bar.
    void PremiAiuto() {
        forms::Label* aiuto = FrmPrincipale::Instance().LblPulsantiMenu(4);
        ASSERT_NE(aiuto, nullptr);
        driver.Click(*aiuto);
    }

    void Avanza(std::int64_t ms) { driver.AdvanceClock(ms); }
    // Keeps the answer of a road that gives one.
    void Risponde(Avanti avanti) { m_risposta = static_cast<bool>(avanti); }

protected:
    // The road with the host closed at pass `k` (0: never). Answers whether the loop came
    // to pass `k`; `passi` takes the passes counted up to the road's end.
    bool PercorriChiudendo(const Strada& s, Chiusura chiusura, int k, int* passi = nullptr) {
        auto contapassi = std::make_shared<Contapassi>();
        contapassi->ospite = s.ospite;
        contapassi->k = k;
        contapassi->chiusura = chiusura;
        Posta(contapassi);
        m_risposta.reset();
        s.percorri(*this);
        // A road that answers lets its caller go on exactly while its host is still there.
        if (m_risposta) {
            forms::Form* ospite = s.ospite();
            EXPECT_EQ(*m_risposta, ospite != nullptr && ospite->IsLoaded()) << "the road's answer";
        }
        if (passi) *passi = contapassi->passi;
        driver.AdvanceClock(300);
        const bool chiuso = k > 0 && contapassi->passi >= k;
        contapassi->fermo = true;
        return chiuso;
    }

private:
    std::optional<bool> m_risposta;
};

const Strada kStrade[] = {
    {"mediateca_apertura",
     [](OspitiDelMedioTest& t) {
         if (FrmMediateche::Instance().IsLoaded()) FrmMediateche::Instance().Unload();
         t.Avanza(100);
     },
     [](OspitiDelMedioTest& t) { t.ApriMediatecaComeStrada(); }, &OspitiDelMedioTest::Mediateca},
    {"mediateca_riga_con_medio", [](OspitiDelMedioTest& t) { t.SuRiga(kRigaSenzaMedio); },
     [](OspitiDelMedioTest&) { OspitiDelMedioTest::SelezionaRiga(kRigaConMedio); }, &OspitiDelMedioTest::Mediateca},
    {"mediateca_riga_senza_medio", [](OspitiDelMedioTest& t) { t.SuRiga(kRigaConMedio); },
     [](OspitiDelMedioTest&) { OspitiDelMedioTest::SelezionaRiga(kRigaSenzaMedio); }, &OspitiDelMedioTest::Mediateca},
    {"atlante_pagina_con_medio", [](OspitiDelMedioTest& t) { t.SuPagina(kPaginaSenzaMedio); },
     [](OspitiDelMedioTest& t) { t.Risponde(FrmAtlanteStandard::Instance().VaiAlCodice(kPaginaConMedio)); },
     &OspitiDelMedioTest::Atlante},
    {"atlante_pagina_senza_medio", [](OspitiDelMedioTest& t) { t.SuPagina(kPaginaConMedio); },
     [](OspitiDelMedioTest& t) { t.Risponde(FrmAtlanteStandard::Instance().VaiAlCodice(kPaginaSenzaMedio)); },
     &OspitiDelMedioTest::Atlante},
    {"articolo_col_primo_medio", [](OspitiDelMedioTest& t) { t.ArticoloChiuso(); },
     [](OspitiDelMedioTest& t) { t.ApriLArticolo(); }, &OspitiDelMedioTest::Articolo},
    {"articolo_dall_apertore", [](OspitiDelMedioTest& t) { t.ArticoloChiuso(); },
     [](OspitiDelMedioTest& t) { t.ApriArticoloComeStrada(); }, &OspitiDelMedioTest::Articolo},
    {"aiuto_sul_video", [](OspitiDelMedioTest& t) { t.MedioMostrato("40407"); },
     [](OspitiDelMedioTest& t) { t.PremiAiuto(); }, &OspitiDelMedioTest::Aiuto},
    {"aiuto_sull_animazione", [](OspitiDelMedioTest& t) { t.MedioMostrato("50501"); },
     [](OspitiDelMedioTest& t) { t.PremiAiuto(); }, &OspitiDelMedioTest::Aiuto},
    {"aiuto_sul_panorama", [](OspitiDelMedioTest& t) { t.MedioMostrato("50510"); },
     [](OspitiDelMedioTest& t) { t.PremiAiuto(); }, &OspitiDelMedioTest::Aiuto},
    {"aiuto_sull_immagine", [](OspitiDelMedioTest& t) { t.MedioMostrato("50502"); },
     [](OspitiDelMedioTest& t) { t.PremiAiuto(); }, &OspitiDelMedioTest::Aiuto},
    {"aiuto_sulla_tabella", [](OspitiDelMedioTest& t) { t.MedioMostrato("40408"); },
     [](OspitiDelMedioTest& t) { t.PremiAiuto(); }, &OspitiDelMedioTest::Aiuto},
    {"aiuto_sul_sonoro", [](OspitiDelMedioTest& t) { t.MedioMostrato("70701"); },
     [](OspitiDelMedioTest& t) { t.PremiAiuto(); }, &OspitiDelMedioTest::Aiuto},
};

class PassoPerPasso : public OspitiDelMedioTest, public ::testing::WithParamInterface<std::tuple<Strada, Chiusura>> {};

TEST_P(PassoPerPasso, TheHostClosedAtAnyPassOfItsRoadIsNeverTouchedAgain) {
    const auto& [s, chiusura] = GetParam();
    AvviaSulDisco(9);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    // The road once whole: how many passes it runs once the host is there.
    s.prepara(*this);
    ASSERT_FALSE(HasFatalFailure());
    int passi = 0;
    PercorriChiudendo(s, chiusura, 0, &passi);
    ASSERT_TRUE(Messaggi().empty()) << Messaggi().front();
    ASSERT_TRUE(s.ospite() != nullptr && s.ospite()->IsLoaded()) << "the host came";
    passi += kPassiOltre;
    for (int k = 1; k <= passi; ++k) {
        SCOPED_TRACE("the host closed at pass " + std::to_string(k));
        s.prepara(*this);
        ASSERT_FALSE(HasFatalFailure());
        if (!PercorriChiudendo(s, chiusura, k)) break;  // the loop ran fewer passes: every one was tried
        driver.AdvanceClock(100);
        EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
        forms::Form* ospite = s.ospite();
        EXPECT_FALSE(ospite != nullptr && ospite->IsLoaded()) << "the host closed stays closed";
        test::ProgrammaRisponde(driver);
        if (HasFailure()) break;
    }
    // The road runs whole again.
    s.prepara(*this);
    ASSERT_FALSE(HasFatalFailure());
    PercorriChiudendo(s, chiusura, 0);
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
    NessunFileAperto();
}

INSTANTIATE_TEST_SUITE_P(OspitiDelMedio, PassoPerPasso,
                         ::testing::Combine(::testing::ValuesIn(kStrade),
                                            ::testing::Values(Chiusura::Unload, Chiusura::Croce)),
                         test::NomeDellaStrada<Strada>);

// ---- The intro ----

// The passes of the intro's road, from its window's load to the end of the start, tried
// one a case: each closing needs a program started afresh.
constexpr int kPassiSigla = 10;
// The pass, counted from the intro's load, at which the drive lets the movie's reads go:
// the passes before it run while its reading thread waits at the drive, whatever the
// machine's speed.
constexpr int kPassoDelCancello = 3;
// Turns of 10 ms the start may take to its intro.
constexpr int kGiriAvvio = 500;

forms::Form* Sigla() { return FrmSiglaIniziale::HasInstance() ? &FrmSiglaIniziale::Instance() : nullptr; }

// Posted again at each pass from the first at which the intro is loaded: at pass
// kPassoDelCancello it lets the held drive go, and the driver waits again for the open
// under way, so that its end comes at the next pass (the driver runs a pass only for what
// the reading thread posts).
struct Cancello {
    std::shared_ptr<test::DiscoTrattenuto> disco;
    testsupport::HeadlessDriver* driver = nullptr;
    int passi = 0;
    bool aperto = false;
};

void PostaCancello(const std::shared_ptr<Cancello>& c) {
    forms::Application::Get().Post([c] {
        forms::Form* sigla = Sigla();
        if (c->passi > 0 || (sigla != nullptr && sigla->IsLoaded())) ++c->passi;
        if (c->passi == kPassoDelCancello) {
            c->disco->Lascia();
            c->driver->SetWaitsForOpens(true);
            c->aperto = true;
            return;
        }
        PostaCancello(c);
    });
}

class SiglaChiusa : public OspitiDelMedioTest, public ::testing::WithParamInterface<std::tuple<int, Chiusura>> {
protected:
    void TearDown() override {
        disco->Lascia();
        EXPECT_TRUE(player::detail::WaitForLoneThreads(test::kGuardiaAttesa)) << "a reading thread did not end";
        OspitiDelMedioTest::TearDown();
    }
    std::shared_ptr<test::DiscoTrattenuto> disco = std::make_shared<test::DiscoTrattenuto>();
};

TEST_P(SiglaChiusa, TheIntroClosedAtAnyPassOfItsStartIsNeverTouchedAgain) {
    const int k = std::get<0>(GetParam());
    const Chiusura chiusura = std::get<1>(GetParam());
    DriveD(9);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    // The movie is read through a drive held until the gate's pass.
    disco->Trattieni();
    MotoriSulDisco(disco);
    driver.SetWaitsForOpens(false);
    auto cancello = std::make_shared<Cancello>();
    cancello->disco = disco;
    cancello->driver = &driver;
    PostaCancello(cancello);
    auto contapassi = std::make_shared<Contapassi>();
    contapassi->ospite = &Sigla;
    contapassi->k = k;
    contapassi->chiusura = chiusura;
    Posta(contapassi);
    ASSERT_TRUE(Main("vek2002"));
    // The start goes on in the loop until the intro shows with its movie opened (or, closed,
    // is over).
    const auto fatto = [&] {
        forms::Form* sigla = Sigla();
        const bool mostrata = sigla != nullptr && sigla->IsLoaded() && sigla->Visible() && cancello->aperto &&
                              player::OpensUnderWay() == 0;
        return mostrata || (k > 0 && contapassi->fermo);
    };
    for (int giro = 0; giro < kGiriAvvio && !fatto(); ++giro) driver.AdvanceClock(10);
    ASSERT_TRUE(fatto()) << "the start never came to its intro";
    const int passi = contapassi->passi;
    if (k == 0) {
        // Every pass of the road has its case, and the gate's passes are among them.
        RecordProperty("passi", passi);
        EXPECT_GT(passi, kPassoDelCancello) << "the intro's movie opened before the gate";
        EXPECT_LE(passi + kPassiOltre, kPassiSigla);
        contapassi->fermo = true;
        ASSERT_TRUE(test::FinoAllaFinestraPrincipale(driver, true) || Sigla()->IsLoaded());
        return;
    }
    driver.AdvanceClock(300);
    // The closing came (its unload, or the drain of the queue its ✕ filled): it holds.
    if (contapassi->fermo) {
        EXPECT_FALSE(Sigla()->IsLoaded()) << "the intro closed stays closed";
    }
    contapassi->fermo = true;
    // The gate opens at its pass whatever came before it.
    ASSERT_TRUE(test::PompaFinche(driver, [&] { return cancello->aperto; }));
    ASSERT_TRUE(test::FinoAllaFinestraPrincipale(driver, true));
    EXPECT_TRUE(Messaggi().empty()) << Messaggi().front();
    EXPECT_EQ(forms::Application::Get().ModalDepth(), 0);
    NessunFileAperto();
    // The loop is back at the top: the intro's movie was stopped with its window, so no
    // engine of it is left, nor its reading or decoding thread, nor its open.
    EXPECT_TRUE(player::detail::WaitForLoneThreads(test::kGuardiaAttesa))
        << player::detail::LoneThreadsRunning() << " reading threads left after the intro went";
    EXPECT_EQ(player::OpensUnderWay(), 0);
}

std::string NomeDelPasso(const ::testing::TestParamInfo<std::tuple<int, Chiusura>>& info) {
    const auto& [k, chiusura] = info.param;
    return "passo_" + std::to_string(k) + (chiusura == Chiusura::Unload ? "_unload" : "_croce");
}

INSTANTIATE_TEST_SUITE_P(OspitiDelMedio, SiglaChiusa,
                         ::testing::Combine(::testing::Range(0, kPassiSigla + 1),
                                            ::testing::Values(Chiusura::Unload, Chiusura::Croce)),
                         NomeDelPasso);

// ---- A picture that cannot be read, its window closed before the failure comes ----

// A disc whose every read fails, after the test's gate.
class LettoreGuasto : public test::PassThroughReader {
public:
    LettoreGuasto(std::unique_ptr<player::detail::ByteReader> file, std::shared_ptr<test::DiscoTrattenuto> disco)
        : PassThroughReader(std::move(file)), m_disco(std::move(disco)) {}
    long Read(std::uint8_t*, std::size_t) override {
        m_disco->Attendi();
        return -1;
    }

private:
    std::shared_ptr<test::DiscoTrattenuto> m_disco;
};

struct Fallita {
    const char* nome;
    const char* codice;  // a picture, or a sound shown with its picture
    std::int16_t risposta;
};

void PrintTo(const Fallita& f, std::ostream* os) { *os << f.nome; }

class ImmagineFallita : public OspitiDelMedioTest, public ::testing::WithParamInterface<Fallita> {
protected:
    void TearDown() override {
        disco->Lascia();
        EXPECT_TRUE(player::detail::WaitForLoneThreads(test::kGuardiaAttesa)) << "a reading thread did not end";
        OspitiDelMedioTest::TearDown();
    }
    std::shared_ptr<test::DiscoTrattenuto> disco = std::make_shared<test::DiscoTrattenuto>();
};

TEST_P(ImmagineFallita, TheBoxsLoopClosesTheWindowAndItsAnswerTouchesNothingOfIt) {
    const Fallita& f = GetParam();
    MotoriSulDisco([d = disco](std::unique_ptr<player::detail::ByteReader> file) -> std::unique_ptr<player::detail::ByteReader> {
        return std::make_unique<LettoreGuasto>(std::move(file), d);
    });
    AvviaSulDisco(9);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    ApriArticolo(kArticolo);
    ASSERT_TRUE(Messaggi().empty()) << Messaggi().front();

    // The picture's line, its read held at the drive.
    disco->Trattieni();
    driver.SetWaitsForOpens(false);
    ASSERT_TRUE(FrmFinestraLemma2002::Instance().MostraMedia(f.codice));
    ASSERT_TRUE(FrmFinestraMedia::Instance().IsLoaded());
    ASSERT_TRUE(test::PompaFinche(driver, [&] { return disco->LetturaInAttesa(); })) << "the picture is read";
    // The window's ✕ before the failure comes: its unload waits in the queue.
    UnloadFormPerBacoSP4(FrmFinestraMedia::Instance());
    ASSERT_TRUE(FrmFinestraMedia::Instance().IsLoaded());
    // The box's loop runs the queue: the window goes while the box is up.
    bool chiusa_sotto_il_box = false;
    user.WhileShown([&] {
        driver.AdvanceClock(100);
        chiusa_sotto_il_box = !FrmFinestraMedia::Instance().IsLoaded();
    });
    user.Answer(f.risposta);
    disco->Lascia();
    ASSERT_TRUE(test::PompaFinche(driver, [&] { return !user.showings.empty(); })) << "the failure is reported";
    driver.AdvanceClock(300);
    ASSERT_TRUE(chiusa_sotto_il_box) << "the window closed under the box";

    // The answer read nothing again and showed nothing: one box, the window closed, no file held.
    EXPECT_EQ(user.showings.size(), 1u) << ::testing::PrintToString(Messaggi());
    EXPECT_FALSE(Caricata("FrmFinestraMedia"));
    EXPECT_EQ(player::OpensUnderWay(), 0);
    driver.SetWaitsForOpens(true);
    ProgrammaRisponde();
    NessunFileAperto();
}

INSTANTIATE_TEST_SUITE_P(OspitiDelMedio, ImmagineFallita,
                         ::testing::Values(Fallita{"immagine_riprova", "50503", kRispostaRiprova},
                                           Fallita{"immagine_ignora", "50503", kRispostaContinua},
                                           Fallita{"immagine_del_sonoro_riprova", "10107", kRispostaRiprova},
                                           Fallita{"immagine_del_sonoro_ignora", "10107", kRispostaContinua}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
