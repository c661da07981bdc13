// The program's scroll bar: two arrow buttons (PulsanteZel2001, owned), a track (the
// control's own surface) and a thumb. The host sets the range, steps and position in its
// own units, hands over the strip of arrow icons and scrolls its view on UserScroll, which
// only the user's actions raise: arrow steps, track pages, thumb drags and releases.
//
// A held arrow steps at once, again after 500 ms and then every 50 ms; a held press on
// the track pages the same way. The repeat runs on a timer of the forms clock, so the
// program keeps painting and handling input meanwhile; it waits for the step before it and
// steps nowhere while a modal form is over the bar's window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "common/Avanti.h"
#include "common/ControlloDisegnato.h"
#include "controls/PulsanteZel2001.h"
#include "controls/RipetizioneTenuta.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/forms/Timer.h"
#include "platform/forms/UserControl.h"

namespace vek::controls {

inline constexpr int kPrimoPassoScrollMs = 500;
inline constexpr int kPassoScrollMs = 50;

// Where the parts of a scroll bar go, in twips of the control. Worked out from the arrow
// size, the control's size and the range; computed in 64 bits so no range overflows.
struct GeometriaScrollbar {
    int larghezza = 0;  // the control's size after the layout
    int altezza = 0;
    bool cursore_visibile = false;
    gfx::Rect cursore;  // the thumb (kept as given while hidden)
    gfx::Point avanti;  // the forward arrow's place (the back arrow is at 0, 0)
};
GeometriaScrollbar CalcolaGeometria(std::int32_t orientamento, int larghezza, int altezza, int pulsante_w,
                                    int pulsante_h, std::int32_t large_change, std::int32_t min, std::int32_t max,
                                    std::int32_t value, int tpp_x, int tpp_y, const gfx::Rect& cursore_attuale);

class ScrollbarZel2001 : public forms::UserControl, public ControlloDisegnato {
public:
    ScrollbarZel2001();
    ~ScrollbarZel2001() override;

    static constexpr const char* kTipoControllo = "ScrollbarZEL";
    std::string TipoControllo() const { return kTipoControllo; }
    // The bar's drawing (its persistent image) covers every pixel of it.
    bool PaintsWholeRect() const override { return AutoRedraw() && ClientInset() == 0; }

    // The disc colour: taken and ignored; the bar only lays itself out again.
    void SetColoreCD(std::int32_t colour);
    std::int32_t BackColorPulsante() const;
    void SetBackColorPulsante(double c) { m_back_color_pulsante = c; }
    std::int32_t BackColorBarra() const;
    void SetBackColorBarra(double c) { m_back_color_barra = c; }
    std::int32_t Orientamento() const { return m_orientamento; }
    void SetOrientamento(std::int32_t v);
    bool AutoRefresh() const override { return m_auto_refresh; }
    void SetAutoRefresh(bool on) override { m_auto_refresh = on; }
    std::int32_t SmallChange() const { return m_small_change; }
    void SetSmallChange(std::int32_t v);
    std::int32_t LargeChange() const { return m_large_change; }
    void SetLargeChange(std::int32_t v);
    std::int32_t Min() const { return m_min; }
    void SetMin(std::int32_t v);
    std::int32_t Max() const { return m_max; }
    void SetMax(std::int32_t v);
    std::int32_t Value() const { return m_value; }
    // Clamped to Min..Max; raises no event.
    void SetValue(std::int32_t v);
    forms::PictureBox* PicturePulsanti() const { return m_picture_pulsanti.get(); }

    void InizializzaIconePulsanti(const std::shared_ptr<forms::PictureBox>& PicPulsanti,
                                  std::int32_t DimensionePulsantiXInPixel, std::int32_t DimensionePulsantiYinPixel,
                                  std::int32_t NumPulsanteIndietroInBitmapDaDestra,
                                  std::int32_t NumPulsanteAvantiInBitmapDaDestra);
    // Lays the bar out now, whatever AutoRefresh holds.
    void Refresh() override;
    // The disc's colours: only ColoreCD, the one colour the bar takes; its arrows and
    // track keep the colours its list gave them.
    void ImpostaColoriCD(const TipoColoriCD& colori, bool sfondo_colorato) override;
    RidisegnoCambioCD RidisegnoDopoCambioCD() const override { return RidisegnoCambioCD::AutoRefreshPrimaDiRefresh; }
    static double ColoreBluMoravent();
    static double ColoreArancio();

    PulsanteZel2001& PulsanteScrollIndietro() { return *m_indietro; }
    PulsanteZel2001& PulsanteScrollAvanti() { return *m_avanti; }
    forms::Shape& ShpGadgetScroll() { return *m_cursore; }
    forms::Shape& ShpContorno() { return *m_contorno; }
    int LayoutCount() const { return m_layouts; }
    bool TrascinamentoInCorso() const { return m_trascinamento; }

    // The bar's one event: the value the user's action has just set.
    std::function<void(std::int32_t value)> UserScroll;

protected:
    void MouseDownEvent(forms::ControlEvent& e) override;
    void MouseMoveEvent(forms::ControlEvent& e) override;
    void MouseUpEvent(forms::ControlEvent& e) override;
    void RaiseResize() override;

private:
    void Repaint();
    void Ridisegna() {
        if (m_auto_refresh) Repaint();
    }
    void Pulsante_MouseDown(PulsanteZel2001& arrow, int direzione, int button);
    void Pulsante_MouseUp(PulsanteZel2001& arrow);
    void PulsanteMouseMove(PulsanteZel2001& arrow);
    void PulsanteMouseLeave(PulsanteZel2001& arrow);
    // A step raises UserScroll, whose handler may run the loop: the answer says whether the
    // caller may go on.
    Avanti INTVB_CiclaSuScroll(int direzione, std::int32_t passo);
    Avanti INTVB_AggiornaScroll(int direzione, std::int32_t passo);
    void Ripetizione_Timer();
    void FermaRipetizione();
    // An arrow left pressed by a press whose release the bar will not hear (a modal form over
    // its window took it) comes up, and the repeat stops.
    void AlzaLeFrecceSeIlRilascioNonArriva();
    bool TastoPrimarioGiu() const;

    std::int32_t m_dimensione_x = 10;
    std::int32_t m_dimensione_y = 10;
    std::shared_ptr<forms::PictureBox> m_picture_pulsanti;
    bool m_auto_refresh = true;
    std::int32_t m_small_change = 1;
    std::int32_t m_large_change = 10;
    std::int32_t m_max = 32768;
    std::int32_t m_min = 0;
    std::int32_t m_value = 0;
    std::int32_t m_orientamento = 0;
    double m_back_color_pulsante = 0xB6F6FB;  // RGB(251, 246, 182)
    double m_back_color_barra = 0xFFFFFF;
    bool m_trascinamento = false;
    std::int32_t m_scostamento_x = 0;
    std::int32_t m_scostamento_y = 0;

    std::shared_ptr<PulsanteZel2001> m_indietro;
    std::shared_ptr<PulsanteZel2001> m_avanti;
    std::shared_ptr<forms::Shape> m_contorno;
    std::shared_ptr<forms::Shape> m_cursore;
    std::shared_ptr<forms::Timer> m_ripetizione;
    RipetizioneTenuta m_tenuta;
    int m_direzione = 0;
    std::int32_t m_passo = 0;
    bool m_in_repaint = false;
    int m_layouts = 0;
};

}  // namespace vek::controls
