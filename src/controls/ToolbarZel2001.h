// The program's toolbar: a row (or a column) of owned PulsanteZel2001 buttons built at run
// time, sharing one strip, one button size and one gap, sized to fit them. The toolbar
// decides its buttons' states: push buttons, toggles, latching buttons forming radio
// groups by CodiceGruppo, and repeating buttons (whose repeat waits for the click before it
// and clicks nothing while a modal form is over the toolbar's window); it highlights the
// button under the pointer and shows its tooltip on the form handed over as FormPerToolTip.
//
// Sizes are in pixels; the toolbar's place and size in its container are in twips. The
// layout runs only in AddButton (while AutoRefresh) and in Refresh.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ControlloDisegnato.h"
#include "controls/PulsanteZel2001.h"
#include "controls/RipetizioneTenuta.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"
#include "platform/forms/UserControl.h"

namespace vek {
class FrmTooltip;
}

namespace vek::controls {

// Where a button's tooltip goes.
enum PosizioneToolTip : std::int32_t {
    kToolTipSopra = 0,
    kToolTipSotto = 1,
    kToolTipDestra = 2,
    kToolTipSinistra = 3,
};

class ToolbarZel2001 : public forms::UserControl, public ControlloDisegnato {
public:
    ToolbarZel2001();
    ~ToolbarZel2001() override;

    static constexpr const char* kTipoControllo = "ToolbarZEL";
    std::string TipoControllo() const { return kTipoControllo; }

    // The tooltip window; it must outlive the toolbar or be set to null first.
    FrmTooltip* FormPerToolTip() const { return m_form_tooltip; }
    void SetFormPerToolTip(FrmTooltip* form) { m_form_tooltip = form; }
    std::int32_t PosizioneToolTipPulsanti() const { return m_posizione_tooltip; }
    void SetPosizioneToolTipPulsanti(std::int32_t v) { m_posizione_tooltip = v; }
    // 0 a row from left to right, 1 a column from top to bottom.
    std::int32_t Orientamento() const { return m_orientamento; }
    void SetOrientamento(std::int32_t v) { m_orientamento = v; }
    std::int32_t DistanzaTraIPulsantiInPixel() const { return m_distanza; }
    void SetDistanzaTraIPulsantiInPixel(std::int32_t v) { m_distanza = v; }
    std::int32_t NumPixelAggiuntiviAInizio() const { return m_margine_inizio; }
    void SetNumPixelAggiuntiviAInizio(std::int32_t v) { m_margine_inizio = v; }
    std::int32_t NumPixelAggiuntiviAFine() const { return m_margine_fine; }
    void SetNumPixelAggiuntiviAFine(std::int32_t v) { m_margine_fine = v; }
    bool AutoRefresh() const override { return m_auto_refresh; }
    void SetAutoRefresh(bool on) override { m_auto_refresh = on; }

    // Button 0 is the hidden template; 1 to NumPulsanti the buttons added; null otherwise.
    PulsanteZel2001* Pulsante(int index) const;
    int NumPulsanti() const { return static_cast<int>(m_buttons.size()) - 1; }

    forms::PictureBox* PictureBoxContenentePulsanti() const { return m_strip.get(); }
    void SetPictureBoxContenentePulsanti(const std::shared_ptr<forms::PictureBox>& strip) { m_strip = strip; }
    // Stored only: they reach buttons added later and the layout.
    std::int32_t AltezzaPulsantiInPixel() const { return m_altezza; }
    void SetAltezzaPulsantiInPixel(std::int32_t v) { m_altezza = v; }
    std::int32_t AltezzaBitmapPulsanteInPixel() const { return m_altezza_bitmap; }
    void SetAltezzaBitmapPulsanteInPixel(std::int32_t v) { m_altezza_bitmap = v; }
    // Stored and written at once to the buttons already added (which keep their places).
    std::int32_t LarghezzaPulsantiInPixel() const { return m_larghezza; }
    void SetLarghezzaPulsantiInPixel(std::int32_t v);
    std::int32_t LarghezzaBitmapPulsanteInPixel() const { return m_larghezza_bitmap; }
    void SetLarghezzaBitmapPulsanteInPixel(std::int32_t v);

    void AddButton(std::int32_t NumPulsanteInBitmapDaDestra, std::int32_t NumStatiPulsante, std::int32_t TipoPulsante,
                   std::int16_t CodiceGruppo, const std::string& ToolTip);
    // Lays the buttons out.
    void Refresh() override;

    // The disc's colours: the principal colour as background, then every button (the
    // template included) painted as a button, when there is a template.
    void ImpostaColoriCD(const TipoColoriCD& colori, bool sfondo_colorato) override;
    RidisegnoCambioCD RidisegnoDopoCambioCD() const override { return RidisegnoCambioCD::RefreshPrimaDiAutoRefresh; }

    bool InTerminazione() const { return m_in_terminazione; }
    // The button the pointer rests on (0 when none).
    int PulsanteCorrente() const { return m_hover ? m_corrente : 0; }

    // Events. Index is the button's (0 for the toolbar's own surface); x and y are in the
    // button's (or the surface's) twips, as received.
    std::function<void(int index)> ButtonClick;
    std::function<void(int button, int shift, double x, double y, int index)> MouseMoveEx;
    std::function<void(int button, int shift, double x, double y, int index)> MouseDownEx;
    std::function<void(int button, int shift, double x, double y, int index)> MouseUpEx;

protected:
    void MouseDownEvent(forms::ControlEvent& e) override;
    void MouseMoveEvent(forms::ControlEvent& e) override;
    void MouseUpEvent(forms::ControlEvent& e) override;

private:
    std::shared_ptr<PulsanteZel2001> NuovoPulsante(int index);
    void Repaint();
    void ZELButton_MouseDown(int index, int button, int shift, double x, double y);
    void ZELButton_MouseMove(int index, int button, int shift, double x, double y);
    void ZELButton_MouseUp(int index, int button, int shift, double x, double y);
    void ZELButton_MouseLeave(int index);
    void Rilascia(int index);
    void Passaggio();
    void HilightPulsante(int index);
    void MostraToolTip(int index);
    void ShowToolTip(const std::string& text, int x, int y, bool abilitato);
    void HideToolTip();
    void Ripetizione_Timer();
    bool Vivo() const { return !m_in_terminazione && Parent() != nullptr; }

    bool m_in_terminazione = false;
    std::int32_t m_posizione_tooltip = 0;
    std::int32_t m_orientamento = 0;
    std::shared_ptr<forms::PictureBox> m_strip;
    FrmTooltip* m_form_tooltip = nullptr;
    std::int32_t m_larghezza = 0;
    std::int32_t m_altezza = 0;
    std::int32_t m_larghezza_bitmap = 0;
    std::int32_t m_altezza_bitmap = 0;
    std::int32_t m_distanza = 0;
    std::int32_t m_margine_inizio = 0;
    std::int32_t m_margine_fine = 0;
    bool m_auto_refresh = true;
    std::vector<std::shared_ptr<PulsanteZel2001>> m_buttons;  // element 0 is the template

    // The hover: the button the pointer rests on and the move that began it.
    bool m_hover = false;
    int m_corrente = 0;
    int m_hover_button = 0, m_hover_shift = 0;
    double m_hover_x = 0, m_hover_y = 0;
    // A held repeating button clicks on this timer.
    std::shared_ptr<forms::Timer> m_ripetizione;
    int m_ripetuto = 0;
    RipetizioneTenuta m_tenuta;
};

}  // namespace vek::controls
