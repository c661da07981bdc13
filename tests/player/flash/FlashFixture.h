// A Flash engine on the headless screen: a form of 400x300 pixels holding the engine
// at (0, 0), movies written to a private folder, pixels read from the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "player/OpenWait.h"
#include "TempDir.h"
#include "platform/forms/Form.h"
#include "platform/player/FlashPlayer.h"

namespace vek::player::test {

struct FlashFixture : ::testing::Test {
    testsupport::HeadlessDriver driver{{640, 480}};
    vek::test::TempDir dir;
    std::shared_ptr<forms::Form> form = std::make_shared<forms::Form>("FrmFilmato");
    std::shared_ptr<FlashPlayer> flash = MakeFlashPlayer();
    std::vector<int> ready_states;

    void SetUp() override {
        form->Load();
        form->SetBounds({0, 0, 400, 300});
        flash->SetName("flash");
        form->AddChild(flash);
        flash->SetBounds({0, 0, 400, 300});
        flash->OnReadyStateChange = [this](int state) { ready_states.push_back(state); };
        form->Show();
        driver.Pump();
    }

    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const auto path = dir.Path() / name;
        vek::test::WriteText(path, std::string(bytes.begin(), bytes.end()));
        return path.string();
    }
    // Loads the movie, waits for the load's end, and lets its ready state come.
    void Load(const std::vector<std::uint8_t>& bytes) { LoadFile(Write("movie.swf", bytes)); }
    void LoadFile(const std::string& path) {
        LoadMovie(driver, *flash, path);
        driver.Pump();
    }
    gfx::Color At(int x, int y) {
        driver.Pump();
        return driver.PixelAt(x, y) & 0xFFFFFF;
    }
};

// 0xAARRGGBB as the screen's colour value.
constexpr gfx::Color Screen(std::uint32_t argb) {
    return gfx::Rgb((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

}  // namespace vek::player::test
