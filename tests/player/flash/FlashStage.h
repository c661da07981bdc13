// A movie played without a window, from a file (so that it has a folder beside it):
// ticked by hand, its levels drawn at the stage's own size, its variables read as text,
// and its log kept. Its frames' scripts are timed on the test clock unless the test gives
// another (ScriptClocks.h).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "player/flash/FlashScript.h"
#include "player/flash/ScriptClocks.h"
#include "platform/player/flash/SwfPlayback.h"
#include "platform/player/flash/SwfRenderer.h"

namespace vek::player::test {

struct FlashStage {
    // What the movie loads is read through `open` (null: the files themselves); its
    // scripts are timed on `script_clock` (ms).
    FlashStage(const std::filesystem::path& file, int width, int height, detail::ReaderOpener open = nullptr,
               std::function<double()> script_clock = TestClock())
        : width(width), height(height) {
        NullReporter reporter;
        movie = ReadSwfFile(file.string(), reporter);
        playback.OnLog = [this](const std::string& line) { log.push_back(line); };
        playback.SetOpener(std::move(open));
        playback.SetScriptClock(std::move(script_clock));
        playback.Load(movie, "file://" + file.string());
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) playback.Advance();
    }
    // Waits until every file the movie asked to load is read, then ticks once: what they
    // held arrives in that tick.
    void Arrive() {
        playback.AwaitLoads();
        Tick();
    }
    std::uint32_t Pixel(int x, int y) {
        gfx::Bitmap bmp(width, height);
        SwfRenderer(movie).Draw(bmp, playback.Levels());
        return bmp.Row(y)[x] & 0xFFFFFF;
    }
    std::string Var(const std::string& name) { return playback.VariableText(name); }
    // Runs a script on the main timeline now.
    void Run(const SwfActionWriter& script) {
        playback.MachinePtr()->Run({std::make_shared<const std::vector<std::uint8_t>>(Block(script))}, playback.MainClip());
    }
    std::size_t LogLinesWith(const std::string& text) const {
        std::size_t n = 0;
        for (const auto& line : log) n += line.find(text) != std::string::npos;
        return n;
    }

    int width, height;
    std::shared_ptr<const SwfMovie> movie;
    SwfPlayback playback;
    std::vector<std::string> log;
};

}  // namespace vek::player::test
