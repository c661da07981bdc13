// One animated letter of the hidden credits.
#include "update/ClsLettera.h"

#include <cmath>

#include "common/FailureProtocol.h"
#include "common/MessagePresenter.h"
#include "platform/base/VbError.h"
#include "platform/base/VbFunctions.h"
#include "platform/forms/Canvas.h"

namespace vek {
namespace {

// Advances one letter tick by tick and draws it around its centre. Animate steps the size index,
// adds the accelerations to the velocities, moves the centre along each axis through Muovi and,
// when asked, ends in Show, which measures the text before placing and printing it. Both work on
// the letter's own fields, so a value set between two calls counts from the next one. The sums go
// through checked helpers that throw an overflow error instead of wrapping. Drawing passes through
// the BersaglioLettera interface, which an adapter here connects to a canvas.
std::int32_t Somma(std::int32_t a, std::int32_t b) {
    std::int32_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) throw VbError(vberr::kOverflow, "ClsLettera", "Overflow");
    return r;
}

std::int32_t Differenza(std::int32_t a, std::int32_t b) {
    std::int32_t r = 0;
    if (__builtin_sub_overflow(a, b, &r)) throw VbError(vberr::kOverflow, "ClsLettera", "Overflow");
    return r;
}

// Subtracting from zero keeps the negation checked: -2147483648 has no positive counterpart in 32
// bits and throws.
std::int32_t Opposto(std::int32_t a) { return Differenza(0, a); }

class BersaglioCanvas : public BersaglioLettera {
public:
    explicit BersaglioCanvas(std::shared_ptr<forms::Canvas> canvas) : m_canvas(std::move(canvas)) {}
    void SetFontSize(float points) override { m_canvas->SetFontSize(points); }
    float TextHeight(const std::string& testo) override { return static_cast<float>(m_canvas->TextHeight(testo)); }
    float TextWidth(const std::string& testo) override { return static_cast<float>(m_canvas->TextWidth(testo)); }
    void SetCurrentX(float x) override { m_canvas->SetCurrentX(x); }
    void SetCurrentY(float y) override { m_canvas->SetCurrentY(y); }
    void SetForeColor(std::int32_t colore) override { m_canvas->SetForeColor(static_cast<gfx::Color>(colore)); }
    void Print(const std::string& testo) override { m_canvas->Print(testo); }

private:
    std::shared_ptr<forms::Canvas> m_canvas;
};

}  // namespace

std::shared_ptr<BersaglioLettera> BersaglioSuCanvas(std::shared_ptr<forms::Canvas> canvas) {
    return std::make_shared<BersaglioCanvas>(std::move(canvas));
}

ClsLettera::ClsLettera() {
    RunSteps("Class_Initialize", {
        [&] {
            // Runs from 16 at index 0 to 272 at index 8; the inclusive bound fills the nine
            // entries exactly.
            for (std::int16_t i = 0; i <= kMaxIndiceFontSize; ++i) m_font_size[i] = static_cast<std::int16_t>(i * 32 + 16);
        },
        [&] {
            m_indice_font_size = 0;
            m_incremento_font_size = 1;
        },
    });
}

void ClsLettera::SetIndiceFontSize(std::int32_t v) {
    // Show indexes the table without a bounds check, so a bad value must be refused before it is
    // stored.
    if (v < 0 || v > kMaxIndiceFontSize) {
        Presenter().MsgBox("errato parametro IndiceFontSize " + std::to_string(v), vbOKOnly, "");
        return;
    }
    m_indice_font_size = v;
}

void ClsLettera::Muovi(std::int32_t& centro, std::int32_t velocita, std::int32_t min, std::int32_t max,
                       const std::function<void()>& limite) {
    // A centre at rest skips the bounds tests too: even outside its rectangle it is neither
    // clamped nor reported.
    if (velocita == 0) return;
    centro = Somma(centro, velocita);
    // Two separate tests: with the bounds crossed over, a centre past the maximum ends on
    // the minimum and the event comes twice.
    if (centro > max) {
        // Clamped before the event, so the handler already finds the centre on the bound: 95 moved
        // by 15 with a maximum of 100 gives 110, then 100.
        centro = max;
        if (limite) limite();
    }
    if (centro < min) {
        centro = min;
        if (limite) limite();
    }
}

void ClsLettera::Animate(const bool& disegna) {
    RunSteps("Animate", {
        [&] {
            if (m_incremento_font_size == 0) return;
            std::int32_t indice = Somma(m_indice_font_size, m_incremento_font_size);
            if (indice < 0) {
                // The size bounces back in from the end, whatever the overshoot.
                m_indice_font_size = 1;
                m_incremento_font_size = Opposto(m_incremento_font_size);
            } else if (indice > kMaxIndiceFontSize) {
                // With a step of 1, index 8 lasts one tick: the next sum is 9, so the index
                // becomes 7 and the step -1.
                m_indice_font_size = kMaxIndiceFontSize - 1;
                m_incremento_font_size = Opposto(m_incremento_font_size);
            } else {
                m_indice_font_size = indice;
            }
        },
        [&] {
            // Velocities change before the moves, so a velocity of 5 with an acceleration of 2
            // already moves the centre by 7 in this tick.
            if (m_incremento_velocita_x != 0) m_velocita_x = Somma(m_velocita_x, m_incremento_velocita_x);
            if (m_incremento_velocita_y != 0) m_velocita_y = Somma(m_velocita_y, m_incremento_velocita_y);
        },
        [&] { Muovi(m_pos_x_center, m_velocita_x, m_min_pos_x, m_max_pos_x, RaggiuntoLimiteX); },
        [&] { Muovi(m_pos_y_center, m_velocita_y, m_min_pos_y, m_max_pos_y, RaggiuntoLimiteY); },
        [&] {
            // The flag is a reference read after the moves, so a limit handler can still change
            // the caller's variable and decide the drawing.
            if (disegna) Show();
        },
    });
}

void ClsLettera::Show() {
    RunSteps("Show", {
        [&] { return m_bersaglio ? Flow::Next : Flow::Exit; },
        [&] { m_bersaglio->SetFontSize(static_cast<float>(m_font_size[m_indice_font_size])); },
        [&] {
            // Measured after the font size is set, because the extents depend on it. A width of
            // 200 gives a half of 100, and a centre at 1000 then prints from 900.
            m_mezza_altezza = vb::CLng(m_bersaglio->TextHeight(m_lettera) / 2.0);
            m_mezza_larghezza = vb::CLng(m_bersaglio->TextWidth(m_lettera) / 2.0);
        },
        [&] {
            m_bersaglio->SetCurrentX(static_cast<float>(Differenza(m_pos_x_center, m_mezza_larghezza)));
            m_bersaglio->SetCurrentY(static_cast<float>(Differenza(m_pos_y_center, m_mezza_altezza)));
        },
        [&] { m_bersaglio->SetForeColor(vb::CLng(m_fore_color)); },
        [&] { m_bersaglio->Print(m_lettera); },
    });
}

}  // namespace vek
