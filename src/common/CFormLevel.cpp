// Windows on levels.
#include "common/CFormLevel.h"

#include "common/FailureProtocol.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/WindowApi.h"

namespace vek {
namespace {

void SempreSopra(forms::Form& form) { forms::win::SetWindowPos(form.hWnd(), forms::win::HWND_TOPMOST); }

}  // namespace

// A null pointer gives an empty reference, so the setters can clear a level with it. Otherwise the
// form must already be owned by a shared_ptr, since shared_from_this needs that owner to share
// with.
std::shared_ptr<forms::Form> CFormLevel::Ref(forms::Form* form) {
    return form ? std::static_pointer_cast<forms::Form>(form->shared_from_this()) : nullptr;
}

void CFormLevel::ShowLev1(forms::Form& aForm) {
    // The window is remembered only after it has been shown. A window previously on the level is
    // merely released, not unloaded.
    RunSteps("ShowLev1", {[&] { aForm.Show(); }, [&] { m_lev1 = Ref(&aForm); }});
}

void CFormLevel::ShowLev2(forms::Form& aForm) {
    RunSteps("ShowLev2", {[&] { aForm.Show(); }, [&] { m_lev2 = Ref(&aForm); }});
}

void CFormLevel::ShowLev2Start(forms::Form& aForm) {
    RunSteps("ShowLev2Start", {
        [&] { forms::CallByName(aForm, "Start", forms::CallType::Method); },
        [&] { m_lev2 = Ref(&aForm); },
    });
}

void CFormLevel::UnloadLev2() {
    RunStep("UnloadLev2", [&] {
        if (!m_lev2) return;
        // The member still holds the window while its unload runs. An exception here skips the
        // reset, so the level keeps its window.
        m_lev2->Unload();
        m_lev2.reset();
    });
}

void CFormLevel::ShowLev3(forms::Form& aForm) {
    RunSteps("ShowLev3", {[&] { aForm.Show(); }, [&] { SempreSopra(aForm); }, [&] { m_lev3 = Ref(&aForm); }});
}

void CFormLevel::ShowLev3Start(forms::Form& aForm) {
    RunSteps("ShowLev3Start", {
        [&] { forms::CallByName(aForm, "Start", forms::CallType::Method); },
        [&] { SempreSopra(aForm); },
        [&] { m_lev3 = Ref(&aForm); },
    });
}

void CFormLevel::TopLev3() {
    RunStep("TopLev3", [&] {
        // A window unloaded elsewhere can still be held by m_lev3, so a non-null reference alone
        // is not enough.
        if (m_lev3 && m_lev3->IsLoaded() && m_lev3->Visible()) SempreSopra(*m_lev3);
    });
}

void CFormLevel::UnloadLev3() {
    RunStep("UnloadLev3", [&] {
        if (!m_lev3) return;
        m_lev3->Unload();
        m_lev3.reset();
    });
}

}  // namespace vek
