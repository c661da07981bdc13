// What the text view's tests share: a shown form on the headless screen holding one view
// set up as the windows set it up (button strip, the disc's colours, AutoRefresh on), the
// failure protocol's scripted user, and the screen point of a character of the text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessDriver.h"
#include "ProgramFixture.h"
#include "articles/VekTextCtrl.h"
#include "common/ColoriCD.h"
#include "platform/forms/Forms.h"

namespace vek::vista_prova {

inline constexpr int kLarghezzaPx = 300;
inline constexpr int kAltezzaPx = 200;

// The scroll bars' arrows: four columns of 10 x 10 cells (up, down, left, right from the
// right), four state rows, each arrow a triangle in a colour of its own.
std::shared_ptr<forms::PictureBox> StrisciaPulsanti(forms::Form& form);
TipoColoriCD ColoriDisco();

class VistaProva : public test::ProgramFixture {
protected:
    VistaProva();

    // Where character `pos` of the text shows on the screen (its middle).
    gfx::Point Punto(int pos) const;
    // Position of the first character of `parola` in the text (ASCII before it).
    int Posizione(const std::string& parola) const;

    testsupport::HeadlessDriver driver{gfx::Size{400, 300}};
    std::shared_ptr<forms::Form> form;
    std::shared_ptr<VekTextCtrl> vista;
    std::shared_ptr<forms::PictureBox> strip;
    std::vector<std::pair<std::int32_t, std::string>> link;  // ClickSuLink
    int click = 0;
    std::vector<std::string> parole;  // DoppioClick
    std::vector<std::string> ordine;  // every event, in order
};

}  // namespace vek::vista_prova
