// The program's read-only table view (no grid yet).
#include "mediawindows/SpreadZEL2001.h"

namespace vek {

SpreadZEL2001::SpreadZEL2001() : forms::UserControl("SpreadZEL2001") { SetCanGetFocus(false); }

void SpreadZEL2001::SetBackColor(std::int32_t colore) { forms::Control::SetBackColor(static_cast<gfx::Color>(colore)); }

bool SpreadZEL2001::ApriFile(std::string& nome_file) {
    (void)nome_file;
    return false;
}

void SpreadZEL2001::Move(std::int32_t& left, std::int32_t& top, std::int32_t& width, std::int32_t& height) {
    forms::Control::Move(left, top, width, height);
}

}  // namespace vek
