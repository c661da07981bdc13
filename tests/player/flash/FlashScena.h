// A movie played without a window for the engine's tests: read from the writer's bytes,
// ticked by hand, drawn at 200 x 100 pixels, its variables read as scripts read them, and
// what it says to its host (log lines, traces, FSCommands) kept in order; its scripts
// timed on the test clock unless the test gives another (ScriptClocks.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Reporter.h"
#include "platform/gfx/Gfx.h"
#include "platform/player/flash/SwfPlayback.h"
#include "platform/player/flash/SwfRenderer.h"
#include "player/flash/ScriptClocks.h"
#include "player/flash/SwfActionWriter.h"

namespace vek::player::test {

constexpr std::uint32_t kBack = 0xFFF0F0F0;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;
constexpr std::uint32_t Rgb(std::uint32_t argb) { return argb & 0xFFFFFF; }

// Action bytes with their end action, as a frame or a clip event holds them.
inline std::vector<std::uint8_t> Ended(const SwfActionWriter& w) {
    auto bytes = w.Bytes();
    bytes.push_back(0);
    return bytes;
}

inline SwfActionWriter operator+(SwfActionWriter a, const SwfActionWriter& b) { return std::move(a.Append(b)); }

// Adds `mark` and a space to the main timeline's `variable`.
inline SwfActionWriter AppendTo(const std::string& variable, const std::string& mark) {
    return SwfActionWriter().Push({"/:" + variable}).Get("/:" + variable).Push({mark + " "}).Op(0x47).Op(0x1D);
}

// The lines of a text a script said line by line, each ended by "\n" (the player logs
// each trace line once, so a script keeps lines that repeat in a variable).
inline std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
        lines.push_back(text.substr(from, end - from));
    }
    return lines;
}

// target.method(args...), its result dropped.
inline SwfActionWriter CallOn(const std::string& target, const std::string& method, const std::vector<PushValue>& args) {
    SwfActionWriter w;
    for (auto it = args.rbegin(); it != args.rend(); ++it) w.Push({*it});
    w.Push({static_cast<int>(args.size())}).Get(target).Push({method}).Op(0x52).Op(0x17);
    return w;
}

// target.member = function () { body }
inline SwfActionWriter Handler(const std::string& target, const std::string& member, const SwfActionWriter& body) {
    return SwfActionWriter().Get(target).Push({member}).DefineFunction("", {}, body).Op(0x4F);
}

// A movie played from its bytes, its scripts timed on `script_clock` (ms).
struct Scena {
    explicit Scena(const std::vector<std::uint8_t>& bytes, std::function<double()> script_clock = TestClock()) {
        NullReporter reporter;
        movie = ReadSwf(bytes.data(), bytes.size(), reporter);
        playback.OnLog = [this](const std::string& line) {
            log.push_back(line);
            static const std::string kTrace = "trace: ";
            if (const auto at = line.find(kTrace); at != std::string::npos) traces.push_back(line.substr(at + kTrace.size()));
        };
        playback.OnFSCommand = [this](const std::string& c, const std::string& a) { commands.emplace_back(c, a); };
        playback.SetScriptClock(std::move(script_clock));
        playback.Load(movie);
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) playback.Advance();
    }
    gfx::Bitmap Frame() {
        gfx::Bitmap bmp(200, 100);
        SwfRenderer(movie).Draw(bmp, playback.MainClip().get());
        return bmp;
    }
    std::uint32_t Pixel(int x, int y) { return Frame().Row(y)[x] & 0xFFFFFF; }
    // How many pixels of the rectangle [x0, x1) x [y0, y1) `take` answers true for.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(std::uint32_t)>& take) {
        const gfx::Bitmap bmp = Frame();
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += take(bmp.Row(y)[x] & 0xFFFFFF);
        }
        return n;
    }
    static bool Dark(std::uint32_t rgb) { return ((rgb >> 16) & 0xFF) < 0x80 && ((rgb >> 8) & 0xFF) < 0x80 && (rgb & 0xFF) < 0x80; }
    std::string Var(const std::string& name) { return playback.VariableText(name); }
    // A variable's value as trace prints it (undefined by its name in every version):
    // for lines a movie would trace more than once, which the log says once.
    std::string Printed(const std::string& name) { return playback.Variable(name).IsUndefined() ? "undefined" : Var(name); }
    void Pointer(int x, int y) { playback.PointerMove(x * 20.0, y * 20.0); }
    void Click(int x, int y) {
        Pointer(x, y);
        playback.PointerDown();
        playback.PointerUp();
    }

    std::shared_ptr<const SwfMovie> movie;
    SwfPlayback playback;
    std::vector<std::string> log, traces;
    std::vector<std::pair<std::string, std::string>> commands;
};

}  // namespace vek::player::test
