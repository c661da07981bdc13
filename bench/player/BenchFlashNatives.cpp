// The Flash natives and the readers of a script's texts, each on its worst input at 1 MB
// and at 4 MB: the time of one call, and the units of the frame's budget it spent
// ("units"). A call that stops its script says why in the label (the text cap, the memory
// bound). Aims: 4 MB costs at most five times 1 MB, and no call on 4 MB passes 250 ms.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "player/flash/SwfActionWriter.h"
#include "player/flash/SwfNativeCalls.h"
#include "player/flash/SwfScriptFakes.h"
#include "player/flash/SwfWriter.h"
#include "platform/base/Reporter.h"
#include "platform/player/flash/SwfActions.h"
#include "platform/player/flash/SwfLoader.h"
#include "platform/player/flash/SwfPlayback.h"

namespace {

using namespace vek::player;
using W = test::SwfActionWriter;
using test::PushValue;
using test::OfS;
using test::OnS;

std::string Repeat(const std::string& unit, std::size_t bytes) {
    std::string s;
    s.reserve(bytes + unit.size());
    while (s.size() < bytes) s += unit;
    s.resize(bytes - bytes % unit.size());
    return s;
}

const std::string kE = "\xC3\xA9";        // é
const std::string kUpperE = "\xC3\x89";   // É

// Each native's worst input of `bytes` in all: the text, the second text, the call.
struct Native {
    const char* name;
    std::function<std::string(std::size_t)> s, t;
    std::function<void(W&)> call;
};

const Native kNatives[] = {
    {"indexOf", [](std::size_t n) { return Repeat("a", n / 3 * 2); },
     [](std::size_t n) { return Repeat("a", n / 3 - 1) + "b"; }, OnS("indexOf", {}, true)},
    {"lastIndexOf", [](std::size_t n) { return Repeat("a", n / 3 * 2); },
     [](std::size_t n) { return "b" + Repeat("a", n / 3 - 1); }, OnS("lastIndexOf", {}, true)},
    {"split/long separator", [](std::size_t n) { return Repeat("a", n / 5 * 4); },
     [](std::size_t n) { return Repeat("a", n / 5 - 1) + "b"; }, OnS("split", {}, true)},
    {"split/a part a character", [](std::size_t n) { return Repeat("ab", n); },
     [](std::size_t) { return std::string("b"); }, OnS("split", {}, true)},
    {"substring", [](std::size_t n) { return Repeat(kE, n); }, nullptr, OnS("substring", {1e9, 1.0})},
    {"substr", [](std::size_t n) { return Repeat(kE, n); }, nullptr, OnS("substr", {-2.0})},
    {"slice", [](std::size_t n) { return Repeat(kE, n); }, nullptr, OnS("slice", {-1.0, -2.0})},
    {"charAt", [](std::size_t n) { return Repeat(kE, n); }, nullptr, OnS("charAt", {1e9})},
    {"toUpperCase", [](std::size_t n) { return Repeat(kE, n); }, nullptr, OnS("toUpperCase", {})},
    {"toLowerCase", [](std::size_t n) { return Repeat(kUpperE, n); }, nullptr, OnS("toLowerCase", {})},
    {"escape", [](std::size_t n) { return Repeat("%", n / 3); }, nullptr, OfS("escape")},
    {"unescape", [](std::size_t n) { return Repeat("%E9", n); }, nullptr, OfS("unescape")},
    {"parseInt", [](std::size_t n) { return Repeat("7", n); }, nullptr, OfS("parseInt")},
    {"parseFloat", [](std::size_t n) { return Repeat("7", n); }, nullptr, OfS("parseFloat")},
    {"concat", [](std::size_t n) { return Repeat("a", n / 2); }, [](std::size_t n) { return Repeat("b", n / 2); },
     OnS("concat", {}, true)},
    {"add", [](std::size_t n) { return Repeat("a", n / 2); }, [](std::size_t n) { return Repeat("b", n / 2); },
     [](W& w) { w.Get("s").Get("t").Op(0x47); }},
    {"length", [](std::size_t n) { return Repeat(kE, n); }, nullptr,
     [](W& w) { w.Get("s").Push({std::string("length")}).Op(0x4E); }},
};

SwfActionCode Code(const W& w) {
    auto bytes = w.Bytes();
    bytes.push_back(0);
    return {std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))};
}

void Label(benchmark::State& state, const std::vector<std::string>& reports) {
    std::string label;
    for (const auto& r : reports) label += (label.empty() ? "stopped: " : ", ") + r;
    state.SetLabel(label);
}

// A script's clip with the text s, and t when given, its frame's budget whole.
struct Stage {
    test::FakeHost host;
    SwfActionMachine machine{host, 6};
    std::shared_ptr<test::FakeClip> root = std::make_shared<test::FakeClip>(machine, "", 10);

    Stage(const std::string& s, const std::string* t) {
        host.root = root;
        root->Variables()->Set("s", SwfValue::String(s));
        if (t) root->Variables()->Set("t", SwfValue::String(*t));
        machine.SetBudget(kSwfActionBudget);
    }
};

void BM_Native(benchmark::State& state, const Native& native) {
    const auto bytes = static_cast<std::size_t>(state.range(0)) << 20;
    const std::string s = native.s(bytes), t = native.t ? native.t(bytes) : std::string();
    W w;
    native.call(w);
    w.SetTop("r");
    const auto code = Code(w);
    std::size_t units = 0;
    std::vector<std::string> reports;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Stage stage(s, native.t ? &t : nullptr);
            state.ResumeTiming();
            stage.machine.Run(code, stage.root);
            state.PauseTiming();
            units = kSwfActionBudget - stage.machine.Budget();
            reports = stage.host.reports;
        }
        state.ResumeTiming();
    }
    state.counters["units"] = static_cast<double>(units);
    Label(state, reports);
}

// A text field's htmlText set to ampersands that begin no entity.
void BM_HtmlText(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0)) << 20;
    test::SwfWriter movie(200, 100, 12, 6);
    movie.HtmlField(1, 0, {0, 0, 200, 100}, 12, 0xFF000000, "", "", false);
    movie.PlaceEx(1, 1, "campo");
    movie.ShowFrame();
    const auto file = movie.Bytes();
    vek::NullReporter reporter;
    const auto read = ReadSwf(file.data(), file.size(), reporter);
    const std::string html = Repeat("&", bytes);
    W w;
    w.Get("campo").Push({std::string("htmlText")}).Get("s").Op(0x4F);
    const auto code = Code(w);
    std::size_t units = 0;
    std::vector<std::string> log;
    for (auto _ : state) {
        state.PauseTiming();
        {
            SwfPlayback playback;
            playback.OnLog = [&](const std::string& line) { log.push_back(line); };
            playback.Load(read);
            playback.MainClip()->Variables()->Set("s", SwfValue::String(html));
            playback.MachinePtr()->SetBudget(kSwfActionBudget);
            state.ResumeTiming();
            playback.MachinePtr()->Run(code, playback.MainClip());
            state.PauseTiming();
            units = kSwfActionBudget - playback.MachinePtr()->Budget();
        }
        state.ResumeTiming();
    }
    state.counters["units"] = static_cast<double>(units);
    Label(state, log);
}

// A variables file of line ends before its names: read off the scripts, so it spends no
// units of theirs.
void BM_VariablesFile(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0)) << 20;
    const std::string file = Repeat("\n", bytes - 16) + "nome=valore%21";
    for (auto _ : state) benchmark::DoNotOptimize(SwfParseVariables(file));
    state.counters["units"] = 0;
}

// A frame that changes the case of a text at the cap until its time is over, on the
// steady clock: the whole frame, which should end within half a second of its time.
void BM_FrameOfCaseChanges(benchmark::State& state) {
    W w;
    w.Mark("giro");
    OnS("toUpperCase", {})(w);
    w.SetTop("r").Jump("giro");
    const auto code = Code(w);
    for (auto _ : state) {
        state.PauseTiming();
        {
            Stage stage(Repeat(kE, kSwfMaxText), nullptr);
            state.ResumeTiming();
            stage.machine.Run(code, stage.root);
            state.PauseTiming();
            Label(state, stage.host.reports);
        }
        state.ResumeTiming();
    }
}

const bool kRegistered = [] {
    for (const auto& native : kNatives) {
        benchmark::RegisterBenchmark((std::string("BM_Native/") + native.name).c_str(),
                                     [&native](benchmark::State& state) { BM_Native(state, native); })
            ->Arg(1)
            ->Arg(4)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    return true;
}();

BENCHMARK(BM_HtmlText)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_VariablesFile)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FrameOfCaseChanges)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
