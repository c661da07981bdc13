// A headless screen with one plain form, and a seek bar on it set up as a player sets it
// up: a strip of 10 x 10 pixel cells (Play in column 9, Pause in column 10), Max 100 and
// Value 1, then the player's width (4575 twips) and height (240 twips). Failure reports
// are answered with nothing, so any report ends the test program: a test also checks that
// none was shown.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "media/BarraAvanzamentoZEL2.h"
#include "platform/forms/Forms.h"
#include "support/ProgramFixture.h"

namespace vek::media::test {

class ModuloBarra : public forms::Form {
public:
    ModuloBarra() : forms::Form("ModuloBarra") { SetName("ModuloBarra"); }
};

// The colour of cell (column, row) of the test strip: one plain colour per cell.
inline gfx::Color ColoreCella(int column, int row) { return gfx::Rgb(10 + column * 20, 20 + row * 50, 220 - column * 10); }

inline std::shared_ptr<forms::PictureBox> Striscia(int columns = 10, int rows = 4, int cell = 10) {
    gfx::Bitmap bmp(columns * cell, rows * cell);
    gfx::Dc dc(bmp);
    for (int c = 1; c <= columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            dc.FillRect(gfx::Rect::FromXYWH((c - 1) * cell, r * cell, cell, cell), ColoreCella(c, r));
        }
    }
    auto box = std::make_shared<forms::PictureBox>();
    box->SetVisible(false);
    box->SetAutoSize(true);
    box->SetPicture(forms::MakePicture(std::move(bmp)));
    return box;
}

class BarraTest : public vek::test::ProgramFixture {
protected:
    static constexpr int kTpp = 15;
    static constexpr int kLarghezzaPlayer = 4575;  // the video player's bar

    void SetUp() override {
        form = std::make_shared<ModuloBarra>();
        form->Move(0, 0, 640 * kTpp, 480 * kTpp);
        form->SetBackColor(gfx::Rgb(200, 200, 200));
        form->Show();
        driver.Pump();
    }
    void TearDown() override { EXPECT_TRUE(user.showings.empty()) << "a failure was reported"; }

    // A fresh bar on the form, its top-left corner at pixel (x, y).
    std::shared_ptr<BarraAvanzamentoZEL2> Nuova(int x = 20, int y = 40) {
        auto b = std::make_shared<BarraAvanzamentoZEL2>();
        b->SetName("BarraAvanzamentoZEL");
        form->AddChild(b);
        b->Move(x * kTpp, y * kTpp);
        return b;
    }
    // A bar set up as a player sets it up, `larghezza` twips wide.
    std::shared_ptr<BarraAvanzamentoZEL2> Barra(int larghezza = kLarghezzaPlayer, int x = 20, int y = 40) {
        auto b = Nuova(x, y);
        b->InizializzaIconePulsanti(strip, 10, 10, 9, 10);
        b->SetMax(100);
        b->SetValue(1);
        b->Refresh();
        b->Move(x * kTpp, y * kTpp, larghezza, 240);
        b->UserScroll = [this](std::int32_t v) { eventi.push_back("UserScroll " + std::to_string(v)); };
        b->UserScrollTerminato = [this](std::int32_t v) {
            eventi.push_back("UserScrollTerminato " + std::to_string(v));
        };
        b->PremutoPlay = [this] { eventi.push_back("PremutoPlay"); };
        b->PremutoPause = [this] { eventi.push_back("PremutoPause"); };
        driver.Pump();
        return b;
    }
    // The screen pixel of a point of the bar given in twips of the bar.
    static gfx::Point Punto(const forms::Control& barra, int x_twips, int y_twips) {
        const gfx::Point o = barra.ScreenOrigin();
        return {o.x + x_twips / kTpp, o.y + y_twips / kTpp};
    }
    std::string Eventi() const {
        std::string s;
        for (const std::string& e : eventi) s += (s.empty() ? "" : ", ") + e;
        return s;
    }

    testsupport::HeadlessDriver driver;
    std::shared_ptr<ModuloBarra> form;
    std::shared_ptr<forms::PictureBox> strip = Striscia();
    std::vector<std::string> eventi;
};

}  // namespace vek::media::test
