// The picture control of the hidden copy-and-print window: it holds the picture to print
// and the rectangle it goes to, and draws it on the printer's current page when it is
// handed the printer (as the old control drew when given the printer's device context).
// Rectangle values are twips of the printable area, the printer's own scale. It is never
// shown.
#pragma once

#include <cstdint>

#include "platform/forms/Control.h"

namespace vek {
namespace forms {
class Printer;
}

class FXImagePerStampa : public forms::Control {
public:
    FXImagePerStampa();

    const forms::Picture& Picture() const { return m_picture; }
    void SetPicture(forms::Picture picture) { m_picture = std::move(picture); }

    void SetPrinterLeft(std::int32_t twips) { m_left = twips; }
    void SetPrinterTop(std::int32_t twips) { m_top = twips; }
    void SetPrinterWidth(std::int32_t twips) { m_width = twips; }
    void SetPrinterHeight(std::int32_t twips) { m_height = twips; }
    // Where the last picture was drawn (or is to be drawn).
    std::int32_t PrinterLeft() const { return m_left; }
    std::int32_t PrinterTop() const { return m_top; }
    std::int32_t PrinterWidth() const { return m_width; }
    std::int32_t PrinterHeight() const { return m_height; }

    // Draws the picture into the rectangle on the printer's current page. No picture
    // raises VbError 481; the printer's own errors come through.
    void SetPrinterHDC(forms::Printer& printer);

    bool IsWindowed() const override { return false; }
    bool ReceivesMouse() const override { return false; }

private:
    forms::Picture m_picture;
    std::int32_t m_left = 0;
    std::int32_t m_top = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};

}  // namespace vek
