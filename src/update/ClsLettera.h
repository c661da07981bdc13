// One letter of the hidden credits: its text and colour, the place of its centre, a
// velocity and an acceleration on each axis, the rectangle that bounds the centre, and its
// size as an index into a table of nine font sizes. Animate steps size, velocities and
// centre and keeps the centre inside its bounds; Show draws the letter centred on its
// place. Bouncing, the choice of surface and the background are the owner's business.
//
// Units are the target's scale units (the credits window works in twips). All arithmetic
// is 32-bit and checked: an overflow is a failure of the operation, reported through the
// failure protocol under its name.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vek::forms {
class Canvas;
}

namespace vek {

// The surface a letter draws on: the few drawing members of a picture box it uses.
class BersaglioLettera {
public:
    virtual ~BersaglioLettera() = default;
    virtual void SetFontSize(float points) = 0;
    virtual float TextHeight(const std::string& testo) = 0;
    virtual float TextWidth(const std::string& testo) = 0;
    virtual void SetCurrentX(float x) = 0;
    virtual void SetCurrentY(float y) = 0;
    virtual void SetForeColor(std::int32_t colore) = 0;
    // Draws the text with its top-left corner at the current place.
    virtual void Print(const std::string& testo) = 0;
};

// A drawing target over a picture box, form or other canvas; it keeps the canvas alive.
std::shared_ptr<BersaglioLettera> BersaglioSuCanvas(std::shared_ptr<forms::Canvas> canvas);

class ClsLettera {
public:
    static constexpr std::int32_t kMaxIndiceFontSize = 8;

    ClsLettera();

    void SetIndiceLettera(std::int32_t v) { m_indice_lettera = v; }
    // The target to draw on (none at creation); it may change between any two calls.
    void SetOggettoSuCuiDisegnare(std::shared_ptr<BersaglioLettera> bersaglio) {
        m_bersaglio = std::move(bersaglio);
    }
    const std::shared_ptr<BersaglioLettera>& OggettoSuCuiDisegnare() const { return m_bersaglio; }

    const std::string& Lettera() const { return m_lettera; }
    void SetLettera(std::string v) { m_lettera = std::move(v); }
    std::int32_t PosXCenter() const { return m_pos_x_center; }
    void SetPosXCenter(std::int32_t v) { m_pos_x_center = v; }
    std::int32_t PosX() const { return m_pos_x; }
    std::int32_t PosY() const { return m_pos_y; }
    std::int32_t PosYCenter() const { return m_pos_y_center; }
    void SetPosYCenter(std::int32_t v) { m_pos_y_center = v; }
    std::int32_t IncrementoFontSize() const { return m_incremento_font_size; }
    void SetIncrementoFontSize(std::int32_t v) { m_incremento_font_size = v; }
    std::int32_t IndiceFontSize() const { return m_indice_font_size; }
    // Outside 0 to 8 the system box "errato parametro IndiceFontSize <value>" shows and the
    // index keeps its value.
    void SetIndiceFontSize(std::int32_t v);
    std::int32_t MaxIndiceFontSize() const { return kMaxIndiceFontSize; }
    void SetForeColor(double v) { m_fore_color = v; }
    double ForeColor() const { return m_fore_color; }
    std::int32_t IncrementoVelocitaY() const { return m_incremento_velocita_y; }
    void SetIncrementoVelocitaY(std::int32_t v) { m_incremento_velocita_y = v; }
    std::int32_t IncrementoVelocitaX() const { return m_incremento_velocita_x; }
    void SetIncrementoVelocitaX(std::int32_t v) { m_incremento_velocita_x = v; }
    std::int32_t VelocitaX() const { return m_velocita_x; }
    void SetVelocitaX(std::int32_t v) { m_velocita_x = v; }
    std::int32_t VelocitaY() const { return m_velocita_y; }
    void SetVelocitaY(std::int32_t v) { m_velocita_y = v; }
    std::int32_t MinPosX() const { return m_min_pos_x; }
    void SetMinPosX(std::int32_t v) { m_min_pos_x = v; }
    std::int32_t MinPosY() const { return m_min_pos_y; }
    void SetMinPosY(std::int32_t v) { m_min_pos_y = v; }
    std::int32_t MaxPosX() const { return m_max_pos_x; }
    void SetMaxPosX(std::int32_t v) { m_max_pos_x = v; }
    std::int32_t MaxPosY() const { return m_max_pos_y; }
    void SetMaxPosY(std::int32_t v) { m_max_pos_y = v; }

    // One tick: size, acceleration, horizontal and vertical move; then Show when `disegna`.
    void Animate(const bool& disegna);
    // Draws the letter centred on its place in the table's size; nothing without a target.
    void Show();

    // The font size of a table index (16 + 32 x index).
    std::int32_t FontSizeDaIndice(std::int32_t indice) const { return m_font_size.at(indice); }

    // Raised from Animate when the centre was clamped to a bound of its axis.
    std::function<void()> RaggiuntoLimiteX;
    std::function<void()> RaggiuntoLimiteY;

private:
    void Muovi(std::int32_t& centro, std::int32_t velocita, std::int32_t min, std::int32_t max,
               const std::function<void()>& limite);

    std::string m_lettera;
    std::array<std::int32_t, 9> m_font_size{};
    std::int32_t m_pos_x = 0;
    std::int32_t m_pos_y = 0;
    std::int32_t m_pos_x_center = 0;
    std::int32_t m_pos_y_center = 0;
    std::int32_t m_indice_font_size = 0;
    std::int32_t m_incremento_font_size = 1;
    std::int32_t m_velocita_y = 0;
    std::int32_t m_velocita_x = 0;
    std::int32_t m_incremento_velocita_y = 0;
    std::int32_t m_incremento_velocita_x = 0;
    std::int32_t m_min_pos_x = 0;
    std::int32_t m_max_pos_x = 0;
    std::int32_t m_min_pos_y = 0;
    std::int32_t m_max_pos_y = 0;
    double m_fore_color = 0;
    std::int32_t m_mezza_altezza = 0;
    std::int32_t m_mezza_larghezza = 0;
    std::shared_ptr<BersaglioLettera> m_bersaglio;
    std::int32_t m_indice_lettera = 0;
};

}  // namespace vek
