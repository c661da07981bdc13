// Small services the window manager's files share: the screen in twips, pixel
// conversion, forms by name and the window manager's own plain messages.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/Form.h"

namespace vek::finestre {

double Tpp();
// The screen's size in twips.
std::int32_t LarghezzaSchermo();
std::int32_t AltezzaSchermo();
// `n` pixels in whole twips.
std::int32_t Px(double n);
// The menu bar's height in whole pixels.
std::int32_t BarraMenuPx();

// A loaded form by name (the default instance the program's code refers to); VbError 91
// when none is loaded.
forms::Form& FormPerNome(const std::string& name);

// A plain message box with the program's title.
void Messaggio(const std::string& testo);
// "Tipo Finestra n non ancora gestito".
void MessaggioNonGestito(std::int32_t tipo);

}  // namespace vek::finestre
