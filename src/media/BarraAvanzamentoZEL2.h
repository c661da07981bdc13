// The media players' seek bar: a Play button at its left end, a Pause button at its right
// end and between them a track along which a round knob shows how far the medium has
// played (Value out of Max). The user drags the knob to seek; the bar reports the drag
// with UserScroll and its end with UserScrollTerminato, and a press on Play or Pause with
// PremutoPlay or PremutoPause. At most one of the two buttons is pressed: Play while the
// medium plays, Pause while it is stopped.
//
// The player owns the bar and sets everything on it again after creating it: nothing is
// saved. Colours are RGB values (red in the low byte), kept as doubles and read back
// rounded. While AutoRefresh is on each property change repaints at once; Refresh
// repaints whatever AutoRefresh holds. Geometry is in twips of the bar's container; the
// bar always takes the Play button's height.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/ControlloDisegnato.h"
#include "controls/PulsanteZel2001.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/UserControl.h"

namespace vek {

class BarraAvanzamentoZEL2 : public forms::UserControl, public ControlloDisegnato {
public:
    BarraAvanzamentoZEL2();

    static constexpr const char* kTipoControllo = "BarraAvanzamentoZEL";
    std::string TipoControllo() const { return kTipoControllo; }
    // Enabled is the bar's own window's (Control::Enabled / SetEnabled).

    std::int32_t ColoreCD() const { return Arrotonda(m_colore_cd); }
    void SetColoreCD(double c);
    // The stored background colour; every paint gives it to the bar's own surface
    // (Control::BackColor, which these two hide).
    std::int32_t BackColor() const { return Arrotonda(m_back_color); }
    void SetBackColor(double c);
    std::int32_t ColoreSfondoBarraAvanzamento() const { return Arrotonda(m_colore_sfondo); }
    void SetColoreSfondoBarraAvanzamento(double c);
    std::int32_t ColoreRigaBarraAvanzamento() const { return Arrotonda(m_colore_riga); }
    void SetColoreRigaBarraAvanzamento(double c);
    std::int32_t ColoreGadgetBarraAvanzamento() const { return Arrotonda(m_colore_gadget); }
    void SetColoreGadgetBarraAvanzamento(double c);
    std::int32_t ColorePulsanti() const { return Arrotonda(m_colore_pulsanti); }
    void SetColorePulsanti(double c);
    bool AutoRefresh() const override { return m_auto_refresh; }
    // Stores the flag only: switching it on draws nothing by itself.
    void SetAutoRefresh(bool on) override { m_auto_refresh = on; }
    std::int32_t Max() const { return m_max; }
    // Any value; a Value above it comes down to it. One repaint.
    void SetMax(std::int32_t m);
    std::int32_t Value() const { return m_value; }
    // At most Max, no lower bound. Raises no event.
    void SetValue(std::int32_t v);
    // The strip given to InizializzaIconePulsanti (null before). Shared, owned elsewhere.
    forms::PictureBox* PicturePulsanti() const { return m_picture_pulsanti.get(); }

    // The playing state (Play pressed, Pause released) and the stopped state; no event.
    void PlayAvanzamento();
    void StopAvanzamento();
    // Sets both buttons up from the strip: cells of the given size (the buttons get a
    // 3-pixel border around them), Play's icons in column `NumPulsanteIndietroInBitmapDaDestra`
    // and Pause's in column `NumPulsanteAvantiInBitmapDaDestra`.
    void InizializzaIconePulsanti(const std::shared_ptr<forms::PictureBox>& PicPulsanti,
                                  std::int32_t DimensionePulsantiXInPixel, std::int32_t DimensionePulsantiYinPixel,
                                  std::int32_t NumPulsanteIndietroInBitmapDaDestra,
                                  std::int32_t NumPulsanteAvantiInBitmapDaDestra);
    // Repaints now, whatever AutoRefresh holds.
    void Refresh() override;

    // The disc's colours, as the media control passes them down: the principal colour for
    // the outline, the track and the buttons, the second text colour for the knob and the
    // line. Each setter repaints as it would for a player, so AutoRefresh stays as it is.
    void ImpostaColoriCD(const TipoColoriCD& colori, bool sfondo_colorato) override;
    bool SpegniAutoRefreshDuranteColori() const override { return false; }
    RidisegnoCambioCD RidisegnoDopoCambioCD() const override { return RidisegnoCambioCD::SoloColori; }

    // Events, raised to the player.
    std::function<void(std::int32_t Value)> UserScroll;           // during a knob drag, per new value
    std::function<void(std::int32_t Value)> UserScrollTerminato;  // on every left release on the bar
    std::function<void()> PremutoPause;
    std::function<void()> PremutoPlay;

    // The parts, and what the bar has done so far, for the player and for tests.
    controls::PulsanteZel2001& PulsantePlay() { return *m_play; }
    controls::PulsanteZel2001& PulsantePause() { return *m_pause; }
    forms::Shape& ShpGadgetScroll() { return *m_manopola; }
    forms::Shape& ShpContorno() { return *m_contorno; }
    std::int32_t LarghezzaCellaInPixel() const { return m_larghezza_cella; }
    std::int32_t AltezzaCellaInPixel() const { return m_altezza_cella; }
    bool TrascinamentoInCorso() const { return m_trascinamento; }
    std::int32_t OffsetPresaX() const { return m_offset_presa_x; }
    int RepaintCount() const { return m_repaints; }
    int TracciaCount() const { return m_tracce; }

    static double ColoreArancio();

protected:
    void RaiseResize() override;
    void MouseDownEvent(forms::ControlEvent& e) override;
    void MouseMoveEvent(forms::ControlEvent& e) override;
    void MouseUpEvent(forms::ControlEvent& e) override;

private:
    static std::int32_t Arrotonda(double c);
    void Repaint();
    void CreaBarraPallini();
    void UserControl_Resize();
    void PulsantePlay_Click();
    void PulsantePause_Click();
    void PulsanteMouseDown(controls::PulsanteZel2001& pulsante, int button);
    void PulsanteMouseUp(controls::PulsanteZel2001& pulsante);
    std::int32_t ValoreDalPuntatore(double x) const;

    // The fields at creation; the creation steps set them again in their own order.
    double m_back_color = 0x4E0000;  // RGB(0, 0, 78)
    double m_colore_riga = 0;
    double m_colore_gadget = 0;
    double m_colore_sfondo = 0;
    double m_colore_pulsanti = 0;
    double m_colore_cd = 0x286FFF;  // RGB(255, 111, 40)
    std::int32_t m_larghezza_cella = 17;
    std::int32_t m_altezza_cella = 17;
    std::shared_ptr<forms::PictureBox> m_picture_pulsanti;
    bool m_auto_refresh = true;
    std::int32_t m_max = 32768;
    std::int32_t m_value = 0;
    bool m_trascinamento = false;
    std::int32_t m_offset_presa_x = 0;
    std::int32_t m_offset_presa_y = 0;  // kept, as the grab's other half; nothing reads it

    std::shared_ptr<controls::PulsanteZel2001> m_play;
    std::shared_ptr<controls::PulsanteZel2001> m_pause;
    std::shared_ptr<forms::Shape> m_manopola;
    std::shared_ptr<forms::Shape> m_contorno;
    int m_profondita_resize = 0;
    int m_repaints = 0;
    int m_tracce = 0;
};

}  // namespace vek
