// The frame the message box stands in: a title bar with the title, an empty sub-title band,
// a one-pixel border and the inner area the box lays its content into, in the focused or
// unfocused look and the current disc's colours. It offers the members of the content
// windows' frame that the box uses, so the box can take that frame in its place.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/ColoriCD.h"
#include "platform/forms/UserControl.h"

namespace vek {

class CorniceMessaggio : public forms::UserControl {
public:
    CorniceMessaggio();

    // Heights of the title bar and of the sub-title band, pixels.
    static constexpr int kAltezzaTitoloPx = 24;
    static constexpr int kAltezzaBacchettonePx = 14;
    static constexpr int kBordoPx = 1;

    void SetTitoloFinestra(const std::string& text);
    const std::string& TitoloFinestra() const { return m_titolo; }
    void SetTitoloBacchettone(const std::string& text);
    std::int32_t TipoFinestra() const { return m_tipo; }
    void SetTipoFinestra(std::int32_t tipo) { m_tipo = tipo; }
    std::int32_t SottoTipoFinestra() const { return m_sottotipo; }
    void SetSottoTipoFinestra(std::int32_t v) { m_sottotipo = v; }

    // Colours as the disc colouring gives them.
    void SetColoreTestoBacchettoneFocus(double c);
    void SetColoreTestoBacchettoneNoFocus(double c);
    void SetColoreTestataFocus(double c);
    void SetColoreTestataNoFocus(double c);
    void SetColoreSfondo(double c);
    // The content windows' frame rule: sub-title texts ColoreTesto2, title bar
    // ColorePrincipale (focus) and its copy (no focus), inner colour ColoreNeutroFinestre.
    void ImpostaColori(const TipoColoriCD& colori);

    // The inner area in the host's coordinates, twips.
    std::int32_t ScaleLeft() const;
    std::int32_t ScaleTop() const;
    std::int32_t ScaleWidth() const;
    std::int32_t ScaleHeight() const;

    void Activate();
    void DeActivate();
    bool HaFocus() const { return m_focus; }

    // A button of the title bar was pressed; this frame shows none.
    std::function<void(std::int16_t& index)> ClickPulsante;

    void PaintEvent(gfx::Dc& dc) override;

private:
    std::string m_titolo;
    std::string m_bacchettone;
    std::int32_t m_tipo = 4;
    std::int32_t m_sottotipo = 4;
    bool m_focus = true;
    gfx::Color m_testo_bacchettone_focus = gfx::Rgb(178, 180, 166);
    gfx::Color m_testo_bacchettone_nofocus = gfx::Rgb(178, 180, 166);
    gfx::Color m_testata_focus = gfx::Rgb(0, 0, 128);
    gfx::Color m_testata_nofocus = gfx::Rgb(128, 128, 128);
    gfx::Color m_sfondo = gfx::Rgb(212, 208, 200);
};

}  // namespace vek
