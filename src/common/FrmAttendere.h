// The wait window: a small borderless window with "Attendere..." over the installation's
// picture, a little above the middle of the screen, with a progress bar when the operation
// knows how much work it has. It never takes the mouse or the keyboard and pumps no
// messages of its own: it is painted by the explicit repaints of Attendere and its owners.
// One shared instance; Attendere (Mod2000.h) shows and hides it.
#pragma once

#include <memory>

#include "common/QX_Flood.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"

namespace vek {

class FrmAttendere : public forms::Form {
public:
    FrmAttendere();

    // The one instance of the program (created on first use, not loaded).
    static FrmAttendere& Instance();
    static bool HasInstance();

    // The bar's maximum. Writing 0 hides a shown bar; any other value shows a hidden bar and
    // gives it that maximum (loading the window when it is not loaded). The bar's position is
    // kept: only a fresh load starts it at 0.
    double MaxValoreFloodFill() const { return m_max; }
    void SetMaxValoreFloodFill(double valore);
    // The bar's position; a write redraws the bar at once (the bar clamps, the caller's
    // value is not changed).
    double ValoreFloodFill();
    void SetValoreFloodFill(double valore);

    QX_Flood& QX_Flood1() { return *m_flood; }
    forms::Label& LblAttendere() { return *m_label; }

protected:
    void Design() override;
    void Wire() override;

private:
    void Form_Load();
    void Form_Activate();

    double m_max = 0;
    std::shared_ptr<forms::Label> m_label;
    std::shared_ptr<QX_Flood> m_flood;
};

}  // namespace vek
