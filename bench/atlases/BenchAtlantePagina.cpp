// The object atlas window of the sample edition: a page change (the tree's choice, the
// page's text, its toolbar and its first medium) up to the screen presented, alternating
// two music pages; beside it, in the same run, the floor: the same two texts loaded into
// the text pane alone and presented.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../tests/e2e/FinestraPrincipaleE2e.h"
#include "../UtenteSilenzioso.h"
#include "EdizioneCampione.h"
#include "HeadlessDriver.h"
#include "ProgramFixture.h"
#include "articles/VekTextCtrl.h"
#include "common/MessagePresenter.h"
#include "atlases/FrmAtlanteStandard.h"
#include "lists/TlistZEL2001.h"
#include "shell/FrmPrincipale.h"
#include "startup/AvvioProgramma.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace {

using namespace vek;

using bench::UtenteSilenzioso;

struct Programma {
    test::TestProgram programma;
    UtenteSilenzioso utente;
    testsupport::HeadlessDriver driver;
    sample::SampleCopy copia;

    Programma() {
        copia = testsupport::CopiaEdizioneCampione(programma.env);
        if (!Main("vek2002 /nosigla") || !test::FinoAllaFinestraPrincipale(driver, true)) {
            std::fprintf(stderr, "the program did not start\n");
            std::abort();
        }
        SetMessagePresenter(&utente);
        // The music atlas's window, as its background window opens it.
        forms::Form* proprietaria = &FrmPrincipale::Instance();
        if (!ApriFinestra(FrmAtlanteStandard::Instance(), kFinestraAtlanteStandard, -1, proprietaria, nullptr,
                          kFinestraAtlanteMusica, true, -1, -1, -1, -1) ||
            !FrmAtlanteStandard::Instance().SetCodiceAtlanteAttuale("2")) {
            std::fprintf(stderr, "the music atlas did not open\n");
            std::abort();
        }
        driver.AdvanceClock(200);
    }
};

Programma& P() {
    static Programma p;
    return p;
}

std::int32_t PaginaCorrente() {
    lists::TlistZEL2001& t = *FrmAtlanteStandard::Instance().TlistZEL();
    return static_cast<std::int32_t>(t.ItemDataNumerico(t.ItemCorrente()));
}

// Pages 2 (three texts, a medium) and 5 (two texts, a medium), one change per iteration.
void BM_CambioPagina(benchmark::State& state) {
    Programma& p = P();
    FrmAtlanteStandard& a = FrmAtlanteStandard::Instance();
    bool pari = false;
    for (auto _ : state) {
        if (!a.VaiAlCodice(pari ? 2 : 5)) {
            state.SkipWithError("the atlas went");
            return;
        }
        p.driver.Pump();
        pari = !pari;
    }
    if (PaginaCorrente() != (pari ? 5 : 2) || !a.VekText()->Visible()) state.SkipWithError("the pages were not shown");
}
BENCHMARK(BM_CambioPagina)->Unit(benchmark::kMillisecond);

// The floor: the two pages' first texts into the pane, presented.
void BM_SoloTestoDellaPagina(benchmark::State& state) {
    Programma& p = P();
    FrmAtlanteStandard& a = FrmAtlanteStandard::Instance();
    bool pari = false;
    for (auto _ : state) {
        if (!a.MostraTestoDiPagina("L", pari ? "301701000000000" : "301705000000000")) {
            state.SkipWithError("the atlas closed");
            break;
        }
        p.driver.Pump();
        pari = !pari;
    }
    if (!a.VekText()->Visible()) state.SkipWithError("the texts were not shown");
}
BENCHMARK(BM_SoloTestoDellaPagina)->Unit(benchmark::kMillisecond);

}  // namespace
