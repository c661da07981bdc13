// The program's read-only table view, as the media control drives it. This version
// holds no grid yet: ApriFile answers False (the table could not be loaded) without a
// message, and Spread is null; the other members keep what they are given.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/PictureBox.h"
#include "platform/forms/UserControl.h"

namespace vek {

class SpreadZEL2001 : public forms::UserControl {
public:
    SpreadZEL2001();

    // The background colour (an RGB value, red in the low byte).
    void SetBackColor(std::int32_t colore);
    // The disc colour for the scroll bars.
    void SetColoreCD(std::int32_t colore) { m_colore_cd = colore; }
    std::int32_t ColoreCD() const { return m_colore_cd; }
    // The icon strip of the scroll bars' arrows (null until one is set).
    const std::shared_ptr<forms::PictureBox>& PictureBoxContenentePulsanti() const { return m_pulsanti; }
    void SetPictureBoxContenentePulsanti(std::shared_ptr<forms::PictureBox> strip) { m_pulsanti = std::move(strip); }

    // Loads a table file; False: no table can be loaded here.
    bool ApriFile(std::string& nome_file);
    // Lays the view out again for its current size.
    void AggiornaResize() {}
    // The grid (none here).
    forms::Control* Spread() const { return nullptr; }

    using forms::Control::Move;
    void Move(std::int32_t& left, std::int32_t& top, std::int32_t& width, std::int32_t& height);

private:
    std::int32_t m_colore_cd = 0;
    std::shared_ptr<forms::PictureBox> m_pulsanti;
};

}  // namespace vek
