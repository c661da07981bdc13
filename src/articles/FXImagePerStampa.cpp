// The picture control of the copy-and-print window.
#include "articles/FXImagePerStampa.h"

#include "platform/forms/Printer.h"

namespace vek {

FXImagePerStampa::FXImagePerStampa() : forms::Control("FXImage") { SetVisible(false); }

void FXImagePerStampa::SetPrinterHDC(forms::Printer& printer) {
    printer.PaintPicture(m_picture, m_left, m_top, static_cast<double>(m_width), static_cast<double>(m_height));
}

}  // namespace vek
