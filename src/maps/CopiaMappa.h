// Copy and print of what a picture control shows: the picture itself, never the viewport
// around it with its margins.
#pragma once

#include <string_view>

#include "articles/ModCopiaeStampa.h"

namespace vek {

class CartaInterattivaZEL2;

// What copy and print of a picture control take (a picture by value, so it is the picture
// of the moment of the click): the map of an atlas as the screen shows it, whole, at its
// zoom (ImmagineVisibile); for the media view, the copy takes the full-size picture and the
// print the picture at its zoom.
OggettoMultimediale MappaVisibile(const CartaInterattivaZEL2& carta);
OggettoMultimediale ImmagineIntera(const CartaInterattivaZEL2& carta);

// An atlas's copy and print of its map: the map as shown, to the clipboard, or printed as
// a picture after the question, without a caption and an empty title. Failures are
// reported under `routine`.
void CopiaMappa(const CartaInterattivaZEL2& carta, std::string_view routine);
Avanti StampaMappa(const CartaInterattivaZEL2& carta, std::string_view routine);

}  // namespace vek
