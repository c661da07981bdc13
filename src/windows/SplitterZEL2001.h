// The drag bar between two panes of a content window. A horizontal bar (Orientamento 0)
// is dragged up and down, a vertical one (1) sideways; while the left button is held a
// two-pixel dotted outline shows where the bar's far edge would go, kept between the two
// limits the host sets (twips from the host's top or left edge; -1 switches a limit off),
// and the release raises EseguitoSpostamento with that edge in the host's twips. The bar
// never moves itself: the host does, in its handler. It keeps its own colours whatever
// the disc, so it takes no part in the disc colours (it is no ControlloDisegnato).
#pragma once

#include <cstdint>
#include <functional>

#include "common/Avanti.h"
#include "platform/forms/UserControl.h"
#include "windows/ControlliDurantePresa.h"

namespace vek {

class SplitterZEL2001 : public forms::UserControl {
public:
    SplitterZEL2001();

    static constexpr const char* kTipoControllo = "SplitterZEL";
    std::string TipoControllo() const { return kTipoControllo; }

    std::int32_t DimensioneMinimaInPixel() const { return m_dimensione_minima; }
    void SetDimensioneMinimaInPixel(std::int32_t v);
    std::int32_t DimensioneMassimaInPixel() const { return m_dimensione_massima; }
    void SetDimensioneMassimaInPixel(std::int32_t v);
    std::int32_t LimitePosizioneMinima() const { return m_limite_minimo; }
    void SetLimitePosizioneMinima(std::int32_t v) { m_limite_minimo = v; }
    std::int32_t LimitePosizioneMassima() const { return m_limite_massimo; }
    void SetLimitePosizioneMassima(std::int32_t v) { m_limite_massimo = v; }
    std::int32_t SplitterBackColor() const;
    void SetSplitterBackColor(double c);
    std::int32_t Orientamento() const { return m_orientamento; }
    void SetOrientamento(std::int32_t v);
    bool AutoRefresh() const { return m_auto_refresh; }
    void SetAutoRefresh(bool on);
    void Refresh() override;

    void AbilitaODisabilitaOggettiSullaForm(bool abilita);

    // Raised once at the end of every drag, twips from the host's top-left corner.
    std::function<void(std::int32_t new_pos_x, std::int32_t new_pos_y)> EseguitoSpostamento;

    // The drag, as a left-button press on the bar starts it.
    // The drag runs the loop: the answer says whether the caller may go on.
    Avanti Trascina(int button);

protected:
    void ReadProperties(forms::PropertyBag& bag) override;
    void WriteProperties(forms::PropertyBag& bag) override;
    void InitProperties() override;
    void RaiseResize() override;
    void MouseDownEvent(forms::ControlEvent& e) override;

private:
    void Repaint();
    void DisegnaBordo();

    std::int32_t m_orientamento = 0;
    bool m_auto_refresh = false;
    double m_back_color = 0;
    std::int32_t m_dimensione_minima = 0;
    std::int32_t m_dimensione_massima = 0;
    std::int32_t m_limite_minimo = 0;
    std::int32_t m_limite_massimo = 0;
    ControlliDisabilitati m_disabilitati;
};

}  // namespace vek
