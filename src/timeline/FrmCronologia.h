// The older chronology window, kept as a shell: the standard frame titled "CRONOLOGIA"
// around an empty grid that nothing fills or reads. Nothing in the program loads it; the
// chronology opens in FrmFinestraCronologia. It handles the window and frame events every
// content window handles.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/forms/Form.h"

namespace vek {

class FinestraZEL2001;
namespace grid {
class Grid;
}

class FrmCronologia : public forms::Form {
public:
    FrmCronologia();
    ~FrmCronologia() override;

    // The one instance (created on first use, not loaded).
    static FrmCronologia& Instance();

    // The controls; null while the window is not loaded.
    FinestraZEL2001* FinestraZEL() const { return m_finestra.lock().get(); }
    grid::Grid* vaSpread1() const { return m_griglia.lock().get(); }

    void FinestraZEL_ClickPulsante(std::int16_t Index);

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Activate();
    void Form_Deactivate();
    void Form_Resize();

    std::weak_ptr<FinestraZEL2001> m_finestra;
    std::weak_ptr<grid::Grid> m_griglia;
};

}  // namespace vek
