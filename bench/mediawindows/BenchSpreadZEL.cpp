// The table view on a 100,000-cell workbook (10,000 rows by 10 columns, texts and
// numbers): ApriFile to the first paint of the screen, against the grid layer's own read
// of the same file (the floor), apart and side by side in each iteration, and one
// full-screen step of the vertical scroll bar with its repaint.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "grid/BiffWriter.h"
#include "mediawindows/SpreadZEL2001.h"
#include "platform/base/Reporter.h"
#include "platform/forms/Forms.h"
#include "platform/grid/Workbook.h"
#include "support/HeadlessDriver.h"

namespace vek {
namespace {

namespace fs = std::filesystem;
namespace w = grid::testing;

const std::string& File100k() {
    static const std::string path = [] {
        const fs::path dir = fs::temp_directory_path() / ("vek-tabella-bench-" + std::to_string(getpid()));
        fs::create_directories(dir);
        std::atexit([] {
            fs::remove_all(fs::temp_directory_path() / ("vek-tabella-bench-" + std::to_string(getpid())));
        });
        w::Book book;
        std::vector<w::Rec> records;
        for (int row = 0; row < 10000; ++row) {
            for (int col = 0; col < 10; ++col) {
                if (col % 2 == 0) {
                    records.push_back(
                        w::Label(row, col, u"voce " + std::u16string(1, static_cast<char16_t>(u'a' + row % 26))));
                } else {
                    records.push_back(w::Number(row, col, 15, row * 1.5 + col));
                }
            }
        }
        book.sheets.push_back(w::Sheet(std::move(records)));
        const w::Bytes bytes = w::Compound(w::Stream(book));
        const fs::path file = dir / "tabella.ZEL";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }();
    return path;
}

// The screen and a full-screen table view, as the media control places it.
struct Banco {
    testsupport::HeadlessDriver driver{{1024, 768}};
    std::shared_ptr<forms::Form> form = std::make_shared<forms::Form>("FrmBancoTabella");
    std::shared_ptr<SpreadZEL2001> spread = std::make_shared<SpreadZEL2001>();
    Banco() {
        form->Move(0, 0, 1024 * 15, 768 * 15);
        form->Show();
        spread->SetName("SpreadZEL");
        form->AddChild(spread);
        gfx::Bitmap icone(40, 40, gfx::Rgb(200, 200, 200));
        auto strip = std::make_shared<forms::PictureBox>();
        strip->SetVisible(false);
        strip->SetAutoSize(true);
        strip->SetPicture(forms::MakePicture(std::move(icone)));
        spread->SetPictureBoxContenentePulsanti(strip);
        std::int32_t l = 0, t = 0, wd = 1024 * 15, h = 768 * 15;
        spread->Move(l, t, wd, h);
        driver.Pump();
    }
    void Mostra() {
        std::string nome = File100k();
        spread->SetVisible(false);
        // The table is read off the UI thread; the pump waits for its end.
        spread->ApriFile(nome, [this](bool) {
            spread->SetVisible(true);
            spread->AggiornaResize();
            spread->Spread()->Refresh();
        });
        driver.Pump();
    }
};

Banco& IlBanco() {
    static Banco banco;
    return banco;
}

// The floor: the grid layer reading the file.
void BM_LetturaGriglia(benchmark::State& state) {
    const std::string& file = File100k();
    for (auto _ : state) {
        NullReporter reporter;
        auto book = grid::ReadWorkbookFile(file, reporter);
        benchmark::DoNotOptimize(book.sheet.cells.size());
    }
}
BENCHMARK(BM_LetturaGriglia)->Unit(benchmark::kMillisecond);

void BM_ApriFilePrimaPittura(benchmark::State& state) {
    Banco& banco = IlBanco();
    for (auto _ : state) banco.Mostra();
    state.counters["righe"] = banco.spread->Griglia().MaxRows();
}
BENCHMARK(BM_ApriFilePrimaPittura)->Unit(benchmark::kMillisecond);

// The same two, timed apart in each iteration: a read, then an open to the first paint.
// The host's speed drifts from one stretch of time to the next; side by side, both meet
// the same drift, and their ratio holds still.
void BM_ApriFileSuLetturaInOgniGiro(benchmark::State& state) {
    using Orologio = std::chrono::steady_clock;
    Banco& banco = IlBanco();
    const std::string& file = File100k();
    Orologio::duration lettura{}, apertura{};
    for (auto _ : state) {
        const auto t0 = Orologio::now();
        {
            NullReporter reporter;
            auto book = grid::ReadWorkbookFile(file, reporter);
            benchmark::DoNotOptimize(book.sheet.cells.size());
        }
        const auto t1 = Orologio::now();
        banco.Mostra();
        apertura += Orologio::now() - t1;
        lettura += t1 - t0;
    }
    const auto ms = [](Orologio::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    const double giri = static_cast<double>(state.iterations());
    state.counters["lettura_ms"] = ms(lettura) / giri;
    state.counters["apertura_ms"] = ms(apertura) / giri;
    state.counters["rapporto"] = ms(lettura) > 0 ? ms(apertura) / ms(lettura) : 0.0;
}
BENCHMARK(BM_ApriFileSuLetturaInOgniGiro)->Unit(benchmark::kMillisecond);

// The parts: the load alone, and the paint alone.
void BM_SoloApriFile(benchmark::State& state) {
    Banco& banco = IlBanco();
    for (auto _ : state) {
        std::string nome = File100k();
        banco.spread->ApriFile(nome, nullptr);
        banco.driver.Pump();
    }
}
BENCHMARK(BM_SoloApriFile)->Unit(benchmark::kMillisecond);

void BM_SoloPittura(benchmark::State& state) {
    Banco& banco = IlBanco();
    banco.Mostra();
    for (auto _ : state) {
        banco.spread->Griglia().Invalidate();
        banco.driver.Pump();
    }
}
BENCHMARK(BM_SoloPittura)->Unit(benchmark::kMillisecond);

// One page down the table and its repaint, as a press on the vertical bar's track does.
void BM_PassoScorrimento(benchmark::State& state) {
    Banco& banco = IlBanco();
    banco.Mostra();
    auto& barra = banco.spread->ScrollbarZelV();
    std::int32_t valore = 0;
    for (auto _ : state) {
        valore += barra.LargeChange();
        if (valore > barra.Max()) valore = 0;
        barra.SetValue(valore);
        barra.UserScroll(valore);
        banco.driver.Pump();
    }
    state.counters["max"] = barra.Max();
}
BENCHMARK(BM_PassoScorrimento)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vek
