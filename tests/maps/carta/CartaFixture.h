// A form holding interactive picture controls, with pictures made for the test in its
// private folder, and a record of the events the control raises.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessDriver.h"
#include "common/ErrorReporter.h"
#include "maps/CacheImmaginiCarta.h"
#include "maps/CartaInterattivaZEL2.h"
#include "platform/forms/Forms.h"
#include "support/ProgramFixture.h"

namespace vek::test {

inline constexpr int kTpp = 15;

class CartaFixture : public ProgramFixture {
protected:
    void SetUp() override {
        maps::CacheImmaginiCarta::Globale().Svuota();
        form = std::make_shared<forms::Form>("ModuloCarta");
        form->SetName("ModuloCarta");
        form->Move(0, 0, 800 * kTpp, 600 * kTpp);
        form->SetBackColor(gfx::Rgb(200, 200, 200));
        form->Show();
        driver.Pump();
    }
    void TearDown() override { maps::CacheImmaginiCarta::Globale().Svuota(); }

    // A BMP of w x h pixels in the test's folder: `fondo` with a 1-pixel grid of `linee`
    // every 10 pixels, so that every part of it can be told apart on the screen.
    std::string Immagine(const std::string& nome, int w, int h, gfx::Color fondo,
                         gfx::Color linee = gfx::Rgb(0, 0, 0)) {
        gfx::Bitmap b(w, h, fondo);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x % 10 == 0 || y % 10 == 0) b.SetPixel(x, y, linee);
        const std::string p = (env.Root() / nome).string();
        gfx::SaveBmp(b, p);
        return p;
    }
    std::string ImmaginePiena(const std::string& nome, const gfx::Bitmap& b) {
        const std::string p = (env.Root() / nome).string();
        gfx::SaveBmp(b, p);
        return p;
    }

    // A control of w x h pixels at pixel (20, 20) of the form, with every event recorded.
    std::shared_ptr<CartaInterattivaZEL2> Carta(int w, int h, const std::string& file = {}) {
        auto c = std::make_shared<CartaInterattivaZEL2>();
        c->SetName("CartaInterattivaZEL");
        form->AddChild(c);
        c->Move(20 * kTpp, 20 * kTpp, w * kTpp, h * kTpp);
        Registra(*c);
        if (!file.empty()) c->ApriImmagineNonTrasparente(file, true, true);
        driver.Pump();
        return c;
    }

    void Registra(CartaInterattivaZEL2& c) {
        c.MouseDownSuCarta = [this](std::int16_t, std::int16_t, float, float, std::int32_t& t) {
            eventi.push_back("MouseDownSuCarta");
            t = tipo_area_host;
        };
        c.MouseMoveSuCarta = [this](std::int16_t, std::int16_t, float, float, std::int32_t& t) {
            eventi.push_back("MouseMoveSuCarta");
            t = tipo_area_host;
        };
        c.MouseUpSuCarta = [this](std::int16_t, std::int16_t, float, float, std::int32_t&) {
            eventi.push_back("MouseUpSuCarta");
        };
        c.MouseUpDopoScrollCarta = [this](std::int16_t, std::int16_t, float, float) {
            eventi.push_back("MouseUpDopoScrollCarta");
        };
        c.Click = [this] { eventi.push_back("Click"); };
        c.DblClick = [this] { eventi.push_back("DblClick"); };
        c.ScrollSuCarta = [this](std::int32_t& l, std::int32_t& t) {
            eventi.push_back("ScrollSuCarta " + std::to_string(l) + " " + std::to_string(t));
            l = 12345;  // not read back
        };
        c.ClickSuAreaSensibile = [this](std::int32_t ci, std::int32_t ca, const std::string& d, std::int16_t lt,
                                        const std::string& t) {
            eventi.push_back("ClickSuAreaSensibile " + std::to_string(ci) + " " + std::to_string(ca) + " " + d + " " +
                             std::to_string(lt) + " " + t);
        };
    }

    // The platform's mouse calls on the visible picture, in twips of the picture.
    static void Giu(CartaInterattivaZEL2& c, double x, double y, int b = forms::vbLeftButton) {
        auto tieni = c.PicPanning().shared_from_this();  // as the platform's dispatch does
        c.PicPanning().MouseDown(b, 0, x, y);
    }
    static void Muovi(CartaInterattivaZEL2& c, double x, double y, int b = forms::vbLeftButton) {
        auto tieni = c.PicPanning().shared_from_this();  // as the platform's dispatch does
        c.PicPanning().MouseMove(b, 0, x, y);
    }
    static void Su(CartaInterattivaZEL2& c, double x, double y, int b = forms::vbLeftButton) {
        auto tieni = c.PicPanning().shared_from_this();  // as the platform's dispatch does
        c.PicPanning().MouseUp(b, 0, x, y);
    }

    testsupport::HeadlessDriver driver;
    std::shared_ptr<forms::Form> form;
    std::vector<std::string> eventi;
    std::int32_t tipo_area_host = 0;
};

}  // namespace vek::test
