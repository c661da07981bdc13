// The chronology window on a chronology of 30,000 events: opened from the environment opener
// to its first paint (the database opened, the events counted, the first screen of rows read
// and the window drawn), and one page of the list scrolled with the Page Down key, read and
// drawn.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <filesystem>
#include <memory>
#include <string>

#include "SessioneCampione.h"
#include "Schema.h"
#include "Tables.h"
#include "lists/ListaZEL2001.h"
#include "platform/forms/Constants.h"
#include "support/ProgramFixture.h"
#include "timeline/FrmFinestraCronologia.h"

namespace {

using namespace vek;
namespace fs = std::filesystem;

constexpr int kEventi = 30000;

// The program on a private copy of the sample edition whose chronology holds 30,000 events,
// started up to its main window.
struct Sessione {
    Sessione() {
        copia = test::PreparaCopiaCampione(programma.env, utente);
        const fs::path cronologia = copia.root / "Mdb" / "0_Cronol.mdb";
        fs::remove(cronologia);
        sample::DatabaseContent db;
        db.schema = &sample::ChronologyDatabaseSchema();
        auto& eventi = db.Table("Cronologia");
        for (int i = 1; i <= kEventi; ++i) {
            eventi.rows.push_back({{"Contatore", jet::Value::Long(i)},
                                   {"Anno", jet::Value::Long(-3000 + i / 6)},
                                   {"Testo_Evento", jet::Value::Text("Evento numero " + std::to_string(i) +
                                                                     ": una cronaca della città.\r\nSeconda riga.")}});
        }
        db.Table("Tabtematica");
        sample::WriteDatabase(db, cronologia);
        test::AvviaFinoAllaPrincipale(utente, driver);
    }
    ~Sessione() {
        test::ScaricaFinestre();
        test::RipristinaProgramma();
    }
    test::TestProgram programma;
    testsupport::HeadlessDriver driver;
    test::UtenteCheIgnora utente;
    sample::SampleCopy copia;
};

Sessione& S() {
    static Sessione s;
    return s;
}

void Apri() {
    if (AMBIENTE_ApriAmbiente(27, "", false, -99, nullptr, "", "", "") != EsitoApertura::Aperto) {
        std::fprintf(stderr, "the chronology did not open\n");
        std::abort();
    }
    S().driver.Pump();
    S().driver.App().PaintNow();
}

void BM_CronologiaFinoAlPrimoDisegno(benchmark::State& state) {
    Sessione& s = S();
    for (auto _ : state) {
        Apri();
        state.PauseTiming();
        if (FrmFinestraCronologia::Instance().ListaZEL()->vNumrecordTotali() < kEventi - 1)
            state.SkipWithError("the chronology did not open");
        FrmFinestraCronologia::Instance().Unload();
        s.driver.Pump();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CronologiaFinoAlPrimoDisegno)->Unit(benchmark::kMillisecond);

void BM_CronologiaPaginaGiu(benchmark::State& state) {
    Sessione& s = S();
    Apri();
    lists::ListaZEL2001& lista = *FrmFinestraCronologia::Instance().ListaZEL();
    lista.SetFocus();
    for (auto _ : state) {
        if (lista.vItemCorrente() > kEventi - 100) {
            state.PauseTiming();
            if (!lista.SetvItemCorrente(1)) state.SkipWithError("the list stopped");
            s.driver.Pump();
            state.ResumeTiming();
        }
        s.driver.KeyDown(forms::vbKeyPageDown);
        s.driver.Pump();
        s.driver.App().PaintNow();
    }
    FrmFinestraCronologia::Instance().Unload();
    s.driver.Pump();
}
BENCHMARK(BM_CronologiaPaginaGiu)->Unit(benchmark::kMillisecond);

}  // namespace
