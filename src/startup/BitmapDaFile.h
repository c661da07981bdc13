// Pictures named by bare file names (skin strips, backgrounds, formula pictures), found
// through the file locator and loaded into a picture object or straight into a control.
// A missing file is told in the plain system box ("Non trovato file <path>") and leaves
// no picture; an unreadable one goes through the failure protocol under the operation's
// name. A picture read ahead for the file (GraficaAnticipata.h) is taken without a read.
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/Control.h"

namespace vek {

namespace forms {
class Image;
class PictureBox;
}  // namespace forms

// The picture of `nome_file`, or no picture (after the message) when the file is missing.
forms::Picture RitornaBitmapDaFile(std::string_view nome_file);
// The control's picture becomes that of `nome_file`, or is cleared when there is none.
void ApriBitmap(forms::PictureBox& picture_box, std::string_view nome_file);
void ApriImage(forms::Image& image, std::string_view nome_file);

// A picture file as a Windows bitmap file that a rich text can embed: a path ending in
// "BMP" (any letter case) is answered as it stands; a missing file gives ""; any other
// picture is written to the program folder's "\ZLemmi\tmp.bmp" (replacing the previous
// conversion) and that path is answered.
std::string DaJpgABmp(const std::string& percorso);

}  // namespace vek
