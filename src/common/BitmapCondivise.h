// The shared bitmaps of the installation ("0_dialog_back.bmp", "0_attendere.bmp"), found by
// bare name through the file locator. A missing file is told to the user in the plain system
// box ("Non trovato file <path>") and gives no picture.
#pragma once

#include <string_view>

#include "platform/forms/Control.h"

namespace vek {

forms::Picture CaricaBitmapCondivisa(std::string_view nome_file);

}  // namespace vek
