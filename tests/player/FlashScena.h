// A movie played without a window for the engine's tests: read from the writer's bytes,
// ticked by hand, drawn at 200 x 100 pixels, its variables read as scripts read them, and
// what it says to its host (log lines, traces, FSCommands) kept in order.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Reporter.h"
#include "platform/gfx/Gfx.h"
#include "platform/player/SwfPlayback.h"
#include "platform/player/SwfRenderer.h"
#include "player/SwfActionWriter.h"

namespace vek::player::test {

// Action bytes with their end action, as a frame or a clip event holds them.
inline std::vector<std::uint8_t> Ended(const SwfActionWriter& w) {
    auto bytes = w.Bytes();
    bytes.push_back(0);
    return bytes;
}

struct Scena {
    explicit Scena(const std::vector<std::uint8_t>& bytes) {
        NullReporter reporter;
        movie = ReadSwf(bytes.data(), bytes.size(), reporter);
        playback.OnLog = [this](const std::string& line) {
            log.push_back(line);
            static const std::string kTrace = "trace: ";
            if (const auto at = line.find(kTrace); at != std::string::npos) traces.push_back(line.substr(at + kTrace.size()));
        };
        playback.OnFSCommand = [this](const std::string& c, const std::string& a) { commands.emplace_back(c, a); };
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
    // How many pixels of the rectangle [x0, x1) x [y0, y1) have the colour `rgb`.
    int Count(int x0, int y0, int x1, int y1, std::uint32_t rgb) {
        const gfx::Bitmap bmp = Frame();
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += (bmp.Row(y)[x] & 0xFFFFFF) == (rgb & 0xFFFFFF);
        }
        return n;
    }
    std::string Var(const std::string& name) { return playback.VariableText(name); }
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
