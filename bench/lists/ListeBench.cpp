// The list controls at work: a virtual list of 100,000 rows scrolled page by page, the
// full repaint of a list, and a tree of 10,000 items opened and closed.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "ListeProva.h"
#include "platform/forms/Application.h"

namespace vek::lists {
namespace {

using testsupport::HeadlessDriver;

int Tpp() { return forms::Application::Get().TwipsPerPixel(); }

struct BancoLista {
    HeadlessDriver driver{gfx::Size{640, 600}};
    std::shared_ptr<forms::Form> form = prova::NuovaForm(640, 600);
    std::shared_ptr<ListaZEL2001> lista = form->Add<ListaZEL2001>("ListaZEL");
    std::int32_t totali = 100000;

    explicit BancoLista(int righe) {
        lista->Move(0, 0, 400 * Tpp(), righe * 17 * Tpp());
        prova::Prepara(*lista, *form, prova::ColoriDisco());
        lista->vRichiestaItem = [this](std::int32_t primo, std::int32_t numero, std::int32_t premuto) {
            for (std::int32_t i = 1; i <= numero && primo + i - 1 <= totali; ++i) {
                const std::int32_t r = primo + i - 1;
                lista->ModificaDatoItem(i, r == premuto ? 2 : 0, "Lemma numero " + std::to_string(r), 1 + r % 4, "9",
                                        r, "");
            }
        };
        lista->SetVirtualMode(true);
        lista->SetvNumrecordTotali(totali);
        if (!lista->SetvItemCorrente(1)) throw std::logic_error("the list stopped");
        lista->SetAutoRefresh(true);
        lista->Refresh();
    }
};

// One Page Down: the window moves, the owner fills the rows, the list repaints.
void BM_ListaVirtualePaginaGiu(benchmark::State& state) {
    BancoLista b(30);
    for (auto _ : state) {
        if (b.lista->vItemCorrente() >= b.totali && !b.lista->SetvItemCorrente(1)) state.SkipWithError("the list stopped");
        if (!b.lista->PremutoTastoCursore(forms::vbKeyPageDown, 0)) state.SkipWithError("the list stopped");
    }
    state.counters["righe"] = 30;
}
BENCHMARK(BM_ListaVirtualePaginaGiu)->Unit(benchmark::kMicrosecond);

// The whole 100,000 rows, page by page.
void BM_ListaVirtualeTutteLePagine(benchmark::State& state) {
    BancoLista b(30);
    for (auto _ : state) {
        if (!b.lista->SetvItemCorrente(1)) state.SkipWithError("the list stopped");
        while (b.lista->vItemCorrente() < b.totali && b.lista->PremutoTastoCursore(forms::vbKeyPageDown, 0)) {
        }
    }
}
BENCHMARK(BM_ListaVirtualeTutteLePagine)->Unit(benchmark::kMillisecond)->Iterations(2);

// A full repaint of a list of 30 rows on screen.
void BM_ListaRepaintCompleto(benchmark::State& state) {
    BancoLista b(30);
    for (auto _ : state) b.lista->Refresh();
}
BENCHMARK(BM_ListaRepaintCompleto)->Unit(benchmark::kMicrosecond);

struct BancoAlbero {
    HeadlessDriver driver{gfx::Size{640, 600}};
    std::shared_ptr<forms::Form> form = prova::NuovaForm(640, 600);
    std::shared_ptr<TlistZEL2001> tlist = form->Add<TlistZEL2001>("TlistZEL");

    BancoAlbero() {
        tlist->Move(0, 0, 400 * Tpp(), 30 * 17 * Tpp());
        prova::Prepara(*tlist, *form, prova::ColoriDisco());
        tlist->SetAutoRefresh(false);
        for (int nodo = 1; nodo <= 1000; ++nodo) {
            tlist->AggiungiDatoItem(1, 1, true, 0, "Capitolo " + std::to_string(nodo), 0, "", nodo, "");
            for (int f = 1; f <= 9; ++f) {
                tlist->AggiungiDatoItem(2, 0, true, 0, "Paragrafo " + std::to_string(f), 1, "", 0, "");
            }
        }
        tlist->SetAutoRefresh(true);
        if (!tlist->SelezionaItemDaIndiceEScatenaEventoSelezione(1)) throw std::logic_error("the list stopped");
    }
};

// Left closes the current node and Right opens it again: each rebuilds the 10,000-item
// outline and repaints.
void BM_AlberoChiudiApri(benchmark::State& state) {
    BancoAlbero b;
    int shift = 0;
    for (auto _ : state) {
        int sinistra = forms::vbKeyLeft;
        if (!b.tlist->PremutoTastoCursore(sinistra, shift)) state.SkipWithError("the list stopped");
        int destra = forms::vbKeyRight;
        if (!b.tlist->PremutoTastoCursore(destra, shift)) state.SkipWithError("the list stopped");
    }
    state.counters["item"] = b.tlist->NumItem();
}
BENCHMARK(BM_AlberoChiudiApri)->Unit(benchmark::kMicrosecond);

// Every node closed, then every node opened, through the owner's node state and Refresh.
void BM_AlberoTuttoChiusoTuttoAperto(benchmark::State& state) {
    BancoAlbero b;
    for (auto _ : state) {
        for (std::int32_t i = 1; i <= b.tlist->NumItem(); i += 10) b.tlist->SetStatoSottolivello(i, 2);
        b.tlist->Refresh();
        for (std::int32_t i = 1; i <= b.tlist->NumItem(); i += 10) b.tlist->SetStatoSottolivello(i, 1);
        b.tlist->Refresh();
    }
}
BENCHMARK(BM_AlberoTuttoChiusoTuttoAperto)->Unit(benchmark::kMicrosecond);

void BM_AlberoRepaintCompleto(benchmark::State& state) {
    BancoAlbero b;
    for (auto _ : state) b.tlist->Refresh();
}
BENCHMARK(BM_AlberoRepaintCompleto)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vek::lists
