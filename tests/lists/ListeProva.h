// What the list tests share: icon strips drawn in code (each cell of the row-icon strip
// carries one colour that names its column and state row), a disc colour scheme and a
// form holding the controls on the headless screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "HeadlessDriver.h"
#include "common/ColoriCD.h"
#include "lists/ListaZEL2001.h"
#include "lists/TlistZEL2001.h"
#include "platform/forms/Forms.h"

namespace vek::lists::prova {

inline constexpr int kCella = 17;
inline constexpr int kColonne = 20;

// The colour of the mark in the middle of strip cell (colonna from 1, riga = state 0-5).
gfx::Color ColoreIcona(int colonna, int riga);
// 20 columns x 6 state rows of 17 x 17 cells; a symbol in each cell, columns 18, 19 and
// 20 a closed node, an open node and a leaf.
std::shared_ptr<forms::PictureBox> StrisciaIcone(forms::Form& form, const TipoColoriCD& colori);
// The scroll bar's arrows: two columns of 10 x 10 cells, four state rows.
std::shared_ptr<forms::PictureBox> StrisciaFrecce(forms::Form& form);

// A disc's colours as the program keeps them.
TipoColoriCD ColoriDisco();

// The standard set-up of the window layer, in the disc's colours.
void Prepara(ListaZEL2001& lista, forms::Form& form, const TipoColoriCD& colori);
void Prepara(TlistZEL2001& tlist, forms::Form& form, const TipoColoriCD& colori);

// A shown form of the given size in pixels, at the top left of the screen.
std::shared_ptr<forms::Form> NuovaForm(int larghezza_px, int altezza_px);

// The screen pixel at the middle of row `riga` (from 1) of a control, `x_px` from its left.
gfx::Point PuntoRiga(const forms::Control& c, std::int32_t altezza_riga_twips, int riga, int x_px);

}  // namespace vek::lists::prova
