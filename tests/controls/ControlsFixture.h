// A headless screen with one plain form at the top-left corner, for the drawn controls'
// tests: controls are put on the form and driven with scripted pointer events and the
// virtual clock. Failure reports are answered by a scripted presenter (continue).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "HeadlessDriver.h"
#include "common/MessagePresenter.h"
#include "platform/forms/Forms.h"
#include "support/ProgramFixture.h"

namespace vek::controls::test {

class ModuloProva : public forms::Form {
public:
    ModuloProva() : forms::Form("ModuloProva") { SetName("ModuloProva"); }
};

class ControlsTest : public vek::test::ProgramFixture {
protected:
    void SetUp() override {
        form = std::make_shared<ModuloProva>();
        form->Move(0, 0, 640 * 15, 480 * 15);
        form->SetBackColor(gfx::Rgb(200, 200, 200));
        form->Show();
        driver.Pump();
    }
    // Puts `control` on the form with its top-left corner at pixel (x, y).
    template <class T>
    std::shared_ptr<T> Place(std::shared_ptr<T> control, const char* name, int x, int y) {
        control->SetName(name);
        form->AddChild(control);
        control->Move(x * 15, y * 15);
        return control;
    }
    static gfx::Point Centre(const forms::Control& c) { return testsupport::HeadlessDriver::CenterOf(c); }
    void Settle() { driver.Pump(); }

    testsupport::HeadlessDriver driver;
    std::shared_ptr<ModuloProva> form;
};

// A strip of `columns` x `rows` cells, each cell one plain colour told by CellColour.
inline gfx::Color CellColour(int column, int row) { return gfx::Rgb(10 + column * 40, 20 + row * 50, 200 - column * 10); }
inline std::shared_ptr<forms::PictureBox> MakeStrip(int columns, int rows, int cell_w, int cell_h) {
    gfx::Bitmap bmp(columns * cell_w, rows * cell_h);
    gfx::Dc dc(bmp);
    for (int c = 1; c <= columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            dc.FillRect(gfx::Rect::FromXYWH((c - 1) * cell_w, r * cell_h, cell_w, cell_h), CellColour(c, r));
        }
    }
    auto box = std::make_shared<forms::PictureBox>();
    box->SetVisible(false);
    box->SetAutoSize(true);
    box->SetPicture(forms::MakePicture(std::move(bmp)));
    return box;
}

}  // namespace vek::controls::test
