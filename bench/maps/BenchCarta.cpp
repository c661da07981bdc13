// The interactive picture control on a 2400 x 1800 map: one drag step at 150 % up to the
// presented screen, beside gfx's StretchBlt of that viewport; a hover over 300 areas of
// 200 vertices, beside Contains on the same regions built beforehand; and the bytes the
// control holds at 300 %.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../NoisePicture.h"
#include "HeadlessDriver.h"
#include "TempDir.h"
#include "maps/AreeCarta.h"
#include "maps/CacheImmaginiCarta.h"
#include "maps/CartaInterattivaZEL2.h"
#include "platform/forms/Forms.h"

namespace {

using namespace vek;

constexpr int kTpp = 15;
constexpr int kW = 2400, kH = 1800;
constexpr int kViewW = 1000, kViewH = 700;

const std::string& Mappa() {
    static test::TempDir dir;
    static const std::string percorso = [] {
        const std::string p = (dir.Path() / "mappa.bmp").string();
        gfx::SaveBmp(bench::Noise(kW, kH), p);
        return p;
    }();
    return percorso;
}

struct Scena {
    testsupport::HeadlessDriver driver{{1024, 768}};
    std::shared_ptr<forms::Form> form;
    std::shared_ptr<CartaInterattivaZEL2> carta;

    explicit Scena(float zoom) {
        form = std::make_shared<forms::Form>("FrmBancoCarta");
        form->Move(0, 0, 1024 * kTpp, 768 * kTpp);
        form->Show();
        carta = std::make_shared<CartaInterattivaZEL2>();
        form->AddChild(carta);
        carta->Move(0, 0, kViewW * kTpp, kViewH * kTpp);
        carta->ApriImmagineNonTrasparente(Mappa(), true, true);
        carta->SetZoomLevelPercentuale(zoom);
        driver.Pump();
    }
};

// One drag step of four pixels, back and forth, each to the presented screen.
void BM_PassoTrascinamento150(benchmark::State& state) {
    Scena s(150);
    CartaInterattivaZEL2& c = *s.carta;
    c.PicPanning().MouseDown(forms::vbLeftButton, 0, 30000, 20000);
    // The picture follows the pointer's offset from where it was taken: 4 px left of the
    // grip, then 4 px right of it, so each step moves it (the map starts at its left edge).
    int verso = -1;
    double x = 30000;
    int fermi = 0;
    for (auto _ : state) {
        const std::int32_t prima = c.PosPanningLeft();
        x = 30000 + verso * 4 * kTpp;
        verso = -verso;
        c.PicPanning().MouseMove(forms::vbLeftButton, 0, x, 20000);
        s.driver.Pump();
        if (c.PosPanningLeft() == prima) ++fermi;
    }
    if (fermi > 0) state.SkipWithError("a drag step left the map where it was");
    c.PicPanning().MouseUp(forms::vbLeftButton, 0, x, 20000);
}
BENCHMARK(BM_PassoTrascinamento150)->Unit(benchmark::kMillisecond);

// The floor: the whole picture stretched to 150 % under the viewport's clip.
void BM_StretchBltViewport150(benchmark::State& state) {
    gfx::Bitmap schermo(1024, 768);
    const gfx::Bitmap immagine = bench::Noise(kW, kH);
    gfx::Dc dc(schermo);
    dc.SetClip({0, 0, kViewW, kViewH});
    int verso = 1, left = -1000;
    for (auto _ : state) {
        left += verso * 4;
        verso = -verso;
        dc.StretchBlt(gfx::Rect::FromXYWH(left, -700, kW * 3 / 2, kH * 3 / 2), immagine, immagine.Bounds());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StretchBltViewport150)->Unit(benchmark::kMillisecond);

// What the platform spends on the same step with nothing to paint: an empty box of the
// viewport's size moved by a pixel, filled by its form, composed and presented.
void BM_RidisegnoVuoto(benchmark::State& state) {
    testsupport::HeadlessDriver driver{{1024, 768}};
    auto form = std::make_shared<forms::Form>("FrmBancoVuoto");
    form->Move(0, 0, 1024 * kTpp, 768 * kTpp);
    form->Show();
    auto box = form->Add<forms::PictureBox>("PicVuota");
    box->SetBorderStyle(0);
    box->Move(0, 0, kViewW * kTpp, kViewH * kTpp);
    auto dentro = box->Add<forms::PictureBox>("PicDentro");
    dentro->SetBorderStyle(0);
    dentro->Move(-100 * kTpp, -100 * kTpp, 3600 * kTpp, 2700 * kTpp);
    driver.Pump();
    int verso = 1;
    for (auto _ : state) {
        dentro->SetLeft(dentro->Left() + verso * 4 * kTpp);
        verso = -verso;
        driver.Pump();
    }
}
BENCHMARK(BM_RidisegnoVuoto)->Unit(benchmark::kMillisecond);

// 300 areas tiling the map, 20 x 15 cells of 120 pixels, each a 200-vertex outline.
std::vector<std::vector<gfx::Point>> Contorni() {
    std::vector<std::vector<gfx::Point>> out;
    for (int r = 0; r < 15; ++r) {
        for (int c = 0; c < 20; ++c) {
            std::vector<gfx::Point> pts;
            const double cx = c * 120 + 60, cy = r * 120 + 60;
            for (int k = 0; k < 200; ++k) {
                const double a = 2 * M_PI * k / 200;
                const double raggio = 55 + 6 * std::sin(7 * a);  // a wavy coast
                pts.push_back({static_cast<int>(cx + raggio * std::cos(a)), static_cast<int>(cy + raggio * std::sin(a))});
            }
            out.push_back(std::move(pts));
        }
    }
    return out;
}

std::vector<gfx::Point> Punti() {
    std::mt19937 caso(2002);
    std::vector<gfx::Point> out;
    for (int i = 0; i < 1024; ++i) out.push_back({static_cast<int>(caso() % kW), static_cast<int>(caso() % kH)});
    return out;
}

void BM_HoverTrecentoAree(benchmark::State& state) {
    maps::ListaAree lista;
    lista.Init();
    int n = 0;
    for (const auto& pts : Contorni()) {
        std::string testo;
        for (const gfx::Point& p : pts) testo += std::to_string(p.x) + "," + std::to_string(p.y) + ",";
        testo.pop_back();
        lista.AggiungiPoligonale(1, ++n, testo, "area", 1, "0");
    }
    const std::vector<gfx::Point> punti = Punti();
    std::size_t i = 0, trovate = 0;
    for (auto _ : state) {
        trovate += lista.Trova(punti[i++ & 1023]) != 0;
        benchmark::DoNotOptimize(trovate);
    }
    state.counters["aree"] = 300;
}
BENCHMARK(BM_HoverTrecentoAree)->Unit(benchmark::kMicrosecond);

// Beside it: Contains on the 300 regions built beforehand, in order, first hit.
void BM_ContainsRegioniCostruite(benchmark::State& state) {
    std::vector<gfx::Region> regioni;
    for (const auto& pts : Contorni()) regioni.push_back(gfx::Region::FromPolygon(pts));
    const std::vector<gfx::Point> punti = Punti();
    std::size_t i = 0, trovate = 0;
    for (auto _ : state) {
        const gfx::Point p = punti[i++ & 1023];
        for (const gfx::Region& r : regioni) {
            if (r.Contains(p)) {
                ++trovate;
                break;
            }
        }
        benchmark::DoNotOptimize(trovate);
    }
}
BENCHMARK(BM_ContainsRegioniCostruite)->Unit(benchmark::kMicrosecond);

// The bytes of the control's bitmaps at 300 % (the decoded-picture cache apart).
void BM_ByteA300(benchmark::State& state) {
    Scena s(300);
    for (auto _ : state) {
        s.carta->Scroll(-20000, -20000);
        s.driver.Pump();
    }
    state.counters["MB_controllo"] = static_cast<double>(s.carta->ByteBitmap()) / (1024.0 * 1024.0);
    state.counters["MB_cache"] = static_cast<double>(maps::CacheImmaginiCarta::Globale().Byte()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ByteA300)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
