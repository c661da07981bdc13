// The forms layer's hot paths: redrawing a full screen of forms with persistent images,
// and firing many timer events on the virtual clock.
#include <benchmark/benchmark.h>

#include "HeadlessDriver.h"

namespace {

using namespace vek;

// A 1024x768 screen holding 20 overlapping forms, each with an AutoRedraw picture box.
void BM_FullRedraw20Forms(benchmark::State& state) {
    testsupport::HeadlessDriver driver({1024, 768});
    std::vector<std::shared_ptr<forms::Form>> forms_on_screen;
    for (int i = 0; i < 20; ++i) {
        auto form = std::make_shared<forms::Form>("FrmBanco" + std::to_string(i));
        form->Load();
        form->SetBounds(gfx::Rect::FromXYWH((i % 5) * 180, (i / 5) * 160, 320, 240));
        auto pic = form->Add<forms::PictureBox>("pic");
        pic->SetBorderStyle(0);
        pic->SetBounds({8, 8, 312, 232});
        pic->SetScaleMode(forms::vbPixels);
        pic->SetAutoRedraw(true);
        pic->Line(0, 0, 303, 223, gfx::Rgb(i * 12, 80, 200 - i * 8), forms::LineKind::FilledBox);
        pic->Line(0, 0, 303, 223, gfx::Rgb(255, 255, 255));
        form->Show();
        forms_on_screen.push_back(form);
    }
    driver.Pump();
    for (auto _ : state) {
        for (auto& form : forms_on_screen) form->Invalidate();
        driver.App().InvalidateScreen({0, 0, 1024, 768});
        driver.App().PaintNow();
    }
    state.counters["forms"] = 20;
}
BENCHMARK(BM_FullRedraw20Forms)->Unit(benchmark::kMillisecond);

// 10,000 timer events: ten timers of 1 ms over a virtual second.
void BM_TenThousandTimerEvents(benchmark::State& state) {
    testsupport::HeadlessDriver driver({64, 48});
    auto form = std::make_shared<forms::Form>("FrmTimer");
    form->Load();
    long fired = 0;
    std::vector<std::shared_ptr<forms::Timer>> timers;
    for (int i = 0; i < 10; ++i) {
        auto timer = form->Add<forms::Timer>("tmr" + std::to_string(i));
        timer->Tick = [&] { ++fired; };
        timer->SetInterval(1);
        timers.push_back(timer);
    }
    for (auto _ : state) {
        driver.AdvanceClock(1000);
    }
    state.counters["events_per_iteration"] = static_cast<double>(fired) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TenThousandTimerEvents)->Unit(benchmark::kMillisecond);

}  // namespace
