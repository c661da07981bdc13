// Three windows on three levels: levels 1 and 2 ordinary windows, level 3 a window kept
// above every other one. Shows a window on a level, remembers it, and unloads the windows
// of levels 2 and 3.
#pragma once

#include <memory>

#include "platform/forms/Form.h"

namespace vek {

class CFormLevel {
public:
    forms::Form* FormLev1() const { return m_lev1.get(); }
    forms::Form* FormLev2() const { return m_lev2.get(); }
    forms::Form* FormLev3() const { return m_lev3.get(); }
    void SetFormLev1(forms::Form* aForm) { m_lev1 = Ref(aForm); }
    void SetFormLev2(forms::Form* aForm) { m_lev2 = Ref(aForm); }
    void SetFormLev3(forms::Form* aForm) { m_lev3 = Ref(aForm); }

    // Shows the window modeless and remembers it on its level.
    void ShowLev1(forms::Form& aForm);
    void ShowLev2(forms::Form& aForm);
    // Calls the window's own "Start" (found by name) instead of showing it.
    void ShowLev2Start(forms::Form& aForm);
    void UnloadLev2();
    // As ShowLev2 and ShowLev2Start, and the window is made always on top.
    void ShowLev3(forms::Form& aForm);
    void ShowLev3Start(forms::Form& aForm);
    // Puts the level-3 window always on top again when it is visible.
    void TopLev3();
    void UnloadLev3();

private:
    static std::shared_ptr<forms::Form> Ref(forms::Form* form);

    std::shared_ptr<forms::Form> m_lev1;
    std::shared_ptr<forms::Form> m_lev2;
    std::shared_ptr<forms::Form> m_lev3;
};

}  // namespace vek
